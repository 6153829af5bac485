// The index order (DB_SETORDER), row references and the current key.
#include "navigation_model.h"

namespace k8test {
namespace {

// Each test compares a walk over the table the base class filled with the same rows sorted in
// memory by Ordered(), so the expected order never comes from the index under test.
class OrderTest : public NavigationModelTest {
 protected:
  // Starts at the first row, so the earlier position does not matter, and leaves the table past
  // its last row. The return codes are not looked at: the walk ends when found is 0, and found
  // starts at 0 so that a failing first call yields an empty list.
  std::vector<std::string> ForwardIds() {
    std::vector<std::string> ids;
    uint8_t found = 0;
    for (DB_GETFIRSTROW(user_, table_, &found); found; DB_GETNEXTROW(user_, table_, &found)) {
      ids.push_back(Text(table_, "ID"));
    }
    return ids;
  }
};

TEST_F(OrderTest, TheIndexMustHaveExactlyTheColumnsInTheirOrder) {
  ASSERT_EQ(DB_SETORDER(user_, table_, " NAME +  CITY "), 1) << Joined(TakeMessages());
  EXPECT_EQ(ForwardIds(), Ids(Ordered(ByNameCity)));
  ASSERT_EQ(DB_SETORDER(user_, table_, "People.AGE"), 1) << Joined(TakeMessages());
  EXPECT_EQ(ForwardIds(), Ids(Ordered(ByAge)));

  // Three near misses of the NAME+CITY index just accepted: the columns swapped, only the leading
  // column, and one column too many.
  for (const char* refused : {"CITY+NAME", "NAME", "NAME + CITY + AGE"}) {
    EXPECT_EQ(DB_SETORDER(user_, table_, refused), 0);
    EXPECT_EQ(TakeMessages(),
              (Messages{"The order expression \"" + std::string(refused) +
                            "\" cannot be satisfied by an existing index in the table \"People\".",
                        "Error in \"DB_SetOrder\"."}));
  }
  // The refusals changed nothing.
  EXPECT_EQ(ForwardIds(), Ids(Ordered(ByAge)));
}

TEST_F(OrderTest, AnUnknownColumnIsNamed) {
  EXPECT_EQ(DB_SETORDER(user_, table_, "NAME + BOGUS"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Column \"BOGUS\" in order specification does not exist in the table "
                      "\"People\".",
                      "Error in \"DB_SetOrder\"."}));
}

TEST_F(OrderTest, AnEmptyOrderKeepsTheOrderTheRowsHad) {
  ASSERT_EQ(DB_SETORDER(user_, table_, "AGE"), 1);
  ASSERT_EQ(DB_SETORDER(user_, table_, ""), 1);
  EXPECT_EQ(ForwardIds(), Ids(Ordered(ByAge)));
  ASSERT_EQ(DB_SETORDER(user_, table_, nullptr), 1);
  EXPECT_EQ(ForwardIds(), Ids(Ordered(ByAge)));
  // The walk is still by AGE although orderIndex is null, so a null pointer here does not mean
  // that rows come in record order.
  EXPECT_EQ(Instance(table_).orderIndex, nullptr);
}

TEST_F(OrderTest, ChangingTheOrderDoesNotMoveTheCurrentRow) {
  // Several rows can share an age. Ordered() sorts stably over rows kept in record order, which
  // settles such ties, so the successor expected below is a definite row.
  const std::vector<ModelRow> byAge = Ordered(ByAge);
  const ModelRow& row = byAge[byAge.size() / 2];
  // The row is fetched before the order changes. The next step must then go to its neighbour by
  // AGE, not to its neighbour by ID.
  ASSERT_EQ(DB_GETROWBYREF(user_, table_, PadRight(row.id, 6).c_str()), 1);
  ASSERT_EQ(DB_SETORDER(user_, table_, "AGE"), 1);
  EXPECT_EQ(Text(table_, "ID"), row.id);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETNEXTROW(user_, table_, &found), 1);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(Text(table_, "ID"), byAge[byAge.size() / 2 + 1].id);
}

TEST_F(OrderTest, TheCurrentKeyFollowsEveryPositioning) {
  uint8_t found = 0;
  ASSERT_EQ(DB_GETLASTROW(user_, table_, &found), 1);
  // No order has been set here, and the last row is the one with the highest ID: an opened table
  // is walked by its primary key.
  EXPECT_EQ(Instance(table_).currentKey, PadRight(Ordered(ByKey).back().id, 6));
  ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, table_, "NAME = ^Di^", &found), 1);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(Instance(table_).currentKey, PadRight(Text(table_, "ID"), 6));
  AddRow(table_, {{"ID", "NEW1"}});
  // The key is kept at the full width of ID, 6 characters, so "NEW1" carries two blanks.
  EXPECT_EQ(Instance(table_).currentKey, "NEW1  ");
}

class ReferenceTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF codes = Table(catalog, "Codes", "CODES.DBF", "CODE");
      Column(codes, "CODE", K8Column_Character, 10);
      Column(codes, "TEXT", K8Column_Character, 20);
      ASSERT_EQ(DB_DEFINEPK(user_, codes, "CODE"), 1);
      const K8TDEF visits = Table(catalog, "Visits", "VISITS.DBF", "VISI");
      Column(visits, "PERSON", K8Column_Character, 4);
      Column(visits, "DAY", K8Column_Date);
      Column(visits, "SEQ", K8Column_Numeric, 3);
      ASSERT_EQ(DB_DEFINEPK(user_, visits, "PERSON + DAY + SEQ"), 1);
    });
    codes_ = Open("Codes");
    visits_ = Open("Visits");
  }

  // The buffer is filled with a non-zero byte and is 8 bytes longer than asked for. The text
  // therefore ends where the call itself wrote the terminator; without one, find gives npos and
  // the filler shows up in the result.
  std::string MakeReference(K8TABLE table) {
    std::string buffer(static_cast<size_t>(DB_GETREFSIZE(user_, table)) + 8, '\x7f');
    DB_MAKEROWREF(user_, table, buffer.data());
    return buffer.substr(0, buffer.find('\0'));
  }

  K8TABLE codes_ = 0;
  K8TABLE visits_ = 0;
};

TEST_F(ReferenceTest, AReferenceIsThePrimaryKeyValue) {
  AddRow(codes_, {{"CODE", "AB"}, {"TEXT", "first"}});
  AddRow(codes_, {{"CODE", "CD"}, {"TEXT", "second"}});
  // Ten characters of CODE and one for the terminating zero.
  EXPECT_EQ(DB_GETREFSIZE(user_, codes_), 11);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, codes_, &found), 1);
  const std::string reference = MakeReference(codes_);
  EXPECT_EQ(reference, "AB        ");
  // Moves to the other row first, so that "first" can only be read if the reference really
  // repositions the table.
  ASSERT_EQ(DB_GETLASTROW(user_, codes_, &found), 1);
  ASSERT_EQ(DB_GETROWBYREF(user_, codes_, reference.c_str()), 1);
  EXPECT_EQ(Text(codes_, "TEXT"), "first");

  EXPECT_EQ(DB_GETROWBYREF(user_, codes_, "ZZ        "), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Could not find a row in the table that matches the reference.",
                      "Error in \"DB_GetRowByRef\"."}));
  // The cast gives both list elements the type const char*; a bare nullptr would leave the element
  // type undeducible.
  for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(DB_GETROWBYREF(user_, codes_, empty), 0);
    EXPECT_EQ(TakeMessages(),
              (Messages{"Reference string is empty.", "Error in \"DB_GetRowByRef\"."}));
  }
}

TEST_F(ReferenceTest, AReferenceOfSeveralColumnsFindsEachRow) {
  EXPECT_EQ(DB_GETREFSIZE(user_, visits_), 4 + 8 + 3 + 1);
  const std::vector<RowValues> rows = {
      {{"PERSON", "P1"}, {"DAY", "19940315"}, {"SEQ", "2"}},
      {{"PERSON", "P1"}, {"DAY", "19940315"}, {"SEQ", "1"}},
      {{"PERSON", "P2"}, {"DAY", "19931231"}, {"SEQ", "1"}},
      {{"PERSON", "P1"}, {"DAY", ""}, {"SEQ", "9"}},
  };
  std::vector<std::string> references;
  for (const RowValues& row : rows) {
    AddRow(visits_, row);
    // Works without a fetch because adding a row leaves the table positioned on it.
    references.push_back(MakeReference(visits_));
  }
  // Each part has its column's width: "P1" is filled to 4 on the right, the date takes 8 digits,
  // and "2" is filled to 3 on the left.
  EXPECT_EQ(references[0], "P1  19940315  2");
  // An empty date still takes its 8 blanks, so SEQ stays at the same offset.
  EXPECT_EQ(references[3], "P1  " + std::string(8, ' ') + "  9");
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(DB_GETROWBYREF(user_, visits_, references[i].c_str()), 1) << references[i];
    EXPECT_EQ(Text(visits_, "SEQ"), PadLeft(rows[i][2].second, 3));
    // SEQ alone does not identify the row, since the second and third rows both have 1; the record
    // number does.
    EXPECT_EQ(k8::RecordNumber(DataFile(visits_)), static_cast<int32_t>(i + 1));
  }
}

TEST_F(ReferenceTest, AClosedTableGivesNoReference) {
  AddRow(codes_, {{"CODE", "AB"}});
  ASSERT_EQ(DB_CLOSETABLE(user_, codes_), 1);
  // Filled beforehand to show that the failing call still empties the caller's buffer.
  char buffer[16] = "leftover";
  EXPECT_EQ(DB_MAKEROWREF(user_, codes_, buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(DB_GETREFSIZE(user_, codes_), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Error in \"DB_MakeRowRef\" - invalid table handle or table is not open.",
                      "Error in \"DB_GetRefSize\" - invalid table handle or table is not open."}));
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

class AddedRowTest : public NavigationModelTest {};

// After DB_BUFFERADD the cursor stands on the new row: the walk goes on from it in the order.
TEST_F(AddedRowTest, TheWalkContinuesFromANewRow) {
  ASSERT_EQ(DB_SETORDER(user_, table_, "NAME+CITY"), 1);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, table_, &found), 1);
  ModelRow added;
  added.id = "NEW";
  added.name = "Cy";
  added.city = "Oslo";
  added.age = "1.0";
  // rows_ keeps the deleted rows too, and they still occupy their records, so its size plus one is
  // the next record number.
  added.record = static_cast<int32_t>(rows_.size()) + 1;
  Add(added);
  const std::vector<ModelRow> ordered = Ordered(ByNameCity);
  size_t at = 0;
  while (ordered[at].id != "NEW") ++at;
  // Both neighbours are needed. This checks the one after; the one before exists as long as some
  // live row sorts below "Cy" and "Oslo", such as an "Al", otherwise at - 1 would wrap around.
  ASSERT_LT(at + 1, ordered.size());
  ASSERT_EQ(DB_GETNEXTROW(user_, table_, &found), 1);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(Text(table_, "ID"), ordered[at + 1].id);
  // The first step back returns to the new row, the second reaches the row before it.
  ASSERT_EQ(DB_GETPREVROW(user_, table_, &found), 1);
  ASSERT_EQ(DB_GETPREVROW(user_, table_, &found), 1);
  EXPECT_EQ(Text(table_, "ID"), ordered[at - 1].id);
}

}  // namespace
}  // namespace k8test
