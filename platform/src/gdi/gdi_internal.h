// GDI objects and device contexts as the drawing modules share them.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi.h"

class QPaintDevice;

namespace platform::detail {

enum class GdiKind { kPen, kBrush, kFont, kBitmap };

// Behind every kGdiObject handle.
struct GdiObject {
  GdiKind kind = GdiKind::kPen;
  bool stock = false;
  int selections = 0;  // device contexts it is selected into
  // pen
  int penStyle = PS_SOLID;
  int penWidth = 1;
  COLORREF color = 0;  // pen and brush colour
  // brush
  bool hollow = false;
  // font
  LOGFONT font;
  // bitmap: RGB32; a monochrome bitmap holds black and white pixels only
  QImage image;
  bool monochrome = false;
};

GdiObject* LookupGdiObject(HGDIOBJ handle);
GdiObject* LookupGdiObject(HGDIOBJ handle, GdiKind kind);
HGDIOBJ RegisterGdiObject(GdiObject* object);
// GDI objects and device contexts alive now (for the free resources).
int LiveGdiObjects();

// The Qt font a LOGFONT stands for, with the character height in device pixels.
QFont QtFontFor(const LOGFONT& font, double pixelHeight);
// A font handle's Qt font at 96 dots per inch (the default font for 0).
QFont QtFontOf(HFONT font);
// The colour of a solid brush; false for a hollow brush or no brush.
bool BrushColorOf(HBRUSH brush, QColor* color);
QColor QtColor(COLORREF color);
COLORREF ColorRefOf(QRgb rgb);

class PrintJob;

enum class DcKind { kScreen, kWindow, kMemory, kPrinter };

// The attributes SaveDC keeps.
struct DcState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;  // memory contexts
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int mapMode = MM_TEXT;
  POINT windowOrg;
  POINT viewportOrg;
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  POINT current;                // MoveToEx, logical
  std::optional<QRegion> clip;  // device coordinates; none: the whole surface
};

struct DeviceContext {
  DcKind kind = DcKind::kScreen;
  HWND hwnd = 0;       // window contexts
  PrintJob* job = nullptr;  // printer contexts
  DcState state;
  std::vector<DcState> saved;
  int dpiX = 96;
  int dpiY = 96;
};

DeviceContext* LookupDc(HDC hdc);
HDC NewDc(DeviceContext* dc);
// A window's context (hwnd 0: the screen, for measuring) clipped to clip when given.
HDC MakeWindowDc(HWND hwnd, const std::optional<QRegion>& clip);

// The picture a context draws into (window surface, selected bitmap), nullptr for printers and
// the screen.
QImage* ImageOf(DeviceContext* dc);
// The paint device for fonts and metrics.
QPaintDevice* MetricsDeviceOf(DeviceContext* dc);
// The context's changes reach the screen (window surfaces) or stay monochrome (mono bitmaps).
void DrawingDone(DeviceContext* dc, const QRect& deviceArea);

// Window surfaces and pictures may hold k x k image pixels per device pixel (k is the screen's
// device pixel ratio, rounded), so that drawings stay sharp; device coordinates stay those the
// program sees. Painters scale by themselves; code that reads or writes image pixels maps here.
int PixelsPerDevicePixel(const QImage& image);
// The image pixels of a device area, and the device area an image covers.
QRect ImagePixels(const QImage& image, const QRect& deviceArea);
QRect DeviceBounds(const QImage& image);
// Calls visit(x, y) for every image pixel of the device area whose device pixel lies in clip.
template <typename Visit>
void ForEachImagePixel(const QImage& image, const QRect& deviceArea, const QRegion& clip,
                       Visit visit) {
  const int k = PixelsPerDevicePixel(image);
  const QRect area = deviceArea.intersected(DeviceBounds(image));
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!clip.contains(QPoint(x, y))) continue;
      for (int py = y * k; py < (y + 1) * k; ++py) {
        for (int px = x * k; px < (x + 1) * k; ++px) visit(px, py, x, y);
      }
    }
  }
}

// Mapping between logical units and device pixels.
QPointF ToDevice(const DeviceContext* dc, double x, double y);
QPointF ToLogical(const DeviceContext* dc, double x, double y);
// Device pixels per logical unit on each axis (signed: negative when the axis is reversed).
double ScaleX(const DeviceContext* dc);
double ScaleY(const DeviceContext* dc);
// The device rectangle between two logical corners, normalized.
QRectF DeviceRect(const DeviceContext* dc, int left, int top, int right, int bottom);

// A painter on the context's surface with the clip applied, for the length of one operation.
class DcPainter {
 public:
  explicit DcPainter(DeviceContext* dc);
  ~DcPainter();
  DcPainter(const DcPainter&) = delete;
  DcPainter& operator=(const DcPainter&) = delete;
  bool Active() const { return painter_ != nullptr; }
  QPainter* operator->() { return painter_; }
  QPainter& operator*() { return *painter_; }

 private:
  DeviceContext* dc_;
  QPainter own_;
  QPainter* painter_ = nullptr;
};

// The composition mode a pen mix mode stands for (image surfaces); false for R2_NOP.
bool ApplyRop2(QPainter& painter, int rop2, QColor* color);

// Printer contexts (printing module).
QPainter* PrinterPainter(PrintJob* job);
QPaintDevice* PrinterDevice(PrintJob* job);
bool PrinterDeviceCaps(PrintJob* job, int index, int* value);
void ReleasePrinterDc(PrintJob* job);

}  // namespace platform::detail
