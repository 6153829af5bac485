// DB_CREATESNAPSHOTTABLE and DB_ERASESNAPSHOTTABLE: the table made from an expression, its
// files made at the first open and deleted when it is erased.
#include <filesystem>

#include "transfer_fixture.h"

namespace k8test {
namespace {

constexpr uint16_t kDbase3 = 2;

// Works on the filled contacts and adds a way to read a table's column names, so that tests can
// check the layout a snapshot gets from its expression.
class SnapshotTest : public FilledTransferTest {
 protected:
  std::vector<std::string> ColumnNames(K8TABLE table) {
    std::vector<std::string> names;
    const int16_t count = DB_NUMCOLUMNS(user_, table);
    // Column numbers start at 1, so the loop includes count itself. A count of 0 or less gives an
    // empty list.
    for (int16_t i = 1; i <= count; ++i) {
      char name[64] = {};
      EXPECT_EQ(DB_COLUMNNAME(user_, table, i, name), 1);
      names.push_back(name);
    }
    return names;
  }
};

// Follows a snapshot through its life: defined in the catalog, given files by the first open,
// filled by a separate import, then erased and opened anew.
TEST_F(SnapshotTest, KeepsTheResultsKeyAndIsFilledByImportFrom) {
  ASSERT_EQ(DB_CREATESNAPSHOTTABLE(user_, "SHOP", "Young", "Contacts RESTRICT (AGE < 100)",
                                   kDbase3),
            1)
      << Joined(TakeMessages());
  EXPECT_FALSE(std::filesystem::exists(Path("Young.DBF")));
  const K8TABLE young = Open("Young");
  ASSERT_NE(young, 0);
  EXPECT_TRUE(std::filesystem::exists(Path("Young.DBF")));
  EXPECT_EQ(ColumnNames(young), (std::vector<std::string>{"NAME", "AGE", "BORN", "CITY", "ACTIVE"}));
  // Creating the snapshot takes over the structure only; the rows come with the import that
  // follows.
  EXPECT_EQ(RowCount(young), 0);
  ASSERT_EQ(DB_IMPORTFROM(user_, young, "SHOP", "Contacts RESTRICT (AGE < 100)"), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(AllRows(young, {"NAME", "AGE"}), (Rows{{"Ann", "7"}, {"Smith", "30"}}));
  // The key is the result's: a second copy of the same rows is refused.
  EXPECT_EQ(DB_IMPORTFROM(user_, young, "SHOP", "Contacts RESTRICT (AGE < 100)"), 0);
  // Takes away the messages of the refused import, so that they do not turn up in the output of
  // the next check.
  TakeMessages();

  // Erasing closes the instance and deletes the files; the next open starts empty.
  ASSERT_EQ(DB_ERASESNAPSHOTTABLE(user_, "Young"), 1) << Joined(TakeMessages());
  EXPECT_FALSE(std::filesystem::exists(Path("Young.DBF")));
  EXPECT_FALSE(std::filesystem::exists(Path("Young001.NDX")));
  // The name still opens, so the definition outlives the erase and only the files went. A new
  // handle is needed because the erase closed the instance behind young.
  const K8TABLE again = Open("Young");
  EXPECT_EQ(RowCount(again), 0);
}

TEST_F(SnapshotTest, ResultWithoutItsKeyGetsARowNumber) {
  ASSERT_EQ(DB_CREATESNAPSHOTTABLE(user_, "SHOP", "CityAges", "Contacts PROJECT (CITY, AGE)",
                                   kDbase3),
            1)
      << Joined(TakeMessages());
  const K8TABLE table = Open("CityAges");
  ASSERT_NE(table, 0);
  // The projection leaves out NAME, the key of Contacts, so K8_RowNo is appended. AGE precedes
  // CITY although the expression names CITY first: the columns keep their order in Contacts.
  EXPECT_EQ(ColumnNames(table), (std::vector<std::string>{"AGE", "CITY", "K8_RowNo"}));
  ASSERT_EQ(DB_IMPORTFROM(user_, table, "SHOP", "Contacts PROJECT (CITY, AGE)"), 1)
      << Joined(TakeMessages());
  EXPECT_EQ(RowCount(table), 3);
  // The expression has no K8_RowNo to copy; the numbers are given as the rows are added, from 1
  // upward.
  EXPECT_EQ(AllRows(table, {"K8_RowNo"}), (Rows{{"1"}, {"2"}, {"3"}}));
}

TEST_F(SnapshotTest, Refusals) {
  // Each case spoils one argument and keeps the others usable, so the expected message shows which
  // check refused the call.
  struct Case {
    const char* catalog;
    const char* table;
    const char* expression;
    uint16_t format;
    Messages messages;
  };
  const std::vector<Case> cases = {
      {"", "S", "Contacts", kDbase3,
       {"\"DB_CreateSnapshotTable\" must specify a catalog name."}},
      {"SHOP", nullptr, "Contacts", kDbase3,
       {"\"DB_CreateSnapshotTable\" must specify a table name."}},
      {"SHOP", "S", "", kDbase3,
       {"\"DB_CreateSnapshotTable\" must specify a relational expression."}},
      {"SHOP", "S", "Contacts", 3,
       {"\"DB_CreateSnapshotTable\" - Data Format must be K8Format_dBase3 or K8Format_dBase4."}},
      {"NONE", "S", "Contacts", kDbase3, {"Catalog \"NONE\" has not been loaded."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DB_CREATESNAPSHOTTABLE(user_, c.catalog, c.table, c.expression, c.format), 0);
    // The whole list is compared, so an extra message fails the case too. Taking the messages also
    // leaves none behind for the next case.
    EXPECT_EQ(TakeMessages(), c.messages) << c.messages.front();
  }
  // Stands outside the list of cases because only the last message is compared here, whatever the
  // expression itself reported before it.
  EXPECT_EQ(DB_CREATESNAPSHOTTABLE(user_, "SHOP", "S", "Nowhere RESTRICT (X = 1)", kDbase3), 0);
  EXPECT_EQ(TakeMessages().back(), "Invalid relational expression in \"DB_CreateSnapshotTable\".");
  // A name taken by a table of the catalog: the new table is refused and nothing stays.
  EXPECT_EQ(DB_CREATESNAPSHOTTABLE(user_, "SHOP", "Copies", "Contacts", kDbase3), 0);
  EXPECT_EQ(TakeMessages().back(), "Error in \"DB_CreateSnapshotTable\".");
  // The temporary table must not outlive a refused call, so opening it by name has to fail.
  EXPECT_EQ(DB_OPENTABLE(user_, "@@@K8@@5"), 0);
  TakeMessages();
}

// The call succeeds on an ordinary table but leaves its data file and its three rows alone. A name
// the catalog lacks gives 0.
TEST_F(SnapshotTest, ErasingAnOrdinaryTableDeletesNothing) {
  ASSERT_EQ(DB_ERASESNAPSHOTTABLE(user_, "Contacts"), 1) << Joined(TakeMessages());
  EXPECT_TRUE(std::filesystem::exists(Path("Contacts.DBF")));
  const K8TABLE contacts = Open("Contacts");
  EXPECT_EQ(RowCount(contacts), 3);
  EXPECT_EQ(DB_ERASESNAPSHOTTABLE(user_, "Nothing"), 0);
  EXPECT_EQ(TakeMessages(),
            (Messages{"Error in \"DB_EraseSnapshotTable\". Table does not exist in catalog."}));
}

}  // namespace
}  // namespace k8test
