// A derived table over two base tables, built by hand with an operator cursor of the test's own
// (each row of People paired with the first row of Codes): what the operator cursor interface
// gives every operator — opening and closing both operands, column bindings to the operand
// tables, references of both operands, the derived table's refusals, ordering by the left
// table's indexes, and a partner side without a current row.
#include "catalog/catalog_loading.h"
#include "query/operator_cursor.h"
#include "query/table_cursor.h"
#include "tables_fixture.h"

namespace k8test {
namespace {

using k8::catalog::TableDefinition;
using k8::query::Cursor;
using k8::query::NavigationMode;

// Each row of the left operand with the first row of the right one.
class FirstPartnerCursor final : public k8::query::OperatorCursor {
 public:
  // Takes ownership of both operands; the caller's pointers are empty afterwards.
  FirstPartnerCursor(std::unique_ptr<Cursor> left, std::unique_ptr<Cursor> right)
      : OperatorCursor(3, nullptr, std::move(left), std::move(right)) {}

  // Clones the operands too, so a copy moves on its own rows without moving those of the original.
  std::unique_ptr<Cursor> Clone() const override {
    return std::make_unique<FirstPartnerCursor>(CloneLeft(), CloneRight());
  }
  // Passes the search to the operand that owns the index and leaves the other one where it stands.
  // An index that is not the left table's goes to the right operand without a further question.
  bool KeySearch(k8::Session& session, NavigationMode mode, k8::query::SearchKey key,
                 const k8::catalog::Index& index, bool checkLock, bool* found) override {
    Cursor& driver = left().OwnsIndex(index) ? left() : *right();
    return driver.KeySearch(session, mode, key, index, checkLock, found);
  }

 protected:
  // The order applies to the left operand alone; the right one is sent to its first row without an
  // order. The return value tells of failure and found tells of a row, so the end of the table is
  // true with found false.
  bool FilteredNavigate(k8::Session& session, const k8::catalog::Index* order,
                        NavigationMode mode, bool* found) override {
    bool onRow = false;
    if (!left().Navigate(session, order, mode, &onRow)) return false;
    // If the left side has no row, the right one is not moved. If it has one, the right side's
    // answer replaces onRow, so an empty right table means that no pair is found.
    if (onRow && !right()->Navigate(session, nullptr, NavigationMode::kFirst, &onRow)) {
      return false;
    }
    *found = onRow;
    return true;
  }
};

// Fills People and Codes, closes them, and then builds the derived table View by hand in the
// loaded catalog.
class DerivedCursorTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF people = Table(catalog, "People", "PEOPLE.DBF", "PEOP");
      Column(people, "ID", K8Column_Character, 6);
      Column(people, "NAME", K8Column_Character, 20);
      Column(people, "AGE", K8Column_Numeric, 6, 1);
      Column(people, "CITY", K8Column_Character, 12);
      ASSERT_EQ(DB_DEFINEPK(user_, people, "ID"), 1);
      // An order that the base table could serve; through View it is refused, because CITY is
      // hidden there.
      ASSERT_EQ(DB_DEFINEINDEX(user_, people, "NAME + CITY"), 1);
      ASSERT_EQ(DB_DEFINEINDEX(user_, people, "AGE"), 1);
      const K8TDEF codes = Table(catalog, "Codes", "CODES.DBF", "CODE");
      Column(codes, "CODE", K8Column_Character, 10);
      // The columns of Codes cover three kinds of default: "none" is usable, RANK has none, and
      // "x1" in BAD is not a number.
      Column(codes, "NAME", K8Column_Character, 8, 0, "none");
      Column(codes, "RANK", K8Column_Numeric, 3);
      Column(codes, "BAD", K8Column_Numeric, 3, 0, "x1");
      ASSERT_EQ(DB_DEFINEPK(user_, codes, "CODE"), 1);
    });
    const K8TABLE people = Open("People");
    // The rows are not added in key order, and the ages give a third order: P3, P1, P2 as added,
    // P1, P2, P3 by key, and P2, P3, P1 by age. A result therefore shows which order was followed.
    for (const auto& [id, name, age] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"P3", "Cy", "40.0"}, {"P1", "Al", "50.5"}, {"P2", "Bea", "30.0"}}) {
      AddRow(people, {{"ID", id}, {"NAME", name}, {"AGE", age}, {"CITY", "Rome"}});
    }
    ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
    const K8TABLE codes = Open("Codes");
    AddRow(codes, {{"CODE", "C2"}, {"NAME", "second"}, {"RANK", "2"}});
    // C1 is added last but comes first by key, so a pairing with C1 shows that the right operand's
    // first row is taken by key.
    AddRow(codes, {{"CODE", "C1"}, {"NAME", "first"}, {"RANK", "1"}});
    ASSERT_EQ(DB_CLOSETABLE(user_, codes), 1);
    MakeView();
    TakeMessages();
  }

  // The derived table View: every column of both, the visible ones ID, People's NAME, AGE and
  // the Codes columns.
  void MakeView() {
    // The table is created over People alone. The columns and the cursor are then replaced in the
    // definition, which must be done before View is opened.
    ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "View", "People"), 1) << Joined(TakeMessages());
    using k8::catalog::CatalogsSearched;
    TableDefinition* view =
        k8::catalog::FindTableInLoadedCatalogs(session(), "View", CatalogsSearched::kOpened);
    const TableDefinition* people =
        k8::catalog::FindTableInLoadedCatalogs(session(), "People", CatalogsSearched::kOpened);
    const TableDefinition* codes =
        k8::catalog::FindTableInLoadedCatalogs(session(), "Codes", CatalogsSearched::kOpened);
    // Stops MakeView before any of the three pointers is followed.
    ASSERT_TRUE(view && people && codes);
    // Copies pointers, so View shares the column objects with the base tables' definitions and
    // does not have columns of its own.
    view->columns = people->columns;
    view->columns.insert(view->columns.end(), codes->columns.begin(), codes->columns.end());
    // Hides CITY but leaves both NAME columns visible, which gives the tests one hidden and one
    // ambiguous name. The visible order is ID, NAME, AGE, CODE, NAME, RANK, BAD.
    for (k8::catalog::Column* column : view->columns) {
      if (column->Name() != "CITY") view->visibleColumns.push_back(column);
    }
    // People is the left operand, so it decides the order of the rows and the first part of a row
    // reference.
    view->cursorPrototype = std::make_unique<FirstPartnerCursor>(
        std::make_unique<k8::query::TableCursor>(*people),
        std::make_unique<k8::query::TableCursor>(*codes));
  }

  std::string Reference(K8TABLE table) {
    // Filled with a byte other than zero, so the zero found below is the one DB_MAKEROWREF wrote.
    // Without it the whole buffer would be returned and the comparison would fail.
    std::string buffer(static_cast<size_t>(DB_GETREFSIZE(user_, table)), '\x7f');
    EXPECT_EQ(DB_MAKEROWREF(user_, table, buffer.data()), 1);
    return buffer.substr(0, buffer.find('\0'));
  }
};

TEST_F(DerivedCursorTest, RowsComeFromTheOperandsThroughTheColumnBindings) {
  const K8TABLE view = Open("View");
  std::vector<std::string> seen;
  uint8_t found = 0;
  // The loop ends through found, not through the return values, so a failing call shows up as a
  // wrong list of rows.
  for (DB_GETFIRSTROW(user_, view, &found); found; DB_GETNEXTROW(user_, view, &found)) {
    // The two NAME columns are read with their table names, since the bare name would be refused.
    // The spelling "codes.name" shows that upper and lower case do not matter.
    seen.push_back(Text(view, "ID") + "/" + Text(view, "People.NAME") + "/" + Text(view, "CODE") +
                   "/" + Text(view, "codes.name"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"P1/Al/C1/first", "P2/Bea/C1/first",
                                            "P3/Cy/C1/first"}));
  // The positions count the visible columns only: CITY is not one of them.
  char buffer[32] = {};
  // ID, NAME and AGE are 1 to 3, so 4 is CODE; if CITY counted, 4 would give "Rome". The loop has
  // run past the last row of People, but the right operand was not moved then and still stands on
  // C1.
  ASSERT_EQ(DB_GETTEXT_POS(user_, view, 4, buffer), 1);
  EXPECT_STREQ(buffer, "C1");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Instance(view).currentKey.empty());
}

TEST_F(DerivedCursorTest, ColumnNamesOfBothTablesAreFoundOnlyWhenUnambiguousAndVisible) {
  const K8TABLE view = Open("View");
  char buffer[32];
  EXPECT_EQ(DB_GETTEXT(user_, view, "NAME", buffer), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Column name \"NAME\" is ambiguous (two or more columns in the table have "
                      "the same name. Use the \"TableName . ColumnName\" format.",
                      "Column \"NAME\" does not exist in the table.", "Error in \"DB_GetText\"."}));
  // CITY exists in one base table alone, so it is not ambiguous; being hidden is enough to get the
  // message for an unknown column.
  EXPECT_EQ(DB_GETTEXT(user_, view, "CITY", buffer), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Column \"CITY\" does not exist in the table.",
                                      "Error in \"DB_GetText\"."}));
  // People has an index on exactly these columns, so the refusal comes from the hidden column and
  // not from a missing index.
  EXPECT_EQ(DB_SETORDER(user_, view, "People.NAME + CITY"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Column \"CITY\" in order specification does not exist in the table "
                      "\"View\".",
                      "Error in \"DB_SetOrder\"."}));
}

TEST_F(DerivedCursorTest, TheOrderUsesTheIndexesOfTheLeftTable) {
  const K8TABLE view = Open("View");
  ASSERT_EQ(DB_SETORDER(user_, view, "AGE"), 1) << Joined(TakeMessages());
  std::vector<std::string> ids;
  uint8_t found = 0;
  // Goes backwards through the ages 50.5, 40.0 and 30.0. Backwards by primary key the list would
  // be P3, P2, P1, so the two orders cannot be confused.
  for (DB_GETLASTROW(user_, view, &found); found; DB_GETPREVROW(user_, view, &found)) {
    ids.push_back(Text(view, "ID"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"P1", "P3", "P2"}));
}

TEST_F(DerivedCursorTest, AReferenceHoldsTheKeysOfBothOperands) {
  const K8TABLE view = Open("View");
  // The width of People's ID, the width of Codes' CODE, and one for the closing zero.
  EXPECT_EQ(DB_GETREFSIZE(user_, view), 6 + 10 + 1);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETLASTROW(user_, view, &found), 1);
  const std::string last = Reference(view);
  // Each key is padded to its column's width, "P3" to 6 and "C1" to 10 characters, so the second
  // key begins at a fixed place.
  EXPECT_EQ(last, "P3    C1        ");
  // Moves away from the last row, so the search by reference has to move the cursors itself.
  ASSERT_EQ(DB_GETFIRSTROW(user_, view, &found), 1);
  // The right part names the other Codes row: both operands move.
  ASSERT_EQ(DB_GETROWBYREF(user_, view, "P2    C2        "), 1) << Joined(TakeMessages());
  EXPECT_EQ(Text(view, "ID"), "P2");
  // Plain navigation would pair P2 with C1. Getting C2 shows that a reference places the right
  // operand by its own key.
  EXPECT_EQ(Text(view, "CODE"), "C2");
  // P2 exists and C9 does not: one key without a row is enough to refuse the whole reference.
  EXPECT_EQ(DB_GETROWBYREF(user_, view, "P2    C9        "), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Could not find a row in the table that matches the reference.",
                      "Error in \"DB_GetRowByRef\"."}));
}

TEST_F(DerivedCursorTest, ADerivedTableRefusesCountsAndRowChanges) {
  const K8TABLE view = Open("View");
  int32_t count = 5;
  EXPECT_EQ(DB_GETNUMROWS(user_, view, &count), 0);
  // A refused count overwrites the caller's value with -1, here the 5 set before.
  EXPECT_EQ(count, -1);
  EXPECT_EQ(DB_BUFFERADD(user_, view), 0);
  EXPECT_EQ(DB_BUFFERUPDATE(user_, view), 0);
  // The messages are taken once for all three calls, so they stand in the order of the calls, each
  // refusal followed by the name of its function.
  EXPECT_EQ(TakeMessages(),
            (Messages{"Operation not allowed on derived tables.", "Error in \"DB_GetNumRows\".",
                      "Adding rows to derived tables is not allowed.",
                      "Error in \"DB_BufferAdd\".",
                      "Updating rows in derived tables is not allowed.",
                      "Error in \"DB_BufferUpdate\"."}));
}

TEST_F(DerivedCursorTest, APartnerWithoutCurrentRowReadsItsDefaults) {
  const K8TABLE view = Open("View");
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, view, &found), 1);
  // RANK belongs to Codes, so its binding leads to the right operand's cursor. Marking that cursor
  // leaves the People side untouched.
  Binding(view, "RANK")->baseCursor->SetNoCurrentRow(true);
  EXPECT_EQ(Text(view, "Codes.NAME"), "none");
  // A column without a default reads as an empty text, and below as zero when it is asked for as a
  // number.
  EXPECT_EQ(Text(view, "RANK"), "");
  int32_t value = 9;
  ASSERT_EQ(DB_GETINT(user_, view, "RANK", &value), 1);
  EXPECT_EQ(value, 0);
  K8Real real{};
  // Set to something other than zero, so the check shows that the call wrote the value.
  real.b[0] = 0x55;
  ASSERT_EQ(DB_GETREAL(user_, view, "RANK", &real), 1);
  EXPECT_EQ(real.b[0], 0);
  // A default is converted like a stored value, so one that is not a number makes the call fail
  // even though no row is read.
  EXPECT_EQ(DB_GETINT(user_, view, "BAD", &value), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"The column default value \"x1\" is not a valid numeric value.",
                      "Error in \"DB_GetInt\"."}));
  // The left side still has its row.
  EXPECT_EQ(Text(view, "ID"), "P1");
  // The next navigation of that cursor clears the mark.
  ASSERT_EQ(DB_GETNEXTROW(user_, view, &found), 1);
  // FirstPartnerCursor moves the right operand to its first row on each step that finds a left
  // row, and this move makes Codes readable again.
  EXPECT_EQ(Text(view, "Codes.NAME"), "first");
}

TEST_F(DerivedCursorTest, ClosingReleasesBothOperandsAndTheTableOpensAgain) {
  K8TABLE view = Open("View");
  ASSERT_EQ(DB_CLOSETABLE(user_, view), 1);
  // The base tables are free for instances of their own.
  const K8TABLE people = Open("People");
  const K8TABLE codes = Open("Codes");
  EXPECT_NE(people, 0);
  EXPECT_NE(codes, 0);
  // View is opened again while both base tables are still open, so its operands must not depend on
  // having those tables to themselves.
  view = Open("View");
  uint8_t found = 0;
  ASSERT_EQ(DB_GETLASTROW(user_, view, &found), 1);
  EXPECT_EQ(Text(view, "ID"), "P3");
}

}  // namespace
}  // namespace k8test
