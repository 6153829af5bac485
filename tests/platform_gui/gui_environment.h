// Helpers of the GUI tests: the Qt application they share, and running the message queue.
#pragma once
#include <QWidget>

#include "platform/window.h"

namespace k8test {

// Dispatches what the queue holds (through IsDialogMessage when dialog is given) after letting
// Qt deliver its pending events; answers the number of messages dispatched.
int Pump(platform::HWND dialog = 0);
// The widget of a window (fails the test when there is none).
QWidget* Widget(platform::HWND hwnd);
// A click on a check box's or radio button's indicator (they take clicks there and on the label).
void ClickIndicator(QWidget* button);
// The colour of one pixel of what the widget shows.
QRgb PixelOf(QWidget* widget, int x, int y);
// Types each character as a key press of its own text (QTest's key clicks know only ASCII).
void TypeText(QWidget* widget, const QString& text);

}  // namespace k8test
