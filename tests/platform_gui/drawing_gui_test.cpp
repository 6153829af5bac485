// Windows with their own procedure as widgets: painting through WM_PAINT, drawing outside it
// (XOR lines, masked blits) shown by the widget, mouse and keyboard messages with coordinates,
// scroll bars, resizing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QtTest/QTest>

#include <vector>

#include "gui_environment.h"
#include "message_log.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/qt_bridge.h"
#include "platform/scroll_bars.h"

using namespace platform;
using k8test::MessageLog;
using k8test::Pump;
using k8test::Widget;

namespace {

// Each test gets a fresh window whose procedure logs every message and paints a blue square on a
// yellow ground. The tests draw through device contexts or send Qt events to the widget, then look
// at the grabbed picture or at the logged messages. Posted messages arrive only when the queue is
// pumped, so the calls to Pump decide what the log holds. The log is shared by all windows and
// tests, which is why the fixture clears it after the window has settled.
constexpr COLORREF kYellow = RGB(255, 255, 192);

// Paints a blue square at 10,10 on WM_PAINT; logs everything.
LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Recording comes before handling, so a message sent from inside another one stands after it.
  // WM_ERASEBKGND, sent during BeginPaint, therefore follows WM_PAINT in the log.
  MessageLog::Instance().Record({hwnd, msg, wParam, lParam});
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Right and bottom are exclusive: the square covers the pixels 10 to 29 both ways.
    RECT square{10, 10, 30, 30};
    FillRect(dc, &square, blue);
    DeleteObject(blue);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class DrawingGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class goes on using this brush for each later window, so it is static and not deleted by
    // any test.
    static HBRUSH yellow = CreateSolidBrush(kYellow);
    // The static initialiser registers the class once per process; later tests reuse the stored
    // result instead of registering the same name again.
    static bool registered = [] {
      WNDCLASS wc;
      // The redraw styles make a resize repaint the whole window, and CS_DBLCLKS is what lets it
      // receive WM_LBUTTONDBLCLK. Both have a test below.
      wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
      wc.lpfnWndProc = PaintingProc;
      wc.hbrBackground = yellow;
      wc.lpszClassName = "K8GuiPainting";
      return RegisterClass(wc);
    }();
    ASSERT_TRUE(registered);
    hwnd_ = CreateWindow("K8GuiPainting", "Drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                         200, 150, 0, 0, 0, nullptr);
    // Lets the creation messages and the first paint pass before the log is cleared, so that a
    // test finds only what it caused itself.
    Pump();
    MessageLog::Instance().Clear();
  }
  void TearDown() override { DestroyWindow(hwnd_); }
  QImage Shown() { return Widget(hwnd_)->grab().toImage(); }
  HWND hwnd_ = 0;
};

TEST_F(DrawingGuiTest, PaintMessagesDrawIntoTheImageTheWidgetShows) {
  QImage shown = Shown();
  EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(50, 50), qRgb(255, 255, 192)) << "the class background";
  // Invalidating asks for painting again, through the queue.
  InvalidateRect(hwnd_, nullptr, true);
  EXPECT_GT(Pump(), 0);
  EXPECT_EQ(MessageLog::Instance().NumbersFor(hwnd_),
            (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(DrawingGuiTest, AnXorLineDrawnTwiceLeavesTheWindowAsItWas) {
  QImage before = Shown();
  HDC dc = GetDC(hwnd_);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  // XOR with a white pen inverts each channel: the yellow 255, 255, 192 becomes 0, 0, 63, and a
  // second pass brings it back.
  SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, 15, 0, nullptr);
  LineTo(dc, 15, 140);
  QImage once = Shown();
  EXPECT_NE(once, before);
  // Column 15 crosses the blue square, so this pixel shows the line over painted content, not only
  // over the background.
  EXPECT_NE(once.pixel(15, 20), before.pixel(15, 20));
  // LineTo left the current position at the end of the line. Starting from the same point again
  // makes the second line cover the same pixels, without which they would not cancel.
  MoveToEx(dc, 15, 0, nullptr);
  LineTo(dc, 15, 140);
  EXPECT_EQ(Shown(), before);
  RECT focus{5, 5, 60, 40};
  DrawFocusRect(dc, &focus);
  EXPECT_NE(Shown(), before);
  DrawFocusRect(dc, &focus);
  EXPECT_EQ(Shown(), before);
  // A pen cannot be deleted properly while a context has it selected, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(hwnd_, dc);
}

TEST_F(DrawingGuiTest, AMaskedBlitLeavesTheWindowVisibleWhereTheMaskIsWhite) {
  // A green disc picture on white with a mask made from it (white around the disc).
  HDC window = GetDC(hwnd_);
  HDC image = CreateCompatibleDC(window);
  HBITMAP picture = CreateCompatibleBitmap(window, 40, 40);
  HGDIOBJ oldPicture = SelectObject(image, picture);
  PatBlt(image, 0, 0, 40, 40, WHITENESS);
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  HGDIOBJ oldBrush = SelectObject(image, green);
  // Without an outline the picture holds just two colours, green and white.
  HGDIOBJ oldPen = SelectObject(image, GetStockObject(NULL_PEN));
  Ellipse(image, 0, 0, 40, 40);
  HDC maskDc = CreateCompatibleDC(window);
  HBITMAP mask = CreateBitmap(40, 40, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // A copy from colour to monochrome turns pixels of the source's background colour white and all
  // others black. Setting it to white here gives a mask that is white around the disc.
  SetBkColor(image, RGB(255, 255, 255));
  BitBlt(maskDc, 0, 0, 40, 40, image, 0, 0, SRCCOPY);
  // Transparent drawing at 5,5, over a corner of the blue square at 10,10: work = window AND
  // mask, then OR the picture with its surroundings blacked out.
  HDC workDc = CreateCompatibleDC(window);
  HBITMAP work = CreateCompatibleBitmap(window, 40, 40);
  HGDIOBJ oldWork = SelectObject(workDc, work);
  // The picture is put together off screen, so the window changes in a single copy at the end.
  BitBlt(workDc, 0, 0, 40, 40, window, 5, 5, SRCCOPY);
  // White mask pixels keep the window's colour; the disc becomes a black hole.
  BitBlt(workDc, 0, 0, 40, 40, maskDc, 0, 0, SRCAND);
  // The mask is now white inside the disc and black around it. The AND into the work bitmap had to
  // come first, as it needs the mask the other way round.
  BitBlt(maskDc, 0, 0, 40, 40, maskDc, 0, 0, DSTINVERT);
  BitBlt(image, 0, 0, 40, 40, maskDc, 0, 0, SRCAND);
  // OR with black changes nothing, so the disc fills the hole and its surroundings keep the
  // window's pixels.
  BitBlt(workDc, 0, 0, 40, 40, image, 0, 0, SRCPAINT);
  BitBlt(window, 5, 5, 40, 40, workDc, 0, 0, SRCCOPY);
  QImage shown = Shown();
  // The blit starts at 5,5, so this is 20,20 in the picture, the centre of the disc.
  EXPECT_EQ(shown.pixel(25, 25), qRgb(0, 160, 0)) << "the disc";
  EXPECT_EQ(shown.pixel(6, 6), qRgb(255, 255, 192)) << "the corner shows the window";
  // This is 5,5 in the picture, about 21.2 from the centre at 20,20 and so just outside the radius
  // of 20.
  EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 255)) << "the square shows beside the disc";
  EXPECT_EQ(shown.pixel(50, 50), qRgb(255, 255, 192)) << "outside the blit";
  // Each context gets its first objects back before the bitmaps and the brush are deleted. The pen
  // is a stock object and is not deleted.
  SelectObject(workDc, oldWork);
  SelectObject(maskDc, oldMask);
  SelectObject(image, oldPen);
  SelectObject(image, oldBrush);
  SelectObject(image, oldPicture);
  for (HGDIOBJ object : {work, mask, picture, green}) DeleteObject(object);
  DeleteDC(workDc);
  DeleteDC(maskDc);
  DeleteDC(image);
  ReleaseDC(hwnd_, window);
}

TEST_F(DrawingGuiTest, AStaticDrawnOnThroughItsContextShowsTheDrawing) {
  // The busy window draws its animation this way: on an empty static, outside any WM_PAINT.
  HWND area = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 50, 40, 72, 72, hwnd_,
                           102, 0, nullptr);
  QWidget* widget = Widget(area);
  // Gets a pending paint of the static done now, as it could otherwise cover the drawing later.
  UpdateWindow(area);
  HDC dc = GetDC(area);
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNFACE)) << "an untouched static's ground";
  HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
  RECT box{10, 10, 30, 30};
  FillRect(dc, &box, red);
  DeleteObject(red);
  ReleaseDC(area, dc);
  QImage shown = widget->grab().toImage();
  EXPECT_EQ(shown.pixel(20, 20), qRgb(220, 0, 0));
  EXPECT_EQ(shown.pixel(5, 5), qRgb(192, 192, 192));
  DestroyWindow(area);
}

TEST_F(DrawingGuiTest, MouseActionsArePostedWithClientCoordinates) {
  QWidget* widget = Widget(hwnd_);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(15, 25));
  // A double click: press and release, then the double-click event and its release.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(40, 30));
  QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(40, 30));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(40, 30));
  QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(5, 6));
  Pump();
  std::vector<UINT> buttons;
  for (UINT m : MessageLog::Instance().NumbersFor(hwnd_)) {
    // This range of numbers spans the left, right and middle buttons with their double clicks.
    // Moves are left out because their number is of no interest here.
    if (m != WM_MOUSEMOVE && m >= WM_LBUTTONDOWN && m <= WM_MBUTTONUP) buttons.push_back(m);
  }
  EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                        WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                        WM_RBUTTONDOWN, WM_RBUTTONUP}));
  auto downs = MessageLog::Instance().Only(WM_LBUTTONDOWN);
  ASSERT_FALSE(downs.empty());
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 15);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 25);
  // The button state includes the button that has just gone down.
  EXPECT_EQ(downs[0].wParam, MK_LBUTTON | MK_SHIFT);
  auto doubles = MessageLog::Instance().Only(WM_LBUTTONDBLCLK);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].lParam, MAKELPARAM(40, 30));
}

TEST_F(DrawingGuiTest, KeysArePostedAndTranslatedIntoCharacters) {
  QWidget* widget = Widget(hwnd_);
  QTest::keyClick(widget, Qt::Key_A);
  QTest::keyClick(widget, Qt::Key_Tab);
  QTest::keyClick(widget, Qt::Key_F1);
  Pump();
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const auto& m : MessageLog::Instance().Messages()) {
    // WM_KEYDOWN, WM_KEYUP and WM_CHAR are neighbouring numbers, so this keeps just these three.
    if (m.msg >= WM_KEYDOWN && m.msg <= WM_CHAR) keys.emplace_back(m.msg, m.wParam);
  }
  // The character comes between the key's down and up, as on Windows.
  std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, 'A'},    {WM_CHAR, 'a'},     {WM_KEYUP, 'A'},    {WM_KEYDOWN, VK_TAB},
      {WM_CHAR, '\t'},      {WM_KEYUP, VK_TAB}, {WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}};
  // Keys carry the virtual key code 'A', the character is 'a' because Shift is not held, and F1
  // yields no character.
  EXPECT_EQ(keys, expected);
}

TEST_F(DrawingGuiTest, WindowScrollBarsSendScrollMessagesAndWaitForTheProgram) {
  SetScrollRange(hwnd_, SB_VERT, 0, 90, true);
  SetScrollPos(hwnd_, SB_VERT, 30, true);
  QScrollBar* bar = nullptr;
  for (QScrollBar* b : Widget(hwnd_)->findChildren<QScrollBar*>()) {
    // Only the vertical range was set, and the widget may own other bars, so both visibility and
    // direction are checked.
    if (b->isVisible() && b->orientation() == Qt::Vertical) bar = b;
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 30);
  RECT client;
  GetClientRect(hwnd_, &client);
  // The bar starts where the client area ends; the client rectangle does not include it.
  EXPECT_EQ(bar->geometry().left(), client.right);
  MessageLog::Instance().Clear();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // Read without pumping: the scroll message is sent to the procedure at once, not posted.
  auto scrolls = MessageLog::Instance().Only(WM_VSCROLL);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].wParam, SB_PAGEDOWN);
  EXPECT_EQ(HIWORD(scrolls[0].lParam), 0) << "the window's own bar";
  // PaintingProc leaves WM_VSCROLL unanswered, so the bar must stay at 30 although Qt was asked
  // for a page step. It moves only through SetScrollPos.
  EXPECT_EQ(bar->value(), 30);
  SetScrollPos(hwnd_, SB_VERT, 60, true);
  EXPECT_EQ(bar->value(), 60);
}

TEST_F(DrawingGuiTest, ResizingTheWidgetSendsSizeAndRepaintsWithRedrawStyles) {
  Widget(hwnd_)->resize(260, 180);
  QCoreApplication::processEvents();
  auto sizes = MessageLog::Instance().Only(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(260, 180));
  RECT window;
  GetWindowRect(hwnd_, &window);
  EXPECT_EQ(window.Width(), 260);
  // Drops the size messages, so that the count below covers only the repaint still waiting in the
  // queue.
  MessageLog::Instance().Clear();
  Pump();
  EXPECT_EQ(MessageLog::Instance().Only(WM_PAINT).size(), 1u);
  // This point lies outside the former 200 by 150 window, so yellow here proves that the added
  // area was erased too.
  EXPECT_EQ(Shown().pixel(250, 170), qRgb(255, 255, 192));
}

}  // namespace
