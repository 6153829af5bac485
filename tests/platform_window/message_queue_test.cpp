// The message queue without a Qt application: posting, peeking and getting with filters, the
// quit message, WM_PAINT and WM_TIMER made when wanted, key translation.
#include <gtest/gtest.h>

#include <vector>

#include "message_log.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/window.h"

using namespace platform;
using k8test::MessageLog;

namespace {

// Gives each test two hidden windows of the logging class, an empty queue and an empty log. The
// queue and the log outlive a test, so both ends of the fixture drain what is left.
class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd_ = CreateWindow(MessageLog::LoggingClass(), "", WS_OVERLAPPED, 0, 0, 100, 80, 0, 0, 0,
                         nullptr);
    other_ = CreateWindow(MessageLog::LoggingClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0,
                          nullptr);
    // Draining comes before clearing, because dispatching runs LoggingProc and would put entries
    // back into the log.
    Drain();
    MessageLog::Instance().Clear();
  }
  void TearDown() override {
    DestroyWindow(hwnd_);
    DestroyWindow(other_);
    Drain();
  }
  // Takes whatever is queued (paint included, by dispatching it).
  static void Drain() {
    MSG msg;
    // The limit of 100 stops the loop if a window keeps asking for paint, since WM_PAINT is made
    // again until the window is validated.
    for (int i = 0; i < 100 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
      // The quit message belongs to no window, so it is dropped here and the loop goes on to
      // whatever follows it.
      if (msg.message == WM_QUIT) continue;
      DispatchMessage(&msg);
    }
  }
  HWND hwnd_ = 0;
  HWND other_ = 0;
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndPeekWithoutRemoveLeavesThem) {
  PostMessage(hwnd_, WM_USER + 1, 11, 111);
  PostMessage(hwnd_, WM_USER + 2, 22, 222);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_EQ(msg.wParam, 11u);
  EXPECT_EQ(msg.lParam, 111);
  ASSERT_EQ(GetMessage(&msg, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersPickByWindowAndRange) {
  PostMessage(hwnd_, WM_USER + 1, 0, 0);
  PostMessage(other_, WM_USER + 2, 0, 0);
  PostMessage(hwnd_, WM_USER + 9, 0, 0);
  struct Case {
    HWND hwnd;
    UINT min, max;
    UINT expected;
  };
  // The cases share one queue and each removes its message, so their order matters. The first
  // passes over the older WM_USER + 1 to reach the other window, the second skips it because 1
  // lies outside 5 to 10, and the last takes what remains. A window of 0 matches both windows, and
  // a range of 0, 0 sets no limit.
  std::vector<Case> cases = {
      {other_, 0, 0, WM_USER + 2},
      {hwnd_, WM_USER + 5, WM_USER + 10, WM_USER + 9},
      {0, 0, 0, WM_USER + 1},
  };
  for (const Case& c : cases) {
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, c.hwnd, c.min, c.max, PM_REMOVE));
    EXPECT_EQ(msg.message, c.expected);
  }
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesWithItsCode) {
  // Quit is posted first on purpose: it must still wait until the posted WM_USER has been taken.
  PostQuitMessage(7);
  PostMessage(hwnd_, WM_USER, 0, 0);
  MSG msg;
  // A filter on a window never takes the quit message.
  EXPECT_FALSE(PeekMessage(&msg, other_, 0, 0, PM_REMOVE));
  ASSERT_EQ(GetMessage(&msg, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER);
  // GetMessage answers 0 for WM_QUIT, which is what ends a message loop. Taking it also uses it
  // up, so the last peek finds nothing.
  ASSERT_EQ(GetMessage(&msg, 0, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, GetMessageWithNothingToWaitForAnswersMinusOne) {
  MSG msg;
  // With no message queued and no timer running the wait could never end, so the answer is -1
  // instead of a hang.
  EXPECT_EQ(GetMessage(&msg, 0, 0, 0), -1);
  // Also once text was measured (which starts an offscreen Qt application for the fonts).
  HDC dc = GetDC(0);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  ReleaseDC(0, dc);
  EXPECT_EQ(GetMessage(&msg, 0, 0, 0), -1);
}

TEST_F(MessageQueueTest, PaintIsMadeForVisibleInvalidWindowsUntilValidated) {
  MSG msg;
  InvalidateRect(hwnd_, nullptr, true);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) << "hidden windows are not painted";
  ShowWindow(hwnd_, SW_SHOW);
  PostMessage(other_, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER) << "posted messages come before painting";
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, hwnd_);
  // Taking WM_PAINT does not validate; only painting does.
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // The log is emptied so that the comparison below covers this one dispatch only.
  MessageLog::Instance().Clear();
  // LoggingProc records WM_PAINT, then DefWindowProc paints and sends WM_ERASEBKGND because
  // InvalidateRect was called with erase set to true. That validates the window, so neither a
  // further WM_PAINT nor an update rectangle is left.
  DispatchMessage(&msg);
  EXPECT_EQ(MessageLog::Instance().NumbersFor(hwnd_),
            (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
  RECT r;
  EXPECT_FALSE(GetUpdateRect(hwnd_, &r, false));
}

TEST_F(MessageQueueTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  ShowWindow(hwnd_, SW_SHOW);
  // Showing the window can leave it in need of painting. Draining settles that, so the first
  // UpdateWindow has nothing to do.
  Drain();
  MessageLog::Instance().Clear();
  UpdateWindow(hwnd_);
  EXPECT_TRUE(MessageLog::Instance().Only(WM_PAINT).empty());
  RECT part{10, 10, 20, 30};
  InvalidateRect(hwnd_, &part, false);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(hwnd_, &update, false));
  EXPECT_EQ(update, part);
  // The paint goes straight to the window procedure: the log holds one WM_PAINT although no
  // message was taken from the queue.
  UpdateWindow(hwnd_);
  EXPECT_EQ(MessageLog::Instance().Only(WM_PAINT).size(), 1u);
  EXPECT_TRUE(MessageLog::Instance().Only(WM_ERASEBKGND).empty()) << "no erase was asked for";
  EXPECT_FALSE(GetUpdateRect(hwnd_, &update, false));
}

TEST_F(MessageQueueTest, ADueTimerIsSeenThroughPeekMessageOncePerInterval) {
  // An interval of 0 is due at once, while 60000 milliseconds cannot run out during the test.
  ASSERT_NE(SetTimer(hwnd_, 7, 0, nullptr), 0u);
  ASSERT_NE(SetTimer(other_, 8, 60000, nullptr), 0u);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, hwnd_, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 0);
  EXPECT_FALSE(PeekMessage(&msg, other_, 0, 0, PM_REMOVE)) << "not due for a minute";
  EXPECT_TRUE(KillTimer(hwnd_, 7));
  EXPECT_FALSE(KillTimer(hwnd_, 7));
  EXPECT_FALSE(PeekMessage(&msg, hwnd_, 0, 0, PM_REMOVE));
  // Destroying the window ends its timers.
  HWND gone = other_;
  DestroyWindow(other_);
  other_ = 0;
  EXPECT_FALSE(KillTimer(gone, 8));
}

TEST_F(MessageQueueTest, GetMessageWaitsForTheNextTimer) {
  SetTimer(hwnd_, 3, 20, nullptr);
  MSG msg;
  // The timer is not due for 20 milliseconds, but it is something to wait for, so GetMessage
  // blocks until it fires and does not answer -1.
  ASSERT_EQ(GetMessage(&msg, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 3u);
  KillTimer(hwnd_, 3);
}

int g_timerCalls = 0;
void CountingTimerProc(HWND, UINT msg, UINT, uint32_t) {
  if (msg == WM_TIMER) ++g_timerCalls;
}

TEST_F(MessageQueueTest, TimerProcedureIsCalledByDispatchMessage) {
  // Without a window the caller's id does not count: SetTimer chooses one and returns it. That
  // value arrives in wParam and is needed again for KillTimer.
  UINT id = SetTimer(0, 0, 0, CountingTimerProc);
  ASSERT_NE(id, 0u);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, id);
  // Reset just before dispatching, so the count shows that DispatchMessage made the call and not
  // PeekMessage.
  g_timerCalls = 0;
  DispatchMessage(&msg);
  EXPECT_EQ(g_timerCalls, 1);
  KillTimer(0, id);
}

TEST_F(MessageQueueTest, TranslateMessagePostsTheTypedCharacter) {
  PostMessage(hwnd_, WM_KEYDOWN, 'Q', 1);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  // The key message itself is unchanged; the character arrives as a separate WM_CHAR in the queue.
  // Key code 'Q' without Shift gives a small 'q', while the left arrow types nothing and so
  // answers false.
  EXPECT_TRUE(TranslateMessage(&msg));
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_CHAR);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('q'));
  MSG left;
  left.hwnd = hwnd_;
  left.message = WM_KEYDOWN;
  left.wParam = VK_LEFT;
  EXPECT_FALSE(TranslateMessage(&left));
}

TEST_F(MessageQueueTest, DestroyedWindowsLoseTheirQueuedMessages) {
  PostMessage(other_, WM_USER, 0, 0);
  DestroyWindow(other_);
  other_ = 0;
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  // 12345 stands for a handle that no window has, so posting to it fails.
  EXPECT_FALSE(PostMessage(12345, WM_USER, 0, 0));
}

}  // namespace
