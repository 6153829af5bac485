// Adding, updating and deleting rows: where the cursor stands afterwards, AutoKey values, the
// walks over a condition, derived tables, the handle checks, and rows linked to themselves.
#include <string>
#include <vector>

#include "catalog/catalog_loading.h"
#include "query/table_cursor.h"
#include "rowchanges_fixture.h"

namespace k8test {
namespace {

// Runs the exported add, update and delete calls on table files in a private directory, then
// checks the cursor, the stored rows and the reported messages. Single-row changes act on the
// current row, so a test first moves there with GoTo or relies on the row it has just changed.
// Text reads that row back, while AllRows walks the whole table and so loses the position. SetUp
// fills the shop and empties the message record, because later comparisons are exact. The fixtures
// further down replace or extend this shop for an empty table, a derived table and a table linked
// to itself.
class RowsTest : public RowChangeTest {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    // The first options belong to People's key to Types, the second to Orders' key to People.
    // Deleting a person therefore takes the orders along, and a changed person ID is carried into
    // them.
    MakeShop(kUpdateCascades | kDeleteRefused, kUpdateCascades | kDeleteCascades);
    AddShopRows();
    TakeMessages();
  }
};

TEST_F(RowsTest, AnAddedRowIsTheCurrentRowAndTheWalkGoesOnFromIt) {
  // Set before the add, since the row expected next depends on it: in primary key order P5 would
  // be the last row and nothing would follow.
  ASSERT_EQ(DB_SETORDER(user_, people_, "NAME"), 1);
  Add(people_, "ID = ^P5^, NAME = ^Bea^, TYPE_ID = ^MAIL^");
  EXPECT_EQ(Text(people_, "ID"), "P5");
  uint8_t found = 0;
  ASSERT_EQ(DB_GETNEXTROW(user_, people_, &found), 1);
  ASSERT_EQ(found, 1);
  // Ann, Bea, Bob, Cy, Di in name order.
  EXPECT_EQ(Text(people_, "NAME"), "Bob");
}

TEST_F(RowsTest, AutoKeyValuesFollowOneAnotherAndAreKeptInTheFile) {
  // AllRows reads in the order of ID + LINE, which here is also the order of adding (P1/1, P1/2,
  // P3/1), so the serials come out ascending.
  Rows serials = AllRows(orders_, {"SERIAL"});
  EXPECT_EQ(serials, (Rows{{"1"}, {"2"}, {"3"}}));
  // Closing and opening again makes the next number depend on what was kept, not on the state of
  // the open table.
  ASSERT_EQ(DB_CLOSETABLE(user_, orders_), 1);
  orders_ = Open("Orders");
  Add(orders_, "ID = ^P2^, LINE = 1");
  EXPECT_EQ(Text(orders_, "SERIAL"), "4");
  // A refused row does not write the counter back.
  EXPECT_EQ(DB_ADDROW(user_, orders_, "ID = ^P2^, LINE = 1"), 0);
  TakeMessages();
  ASSERT_EQ(DB_CLOSETABLE(user_, orders_), 1);
  orders_ = Open("Orders");
  // LINE = 2 makes the key unique again. The last stored serial is 4, so 5 is expected; a 6 would
  // mean that the refused row had used up a number.
  Add(orders_, "ID = ^P2^, LINE = 2");
  EXPECT_EQ(Text(orders_, "SERIAL"), "5");
}

TEST_F(RowsTest, AnUpdatedRowStaysCurrentAndItsNewKeyIsTheOneCascadedNext) {
  GoTo(people_, "ID = ^P1^");
  ASSERT_EQ(DB_UPDATEROW(user_, people_, "ID = ^Q1^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(Text(people_, "NAME"), "Ann");
  // Without moving: the row's key is now Q1, and its orders follow again.
  ASSERT_EQ(DB_UPDATEROW(user_, people_, "ID = ^R1^"), 1) << Joined(TakeMessages());
  // P1's two orders have gone from P1 to Q1 to R1. Had the second update still looked for P1, they
  // would have stayed at Q1.
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE"}), (Rows{{"P3", "1"}, {"R1", "1"}, {"R1", "2"}}));
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P2"}, {"P3"}, {"P4"}, {"R1"}}));
}

TEST_F(RowsTest, ADeletionStandsOnTheFollowingRow) {
  GoTo(people_, "ID = ^P2^");
  uint8_t found = 0;
  ASSERT_EQ(DB_DELETEROW(user_, people_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(found, 1);
  // P3 is the next row in primary key order, and it is current without any further move.
  EXPECT_EQ(Text(people_, "ID"), "P3");
  // The last row: found is false, and the result 1.
  GoTo(people_, "ID = ^P4^");
  // Preset to 1 so that the 0 checked below must have been written by the call.
  found = 1;
  ASSERT_EQ(DB_DELETEROW(user_, people_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(found, 0);
  // The _C form gives the flag as a 16-bit integer.
  GoTo(people_, "ID = ^P1^");
  // With -1 all 16 bits are set, so a call that wrote just one byte of the flag could not leave
  // the value 1.
  int16_t wide = -1;
  ASSERT_EQ(DB_DELETEROW_C(user_, people_, &wide), 1) << Joined(TakeMessages());
  EXPECT_EQ(wide, 1);
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P3"}}));
  // The cascade removed both orders of P1; the order of P3 remains because its person does.
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE"}), (Rows{{"P3", "1"}}));
}

TEST_F(RowsTest, DeleteRowsRemovesEveryMatchingRowAndNothingElse) {
  const FileBytes before = TableFiles();
  // Nobody lives in Madrid: matching no row counts as success and must leave the data and index
  // files byte for byte as they were.
  ASSERT_EQ(DB_DELETEROWS(user_, people_, "CITY = ^Madrid^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(TableFiles(), before);
  // Rome matches P1 and P3, the name Di matches P4. All three orders belong to P1 and P3, so the
  // cascade empties Orders as well.
  ASSERT_EQ(DB_DELETEROWS(user_, people_, "CITY = ^Rome^ .OR. NAME = ^Di^"), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P2"}}));
  EXPECT_EQ(AllRows(orders_, {"ID"}), Rows{});
  // Without a condition every row goes.
  ASSERT_EQ(DB_DELETEROWS(user_, people_, ""), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID"}), Rows{});
}

TEST_F(RowsTest, DeleteRowsSeeksWithTheConditionsIndex) {
  // Adjacent rows in the index of the condition: the walk must not skip the one after a
  // deleted row.
  Add(people_, "ID = ^P5^, NAME = ^Ann^, TYPE_ID = ^MAIL^");
  Add(people_, "ID = ^P6^, NAME = ^Ann^, TYPE_ID = ^MAIL^");
  // P1, P5 and P6 now share the name Ann. A walk that lost its place after a deletion would leave
  // one of them behind, for example P5.
  ASSERT_EQ(DB_DELETEROWS(user_, people_, "NAME = ^Ann^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P2"}, {"P3"}, {"P4"}}));
}

TEST_F(RowsTest, UpdateRowsChangesOnlyTheMatchingRows) {
  // P1 goes from 31 to 32 and P3 from 27 to 28; P2 has the default city Paris and P4 has Oslo, so
  // their ages stay.
  ASSERT_EQ(DB_UPDATEROWS(user_, people_, "CITY = ^Rome^", "AGE = AGE + 1"), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID", "AGE"}),
            (Rows{{"P1", "32.0"}, {"P2", "42.5"}, {"P3", "28.0"}, {"P4", "55.0"}}));
  const FileBytes before = TableFiles();
  ASSERT_EQ(DB_UPDATEROWS(user_, people_, "CITY = ^Madrid^", "AGE = 0"), 1);
  EXPECT_EQ(TableFiles(), before);
}

TEST_F(RowsTest, UpdateRowsChangesEachRowOnceWhenTheChangeMovesItInTheOrder) {
  // Each row moves to the end of the name order when it is updated.
  ASSERT_EQ(DB_SETORDER(user_, people_, "NAME"), 1);
  // The condition still holds after the change, so a walk that met a moved row again would add 100
  // twice, taking P1 from 31 to 231 instead of 131.
  ASSERT_EQ(DB_UPDATEROWS(user_, people_, "AGE > 0", "NAME = ^Z^ , AGE = AGE + 100"), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID", "AGE"}),
            (Rows{{"P1", "131.0"}, {"P2", "142.5"}, {"P3", "127.0"}, {"P4", "155.0"}}));
}

// Derives from the base fixture, not from RowsTest, so no shop exists and the test can define its
// own catalog.
class EmptyTableTest : public RowChangeTest {};

TEST_F(EmptyTableTest, AnUpdateOrADeletionNeedsACurrentRow) {
  MakeCatalog([&](K8CAT catalog) {
    const K8TDEF empty = Table(catalog, "Empty", "EMPTY.DBF", "EMPT");
    Column(empty, "CODE", kCharacter, 4);
    ASSERT_EQ(DB_DEFINEPK(user_, empty, "CODE"), 1);
  });
  const K8TABLE table = Open("Empty");
  EXPECT_EQ(DB_UPDATEROW(user_, table, "CODE = ^X^"), 0);
  EXPECT_EQ(TakeMessages(), (Messages{"There is no current row to update.",
                                      "Error in \"DB_UpdateRow\" for table \"Empty\"."}));
  // Preset to 1 to show that a failing deletion also clears the flag.
  uint8_t found = 1;
  EXPECT_EQ(DB_DELETEROW(user_, table, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(TakeMessages(), (Messages{"Error deleting row from physical file.",
                                      "Error in \"DB_DeleteRow\" for table \"Empty\"."}));
  int32_t count = -1;
  ASSERT_EQ(DB_GETNUMROWS(user_, table, &count), 1);
  EXPECT_EQ(count, 0);
}

TEST_F(RowsTest, ABadHandleIsRefusedByEveryRowChange) {
  // Emptied first because the test counts the boxes and looks at index 0.
  boxes_.clear();
  EXPECT_EQ(DB_ADDROW(0, people_, "ID = ^X^"), 0);
  // User handle 0 leads to no session and so to no warning procedure; the message is expected in a
  // message box instead.
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Invalid User handle.");
  EXPECT_EQ(boxes_.boxes()[0].caption, "K8DBN200 : DB_AddRow");
  // The copy keeps the old handle value after closing, giving a valid user with a table that is no
  // longer open.
  const K8TABLE closed = people_;
  ASSERT_EQ(DB_CLOSETABLE(user_, closed), 1);
  uint8_t found = 1;
  EXPECT_EQ(DB_UPDATEROW(user_, closed, "NAME = ^x^"), 0);
  EXPECT_EQ(DB_DELETEROW(user_, closed, &found), 0);
  EXPECT_EQ(DB_DELETEROWS(user_, closed, ""), 0);
  EXPECT_EQ(DB_UPDATEROWS(user_, closed, "", "NAME = ^x^"), 0);
  // One message for each of the four calls, in call order, without the second line naming a table
  // that other failures add.
  EXPECT_EQ(TakeMessages(),
            (Messages{
                "Error in \"DB_UpdateRow\" - invalid table handle or table is not open.",
                "Error in \"DB_DeleteRow\" - invalid table handle or table is not open.",
                "Error in \"DB_DeleteRows\" - invalid table handle or table is not open.",
                "Error in \"DB_UpdateRows\" - invalid table handle or table is not open."}));
}

// Keeps the filled shop, because the derived table takes its rows from People.
class DerivedRowsTest : public RowsTest {};

TEST_F(DerivedRowsTest, EveryChangeOfADerivedTableIsRefused) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "SHOP", "View", "People"), 1) << Joined(TakeMessages());
  using k8::catalog::CatalogsSearched;
  // Not const, unlike the pointer to People below, because the test fills in this definition in
  // place.
  k8::catalog::TableDefinition* view =
      k8::catalog::FindTableInLoadedCatalogs(session(), "View", CatalogsSearched::kOpened);
  const k8::catalog::TableDefinition* people =
      k8::catalog::FindTableInLoadedCatalogs(session(), "People", CatalogsSearched::kOpened);
  ASSERT_TRUE(view && people);
  // The derived table's rows are People's (its operator tree is one table cursor here).
  view->columns = people->columns;
  view->visibleColumns = people->columns;
  // Must be set before View is opened below, since GoTo then has to find P1 through it.
  view->cursorPrototype = std::make_unique<k8::query::TableCursor>(*people);
  ASSERT_EQ(DB_CLOSETABLE(user_, people_), 1);
  const K8TABLE table = Open("View");
  GoTo(table, "ID = ^P1^");
  const FileBytes before = TableFiles();
  uint8_t found = 0;
  EXPECT_EQ(DB_ADDROW(user_, table, "ID = ^P9^"), 0);
  EXPECT_EQ(DB_UPDATEROW(user_, table, "NAME = ^x^"), 0);
  EXPECT_EQ(DB_DELETEROW(user_, table, &found), 0);
  // The empty condition reaches rows, so the refusal occurs; the same goes for P2 in the next
  // call.
  EXPECT_EQ(DB_UPDATEROWS(user_, table, "", "NAME = ^x^"), 0);
  EXPECT_EQ(DB_DELETEROWS(user_, table, "ID = ^P2^"), 0);
  EXPECT_EQ(DB_BUFFERADD(user_, table), 0);
  EXPECT_EQ(DB_BUFFERUPDATE(user_, table), 0);
  // Seven calls with two messages each, in call order. The summaries of the two buffer calls carry
  // no table name.
  EXPECT_EQ(TakeMessages(),
            (Messages{"Adding rows to derived tables is not allowed.",
                      "Error in \"DB_AddRow\" for table \"View\".",
                      "Update operations are not allowed on derived tables.",
                      "Error in \"DB_UpdateRow\" for table \"View\".",
                      "Deleting rows from derived tables is not allowed.",
                      "Error in \"DB_DeleteRow\" for table \"View\".",
                      "Update operations are not allowed on derived tables.",
                      "Error in \"DB_UpdateRows\" for table \"View\".",
                      "Deleting rows from derived tables is not allowed.",
                      "Error in \"DB_DeleteRows\" for table \"View\".",
                      "Adding rows to derived tables is not allowed.", "Error in \"DB_BufferAdd\".",
                      "Updating rows in derived tables is not allowed.",
                      "Error in \"DB_BufferUpdate\"."}));
  EXPECT_EQ(TableFiles(), before);
  // A condition that reaches no row deletes nothing and succeeds.
  EXPECT_EQ(DB_DELETEROWS(user_, table, "ID = ^P9^"), 1);
}

// Staff: ID C 4 (primary key), BOSS C 4 referencing Staff itself (nulls allowed).
class LinkedToItselfTest : public RowChangeTest {
 protected:
  // Adds kNullsAllowed to whatever options the test passes, so that a row without a boss can be
  // stored. bossDefault is the value that the set-default options put into BOSS.
  void MakeStaff(uint16_t options, const char* bossDefault) {
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF staff = Table(catalog, "Staff", "STAFF.DBF", "STAF");
      Column(staff, "ID", kCharacter, 4);
      Column(staff, "BOSS", kCharacter, 4, 0, bossDefault);
      ASSERT_EQ(DB_DEFINEPK(user_, staff, "ID"), 1);
      ASSERT_EQ(DB_DEFINEFK(user_, staff, "BOSS", "Staff", options | kNullsAllowed), 1);
    });
    staff_ = Open("Staff");
  }
  K8TABLE staff_ = 0;
};

TEST_F(LinkedToItselfTest, ACascadeThroughACycleEnds) {
  MakeStaff(kDeleteCascades | kUpdateCascades, "");
  // A names B before B exists, and the add is expected to succeed with kNullsAllowed in force; a
  // cycle could not be built row by row otherwise.
  Add(staff_, "ID = ^A^, BOSS = ^B^");
  Add(staff_, "ID = ^B^, BOSS = ^A^");
  Add(staff_, "ID = ^C^, BOSS = ^A^");
  Add(staff_, "ID = ^D^, BOSS = ^D^");
  Add(staff_, "ID = ^E^");
  GoTo(staff_, "ID = ^A^");
  uint8_t found = 0;
  // Deleting A takes B and C with it, and B's deletion leads back to A, where the cascade must
  // stop. D and E do not depend on A and stay.
  ASSERT_EQ(DB_DELETEROW(user_, staff_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(staff_, {"ID", "BOSS"}), (Rows{{"D", "D"}, {"E", ""}}));
  // A row that is its own boss.
  GoTo(staff_, "ID = ^D^");
  ASSERT_EQ(DB_DELETEROW(user_, staff_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(staff_, {"ID"}), (Rows{{"E"}}));
}

TEST_F(LinkedToItselfTest, ADefaultEqualToTheOldKeyEndsTheWalk) {
  MakeStaff(kDeleteSetsDefault | kUpdateSetsDefault, "X");
  // BOSS is not given, so it takes the default X and this row refers to itself too.
  Add(staff_, "ID = ^X^");
  Add(staff_, "ID = ^Y^, BOSS = ^X^");
  Add(staff_, "ID = ^Z^, BOSS = ^X^");
  GoTo(staff_, "ID = ^X^");
  uint8_t found = 0;
  // Y and Z get the default X, which equals the key being deleted, so they still match after the
  // change. A walk that kept seeking the first row with BOSS = X would not end.
  ASSERT_EQ(DB_DELETEROW(user_, staff_, &found), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(staff_, {"ID", "BOSS"}), (Rows{{"Y", "X"}, {"Z", "X"}}));
}

}  // namespace
}  // namespace k8test
