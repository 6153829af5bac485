// Basic types of the host layer. They keep the Windows 3.x names and widths where callers can
// see them: handles and window handles are 16-bit. Message parameters are pointer-wide here,
// because messages such as the engine's notifications carry a pointer to a text in lParam.
#pragma once
#include <cstdint>

#define K8_PLATFORM_API __attribute__((visibility("default")))

namespace platform {

using HANDLE16 = uint16_t;
using HWND = uint16_t;
using HMODULE = uint16_t;
using UINT = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using BOOL = int16_t;

constexpr UINT WM_USER = 1024;

}  // namespace platform
