// The message queue of the process, Windows style.
//
// PostMessage appends to the queue; GetMessage and PeekMessage take messages in this order:
// posted messages (input from the widgets is posted too), the quit message, WM_PAINT for a window
// with an update region, WM_TIMER for a timer that is due. GetMessage runs Qt's event processing
// while it waits, so widgets stay alive and their actions arrive as messages; without a Qt
// application it sleeps until the next timer is due. SendMessage (window.h) calls the procedure
// directly and never goes through the queue.
#pragma once
#include <cstdint>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;  // GetTickCount when posted
  POINT pt;           // cursor position in screen coordinates when posted
};

// Posts to a window (0 posts a message without a window, seen by GetMessage with filter 0).
// False when hwnd is neither 0 nor a window.
K8_PLATFORM_API bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes GetMessage answer WM_QUIT (wParam = exitCode) once the posted messages are taken.
K8_PLATFORM_API void PostQuitMessage(int exitCode);

// Waits for a message for hwnd (0: any window) within [filterMin, filterMax] (both 0: any
// message). Answers 0 for WM_QUIT, 1 otherwise; -1 when nothing could ever arrive (no Qt
// Widgets application, nothing posted, no timer), instead of waiting forever.
K8_PLATFORM_API int GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// Does not wait. WM_PAINT stays until the window is validated, whatever the flags.
K8_PLATFORM_API bool PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax,
                                 UINT removeFlags);
// Posts WM_CHAR for a WM_KEYDOWN that produces a character.
K8_PLATFORM_API bool TranslateMessage(const MSG* msg);
// Calls the window's procedure; a WM_TIMER with a timer procedure in lParam calls that instead.
K8_PLATFORM_API LRESULT DispatchMessage(const MSG* msg);
// Waits until a message is there (or returns at once without anything to wait for).
K8_PLATFORM_API void WaitMessage();

// Timers. The first WM_TIMER comes when the interval has passed after SetTimer, the next an
// interval after it was taken; a due timer makes one message however late it is taken. SetTimer
// with an existing (window, id) resets it. Answers the timer's id (with hwnd 0 a new one), or 0
// for a window that does not exist.
using TIMERPROC = void (*)(HWND, UINT msg, UINT id, uint32_t time);
K8_PLATFORM_API UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc);
K8_PLATFORM_API bool KillTimer(HWND hwnd, UINT id);

// Milliseconds since the layer started.
K8_PLATFORM_API uint32_t GetTickCount();
// Time and cursor position of the message last taken from the queue.
K8_PLATFORM_API uint32_t GetMessageTime();
K8_PLATFORM_API POINT GetMessagePos();

}  // namespace platform
