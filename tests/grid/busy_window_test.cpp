// The busy window behind a session's own notify window: its text, its frames advancing under
// keep-alive notifications, the percentage, the saved cursor, closing at the end; and nothing of
// it when the session has another notify window or none.
#include "bindings/busy_window.h"

#include <QImage>
#include <QThread>

#include "grid_fixture.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/qt_bridge.h"
#include "warning_recorder.h"

namespace gridtest {
namespace {

using namespace platform;
using k8::bindings::kBusyAnimationId;
using k8::bindings::kBusyPercentId;
using k8::bindings::kBusyTextId;

// The tests send these to the session's notify window with wParam 0. The lParam carries the text
// pointer for begin wait and progress, and a counter for keep alive.
constexpr UINT kBeginWait = WM_USER + 502;
constexpr UINT kKeepAlive = WM_USER + 503;
constexpr UINT kProgress = WM_USER + 504;
constexpr UINT kEndWait = WM_USER + 505;

// Starts from the first window in any's sibling order, so which top-level window is passed makes
// no difference.
std::vector<HWND> TopLevelWindows(HWND any) {
  std::vector<HWND> windows;
  for (HWND w = GetWindow(any, GW_HWNDFIRST); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
    windows.push_back(w);
  }
  return windows;
}

// SendMessage returns only after the message is handled, so the pointer needs to be valid just for
// that call.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

class BusyWindowTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    for (HWND w : TopLevelWindows(parent_)) {
      // There is no break, so the last match in window order is kept.
      if (GetClassName(w) == "K8 DB Notify Class") notify_ = w;  // the newest session's
    }
    ASSERT_NE(notify_, 0);
  }
  void TearDown() override {
    // Sent before the base teardown, so a test that stopped at a failed ASSERT leaves no busy
    // window behind. With nothing open it does no harm.
    SendMessage(notify_, kEndWait, 0, -1);
    GridTest::TearDown();
  }
  // The open busy windows.
  std::vector<HWND> BusyWindows() {
    std::vector<HWND> found;
    for (HWND w : TopLevelWindows(parent_)) {
      // A busy window is recognised by its child controls, the text and the animation area
      // together, not by class or title.
      if (GetDlgItem(w, kBusyTextId) && GetDlgItem(w, kBusyAnimationId)) found.push_back(w);
    }
    return found;
  }
  // Returns 0 unless a window is found; callers assert on that, since ASSERT cannot be used in a
  // function that returns a value.
  HWND Busy() {
    std::vector<HWND> windows = BusyWindows();
    EXPECT_EQ(windows.size(), 1u);
    return windows.empty() ? 0 : windows.front();
  }
  // The frame (1 to 6) the animation area shows where the mask is black, 0 for none.
  int FrameShown(HWND busy) {
    // Compares the drawn surface with each frame's bitmap and returns the first that matches.
    // Pixels where the mask is brighter than 128 are skipped, a surface too small for the frame
    // counts as a mismatch, and the 0xFFFFFF mask leaves alpha out.
    const QImage shown = WindowSurface(GetDlgItem(busy, kBusyAnimationId));
    const QString dir = K8_BINDING_RESOURCES "/bitmaps/";
    const QImage mask(dir + "PC_TIMER_MASK.png");
    if (shown.isNull() || mask.isNull()) return 0;
    for (int n = 1; n <= 6; ++n) {
      const QImage frame(dir + QString("PC_%1.png").arg(n));
      bool same = true;
      for (int y = 0; y < frame.height() && same; ++y) {
        for (int x = 0; x < frame.width() && same; ++x) {
          if (qGray(mask.pixel(x, y)) > 128) continue;
          same = x < shown.width() && y < shown.height() &&
                 (shown.pixel(x, y) & 0xFFFFFF) == (frame.pixel(x, y) & 0xFFFFFF);
        }
      }
      if (same) return n;
    }
    return 0;
  }
  // One tick made pending, then a keep alive carrying counter.
  void Tick(HWND busy, int counter) {
    // The posted tick waits in the queue until the keep alive lets it through, so the test does
    // not depend on the real timer.
    PostMessage(busy, WM_TIMER, 1, 0);
    SendMessage(notify_, kKeepAlive, 0, counter);
  }

  HWND notify_ = 0;
};

TEST_F(BusyWindowTest, ShowsTheTextChangesItAndClosesRestoringTheCursor) {
  // A cross differs from both the wait cursor and the usual arrow, so the later check proves that
  // the saved cursor came back.
  const HCURSOR before = SetCursor(LoadCursor(0, IDC_CROSS));
  SendMessage(notify_, kProgress, 0, Text("nothing open"));
  SendMessage(notify_, kEndWait, 0, -1);
  EXPECT_TRUE(BusyWindows().empty()) << "progress and end wait alone show nothing";

  // A null text selects the default wording checked below.
  EXPECT_EQ(SendMessage(notify_, kBeginWait, 0, 0), 0);
  HWND busy = Busy();
  ASSERT_NE(busy, 0);
  EXPECT_TRUE(IsWindowVisible(busy));
  EXPECT_EQ(GetDlgItemText(busy, kBusyTextId), "The database is busy.");
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
  EXPECT_EQ(FrameShown(busy), 1) << "the first frame is drawn with the window";
  RECT r;
  GetWindowRect(busy, &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2) << "centred";

  SendMessage(notify_, kProgress, 0, Text("Building index..."));
  EXPECT_EQ(GetDlgItemText(busy, kBusyTextId), "Building index...");
  SendMessage(notify_, kBeginWait, 0, Text("Opening Catalog..."));
  EXPECT_EQ(Busy(), busy) << "a second begin wait only changes the text";
  EXPECT_EQ(GetDlgItemText(busy, kBusyTextId), "Opening Catalog...");

  EXPECT_EQ(SendMessage(notify_, kEndWait, 0, -1), 0);
  EXPECT_TRUE(BusyWindows().empty());
  EXPECT_FALSE(IsWindow(busy));
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_CROSS));
  SetCursor(before);
}

TEST_F(BusyWindowTest, EachKeepAliveLetsOneTickAdvanceTheFrame) {
  SendMessage(notify_, kBeginWait, 0, Text("Building index..."));
  HWND busy = Busy();
  ASSERT_NE(busy, 0);
  // The real timer: a tick is due a second after the window was made.
  SendMessage(notify_, kKeepAlive, 0, -1);
  EXPECT_EQ(FrameShown(busy), 1);
  // Slightly longer than the one-second timer, so exactly one real tick is due.
  QThread::msleep(1100);
  SendMessage(notify_, kKeepAlive, 0, -1);
  EXPECT_EQ(FrameShown(busy), 1) << "the first tick draws frame 1";
  EXPECT_EQ(GetDlgItemText(busy, kBusyPercentId), "") << "the engine's keep alive carries -1";
  SendMessage(notify_, kKeepAlive, 0, 505);
  EXPECT_EQ(GetDlgItemText(busy, kBusyPercentId), "") << "no tick was pending";
  // Starts at 2 because the real tick above has already drawn frame 1.
  for (int frame = 2; frame <= 6; ++frame) {
    Tick(busy, 505);
    EXPECT_EQ(FrameShown(busy), frame);
  }
  // The counter is in tenths of a percent and the fraction is dropped: 505 gives 50%, not 51%, and
  // 1000 gives 100%.
  EXPECT_EQ(GetDlgItemText(busy, kBusyPercentId), "50%");
  Tick(busy, 1000);
  EXPECT_EQ(FrameShown(busy), 1) << "after frame 6 comes frame 1";
  EXPECT_EQ(GetDlgItemText(busy, kBusyPercentId), "100%");
  SendMessage(notify_, kEndWait, 0, -1);
  EXPECT_TRUE(BusyWindows().empty());
}

TEST_F(BusyWindowTest, AnotherNotifyWindowOrNoneShowsNoBusyWindow) {
  // A catalog whose indexes must be built, opened by a session with notifications off and by one
  // whose notify window is the program's own.
  ASSERT_EQ(e.closeTable(user_, table_), 1);
  table_ = 0;
  const std::string catalogFile = dir_.file("GRIDDB.SC");
  const char* ids[] = {"NOTIFY0", "NOTIFY1"};
  int n = 0;
  for (HWND target : {HWND{0}, parent_}) {
    // Removed on every pass, because opening the catalog in the first pass builds the index files
    // again and the second would have nothing to build.
    std::remove(dir_.file("PEOP1.NDX").c_str());
    std::remove(dir_.file("PEOP2.NDX").c_str());
    const K8USER session = e.init(ids[n++], 0);
    ASSERT_NE(session, 0);
    e.setWarningProc(session, &k8test::RecordWarnings);
    // Set before the catalog is loaded and opened, so the whole index build runs under the chosen
    // target.
    ASSERT_EQ(e.setNotifyWindow(session, target), 1);
    ASSERT_EQ(e.loadCatalog(session, "GRIDDB", catalogFile.c_str()), 1);
    ASSERT_EQ(e.openCatalog(session, "GRIDDB"), 1);
    EXPECT_TRUE(BusyWindows().empty());
    e.exit(session);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace gridtest
