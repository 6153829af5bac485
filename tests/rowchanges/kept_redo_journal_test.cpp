// The redo journal beside the catalog is kept open from one commit to the next: emptied after
// each commit, made again when its name was dropped behind the session's back, and deleted when
// the catalog's last table closes.
#include <filesystem>

#include "platform/dosfile.h"
#include "rowchanges_fixture.h"

namespace k8test {
namespace {

namespace fs = std::filesystem;

class KeptRedoJournalTest : public RowChangeTest {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    MakeShop(0, 0);
  }
  std::string Journal() const { return Path("SHOP.k8r"); }
  void CloseAll() {
    for (K8TABLE* table : {&types_, &people_, &orders_}) {
      ASSERT_EQ(DB_CLOSETABLE(user_, *table), 1);
      *table = 0;
    }
  }
};

TEST_F(KeptRedoJournalTest, EachCommitLeavesItEmptyAndTheLastTableTakesItAway) {
  Add(types_, "TYPE_ID = ^A^, NAME = ^Alpha^");
  ASSERT_TRUE(fs::exists(Journal()));
  EXPECT_EQ(fs::file_size(Journal()), 0u);
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Add(types_, "TYPE_ID = ^B^, NAME = ^Beta^");
  Add(people_, "ID = ^P1^, NAME = ^Ann^, TYPE_ID = ^B^");
  ASSERT_EQ(DB_COMMITWORK(user_), 1);
  EXPECT_EQ(fs::file_size(Journal()), 0u);
  // Two tables closed: the third still takes part in commits.
  ASSERT_EQ(DB_CLOSETABLE(user_, orders_), 1);
  orders_ = 0;
  ASSERT_EQ(DB_CLOSETABLE(user_, people_), 1);
  people_ = 0;
  EXPECT_TRUE(fs::exists(Journal()));
  ASSERT_EQ(DB_CLOSETABLE(user_, types_), 1);
  types_ = 0;
  EXPECT_FALSE(fs::exists(Journal()));
  // The rows are there.
  types_ = Open("Types");
  EXPECT_EQ(AllRows(types_, {"TYPE_ID"}), (Rows{{"A"}, {"B"}}));
  EXPECT_EQ(TakeMessages(), Messages{});
}

TEST_F(KeptRedoJournalTest, AJournalWhoseNameIsGoneIsMadeAgainBeforeTheTableFiles) {
  Add(types_, "TYPE_ID = ^A^");
  fs::remove(Journal());  // as an opening of the catalog by another session drops it
  const FileBytes before = TableFiles();
  // The first write of the next commit is the journal's: failing it leaves the table files.
  platform::SetWriteFaultAfter(0);
  EXPECT_EQ(DB_ADDROW(user_, types_, "TYPE_ID = ^B^"), 0);
  platform::SetWriteFaultAfter(-1);
  const Messages messages = TakeMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Error writing file \"" + Journal() +
                                  "\" - disk full. Transaction has been rolled back.");
  EXPECT_EQ(TableFiles(), before);
  EXPECT_FALSE(fs::exists(Journal()));
  // And made again by the next commit.
  Add(types_, "TYPE_ID = ^C^");
  EXPECT_TRUE(fs::exists(Journal()));
  EXPECT_EQ(fs::file_size(Journal()), 0u);
  EXPECT_EQ(AllRows(types_, {"TYPE_ID"}), (Rows{{"A"}, {"C"}}));
  CloseAll();
  EXPECT_FALSE(fs::exists(Journal()));
}

}  // namespace
}  // namespace k8test
