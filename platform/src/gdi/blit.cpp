// Block transfers with raster operations: BitBlt, StretchBlt, PatBlt; icons.
#include <QPainter>

#include <cmath>

#include "gdi/gdi_internal.h"
#include "window/resource_internal.h"

namespace platform {
namespace detail {
namespace {

// Combines rectangles of pixels from one device context into another, using the brush colour as
// the pattern operand. Block copies and pattern fills share Transfer, which maps logical
// rectangles to device pixels, fetches and scales the source only when the operation reads it, and
// then hands over to CombineInto for images or PrintBlock for printers. Icons take a separate
// route through DcPainter. Both routes onto an image end in DrawingDone, which reports a changed
// window surface or reduces a monochrome bitmap to black and white again.
constexpr QRgb kOpaque = 0xFF000000;
constexpr QRgb kRgbMask = 0x00FFFFFF;

// The function code sits in bits 16 to 23, so 0x00CC0020 gives 0xCC; the low word plays no part
// here.
uint8_t RopCode(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

// Whether the operation reads the source: its result differs between source bits 0 and 1.
bool UsesSource(uint8_t code) { return ((code >> 2) ^ code) & 0x33; }

// The Boolean function of a ternary raster operation, bit by bit: bit i of the code is the
// result for pattern = i & 4, source = i & 2, destination = i & 1.
uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t result = 0;
  // Code 0xCC has bits 2, 3, 6 and 7 set, exactly those with i & 2, so the result is s whatever p
  // and d hold. The inverted operands also set the top byte, which the caller has to mask off.
  for (int i = 0; i < 8; ++i) {
    if (((code >> i) & 1) == 0) continue;
    uint32_t mp = (i & 4) ? p : ~p;
    uint32_t ms = (i & 2) ? s : ~s;
    uint32_t md = (i & 1) ? d : ~d;
    result |= mp & ms & md;
  }
  return result;
}

bool IsMonochrome(DeviceContext* dc) {
  if (dc->kind != DcKind::kMemory) return false;
  GdiObject* bitmap = LookupGdiObject(dc->state.bitmap, GdiKind::kBitmap);
  return bitmap && bitmap->monochrome;
}

// The source pixels as the destination sees them: monochrome sources take the destination's
// text (black) and background (white) colours; colour sources copied into a monochrome bitmap
// turn the source's background colour white and everything else black.
QImage SourcePixels(DeviceContext* src, const QRect& area, DeviceContext* dest) {
  QImage* image = ImageOf(src);
  if (!image) return QImage();
  // The copy also keeps overlapping transfers within one image correct, since later writes cannot
  // change pixels still to be read.
  QImage pixels = image->copy(ImagePixels(*image, area)).convertToFormat(QImage::Format_RGB32);
  bool srcMono = IsMonochrome(src);
  bool destMono = IsMonochrome(dest);
  if (srcMono == destMono) return pixels;
  QRgb text = QtColor(dest->state.textColor).rgb();
  QRgb back = QtColor(dest->state.bkColor).rgb();
  // The key comes from the source context, while the two colours above come from the destination.
  // Alpha is masked off so that only the colour decides the match.
  QRgb key = QtColor(src->state.bkColor).rgb() & kRgbMask;
  for (int y = 0; y < pixels.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if (srcMono) {
        line[x] = (line[x] & kRgbMask) == kRgbMask ? back : text;
      } else {
        line[x] = (line[x] & kRgbMask) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
      }
    }
  }
  return pixels;
}

// The pattern operand is one flat colour per transfer; a missing or hollow brush counts as white.
QRgb PatternColor(DeviceContext* dc) {
  GdiObject* brush = LookupGdiObject(dc->state.brush, GdiKind::kBrush);
  if (!brush || brush->hollow) return qRgb(255, 255, 255);
  return QtColor(brush->color).rgb();
}

// DeviceRect orders the edges first, so in unscaled coordinates a width of -10 at x = 20 covers 10
// to 20, without mirroring.
QRect DevicePixels(DeviceContext* dc, int x, int y, int width, int height) {
  QRectF r = DeviceRect(dc, x, y, x + width, y + height);
  return QRect(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
               static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

// Combines source (already the size of the target's image pixels, or null) into the
// destination image.
void CombineInto(DeviceContext* dest, const QRect& target, const QImage& source, uint8_t code) {
  QImage* image = ImageOf(dest);
  if (!image) return;
  QRegion clip = dest->state.clip.value_or(QRegion(DeviceBounds(*image)));
  uint32_t pattern = PatternColor(dest) & kRgbMask;
  // Source pixel (0, 0) belongs here. With two image pixels per device pixel, a target at (5, 5)
  // starts at (10, 10), and image pixel (12, 11) reads source pixel (2, 1).
  const QPoint origin = ImagePixels(*image, target).topLeft();
  ForEachImagePixel(*image, target, clip, [&](int px, int py, int, int) {
    auto* line = reinterpret_cast<QRgb*>(image->scanLine(py));
    // A null source arrives only with codes that ignore it, so the 0 cannot affect the result.
    uint32_t s = source.isNull() ? 0 : source.pixel(px - origin.x(), py - origin.y()) & kRgbMask;
    uint32_t d = line[px] & kRgbMask;
    line[px] = (ApplyRop3(code, pattern, s, d) & kRgbMask) | kOpaque;
  });
  DrawingDone(dest, target.intersected(DeviceBounds(*image)));
}

// Printers take copies only.
bool PrintBlock(DeviceContext* dest, const QRect& target, const QImage& source, uint8_t code) {
  DcPainter painter(dest);
  if (!painter.Active()) return false;
  if (!source.isNull()) {
    // Whatever its code, an operation with a source prints as a plain copy scaled to the target.
    painter->drawImage(target, source);
  } else if (code == RopCode(BLACKNESS) || code == RopCode(WHITENESS) ||
             code == RopCode(PATCOPY)) {
    QRgb fill = code == RopCode(BLACKNESS)   ? qRgb(0, 0, 0)
                : code == RopCode(WHITENESS) ? qRgb(255, 255, 255)
                                             : PatternColor(dest);
    painter->fillRect(target, QColor(fill));
  }
  return true;
}

bool Transfer(HDC destDc, int x, int y, int width, int height, HDC sourceDc, int sx, int sy,
              int sWidth, int sHeight, uint32_t rop) {
  DeviceContext* dest = LookupDc(destDc);
  if (!dest) return false;
  uint8_t code = RopCode(rop);
  QRect target = DevicePixels(dest, x, y, width, height);
  // An empty target succeeds before the source context is even looked up.
  if (target.isEmpty()) return true;
  QImage source;
  if (UsesSource(code)) {
    DeviceContext* src = LookupDc(sourceDc);
    if (!src) return false;
    QRect from = DevicePixels(src, sx, sy, sWidth, sHeight);
    source = SourcePixels(src, from, dest);
    if (source.isNull()) return false;
    QImage* destImage = ImageOf(dest);
    QSize pixels = destImage ? ImagePixels(*destImage, target).size() : target.size();
    // CombineInto indexes the source one to one with the target's image pixels, so the sizes must
    // agree. Fast scaling picks existing pixels and blends no new colours into the raster
    // operation.
    if (source.size() != pixels) {
      source = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
  }
  // This test must come before the next one, because ImageOf gives null for printers.
  if (dest->kind == DcKind::kPrinter) return PrintBlock(dest, target, source, code);
  if (!ImageOf(dest)) return dest->kind == DcKind::kScreen;
  CombineInto(dest, target, source, code);
  return true;
}

}  // namespace
}  // namespace detail

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            uint32_t rop) {
  return detail::Transfer(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sWidth, int sHeight, uint32_t rop) {
  return detail::Transfer(dest, x, y, width, height, source, sx, sy, sWidth, sHeight, rop);
}

bool PatBlt(HDC hdc, int x, int y, int width, int height, uint32_t rop) {
  // Operations that read a source are refused here, as the call below has no source context to
  // give.
  if (detail::UsesSource(detail::RopCode(rop))) return false;
  return detail::Transfer(hdc, x, y, width, height, 0, 0, 0, 0, 0, rop);
}

bool DrawIcon(HDC hdc, int x, int y, HICON icon) {
  detail::DeviceContext* dc = detail::LookupDc(hdc);
  detail::ResourceObject* object = detail::LookupResource(icon, detail::ResourceKind::kIcon);
  if (!dc || !object) return false;
  detail::DcPainter painter(dc);
  if (!painter.Active()) return dc->kind == detail::DcKind::kScreen;
  // Only the position is mapped; the icon keeps its own size in any mapping mode.
  QPointF at = detail::ToDevice(dc, x, y);
  painter->drawImage(at, object->picture);
  detail::DrawingDone(dc, QRectF(at, object->picture.size()).toAlignedRect());
  return true;
}

}  // namespace platform
