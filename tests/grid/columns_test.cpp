// The application's column messages: choose, hide, show, retitle, resize, align; cell texts of
// the column types.
#include "grid_fixture.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/input.h"

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using namespace platform;

// SendMessage returns only once the message is handled, so a string literal or a local buffer
// lives long enough to be passed by address.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

// Title windows are found by child id, which is 99 plus the column's one-based place in the table:
// NAME is 100, AGE 101, PIC 104. The id stays with the column when columns are reordered, and a
// hidden column's title measures 0.
int TitleWidth(HWND control, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(control, id), &r);
  return r.Width();
}

TEST_F(GridTest, CellTextsOfTheColumnTypes) {
  ASSERT_EQ(e.setDefaultDateFormat(user_, "DD.MM.YYYY"), 1);
  MakeControl(k8::bindings::kGridTitlesButton);
  // Asking for 30 rows when the table holds 25 brings every row into the page, so P01 is found
  // whatever the order.
  ASSERT_EQ(Send(kNextPage, 30), 0);
  const std::vector<std::string> names = PageNames();
  const auto p01 = static_cast<int>(std::find(names.begin(), names.end(), "P01") - names.begin());
  // A missing name yields names.size(), which is 25 for a full page, so this check stops the test
  // before a wrong row is read.
  ASSERT_LT(p01, kRows);
  EXPECT_EQ(Cell(p01, 1), "99");
  EXPECT_EQ(Cell(p01, 2), "01.01.1999") << "the session's default date format";
  EXPECT_EQ(Cell(p01, 3), "abc") << "leading and trailing blanks removed";
  // The fixture stores two blanks before "abc" in a column 12 wide; the size is that of the
  // trimmed text, 3 characters plus the zero.
  EXPECT_EQ(Send(kGetCellTextSize, 0, MAKELPARAM(p01, 3)), 4) << "\"abc\" and its zero";
  EXPECT_EQ(Cell(p01, 4), "") << "a Binary column without data";
  // Columns run from 0 to 4 and rows from 0 to 24, so both of these cells lie one past the end.
  EXPECT_EQ(Cell(0, 5), "<-1>");
  EXPECT_EQ(Cell(kRows, 0), "<-1>");
}

TEST_F(GridTest, ABinaryColumnShowsThatItHoldsData) {
  uint8_t found = 0;
  // This makes P02 the current row, which the next two calls work on: putBinary supplies the bytes
  // and updateRow writes the row. All of it comes before the control reads its page.
  ASSERT_EQ(e.getFirstRowWhere(user_, table_, "(NAME = ^P02^)", &found), 1);
  const char data[] = "\x01\x02\x03";
  ASSERT_EQ(e.putBinary(user_, table_, "PIC", data, 3), 1);
  ASSERT_EQ(e.updateRow(user_, table_, "NOTE = ^bin^"), 1) << TakeMessages().front();
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 30), 0);
  const std::vector<std::string> names = PageNames();
  const auto p02 = static_cast<int>(std::find(names.begin(), names.end(), "P02") - names.begin());
  EXPECT_EQ(Cell(p02, 4), "** data **");
  // Any row other than P02 will do as the counterexample: row 1 when P02 is on row 0, otherwise
  // row 0.
  EXPECT_EQ(Cell(p02 == 0 ? 1 : 0, 4), "");
}

TEST_F(GridTest, ChoosingColumnsShowsTheListedOnesInOrderAndHidesTheRest) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridCellSelection);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  const std::string name = Cell(0, 0), age = Cell(0, 1);
  ASSERT_EQ(Send(kSelect, 0, MAKELPARAM(2, 0)), 0);
  // The list has leading blanks, mixed case and a second word after Name, so it also checks that
  // names match without regard to case and that "extra" is ignored.
  EXPECT_EQ(Send(kChooseColumns, 0, Text("  age, Name extra")), 0);
  EXPECT_EQ(Cell(0, 0), age);
  EXPECT_EQ(Cell(0, 1), name);
  // NAME was selected as column 0 on row 2; with AGE placed before it, it becomes column 1 while
  // the row stays 2.
  EXPECT_EQ(Send(kGetSelection), MAKELPARAM(2, 1)) << "the selected column moved with it";
  // The titles: AGE then NAME side by side, the others hidden (0 x 0).
  const int ageWidth = TitleWidth(control_, 99 + 2);
  RECT nameRect, ageRect;
  GetWindowRect(GetDlgItem(control_, 99 + 1), &nameRect);
  GetWindowRect(GetDlgItem(control_, 99 + 2), &ageRect);
  EXPECT_EQ(nameRect.left, ageRect.left + ageWidth);
  for (int id : {99 + 3, 99 + 4, 99 + 5}) EXPECT_EQ(TitleWidth(control_, id), 0) << id;

  // One unknown name refuses the whole message, even though AGE is valid; a null list is refused
  // as well.
  EXPECT_EQ(Send(kChooseColumns, 0, Text("AGE, NOSUCH")), -1);
  EXPECT_EQ(Send(kChooseColumns, 0, 0), -1);
}

TEST_F(GridTest, HideShowRetitleResizeAndAlignColumns) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridCellSelection);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  ASSERT_EQ(Send(kSelect, 0, MAKELPARAM(1, 1)), 0);
  EXPECT_EQ(Send(kHideColumn, 0, Text("age")), 0);
  EXPECT_EQ(Send(kGetSelection), -1) << "the hidden column was the selected one";
  EXPECT_EQ(TitleWidth(control_, 99 + 2), 0);
  EXPECT_EQ(Send(kShowColumn, 0, Text("AGE")), 0);
  // Showing the column brings back its defined width of 3 characters. The product is taken before
  // the integer division: an average character of 7 pixels gives 7 * 3 * 5 / 3 = 35.
  EXPECT_EQ(TitleWidth(control_, 99 + 2), charWidth() * 3 * 5 / 3);
  EXPECT_EQ(Send(kHideColumn, 0, Text("nosuch")), -1);
  EXPECT_EQ(Send(kHideColumn, 0, 0), -1);

  // The column is given by its zero-based number, so 1 is AGE. Hiding it as "YEARS" then shows
  // that the new title is the key and that case does not matter.
  EXPECT_EQ(Send(kSetTitle, 1, Text("Years")), 0);
  EXPECT_EQ(Send(kHideColumn, 0, Text("YEARS")), 0) << "titles are found by their text";
  EXPECT_EQ(Send(kSetTitle, 5, Text("x")), -1);

  EXPECT_EQ(Send(kSetColumnWidth, 0, 20), 0);
  EXPECT_EQ(TitleWidth(control_, 99 + 1), charWidth() * 20 * 5 / 3);
  EXPECT_EQ(Send(kSetColumnWidth, 7, 20), -1);

  // Valid column numbers are 0 to 4, or kAllColumns; 9 is refused, whereas a bad alignment value
  // for a valid column is accepted without effect.
  EXPECT_EQ(Send(kSetDataAlignment, 0, 2), 0);
  EXPECT_EQ(Send(kSetDataAlignment, k8::bindings::kAllColumns, 1), 0);
  EXPECT_EQ(Send(kSetDataAlignment, 9, 1), -1);
  EXPECT_EQ(Send(kSetTitleAlignment, 2, 7), 0) << "an unknown alignment changes nothing";
  EXPECT_EQ(Send(kSetTitleAlignment, 9, 0), -1);
}

TEST_F(GridTest, DraggingATitleResizesItsColumnWithASixPixelMinimum) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  HWND name = GetDlgItem(control_, 99 + 1);
  const int before = TitleWidth(control_, 99 + 1);
  SendMessage(name, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), display());
  // The display has the capture, so these positions are in its coordinates. It lies below the
  // titles, hence a y of 5 in the title becomes 5 - titleHeight_. The drag runs from x = 5 to x =
  // 35, which adds 30 pixels.
  SendMessage(display(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 5 - titleHeight_));
  SendMessage(display(), WM_LBUTTONUP, 0, MAKELPARAM(35, 5 - titleHeight_));
  EXPECT_EQ(TitleWidth(control_, 99 + 1), before + 30);
  EXPECT_EQ(GetCapture(), 0);
  RECT nameRect, ageRect;
  GetWindowRect(name, &nameRect);
  GetWindowRect(GetDlgItem(control_, 99 + 2), &ageRect);
  EXPECT_EQ(ageRect.left, nameRect.right) << "the titles follow";

  SendMessage(name, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // A release without any move before it still resizes. The change of -505 pixels would make the
  // width negative, so the minimum of 6 applies.
  SendMessage(display(), WM_LBUTTONUP, 0, MAKELPARAM(-500, 5));
  EXPECT_EQ(TitleWidth(control_, 99 + 1), 6);
}

TEST_F(GridTest, FixedWidthsCannotBeDragged) {
  MakeControl(k8::bindings::kGridTitlesButton | k8::bindings::kGridFixedWidths);
  HWND name = GetDlgItem(control_, 99 + 1);
  const int before = TitleWidth(control_, 99 + 1);
  // With fixed widths the press must not start a drag at all, so the test checks that the capture
  // stays free as well as that the width is unchanged.
  SendMessage(name, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessage(display(), WM_LBUTTONUP, 0, MAKELPARAM(60, 5));
  EXPECT_EQ(TitleWidth(control_, 99 + 1), before);
  EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
}  // namespace gridtest
