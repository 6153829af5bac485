// Global memory blocks: handles of byte blocks that callers pass between modules (a grid
// control's cell text is copied into a block the caller allocated). Blocks here never move, so
// locking only counts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

using HGLOBAL = HANDLE16;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of bytes (zero-filled with GMEM_ZEROINIT); 0 when it cannot be had.
K8_PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's bytes, or nullptr for a handle that is not a live block.
K8_PLATFORM_API void* GlobalLock(HGLOBAL block);
K8_PLATFORM_API bool GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 for a handle that is not a live block.
K8_PLATFORM_API size_t GlobalSize(HGLOBAL block);
// Answers 0 on success, the handle when it was not a live block.
K8_PLATFORM_API HGLOBAL GlobalFree(HGLOBAL block);

}  // namespace platform
