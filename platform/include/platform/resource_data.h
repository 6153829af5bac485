// Pictures compiled into a module that must not need Qt to load (the engine): the module hands
// its resource tree (made by Qt's rcc in binary form) to the layer's core when it is loaded; the
// window layer adds it to the picture resources when it is loaded, or at once when it already is.
#pragma once
#include <cstddef>

#include "platform/types.h"

namespace platform {

// The core keeps a copy of the size bytes at rccData for the rest of the process, so that the
// pictures stay valid whenever the module is unloaded.
K8_PLATFORM_API void RegisterModuleResources(const unsigned char* rccData, size_t size);

}  // namespace platform
