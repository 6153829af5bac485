// DB_DATATOLISTBOX and DB_DATACOLTOCOMBOBOX: the temporary session "k8RDBMS@", the derived
// tables "K8@@K8@4" and "K8@@K8@5", the order clause, and the boxes a failing step shows.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "bindings/order_clause.h"
#include "bindings_fixture.h"

namespace k8test {
namespace {

using platform::HWND;
using Texts = std::vector<std::string>;

// The exports under test take a catalog name, its file and an expression, and do everything in a
// session of their own, while the fixture's session keeps BOOK open beside it. The tests therefore
// look at four things: the return value, the content of the control, the message boxes, and
// whether the temporary session has ended.
class DataFillTest : public BindingsTest {
 protected:
  int16_t ToList(const char* expression, HWND list, const char* tabStops = nullptr,
                 int16_t clear = 1) {
    return DB_DATATOLISTBOX("BOOK", CatalogFile().c_str(), expression, list, tabStops, clear);
  }
  // No session "k8RDBMS@" is left: a new one can be made.
  static bool TemporarySessionIsGone() {
    // DB_INIT refuses a user name that already has a session, so 0 means the name is still taken.
    // The probe is closed again because the next call needs the name.
    const K8USER probe = DB_INIT("k8RDBMS@", K8Init_SingleUser);
    if (probe == 0) return false;
    DB_EXIT(probe);
    return true;
  }
  // Gives one caption per box, so comparing with a list of one checks the number of boxes as well
  // as the title.
  static std::vector<std::string> Captions(const MessageBoxRecorder& boxes) {
    std::vector<std::string> captions;
    for (const auto& box : boxes.boxes()) captions.push_back(box.caption);
    return captions;
  }
};

TEST_F(DataFillTest, ListsTheRowsOfTheExpressionInATemporarySession) {
  MessageBoxRecorder boxes;
  HWND list = ListBox();
  ASSERT_EQ(ToList("SITES RESTRICT ( TYPE = 1 ) PROJECT ( DESCRIPTIO )", list), 1);
  // Both rows with TYPE 1 come in the order they were added, not by name.
  EXPECT_EQ(Lines(list), (Texts{"Gamma", "Beta"}));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(TemporarySessionIsGone());
  // The derived table went with the session; the caller's session saw nothing.
  EXPECT_EQ(DB_K8TABLEHANDLE("K8@@K8@4"), 0);
  EXPECT_EQ(TakeMessages(), Messages{});
}

TEST_F(DataFillTest, TheOrderClauseSetsTheOrder) {
  HWND list = ListBox();
  ASSERT_EQ(ToList("SITES PROJECT ( DESCRIPTIO, TYPE )", list), 1);
  // Without a clause this projection comes out by name. With ORDER (TYPE) below, Gamma and Beta
  // tie on 1 and keep the order they were added in, ahead of Alpha with 3.
  EXPECT_EQ(Lines(list), (Texts{"Alpha 3", "Beta 1", "Gamma 1"}));
  ASSERT_EQ(ToList("SITES PROJECT ( DESCRIPTIO, TYPE ) SET ORDER (TYPE)", list), 1);
  EXPECT_EQ(Lines(list), (Texts{"Gamma 1", "Beta 1", "Alpha 3"}));
}

TEST_F(DataFillTest, WithAnOrderClauseTheLiteralsAreCapitalisedToo) {
  HWND list = ListBox();
  // Names compare without regard to case, so the expression works as given.
  ASSERT_EQ(ToList("sites restrict ( descriptio = ^Alpha^ ) project ( descriptio )", list), 1);
  EXPECT_EQ(Lines(list), Texts{"Alpha"});
  // A literal that cannot be read as a number is quoted by the failure it causes, as the
  // expression holds it.
  MessageBoxRecorder boxes;
  // Without a clause the expression is passed on as typed. With one, SplitOrderClause capitalises
  // the whole remainder, literals included, so the second box quotes ABC.
  EXPECT_EQ(ToList("sites restrict ( type = ^abc^ )", list), 0);
  EXPECT_EQ(ToList("sites restrict ( type = ^abc^ ) set order (type)", list), 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_THAT(boxes.boxes()[0].text, ::testing::HasSubstr("\"abc\""));
  EXPECT_THAT(boxes.boxes()[1].text, ::testing::HasSubstr("\"ABC\""));
}

TEST_F(DataFillTest, TabStopsAndTheClearFlagArePassedOn) {
  HWND list = ListBox();
  platform::SendMessage(list, platform::LB_ADDSTRING, 0,
                        reinterpret_cast<platform::LPARAM>("first"));
  // Attached after "first" is added, so it records just what the export sends. It passes the
  // messages on, so the list still fills.
  ControlSpy spy(list);
  ASSERT_EQ(ToList("SITES PROJECT ( DESCRIPTIO, TYPE )", list, "40", 0), 1);
  EXPECT_EQ(Lines(list), (Texts{"first", "Alpha\t 3", "Beta\t 1", "Gamma\t 1"}));
  ASSERT_EQ(spy.Of({platform::LB_SETTABSTOPS}).size(), 1u);
  EXPECT_EQ(spy.Of({platform::LB_SETTABSTOPS})[0].tabStops, std::vector<int>{40});
}

TEST_F(DataFillTest, WorksWhileTheCallersSessionHasTheTableOpen) {
  const K8TABLE sites = Open("Sites");
  HWND list = ListBox();
  ASSERT_EQ(ToList("SITES PROJECT ( DESCRIPTIO )", list), 1);
  EXPECT_EQ(Lines(list), (Texts{"Alpha", "Beta", "Gamma"}));
  // The caller's handle must still work after the other session has opened and closed the same
  // table.
  uint8_t found = 0;
  EXPECT_EQ(DB_GETFIRSTROW(user_, sites, &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Text(sites, "DESCRIPTIO"), "Alpha");
}

TEST_F(DataFillTest, AFailingStepShowsItsBoxAtOnceAndEndsTheSession) {
  MessageBoxRecorder boxes;
  HWND list = ListBox();
  platform::SendMessage(list, platform::LB_ADDSTRING, 0,
                        reinterpret_cast<platform::LPARAM>("kept"));
  EXPECT_EQ(ToList("SITES RESTRICT ( NOPE = 1 )", list), 0);
  EXPECT_EQ(Captions(boxes), Texts{"RDBMS"});
  // The clear flag is 1, yet the old line stays: the expression fails before the list is touched.
  EXPECT_EQ(Lines(list), Texts{"kept"});
  EXPECT_TRUE(TemporarySessionIsGone());
}

TEST_F(DataFillTest, AMissingCatalogFileEndsTheSequenceAtTheFirstStep) {
  MessageBoxRecorder boxes;
  HWND list = ListBox();
  EXPECT_EQ(DB_DATATOLISTBOX("BOOK", dir_.file("NONE.SC").c_str(), "SITES", list, nullptr, 1),
            0);
  EXPECT_EQ(Captions(boxes), Texts{"RDBMS"});
  EXPECT_TRUE(TemporarySessionIsGone());
}

TEST_F(DataFillTest, AnOrderThatCannotBeSetFailsAndTheTableIsStillDropped) {
  MessageBoxRecorder boxes;
  HWND list = ListBox();
  // SITES itself can be evaluated, so the failure comes from the order step, before a row reaches
  // the list.
  EXPECT_EQ(ToList("SITES SET ORDER (NOPE)", list), 0);
  EXPECT_EQ(Captions(boxes), Texts{"RDBMS"});
  EXPECT_EQ(Lines(list), Texts{});
  EXPECT_TRUE(TemporarySessionIsGone());
}

TEST_F(DataFillTest, ARefusedTableIsReportedInTheTemporarySession) {
  MessageBoxRecorder boxes;
  HWND list = ListBox();
  EXPECT_EQ(ToList("NOTES", list), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // The text names DB_TableToListBox, the function that refuses the table, and not the export the
  // test calls.
  EXPECT_EQ(boxes.boxes()[0].text,
            "\"DB_TableToListBox\" does not support tables with Memo columns.");
}

TEST_F(DataFillTest, AnExistingTemporarySessionRefusesTheCall) {
  const K8USER other = DB_INIT("k8RDBMS@", K8Init_SingleUser);
  ASSERT_NE(other, 0);
  MessageBoxRecorder boxes;
  HWND list = ListBox();
  EXPECT_EQ(ToList("SITES", list), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "User \"k8RDBMS@\" already has a session.");
  // A result of 1 shows that the refused call did not end the session it found under its name.
  EXPECT_EQ(DB_EXIT(other), 1);
}

TEST_F(DataFillTest, ColumnToComboBoxFromAnExpression) {
  MessageBoxRecorder boxes;
  HWND combo = ComboBox();
  ASSERT_EQ(DB_DATACOLTOCOMBOBOX("BOOK", CatalogFile().c_str(), "SITES RESTRICT ( TYPE = 1 )",
                                 "Descriptio", combo, 1),
            1);
  EXPECT_EQ(Items(combo), (Texts{"Gamma", "Beta"}));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(TemporarySessionIsGone());
  EXPECT_EQ(DB_K8TABLEHANDLE("K8@@K8@5"), 0);
}

TEST_F(DataFillTest, ColumnToComboBoxOrderedAndRefused) {
  MessageBoxRecorder boxes;
  HWND combo = ComboBox();
  ASSERT_EQ(DB_DATACOLTOCOMBOBOX("BOOK", CatalogFile().c_str(), "SITES SET ORDER (TYPE)",
                                 "DESCRIPTIO", combo, 1),
            1);
  EXPECT_EQ(Items(combo), (Texts{"Gamma", "Beta", "Alpha"}));
  EXPECT_EQ(DB_DATACOLTOCOMBOBOX("BOOK", CatalogFile().c_str(), "NOTES", "BODY", combo, 1), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "\"DB_ColumnToComboBox\" cannot display Memo fields.");
  // The three items of the first call survive although clearing was asked for, so the memo column
  // is refused before the box is emptied.
  EXPECT_EQ(Items(combo).size(), 3u);
}

struct SplitCase {
  const char* given;
  const char* expression;
  const char* order;  // nullptr: no order
};

// Splitting is plain text work, so these cases need neither session nor window.
class OrderClauseTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(OrderClauseTest, SplitsOffTheClause) {
  const SplitCase& c = GetParam();
  const k8::bindings::SplitExpression split = k8::bindings::SplitOrderClause(c.given);
  EXPECT_EQ(split.expression, c.expression);
  // Asserted, not just expected, because the value is dereferenced below.
  ASSERT_EQ(split.order.has_value(), c.order != nullptr);
  if (c.order) {
    EXPECT_EQ(*split.order, c.order);
  }
}

// The clause is cut out where it stands and the blanks on both sides remain, so "A SET ORDER (LAST
// + first) PROJECT (X)" leaves two blanks after A. A match capitalises both parts. Two blanks
// between SET and ORDER, none at all, or a missing parenthesis make no clause, and the text then
// comes back in its own case.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderClauseTest,
    ::testing::Values(
        SplitCase{"A SET ORDER (NAME)", "A ", "NAME"},
        SplitCase{"list restrict ( x = ^a^ ) set order (name)", "LIST RESTRICT ( X = ^A^ ) ",
                  "NAME"},
        SplitCase{"A SET ORDER (LAST + first) PROJECT (X)", "A  PROJECT (X)", "LAST + FIRST"},
        SplitCase{"a set  order (n)", "a set  order (n)", nullptr},
        SplitCase{"a set order n", "a set order n", nullptr},
        SplitCase{"a set order (n", "a set order (n", nullptr},
        SplitCase{"a setorder (n)", "a setorder (n)", nullptr},
        SplitCase{"list restrict ( x = ^a^ )", "list restrict ( x = ^a^ )", nullptr}));

}  // namespace
}  // namespace k8test
