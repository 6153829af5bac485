// DB_TABLETOLISTBOX and DB_COLUMNTOCOMBOBOX on real list and combo boxes: the lines and items,
// the tab stops given and automatic, the refused column types and the redraw switch.
#include <string>
#include <vector>

#include "bindings_fixture.h"
#include "platform/gdi.h"

namespace k8test {
namespace {

using platform::CB_ADDSTRING;
using platform::CB_RESETCONTENT;
using platform::HWND;
using platform::LB_ADDSTRING;
using platform::LB_RESETCONTENT;
using platform::LB_SETTABSTOPS;
using platform::SendMessage;
using platform::WM_SETREDRAW;
using Texts = std::vector<std::string>;

// Fills real list and combo boxes from database tables and checks what the controls end up with.
// Setup opens the Sites table, which the combo box tests share by inheritance. A test makes a
// control, usually attaches a ControlSpy to it, runs the fill and compares the return value, the
// spied window messages, the lines in the control and the reported messages. The spy has to be
// attached before the fill it watches, while lines seeded by a test go in before the spy so that
// they are not counted.
class ListFillTest : public BindingsTest {
 protected:
  void SetUp() override {
    BindingsTest::SetUp();
    sites_ = Open("Sites");
  }
  // The widest character of the list box's font, as its device context measures it.
  static int WidestCharacter(HWND listBox) {
    platform::HDC dc = platform::GetDC(listBox);
    platform::TEXTMETRIC metrics;
    EXPECT_TRUE(platform::GetTextMetrics(dc, &metrics));
    platform::ReleaseDC(listBox, dc);
    return metrics.tmMaxCharWidth;
  }
  K8TABLE sites_ = 0;
};

TEST_F(ListFillTest, WithoutTabStopsTheTextsFollowEachOtherInTheTablesOrder) {
  HWND list = ListBox();
  ControlSpy spy(list);
  // A null tab stop text joins the columns with nothing between them: "Alpha", " 3", "19930327"
  // and "N" become "Alpha 319930327N", and Beta's empty date leaves "Beta 1N".
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, nullptr, 1), 1) << Joined(TakeMessages());
  // Primary-key order; numbers keep their leading blanks; an empty date is empty.
  EXPECT_EQ(Lines(list), (Texts{"Alpha 319930327N", "Beta 1N", "Gamma 119950307Y"}));
  EXPECT_TRUE(spy.Of({LB_SETTABSTOPS}).empty());
  EXPECT_EQ(TakeMessages(), Messages{});
}

TEST_F(ListFillTest, DatesAreInTheSessionsDefaultFormat) {
  // The format has to be set before the fill, since the texts are built during the call. 19930327
  // then reads 27/03/1993, and Beta's empty date still leaves its two tabs in place.
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  HWND list = ListBox();
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, "", 1), 1) << Joined(TakeMessages());
  EXPECT_EQ(Lines(list), (Texts{"Alpha\t 3\t27/03/1993\tN", "Beta\t 1\t\tN",
                                "Gamma\t 1\t07/03/1995\tY"}));
}

TEST_F(ListFillTest, TheTablesCurrentOrderIsWalked) {
  ASSERT_EQ(DB_SETORDER(user_, sites_, "TYPE"), 1) << Joined(TakeMessages());
  HWND list = ListBox();
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, "", 1), 1);
  ASSERT_EQ(Lines(list).size(), 3u);
  // Alpha has type 3 and the two others type 1, so in TYPE order it comes last; the order of the
  // two equal keys is left unchecked.
  EXPECT_EQ(Lines(list)[2], "Alpha\t 3\t19930327\tN");
}

TEST_F(ListFillTest, GivenTabStopsAreSetAndTheTextsTabSeparated) {
  HWND list = ListBox();
  ControlSpy spy(list);
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, "40, 90", 1), 1) << Joined(TakeMessages());
  const auto stops = spy.Of({LB_SETTABSTOPS});
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].tabStops, (std::vector<int>{40, 90}));
  EXPECT_EQ(Lines(list)[0], "Alpha\t 3\t19930327\tN");
}

TEST_F(ListFillTest, ATabStopThatIsNoWholeNumberFailsTheCallWithoutAMessage) {
  HWND list = ListBox();
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>("old"));
  ControlSpy spy(list);
  for (const char* text : {"40,x", "40,", "-4", "4 0", "40,,90"}) {
    SCOPED_TRACE(text);
    spy.Clear();
    EXPECT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, text, 0), 0);
    EXPECT_TRUE(spy.Of({LB_SETTABSTOPS, LB_ADDSTRING}).empty());
    // Redrawing is switched off and on again.
    const auto redraws = spy.Of({WM_SETREDRAW});
    // The failure comes after redrawing was switched off, so the second message must switch it on
    // again or the list box would stop showing its changes.
    ASSERT_EQ(redraws.size(), 2u);
    EXPECT_EQ(redraws[0].wParam, 0u);
    EXPECT_EQ(redraws[1].wParam, 1u);
  }
  // Clearing was not asked for (last argument 0), so the old line outlives the five refused calls.
  EXPECT_EQ(Lines(list), Texts{"old"});
  EXPECT_EQ(TakeMessages(), Messages{});
}

TEST_F(ListFillTest, AnEmptyTabStopTextAsksForAutomaticStopsFromTheColumnWidths) {
  // The date's width is the length of 27 September 1993 in the default format.
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "D MMMM YYYY"), 1);
  HWND list = ListBox();
  ControlSpy spy(list);
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, "", 1), 1) << Joined(TakeMessages());
  const int widest = WidestCharacter(list);
  ASSERT_GT(widest, 0);
  const auto stops = spy.Of({LB_SETTABSTOPS});
  ASSERT_EQ(stops.size(), 1u);
  // That date has 17 characters: 2 for the day, 9 for the month, 4 for the year and 2 blanks.
  const int dateWidth = static_cast<int>(std::string("27 September 1993").size());
  // A stop stands at the end of its column, counted in characters from the line's start: widths
  // 12, 2, 17 and 1 add up to 12, 14, 31 and 32. The sum is multiplied by the widest character
  // before it is halved, which matters for odd products: with a widest character of 7 the third
  // stop is 217 / 2 = 108.
  EXPECT_EQ(stops[0].tabStops, (std::vector<int>{widest * 12 / 2, widest * 14 / 2,
                                                 widest * (14 + dateWidth) / 2,
                                                 widest * (15 + dateWidth) / 2}));
}

TEST_F(ListFillTest, TheListIsClearedThenFilledWithRedrawingOff) {
  HWND list = ListBox();
  ControlSpy spy(list);
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, "", 1), 1);
  std::vector<platform::UINT> order;
  for (const SpiedMessage& m : spy.Of({LB_RESETCONTENT, WM_SETREDRAW, LB_SETTABSTOPS,
                                       LB_ADDSTRING})) {
    order.push_back(m.msg);
  }
  // Clearing happens before redrawing goes off, the tab stops are in place before the first line,
  // and redrawing returns after the third and last line.
  EXPECT_EQ(order, (std::vector<platform::UINT>{LB_RESETCONTENT, WM_SETREDRAW, LB_SETTABSTOPS,
                                                LB_ADDSTRING, LB_ADDSTRING, LB_ADDSTRING,
                                                WM_SETREDRAW}));
  EXPECT_EQ(spy.Of({WM_SETREDRAW})[0].wParam, 0u);
  EXPECT_EQ(spy.Of({WM_SETREDRAW})[1].wParam, 1u);
}

TEST_F(ListFillTest, FillingTwiceWithoutClearingAppends) {
  HWND list = ListBox();
  ControlSpy spy(list);
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, nullptr, 0), 1);
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, nullptr, 0), 1);
  EXPECT_TRUE(spy.Of({LB_RESETCONTENT}).empty());
  EXPECT_EQ(Lines(list), (Texts{"Alpha 319930327N", "Beta 1N", "Gamma 119950307Y",
                                "Alpha 319930327N", "Beta 1N", "Gamma 119950307Y"}));
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, nullptr, 1), 1);
  EXPECT_EQ(Lines(list).size(), 3u);
}

TEST_F(ListFillTest, TablesWithMemoOrBinaryColumnsAreRefusedBeforeTheListIsTouched) {
  struct Case {
    const char* table;
    const char* message;
  } cases[] = {
      {"Notes", "\"DB_TableToListBox\" does not support tables with Memo columns."},
      {"Files", "\"DB_TableToListBox\" does not support tables with Binary columns."},
  };
  // Notes has a Binary column too (DATA, next to the Memo column BODY), yet the Memo message is
  // the single one expected for it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const K8TABLE table = Open(c.table);
    HWND list = ListBox();
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>("kept"));
    ControlSpy spy(list);
    EXPECT_EQ(DB_TABLETOLISTBOX(user_, table, list, "", 1), 0);
    EXPECT_EQ(TakeMessages(), Messages{c.message});
    // Not even a redraw or clear message may arrive, so the column types have to be checked before
    // the first message is sent.
    EXPECT_TRUE(spy.messages().empty());
    EXPECT_EQ(Lines(list), Texts{"kept"});
    DB_CLOSETABLE(user_, table);
  }
}

TEST_F(ListFillTest, AListBoxThatRefusesALineFailsTheCallAndKeepsTheLinesBefore) {
  HWND list = ListBox();
  ControlSpy spy(list);
  spy.RefuseAdditionsAfter(2);
  EXPECT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, nullptr, 1), 0);
  EXPECT_EQ(TakeMessages(), Messages{"\"DB_TableToListBox\": the list box cannot take more lines."});
  EXPECT_EQ(Lines(list), (Texts{"Alpha 319930327N", "Beta 1N"}));
  // The error path also has to switch redrawing back on; the lines already added stay, without a
  // rollback.
  EXPECT_EQ(spy.Of({WM_SETREDRAW}).back().wParam, 1u);
}

TEST_F(ListFillTest, MoreThanAHundredTabStopsAreRefused) {
  std::string stops = "1";
  for (int i = 2; i <= 101; ++i) stops += "," + std::to_string(i);
  HWND list = ListBox();
  EXPECT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, stops.c_str(), 1), 0);
  EXPECT_EQ(TakeMessages(), Messages{"\"DB_TableToListBox\": at most 100 tab stops are supported."});
  // Cutting at the last comma removes ",101", so the accepted call tests the limit itself.
  stops.resize(stops.rfind(','));  // 100 stops
  EXPECT_EQ(DB_TABLETOLISTBOX(user_, sites_, list, stops.c_str(), 1), 1);
}

TEST_F(ListFillTest, AnInvalidTableHandleIsReportedAndTheListUntouched) {
  HWND list = ListBox();
  ControlSpy spy(list);
  EXPECT_EQ(DB_TABLETOLISTBOX(user_, 0, list, "", 1), 0);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_TRUE(spy.messages().empty());
}

TEST_F(ListFillTest, AnInvalidUserHandleShowsItsBox) {
  // The recorder has to exist before the call, because an invalid user handle leaves no session to
  // collect the message and it goes to a message box instead.
  MessageBoxRecorder boxes;
  EXPECT_EQ(DB_TABLETOLISTBOX(0, sites_, ListBox(), "", 1), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "K8DBN200 : DB_TableToListBox");
}

TEST_F(ListFillTest, ADerivedTableIsListedWithItsVisibleColumns) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "BOOK", "Ones",
                                  "SITES RESTRICT ( TYPE = 1 ) PROJECT ( DESCRIPTIO, VISITED )"),
            1)
      << Joined(TakeMessages());
  const K8TABLE ones = DB_OPENTABLE(user_, "Ones");
  ASSERT_NE(ones, 0) << Joined(TakeMessages());
  HWND list = ListBox();
  ASSERT_EQ(DB_TABLETOLISTBOX(user_, ones, list, "", 1), 1) << Joined(TakeMessages());
  // The restriction seeks through the TYPE index: equal keys in record order.
  EXPECT_EQ(Lines(list), (Texts{"Gamma\t19950307", "Beta\t"}));
}

// A class of its own gives the combo box tests their own suite name while they keep the open Sites
// table and the helpers.
class ComboFillTest : public ListFillTest {};

TEST_F(ComboFillTest, OneItemPerRowDuplicatesIncluded) {
  HWND combo = ComboBox();
  ControlSpy spy(combo);
  ASSERT_EQ(DB_COLUMNTOCOMBOBOX(user_, sites_, "type", combo, 1), 1) << Joined(TakeMessages());
  // The rows come in primary-key order, Alpha, Beta, Gamma, and the leading blank of the number is
  // kept as in the list box.
  EXPECT_EQ(Items(combo), (Texts{" 3", " 1", " 1"}));
  const auto redraws = spy.Of({WM_SETREDRAW});
  ASSERT_EQ(redraws.size(), 2u);
  EXPECT_EQ(redraws[0].wParam, 0u);
  EXPECT_EQ(redraws[1].wParam, 1u);
  EXPECT_EQ(spy.Of({CB_RESETCONTENT}).size(), 1u);
}

TEST_F(ComboFillTest, DatesInTheDefaultFormatAndQualifiedNames) {
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "MM/DD/YYYY"), 1);
  HWND combo = ComboBox();
  ASSERT_EQ(DB_COLUMNTOCOMBOBOX(user_, sites_, "Sites.Visited", combo, 1), 1)
      << Joined(TakeMessages());
  // Beta's empty date still gives an item, so item 2 remains the third row, Gamma.
  EXPECT_EQ(Items(combo), (Texts{"03/27/1993", "", "03/07/1995"}));
}

TEST_F(ComboFillTest, WithoutClearingTheItemsAreAppended) {
  HWND combo = ComboBox();
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>("first"));
  ASSERT_EQ(DB_COLUMNTOCOMBOBOX(user_, sites_, "DESCRIPTIO", combo, 0), 1);
  EXPECT_EQ(Items(combo), (Texts{"first", "Alpha", "Beta", "Gamma"}));
}

TEST_F(ComboFillTest, AnUnknownColumnIsRefusedWithoutTouchingTheComboBox) {
  HWND combo = ComboBox();
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>("kept"));
  ControlSpy spy(combo);
  EXPECT_EQ(DB_COLUMNTOCOMBOBOX(user_, sites_, "NOPE", combo, 1), 0);
  EXPECT_EQ(TakeMessages(), Messages{"Column \"NOPE\" does not exist in the table."});
  // The column is looked up before the combo box is cleared, although clearing was asked for.
  EXPECT_TRUE(spy.messages().empty());
  EXPECT_EQ(Items(combo), Texts{"kept"});
}

TEST_F(ComboFillTest, MemoAndBinaryColumnsAreRefused) {
  const K8TABLE notes = Open("Notes");
  HWND combo = ComboBox();
  ControlSpy spy(combo);
  EXPECT_EQ(DB_COLUMNTOCOMBOBOX(user_, notes, "BODY", combo, 1), 0);
  EXPECT_EQ(DB_COLUMNTOCOMBOBOX(user_, notes, "DATA", combo, 1), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"\"DB_ColumnToComboBox\" cannot display Memo fields.",
                                      "\"DB_ColumnToComboBox\" cannot display Binary fields."}));
  // Has to be checked before the successful fill below, which does send messages.
  EXPECT_TRUE(spy.messages().empty());
  // Another column of the same table is shown.
  ASSERT_EQ(DB_COLUMNTOCOMBOBOX(user_, notes, "NAME", combo, 1), 1);
  EXPECT_EQ(Items(combo), Texts{"first"});
}

TEST_F(ComboFillTest, AComboBoxThatRefusesAnItemFailsTheCall) {
  HWND combo = ComboBox();
  ControlSpy spy(combo);
  spy.RefuseAdditionsAfter(1);
  EXPECT_EQ(DB_COLUMNTOCOMBOBOX(user_, sites_, "DESCRIPTIO", combo, 1), 0);
  EXPECT_EQ(TakeMessages(),
            Messages{"\"DB_ColumnToComboBox\": the combo box cannot take more items."});
  EXPECT_EQ(Items(combo), Texts{"Alpha"});
}

}  // namespace
}  // namespace k8test
