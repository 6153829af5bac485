// Update regions, the backing images of windows, and scrolling window contents.
#include <QPainter>

#include "gdi/gdi_internal.h"
#include "platform/gdi.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Tracks which part of each window needs painting, keeps the window's picture in a backing image,
// and moves that picture when contents scroll. Invalidation adds to a per-window update region and
// wakes the message loop, which makes WM_PAINT for as long as the region is not empty. Validation
// subtracts from the region, and UpdateWindow sends the paint at once. Regions are in client
// coordinates starting at 0,0. Windows backed by a native widget skip the region and let Qt
// repaint them.
QRect ClientQRect(const WindowRecord* record) {
  RECT r = ClientRectOf(record);
  return QRect(0, 0, r.right, r.bottom);
}

// A null rect means the whole client area. Others are clipped to it: in a 100 by 50 client, a rect
// from 80,40 to 120,60 becomes 80,40 to 100,50.
QRegion RegionOf(const WindowRecord* record, const RECT* rect) {
  QRect client = ClientQRect(record);
  if (!rect) return QRegion(client);
  return QRegion(QRect(rect->left, rect->top, rect->Width(), rect->Height()).intersected(client));
}

}  // namespace

bool PaintsThroughMessages(const WindowRecord* record) { return !record->cls->nativeWidget; }

QColor BackgroundColorOf(const WindowRecord* record) {
  HBRUSH brush = record->cls->wc.hbrBackground;
  QColor color;
  if (BrushColorOf(brush, &color)) return color;
  // A small brush value is a system colour index plus one, so the 1 is taken off again. This is
  // tried only after the value fails to resolve as a real brush.
  if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1) return QtColor(GetSysColor(brush - 1));
  if (record->cls->standard) return QtColor(GetSysColor(COLOR_BTNFACE));
  return QtColor(GetSysColor(COLOR_WINDOW));
}

void InvalidateRegion(WindowRecord* record, const QRegion& region, bool erase) {
  if (record->cls->nativeWidget) {
    if (QtState(record).widget) QtState(record).widget->update();
    return;
  }
  if (region.isEmpty()) return;
  QtState(record).update += region;
  // Once an erase is asked for it stays pending; a later call with erase false does not cancel it.
  record->erasePending = record->erasePending || erase;
  WakeWaitingLoops();
}

// Creates the image on first use and replaces it when the client size or screen ratio changes, so
// callers must not keep the pointer across a resize. An empty client gives null. At ratio 2 a 100
// by 50 client gets 200 by 100 pixels, yet is still drawn in client coordinates.
QImage* SurfaceOf(WindowRecord* record) {
  QRect client = ClientQRect(record);
  if (client.isEmpty()) return nullptr;
  // As many image pixels per device pixel as the screen has, so that drawings stay sharp.
  const int ratio =
      QtState(record).widget ? std::max(1, qRound(QtState(record).widget->devicePixelRatioF())) : 1;
  if (!QtState(record).surface || QtState(record).surface->size() != client.size() * ratio ||
      qRound(QtState(record).surface->devicePixelRatio()) != ratio) {
    auto image = std::make_unique<QImage>(client.size() * ratio, QImage::Format_RGB32);
    image->setDevicePixelRatio(ratio);
    // The background goes in first and the old picture over it at the top left, so only newly
    // gained space shows plain background.
    image->fill(BackgroundColorOf(record));
    if (QtState(record).surface) {
      QPainter painter(image.get());
      painter.drawImage(0, 0, *QtState(record).surface);
    }
    QtState(record).surface = std::move(image);
  }
  return QtState(record).surface.get();
}

void SurfaceChanged(WindowRecord* record, const QRect& area) {
  if (!QtState(record).widget || !record->redraw) return;
  // The area is in client coordinates, and the widget's origin may differ from the client's.
  QtState(record).widget->update(area.translated(ClientOffset(record)));
}

void ClientSizeChanged(WindowRecord* record, const RECT& before) {
  RECT after = ClientRectOf(record);
  // Only an existing image is resized; otherwise SurfaceOf makes one when first needed.
  if (QtState(record).surface) SurfaceOf(record);
  if (after.right <= 0 || after.bottom <= 0) return;
  uint16_t classStyle = record->cls->wc.style;
  bool redrawAll = ((classStyle & CS_HREDRAW) && after.right != before.right) ||
                   ((classStyle & CS_VREDRAW) && after.bottom != before.bottom);
  QRegion strip;
  if (redrawAll) {
    strip = QRegion(0, 0, after.right, after.bottom);
  } else {
    // Growing from 100 by 50 to 120 by 60 invalidates a strip 20 wide at the right and one 10 high
    // at the bottom. Shrinking adds nothing.
    if (after.right > before.right) {
      strip += QRect(before.right, 0, after.right - before.right, after.bottom);
    }
    if (after.bottom > before.bottom) {
      strip += QRect(0, before.bottom, after.right, after.bottom - before.bottom);
    }
  }
  InvalidateRegion(record, strip, true);
}

}  // namespace detail

using detail::FindWindowRecord;
using detail::WindowRecord;

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  if (hwnd == 0) {
    for (HWND w : detail::AllWindows()) InvalidateRect(w, nullptr, erase);
    return true;
  }
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  detail::InvalidateRegion(record, detail::RegionOf(record, rect), erase);
  return true;
}

bool ValidateRect(HWND hwnd, const RECT* rect) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  QtState(record).update -= detail::RegionOf(record, rect);
  // The pending erase is dropped only when nothing is left to paint.
  if (QtState(record).update.isEmpty()) record->erasePending = false;
  return true;
}

bool UpdateWindow(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  if (!detail::PaintsThroughMessages(record)) {
    if (QtState(record).widget) QtState(record).widget->update();
  } else if (!QtState(record).update.isEmpty() && IsWindowVisible(hwnd)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
  }
  // The paint handler may have destroyed the window, so the record is looked up again. The
  // children are copied because their handlers may change the list.
  record = FindWindowRecord(hwnd);
  if (!record) return true;
  for (HWND child : std::vector<HWND>(record->children)) UpdateWindow(child);
  return true;
}

bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  QRect bounds = QtState(record).update.boundingRect();
  // QRect's right and bottom are the last pixels inside, while RECT's lie one past them, hence the
  // + 1.
  if (rect) *rect = RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
  if (QtState(record).update.isEmpty()) {
    if (rect) *rect = RECT{};
    return false;
  }
  if (erase && record->erasePending) {
    HDC hdc = GetDC(hwnd);
    // A non-zero answer means the window erased its background; otherwise the erase stays pending.
    if (SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) != 0) record->erasePending = false;
    ReleaseDC(hwnd, hdc);
  }
  return true;
}

bool ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  QRect client = detail::ClientQRect(record);
  QRect area = rect ? QRect(rect->left, rect->top, rect->Width(), rect->Height()) & client
                    : client;
  if (clip) area &= QRect(clip->left, clip->top, clip->Width(), clip->Height());
  if (area.isEmpty()) return true;
  if (QImage* surface = detail::SurfaceOf(record)) {
    const int ratio = std::max(1, qRound(surface->devicePixelRatio()));
    // Source and target overlap in one image, so the part is copied out first. copy counts image
    // pixels, hence the ratio, while the painter below uses client coordinates.
    QImage moved = surface->copy(QRect(area.topLeft() * ratio, area.size() * ratio));
    moved.setDevicePixelRatio(ratio);
    QPainter painter(surface);
    painter.setClipRect(area);
    painter.drawImage(area.topLeft() + QPoint(dx, dy), moved);
    painter.end();
    detail::SurfaceChanged(record, area);
  }
  // What the move uncovered, and what was pending inside the area, moves or needs painting.
  QRegion uncovered = QRegion(area) - QRegion(area.translated(dx, dy));
  // Pending damage moves with the picture: with dy -10, a strip at y 30 to 40 goes to 20 to 30,
  // and whatever leaves the area is dropped. In an area 50 high the same scroll uncovers y 40 to
  // 50.
  QRegion pending = QtState(record).update & QRegion(area);
  QtState(record).update -= pending;
  QtState(record).update += pending.translated(dx, dy) & QRegion(area);
  detail::InvalidateRegion(record, uncovered, true);
  // Children move along only when no rect is given, that is, when the whole client area scrolls.
  if (!rect) {
    for (HWND child : record->children) {
      if (WindowRecord* c = FindWindowRecord(child)) {
        MoveWindow(child, c->rect.left + dx, c->rect.top + dy, c->rect.Width(), c->rect.Height(),
                   false);
      }
    }
  }
  return true;
}

}  // namespace platform
