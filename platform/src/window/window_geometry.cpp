// Showing, enabling, moving and sizing windows; rectangles and coordinates; system metrics.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "platform/gdi.h"
#include "platform/window.h"
#include "window/window_internal.h"

namespace platform {

using detail::FindWindowRecord;
using detail::WindowRecord;

namespace {

// Carries a show command over to the widget. Without a widget nothing happens, and the record's
// WS_VISIBLE bit alone holds the state.
void ShowWidget(WindowRecord* record, int command) {
  QWidget* widget = QtState(record).widget;
  if (!widget) return;
  if (command == SW_HIDE) {
    widget->hide();
    return;
  }
  // Maximizing, minimizing and activating apply to top-level windows; a child is just shown.
  if (record->IsChild()) {
    widget->show();
    return;
  }
  switch (command) {
    case SW_SHOWMAXIMIZED: widget->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: widget->showMinimized(); break;
    default: widget->show(); break;
  }
  // These three commands leave the active window and the stacking alone.
  if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_MINIMIZE) {
    detail::RaiseWidget(widget);
    widget->activateWindow();
  }
}

void SendMoveAndSize(HWND hwnd, WindowRecord* record, bool moved, bool sized,
                     const RECT& clientBefore) {
  if (sized) {
    // Comes before WM_SIZE, so that the surface already has its new size if the procedure draws at
    // once.
    detail::ClientSizeChanged(record, clientBefore);
    RECT client = detail::ClientRectOf(record);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  // The WM_SIZE handler may have destroyed the window, and the record with it.
  if (moved && IsWindow(hwnd)) {
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(record->rect.left, record->rect.top));
  }
}

// Moves and sizes the record and its widget; the messages follow.
bool Reposition(HWND hwnd, int x, int y, int width, int height, bool move, bool size,
                bool repaint) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  RECT old = record->rect;
  // Taken before the record changes, because ClientRectOf works from the record's rectangle and
  // ClientSizeChanged needs the old area.
  RECT clientBefore = detail::ClientRectOf(record);
  RECT r = old;
  if (move) {
    r.left = x;
    r.top = y;
  }
  // Without a new size the old one is kept, so a move shifts all four edges: 10, 10, 110, 60 moved
  // to 30, 40 becomes 30, 40, 130, 90. Negative sizes become 0.
  int w = size ? std::max(width, 0) : old.Width();
  int h = size ? std::max(height, 0) : old.Height();
  r.right = r.left + w;
  r.bottom = r.top + h;
  record->rect = r;
  // The widget is placed from the record, so the rectangle is stored first; the messages come
  // last, when both agree.
  detail::PlaceWidget(record);
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = r.Width() != old.Width() || r.Height() != old.Height();
  SendMoveAndSize(hwnd, record, moved, sized, clientBefore);
  if (repaint && (moved || sized) && IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, true);
  return true;
}

}  // namespace

// The result tells whether the window was visible before, not whether the call succeeded.
bool ShowWindow(HWND hwnd, int command) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  bool wasVisible = record->Visible();
  bool show = command != SW_HIDE;
  if (show != wasVisible) {
    // Sent only when visibility changes, and before the style bit does, so a handler still sees
    // the old state.
    SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The handler may have destroyed the window, so the old pointer must not be used.
    record = FindWindowRecord(hwnd);
    if (!record) return wasVisible;
    if (show) {
      record->style |= WS_VISIBLE;
    } else {
      record->style &= ~WS_VISIBLE;
    }
    if (show && detail::PaintsThroughMessages(record)) InvalidateRect(hwnd, nullptr, true);
  }
  // Called even without a change of visibility, so that a window already shown can still be
  // maximized or minimized.
  ShowWidget(record, command);
  if (show && !record->IsChild() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
    SetActiveWindow(hwnd);
  }
  return wasVisible;
}

// A child counts as visible only when every window above it up to the top-level one is visible
// too; the owner of a top-level window is not asked.
bool IsWindowVisible(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  while (record) {
    if (!record->Visible()) return false;
    if (!record->IsChild()) return true;
    record = FindWindowRecord(record->parent);
  }
  return false;
}

bool EnableWindow(HWND hwnd, bool enable) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  bool wasDisabled = !record->Enabled();
  // Equal values mean a real change: enabling a disabled window or disabling an enabled one.
  // Otherwise no message is sent.
  if (enable == wasDisabled) {
    if (enable) {
      record->style &= ~WS_DISABLED;
    } else {
      record->style |= WS_DISABLED;
    }
    if (QtState(record).widget) QtState(record).widget->setEnabled(enable);
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return wasDisabled;
}

// Looks at the window's own bit; a disabled parent makes no difference here.
bool IsWindowEnabled(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->Enabled();
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  return Reposition(hwnd, x, y, width, height, true, true, repaint);
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags) {
  if (!IsWindow(hwnd)) return false;
  bool move = (flags & SWP_NOMOVE) == 0;
  bool size = (flags & SWP_NOSIZE) == 0;
  // With both SWP_NOMOVE and SWP_NOSIZE set the geometry is not touched. The later steps look the
  // handle up again, so they do nothing when a handler has destroyed the window.
  if ((move || size) &&
      !Reposition(hwnd, x, y, width, height, move, size, (flags & SWP_NOREDRAW) == 0)) {
    return false;
  }
  // Only an insertAfter of 0, the top, has an effect; placing behind a given window leaves the
  // stacking as it is.
  if ((flags & SWP_NOZORDER) == 0 && insertAfter == 0) BringWindowToTop(hwnd);
  if (flags & SWP_SHOWWINDOW) {
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return true;
}

bool BringWindowToTop(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  if (QtState(record).widget) detail::RaiseWidget(QtState(record).widget);
  return true;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !rect) return false;
  *rect = record->rect;
  // A child's rectangle is kept relative to its parent's client area. At 10, 20, 60, 50 in a
  // client area starting at 100, 200 on the screen it becomes 110, 220, 160, 250.
  if (record->IsChild()) {
    if (WindowRecord* parent = FindWindowRecord(record->parent)) {
      POINT origin = detail::ClientOriginOnScreen(parent);
      rect->left += origin.x;
      rect->right += origin.x;
      rect->top += origin.y;
      rect->bottom += origin.y;
    }
  }
  return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !rect) return false;
  *rect = detail::ClientRectOf(record);
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !point) return false;
  POINT origin = detail::ClientOriginOnScreen(record);
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* point) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !point) return false;
  POINT origin = detail::ClientOriginOnScreen(record);
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      QSize size(1024, 768);
      // The cast gives null without an application and for a plain QCoreApplication; the size then
      // stays 1024 by 768, which ScreenMetric in the core also assumes and must keep matching.
      if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen()) size = screen->size();
      }
      return index == SM_CXSCREEN ? size.width() : size.height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    default: return 0;
  }
}

}  // namespace platform
