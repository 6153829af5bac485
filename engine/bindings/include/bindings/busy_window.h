// The busy window: a small box without caption that says "Please Wait", shows the operation's
// text, animates a computer and can show a percentage, while a long operation sends the wait
// notifications to a session's own notify window. It runs without a message loop of its own:
// each keep-alive notification lets it handle at most one pending timer tick.
#pragma once
#include "platform/types.h"
#include "platform/window.h"

namespace k8::bindings {

inline constexpr const char kBusyTemplateName[] = "TIMER WAIT";
inline constexpr int kBusyTextId = 101;
inline constexpr int kBusyAnimationId = 102;
inline constexpr int kBusyPercentId = 103;

// Registers the "TIMER WAIT" template and makes the busy window the answer of the sessions' own
// notify windows. Called once when the library loads.
void InstallBusyWindow();

// The notify window procedure's part: the four wait notifications; 0 for each.
platform::LRESULT BusyNotification(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

// Draws a bitmap resource over what the window shows at x, y in the bitmap's own size (a width or
// height below 0), leaving transparent the pixels that the mask resource has white. Without a
// mask name, pixels of the background colour are transparent.
void DrawTransparentBitmap(platform::HWND target, const char* bitmapName, const char* maskName,
                           int x, int y, int width, int height, platform::COLORREF background);

}  // namespace k8::bindings
