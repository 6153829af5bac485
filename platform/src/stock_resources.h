// The system's cursors and icons (IDC_..., IDI_...): one handle each for the process, given out by
// the core without the window layer (a library registers window classes with a class cursor when
// it is loaded). The window layer makes the object behind the handle when it first uses it.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace platform::detail {

enum class StockKind { kCursor, kIcon };

// The handle of a system cursor or icon; its object is nullptr until the window layer binds one.
K8_PLATFORM_API HANDLE16 StockResource(StockKind kind, uintptr_t id);
// Which system cursor or icon a handle stands for; false for other handles.
K8_PLATFORM_API bool StockResourceOf(HANDLE16 handle, StockKind* kind, uintptr_t* id);

}  // namespace platform::detail
