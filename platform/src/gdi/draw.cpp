// Lines, shapes, fills, frames, single pixels and clipping.
#include <QPolygonF>

#include <cmath>

#include "gdi/gdi_internal.h"

namespace platform {
namespace detail {
namespace {

// Draws lines, shapes, fills and single pixels into a device context and narrows its clip. The
// line and shape calls hand a callback to Paint, which opens the painter, sets pen, brush and mix
// mode through PreparePen, runs the callback and passes the area it returns to DrawingDone.
// FillRect and FrameRect open their own painter because they use the brush handed in and ignore
// the mix mode. Inversion and the focus frame change image pixels directly, so they have to apply
// the clip themselves.
Qt::PenStyle QtPenStyle(int style) {
  switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    case PS_NULL: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// Prepares the painter with the selected pen and brush and the mix mode; false when nothing is
// to be drawn (R2_NOP).
bool PreparePen(DeviceContext* dc, QPainter& painter, bool withBrush) {
  GdiObject* pen = LookupGdiObject(dc->state.pen, GdiKind::kPen);
  GdiObject* brush = LookupGdiObject(dc->state.brush, GdiKind::kBrush);
  QColor penColor = pen ? QtColor(pen->color) : QColor(Qt::black);
  QColor brushColor = brush ? QtColor(brush->color) : QColor(Qt::white);
  bool printer = dc->kind == DcKind::kPrinter;
  // The mix mode is skipped for printers, which draw with the plain colours.
  if (!printer) {
    QColor forced;
    if (!ApplyRop2(painter, dc->state.rop2, &forced)) return false;
    // The colour is valid only after R2_BLACK or R2_WHITE, which override both pen and brush.
    if (forced.isValid()) {
      penColor = forced;
      brushColor = forced;
    }
  }
  if (!pen || pen->penStyle == PS_NULL) {
    painter.setPen(Qt::NoPen);
  } else {
    // Pen width follows the horizontal scale alone. A pen of width 1 at scale 1.4 stays a
    // one-pixel line, while width 2 at scale 1 becomes a wide pen with round ends.
    double width = pen->penWidth * std::abs(ScaleX(dc));
    QPen qpen(penColor);
    qpen.setStyle(QtPenStyle(pen->penStyle));
    if (width <= 1.5) {
      qpen.setWidth(0);  // one device pixel; the last point of a line is not drawn
      qpen.setCapStyle(Qt::FlatCap);
    } else {
      qpen.setWidthF(width);
      qpen.setCapStyle(Qt::RoundCap);
      qpen.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(qpen);
    // Only a pen with gaps lets the background show, so solid pens skip this.
    if (dc->state.bkMode == OPAQUE && pen->penStyle != PS_SOLID) {
      painter.setBackgroundMode(Qt::OpaqueMode);
      painter.setBackground(QtColor(dc->state.bkColor));
    }
  }
  if (withBrush && brush && !brush->hollow) {
    painter.setBrush(brushColor);
  } else {
    painter.setBrush(Qt::NoBrush);
  }
  return true;
}

bool HasPen(const DeviceContext* dc) {
  GdiObject* pen = LookupGdiObject(dc->state.pen, GdiKind::kPen);
  return pen && pen->penStyle != PS_NULL;
}

// Rounds the edges rather than the size, so rectangles that share an edge meet without gap or
// overlap. Right and bottom are exclusive: edges 10 and 20 give pixels 10 to 19.
QRect PixelRect(const QRectF& r) {
  int left = static_cast<int>(std::lround(r.left()));
  int top = static_cast<int>(std::lround(r.top()));
  int right = static_cast<int>(std::lround(r.right()));
  int bottom = static_cast<int>(std::lround(r.bottom()));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The callback gets the context and the prepared painter and must return the touched area in
// device pixels. R2_NOP counts as success without calling it, and so does a screen context, which
// has nothing to paint on; other contexts without a painter fail.
template <typename Draw>
bool Paint(HDC hdc, bool withBrush, Draw draw) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  DcPainter painter(dc);
  if (!painter.Active()) return dc->kind == DcKind::kScreen;
  if (!PreparePen(dc, *painter, withBrush)) return true;
  QRect area = draw(dc, *painter);
  DrawingDone(dc, area);
  return true;
}

void InvertPixel(QImage* image, int x, int y) {
  if (!image->rect().contains(x, y)) return;
  auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
  // Flips the colour bits and keeps alpha opaque: 0xFF102030 becomes 0xFFEFDFCF, and a second call
  // restores it.
  line[x] = (line[x] ^ 0x00FFFFFF) | 0xFF000000;
}

}  // namespace
}  // namespace detail

using detail::DcKind;
using detail::DcPainter;
using detail::DeviceContext;
using detail::LookupDc;

// The position is kept in logical units, so a later change of mapping mode or origin also moves
// where the next line starts.
bool MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  if (old) *old = dc->state.current;
  dc->state.current = POINT{x, y};
  return true;
}

bool LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  POINT from = dc->state.current;
  // The position advances before painting, and so does even when the mix mode draws nothing.
  dc->state.current = POINT{x, y};
  return detail::Paint(hdc, false, [&](DeviceContext* d, QPainter& p) {
    QPointF a = detail::ToDevice(d, from.x, from.y);
    QPointF b = detail::ToDevice(d, x, y);
    p.drawLine(a.toPoint(), b.toPoint());
    return QRectF(a, b).normalized().toAlignedRect().adjusted(-2, -2, 2, 2);
  });
}

namespace detail {
namespace {

// Lines through the points (closed and filled for a polygon).
bool PaintPoints(HDC hdc, const POINT* points, int count, bool closed) {
  if (!points || count < 2) return false;
  // The closed flag also switches the brush on, so an open polyline is never filled.
  return Paint(hdc, closed, [&](DeviceContext* d, QPainter& p) {
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << ToDevice(d, points[i].x, points[i].y).toPoint();
    if (closed) {
      p.drawPolygon(polygon);
    } else {
      p.drawPolyline(polygon);
    }
    return polygon.boundingRect().adjusted(-2, -2, 2, 2);
  });
}

}  // namespace
}  // namespace detail

bool Polyline(HDC hdc, const POINT* points, int count) {
  return detail::PaintPoints(hdc, points, count, false);
}

bool Polygon(HDC hdc, const POINT* points, int count) {
  return detail::PaintPoints(hdc, points, count, true);
}

bool Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return detail::Paint(hdc, true, [&](DeviceContext* d, QPainter& p) {
    QRect r = detail::PixelRect(detail::DeviceRect(d, left, top, right, bottom));
    bool pen = detail::HasPen(d);
    if (p.brush().style() != Qt::NoBrush) {
      // With an outline, the fill stays one pixel inside. Under a mix mode such as R2_XORPEN a
      // thin outline would otherwise be combined with the fill it covers instead of the original
      // pixels.
      p.fillRect(pen ? r.adjusted(1, 1, -1, -1) : r, p.brush());
    }
    if (pen) {
      p.setBrush(Qt::NoBrush);
      if (p.pen().widthF() > 1.5) {
        double half = p.pen().widthF() / 2;
        p.drawRect(QRectF(r).adjusted(half, half, -half + 1, -half + 1));
      } else {
        p.drawRect(r.adjusted(0, 0, -1, -1));  // an aliased outline covers width + 1 pixels
      }
    }
    return r.adjusted(-2, -2, 2, 2);
  });
}

bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return detail::Paint(hdc, true, [&](DeviceContext* d, QPainter& p) {
    QRect r = detail::PixelRect(detail::DeviceRect(d, left, top, right, bottom));
    // The arguments are the full width and height of the corner ellipse, so they are halved into
    // radii; the absolute value covers flipped axes.
    double rx = std::abs(width * detail::ScaleX(d)) / 2;
    double ry = std::abs(height * detail::ScaleY(d)) / 2;
    p.drawRoundedRect(r, rx, ry);
    return r.adjusted(-2, -2, 2, 2);
  });
}

bool Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return detail::Paint(hdc, true, [&](DeviceContext* d, QPainter& p) {
    QRect r = detail::PixelRect(detail::DeviceRect(d, left, top, right, bottom));
    p.drawEllipse(r);
    return r.adjusted(-2, -2, 2, 2);
  });
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDc(hdc);
  QColor color;
  if (!dc || !rect) return 0;
  if (!detail::BrushColorOf(brush, &color)) {
    // A small value that is no real handle is read as a system colour index plus one, so 6 means
    // index 5. A genuine object with the same value takes precedence.
    if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1 && !detail::LookupGdiObject(brush)) {
      color = detail::QtColor(GetSysColor(brush - 1));
    } else {
      // A real brush that has no colour to give succeeds without painting.
      return detail::LookupGdiObject(brush, detail::GdiKind::kBrush) ? 1 : 0;
    }
  }
  DcPainter painter(dc);
  if (!painter.Active()) return 0;
  QRectF device = detail::DeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  QRect r = device.toRect();
  // Printers keep the fractional rectangle, while images get whole pixels.
  painter->fillRect(dc->kind == DcKind::kPrinter ? device : QRectF(r), color);
  detail::DrawingDone(dc, r);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDc(hdc);
  QColor color;
  if (!dc || !rect || !detail::BrushColorOf(brush, &color)) return 0;
  DcPainter painter(dc);
  if (!painter.Active()) return 0;
  QRect r = detail::PixelRect(detail::DeviceRect(dc, rect->left, rect->top, rect->right,
                                                 rect->bottom));
  // Each side is one device pixel thick in any mapping mode and lies inside the rectangle. The
  // corners are filled twice, which does no harm because a fill just overwrites.
  painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
  painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
  painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
  painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
  detail::DrawingDone(dc, r);
  return 1;
}

bool InvertRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return false;
  QImage* image = detail::ImageOf(dc);
  // There are no pixels to read back on a printer, so the call reports success and leaves the page
  // as it is.
  if (!image) return dc->kind == DcKind::kPrinter;
  QRect r = detail::PixelRect(detail::DeviceRect(dc, rect->left, rect->top, rect->right,
                                                 rect->bottom));
  QRegion clip = dc->state.clip.value_or(QRegion(detail::DeviceBounds(*image)));
  detail::ForEachImagePixel(*image, r, clip,
                            [&](int px, int py, int, int) { detail::InvertPixel(image, px, py); });
  detail::DrawingDone(dc, r);
  return true;
}

bool DrawFocusRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return false;
  QImage* image = detail::ImageOf(dc);
  if (!image) return dc->kind == DcKind::kPrinter;
  QRect r = detail::PixelRect(detail::DeviceRect(dc, rect->left, rect->top, rect->right,
                                                 rect->bottom));
  QRegion clip = dc->state.clip.value_or(QRegion(detail::DeviceBounds(*image)));
  // Every other image pixel along the edges, one image pixel wide, on the inner side.
  const int k = detail::PixelsPerDevicePixel(*image);
  const QRect inner = detail::ImagePixels(*image, r);
  auto dot = [&](int px, int py) {
    // The pattern depends on absolute pixel positions, so drawing the same rectangle again hits
    // the same dots and removes the frame. Dividing by k turns image pixels back into device
    // pixels for the clip test.
    if ((px + py) % 2 == 0 && clip.contains(QPoint(px / k, py / k))) {
      detail::InvertPixel(image, px, py);
    }
  };
  for (int x = inner.left(); x <= inner.right(); ++x) {
    dot(x, inner.top());
    // In a frame one pixel high both edges are the same row, and inverting it twice would erase
    // the dots.
    if (inner.bottom() != inner.top()) dot(x, inner.bottom());
  }
  // The corners were handled with the rows, so the columns leave them out to avoid a second
  // inversion.
  for (int y = inner.top() + 1; y < inner.bottom(); ++y) {
    dot(inner.left(), y);
    if (inner.right() != inner.left()) dot(inner.right(), y);
  }
  detail::DrawingDone(dc, r);
  return true;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  constexpr int kSimpleRegion = 2;
  constexpr int kNullRegion = 1;
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return 0;
  // The clip is stored in device pixels, so later changes of mapping mode or origin do not move
  // it.
  QRect r = detail::DeviceRect(dc, left, top, right, bottom).toRect();
  QRegion base;
  if (dc->state.clip) {
    base = *dc->state.clip;
  } else if (QImage* image = detail::ImageOf(dc)) {
    base = QRegion(detail::DeviceBounds(*image));
  } else {
    // With neither clip nor image, a square of 1048576 pixels a side stands in for an unlimited
    // area.
    base = QRegion(QRect(0, 0, 1 << 20, 1 << 20));
  }
  dc->state.clip = base.intersected(r);
  // A non-empty result is reported as simple even if the remaining region has several parts.
  return dc->state.clip->isEmpty() ? kNullRegion : kSimpleRegion;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  QPoint p = detail::ToDevice(dc, x, y).toPoint();
  if (QImage* image = detail::ImageOf(dc)) {
    if (!detail::DeviceBounds(*image).contains(p)) return CLR_INVALID;
    // A point inside the image but clipped away returns the requested colour without drawing; one
    // outside the image gives CLR_INVALID.
    if (dc->state.clip && !dc->state.clip->contains(p)) return color;
    QRgb rgb = detail::QtColor(color).rgb();
    detail::ForEachImagePixel(*image, QRect(p, p), QRegion(QRect(p, p)),
                              [&](int px, int py, int, int) { image->setPixel(px, py, rgb); });
    detail::DrawingDone(dc, QRect(p, p));
    // Read back only after DrawingDone, since a monochrome bitmap may have changed the colour:
    // pure red comes back as black.
    return detail::ColorRefOf(image->pixel(detail::ImagePixels(*image, QRect(p, p)).topLeft()));
  }
  DcPainter painter(dc);
  if (!painter.Active()) return CLR_INVALID;
  painter->setPen(detail::QtColor(color));
  painter->drawPoint(p);
  return color;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  QImage* image = detail::ImageOf(dc);
  QPoint p = detail::ToDevice(dc, x, y).toPoint();
  if (!image || !detail::DeviceBounds(*image).contains(p)) return CLR_INVALID;
  // One device pixel may cover several image pixels; the top left one speaks for them all. The
  // clip is not consulted.
  return detail::ColorRefOf(image->pixel(detail::ImagePixels(*image, QRect(p, p)).topLeft()));
}

}  // namespace platform
