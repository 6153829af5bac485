// Drawing into memory bitmaps and window surfaces: raster operations, XOR pens, masked
// transfers, mapping modes, fonts and text, shapes, objects.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"

using namespace platform;

namespace {

// A memory context holding a colour bitmap filled with one colour.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
      : width_(width), height_(height) {
    screen_ = GetDC(0);
    dc_ = CreateCompatibleDC(screen_);
    // Made to match the screen and not dc_: in GDI a new memory context holds a monochrome bitmap,
    // and a bitmap made to match that would be monochrome too.
    bitmap_ = CreateCompatibleBitmap(screen_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    // The old bitmap goes back first, because an object still selected into a context can't be
    // deleted.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(0, screen_);
  }
  void Fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    // The rectangle is in logical units, so Fill covers the canvas exactly only while the context
    // is in MM_TEXT.
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  // Lists the pixels row by row, so the one at x, y has the index y * width + x. GetPixel also
  // takes logical coordinates, so a changed mapping mode must be undone before calling this.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) pixels.push_back(GetPixel(dc_, x, y));
    }
    return pixels;
  }
  // Pixels that are not the given colour.
  int CountNot(COLORREF color) const {
    int n = 0;
    for (COLORREF c : Pixels()) n += c != color;
    return n;
  }
  HDC dc() const { return dc_; }

 private:
  int width_;
  int height_;
  HDC screen_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(GdiRasterOps, BitBltCombinesSourceDestinationAndPatternAsItsCodeSays) {
  // The red bytes 0x0F and 0x55 contain all four pairings of a source bit with a destination bit,
  // so two different codes don't agree by chance. For SRCERASE red is 0x0F & 0xAA = 0x0A.
  const COLORREF s = RGB(0x0F, 0xF0, 0x33);
  const COLORREF d = RGB(0x55, 0x0F, 0xF0);
  const COLORREF p = RGB(0xFF, 0x00, 0x3C);
  // Inverting also sets the top byte, which is not part of the colour, so it is masked off.
  auto rgb = [](uint32_t v) { return static_cast<COLORREF>(v & 0xFFFFFF); };
  struct Case {
    const char* name;
    uint32_t rop;
    COLORREF expected;
  };
  std::vector<Case> cases = {
      {"SRCCOPY", SRCCOPY, s},
      {"SRCAND", SRCAND, rgb(s & d)},
      {"SRCPAINT", SRCPAINT, rgb(s | d)},
      {"SRCINVERT", SRCINVERT, rgb(s ^ d)},
      {"SRCERASE", SRCERASE, rgb(s & ~d)},
      {"NOTSRCCOPY", NOTSRCCOPY, rgb(~s)},
      {"NOTSRCERASE", NOTSRCERASE, rgb(~(s | d))},
      {"MERGEPAINT", MERGEPAINT, rgb(~s | d)},
      {"MERGECOPY", MERGECOPY, rgb(s & p)},
      {"DSTINVERT", DSTINVERT, rgb(~d)},
      {"PATCOPY", PATCOPY, p},
      {"PATINVERT", PATINVERT, rgb(p ^ d)},
      {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
      {"WHITENESS", WHITENESS, RGB(255, 255, 255)},
  };
  Canvas source(4, 4, s);
  for (const Case& c : cases) {
    // A fresh destination for each case, as the operation before has overwritten the old one.
    Canvas dest(4, 4, d);
    HBRUSH brush = CreateSolidBrush(p);
    // The selected brush is the pattern for the codes that use one.
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    // A 2x2 block at 1,1 of a 4x4 canvas leaves a frame of one pixel, which shows whether the
    // operation stays inside its block.
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop)) << c.name;
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
    EXPECT_EQ(GetPixel(dest.dc(), 1, 1), c.expected) << c.name;
    EXPECT_EQ(GetPixel(dest.dc(), 2, 2), c.expected) << c.name;
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), d) << c.name << " outside the block";
    EXPECT_EQ(GetPixel(dest.dc(), 3, 3), d) << c.name << " outside the block";
  }
}

TEST(GdiRasterOps, XorLineDrawnTwiceLeavesTheBitmapUnchanged) {
  // The dotted pen is the harder case: its gaps must fall on the same pixels in both passes.
  for (int style : {PS_SOLID, PS_DOT}) {
    Canvas canvas(40, 30, RGB(10, 200, 30));
    std::vector<COLORREF> before = canvas.Pixels();
    // XOR with white flips every colour bit, so 10, 200, 30 becomes 245, 55, 225 and flips back
    // the second time.
    HPEN pen = CreatePen(style, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    SetROP2(canvas.dc(), R2_XORPEN);
    MoveToEx(canvas.dc(), 2, 25, nullptr);
    LineTo(canvas.dc(), 37, 3);
    std::vector<COLORREF> once = canvas.Pixels();
    // Without this check a LineTo that draws nothing would pass the test.
    EXPECT_NE(once, before) << "style " << style;
    // LineTo leaves the current position at its end point, so the start has to be set again for
    // the same line.
    MoveToEx(canvas.dc(), 2, 25, nullptr);
    LineTo(canvas.dc(), 37, 3);
    EXPECT_EQ(canvas.Pixels(), before) << "style " << style;
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
  }
}

TEST(GdiRasterOps, NotPenInvertsWhatItCrosses) {
  Canvas canvas(10, 10, RGB(0x12, 0x34, 0x56));
  SetROP2(canvas.dc(), R2_NOT);
  MoveToEx(canvas.dc(), 0, 5, nullptr);
  LineTo(canvas.dc(), 10, 5);
  // Each byte is inverted: 0x12 gives 0xED, 0x34 gives 0xCB and 0x56 gives 0xA9. The pen's own
  // colour plays no part.
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 5), RGB(0xED, 0xCB, 0xA9));
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 4), RGB(0x12, 0x34, 0x56));
}

TEST(GdiRasterOps, LinesLeaveOutTheirLastPixel) {
  Canvas canvas(10, 3);
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 6, 1);
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 6, 1), RGB(255, 255, 255));
  // The pixels from x = 1 to 5 are drawn and the end point at 6 is not, which makes five.
  EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 5);
}

// The transparent drawing of a picture through a mask (black where the picture is, white where
// the background must show), the way the busy window draws its frames.
void DrawMasked(HDC target, int x, int y, int w, int h, HDC image, HDC mask) {
  HDC screen = GetDC(0);
  HDC invDc = CreateCompatibleDC(screen);
  // One plane with one bit per pixel: the inverted mask is monochrome.
  HBITMAP inverse = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ oldInv = SelectObject(invDc, inverse);
  HDC workDc = CreateCompatibleDC(screen);
  HBITMAP work = CreateCompatibleBitmap(target, w, h);
  HGDIOBJ oldWork = SelectObject(workDc, work);
  // The inverted mask is white where the picture is and black around it.
  BitBlt(invDc, 0, 0, w, h, mask, 0, 0, NOTSRCCOPY);
  // The work is done on a copy, so the target changes in a single step at the end and never shows
  // a half-finished picture.
  BitBlt(workDc, 0, 0, w, h, target, x, y, SRCCOPY);
  // Blackens the place of the picture in the copy and keeps the background elsewhere.
  BitBlt(workDc, 0, 0, w, h, mask, 0, 0, SRCAND);
  // Blackens everything around the picture. This changes the caller's image for good.
  BitBlt(image, 0, 0, w, h, invDc, 0, 0, SRCAND);
  // At each pixel one of the two sides is now black, so OR simply joins picture and background.
  BitBlt(workDc, 0, 0, w, h, image, 0, 0, SRCPAINT);
  BitBlt(target, x, y, w, h, workDc, 0, 0, SRCCOPY);
  // Both bitmaps leave their contexts before they are deleted; the contexts go last.
  SelectObject(invDc, oldInv);
  SelectObject(workDc, oldWork);
  DeleteObject(inverse);
  DeleteObject(work);
  DeleteDC(invDc);
  DeleteDC(workDc);
  ReleaseDC(0, screen);
}

TEST(GdiRasterOps, MaskedBlitLeavesTheMasksWhitePixelsTransparent) {
  constexpr COLORREF kBackground = RGB(255, 255, 192);
  constexpr COLORREF kPicture = RGB(200, 0, 0);
  constexpr COLORREF kPictureGround = RGB(255, 255, 255);
  // The picture: a red 4x4 square on white, in an 8x8 bitmap.
  Canvas image(8, 8, kPictureGround);
  HBRUSH red = CreateSolidBrush(kPicture);
  RECT square{2, 2, 6, 6};
  FillRect(image.dc(), &square, red);
  // Its mask, made from the picture as monochrome with white as the background colour.
  HDC screen = GetDC(0);
  HDC maskDc = CreateCompatibleDC(screen);
  HBITMAP mask = CreateBitmap(8, 8, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // When a colour bitmap is copied into a monochrome one, pixels of the source's background colour
  // become white and the others black. Setting it to the picture's ground is what makes the copy a
  // mask.
  SetBkColor(image.dc(), kPictureGround);
  BitBlt(maskDc, 0, 0, 8, 8, image.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(maskDc, 3, 3), RGB(0, 0, 0));
  // The target: light yellow with a blue stripe that must stay visible around the square.
  Canvas target(12, 12, kBackground);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT stripe{0, 5, 12, 6};
  FillRect(target.dc(), &stripe, blue);
  // Must be taken before DrawMasked, as it supplies the expected pixels outside the square.
  std::vector<COLORREF> before = target.Pixels();
  DrawMasked(target.dc(), 2, 2, 8, 8, image.dc(), maskDc);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // The square covers 2 to 5 in the image and is drawn at an offset of 2, so it lies at 4 to
      // 7. The stripe in row 5 is hidden there and must show on both sides.
      bool inSquare = x >= 4 && x < 8 && y >= 4 && y < 8;
      COLORREF expected = inSquare ? kPicture : before[static_cast<size_t>(y * 12 + x)];
      EXPECT_EQ(GetPixel(target.dc(), x, y), expected) << x << "," << y;
    }
  }
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
  ReleaseDC(0, screen);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(GdiRasterOps, MonochromeSourcesTakeTheDestinationsTextAndBackgroundColours) {
  HDC screen = GetDC(0);
  HDC monoDc = CreateCompatibleDC(screen);
  // Four pixels need half a byte, but rows are padded to 16 bits, hence the second byte.
  const uint8_t bits[] = {0xA0, 0x00};  // 1 0 1 0 (white black white black), one row
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HGDIOBJ old = SelectObject(monoDc, mono);
  Canvas dest(4, 1);
  SetTextColor(dest.dc(), RGB(0, 0, 200));
  SetBkColor(dest.dc(), RGB(0, 220, 0));
  // Set bits take the destination's background colour and clear bits its text colour, so the row
  // comes out green, blue, green, blue.
  BitBlt(dest.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(dest.Pixels(), (std::vector<COLORREF>{RGB(0, 220, 0), RGB(0, 0, 200), RGB(0, 220, 0),
                                                  RGB(0, 0, 200)}));
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
  ReleaseDC(0, screen);
}

TEST(GdiMapping, FixedModesScaleFromTheDevicesResolution) {
  Canvas canvas(10, 10);
  HDC dc = canvas.dc();
  struct Case {
    int mode;
    POINT logical;
    POINT device;
  };
  // 96 dots per inch: one inch is 254 / 2540 / 100 / 1000 / 1440 units, y upwards.
  std::vector<Case> cases = {
      {MM_TEXT, {30, 40}, {30, 40}},         {MM_LOMETRIC, {254, -508}, {96, 192}},
      {MM_HIMETRIC, {2540, 2540}, {96, -96}}, {MM_LOENGLISH, {50, -100}, {48, 96}},
      {MM_HIENGLISH, {500, 0}, {48, 0}},     {MM_TWIPS, {1440, -720}, {96, 48}},
  };
  for (const Case& c : cases) {
    SetMapMode(dc, c.mode);
    POINT p = c.logical;
    // In MM_LOMETRIC, 254 units are 96 pixels. The y value -508 becomes +192, since logical y
    // grows upwards and device y downwards.
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p, c.device) << "mode " << c.mode;
    // Converting back must give the exact starting point; the values are chosen so that no
    // rounding occurs.
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p, c.logical) << "mode " << c.mode;
  }
}

TEST(GdiMapping, AnisotropicStretchesEachAxisIsotropicKeepsTheAspect) {
  Canvas canvas(10, 10);
  HDC dc = canvas.dc();
  // The mode comes before the extents, because a fixed mode ignores them.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 770, 1000, nullptr);
  SetViewportOrgEx(dc, 75, 75, nullptr);
  SetViewportExtEx(dc, 2400, 3150, nullptr);
  POINT p{385, 500};
  LPtoDP(dc, &p, 1);
  // 385 * 2400 / 770 = 1200 and 500 * 3150 / 1000 = 1575, each plus the viewport origin of 75.
  EXPECT_EQ(p, (POINT{75 + 1200, 75 + 1575}));
  SetMapMode(dc, MM_ISOTROPIC);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // In the isotropic mode the window extent is set before the viewport extent, which is then
  // fitted to it.
  SetWindowExtEx(dc, 100, 100, nullptr);
  SetViewportExtEx(dc, 400, 200, nullptr);
  p = POINT{100, 100};
  LPtoDP(dc, &p, 1);
  // The axes ask for factors of 4 and 2; keeping the aspect means using the smaller for both, so
  // 100 becomes 200.
  EXPECT_EQ(p, (POINT{200, 200}));
  // A fixed mode ignores extents; switching to a free mode starts from the fixed extents.
  SetMapMode(dc, MM_LOMETRIC);
  // The call succeeds, yet the 1, 1 must not turn up in the extents read below.
  EXPECT_TRUE(SetWindowExtEx(dc, 1, 1, nullptr));
  SetMapMode(dc, MM_ANISOTROPIC);
  SIZE ext;
  GetWindowExtEx(dc, &ext);
  EXPECT_EQ(ext, (SIZE{254, 254}));
  GetViewportExtEx(dc, &ext);
  // The negative height carries the upward y axis over into the free mode.
  EXPECT_EQ(ext, (SIZE{96, -96}));
}

TEST(GdiMapping, ShapesFollowTheMappingAndExcludeRightAndBottom) {
  Canvas canvas(20, 20);
  HDC dc = canvas.dc();
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT r{2, 3, 6, 5};
  FillRect(dc, &r, black);
  // Right and bottom are excluded: 6 - 2 = 4 columns and 5 - 3 = 2 rows.
  EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 4 * 2);
  EXPECT_EQ(GetPixel(dc, 5, 4), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 6, 4), RGB(255, 255, 255));
  canvas.Fill(RGB(255, 255, 255));
  Rectangle(dc, 10, 10, 15, 14);  // black pen, white brush: a 5x4 outline
  // Top and bottom rows have 5 pixels each, and the two rows between add 2 each, 14 in all. The
  // white inside doesn't count.
  EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 2 * 5 + 2 * 2);
  EXPECT_EQ(GetPixel(dc, 14, 13), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 15, 13), RGB(255, 255, 255));
  canvas.Fill(RGB(255, 255, 255));
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, 2, 2, nullptr);
  FillRect(dc, &r, black);  // doubled: 8 x 4 pixels from 4,6
  // Back to MM_TEXT before counting, because GetPixel would otherwise read at doubled coordinates.
  SetMapMode(dc, MM_TEXT);
  EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 8 * 4);
  EXPECT_EQ(GetPixel(dc, 4, 6), RGB(0, 0, 0));
  // The last pixel of the doubled rectangle, which ends before 12,10.
  EXPECT_EQ(GetPixel(dc, 11, 9), RGB(0, 0, 0));
}

TEST(GdiText, FacesMapToTheLiberationFonts) {
  HDC dc = GetDC(0);
  struct Case {
    const char* face;
    const char* expected;
  };
  std::vector<Case> cases = {
      {"Arial", "Liberation Sans"},         {"Helv", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"}, {"System", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},   {"Times New Roman", "Liberation Serif"}};
  for (const Case& c : cases) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_EQ(GetTextFace(dc), c.expected) << c.face;
    SelectObject(dc, old);
    DeleteObject(font);
  }
  ReleaseDC(0, dc);
}

TEST(GdiText, HeightsAreCharacterOrCellHeights) {
  HDC dc = GetDC(0);
  TEXTMETRIC tm;
  HFONT character = CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, character);
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  // A negative height asks for the character height, which leaves out the internal leading; the
  // cell is taller by that amount.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  HFONT cell = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  // Replaces the first font, while `old` still holds the original one. Selecting that again at the
  // end frees both fonts for deletion.
  SelectObject(dc, cell);
  GetTextMetrics(dc, &tm);
  // A positive height asks for the whole cell; the font may round it by a pixel.
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  SIZE wide;
  SIZE narrow;
  GetTextExtentPoint(dc, "WWWW", 4, &wide);
  GetTextExtentPoint(dc, "iiii", 4, &narrow);
  EXPECT_GT(wide.cx, 2 * narrow.cx);
  EXPECT_EQ(wide.cy, tm.tmHeight);
  // The older call packs the same size into one value, width in the low word and height in the
  // high word.
  EXPECT_EQ(GetTextExtent(dc, "WWWW", 4), static_cast<uint32_t>(MAKELONG(wide.cx, wide.cy)));
  SelectObject(dc, old);
  DeleteObject(character);
  DeleteObject(cell);
  ReleaseDC(0, dc);
}

TEST(GdiText, MetricsAreInLogicalUnits) {
  Canvas canvas(10, 10);
  HDC dc = canvas.dc();
  HFONT font = CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC pixels;
  GetTextMetrics(dc, &pixels);
  SetMapMode(dc, MM_ANISOTROPIC);
  // One logical unit is now two pixels, so the font is drawn at twice the size and its metrics are
  // divided by two again.
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, 2, 2, nullptr);
  TEXTMETRIC doubled;
  GetTextMetrics(dc, &doubled);
  // The same logical height at twice the scale: the metrics come back in logical units.
  EXPECT_NEAR(doubled.tmHeight, pixels.tmHeight, 1);
  SelectObject(dc, old);
  DeleteObject(font);
}

TEST(GdiText, DrawTextBreaksWordsAndMeasuresWithCalcRect) {
  HDC dc = GetDC(0);
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE word{};
  for (const char* w : {"alpha", "beta", "gamma"}) {
    SIZE size;
    // A length of -1 means the text runs to its null terminator.
    GetTextExtentPoint(dc, w, -1, &size);
    word.cx = std::max(word.cx, size.cx);
  }
  // Wide enough for the longest word but not for two words, so the text must break into three
  // lines. The bottom starts at 0 because DT_CALCRECT fills it in.
  RECT r{0, 0, word.cx + 2, 0};
  int height = DrawText(dc, "alpha beta gamma", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height, 3 * tm.tmHeight);
  EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
  EXPECT_LE(r.right, word.cx + 2);
  RECT one{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawText(dc, "alpha beta gamma", -1, &one, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  // Without breaking, the rectangle grows to the right past the width it was given.
  EXPECT_GT(one.right, word.cx + 2);
  RECT lines{0, 0, 500, 0};
  // Both "\n" and "\r\n" end a line, so there are three.
  EXPECT_EQ(DrawText(dc, "a\nb\r\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  // "&&" is one "&", a single "&" only marks the next letter.
  RECT amp{0, 0, 500, 0};
  RECT plain{0, 0, 500, 0};
  DrawText(dc, "A&&B", -1, &amp, DT_SINGLELINE | DT_CALCRECT);
  // DT_NOPREFIX takes the "&" literally and gives the width that "&&" must have with prefixes on.
  DrawText(dc, "A&B", -1, &plain, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(amp.right, plain.right);
  RECT marked{0, 0, 500, 0};
  RECT bare{0, 0, 500, 0};
  DrawText(dc, "&Add", -1, &marked, DT_SINGLELINE | DT_CALCRECT);
  DrawText(dc, "Add", -1, &bare, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(marked.right, bare.right);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(0, dc);
}

// The columns holding ink (not the background) in a canvas.
std::vector<int> InkColumns(const Canvas& canvas, int width, int height, COLORREF ground) {
  std::vector<int> columns;
  // Fetched once, as Pixels() reads the whole canvas again on each call.
  std::vector<COLORREF> pixels = canvas.Pixels();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (pixels[static_cast<size_t>(y * width + x)] != ground) {
        columns.push_back(x);
        // One ink pixel is enough, so a column is listed once. The columns come out in rising
        // order, with front() and back() as the left and right edge of the ink.
        break;
      }
    }
  }
  return columns;
}

TEST(GdiText, DrawTextAlignsWithinTheRectangle) {
  constexpr int kWidth = 200;
  constexpr int kHeight = 30;
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  struct Case {
    UINT format;
    int expectedCentre;  // of the ink
  };
  // -1 and -2 are no positions: they choose the checks against the left and right edge below.
  std::vector<Case> cases = {{DT_LEFT, -1}, {DT_CENTER, kWidth / 2}, {DT_RIGHT, -2}};
  for (const Case& c : cases) {
    Canvas canvas(kWidth, kHeight);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    // An opaque background could count as ink and hide where the letters are.
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT r{0, 0, kWidth, kHeight};
    DrawText(canvas.dc(), "Wisp", -1, &r, c.format | DT_SINGLELINE | DT_VCENTER);
    std::vector<int> ink = InkColumns(canvas, kWidth, kHeight, RGB(255, 255, 255));
    // Stops before front() and back() are called on an empty vector.
    ASSERT_FALSE(ink.empty()) << c.format;
    if (c.expectedCentre == -1) {
      // Letters may leave a small gap beside them, so the ink needs only to start within the first
      // three columns.
      EXPECT_LE(ink.front(), 2);
    } else if (c.expectedCentre == -2) {
      EXPECT_GE(ink.back(), kWidth - 3);
    } else {
      EXPECT_NEAR((ink.front() + ink.back()) / 2, c.expectedCentre, 2);
    }
    SelectObject(canvas.dc(), old);
  }
  DeleteObject(font);
}

TEST(GdiText, OpaqueTextFillsItsCellTransparentTextDoesNot) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas canvas(60, 20);
    SetBkMode(canvas.dc(), mode);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    TextOut(canvas.dc(), 2, 2, std::string("Hi"));
    int green = 0;
    int red = 0;
    for (COLORREF c : canvas.Pixels()) {
      green += c == RGB(0, 255, 0);
      // Accepts near-red as well, since smoothed letter edges may mix the colours.
      red += GetRValue(c) > 200 && GetGValue(c) < 60;
    }
    EXPECT_GT(red, 5) << mode;
    if (mode == OPAQUE) {
      EXPECT_GT(green, 20);
    } else {
      // The background colour was set, but in TRANSPARENT mode it must not reach a single pixel.
      EXPECT_EQ(green, 0);
    }
  }
}

TEST(GdiObjects, SelectedObjectsCannotBeDeletedAndStockObjectsStay) {
  Canvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(canvas.dc(), pen);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  // Refused because the pen is still selected; the same call succeeds once the old pen is back.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(canvas.dc(), old), pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "a released handle is refused";
  HGDIOBJ stock = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success but does nothing, and the same handle comes back
  // afterwards.
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), stock);
  EXPECT_NE(GetSysColorBrush(COLOR_WINDOW), 0);
  // A bitmap goes into one memory context at a time.
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 24, nullptr);
  HDC a = CreateCompatibleDC(0);
  HDC b = CreateCompatibleDC(0);
  EXPECT_NE(SelectObject(a, bitmap), 0);
  // Refused with 0 while the first context holds the bitmap.
  EXPECT_EQ(SelectObject(b, bitmap), 0);
  BITMAP info;
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmBitsPixel, 24);
  DeleteDC(a);
  DeleteDC(b);
  // Succeeds although the bitmap was never deselected: deleting its context released it.
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, SaveAndRestoreContext) {
  Canvas canvas(4, 4);
  HDC dc = canvas.dc();
  SetTextColor(dc, RGB(1, 1, 1));
  // The returned number names this saved state, so it can be restored even after later saves.
  int saved = SaveDC(dc);
  SetTextColor(dc, RGB(2, 2, 2));
  SetMapMode(dc, MM_TWIPS);
  SaveDC(dc);
  SetROP2(dc, R2_XORPEN);
  // Goes back past the second save and discards it too, which is why restoring the last state
  // fails at the end.
  EXPECT_TRUE(RestoreDC(dc, saved));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing is saved any more";
}

TEST(GdiObjects, BitmapResourcesComeFromTheCompiledPictures) {
  HBITMAP bitmap = LoadBitmap(0, "k8testbmp");
  ASSERT_NE(bitmap, 0);
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 2);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 255, 255)) << "transparent becomes white";
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(128, 128, 128));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmap(0, "NO_SUCH_PICTURE"), 0);
}

TEST(GdiObjects, BmpFilesLoadAsColourBitmaps) {
  std::string path = ::testing::TempDir() + "k8-gdi-test.bmp";
  // An indexed picture with 8 bits per pixel, so the load has to turn palette entries into
  // colours.
  QImage picture(3, 2, QImage::Format_Indexed8);
  picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 128), qRgb(200, 100, 0)});
  // Fills with palette index 0, white; the two setPixel calls likewise take indexes, not colours.
  picture.fill(0);
  picture.setPixel(1, 0, 1);
  picture.setPixel(2, 1, 2);
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
  HBITMAP bitmap = LoadBitmapFromFile(path);
  ASSERT_NE(bitmap, 0);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 128));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(200, 100, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  std::remove(path.c_str());
  // The file has just been removed, so this checks the answer for a missing file.
  EXPECT_EQ(LoadBitmapFromFile(path), 0);
}

// A window's device context draws into its surface also outside WM_PAINT.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(GdiWindows, WindowContextsDrawIntoTheWindowsSurfaceOutsidePaint) {
  WNDCLASS wc;
  wc.lpfnWndProc = PlainProc;
  // A class background may be a system colour index plus one instead of a brush.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "K8TestSurface";
  RegisterClass(wc);
  HWND hwnd = CreateWindow("K8TestSurface", "", WS_OVERLAPPED, 0, 0, 30, 20, 0, 0, 0, nullptr);
  HDC dc = GetDC(hwnd);
  // The background is there without any paint message having been handled by the test.
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255)) << "the class background";
  SetPixel(dc, 5, 5, RGB(9, 8, 7));
  ReleaseDC(hwnd, dc);
  // A new context for the same window must find the pixel again: the drawing belongs to the
  // window, not to the context.
  dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(9, 8, 7));
  // The window is 30 wide, so 30 is the first column outside it.
  EXPECT_EQ(GetPixel(dc, 30, 5), CLR_INVALID);
  ReleaseDC(hwnd, dc);
  // Painting clips to the update region.
  RECT part{0, 0, 10, 10};
  // The last argument asks for no erasing, so what BeginPaint hands over is the old content.
  InvalidateRect(hwnd, &part, false);
  PAINTSTRUCT ps;
  dc = BeginPaint(hwnd, &ps);
  EXPECT_EQ(ps.rcPaint, part);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 30, 20};
  // Asks for the whole window, but only the 10x10 update region may change: 9,9 turns black and
  // 10,10 stays white.
  FillRect(dc, &all, black);
  EndPaint(hwnd, &ps);
  dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
  ReleaseDC(hwnd, dc);
  DestroyWindow(hwnd);
}

}  // namespace
