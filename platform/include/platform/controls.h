// The standard controls' messages (Windows numbers). Only the list box messages the engine
// sends so far; the window layer's controls complete this header.
#pragma once
#include <cstdint>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// ---- LISTBOX ----
constexpr UINT LB_ADDSTRING = 0x0180;     // lParam text; answers the index
constexpr UINT LB_RESETCONTENT = 0x0184;

}  // namespace platform
