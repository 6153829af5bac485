// GDI objects: pens, brushes, fonts and bitmaps; stock objects and system colours; selecting
// and deleting.
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>

#include "gdi/gdi_internal.h"
#include "platform/handles.h"
#include "window/resource_internal.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// The height that fonts fall back to when a LOGFONT gives none.
constexpr int kDefaultFontHeight = 13;  // the system font's character height in pixels

// Handles made so far, by stock index and by system colour index. Entries are not erased, so an
// index keeps its handle for the life of the process.
struct StockObjects {
  std::map<int, HGDIOBJ> byIndex;
  std::map<int, HBRUSH> sysColorBrushes;
};

// Allocated once and not freed, so the maps outlive static destructors that may still ask for a
// stock object at exit.
StockObjects& Stock() {
  static StockObjects* stock = new StockObjects();
  return *stock;
}

// The mark makes DeleteObject answer true without freeing anything. The argument must not be null;
// GetStockObject tests for that first.
HGDIOBJ MakeStock(GdiObject* object) {
  object->stock = true;
  return RegisterGdiObject(object);
}

GdiObject* NewPen(int style, int width, COLORREF color) {
  auto* object = new GdiObject();
  object->kind = GdiKind::kPen;
  object->penStyle = style;
  object->penWidth = std::max(width, 0);
  object->color = color;
  return object;
}

GdiObject* NewBrush(COLORREF color, bool hollow) {
  auto* object = new GdiObject();
  object->kind = GdiKind::kBrush;
  object->color = color;
  object->hollow = hollow;
  return object;
}

GdiObject* NewFont(const LOGFONT& font) {
  auto* object = new GdiObject();
  object->kind = GdiKind::kFont;
  object->font = font;
  return object;
}

// Builds a fresh object on each call, so the caller has to cache the handle. An index outside the
// cases gives null, which GetStockObject turns into 0 without a cache entry.
GdiObject* NewStockObject(int index) {
  LOGFONT font;
  // Negative means a character height, so QtFontFor uses the 13 pixels as they are instead of
  // deriving them from a cell height.
  font.lfHeight = -kDefaultFontHeight;
  switch (index) {
    case WHITE_BRUSH: return NewBrush(RGB(255, 255, 255), false);
    case LTGRAY_BRUSH: return NewBrush(RGB(192, 192, 192), false);
    case GRAY_BRUSH: return NewBrush(RGB(128, 128, 128), false);
    case DKGRAY_BRUSH: return NewBrush(RGB(64, 64, 64), false);
    case BLACK_BRUSH: return NewBrush(RGB(0, 0, 0), false);
    case NULL_BRUSH: return NewBrush(0, true);
    case WHITE_PEN: return NewPen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return NewPen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return NewPen(PS_NULL, 1, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      font.lfFaceName = "Courier";
      return NewFont(font);
    case SYSTEM_FONT:
      font.lfWeight = FW_BOLD;
      font.lfFaceName = "System";
      return NewFont(font);
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
      font.lfFaceName = "MS Sans Serif";
      return NewFont(font);
    default: return nullptr;
  }
}

// Windows faces to the Liberation faces that stand in for them.
QString FamilyFor(const std::string& face) {
  std::string f = LowerCase(face);
  if (f.find("courier") != std::string::npos || f == "fixedsys" || f == "terminal" ||
      f.find("mono") != std::string::npos) {
    return QStringLiteral("Liberation Mono");
  }
  // The "sans" test is needed because "MS Sans Serif" also contains "serif": it falls through to
  // Liberation Sans, while "MS Serif" gets Liberation Serif.
  bool serif = f.find("serif") != std::string::npos && f.find("sans") == std::string::npos;
  if (f.find("times") != std::string::npos || f == "tms rmn" || f == "roman" || serif) {
    return QStringLiteral("Liberation Serif");
  }
  return QStringLiteral("Liberation Sans");
}

}  // namespace

GdiObject* LookupGdiObject(HGDIOBJ handle) {
  return LookupAs<GdiObject>(handle, HandleKind::kGdiObject);
}

// A handle of another kind counts as missing: a pen passed where a brush is expected gives null.
GdiObject* LookupGdiObject(HGDIOBJ handle, GdiKind kind) {
  GdiObject* object = LookupGdiObject(handle);
  return object && object->kind == kind ? object : nullptr;
}

// RegisterGdiObject raises the count and DeleteObject lowers it. Stock objects stay counted once
// made, since DeleteObject keeps them.
int g_liveGdiObjects = 0;

// Takes ownership of the object: when no handle is free it is deleted here and 0 comes back, so
// the caller must not use its pointer after that.
HGDIOBJ RegisterGdiObject(GdiObject* object) {
  if (!object) return 0;
  HGDIOBJ handle = RegisterHandle(HandleKind::kGdiObject, object);
  if (handle == 0) {
    delete object;
  } else {
    ++g_liveGdiObjects;
  }
  return handle;
}

int LiveGdiObjects() { return g_liveGdiObjects; }

QColor QtColor(COLORREF color) {
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ColorRefOf(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

bool BrushColorOf(HBRUSH brush, QColor* color) {
  GdiObject* object = LookupGdiObject(brush, GdiKind::kBrush);
  if (!object || object->hollow) return false;
  if (color) *color = QtColor(object->color);
  return true;
}

// Only the sign of lfHeight matters here; the size itself comes from pixelHeight, already in
// device pixels. A pixelHeight of 0 or less falls back to 13.
QFont QtFontFor(const LOGFONT& logfont, double pixelHeight) {
  EnsureGuiForDrawing();  // fonts need a QGuiApplication
  QFont font(FamilyFor(logfont.lfFaceName));
  font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
  font.setKerning(false);
  double height = pixelHeight > 0 ? pixelHeight : kDefaultFontHeight;
  if (logfont.lfHeight > 0) {
    // A cell height: the character height that gives that ascent plus descent.
    QFont probe = font;
    // Font metrics grow roughly in proportion to the size, so one measurement at 100 pixels gives
    // the ratio. If the probe's cell is 115, a cell height of 23 gives 23 * 100 / 115 = 20 pixels
    // of character height.
    probe.setPixelSize(100);
    QFontMetricsF metrics(probe);
    double cell = metrics.ascent() + metrics.descent();
    if (cell > 0) height = height * 100.0 / cell;
  }
  // Rounds to the nearest whole pixel, 18.6 to 19, and keeps at least 1 because Qt rejects a pixel
  // size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(height + 0.5)));
  // FW_DONTCARE is 0, which the clamp would otherwise turn into 1, the thinnest weight.
  int weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : logfont.lfWeight;
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  font.setItalic(logfont.lfItalic != 0);
  font.setUnderline(logfont.lfUnderline != 0);
  font.setStrikeOut(logfont.lfStrikeOut != 0);
  return font;
}

QFont QtFontOf(HFONT handle) {
  GdiObject* object = LookupGdiObject(handle, GdiKind::kFont);
  LOGFONT logfont;
  if (object) logfont = object->font;
  // The absolute value drops the sign, but logfont still carries it: 20 and -20 both pass height
  // 20, and QtFontFor then takes the first as a cell height and the second as a character height.
  double height = logfont.lfHeight == 0 ? kDefaultFontHeight : std::abs(logfont.lfHeight);
  return QtFontFor(logfont, height);
}

}  // namespace detail

using detail::GdiKind;
using detail::GdiObject;

COLORREF GetSysColor(int index) {
  static constexpr std::array<COLORREF, 21> kColors = {
      RGB(192, 192, 192),  // scroll bar
      RGB(0, 128, 128),    // desktop
      RGB(0, 0, 128),      // active caption
      RGB(255, 255, 255),  // inactive caption
      RGB(255, 255, 255),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(192, 192, 192),  // active border
      RGB(192, 192, 192),  // inactive border
      RGB(255, 255, 255),  // application workspace
      RGB(0, 0, 128),      // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(192, 192, 192),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(0, 0, 0),        // inactive caption text
      RGB(255, 255, 255),  // button highlight
  };
  if (index < 0 || index >= static_cast<int>(kColors.size())) return 0;
  return kColors[static_cast<size_t>(index)];
}

// An index outside the colour table gets a black brush, as GetSysColor answers 0 for it.
HBRUSH GetSysColorBrush(int index) {
  auto& brushes = detail::Stock().sysColorBrushes;
  auto it = brushes.find(index);
  if (it != brushes.end()) return it->second;
  HBRUSH brush = detail::MakeStock(detail::NewBrush(GetSysColor(index), false));
  brushes[index] = brush;
  return brush;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  return detail::RegisterGdiObject(detail::NewPen(style, width, color));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return detail::RegisterGdiObject(detail::NewBrush(color, false));
}

HGDIOBJ GetStockObject(int index) {
  auto& byIndex = detail::Stock().byIndex;
  auto it = byIndex.find(index);
  if (it != byIndex.end()) return it->second;
  GdiObject* object = detail::NewStockObject(index);
  if (!object) return 0;
  HGDIOBJ handle = detail::MakeStock(object);
  byIndex[index] = handle;
  return handle;
}

HFONT CreateFontIndirect(const LOGFONT& font) {
  return detail::RegisterGdiObject(detail::NewFont(font));
}

// QtFontFor reads the height, weight, italic, underline, strikeout and face; the other values are
// carried along and come back through GetObject.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 uint8_t italic, uint8_t underline, uint8_t strikeOut, uint8_t charSet,
                 uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                 uint8_t pitchAndFamily, const std::string& face) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  font.lfFaceName = face;
  return CreateFontIndirect(font);
}

bool DeleteObject(HGDIOBJ handle) {
  GdiObject* object = detail::LookupGdiObject(handle);
  if (!object) return false;
  // Deleting a stock object counts as success but keeps it, because its cached handle is shared by
  // the callers of GetStockObject and GetSysColorBrush.
  if (object->stock) return true;
  // A device context still holds the handle, so the object has to outlive the selection.
  if (object->selections > 0) return false;
  // The handle goes first, so that it can't lead to an object already freed.
  ReleaseHandle(handle);
  delete object;
  --detail::g_liveGdiObjects;
  return true;
}

int GetObject(HGDIOBJ handle, int size, void* out) {
  GdiObject* object = detail::LookupGdiObject(handle);
  if (!object || !out) return 0;
  if (object->kind == GdiKind::kBitmap && size >= static_cast<int>(sizeof(BITMAP))) {
    auto* bitmap = static_cast<BITMAP*>(out);
    // Sizes are reported in device pixels: a picture 64 image pixels wide with 2 of them per
    // device pixel answers 32.
    QRect device = detail::DeviceBounds(object->image);
    bitmap->bmWidth = device.width();
    bitmap->bmHeight = device.height();
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = object->monochrome ? 1 : 24;
    return static_cast<int>(sizeof(BITMAP));
  }
  // The font is assigned as a whole object, so out has to point at a constructed LOGFONT, not at
  // raw bytes.
  if (object->kind == GdiKind::kFont && size >= static_cast<int>(sizeof(LOGFONT))) {
    *static_cast<LOGFONT*>(out) = object->font;
    return static_cast<int>(sizeof(LOGFONT));
  }
  return 0;
}

namespace detail {
namespace {

// Transparent parts of a picture become white, the ground of the system's pictures.
HBITMAP BitmapOfPicture(const QImage& picture) {
  if (picture.isNull()) return 0;
  QImage image(picture.size(), QImage::Format_RGB32);
  // Set before painting, so that both images use the same units. At ratio 2 a 64 pixel picture is
  // drawn 32 units wide, which fills the 64 pixels here; without this line it would fill only half
  // the width.
  image.setDevicePixelRatio(picture.devicePixelRatio());
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawImage(0, 0, picture);
  painter.end();
  auto* object = new GdiObject();
  object->kind = GdiKind::kBitmap;
  object->image = image;
  return RegisterGdiObject(object);
}

}  // namespace
}  // namespace detail

HBITMAP LoadBitmap(HINSTANCE, const std::string& name) {
  return detail::BitmapOfPicture(detail::LoadPictureResource("bitmaps", name));
}

HBITMAP LoadBitmapFromFile(const std::string& path) {
  return detail::BitmapOfPicture(QImage(QString::fromStdString(path)));
}

HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0) return 0;
  auto* object = new GdiObject();
  object->kind = GdiKind::kBitmap;
  // Bits are read only for one plane of one bit; other bitmaps start black.
  object->monochrome = planes * bitsPerPixel == 1;
  object->image = QImage(width, height, QImage::Format_RGB32);
  object->image.fill(Qt::black);
  if (object->monochrome && bits) {
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // Source rows are padded to 16-bit words: a width of 17 gives (32 / 16) * 2 = 4 bytes, a width
    // of 16 gives 2. The caller's buffer must hold height times stride bytes.
    int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
        bool white = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
        object->image.setPixel(x, y, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
      }
    }
  }
  return detail::RegisterGdiObject(object);
}

}  // namespace platform
