// Drawing on a screen of two pixels per device pixel (QT_SCALE_FACTOR=2): window surfaces hold
// 2 x 2 image pixels per device pixel; pixel reads and writes, inversions and block transfers
// work in the program's device pixels, and what is drawn through painters is drawn sharp.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

#include "gui_environment.h"
#include "platform/gdi.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Before the test environment makes the Qt application.
[[maybe_unused]] const bool g_scaled = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

// Each test gets a fresh window of 60 x 40 device pixels and a device context on it. Tests draw
// through dc_ in device pixels and check the result twice: with GetPixel, and in the 120 x 80
// image that Shown grabs.
class HiDpiGdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static makes the first test register the class and later tests reuse its answer.
    static bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = DefWindowProc;
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "K8HiDpi";
      return RegisterClass(wc);
    }();
    ASSERT_TRUE(registered);
    window_ = CreateWindow("K8HiDpi", "HiDPI", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, 0, 0, 0,
                           nullptr);
    ASSERT_NE(window_, 0);
    k8test::Pump();
    dc_ = GetDC(window_);
    ASSERT_NE(dc_, 0);
  }
  void TearDown() override {
    // The context goes back while its window still exists; the Pump afterwards keeps leftover
    // messages from reaching the next test.
    ReleaseDC(window_, dc_);
    DestroyWindow(window_);
    k8test::Pump();
  }
  // What the window shows, in image pixels.
  QImage Shown() {
    k8test::Pump();
    // QImage equality also compares the format, so every grab is brought to the one the expected
    // white image has.
    return k8test::Widget(window_)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  HWND window_ = 0;
  HDC dc_ = 0;
};

TEST_F(HiDpiGdiTest, PixelsAreDevicePixelsOfTwoByTwoImagePixels) {
  // All image coordinates below assume this ratio, so a wrong one stops the test here.
  ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
  EXPECT_NE(SetPixel(dc_, 5, 7, RGB(255, 0, 0)), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc_, 5, 7), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(dc_, 6, 7), RGB(255, 0, 0));
  QImage shown = Shown();
  ASSERT_EQ(shown.size(), QSize(120, 80));
  // Device pixel (5, 7) covers image columns 10 to 11 and rows 14 to 15.
  for (QPoint p : {QPoint(10, 14), QPoint(11, 14), QPoint(10, 15), QPoint(11, 15)}) {
    EXPECT_EQ(shown.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
  }
  EXPECT_NE(shown.pixel(12, 14), qRgb(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 60, 0), CLR_INVALID) << "outside the device area";
}

TEST_F(HiDpiGdiTest, InversionsAndBlockTransfersCoverWholeDevicePixels) {
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, 60, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Right and bottom are exclusive: the box covers columns 10 to 19 and rows 10 to 15, so (20, 15)
  // stays white.
  RECT box{10, 10, 20, 16};
  InvertRect(dc_, &box);
  EXPECT_EQ(GetPixel(dc_, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 19, 15), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 20, 15), RGB(255, 255, 255));
  InvertRect(dc_, &box);
  EXPECT_EQ(Shown(), [&] {
    QImage white(120, 80, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
  }()) << "inverting twice gives every image pixel back";

  HDC memory = CreateCompatibleDC(dc_);
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 4, 4);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT four{0, 0, 4, 4};
  FillRect(memory, &four, blue);
  ASSERT_TRUE(BitBlt(dc_, 30, 20, 4, 4, memory, 0, 0, SRCCOPY));
  // DSTINVERT ignores the source: the white target turns black although the memory bitmap is blue.
  ASSERT_TRUE(BitBlt(dc_, 40, 20, 4, 4, memory, 0, 0, DSTINVERT));
  // A bitmap must not be selected in a context when it is deleted, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteObject(blue);
  EXPECT_EQ(GetPixel(dc_, 33, 23), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc_, 43, 23), RGB(0, 0, 0));
  QImage shown = Shown();
  // Only the SRCCOPY block may count; a block copied without scaling would give 16 pixels, not 64.
  int blueCount = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) blueCount += shown.pixel(x, y) == qRgb(0, 0, 255);
  }
  EXPECT_EQ(blueCount, 8 * 8) << "4 x 4 device pixels of 2 x 2 image pixels";
}

TEST_F(HiDpiGdiTest, LinesAreDrawnWithTheImagePixels) {
  RECT all{0, 0, 60, 40};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, 2, 2, nullptr);
  LineTo(dc_, 50, 30);
  SelectObject(dc_, old);
  DeleteObject(pen);
  // A sharp slanted line leaves 2 x 2 blocks whose pixels differ; doubled pixels never do.
  QImage shown = Shown();
  int mixedBlocks = 0;
  // Steps of two keep each block aligned with one device pixel, which begins at even image
  // coordinates.
  for (int y = 0; y + 1 < shown.height(); y += 2) {
    for (int x = 0; x + 1 < shown.width(); x += 2) {
      QRgb a = shown.pixel(x, y);
      mixedBlocks += a != shown.pixel(x + 1, y) || a != shown.pixel(x, y + 1) ||
                     a != shown.pixel(x + 1, y + 1);
    }
  }
  EXPECT_GT(mixedBlocks, 10);
}

}  // namespace
