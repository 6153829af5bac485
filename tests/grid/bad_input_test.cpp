// Messages with handles of the wrong kind, a table closed under the control, a zero-sized
// control: the results the messages give, the engine's own messages, and no change of the table.
#include "grid_fixture.h"

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using namespace platform;

TEST_F(GridTest, BindingRefusesZeroAndForeignHandles) {
  MakeControl(k8::bindings::kGridTitlesButton);
  EXPECT_EQ(Send(kBindTable, 0, MAKELPARAM(user_, 0)), -1);
  EXPECT_EQ(Send(kBindTable, 0, MAKELPARAM(0, table_)), -1);
  EXPECT_EQ(Send(kNextPage, 10), -1) << "unbound after a refused binding";
  EXPECT_TRUE(TakeMessages().empty());
  // The parent window's handle where a table handle belongs: the engine's own message. The
  // column count of 0 that the failed call answers binds no columns, and reading fails.
  EXPECT_EQ(Send(kBindTable, 0, MAKELPARAM(user_, parent_)), 0);
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(),
            "Error in \"DB_NumColumns\" - invalid table handle or table is not open.");
  EXPECT_EQ(Send(kNextPage, 10), -1);
  EXPECT_FALSE(TakeMessages().empty());
  EXPECT_EQ(Cell(0, 0), "<-1>");
}

TEST_F(GridTest, ATableClosedUnderTheControlFailsTheReadsAndKeepsThePage) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  const std::vector<std::string> page = PageNames();
  ASSERT_EQ(Send(kSelect, 0, MAKELPARAM(1, 0)), 0);
  ASSERT_EQ(e.closeTable(user_, table_), 1);
  // A failing next row ends the read with the rows obtained so far: none, the page stays.
  EXPECT_EQ(Send(kNextPage, 10), 0);
  EXPECT_FALSE(TakeMessages().empty()) << "each failed call reports through the session";
  EXPECT_EQ(Send(kPreviousPage, 10), -1);
  EXPECT_EQ(Send(kGoToSelectedRow), -1);
  EXPECT_EQ(PageNames(), page) << "the cached page stays";
  EXPECT_FALSE(TakeMessages().empty());
  // A refresh finds none of the cached rows, clears the page and cannot read the first row.
  EXPECT_EQ(Send(kRefresh, 10, -1), -1);
  EXPECT_TRUE(PageNames().empty());
  EXPECT_EQ(Send(kGetSelection), -1);
  table_ = e.openTable(user_, "People");
  EXPECT_EQ(ModelNames().size(), static_cast<size_t>(kRows)) << "the table is unchanged";
}

TEST_F(GridTest, UnknownMessagesAndColumnNumbersOutOfRange) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  EXPECT_EQ(Send(WM_USER + 8), -1);
  EXPECT_EQ(Send(kLayOut), -1) << "laid out once only";
  EXPECT_EQ(Send(kSetColumnWidth, 0xFFFF, 3), -1);
  EXPECT_EQ(Send(kGetCellTextSize, 0, MAKELPARAM(-1, 0)), -1);
  EXPECT_EQ(Send(kGetCellText, 0, MAKELPARAM(0, 0)), -1) << "no memory block";
  EXPECT_EQ(SendMessage(display(), kLayOut, 0, 0), -1) << "only the control lays out";
}

TEST_F(GridTest, AZeroSizedControlPagesWithoutShowingAnything) {
  MakeControl(k8::bindings::kGridTitlesButton, 0, 0);
  MoveWindow(control_, 0, 0, 0, 0, true);
  EXPECT_EQ(Send(kNextPage, 0), 0);
  EXPECT_EQ(PageNames().size(), 1u) << "an automatic batch of no rows still reads one";
  EXPECT_EQ(Send(kNextPage, 0), 0);
  EXPECT_EQ(Send(kPreviousPage, 0), 0);
  SendMessage(control_, WM_KEYDOWN, 0x22, 0);
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace gridtest
