// Wait notifications to the session's notify window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/notify.h"
#include "frame/session.h"
#include "platform/window.h"

namespace {

// Checks which messages the wait functions send to a session's notify window, and in what order.
// The fixture registers a window class whose procedure appends notify messages to the global
// g_seen, then creates such a window and attaches it to a fresh session. A test calls the wait
// functions on that session and compares g_seen with the expected sequence. The list outlives a
// single test, so SetUp must empty it.
struct Notification {
  platform::UINT msg;
  std::string text;  // empty for lParam -1
  bool operator==(const Notification&) const = default;
};

std::vector<Notification> g_seen;

platform::LRESULT RecordingProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
  if (msg >= k8::kNotifyBeginWait && msg <= k8::kNotifyEndWait) {
    // 0 and -1 stand for "no text" and must be ruled out before the cast, because building a
    // string from either would read an invalid address. Real text is copied, so the list does not
    // depend on the sender's buffer.
    g_seen.push_back({msg, lParam == -1 || lParam == 0
                               ? std::string()
                               : std::string(reinterpret_cast<const char*>(lParam))});
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "NotifyRecorder";
    platform::RegisterClass(wc);
    window_ = platform::CreateWindow("NotifyRecorder", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(window_, 0);
    user_ = DB_INIT("NOTIFY", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    session_ = k8::FindSession(user_);
    ASSERT_NE(session_, nullptr);
    EXPECT_EQ(DB_SETNOTIFYWINDOW(user_, window_), 1);
    g_seen.clear();
  }
  void TearDown() override {
    DB_EXIT(user_);
    platform::DestroyWindow(window_);
  }
  platform::HWND window_ = 0;
  K8USER user_ = 0;
  k8::Session* session_ = nullptr;
};

TEST_F(NotifyTest, SessionStartsWithItsOwnHiddenNotifyWindow) {
  K8USER other = DB_INIT("OTHER", K8Init_SingleUser);
  k8::Session* s = k8::FindSession(other);
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->ownNotifyWindow, 0);
  EXPECT_EQ(s->notifyWindow, s->ownNotifyWindow);
  EXPECT_EQ(platform::GetClassName(s->ownNotifyWindow), "K8 DB Notify Class");
  // The handle is copied first so that nothing is read through s once DB_EXIT has ended the
  // session.
  platform::HWND own = s->ownNotifyWindow;
  DB_EXIT(other);
  EXPECT_FALSE(platform::IsWindow(own));
}

TEST_F(NotifyTest, BeginKeepAliveProgressEnd) {
  k8::BeginWait(*session_, "Opening Catalog...");
  // Six calls give four messages: this second BeginWait and the Progress with a null text add
  // none.
  k8::BeginWait(*session_, "ignored while a wait is shown");
  k8::KeepAlive(*session_);
  k8::Progress(*session_, "Restructuring Database...");
  k8::Progress(*session_, nullptr);
  k8::EndWait(*session_);
  std::vector<Notification> expected = {{k8::kNotifyBeginWait, "Opening Catalog..."},
                                        {k8::kNotifyKeepAlive, ""},
                                        {k8::kNotifyProgress, "Restructuring Database..."},
                                        {k8::kNotifyEndWait, ""}};
  EXPECT_EQ(g_seen, expected);
  EXPECT_FALSE(session_->waitShown);
}

TEST_F(NotifyTest, InnerOperationReusesAnOuterWait) {
  {
    // The braces make both destructors run before the comparison. The inner one runs first, yet a
    // single end message is expected.
    k8::ScopedWait outer(*session_, "Opening Catalog...");
    k8::ScopedWait inner(*session_, "Building index...");
  }
  std::vector<Notification> expected = {{k8::kNotifyBeginWait, "Opening Catalog..."},
                                        {k8::kNotifyProgress, "Building index..."},
                                        {k8::kNotifyEndWait, ""}};
  EXPECT_EQ(g_seen, expected);
}

TEST_F(NotifyTest, WindowZeroSwitchesNotificationsOff) {
  EXPECT_EQ(DB_SETNOTIFYWINDOW(user_, 0), 1);
  {
    k8::ScopedWait wait(*session_, "Building index...");
    k8::KeepAlive(*session_);
  }
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace
