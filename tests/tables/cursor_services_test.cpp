// What the table cursor offers the row changes and derived tables: keeping the row's values
// while the data file moves, the link keys of a foreign key in both directions, and taking part
// in the session's transactions.
#include <filesystem>

#include "catalog/catalog_loading.h"
#include "query/table_cursor.h"
#include "values_fixture.h"

namespace k8test {
namespace {

using k8::query::TableCursor;

// The new values are put into the row buffer and no row is added, so moving to another row would
// lose them. SaveValues keeps them in the bindings and RestoreValues writes them back.
TEST_F(ValuesTest, SavedValuesComeBackAfterTheDataFileMoved) {
  AddItem({{"CODE", "A1"}, {"LABEL", "other"}});
  // Contains a zero byte, so a copy that treats the data as a C string would lose its end.
  std::vector<uint8_t> data = {1, 2, 3, 0, 5};
  ASSERT_EQ(DB_BUFFERCLEAR(user_, items_), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "CODE", "B1"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "LABEL", "kept"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "QTY", "3.5"), 1);
  ASSERT_EQ(DB_PUTDATE(user_, items_, "DUE", "20011231"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, items_, "NOTE", "kept memo"), 1);
  ASSERT_EQ(DB_PUTBINARY(user_, items_, "BLOB", data.data(), 5), 1);
  // The raw content of the field after the put. It is compared with the saved and the restored
  // content, so the test needs to know nothing of how binary data is stored.
  const std::string reference = DataFile(items_).FieldGet("BLOB");

  k8::query::Cursor& cursor = *Instance(items_).cursor;
  ASSERT_TRUE(cursor.SaveValues(session()));
  EXPECT_EQ(*Binding(items_, "LABEL")->bufferedValue, "kept");
  EXPECT_EQ(*Binding(items_, "BLOB")->bufferedValue, reference);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, items_, &found), 1);
  // Proves that the move really replaced the buffered values; otherwise the checks after the
  // restore would pass without it.
  ASSERT_EQ(Text(items_, "LABEL"), "other");
  ASSERT_TRUE(cursor.RestoreValues(session()));

  EXPECT_EQ(Text(items_, "CODE"), "B1");
  EXPECT_EQ(Text(items_, "LABEL"), "kept");
  // The number comes back in its padded form, eight characters wide, and not as the "3.5" that was
  // put.
  EXPECT_EQ(Text(items_, "QTY"), "     3.5");
  EXPECT_EQ(Text(items_, "DUE"), "20011231");
  EXPECT_EQ(Text(items_, "NOTE"), "kept memo");
  EXPECT_EQ(DataFile(items_).FieldGet("BLOB"), reference);
  // Restoring also empties the saved copies, so no binding keeps a value of an earlier row.
  for (const auto& binding : Instance(items_).bindings) EXPECT_FALSE(binding.bufferedValue);
}

// A parent table and a child table linked by a key of two columns, with one row each that match.
class LinkKeyTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF types = Table(catalog, "Types", "TYPES.DBF", "TYPE");
      Column(types, "KIND", K8Column_Character, 3);
      Column(types, "CODE", K8Column_Numeric, 4);
      Column(types, "TEXT", K8Column_Character, 10);
      // The key joins the columns at their full widths: KIND "AB " and CODE "  12" make "AB   12",
      // the text the tests expect.
      ASSERT_EQ(DB_DEFINEPK(user_, types, "KIND + CODE"), 1);
      const K8TDEF things = Table(catalog, "Things", "THINGS.DBF", "THIN");
      Column(things, "ID", K8Column_Character, 4);
      Column(things, "KIND", K8Column_Character, 3);
      Column(things, "CODE", K8Column_Numeric, 4);
      ASSERT_EQ(DB_DEFINEPK(user_, things, "ID"), 1);
      ASSERT_EQ(DB_DEFINEFK(user_, things, "KIND + CODE", "Types",
                            K8FK_UpdateRestrict | K8FK_DeleteRestrict),
                1);
    });
    types_ = Open("Types");
    things_ = Open("Things");
    AddRow(types_, {{"KIND", "AB"}, {"CODE", "12"}, {"TEXT", "parent"}});
    AddRow(things_, {{"ID", "T1"}, {"KIND", "AB"}, {"CODE", "12"}});
  }

  // Gives the cursor that stands on the table itself, which has the link and search methods. The
  // table must be open, since nothing is checked before the pointers are followed.
  TableCursor& CursorOf(K8TABLE table) {
    return *Instance(table).cursor->CursorForTable(*Instance(table).definition);
  }

  K8TABLE types_ = 0;
  K8TABLE things_ = 0;
};

// LinkKey works out the key from the current row of its own cursor and returns the index to search
// on the other side. The same link serves both directions.
TEST_F(LinkKeyTest, TheLinkIsFollowedFromAChildToItsParentAndBack) {
  const k8::catalog::TableDefinition& things = *Instance(things_).definition;
  const k8::catalog::TableDefinition& types = *Instance(types_).definition;
  // Has to hold before front() is used, which is undefined on an empty list.
  ASSERT_EQ(things.foreignKeys.size(), 1u);
  const k8::catalog::ForeignKey& link = *things.foreignKeys.front();

  // From the child row: its foreign key value, to search in the parent's primary-key index.
  const k8::catalog::Index* index = nullptr;
  std::string key;
  ASSERT_TRUE(CursorOf(things_).LinkKey(session(), link, &index, &key));
  EXPECT_EQ(index, types.primaryKeyIndex);
  EXPECT_EQ(key, "AB   12");
  bool found = false;
  // Index and key go unchanged from one table's cursor to the other's.
  ASSERT_TRUE(CursorOf(types_).KeySearch(session(), k8::query::NavigationMode::kFirst, key,
                                         *index, false, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(Text(types_, "TEXT"), "parent");

  // From the parent row: its primary-key value, to search in the foreign key's index.
  ASSERT_TRUE(CursorOf(types_).LinkKey(session(), link, &index, &key));
  // The child's own primary key is ID, so the way back needs the index that supports the foreign
  // key.
  EXPECT_EQ(index, link.supportingIndex);
  EXPECT_EQ(key, "AB   12");
  ASSERT_TRUE(CursorOf(things_).KeySearch(session(), k8::query::NavigationMode::kFirst, key,
                                          *index, false, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(Text(things_, "ID"), "T1");
}

// The index belongs to Things but the cursor to Types, so the search must refuse before it looks
// for the key.
TEST_F(LinkKeyTest, ASearchWithAnIndexOfAnotherTableIsAnInternalFailure) {
  const k8::catalog::Index& foreign = *Instance(things_).definition->primaryKeyIndex;
  // Starts as true, so the check below shows that the failing search wrote false.
  bool found = true;
  EXPECT_FALSE(CursorOf(types_).KeySearch(session(), k8::query::NavigationMode::kFirst, "T1",
                                          foreign, false, &found));
  EXPECT_FALSE(found);
  // The cursor is called without a DB_ function around it, so the test itself has the session
  // report its messages before they are taken.
  k8::Report(session());
  EXPECT_EQ(TakeMessages(),
            Messages{"FATAL ERROR 35 - please contact Tessel Technical Support."});
}

class TransactionTest : public ValuesTest {
 protected:
  // Starts at -1, so a failed count cannot pass for an empty table.
  int32_t Rows() {
    int32_t rows = -1;
    EXPECT_EQ(DB_GETNUMROWS(user_, items_, &rows), 1);
    return rows;
  }
};

TEST_F(TransactionTest, ATableOpenedBeforeTheTransactionTakesPart) {
  AddItem({{"CODE", "A1"}});
  ASSERT_EQ(DB_BEGINWORK(user_), 1) << Joined(TakeMessages());
  AddItem({{"CODE", "A2"}});
  // The row added inside the transaction is already counted by the session that added it.
  EXPECT_EQ(Rows(), 2);
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1) << Joined(TakeMessages());
  EXPECT_EQ(Rows(), 1);
  uint8_t found = 0;
  // Checks more than the count: the last row is A1 again and a search for A2 fails, so the index
  // has lost the row as well.
  ASSERT_EQ(DB_GETLASTROW(user_, items_, &found), 1);
  EXPECT_EQ(Text(items_, "CODE"), "A1");
  EXPECT_EQ(DB_GETROWBYREF(user_, items_, "A2"), 0);
  TakeMessages();
}

TEST_F(TransactionTest, ATableOpenedInsideTheTransactionTakesPartAndCommits) {
  // The fixture opened the table already; it is closed so that the opening below happens inside
  // the transaction.
  ASSERT_EQ(DB_CLOSETABLE(user_, items_), 1);
  ASSERT_EQ(DB_BEGINWORK(user_), 1) << Joined(TakeMessages());
  items_ = Open("Items");
  AddItem({{"CODE", "A1"}});
  // Measured after the row was added but before the commit. The file must grow afterwards, which
  // shows that the row was held back until then.
  const auto sizeBefore = std::filesystem::file_size(Path("ITEMS.DBF"));
  ASSERT_EQ(DB_COMMITWORK(user_), 1) << Joined(TakeMessages());
  EXPECT_GT(std::filesystem::file_size(Path("ITEMS.DBF")), sizeBefore);
  ASSERT_EQ(DB_GETROWBYREF(user_, items_, "A1"), 1) << Joined(TakeMessages());
  EXPECT_EQ(Rows(), 1);
}

}  // namespace
}  // namespace k8test
