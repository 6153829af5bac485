// Binding and paging against the model of the table (a plain walk of another instance): first,
// next, previous and last pages, both ends, automatic batches, and refreshes after another
// instance added and deleted rows.
#include "grid_fixture.h"
#include "platform/scroll_bars.h"

namespace gridtest {
namespace {

using namespace k8::bindings::grid_message;
using platform::MAKELPARAM;

TEST_F(GridTest, BindingShowsNoRowsUntilAPageIsRead) {
  MakeControl(k8::bindings::kGridTitlesButton);
  EXPECT_TRUE(PageNames().empty());
  EXPECT_EQ(Send(kAtBeginning), 1);
  EXPECT_EQ(Send(kAtEnd), 0);
  EXPECT_EQ(Send(kNextPage, 10), 0);
  EXPECT_EQ(PageNames(), ModelSlice(0, 10));
}

TEST_F(GridTest, PagesForwardToTheEndAndBackToTheBeginning) {
  MakeControl(k8::bindings::kGridTitlesButton);
  struct Step {
    platform::UINT msg;
    size_t first, count;
    int atBeginning, atEnd;
  } const steps[] = {
      {kNextPage, 0, 10, 0, 0},
      {kNextPage, 10, 10, 0, 0},
      {kNextPage, 20, 5, 0, 1},
      {kNextPage, 20, 5, 0, 1},  // at the end: unchanged
      // A read that finds rows clears "at beginning"; a refused previous page sets it.
      {kPreviousPage, 10, 10, 0, 0},
      {kPreviousPage, 0, 10, 0, 0},
      {kPreviousPage, 0, 10, 1, 0},  // on the first page: unchanged
      {kNextPage, 10, 10, 0, 0},     // and the next page follows it
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(Send(step.msg, 10), 0);
    EXPECT_EQ(PageNames(), ModelSlice(step.first, step.count));
    EXPECT_EQ(Send(kAtBeginning), step.atBeginning);
    EXPECT_EQ(Send(kAtEnd), step.atEnd);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(GridTest, PreviousPageWithFewerThanABatchBeforeItRestartsAtTheFirstRow) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 5), 0);
  ASSERT_EQ(Send(kNextPage, 5), 0);
  ASSERT_EQ(PageNames(), ModelSlice(5, 5));
  EXPECT_EQ(Send(kPreviousPage, 10), 0);
  EXPECT_EQ(PageNames(), ModelSlice(0, 10));
  EXPECT_EQ(Send(kPreviousPage, 10), 0);
  EXPECT_EQ(Send(kAtBeginning), 1);
}

TEST_F(GridTest, AutomaticBatchFillsTheRowAreaAndAFixedBatchScrolls) {
  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 1000);
  ASSERT_EQ(Send(kNextPage, 0), 0);
  EXPECT_EQ(PageNames().size(), static_cast<size_t>(kVisibleRows));
  int min = -1, max = -1;
  platform::GetScrollRange(display(), platform::SB_VERT, &min, &max);
  EXPECT_EQ(max, 0);

  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 200);
  ASSERT_EQ(Send(kNextPage, 100), 0);
  EXPECT_EQ(PageNames(), ModelNames());
  platform::GetScrollRange(display(), platform::SB_VERT, &min, &max);
  // 25 rows read; the row area shows fewer than 10 when the horizontal bar takes its part.
  platform::RECT area;
  platform::GetClientRect(display(), &area);
  EXPECT_LT(area.Height(), kVisibleRows * rowHeight());
  EXPECT_EQ(max, kRows - area.Height() / rowHeight());
}

TEST_F(GridTest, AFixedBatchOfAHundredWithTenVisibleScrollsNinety) {
  // A hundred rows in all, so that the batch is full.
  for (int i = kRows + 1; i <= 100; ++i) {
    const std::string values = "NAME = ^Q" + std::to_string(i) + "^";
    ASSERT_EQ(e.addRow(user_, table_, values.c_str()), 1);
  }
  MakeControl(k8::bindings::kGridTitlesButton, kVisibleRows, 2000);
  ASSERT_EQ(Send(kNextPage, 100), 0);
  int min = -1, max = -1;
  platform::GetScrollRange(display(), platform::SB_VERT, &min, &max);
  EXPECT_EQ(max, 90);
}

TEST_F(GridTest, RefreshRestartsAtTheFirstSurvivingCachedRow) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  const std::vector<std::string> before = PageNames();
  ASSERT_EQ(before, ModelSlice(10, 10));
  // The application deletes the page's first two rows and adds one at the end through the bound
  // table (which moves its cursor away from the page).
  const K8TABLE other = table_;
  for (int i = 0; i < 2; ++i) {
    uint8_t found = 0, deleted = 0;
    const std::string condition = "(NAME = ^" + before[static_cast<size_t>(i)] + "^)";
    ASSERT_EQ(e.getFirstRowWhere(user_, other, condition.c_str(), &found), 1);
    ASSERT_TRUE(found);
    ASSERT_EQ(e.deleteRow(user_, other, &deleted), 1);
  }
  ASSERT_EQ(e.addRow(user_, other, "NAME = ^Z99^, AGE = 1"), 1);

  EXPECT_EQ(Send(kRefresh, 10, -1), 0);
  for (const std::string& m : TakeMessages()) ADD_FAILURE() << m;
  const std::vector<std::string> model = ModelNames();
  auto third = std::find(model.begin(), model.end(), before[2]);
  ASSERT_NE(third, model.end());
  EXPECT_EQ(PageNames(), ModelSlice(static_cast<size_t>(third - model.begin()), 10));
  EXPECT_TRUE(TakeMessages().empty()) << "rows not found are no failure of the refresh";
}

TEST_F(GridTest, RefreshAfterEveryCachedRowWasDeletedStartsAtTheFirstRow) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 5), 0);
  ASSERT_EQ(Send(kNextPage, 5), 0);
  const std::vector<std::string> before = PageNames();
  const K8TABLE other = e.openTable(other_, "People");
  for (const std::string& name : before) {
    uint8_t found = 0, deleted = 0;
    const std::string condition = "(NAME = ^" + name + "^)";
    ASSERT_EQ(e.getFirstRowWhere(other_, other, condition.c_str(), &found), 1);
    ASSERT_EQ(e.deleteRow(other_, other, &deleted), 1);
  }
  e.closeTable(other_, other);
  EXPECT_EQ(Send(kRefresh, 5, MAKELPARAM(1, 0)), 0);
  EXPECT_EQ(PageNames(), ModelSlice(0, 5));
  EXPECT_EQ(Send(kAtBeginning), 0) << "rows were found from the first one";
}

TEST_F(GridTest, GoToSelectedRowMakesItTheTablesCurrentRowAndTheNextPageFollowsThePage) {
  MakeControl(k8::bindings::kGridTitlesButton);
  ASSERT_EQ(Send(kNextPage, 10), 0);
  EXPECT_EQ(Send(kGoToSelectedRow), -1) << "nothing selected";
  ASSERT_EQ(Send(kSelect, 0, MAKELPARAM(3, 0)), 0);
  ASSERT_EQ(Send(kGoToSelectedRow), 0);
  char name[32] = {};
  ASSERT_EQ(e.getText(user_, table_, "NAME", name), 1);
  EXPECT_EQ(std::string(name).substr(0, 3), ModelSlice(3, 1).front());
  // The application moved the cursor: the next page still follows the cached one.
  ASSERT_EQ(Send(kNextPage, 10), 0);
  EXPECT_EQ(PageNames(), ModelSlice(10, 10));
}

}  // namespace
}  // namespace gridtest
