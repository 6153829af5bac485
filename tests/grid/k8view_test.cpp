// k8view's main window offscreen on the demonstration catalog: a table shown in the grid, a
// condition (and a wrong one, with the engine's own message), an order by an index, a row copied
// to the clipboard, and the busy window while a catalog's missing index is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bindings/busy_window.h"
#include "bindings/grid.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/global_memory.h"
#include "platform/input.h"
#include "qt_environment.h"
#include "run_command.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace k8::bindings::grid_message;

// Zero-based positions in the List table as the grid shows it; the tests read the descriptions and
// the visit counts there.
constexpr int kDescriptionColumn = 1;
constexpr int kVisitsColumn = 4;

// A cell that does not exist is recognized by the size message's -1, before any memory is
// allocated. The returned "<-1>" is what ColumnOf stops at.
std::string CellOf(HWND grid, int row, int column) {
  const LRESULT size = SendMessage(grid, kGetCellTextSize, 0, MAKELPARAM(row, column));
  if (size == -1) return "<-1>";
  HGLOBAL block = GlobalAlloc(GHND, static_cast<size_t>(size));
  SendMessage(grid, kGetCellText, block, MAKELPARAM(row, column));
  std::string text = static_cast<const char*>(GlobalLock(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return text;
}

// Reads only the rows the grid currently holds, so the result is one page and not necessarily the
// whole table.
std::vector<std::string> ColumnOf(HWND grid, int column) {
  std::vector<std::string> cells;
  for (int row = 0; CellOf(grid, row, column) != "<-1>"; ++row) {
    cells.push_back(CellOf(grid, row, column));
  }
  return cells;
}

// The wait notifications the session's own notify window answered, and whether a busy window
// was open right after each begin wait.
struct NotifySpy {
  // The spy's state sits in function statics because Proc is a plain window procedure without an
  // object. The test resets it just before the step it measures.
  static std::vector<UINT>& Seen() {
    static std::vector<UINT> seen;
    return seen;
  }
  static int& BusyAfterBegin() {
    static int count = 0;
    return count;
  }
  static WNDPROC& Previous() {
    static WNDPROC previous = nullptr;
    return previous;
  }
  // Walks all windows on the same level as the given one and recognizes the busy window by its
  // animation child. It must also be visible, so a hidden one counts as closed.
  static bool BusyWindowOpen(HWND any) {
    for (HWND w = GetWindow(any, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (GetDlgItem(w, k8::bindings::kBusyAnimationId) && IsWindowVisible(w)) return true;
    }
    return false;
  }
  // The message is noted first and then passed on, and only after that is the busy window looked
  // for: it is the previous procedure's handling of WM_USER + 502 that opens it. Previous() must
  // therefore be set while this procedure is installed.
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER + 502 && msg <= WM_USER + 505) Seen().push_back(msg);
    const LRESULT result = CallWindowProc(Previous(), hwnd, msg, wParam, lParam);
    if (msg == WM_USER + 502 && BusyWindowOpen(hwnd)) ++BusyAfterBegin();
    return result;
  }
};

// One running program serves the whole suite, and its window and data directory are shared by the
// tests. SetUp opens the List table again before each one, so a condition or a selection is set by
// the test that needs it.
class K8viewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    dir_ = new k8test::TempDir();
    k8test::RunCommand(bin + "/mailbox-init --samples " + dir_->path() + " 2>&1");
    std::string problem;
    ASSERT_TRUE(k8view::StartProgram(&problem)) << problem;
    ShowWindow(k8view::TheProgram().main, SW_SHOWNORMAL);
  }
  static void TearDownTestSuite() {
    // The program ends before its directory is removed, since it works on the catalog files in
    // there.
    k8view::EndProgram();
    delete dir_;
  }
  void SetUp() override {
    k8view::OpenAndShow(dir_->file("mailbox.sc"), "List");
    k8test::PumpMessages();
  }
  HWND grid() const { return k8view::TheProgram().grid; }
  k8view::Viewer& viewer() const { return *k8view::TheProgram().viewer; }

  static k8test::TempDir* dir_;
};

k8test::TempDir* K8viewTest::dir_ = nullptr;

TEST_F(K8viewTest, ShowsTheTableNamedOnTheCommandLine) {
  EXPECT_EQ(GetWindowText(k8view::TheProgram().main), "k8view - mailbox - List");
  const std::vector<std::string> descriptions = ColumnOf(grid(), kDescriptionColumn);
  ASSERT_FALSE(descriptions.empty());
  EXPECT_EQ(descriptions.front(), "W3 Consortium");
}

TEST_F(K8viewTest, AConditionRestrictsTheRowsAndAWrongOneGetsTheEnginesMessage) {
  // The recorder has to exist before the first SetCondition, so that a message box raised by
  // either condition is caught.
  k8test::MessageBoxRecorder boxes;
  ASSERT_TRUE(viewer().SetCondition("NUM_VISITS > 2"))
      << (boxes.boxes().empty() ? "" : boxes.boxes().front().text);
  // The condition comes back in the engine's spelling, with parentheses and spaces, not as it was
  // typed.
  EXPECT_EQ(viewer().condition(), "( NUM_VISITS > 2 )");
  const std::vector<std::string> visits = ColumnOf(grid(), kVisitsColumn);
  ASSERT_FALSE(visits.empty());
  for (const std::string& v : visits) EXPECT_GT(std::stoi(v), 2);

  EXPECT_TRUE(boxes.boxes().empty());
  // A refused condition must leave both the condition text and the rows as they were, so both are
  // compared with the values from before.
  EXPECT_FALSE(viewer().SetCondition("(NOSUCH > 2)"));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().front().caption, "RDBMS");
  EXPECT_EQ(viewer().condition(), "( NUM_VISITS > 2 )") << "the shown rows stay";
  EXPECT_EQ(ColumnOf(grid(), kVisitsColumn), visits);

  // An empty condition lifts the restriction; the page must then hold more rows than the
  // restricted one.
  ASSERT_TRUE(viewer().SetCondition(""));
  EXPECT_GT(ColumnOf(grid(), kVisitsColumn).size(), visits.size());
}

TEST_F(K8viewTest, OrdersAreTheTablesIndexes) {
  const std::vector<std::string>& orders = viewer().orders();
  EXPECT_NE(std::find(orders.begin(), orders.end(), "DESCRIPTIO"), orders.end());
  EXPECT_NE(std::find(orders.begin(), orders.end(), "NUM_VISITS"), orders.end());
  EXPECT_EQ(std::find(orders.begin(), orders.end(), "TYPE_ID"), orders.end()) << "no index";
  ASSERT_TRUE(viewer().SetOrder("DESCRIPTIO"));
  const std::vector<std::string> descriptions = ColumnOf(grid(), kDescriptionColumn);
  ASSERT_GT(descriptions.size(), 2u);
  // The order ignores case, so the comparison does too. It is a strict "less", which lets equal
  // neighbours pass.
  EXPECT_TRUE(std::is_sorted(descriptions.begin(), descriptions.end(),
                             [](const std::string& a, const std::string& b) {
                               return strcasecmp(a.c_str(), b.c_str()) < 0;
                             }));
  EXPECT_EQ(k8view::TitleText(viewer()), "k8view - mailbox - List by DESCRIPTIO");
}

TEST_F(K8viewTest, CopyRowPutsTheSelectedRowsCellsOnTheClipboard) {
  ASSERT_EQ(SendMessage(grid(), kSelect, 0, MAKELPARAM(1, 0)), 0);
  SendMessage(k8view::TheProgram().main, WM_COMMAND, k8view::kCopyRowCommand, 0);
  std::string text;
  ASSERT_TRUE(GetClipboardText(&text));
  // The cells are separated by tabs, so the text up to the first tab is column 0 of the selected
  // row. The description is searched for with a tab on both sides, so that only a whole cell
  // matches.
  EXPECT_EQ(text.substr(0, text.find('\t')), CellOf(grid(), 1, 0));
  EXPECT_NE(text.find("\t" + CellOf(grid(), 1, kDescriptionColumn) + "\t"), std::string::npos);
}

TEST_F(K8viewTest, OpeningACatalogWhoseIndexMustBeBuiltShowsTheBusyWindow) {
  HWND notify = 0;
  // The notify window belongs to the session and has no accessor here, so it is looked up by class
  // name among the windows on the main window's level.
  for (HWND w = GetWindow(k8view::TheProgram().main, GW_HWNDFIRST); w;
       w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetClassName(w) == "K8 DB Notify Class") notify = w;
  }
  ASSERT_NE(notify, 0);
  NotifySpy::Previous() = SetWindowProc(notify, NotifySpy::Proc);
  k8view::OpenAndShow(dir_->file("mailbox.sc"), "List");  // closes the catalog first
  fs::remove(dir_->file("LIST002.NDX"));
  // Cleared after the preparing open, so that only the messages of the open that has to rebuild
  // the removed index are counted.
  NotifySpy::Seen().clear();
  NotifySpy::BusyAfterBegin() = 0;
  k8view::OpenAndShow(dir_->file("mailbox.sc"), "List");
  // The original procedure is put back before the first check, because a failed ASSERT leaves the
  // test at once and the spy would stay installed for later tests.
  SetWindowProc(notify, NotifySpy::Previous());
  ASSERT_FALSE(NotifySpy::Seen().empty());
  // The wait must start with 502 and end with 505; what comes between is left open. Exactly one
  // begin wait may have found the busy window open.
  EXPECT_EQ(NotifySpy::Seen().front(), WM_USER + 502u);
  EXPECT_EQ(NotifySpy::Seen().back(), WM_USER + 505u);
  EXPECT_EQ(NotifySpy::BusyAfterBegin(), 1);
  EXPECT_FALSE(NotifySpy::BusyWindowOpen(notify)) << "closed at the end";
  EXPECT_TRUE(fs::exists(dir_->file("LIST002.NDX")));
  EXPECT_FALSE(ColumnOf(grid(), 0).empty());
}

}  // namespace

namespace {

TEST_F(K8viewTest, PageDownOnTheLastRowReadsTheNextPage) {
  HWND main = k8view::TheProgram().main;
  RECT r;
  GetWindowRect(main, &r);
  // The window is made 160 pixels high so that the table no longer fits on one page; otherwise
  // there would be no next page to read.
  MoveWindow(main, r.left, r.top, r.Width(), 160, true);  // a page of a few rows
  k8test::PumpMessages();
  const std::vector<std::string> first = ColumnOf(grid(), kDescriptionColumn);
  ASSERT_GT(first.size(), 1u);
  ASSERT_LT(first.size(), 21u) << "the page follows the window's size";
  const int last = static_cast<int>(first.size()) - 1;
  // Page Down is sent with the last row selected, and it then replaces the page and selects row 0.
  // From there, Up goes back to the earlier page, which must be identical to the first.
  ASSERT_EQ(SendMessage(grid(), kSelect, 0, MAKELPARAM(last, 0)), 0);
  SendMessage(grid(), WM_KEYDOWN, VK_NEXT, 0);
  const std::vector<std::string> second = ColumnOf(grid(), kDescriptionColumn);
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second.front(), first.front());
  EXPECT_EQ(LOWORD(SendMessage(grid(), kGetSelection, 0, 0)), 0);
  SendMessage(grid(), WM_KEYDOWN, VK_UP, 0);  // on the first row: the previous page
  EXPECT_EQ(ColumnOf(grid(), kDescriptionColumn), first);
  // The other tests use the same window, so it gets back the size saved in r.
  MoveWindow(main, r.left, r.top, r.Width(), r.Height(), true);
}

}  // namespace
