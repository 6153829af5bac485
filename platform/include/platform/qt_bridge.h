// The Qt side of windows, for the gallery, screenshots and tests that drive widgets.
#pragma once
#include <QImage>
#include <QWidget>

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// The widget that realizes a window, or nullptr (no Qt application, or not realized).
K8_PLATFORM_API QWidget* WidgetOfWindow(HWND hwnd);
// The window a widget (or one of its inner widgets) realizes, or 0.
K8_PLATFORM_API HWND WindowOfWidget(const QWidget* widget);
// A copy of the window's backing image (what its device contexts drew); null when it has none.
K8_PLATFORM_API QImage WindowSurface(HWND hwnd);

}  // namespace platform
