// Translation of Qt input into Windows terms, shared by the window and control widgets.
#pragma once
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/window.h"

namespace platform::detail {

// The virtual-key code of a Qt key (0 when there is none).
UINT VirtualKeyOf(const QKeyEvent* event);
// MK_ bits of a mouse event.
WPARAM MouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Posts WM_KEYDOWN / WM_SYSKEYDOWN (or the key-up forms) for a Qt key event to hwnd and keeps
// the character it types for TranslateMessage. False when the key has no virtual-key code.
bool PostKeyMessage(HWND hwnd, const QKeyEvent* event, bool down);
// The character TranslateMessage makes from a WM_KEYDOWN, or 0.
char TakeTypedChar(HWND hwnd, UINT virtualKey);

// The Qt cursor of a cursor handle (arrow for 0 or an unknown handle).
QCursor QtCursorOf(HCURSOR cursor);

}  // namespace platform::detail
