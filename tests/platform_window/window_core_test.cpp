// Window records without a Qt application: classes, creation and destruction, words, texts,
// geometry, visibility, focus and capture, scroll bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_log.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/scroll_bars.h"
#include "platform/window.h"

using namespace platform;
using k8test::LoggedMessage;
using k8test::MessageLog;

namespace {

// Drives the window functions directly and checks both what they return and which messages reach
// the logging procedure. SetUp takes the logging class and empties the shared log, so a test sees
// only its own traffic; Make creates windows of that class and lists the parentless ones for
// TearDown. Creating a window sends messages too, so tests that compare an exact sequence clear
// the log again once their windows exist.
class WindowCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cls_ = MessageLog::LoggingClass();
    MessageLog::Instance().Clear();
  }
  void TearDown() override {
    // Parentless windows are enough here, because destroying one also destroys its children and
    // the windows it owns.
    for (HWND w : made_) DestroyWindow(w);
  }
  HWND Make(uint32_t style, HWND parent = 0, int x = 10, int y = 20, int w = 200, int h = 100,
            HANDLE16 id = 0) {
    HWND hwnd = CreateWindow(cls_, "title", style, x, y, w, h, parent, id, 0, nullptr);
    if (!parent) made_.push_back(hwnd);
    return hwnd;
  }
  const char* cls_ = nullptr;
  std::vector<HWND> made_;
};

// A procedure that refuses its creation.
LRESULT RefusingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Recording comes before the answer, so the refused WM_CREATE and its window handle are still in
  // the log afterwards.
  MessageLog::Instance().Record({hwnd, msg, wParam, lParam});
  if (msg == WM_CREATE) return -1;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WindowCoreTest, CreationSendsNcCreateCreateSizeMoveInOrder) {
  int marker = 0;
  HWND hwnd = CreateWindow(cls_, "x", WS_OVERLAPPED, 30, 40, 120, 80, 0, 0, 0, &marker);
  // Make passes a null creation parameter, so this window is created directly and has to be listed
  // by hand for TearDown.
  made_.push_back(hwnd);
  ASSERT_NE(hwnd, 0);
  EXPECT_EQ(MessageLog::Instance().NumbersFor(hwnd),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  auto creates = MessageLog::Instance().Only(WM_CREATE);
  ASSERT_EQ(creates.size(), 1u);
  // WM_CREATE carries the creation parameter itself in lParam, not a pointer to a structure that
  // contains it.
  EXPECT_EQ(creates[0].lParam, reinterpret_cast<LPARAM>(&marker));
  auto sizes = MessageLog::Instance().Only(WM_SIZE);
  // Width goes in the low word and height in the high word: 80 * 65536 + 120 = 5243000. WM_MOVE
  // packs x and y the same way.
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(120, 80));
  auto moves = MessageLog::Instance().Only(WM_MOVE);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(30, 40));
}

TEST_F(WindowCoreTest, CreateAnsweringMinusOneDestroysTheWindow) {
  WNDCLASS wc;
  wc.lpfnWndProc = RefusingProc;
  wc.lpszClassName = "K8TestRefusing";
  ASSERT_TRUE(RegisterClass(wc));
  // The class was registered in mixed case and is found here in small letters.
  HWND hwnd = CreateWindow("k8testrefusing", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(hwnd, 0);
  auto& log = MessageLog::Instance().Messages();
  ASSERT_FALSE(log.empty());
  // CreateWindow returned 0, so the log is the one place to learn which handle the window had
  // while it existed.
  HWND made = log.front().hwnd;
  // The refusal cuts the sequence short: WM_SIZE and WM_MOVE are not sent, and the two destruction
  // messages follow at once.
  EXPECT_EQ(MessageLog::Instance().NumbersFor(made),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(made));
  // A class with a live window cannot be unregistered, so success also shows that the refused
  // window is gone. It keeps the name free for later tests as well.
  EXPECT_TRUE(UnregisterClass("K8TestRefusing"));
}

TEST_F(WindowCoreTest, DestroyingAParentDestroysChildrenAndOwnedWindowsFirst) {
  HWND parent = Make(WS_OVERLAPPED);
  HWND child = Make(WS_CHILD, parent);
  HWND grandchild = Make(WS_CHILD, child);
  // WS_POPUP with a parent handle makes an owned window, not a child. It bypasses Make because it
  // needs no entry in made_: it goes with its owner.
  HWND popup = CreateWindow(cls_, "", WS_POPUP, 0, 0, 10, 10, parent, 0, 0, nullptr);
  MessageLog::Instance().Clear();
  ASSERT_TRUE(DestroyWindow(parent));
  // The window is already destroyed, so TearDown must not be handed its handle.
  made_.clear();
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& m : MessageLog::Instance().Messages()) {
    if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY) order.emplace_back(m.hwnd, m.msg);
  }
  // The owned popup finishes completely before the parent starts. Then WM_DESTROY runs down the
  // tree from parent to grandchild, and WM_NCDESTROY comes back up, so a parent gets its last
  // message after its children have had theirs.
  std::vector<std::pair<HWND, UINT>> expected = {
      {popup, WM_DESTROY},       {popup, WM_NCDESTROY},      {parent, WM_DESTROY},
      {child, WM_DESTROY},       {grandchild, WM_DESTROY},   {grandchild, WM_NCDESTROY},
      {child, WM_NCDESTROY},     {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND w : {parent, child, grandchild, popup}) {
    EXPECT_FALSE(IsWindow(w));
    // A message to a destroyed window is answered with 0.
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 0);
  }
  EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowCoreTest, ClassesCompareWithoutCaseAndStayWhileWindowsLive) {
  WNDCLASS wc;
  wc.lpfnWndProc = k8test::LoggingProc;
  wc.lpszClassName = "K8TestTwice";
  ASSERT_TRUE(RegisterClass(wc));
  wc.lpszClassName = "k8testTWICE";
  // Differing only in case counts as a duplicate, so the second registration fails and the first
  // stays in force.
  EXPECT_FALSE(RegisterClass(wc));
  HWND hwnd = CreateWindow("K8TESTTWICE", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
  ASSERT_NE(hwnd, 0);
  // The spelling reported is the one from registration, not the one passed to CreateWindow.
  EXPECT_EQ(GetClassName(hwnd), "K8TestTwice");
  EXPECT_FALSE(UnregisterClass("K8TestTwice"));
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("K8TestTwice"));
  EXPECT_FALSE(GetClassInfo("K8TestTwice", nullptr));
  // The standard control classes exist from the start and cannot go away.
  for (const char* standard : {"button", "STATIC", "Edit", "LISTBOX", "combobox", "ScrollBar"}) {
    EXPECT_TRUE(GetClassInfo(standard, nullptr)) << standard;
    EXPECT_FALSE(UnregisterClass(standard)) << standard;
  }
}

TEST_F(WindowCoreTest, WindowWordsAreLittleEndianBytesWithinTheExtraBytes) {
  HWND hwnd = Make(WS_OVERLAPPED);  // 8 extra bytes
  EXPECT_EQ(SetWindowWord(hwnd, 2, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(hwnd, 2), 0xBEEF);
  // Setting a word returns the value it replaces: 0 for the untouched bytes above, then 0xBEEF.
  EXPECT_EQ(SetWindowWord(hwnd, 2, 0x1234), 0xBEEF);
  SetWindowLong(hwnd, 4, static_cast<int32_t>(0xA1B2C3D4));
  // The long 0xA1B2C3D4 lies in bytes 4 to 7 as D4 C3 B2 A1, so the word at 4 is the low half and
  // the word at 6 the high half.
  EXPECT_EQ(GetWindowWord(hwnd, 4), 0xC3D4);
  EXPECT_EQ(GetWindowWord(hwnd, 6), 0xA1B2);
  EXPECT_EQ(GetWindowLong(hwnd, 4), static_cast<int32_t>(0xA1B2C3D4));
  // Byte 3 is 0x12, the high byte of 0x1234 at offset 2, and byte 4 is 0xD4. Read low byte first
  // they give 0xD412.
  EXPECT_EQ(GetWindowWord(hwnd, 3), 0xD412);  // byte addressing straddles words
  // Outside the extra bytes nothing is read or written.
  EXPECT_EQ(SetWindowWord(hwnd, 7, 1), 0);
  // A word at 7 would need bytes 7 and 8, but the last extra byte is 7. A long at 6 would need
  // bytes 6 to 9. An access that fits only partly is refused as a whole.
  EXPECT_EQ(GetWindowWord(hwnd, 7), 0);
  EXPECT_EQ(GetWindowLong(hwnd, 6), 0);
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD, 0);
  HWND child = Make(WS_CHILD, hwnd, 0, 0, 5, 5, 77);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 77);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
}

TEST_F(WindowCoreTest, TextsGoThroughTheProcedure) {
  HWND hwnd = Make(WS_OVERLAPPED);
  MessageLog::Instance().Clear();
  EXPECT_TRUE(SetWindowText(hwnd, "Address Book"));
  EXPECT_EQ(GetWindowText(hwnd), "Address Book");
  EXPECT_EQ(GetWindowTextLength(hwnd), 12);
  char small[5];
  // Five bytes hold four characters and the terminating zero, and the count returned leaves out
  // the zero.
  EXPECT_EQ(GetWindowText(hwnd, small, sizeof small), 4);
  EXPECT_STREQ(small, "Addr");
  // The log shows that SetWindowText works by sending WM_SETTEXT, so a procedure can intercept it.
  EXPECT_EQ(MessageLog::Instance().NumbersFor(hwnd).front(), WM_SETTEXT);
  EXPECT_EQ(GetWindowText(0), "");
}

TEST_F(WindowCoreTest, ChildGeometryIsInParentClientCoordinates) {
  HWND top = Make(WS_OVERLAPPED, 0, 100, 50, 300, 200);
  HWND child = Make(WS_CHILD, top, 10, 20, 50, 40);
  HWND inner = Make(WS_CHILD, child, 5, 6, 10, 10);
  RECT r;
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r, (RECT{0, 0, 50, 40}));
  ASSERT_TRUE(GetWindowRect(inner, &r));
  // The offsets add up along the parents: x = 100 + 10 + 5 = 115 and y = 50 + 20 + 6 = 76. The 10
  // by 10 size gives 125 and 86. No frame or caption offset enters the sum.
  EXPECT_EQ(r, (RECT{115, 76, 125, 86}));
  POINT p{1, 2};
  ClientToScreen(inner, &p);
  EXPECT_EQ(p, (POINT{116, 78}));
  ScreenToClient(inner, &p);
  EXPECT_EQ(p, (POINT{1, 2}));
}

TEST_F(WindowCoreTest, MoveWindowReportsOnlyWhatChanged) {
  HWND top = Make(WS_OVERLAPPED);
  HWND child = Make(WS_CHILD, top, 10, 10, 50, 50);
  struct Case {
    int x, y, w, h;
    std::vector<UINT> expected;
  };
  // The cases build on each other: each move starts from the rectangle the previous case left. The
  // third case keeps x at 20 and changes only the width, so only WM_SIZE is expected. When both
  // change, WM_SIZE comes before WM_MOVE.
  std::vector<Case> cases = {
      {10, 10, 50, 50, {}},
      {20, 10, 50, 50, {WM_MOVE}},
      {20, 10, 60, 50, {WM_SIZE}},
      {0, 0, 10, 10, {WM_SIZE, WM_MOVE}},
  };
  for (const Case& c : cases) {
    MessageLog::Instance().Clear();
    MoveWindow(child, c.x, c.y, c.w, c.h, false);
    EXPECT_EQ(MessageLog::Instance().NumbersFor(child), c.expected) << c.x << "," << c.w;
  }
  // The log is cleared at the start of each round, so it still holds the messages of the last
  // case.
  auto sizes = MessageLog::Instance().Only(WM_SIZE);
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(10, 10));
}

TEST_F(WindowCoreTest, ShowAndEnableSendTheirMessagesOnChangeOnly) {
  HWND top = Make(WS_OVERLAPPED);
  HWND child = Make(WS_CHILD | WS_VISIBLE, top);
  EXPECT_FALSE(IsWindowVisible(child));  // the parent is hidden
  MessageLog::Instance().Clear();
  // ShowWindow returns the earlier visibility: false for the hidden window, then true. The second
  // call changes nothing and sends no WM_SHOWWINDOW.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_EQ(MessageLog::Instance().Only(WM_SHOWWINDOW).size(), 1u);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(GetWindowStyle(top) & WS_VISIBLE);
  MessageLog::Instance().Clear();
  // EnableWindow returns whether the window was disabled before the call, hence false, true, true.
  // Three calls make two changes and so two messages.
  EXPECT_FALSE(EnableWindow(child, false));
  EXPECT_TRUE(EnableWindow(child, false));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, true));
  auto enables = MessageLog::Instance().Only(WM_ENABLE);
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, 0u);
  EXPECT_EQ(enables[1].wParam, 1u);
}

TEST_F(WindowCoreTest, FocusMovesWithKillAndSetFocusMessages) {
  HWND top = Make(WS_OVERLAPPED);
  HWND a = Make(WS_CHILD, top);
  HWND b = Make(WS_CHILD, top);
  SetFocus(a);
  MessageLog::Instance().Clear();
  EXPECT_EQ(SetFocus(b), a);
  // Each message names the other window in wParam: the loser learns who gets the focus, the winner
  // who had it.
  std::vector<LoggedMessage> expected = {{a, WM_KILLFOCUS, b, 0}, {b, WM_SETFOCUS, a, 0}};
  EXPECT_EQ(MessageLog::Instance().Messages(), expected);
  EXPECT_EQ(GetFocus(), b);
  // Focus on a child makes its top-level window the active one.
  EXPECT_EQ(GetActiveWindow(), top);
  DestroyWindow(b);
  // Destroying the focused window leaves no focus at all; it does not pass to a sibling or the
  // parent.
  EXPECT_EQ(GetFocus(), 0);
  MessageLog::Instance().Clear();
  SetFocus(a);
  SetFocus(a);
  EXPECT_EQ(MessageLog::Instance().Only(WM_SETFOCUS).size(), 1u);
}

TEST_F(WindowCoreTest, CaptureIsHeldUntilReleasedOrTheWindowGoes) {
  HWND top = Make(WS_OVERLAPPED);
  HWND child = Make(WS_CHILD, top);
  EXPECT_EQ(SetCapture(child), 0);
  EXPECT_EQ(GetCapture(), child);
  // SetCapture hands back the previous holder, here the child.
  EXPECT_EQ(SetCapture(top), child);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
  SetCapture(child);
  DestroyWindow(child);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WindowCoreTest, RelatedWindowsFollowCreationOrder) {
  HWND top = Make(WS_OVERLAPPED);
  HWND first = Make(WS_CHILD, top);
  HWND second = Make(WS_CHILD, top);
  HWND popup = CreateWindow(cls_, "", WS_POPUP, 0, 0, 1, 1, top, 0, 0, nullptr);
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);
  // A new child is placed after its existing siblings, so walking forward from GW_CHILD gives
  // creation order.
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
  EXPECT_EQ(GetParent(first), top);
  // For an owned popup GetParent answers with the owner, although IsChild denies the relation and
  // GW_CHILD does not list it.
  EXPECT_EQ(GetParent(popup), top);  // the owner
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_TRUE(IsChild(top, first));
  EXPECT_FALSE(IsChild(top, popup));
}

TEST_F(WindowCoreTest, AWindowScrollBarTakesClientSpaceWhileItsRangeIsNotEmpty) {
  HWND top = Make(WS_OVERLAPPED, 0, 0, 0, 200, 100);
  MessageLog::Instance().Clear();
  SetScrollRange(top, SB_VERT, 0, 50, true);
  EXPECT_TRUE(GetWindowStyle(top) & WS_VSCROLL);
  RECT client;
  GetClientRect(top, &client);
  // Giving the bar a non-empty range makes it appear, and its width comes off the client area. The
  // window itself keeps its size, yet one WM_SIZE reports the narrower client area.
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  auto sizes = MessageLog::Instance().Only(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(client.right, 100));
  // The return value is the old position, 0. The requested 80 lies above the range 0 to 50 and is
  // stored as 50.
  EXPECT_EQ(SetScrollPos(top, SB_VERT, 80, true), 0);
  EXPECT_EQ(GetScrollPos(top, SB_VERT), 50);  // kept within the range
  // An empty range removes the bar, gives the width back and pulls the position from 50 to 0.
  SetScrollRange(top, SB_VERT, 0, 0, true);
  EXPECT_FALSE(GetWindowStyle(top) & WS_VSCROLL);
  EXPECT_EQ(GetScrollPos(top, SB_VERT), 0);
  GetClientRect(top, &client);
  EXPECT_EQ(client.right, 200);
}

TEST_F(WindowCoreTest, ClassWordsReachTheSharedClass) {
  HWND a = Make(WS_OVERLAPPED);
  HWND b = Make(WS_OVERLAPPED);
  uint16_t old = SetClassWord(a, GCW_HBRBACKGROUND, 42);
  EXPECT_EQ(GetClassWord(b, GCW_HBRBACKGROUND), 42);
  // The logging class is shared beyond this test, so the old value must be put back.
  SetClassWord(a, GCW_HBRBACKGROUND, old);
  EXPECT_EQ(GetClassWord(a, GCW_HCURSOR), 0);
}

}  // namespace
