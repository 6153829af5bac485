// The storage layer's name for the engine's little-endian helpers.
#pragma once
#include "frame/byte_order.h"
