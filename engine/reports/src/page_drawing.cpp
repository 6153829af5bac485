/*
 * Draws the composed items of one page through GDI, choosing a routine by item kind and shifting
 * each item's rectangle by the position its section was given. Lines and shapes are drawn in the
 * context's logical units. Texts, and bitmaps not sized in logical units, have their corners
 * converted first and are then drawn in device pixels. Before each item the job is checked, so a
 * cancelled job stops in the middle of a page.
 */
#include "page_drawing.h"

#include <cstdlib>

#include "bmp_format.h"
#include "frame/byte_order.h"
#include "platform/dosfile.h"
#include "platform/gdi.h"
#include "platform/printing.h"
#include "print_job.h"
#include "reports/logfont_format.h"

namespace k8::reports {
namespace {

using namespace platform;

// White as a fill colour means no fill: what lies beneath the shape stays visible.
constexpr uint32_t kNoFill = 0x00FFFFFF;
constexpr int kScreenDpi = 96;
// Option bits of a bitmap item, in the high word of its option value.
constexpr uint32_t kBitmapPrinterPixels = 0x0002;
constexpr uint32_t kBitmapLogicalUnits = 0x0004;
constexpr uint32_t kBitmapScaled = 0x0010;

RECT Moved(const RECT& rect, int dx, int dy) {
  return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Draws in device pixels (of the printable area) for the length of its life.
class DeviceUnits {
 public:
  // The saved state brings back mapping mode and origins on destruction, so points in logical
  // units must be converted before an object of this class is created.
  explicit DeviceUnits(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {
    SetMapMode(dc_, MM_TEXT);
    SetWindowOrgEx(dc_, 0, 0, nullptr);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
  }
  ~DeviceUnits() { RestoreDC(dc_, saved_); }
  DeviceUnits(const DeviceUnits&) = delete;
  DeviceUnits& operator=(const DeviceUnits&) = delete;

 private:
  HDC dc_;
  int saved_;
};

void DrawLine(HDC dc, const Item& item, int dx, int dy) {
  // A style outside the visible pens, PS_NULL included, becomes a solid line.
  const int style = item.penStyle >= 0 && item.penStyle < PS_NULL ? item.penStyle : PS_SOLID;
  HPEN pen = CreatePen(style, item.penWidth, item.colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, item.rect.left + dx, item.rect.top + dy, nullptr);
  LineTo(dc, item.rect.right + dx, item.rect.bottom + dy);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawShape(HDC dc, const Item& item, int dx, int dy) {
  // The outline is black whatever the item's colour, which serves only as the fill. Unlike in
  // DrawLine, the pen style is passed on unchanged.
  HPEN pen = CreatePen(item.penStyle, item.penWidth, RGB(0, 0, 0));
  HBRUSH brush = item.colour == kNoFill ? 0 : CreateSolidBrush(item.colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush ? brush : GetStockObject(NULL_BRUSH));
  const RECT r = Moved(item.rect, dx, dy);
  if (item.kind == ItemKind::kEllipse) {
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
  } else {
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  // The old objects go back first, because GDI objects must not be deleted while selected. The
  // stock brush is not ours to delete.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

// Width and height of a BMP file with a 40-byte information header and 1, 4 or 8 bits per
// pixel; false for any other file.
bool ReadBitmapSize(const std::string& path, int* width, int* height) {
  DosHandle file = 0;
  if (DosOpen(path, kAccessRead | kShareDenyWrite, &file) != 0) return false;
  uint8_t header[bmp::kHeadersSize];
  uint32_t done = 0;
  const DosError error = DosRead(file, header, sizeof header, &done);
  DosClose(file);
  // A file shorter than the 54 header bytes is refused here.
  if (error != 0 || done != sizeof header) return false;
  if (header[0] != 'B' || header[1] != 'M') return false;
  if (ReadLE32(header + bmp::kInfoHeaderSizeOffset) != bmp::kInfoHeaderSize) return false;
  const unsigned bits = ReadLE16(header + bmp::kBitsPerPixelOffset);
  if (bits != 1 && bits != 4 && bits != 8) return false;
  *width = static_cast<int32_t>(ReadLE32(header + bmp::kWidthOffset));
  *height = std::abs(static_cast<int32_t>(ReadLE32(header + bmp::kHeightOffset)));
  // A negative height only marks top-down rows and was made positive above, whereas a negative
  // width is refused.
  return *width > 0 && *height > 0;
}

void DrawBitmap(HDC dc, const Item& item, int dx, int dy) {
  int width = 0;
  int height = 0;
  if (!ReadBitmapSize(item.bitmapFile, &width, &height)) return;
  HBITMAP bitmap = LoadBitmapFromFile(item.bitmapFile);
  if (!bitmap) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  const RECT r = Moved(item.rect, dx, dy);
  // Tests the item's own rectangle, not the moved one, whose edges include the section's position.
  // A zero right or bottom edge selects the bitmap's natural size.
  if (item.rect.right != 0 && item.rect.bottom != 0) {
    StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, width, height,
               SRCCOPY);
  } else {
    // The high word holds the option bits and the low word a percentage: 0x00100032 asks for
    // scaling to 50 percent.
    const uint32_t high = static_cast<uint32_t>(item.option) >> 16;
    const int percent = static_cast<int>(item.option & 0xFFFF);
    int drawnWidth = width;
    int drawnHeight = height;
    if (!(high & kBitmapPrinterPixels)) {
      // Keeps the size the bitmap has at 96 dots per inch: 192 pixels become 600 on a 300 dpi
      // printer, and 300 after scaling to 50 percent.
      drawnWidth = MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), kScreenDpi);
      drawnHeight = MulDiv(height, GetDeviceCaps(dc, LOGPIXELSY), kScreenDpi);
    }
    if (high & kBitmapScaled) {
      const int scale = percent == 0 ? 100 : percent;
      drawnWidth = MulDiv(drawnWidth, scale, 100);
      drawnHeight = MulDiv(drawnHeight, scale, 100);
    }
    if (high & kBitmapLogicalUnits) {
      StretchBlt(dc, r.left, r.top, drawnWidth, drawnHeight, source, 0, 0, width, height, SRCCOPY);
    } else {
      POINT at{r.left, r.top};
      // Converted while the logical mapping is still in force; DeviceUnits replaces it on the next
      // line.
      LPtoDP(dc, &at, 1);
      DeviceUnits device(dc);
      StretchBlt(dc, at.x, at.y, drawnWidth, drawnHeight, source, 0, 0, width, height, SRCCOPY);
    }
  }
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

void DrawItemText(HDC dc, const Item& item, const std::string& text, int dx, int dy) {
  if (text.empty()) return;
  const RECT logical = Moved(item.rect, dx, dy);
  POINT corners[2] = {{logical.left, logical.top}, {logical.right, logical.bottom}};
  LPtoDP(dc, corners, 2);
  RECT device{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  DeviceUnits units(dc);
  HFONT font = 0;
  HGDIOBJ oldFont = 0;
  const FontDescription& wanted = item.font;
  if (!wanted.faceName.empty() && wanted.points != 0) {
    // A negative height asks for the character height without internal leading: 10 points at 600
    // dpi give -83. Only a weight of exactly 700 is bold. Without a face name or size, the font
    // already in the context is used.
    font = CreateFont(-MulDiv(wanted.points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
                      wanted.weight == logfont::kBoldWeight ? FW_BOLD : FW_NORMAL, wanted.italic,
                      wanted.underline, wanted.strikeOut, 0, 0, 0, 0, 0, wanted.faceName);
    if (font) oldFont = SelectObject(dc, font);
  }
  // A rectangle without width or height gives only the top left corner; DT_CALCRECT measures the
  // text and enlarges the rectangle without drawing.
  if (item.rect.right == item.rect.left || item.rect.bottom == item.rect.top) {
    device.right = device.left;
    device.bottom = device.top;
    DrawText(dc, text, &device, item.formatFlags | DT_CALCRECT);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, item.colour);
  DrawText(dc, text, &device, item.formatFlags);
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
}

void DrawItem(HDC dc, const PageItem& placed) {
  const Item& item = *placed.item;
  switch (item.kind) {
    case ItemKind::kLine: DrawLine(dc, item, placed.x, placed.y); break;
    case ItemKind::kRectangle:
    case ItemKind::kEllipse: DrawShape(dc, item, placed.x, placed.y); break;
    case ItemKind::kBitmap: DrawBitmap(dc, item, placed.x, placed.y); break;
    default: DrawItemText(dc, item, placed.text, placed.x, placed.y); break;
  }
}

}  // namespace

void DrawPage(Report& report, int page) {
  const HDC dc = PrintJobDc();
  for (const PageItem& placed : report.pageItems) {
    if (placed.page != page) continue;
    // The null test comes first, so QueryAbort is not reached without a context. Items of other
    // pages are skipped before these checks.
    if (!dc || PrintJobOwner() != report.owner || PrintJobAborted() || !QueryAbort(dc, 0)) {
      report.aborted = true;
      report.finished = true;
      return;
    }
    DrawItem(dc, placed);
  }
}

}  // namespace k8::reports
