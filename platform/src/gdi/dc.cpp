// Device contexts: window, memory, screen and printer contexts, their attributes, mapping modes
// and selected objects; BeginPaint and EndPaint.
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

#include "gdi/gdi_internal.h"
#include "platform/handles.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Creates and destroys device contexts, keeps their drawing attributes, and converts between
// logical and device coordinates. A context refers to its pen, brush, font and bitmap by handle;
// NewDc adds it to their selection counts and the release calls subtract it again. To draw,
// callers open a DcPainter, which finds the target through ImageOf or the print job, and
// afterwards call DrawingDone with the touched area in device pixels. BeginPaint turns the
// window's pending update region into the clip of a new context, which EndPaint releases.
HBITMAP StockMonoBitmap() {
  // Created on first use and then shared by the memory contexts as their initial bitmap, hence the
  // stock mark.
  static HBITMAP bitmap = [] {
    HBITMAP handle = CreateBitmap(1, 1, 1, 1, nullptr);
    if (GdiObject* object = LookupGdiObject(handle)) object->stock = true;
    return handle;
  }();
  return bitmap;
}

// A handle that no longer resolves is skipped, so releasing a context whose objects are gone does
// no harm.
void Select(HGDIOBJ handle, int delta) {
  if (GdiObject* object = LookupGdiObject(handle)) object->selections += delta;
}

// Each stored copy of a DcState that holds handles needs its own +1 when it is made and one -1
// when it is dropped.
void SelectAll(const DcState& state, int delta) {
  Select(state.pen, delta);
  Select(state.brush, delta);
  Select(state.font, delta);
  Select(state.bitmap, delta);
}

// Leaves the selection counts alone, because NewDc raises them once the state is complete. The
// bitmap is filled in separately for memory contexts.
DcState DefaultState() {
  DcState state;
  state.pen = GetStockObject(BLACK_PEN);
  state.brush = GetStockObject(WHITE_BRUSH);
  state.font = GetStockObject(SYSTEM_FONT);
  return state;
}

// Logical units per inch, such as 254 tenths of a millimetre. The 0 is how EffectiveExtents
// recognises the modes without a fixed scale.
int UnitsPerInch(int mode) {
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}

// The extents in effect: the fixed modes' own, or the ones set for the free modes.
void EffectiveExtents(const DeviceContext* dc, SIZE* window, SIZE* viewport) {
  const DcState& s = dc->state;
  // The fixed modes count y upwards, hence the negative viewport height. With MM_LOENGLISH at 96
  // dpi, 100 units span 96 pixels to the right, and y = 100 lies 96 pixels above the origin.
  if (int upi = UnitsPerInch(s.mapMode)) {
    *window = SIZE{upi, upi};
    *viewport = SIZE{dc->dpiX, -dc->dpiY};
  } else if (s.mapMode == MM_TEXT) {
    *window = SIZE{1, 1};
    *viewport = SIZE{1, 1};
  } else {
    *window = s.windowExt;
    *viewport = s.viewportExt;
  }
  // Scales divides by these, so they must not stay zero.
  if (window->cx == 0) window->cx = 1;
  if (window->cy == 0) window->cy = 1;
}

void Scales(const DeviceContext* dc, double* sx, double* sy) {
  SIZE w;
  SIZE v;
  EffectiveExtents(dc, &w, &v);
  *sx = static_cast<double>(v.cx) / w.cx;
  *sy = static_cast<double>(v.cy) / w.cy;
  // Both axes take the smaller magnitude but keep their own sign. A window of 100 by 100 on a
  // viewport of 200 by -50 gives 2 and -0.5, which becomes 0.5 and -0.5.
  if (dc->state.mapMode == MM_ISOTROPIC) {
    double s = std::min(std::abs(*sx), std::abs(*sy));
    *sx = std::copysign(s, *sx);
    *sy = std::copysign(s, *sy);
  }
}

// Snaps the area, given in device pixels, to pure black or white in place. Pure red has a grey
// value of 87, below 128, and turns black.
void MakeMonochrome(QImage* image, const QRect& area) {
  QRect r = ImagePixels(*image, area).intersected(image->rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      line[x] = qGray(line[x]) >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
  }
}

}  // namespace

DeviceContext* LookupDc(HDC hdc) {
  return LookupAs<DeviceContext>(hdc, HandleKind::kDeviceContext);
}

// Takes ownership of dc. If no handle can be registered, the counts are taken back and dc is
// deleted, so the caller must not touch it after a result of 0.
HDC NewDc(DeviceContext* dc) {
  SelectAll(dc->state, 1);
  HDC hdc = RegisterHandle(HandleKind::kDeviceContext, dc);
  if (hdc == 0) {
    SelectAll(dc->state, -1);
    delete dc;
  }
  return hdc;
}

// A clip of nullopt means unclipped, whereas an empty region shuts out all drawing. With hwnd 0
// the result is a screen context, for which ImageOf finds no pixels.
HDC MakeWindowDc(HWND hwnd, const std::optional<QRegion>& clip) {
  auto* dc = new DeviceContext();
  dc->kind = hwnd ? DcKind::kWindow : DcKind::kScreen;
  dc->hwnd = hwnd;
  dc->state = DefaultState();
  dc->state.clip = clip;
  return NewDc(dc);
}

// The ratio is rounded to a whole number of at least 1, so a device pixel covers a square block of
// image pixels and the conversions below stay in integers.
int PixelsPerDevicePixel(const QImage& image) {
  return std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
}

// With a ratio of 2, a device area at (3, 4) sized 5 by 6 becomes image pixels at (6, 8) sized 10
// by 12.
QRect ImagePixels(const QImage& image, const QRect& deviceArea) {
  const int k = PixelsPerDevicePixel(image);
  return QRect(deviceArea.topLeft() * k, deviceArea.size() * k);
}

// The image's size in device pixels, the unit that clip regions and DrawingDone use. It must not
// be confused with image->rect(), which counts image pixels.
QRect DeviceBounds(const QImage& image) {
  const int k = PixelsPerDevicePixel(image);
  return QRect(0, 0, image.width() / k, image.height() / k);
}

// The pointer is borrowed from the window record or the selected bitmap, so the caller must not
// delete it or keep it past a change of selection. Screen and printer contexts yield null, which
// callers have to handle.
QImage* ImageOf(DeviceContext* dc) {
  switch (dc->kind) {
    case DcKind::kWindow: {
      WindowRecord* record = FindWindowRecord(dc->hwnd);
      return record ? SurfaceOf(record) : nullptr;
    }
    case DcKind::kMemory: {
      GdiObject* bitmap = LookupGdiObject(dc->state.bitmap, GdiKind::kBitmap);
      return bitmap && !bitmap->image.isNull() ? &bitmap->image : nullptr;
    }
    default: return nullptr;
  }
}

QPaintDevice* MetricsDeviceOf(DeviceContext* dc) {
  if (dc->kind == DcKind::kPrinter) return PrinterDevice(dc->job);
  return nullptr;
}

// Belongs after drawing on a window or memory context. Painting can leave colours in a monochrome
// bitmap, whose pixels are handled as 32-bit values, and this step brings them back to black and
// white.
void DrawingDone(DeviceContext* dc, const QRect& area) {
  if (dc->kind == DcKind::kWindow) {
    if (WindowRecord* record = FindWindowRecord(dc->hwnd)) SurfaceChanged(record, area);
  } else if (dc->kind == DcKind::kMemory) {
    GdiObject* bitmap = LookupGdiObject(dc->state.bitmap, GdiKind::kBitmap);
    if (bitmap && bitmap->monochrome) MakeMonochrome(&bitmap->image, area);
  }
}

// The scale carries a sign, which is negative where an axis is flipped, so code that wants a
// length has to take its absolute value.
double ScaleX(const DeviceContext* dc) {
  double sx;
  double sy;
  Scales(dc, &sx, &sy);
  return sx;
}

double ScaleY(const DeviceContext* dc) {
  double sx;
  double sy;
  Scales(dc, &sx, &sy);
  return sy;
}

// The window origin is subtracted before scaling and the viewport origin is added after it. With
// window origin 10, scale 2 and viewport origin 5, x = 30 becomes 45. The result keeps its
// fraction, leaving the rounding to the caller.
QPointF ToDevice(const DeviceContext* dc, double x, double y) {
  double sx;
  double sy;
  Scales(dc, &sx, &sy);
  const DcState& s = dc->state;
  return QPointF((x - s.windowOrg.x) * sx + s.viewportOrg.x,
                 (y - s.windowOrg.y) * sy + s.viewportOrg.y);
}

// Undoes ToDevice step by step in reverse order: with the same numbers, 45 becomes 30 again.
QPointF ToLogical(const DeviceContext* dc, double x, double y) {
  double sx;
  double sy;
  Scales(dc, &sx, &sy);
  const DcState& s = dc->state;
  return QPointF((x - s.viewportOrg.x) / sx + s.windowOrg.x,
                 (y - s.viewportOrg.y) / sy + s.windowOrg.y);
}

// Normalising lets callers pass the corners in any order and absorbs the flip in modes where y
// grows upwards.
QRectF DeviceRect(const DeviceContext* dc, int left, int top, int right, int bottom) {
  QPointF a = ToDevice(dc, left, top);
  QPointF b = ToDevice(dc, right, bottom);
  return QRectF(a, b).normalized();
}

// A printer's painter belongs to the print job and outlives this object, so its state is saved
// here and restored in the destructor. For an image, own_ is started for this object's lifetime.
// When neither is available, painter_ stays null.
DcPainter::DcPainter(DeviceContext* dc) : dc_(dc) {
  if (dc->kind == DcKind::kPrinter) {
    painter_ = PrinterPainter(dc->job);
    if (painter_) painter_->save();
  } else if (QImage* image = ImageOf(dc)) {
    if (own_.begin(image)) painter_ = &own_;
  }
  if (!painter_) return;
  // Set after save(), so that on a printer the clip is undone together with the other changes.
  if (dc->state.clip) painter_->setClipRegion(*dc->state.clip);
}

DcPainter::~DcPainter() {
  if (!painter_) return;
  if (painter_ == &own_) {
    own_.end();
  } else {
    painter_->restore();
  }
}

// Returns false when nothing is to be drawn. The colour is written only for R2_BLACK and R2_WHITE,
// so a caller can pass an invalid colour and test afterwards whether it was replaced. The other
// mixes become a composition mode on the painter, and an unknown value draws as a plain copy.
bool ApplyRop2(QPainter& painter, int rop2, QColor* color) {
  switch (rop2) {
    case R2_NOP: return false;
    case R2_BLACK: *color = Qt::black; return true;
    case R2_WHITE: *color = Qt::white; return true;
    case R2_COPYPEN: return true;
    default: break;
  }
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (rop2) {
    case R2_NOTCOPYPEN: mode = QPainter::RasterOp_NotSource; break;
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTMASKPEN: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
    case R2_NOTMERGEPEN: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_MASKPENNOT: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_MERGENOTPEN: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    default: return true;
  }
  painter.setCompositionMode(mode);
  return true;
}

bool EraseBackground(HWND hwnd, HDC hdc) {
  WindowRecord* record = FindWindowRecord(hwnd);
  DeviceContext* dc = LookupDc(hdc);
  if (!record || !dc) return false;
  // Without a background brush only the standard classes are erased; the others report that
  // nothing was done.
  if (record->cls->wc.hbrBackground == 0 && !record->cls->standard) return false;
  QImage* image = ImageOf(dc);
  if (!image) return false;
  DcPainter painter(dc);
  if (!painter.Active()) return false;
  // The fill names the whole surface, but the context's clip limits it, in BeginPaint's case to
  // the update region.
  painter->fillRect(DeviceBounds(*image), BackgroundColorOf(record));
  DrawingDone(dc, DeviceBounds(*image));
  return true;
}

}  // namespace detail

using detail::DcKind;
using detail::DeviceContext;
using detail::FindWindowRecord;
using detail::GdiKind;
using detail::GdiObject;
using detail::LookupDc;
using detail::WindowRecord;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  // The region and the erase flag are taken and cleared before any message goes out, so an
  // invalidation made while erasing is kept for the next paint instead of being wiped.
  QRegion clip = QtState(record).update;
  bool erase = record->erasePending;
  QtState(record).update = QRegion();
  record->erasePending = false;
  HDC hdc = detail::MakeWindowDc(hwnd, clip);
  if (hdc == 0) return 0;
  // The handler receives the new context, already clipped. The record is not used after this call,
  // because a handler may destroy the window. A result of 0 means the background is still
  // unpainted, which fErase passes on to the caller.
  bool erased = !erase || SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) != 0;
  if (ps) {
    QRect bounds = clip.boundingRect();
    ps->hdc = hdc;
    ps->fErase = !erased;
    // QRect's right and bottom are inclusive while RECT's are exclusive: a region covering x from
    // 0 to 9 gives right = 10.
    ps->rcPaint = clip.isEmpty()
                      ? RECT{}
                      : RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
  }
  return hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return false;
  return ReleaseDC(hwnd, ps->hdc) == 1;
}

// Handle 0 asks for the screen, while any other handle must belong to an existing window. The
// context starts without a clip, unlike the one from BeginPaint.
HDC GetDC(HWND hwnd) {
  if (hwnd != 0 && !IsWindow(hwnd)) return 0;
  return detail::MakeWindowDc(hwnd, std::nullopt);
}

// The window argument is ignored. Memory and printer contexts are refused with 0 and must go
// through DeleteDC.
int ReleaseDC(HWND, HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (dc->kind != DcKind::kWindow && dc->kind != DcKind::kScreen)) return 0;
  detail::SelectAll(dc->state, -1);
  // The handle goes before the object, so that it can never resolve to freed memory.
  ReleaseHandle(hdc);
  delete dc;
  return 1;
}

// The resolution is copied when hdc is valid; otherwise the type's defaults remain. The context
// starts on the stock one-by-one monochrome bitmap, so a larger one must be selected before useful
// drawing.
HDC CreateCompatibleDC(HDC hdc) {
  auto* dc = new DeviceContext();
  dc->kind = DcKind::kMemory;
  if (DeviceContext* like = LookupDc(hdc)) {
    dc->dpiX = like->dpiX;
    dc->dpiY = like->dpiY;
  }
  dc->state = detail::DefaultState();
  dc->state.bitmap = detail::StockMonoBitmap();
  return detail::NewDc(dc);
}

bool DeleteDC(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  if (dc->kind == DcKind::kWindow || dc->kind == DcKind::kScreen) return ReleaseDC(dc->hwnd, hdc);
  detail::SelectAll(dc->state, -1);
  // SaveDC gave each saved state its own counts, so they are dropped here along with the current
  // state's.
  for (const detail::DcState& saved : dc->saved) detail::SelectAll(saved, -1);
  if (dc->kind == DcKind::kPrinter) detail::ReleasePrinterDc(dc->job);
  ReleaseHandle(hdc);
  delete dc;
  return true;
}

// The returned level counts from 1, leaving 0 free to signal failure. The saved copy shares the
// current handles, hence the additional count on each.
int SaveDC(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  detail::SelectAll(dc->state, 1);
  return static_cast<int>(dc->saved.size());
}

bool RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  int count = static_cast<int>(dc->saved.size());
  // A negative value counts back from the newest: with three saved states, -1 means level 3 and -3
  // means level 1. Zero gives a level out of range and is refused.
  int level = saved < 0 ? count + 1 + saved : saved;
  if (level < 1 || level > count) return false;
  detail::SelectAll(dc->state, -1);
  dc->state = dc->saved[static_cast<size_t>(level - 1)];
  // The restored state takes over the counts of its saved copy, so only the newer states are
  // released. Returning to level 1 of 3 releases indexes 1 and 2, and the resize then drops all
  // three.
  for (int i = level; i < count; ++i) detail::SelectAll(dc->saved[static_cast<size_t>(i)], -1);
  dc->saved.resize(static_cast<size_t>(level - 1));
  return true;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return 0;
  if (dc->kind == DcKind::kPrinter) {
    int value = 0;
    return detail::PrinterDeviceCaps(dc->job, index, &value) ? value : 0;
  }
  GdiObject* bitmap = detail::LookupGdiObject(dc->state.bitmap, GdiKind::kBitmap);
  bool mono = dc->kind == DcKind::kMemory && bitmap && bitmap->monochrome;
  switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    // Pixels times 25.4 over dpi gives millimetres, written in integers: 1920 pixels at 96 dpi are
    // 487680 / 960 = 508.
    case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / (dc->dpiX * 10);
    case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / (dc->dpiY * 10);
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case BITSPIXEL: return mono ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return mono ? 2 : -1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // bit blt, bitmaps > 64K, stretch blt
    default: return 0;
  }
}

// The setters return the previous value so that a caller can put it back. This colour also
// replaces black when a monochrome source is copied into a colour destination.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.textColor, color);
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

// Besides filling behind text and dashes, this colour steers transfers: on a colour source going
// into a monochrome bitmap, it marks the pixels that turn white.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.bkColor, color);
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

// Other modes are rejected without changing the state, and the 0 tells the caller so. PreparePen
// reads the mode to decide whether the gaps of dashed pens are filled.
int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->state.bkMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return 0;
  return std::exchange(dc->state.textAlign, align);
}

UINT GetTextAlign(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->state.textAlign : 0;
}

// Values outside the range are refused here. The mode takes effect when a painter is prepared, not
// at this call.
int SetROP2(HDC hdc, int mode) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(dc->state.rop2, mode);
}

int GetROP2(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->state.rop2 : 0;
}

int SetMapMode(HDC hdc, int mode) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->state.mapMode;
  // Must run while mapMode still holds the old mode, because EffectiveExtents reads it. Coming
  // from MM_TEXT the extents start at 1 by 1; a change between the two free modes keeps the
  // extents already set.
  if ((mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) && old != MM_ISOTROPIC &&
      old != MM_ANISOTROPIC) {
    // The free modes start from the extents in effect.
    detail::EffectiveExtents(dc, &dc->state.windowExt, &dc->state.viewportExt);
  }
  dc->state.mapMode = mode;
  return old;
}

int GetMapMode(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  return dc ? dc->state.mapMode : 0;
}

// This origin is in logical units and is subtracted before scaling; the viewport origin below is
// in device pixels and is added afterwards.
bool SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  if (old) *old = dc->state.windowOrg;
  dc->state.windowOrg = POINT{x, y};
  return true;
}

bool SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return true;
}

bool SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  // The old extents are written before the checks, so they arrive even when a zero extent is
  // refused. Negative extents are accepted and flip the axis.
  if (old) GetWindowExtEx(hdc, old);
  if (x == 0 || y == 0) return false;
  // Only the free modes take extents.
  if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC) {
    dc->state.windowExt = SIZE{x, y};
  }
  return true;
}

bool SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  if (old) GetViewportExtEx(hdc, old);
  if (x == 0 || y == 0) return false;
  // In the fixed modes the call succeeds but changes nothing, as for the window extents.
  if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC) {
    dc->state.viewportExt = SIZE{x, y};
  }
  return true;
}

bool GetWindowOrgEx(HDC hdc, POINT* org) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !org) return false;
  *org = dc->state.windowOrg;
  return true;
}

bool GetViewportOrgEx(HDC hdc, POINT* org) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !org) return false;
  *org = dc->state.viewportOrg;
  return true;
}

// Reports the extents in effect rather than the stored ones, so MM_TEXT gives 1 by 1 whatever was
// set earlier.
bool GetWindowExtEx(HDC hdc, SIZE* ext) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !ext) return false;
  SIZE viewport;
  detail::EffectiveExtents(dc, ext, &viewport);
  return true;
}

bool GetViewportExtEx(HDC hdc, SIZE* ext) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !ext) return false;
  SIZE window;
  detail::EffectiveExtents(dc, &window, ext);
  return true;
}

// Converts in place and rounds to the nearest pixel. A null array is accepted only when there is
// nothing to convert.
bool LPtoDP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (!points && count > 0)) return false;
  for (int i = 0; i < count; ++i) {
    QPointF p = detail::ToDevice(dc, points[i].x, points[i].y);
    points[i] = POINT{static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
  }
  return true;
}

// Rounding to whole logical units means that a trip through LPtoDP and back need not return the
// exact starting point.
bool DPtoLP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || (!points && count > 0)) return false;
  for (int i = 0; i < count; ++i) {
    QPointF p = detail::ToLogical(dc, points[i].x, points[i].y);
    points[i] = POINT{static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
  }
  return true;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  DeviceContext* dc = LookupDc(hdc);
  GdiObject* object = detail::LookupGdiObject(handle);
  if (!dc || !object) return 0;
  // The object's own kind picks the attribute to replace, so the caller does not name it. Bitmaps
  // fit only memory contexts.
  HGDIOBJ* slot = nullptr;
  switch (object->kind) {
    case GdiKind::kPen: slot = &dc->state.pen; break;
    case GdiKind::kBrush: slot = &dc->state.brush; break;
    case GdiKind::kFont: slot = &dc->state.font; break;
    case GdiKind::kBitmap:
      if (dc->kind != DcKind::kMemory) return 0;
      if (object->selections > 0 && dc->state.bitmap != handle) return 0;  // in another context
      slot = &dc->state.bitmap;
      break;
  }
  HGDIOBJ old = *slot;
  // Selecting the current object again leaves the counts as they are. Otherwise the old object
  // loses one and the new one gains one, which keeps the totals in step with the handles held.
  if (old == handle) return old;
  detail::Select(old, -1);
  detail::Select(handle, 1);
  *slot = handle;
  return old;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || width <= 0 || height <= 0) return 0;
  GdiObject* selected = detail::LookupGdiObject(dc->state.bitmap, GdiKind::kBitmap);
  // The depth follows the bitmap selected in a memory context. A fresh one holds the stock
  // monochrome bitmap and so yields a monochrome result; passing a window's context gives 24 bits.
  bool mono = dc->kind == DcKind::kMemory && selected && selected->monochrome;
  return CreateBitmap(width, height, 1, mono ? 1 : 24, nullptr);
}

}  // namespace platform
