// Inside a transaction the parent checks of added rows keep the parent's instance open from one
// row to the next. Whatever happens to the parent in between (rows added, changed or deleted
// through the session's own instance of it, the table closed, dropped or given another index,
// the transaction rolled back) the next check answers as a freshly opened parent would.
#include <string>

#include "rowchanges_fixture.h"

namespace k8test {
namespace {

class KeptParentTest : public RowChangeTest {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    MakeShop(kUpdateCascades | kDeleteRefused, kUpdateCascades | kDeleteRefused);
    AddShopRows();
    TakeMessages();
  }

  // Adds person id of the type; whether the parent check let it in.
  bool AddPerson(const std::string& id, const std::string& type) {
    const std::string values = "ID = ^" + id + "^, TYPE_ID = ^" + type + "^";
    const bool added = DB_ADDROW(user_, people_, values.c_str()) == 1;
    const Messages messages = TakeMessages();
    if (added) {
      EXPECT_TRUE(messages.empty()) << Joined(messages);
    } else {
      EXPECT_EQ(messages.size(), 3u) << Joined(messages);
      if (!messages.empty()) {
        EXPECT_EQ(messages.front(), "Row with Foreign Key " + Quoted(type) +
                                        " in table \"People\" does not have a linked row in "
                                        "table \"Types\". Referential integrity rules for table "
                                        "\"People\" specify that its rows must be linked to the "
                                        "parent table.");
      }
    }
    return added;
  }

  static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

  void Begin() { ASSERT_EQ(DB_BEGINWORK(user_), 1) << Joined(TakeMessages()); }
  void Commit() { ASSERT_EQ(DB_COMMITWORK(user_), 1) << Joined(TakeMessages()); }
  bool KeepsInstances() const { return session().keptInstances != nullptr; }
};

TEST_F(KeptParentTest, ParentRowsChangedThroughTheSessionsOwnInstanceAreSeen) {
  Begin();
  EXPECT_FALSE(AddPerson("P5", "NEWS"));
  EXPECT_TRUE(AddPerson("P5", "FTP"));
  EXPECT_TRUE(KeepsInstances());
  // Added, its key changed, deleted: each through the open Types instance.
  Add(types_, "TYPE_ID = ^NEWS^");
  EXPECT_TRUE(AddPerson("P6", "NEWS"));
  Add(types_, "TYPE_ID = ^GOPH^");
  ASSERT_EQ(DB_UPDATEROW(user_, types_, "TYPE_ID = ^GOFR^"), 1) << Joined(TakeMessages());
  EXPECT_FALSE(AddPerson("P7", "GOPH"));
  EXPECT_TRUE(AddPerson("P7", "GOFR"));
  Add(types_, "TYPE_ID = ^TEMP^");
  uint8_t found = 0;
  ASSERT_EQ(DB_DELETEROW(user_, types_, &found), 1) << Joined(TakeMessages());
  EXPECT_FALSE(AddPerson("P8", "TEMP"));
  // Enough parents for the index's root node to split under the kept instance.
  for (int i = 0; i < 300; ++i) Add(types_, "TYPE_ID = ^T" + std::to_string(i) + "^");
  EXPECT_TRUE(AddPerson("P8", "T299"));
  EXPECT_TRUE(AddPerson("P9", "T0"));
  EXPECT_FALSE(AddPerson("PA", "T300"));
  Commit();
  EXPECT_FALSE(KeepsInstances());
  EXPECT_EQ(AllRows(people_, {"ID", "TYPE_ID"}),
            (Rows{{"P1", "WEB"}, {"P2", "WEB"}, {"P3", "MAIL"}, {"P4", "WEB"}, {"P5", "FTP"},
                  {"P6", "NEWS"}, {"P7", "GOFR"}, {"P8", "T299"}, {"P9", "T0"}}));
}

TEST_F(KeptParentTest, ARollbackForgetsTheParentsAddedInsideIt) {
  const FileBytes before = TableFiles();
  Begin();
  EXPECT_TRUE(AddPerson("P5", "FTP"));
  Add(types_, "TYPE_ID = ^NEWS^");
  EXPECT_TRUE(AddPerson("P6", "NEWS"));
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1) << Joined(TakeMessages());
  EXPECT_FALSE(KeepsInstances());
  EXPECT_EQ(TableFiles(), before);
  // Outside a transaction, and in the next one, the parent is gone.
  EXPECT_FALSE(AddPerson("P6", "NEWS"));
  Begin();
  EXPECT_TRUE(AddPerson("P5", "MAIL"));
  EXPECT_FALSE(AddPerson("P6", "NEWS"));
  Add(types_, "TYPE_ID = ^NEWS^");
  EXPECT_TRUE(AddPerson("P6", "NEWS"));
  Commit();
  EXPECT_EQ(AllRows(types_, {"TYPE_ID"}),
            (Rows{{"FTP"}, {"MAIL"}, {"NEWS"}, {"WEB"}}));
}

TEST_F(KeptParentTest, ClosingATableClosesTheKeptInstances) {
  Begin();
  EXPECT_TRUE(AddPerson("P5", "FTP"));
  ASSERT_TRUE(KeepsInstances());
  ASSERT_EQ(DB_CLOSETABLE(user_, types_), 1);
  EXPECT_FALSE(KeepsInstances());
  EXPECT_TRUE(AddPerson("P6", "WEB"));
  EXPECT_FALSE(AddPerson("P7", "NEWS"));
  Commit();
}

TEST_F(KeptParentTest, AParentGivenAnotherIndexIsOpenedAgain) {
  ASSERT_EQ(DB_CLOSETABLE(user_, types_), 1);
  Begin();
  EXPECT_TRUE(AddPerson("P5", "FTP"));
  ASSERT_TRUE(KeepsInstances());
  // Types is not open in the session, so an index can be made and dropped.
  ASSERT_EQ(DB_CREATEINDEX(user_, "SHOP", "Types", "ByName", "NAME"), 1) << Joined(TakeMessages());
  EXPECT_TRUE(AddPerson("P6", "MAIL"));
  EXPECT_FALSE(AddPerson("P7", "NEWS"));
  ASSERT_EQ(DB_DROPINDEX(user_, "SHOP", "Types", "ByName"), 1) << Joined(TakeMessages());
  EXPECT_TRUE(AddPerson("P7", "WEB"));
  Commit();
  types_ = Open("Types");
  Add(types_, "TYPE_ID = ^NEWS^");
  EXPECT_TRUE(AddPerson("P8", "NEWS"));
}

TEST_F(KeptParentTest, ADroppedParentIsNoLongerChecked) {
  ASSERT_EQ(DB_CLOSETABLE(user_, types_), 1);
  Begin();
  EXPECT_TRUE(AddPerson("P5", "FTP"));
  EXPECT_FALSE(AddPerson("P6", "NEWS"));
  ASSERT_EQ(DB_DROPTABLE(user_, "Types"), 1) << Joined(TakeMessages());
  EXPECT_FALSE(KeepsInstances());
  // Without its parent table the foreign key finds nothing to check.
  EXPECT_TRUE(AddPerson("P6", "NEWS"));
  Commit();
  EXPECT_EQ(Text(people_, "TYPE_ID"), "NEWS");
}

TEST_F(KeptParentTest, ParentsAreOpenedForEachCheckOutsideATransaction) {
  EXPECT_TRUE(AddPerson("P5", "FTP"));
  EXPECT_FALSE(KeepsInstances());
  Add(types_, "TYPE_ID = ^NEWS^");
  EXPECT_TRUE(AddPerson("P6", "NEWS"));
  EXPECT_FALSE(KeepsInstances());
}

}  // namespace
}  // namespace k8test
