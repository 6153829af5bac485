// Scroll bars: the ones a window carries (WS_HSCROLL, WS_VSCROLL) and the SCROLLBAR control.
//
// The user's actions arrive as WM_HSCROLL / WM_VSCROLL with the code in wParam and, in lParam,
// the position (low word, for SB_THUMBPOSITION and SB_THUMBTRACK) and the control window (high
// word; 0 for a window's own bar). The bar does not move by itself: the program sets the new
// position, as on Windows. A window's bar is shown while its range is not empty.
#pragma once
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_PAGERIGHT = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_LEFT = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_RIGHT = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// SCROLLBAR control styles and messages.
constexpr uint32_t SBS_HORZ = 0x0000;
constexpr uint32_t SBS_VERT = 0x0001;
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;  // wParam min, lParam max
constexpr UINT SBM_GETRANGE = 0x00E3;  // wParam int* min, lParam int* max

// bar: SB_HORZ or SB_VERT of a window, SB_CTL of a SCROLLBAR control. The position is kept within
// the range. SetScrollPos answers the previous position.
K8_PLATFORM_API int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw);
K8_PLATFORM_API int GetScrollPos(HWND hwnd, int bar);
K8_PLATFORM_API bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw);
K8_PLATFORM_API bool GetScrollRange(HWND hwnd, int bar, int* min, int* max);
// Shows or hides a window's bar: hiding empties its range, showing gives an empty range 0 to 100.
K8_PLATFORM_API bool ShowScrollBar(HWND hwnd, int bar, bool show);

}  // namespace platform
