// The rendered cells read back from the row area's backing image: one page's texts in their
// rows, left-aligned Character and right-aligned Numeric cells inset by 2 pixels, the grid lines
// and the highlighted row.
#include <QImage>

#include "grid_fixture.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/qt_bridge.h"

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using namespace platform;

// The span of dark (text) pixels in a rectangle of the image: {left, right, top, bottom}, or
// left > right when there is none.
struct Span {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  bool empty() const { return left > right; }
};

Span DarkPixels(const QImage& image, int x0, int y0, int x1, int y1) {
  Span s;
  for (int y = std::max(0, y0); y < std::min(y1, image.height()); ++y) {
    for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x) {
      if (qGray(image.pixel(x, y)) < 100) {
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
      }
    }
  }
  return s;
}

int TextWidth(HWND window, const std::string& text) {
  HDC dc = GetDC(window);
  SIZE size;
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ReleaseDC(window, dc);
  return size.cx;
}

TEST_F(GridTest, OnePageIsDrawnWithItsTextsAlignedInTheirCells) {
  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 1000);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  UpdateWindow(display());
  const QImage image = WindowSurface(display());
  ASSERT_FALSE(image.isNull());
  const int nameWidth = charWidth() * 10 * 5 / 3;
  const int ageWidth = charWidth() * 3 * 5 / 3;
  for (int row = 0; row < kVisibleRows; ++row) {
    SCOPED_TRACE(row);
    const int top = row * rowHeight();
    const std::string name = Cell(row, 0);
    const Span nameInk = DarkPixels(image, 0, top, nameWidth, top + rowHeight());
    ASSERT_FALSE(nameInk.empty());
    // Left-aligned, 2 pixels in (the first letter's own side bearing may add a pixel or two).
    EXPECT_GE(nameInk.left, 2);
    EXPECT_LE(nameInk.left, 4);
    EXPECT_NEAR(nameInk.right - nameInk.left + 1, TextWidth(display(), name), 3);
    EXPECT_GE(nameInk.top, top);
    EXPECT_LT(nameInk.bottom, top + rowHeight());
    // Numeric: right-aligned, 2 pixels in from the cell's right edge.
    const Span ageInk = DarkPixels(image, nameWidth, top, nameWidth + ageWidth, top + rowHeight());
    ASSERT_FALSE(ageInk.empty());
    EXPECT_LE(ageInk.right, nameWidth + ageWidth - 3);
    EXPECT_GE(ageInk.right, nameWidth + ageWidth - 5);
  }
  EXPECT_TRUE(
      DarkPixels(image, 0, kVisibleRows * rowHeight(), image.width(), image.height()).empty())
      << "nothing below the page";
}

TEST_F(GridTest, GridLinesAndTheHighlightedRow) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridLines);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  ASSERT_EQ(Send(kSelect, 0, MAKELPARAM(2, 0)), 0);
  UpdateWindow(display());
  const QImage image = WindowSurface(display());
  ASSERT_FALSE(image.isNull());
  const int nameWidth = charWidth() * 10 * 5 / 3;
  // The line along the first cell's right edge and the first row's bottom edge: light grey.
  EXPECT_EQ(image.pixel(nameWidth - 1, rowHeight() / 2), qRgb(192, 192, 192));
  EXPECT_EQ(image.pixel(nameWidth / 2, rowHeight() - 1), qRgb(192, 192, 192));
  // The selected row is filled with the highlight colour over the columns' width.
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(image.pixel(1, 2 * rowHeight() + 1), qRgb(GetRValue(h), GetGValue(h), GetBValue(h)));
  const COLORREF w = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(image.pixel(1, 3 * rowHeight() + 1), qRgb(GetRValue(w), GetGValue(w), GetBValue(w)));
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using namespace platform;

TEST_F(GridTest, FlatTitlesAskTheParentForTheirColoursAndShowTheirText) {
  MakeControl(k8::bindings::kGridTitlesFlat);
  HWND name = GetDlgItem(control_, 99 + 1);
  ASSERT_NE(name, 0);
  UpdateWindow(name);
  bool asked = false;
  for (const auto& [window, type] : ColourRequests()) asked = asked || (window == name && type == 101);
  EXPECT_TRUE(asked);
  const QImage title = WindowSurface(name);
  ASSERT_FALSE(title.isNull());
  EXPECT_EQ(title.height(), rowHeight() + 10);
  int ink = 0;
  for (int y = 0; y < title.height() - 1; ++y) {
    for (int x = 0; x < title.width(); ++x) ink += qGray(title.pixel(x, y)) < 100;
  }
  EXPECT_GT(ink, 10) << "the title text";
  EXPECT_LT(qGray(title.pixel(title.width() / 2, title.height() - 1)), 100) << "the bottom line";
}

TEST_F(GridTest, ALargerFontMakesTallerRowsAndFewerRowsPerAutomaticPage) {
  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 1000);
  HFONT big = CreateFont(-2 * rowHeight(), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SendMessage(control_, WM_SETFONT, big, 1);
  ASSERT_EQ(Send(kNextPage, 0), 0);
  EXPECT_LT(PageNames().size(), static_cast<size_t>(kVisibleRows) / 2 + 1);
  EXPECT_GE(PageNames().size(), 1u);
  RECT title;
  GetWindowRect(GetDlgItem(control_, 99 + 1), &title);
  EXPECT_GT(title.Height(), titleHeight_) << "titles follow the font";
  DestroyWindow(control_);
  control_ = 0;
  DeleteObject(big);
}

}  // namespace
}  // namespace gridtest
