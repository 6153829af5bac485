// Keyboard, mouse and cursors.
//
// Keyboard messages carry Windows virtual-key codes in wParam; mouse messages carry the button
// and shift state (MK_) in wParam and the client coordinates in lParam (GET_X_LPARAM,
// GET_Y_LPARAM). Cursors are handles; the system cursors are loaded with instance 0 and an
// IDC_ number, the program's own by name from its resources (a PNG picture, hot spot at its
// centre).
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// Virtual keys. Letters and digits are their upper-case ASCII codes.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;

// Mouse message wParam bits.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// High bit set (negative) while the key or button is down.
K8_PLATFORM_API int16_t GetKeyState(int virtualKey);
K8_PLATFORM_API int16_t GetAsyncKeyState(int virtualKey);
K8_PLATFORM_API bool GetCursorPos(POINT* point);

// System cursors, loaded with instance 0.
constexpr uintptr_t IDC_ARROW = 32512;
constexpr uintptr_t IDC_IBEAM = 32513;
constexpr uintptr_t IDC_WAIT = 32514;
constexpr uintptr_t IDC_CROSS = 32515;
constexpr uintptr_t IDC_UPARROW = 32516;
constexpr uintptr_t IDC_SIZE = 32640;
constexpr uintptr_t IDC_SIZENWSE = 32642;
constexpr uintptr_t IDC_SIZENESW = 32643;
constexpr uintptr_t IDC_SIZEWE = 32644;
constexpr uintptr_t IDC_SIZENS = 32645;
K8_PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, uintptr_t systemCursor);
// A cursor resource by name ("RESIZE"); 0 when the resources hold no such cursor.
K8_PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, const std::string& name);
// Makes the cursor current for the whole program (0: none) and answers the previous one.
K8_PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
K8_PLATFORM_API HCURSOR GetCursor();
// Changes the show count and answers the new count; the cursor is shown while it is >= 0.
K8_PLATFORM_API int ShowCursor(bool show);
// Resource cursors only; system cursors stay.
K8_PLATFORM_API bool DestroyCursor(HCURSOR cursor);

// Icons (the program's by name; IDI_APPLICATION with instance 0).
constexpr uintptr_t IDI_APPLICATION = 32512;
K8_PLATFORM_API HICON LoadIcon(HINSTANCE instance, uintptr_t systemIcon);
K8_PLATFORM_API HICON LoadIcon(HINSTANCE instance, const std::string& name);

}  // namespace platform
