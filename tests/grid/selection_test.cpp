// Selection by mouse and keys, with the notifications the parent receives.
#include "grid_fixture.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/scroll_bars.h"

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using namespace platform;

// What the parent is expected to receive: kChanged when a click, drag or key moves the selection,
// kChosen on a double click or Return. Both carry the control's own id.
constexpr Notification kChanged{GridTest::kControlId, k8::bindings::kGridSelectionChanged};
constexpr Notification kChosen{GridTest::kControlId, k8::bindings::kGridRowChosen};

// Mouse messages go to the row area, display(), whose coordinates start at the first visible row,
// while keys go to the control itself, which takes the focus after a click.
class GridSelectionTest : public GridTest {
 protected:
  void Click(int x, int y) {
    SendMessage(display(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(display(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void Key(UINT key) { SendMessage(control_, WM_KEYDOWN, key, 0); }
  // (row, column) of the selection, (-1, -1) for none.
  std::pair<int, int> Selection() {
    // The row is in the low word and the column in the high word, so 0x00010003 is row 3, column
    // 1.
    const LRESULT s = Send(kGetSelection);
    if (s == -1) return {-1, -1};
    return {static_cast<int16_t>(LOWORD(s)), static_cast<int16_t>(HIWORD(s))};
  }
  // The x of the middle of the nth column (all shown, in table order).
  int ColumnMiddle(int n) {
    // Must match the fixture table's columns. With a charWidth() of 6 the first column is 6 * 10 *
    // 5 / 3 = 100 pixels wide, and the middle of the second is 100 + 6 * 3 * 5 / 6 = 115.
    const int widths[] = {10, 3, 8, 12, 4};  // characters: the larger of width and name
    int x = 0;
    for (int i = 0; i < n; ++i) x += charWidth() * widths[i] * 5 / 3;
    return x + charWidth() * widths[n] * 5 / 6;
  }
};

TEST_F(GridSelectionTest, AClickSelectsTheCellUnderThePointerAndNotifiesOnce) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridCellSelection);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  Click(ColumnMiddle(1), rowHeight() * 3 + 2);
  EXPECT_EQ(Selection(), std::make_pair(3, 1));
  EXPECT_EQ(TakeNotifications(), std::vector<Notification>{kChanged});
  Click(ColumnMiddle(1), rowHeight() * 3 + 2);  // the same cell: no change, no notification
  EXPECT_TRUE(TakeNotifications().empty());
  EXPECT_EQ(GetFocus(), control_) << "the control takes the focus after a click";
  // The pointer is over row 0, column 2, but only kChosen is expected: a double click without a
  // preceding button-down doesn't move the selection.
  SendMessage(display(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(ColumnMiddle(2), 5));
  EXPECT_EQ(TakeNotifications(), std::vector<Notification>{kChosen});
  // Below the last cached row without vertical scrolling: the last row.
  ASSERT_EQ(Send(kRefresh, 4, -1), 0);
  // The refresh left rows 0 to 3, so a click at row 8 gives row 3. The pointer is over column 0,
  // yet column 1 stays selected.
  Click(ColumnMiddle(0), rowHeight() * 8);
  EXPECT_EQ(Selection(), std::make_pair(3, 1)) << "the column is kept";
}

// Three changes are expected: the press selects (0, 0), then the moves select (2, 0) and (4, 3).
// The last move, had it counted, would bring the selection back to (0, 0) with a fourth.
TEST_F(GridSelectionTest, DraggingWithTheButtonHeldMovesTheSelection) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridCellSelection);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  SendMessage(display(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ColumnMiddle(0), 2));
  SendMessage(display(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ColumnMiddle(0), rowHeight() * 2));
  SendMessage(display(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ColumnMiddle(3), rowHeight() * 4));
  SendMessage(display(), WM_LBUTTONUP, 0, MAKELPARAM(ColumnMiddle(3), rowHeight() * 4));
  SendMessage(display(), WM_MOUSEMOVE, 0, MAKELPARAM(ColumnMiddle(0), 2));  // released: nothing
  EXPECT_EQ(Selection(), std::make_pair(4, 3));
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{kChanged, kChanged, kChanged}));
}

TEST_F(GridSelectionTest, KeysMoveTheSelectionWithinTheCachedRows) {
  // Wide enough for every column: no horizontal bar takes a row's place.
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridCellSelection, kVisibleRows,
              2000);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  // Each case starts from the selection the previous one left, so their order matters. Page Down
  // from row 1 stops at row 9, the last of the ten cached rows.
  struct Case {
    UINT key;
    std::pair<int, int> after;
    bool notifies;
  } const cases[] = {
      {VK_DOWN, {0, 0}, true},  // no selection yet: the first cell
      {VK_DOWN, {1, 0}, true},   {VK_RIGHT, {1, 1}, true}, {VK_END, {1, 4}, true},
      {VK_RIGHT, {1, 4}, false},  // the last column
      {VK_HOME, {1, 0}, true},   {VK_NEXT, {9, 0}, true},  {VK_DOWN, {9, 0}, false},
      {VK_PRIOR, {0, 0}, true},  {VK_UP, {0, 0}, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    Key(c.key);
    EXPECT_EQ(Selection(), c.after);
    EXPECT_EQ(TakeNotifications().size(), c.notifies ? 1u : 0u);
  }
  Key(VK_RETURN);
  EXPECT_EQ(TakeNotifications(), std::vector<Notification>{kChosen});
}

// Without cell selection Home and End move between rows; in the cell mode above they move between
// columns. Space with nothing selected picks the first row, which counts as the first of the three
// changes.
TEST_F(GridSelectionTest, RowSelectionHomeAndEndGoToTheFirstAndLastRow) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  Key(VK_SPACE);
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  Key(VK_END);
  EXPECT_EQ(Selection(), std::make_pair(9, 0));
  Key(VK_HOME);
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  EXPECT_EQ(TakeNotifications().size(), 3u);
}

TEST_F(GridSelectionTest, SelectMessageChecksItsRangeAndDoesNotNotify) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridCellSelection);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  EXPECT_EQ(Send(kSelect, 0, MAKELPARAM(2, 3)), 0);
  EXPECT_EQ(Selection(), std::make_pair(2, 3));
  // Ten rows are cached and there are five columns, so the valid ranges are 0 to 9 and 0 to 4. A
  // refused request leaves the old selection in place.
  EXPECT_EQ(Send(kSelect, 0, MAKELPARAM(10, 0)), -1) << "below the cached rows";
  EXPECT_EQ(Send(kSelect, 0, MAKELPARAM(0, 5)), -1) << "beyond the columns";
  EXPECT_EQ(Selection(), std::make_pair(2, 3));
  // The pair (-1, -1) clears the selection and counts as success.
  EXPECT_EQ(Send(kSelect, 0, MAKELPARAM(-1, -1)), 0);
  EXPECT_EQ(Send(kGetSelection), -1);
  EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(GridSelectionTest, WithoutSelectionNothingIsSelected) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridNoSelection);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  // Row 1, column 1 is within range; the no-selection style alone makes this fail.
  EXPECT_EQ(Send(kSelect, 0, MAKELPARAM(1, 1)), -1);
  Click(ColumnMiddle(0), 2);
  Key(VK_DOWN);
  EXPECT_EQ(Send(kGetSelection), -1);
  EXPECT_EQ(Send(kGoToSelectedRow), -1);
  EXPECT_TRUE(TakeNotifications().empty());
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using namespace platform;

TEST_F(GridTest, KeysScrollTheRowAreaWhenTheSelectionLeavesIt) {
  // The width leaves no need for a horizontal bar, which would take a row's height and change
  // every position below.
  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 2000);
  ASSERT_EQ(Send(kNextPage, 25), 0);
  // Row 9 is the last one visible at position 0, so one Down selects row 10 and scrolls by one.
  ASSERT_EQ(Send(kSelect, 0, MAKELPARAM(kVisibleRows - 1, 0)), 0);
  SendMessage(control_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), 1);
  EXPECT_EQ(LOWORD(Send(kGetSelection)), kVisibleRows);
  SendMessage(control_, WM_KEYDOWN, VK_END, 0);
  // With 25 rows and 10 visible the last position is 25 - 10 = 15.
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), kRows - kVisibleRows);
  EXPECT_EQ(LOWORD(Send(kGetSelection)), kRows - 1);
  SendMessage(control_, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), 0);
  // The scroll bar's own actions.
  SendMessage(display(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), kVisibleRows);
  SendMessage(display(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), kRows - kVisibleRows);
  SendMessage(display(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), kRows - kVisibleRows) << "clamped";
  // The thumb position travels in the low word of the last argument, not beside the scroll code.
  SendMessage(display(), WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(3, 0));
  EXPECT_EQ(GetScrollPos(display(), SB_VERT), 3);
  // One for each of the three keys; neither kSelect nor the scroll bar adds any.
  EXPECT_EQ(TakeNotifications().size(), 3u);
}

TEST_F(GridTest, TheHorizontalBarMovesTheTitlesWithTheRows) {
  // 200 pixels are too narrow for all the columns, which gives the horizontal bar a range.
  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 200);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  int min = 0, max = 0;
  GetScrollRange(display(), SB_HORZ, &min, &max);
  ASSERT_GT(max, 0);
  SendMessage(display(), WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_HORZ), charWidth());
  RECT title, control;
  GetWindowRect(GetDlgItem(control_, 99 + 1), &title);
  GetWindowRect(control_, &control);
  // Both rectangles are in screen coordinates, so scrolling right by one character puts the first
  // title that far left of the control's edge.
  EXPECT_EQ(title.left, control.left - charWidth());
  SendMessage(display(), WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(GetScrollPos(display(), SB_HORZ), max);
}

}  // namespace
}  // namespace gridtest
