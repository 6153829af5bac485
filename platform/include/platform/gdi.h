// Drawing: device contexts, GDI objects, text, shapes, bitmaps and block transfers.
//
// Device contexts and GDI objects are handles of the layer's registry (kDeviceContext,
// kGdiObject). A window's device context draws into the window's backing image, also outside
// WM_PAINT; the window's widget shows that image, so XOR drawing and mask blits work as on
// Windows. A memory device context (CreateCompatibleDC) draws into the bitmap selected into it.
// A printer device context (printing.h) draws onto pages; printers ignore raster operations
// (every blit is a copy, every pen draws plainly).
//
// Fonts: "Arial", "Helv", "MS Sans Serif", "System" and the other sans-serif faces map to
// Liberation Sans, "Courier"-like faces to Liberation Mono and "Times"-like faces to Liberation
// Serif, set explicitly, so that sizes do not depend on the host's font configuration.
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// value * numerator / denominator, rounded, without overflow on the way (font heights:
// -MulDiv(points, GetDeviceCaps(hdc, LOGPIXELSY), 72)).
constexpr int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(value) * numerator;
  long long half = (denominator < 0 ? -denominator : denominator) / 2;
  long long d = denominator;
  if (d < 0) {
    d = -d;
    product = -product;
  }
  return static_cast<int>(product >= 0 ? (product + half) / d : (product - half) / d);
}

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
K8_PLATFORM_API COLORREF GetSysColor(int index);
// A stock brush of the system colour; never deleted.
K8_PLATFORM_API HBRUSH GetSysColorBrush(int index);

// Painting. A class background may also be a system colour index + 1 (COLOR_WINDOW + 1), as on
// Windows, when the value is not a live brush handle.
struct PAINTSTRUCT {
  HDC hdc = 0;
  bool fErase = false;  // the background still needs erasing (WM_ERASEBKGND answered 0)
  RECT rcPaint;
};
// Sends WM_ERASEBKGND when the update region asks for it, clips to the update region and
// validates the window.
K8_PLATFORM_API HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
K8_PLATFORM_API bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// rect nullptr: the whole client area.
K8_PLATFORM_API bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
K8_PLATFORM_API bool ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once when the window has an update region.
K8_PLATFORM_API bool UpdateWindow(HWND hwnd);
// False when the update region is empty.
K8_PLATFORM_API bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase);
// Moves the client contents (or those within rect) and invalidates the uncovered strip.
K8_PLATFORM_API bool ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);

// Device contexts.
K8_PLATFORM_API HDC GetDC(HWND hwnd);
K8_PLATFORM_API int ReleaseDC(HWND hwnd, HDC hdc);
// A memory context compatible with hdc (0: the screen), holding a 1 x 1 monochrome bitmap.
K8_PLATFORM_API HDC CreateCompatibleDC(HDC hdc);
K8_PLATFORM_API bool DeleteDC(HDC hdc);
// Saves the attributes, objects and mapping; RestoreDC(-1) goes back to the last save.
K8_PLATFORM_API int SaveDC(HDC hdc);
K8_PLATFORM_API bool RestoreDC(HDC hdc, int saved);

constexpr int HORZSIZE = 4;   // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;    // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int TECHNOLOGY = 2;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
K8_PLATFORM_API int GetDeviceCaps(HDC hdc, int index);

// Attributes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
K8_PLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF color);
K8_PLATFORM_API COLORREF GetTextColor(HDC hdc);
K8_PLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF color);
K8_PLATFORM_API COLORREF GetBkColor(HDC hdc);
K8_PLATFORM_API int SetBkMode(HDC hdc, int mode);
K8_PLATFORM_API int GetBkMode(HDC hdc);
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
K8_PLATFORM_API UINT SetTextAlign(HDC hdc, UINT align);
K8_PLATFORM_API UINT GetTextAlign(HDC hdc);
// Mixing of pens with the destination (window and memory contexts only).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
K8_PLATFORM_API int SetROP2(HDC hdc, int mode);
K8_PLATFORM_API int GetROP2(HDC hdc);

// Mapping modes: logical units to device pixels.
constexpr int MM_TEXT = 1;         // one unit per pixel, y downwards
constexpr int MM_LOMETRIC = 2;     // 0.1 mm, y upwards
constexpr int MM_HIMETRIC = 3;     // 0.01 mm
constexpr int MM_LOENGLISH = 4;    // 0.01 inch
constexpr int MM_HIENGLISH = 5;    // 0.001 inch
constexpr int MM_TWIPS = 6;        // 1/1440 inch
constexpr int MM_ISOTROPIC = 7;    // extents chosen, same scale on both axes
constexpr int MM_ANISOTROPIC = 8;  // extents chosen freely
K8_PLATFORM_API int SetMapMode(HDC hdc, int mode);
K8_PLATFORM_API int GetMapMode(HDC hdc);
K8_PLATFORM_API bool SetWindowOrgEx(HDC hdc, int x, int y, POINT* old);
K8_PLATFORM_API bool SetWindowExtEx(HDC hdc, int x, int y, SIZE* old);
K8_PLATFORM_API bool SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
K8_PLATFORM_API bool SetViewportExtEx(HDC hdc, int x, int y, SIZE* old);
K8_PLATFORM_API bool GetWindowOrgEx(HDC hdc, POINT* org);
K8_PLATFORM_API bool GetWindowExtEx(HDC hdc, SIZE* ext);
K8_PLATFORM_API bool GetViewportOrgEx(HDC hdc, POINT* org);
K8_PLATFORM_API bool GetViewportExtEx(HDC hdc, SIZE* ext);
K8_PLATFORM_API bool LPtoDP(HDC hdc, POINT* points, int count);
K8_PLATFORM_API bool DPtoLP(HDC hdc, POINT* points, int count);

// Objects.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
K8_PLATFORM_API HPEN CreatePen(int style, int width, COLORREF color);
K8_PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
// Stock objects are never deleted (DeleteObject answers true and keeps them).
K8_PLATFORM_API HGDIOBJ GetStockObject(int index);

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
struct LOGFONT {
  int lfHeight = 0;  // < 0: character height, > 0: cell height, 0: default (logical units)
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = FW_NORMAL;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;
};
K8_PLATFORM_API HFONT CreateFontIndirect(const LOGFONT& font);
K8_PLATFORM_API HFONT CreateFont(int height, int width, int escapement, int orientation,
                                 int weight, uint8_t italic, uint8_t underline,
                                 uint8_t strikeOut, uint8_t charSet, uint8_t outPrecision,
                                 uint8_t clipPrecision, uint8_t quality, uint8_t pitchAndFamily,
                                 const std::string& face);
// Selects a pen, brush, font or bitmap (memory contexts) and answers the one it replaces; 0 for
// an object of the wrong kind.
K8_PLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// False for an object selected into a device context.
K8_PLATFORM_API bool DeleteObject(HGDIOBJ object);

struct BITMAP {
  int bmWidth = 0;
  int bmHeight = 0;
  int bmPlanes = 1;
  int bmBitsPixel = 0;
};
// For a bitmap, fills a BITMAP; for a font, a LOGFONT. Answers the bytes written, 0 on failure.
K8_PLATFORM_API int GetObject(HGDIOBJ object, int size, void* out);

// Bitmaps. Monochrome bitmaps hold black and white only; copying a colour picture into one turns
// the source's background colour white and everything else black, and copying one into a colour
// context draws black in the text colour and white in the background colour.
// A bitmap resource by name: the picture compiled in as ":/bitmaps/<NAME>.png" (looked up as
// given, then in capitals); 0 when there is none.
K8_PLATFORM_API HBITMAP LoadBitmap(HINSTANCE instance, const std::string& name);
// A picture file (Windows BMP, PNG) as a colour bitmap; 0 when it cannot be read. (Later
// Windows spell this LoadImage with LR_LOADFROMFILE.)
K8_PLATFORM_API HBITMAP LoadBitmapFromFile(const std::string& path);
K8_PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// planes * bitsPerPixel == 1 makes a monochrome bitmap; bits (optional) are rows of bytes padded
// to 16 bits, most significant bit first, 1 for white.
K8_PLATFORM_API HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel,
                                     const void* bits);

// Raster operations of BitBlt (the Windows ternary codes).
constexpr uint32_t SRCCOPY = 0x00CC0020;      // source
constexpr uint32_t SRCPAINT = 0x00EE0086;     // source OR destination
constexpr uint32_t SRCAND = 0x008800C6;       // source AND destination
constexpr uint32_t SRCINVERT = 0x00660046;    // source XOR destination
constexpr uint32_t SRCERASE = 0x00440328;     // source AND NOT destination
constexpr uint32_t NOTSRCCOPY = 0x00330008;   // NOT source
constexpr uint32_t NOTSRCERASE = 0x001100A6;  // NOT (source OR destination)
constexpr uint32_t MERGECOPY = 0x00C000CA;    // source AND brush
constexpr uint32_t MERGEPAINT = 0x00BB0226;   // NOT source OR destination
constexpr uint32_t PATCOPY = 0x00F00021;      // brush
constexpr uint32_t PATINVERT = 0x005A0049;    // brush XOR destination
constexpr uint32_t DSTINVERT = 0x00550009;    // NOT destination
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;
// Coordinates are logical units of each context; false for an unknown raster operation.
K8_PLATFORM_API bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx,
                            int sy, uint32_t rop);
K8_PLATFORM_API bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source,
                                int sx, int sy, int sWidth, int sHeight, uint32_t rop);
K8_PLATFORM_API bool PatBlt(HDC hdc, int x, int y, int width, int height, uint32_t rop);
K8_PLATFORM_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the surface or for a printer.
K8_PLATFORM_API COLORREF GetPixel(HDC hdc, int x, int y);
// Draws an icon (from LoadIcon) at x, y in its own size.
K8_PLATFORM_API bool DrawIcon(HDC hdc, int x, int y, HICON icon);

// Lines and shapes, with the selected pen (outline) and brush (fill).
K8_PLATFORM_API bool MoveToEx(HDC hdc, int x, int y, POINT* old);
K8_PLATFORM_API bool LineTo(HDC hdc, int x, int y);
K8_PLATFORM_API bool Polyline(HDC hdc, const POINT* points, int count);
K8_PLATFORM_API bool Polygon(HDC hdc, const POINT* points, int count);
// Right and bottom are excluded, as on Windows.
K8_PLATFORM_API bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
K8_PLATFORM_API bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width,
                               int height);
K8_PLATFORM_API bool Ellipse(HDC hdc, int left, int top, int right, int bottom);
K8_PLATFORM_API int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
K8_PLATFORM_API int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
K8_PLATFORM_API bool InvertRect(HDC hdc, const RECT* rect);
// A dotted XOR frame: drawing it twice removes it.
K8_PLATFORM_API bool DrawFocusRect(HDC hdc, const RECT* rect);
// Restricts drawing to the part of the current clip region inside the rectangle.
K8_PLATFORM_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// Text. Positions follow the text alignment (top-left by default); an opaque background fills
// the text cell with the background colour.
K8_PLATFORM_API bool TextOut(HDC hdc, int x, int y, const char* text, int length);
K8_PLATFORM_API bool TextOut(HDC hdc, int x, int y, const std::string& text);
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
K8_PLATFORM_API bool ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect,
                                const char* text, int length, const int* dx);
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Lines break at "\n" (and at words with DT_WORDBREAK); "&" underlines the next character unless
// DT_NOPREFIX ("&&" is one "&"). DT_VCENTER and DT_BOTTOM need DT_SINGLELINE. DT_CALCRECT only
// measures: the rectangle's right and bottom are set. Answers the height of the text drawn.
K8_PLATFORM_API int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format);
K8_PLATFORM_API int DrawText(HDC hdc, const std::string& text, RECT* rect, UINT format);
K8_PLATFORM_API bool GetTextExtentPoint(HDC hdc, const char* text, int length, SIZE* size);
// Windows 3.x form: width in the low word, height in the high word.
K8_PLATFORM_API uint32_t GetTextExtent(HDC hdc, const char* text, int length);

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmFirstChar = 32;
  uint8_t tmLastChar = 255;
  uint8_t tmDefaultChar = '?';
  uint8_t tmBreakChar = ' ';
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
  int tmOverhang = 0;
  int tmDigitizedAspectX = 96;
  int tmDigitizedAspectY = 96;
};
// In logical units of the context's mapping.
K8_PLATFORM_API bool GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
K8_PLATFORM_API std::string GetTextFace(HDC hdc);

}  // namespace platform
