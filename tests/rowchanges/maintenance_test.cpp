// DB_PACK and DB_REINDEX through the exports, on tables of both index kinds: packing removes the
// deleted rows from the data file and rebuilds every index, re-indexing rebuilds damaged or
// stale index files; both under their wait texts, on base tables and on every base table under a
// derived one; refused with a message inside a transaction, leaving the files untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "notify_recorder.h"
#include "query/relational_analyzer.h"
#include "rowchanges_fixture.h"

namespace k8test {
namespace {

// One run of the suite: the table format and index kind combined in one value, and the extension
// its index files carry. The two must agree, because IndexFile builds paths from the extension
// alone.
struct FormatCase {
  uint16_t format;
  const char* extension;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.extension; }

class MaintenanceTest : public RowChangeTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  // The format is set before MakeShop so that it is in place when the tables are made. Deletes
  // cascade from People to Orders, so deleting a person is not refused because of linked orders.
  // The recorder comes last and therefore misses whatever the setup itself sends.
  void SetUp() override {
    k8::query::InstallRelationalExpressions();
    RowChangeTest::SetUp();
    format_ = GetParam().format;
    MakeShop(kUpdateCascades | kDeleteRefused, kUpdateCascades | kDeleteCascades);
    AddShopRows();
    notifications_ = std::make_unique<NotifyRecorder>(user_);
  }
  // The recorder is built on user_, so it goes before the base class tears down.
  void TearDown() override {
    notifications_.reset();
    RowChangeTest::TearDown();
  }
  // The wait notifications sent since the last call, keep-alive ones left out.
  std::vector<Notification> TakeNotifications() {
    int keepAlives = 0;
    return notifications_->Take(&keepAlives);
  }
  // Prefix PEOP and number 1 give PEOP001 plus the extension. The two zeros are fixed, so the
  // number must be a single digit to keep three places.
  std::string IndexFile(const char* prefix, int number) const {
    return Path(std::string(prefix) + "00" + std::to_string(number) + GetParam().extension);
  }
  // Deletes the row GoTo lands on. The row stays in the data file until a pack. A failed ASSERT
  // here leaves only this helper, and the calling test runs on.
  void Delete(K8TABLE table, const std::string& condition) {
    GoTo(table, condition);
    uint8_t deleted = 0;
    ASSERT_EQ(DB_DELETEROW(user_, table, &deleted), 1) << Joined(TakeMessages());
  }
  std::unique_ptr<NotifyRecorder> notifications_;

  // Counts the rows in the file, deleted ones included: four people with one deleted still give 4,
  // and only a pack brings that to 3.
  int32_t RowCount(K8TABLE table) {
    int32_t count = 0;
    EXPECT_EQ(DB_GETNUMROWS(user_, table, &count), 1);
    return count;
  }
};

TEST_P(MaintenanceTest, PackRemovesTheDeletedRowsAndRebuildsTheIndexes) {
  Delete(people_, "( ID = ^P4^ )");
  Delete(people_, "( ID = ^P2^ )");
  // Measured after both deletions, so a smaller file later can only come from the pack.
  const auto dataSize = std::filesystem::file_size(Path("PEOPLE.DBF"));
  ASSERT_EQ(DB_PACK(user_, people_), 1) << Joined(TakeMessages());
  // One wait; each of People's three indexes (ID, TYPE_ID, NAME) rebuilt within it.
  const std::vector<Notification> seen = TakeNotifications();
  const Notification building{k8::kNotifyProgress, "Building index..."};
  EXPECT_EQ(seen, (std::vector<Notification>{{k8::kNotifyBeginWait, "Packing Table..."},
                                             building,
                                             building,
                                             building,
                                             {k8::kNotifyEndWait, ""}}));
  EXPECT_EQ(RowCount(people_), 2);
  EXPECT_LT(std::filesystem::file_size(Path("PEOPLE.DBF")), dataSize);
  EXPECT_EQ(AllRows(people_, {"ID", "NAME"}), (Rows{{"P1", "Ann"}, {"P3", "Cy"}}));
  ASSERT_EQ(DB_SETORDER(user_, people_, "NAME"), 1);
  EXPECT_EQ(AllRows(people_, {"NAME"}), (Rows{{"Ann"}, {"Cy"}}));
  // The rebuilt indexes are kept by later changes.
  Add(people_, "ID = ^P0^, NAME = ^Al^, TYPE_ID = ^WEB^");
  EXPECT_EQ(AllRows(people_, {"NAME"}), (Rows{{"Al"}, {"Ann"}, {"Cy"}}));
  EXPECT_EQ(TakeMessages(), Messages{});
}

TEST_P(MaintenanceTest, ReindexMendsADamagedIndexFile) {
  // Every index file of People cut down to its header.
  for (int number : {1, 2}) {
    // An NDX file has a header of 512 bytes and an NTX file one of 1024. Cut to that length no key
    // pages remain, so the rebuilt keys must come from the data file.
    std::filesystem::resize_file(
        IndexFile("PEOP", number),
        GetParam().format == (K8Format_dBase3 | K8Format_NDX) ? 512 : 1024);
  }
  boxes_.clear();
  ASSERT_EQ(DB_REINDEX(user_, people_), 1) << Joined(TakeMessages());
  const std::vector<Notification> seen = TakeNotifications();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), (Notification{k8::kNotifyBeginWait, "Rebuilding Indexes..."}));
  EXPECT_EQ(seen.back(), (Notification{k8::kNotifyEndWait, ""}));
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P1"}, {"P2"}, {"P3"}, {"P4"}}));
  ASSERT_EQ(DB_SETORDER(user_, people_, "NAME"), 1);
  EXPECT_EQ(AllRows(people_, {"NAME"}), (Rows{{"Ann"}, {"Bob"}, {"Cy"}, {"Di"}}));
}

TEST_P(MaintenanceTest, ADerivedTableMaintainsEveryBaseTableUnderIt) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "SHOP", "Buyers", "Orders INNERJOIN People"), 1)
      << Joined(TakeMessages());
  const K8TABLE buyers = Open("Buyers");
  Delete(orders_, "( LINE = 2 )");
  Delete(people_, "( ID = ^P4^ )");
  const auto ordersSize = std::filesystem::file_size(Path("ORDERS.DBF"));
  ASSERT_EQ(DB_PACK(user_, buyers), 1) << Joined(TakeMessages());
  EXPECT_EQ(RowCount(people_), 3);
  EXPECT_EQ(RowCount(orders_), 2);
  EXPECT_LT(std::filesystem::file_size(Path("ORDERS.DBF")), ordersSize);
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE"}), (Rows{{"P1", "1"}, {"P3", "1"}}));
  ASSERT_EQ(DB_REINDEX(user_, buyers), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"ID"}), (Rows{{"P1"}, {"P2"}, {"P3"}}));
}

TEST_P(MaintenanceTest, InsideATransactionBothAreRefusedAndNothingChanges) {
  Delete(people_, "( ID = ^P4^ )");
  // Taken after the deletion, so the snapshot holds the deleted row and the rollback does not
  // bring it back.
  const FileBytes before = TableFiles();
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  EXPECT_EQ(DB_PACK(user_, people_), 0);
  EXPECT_EQ(DB_REINDEX(user_, people_), 0);
  EXPECT_EQ(
      TakeMessages(),
      (Messages{"Tables cannot be packed or re-indexed while a transaction is in progress.",
                "Tables cannot be packed or re-indexed while a transaction is in progress."}));
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(RowCount(people_), 4);  // the deleted row is still in the file
}

TEST_P(MaintenanceTest, BadHandlesAreRefused) {
  EXPECT_EQ(DB_PACK(user_, 0), 0);
  EXPECT_EQ(DB_REINDEX(user_, 0), 0);
  // The messages of both calls are taken together, so one from either is enough.
  EXPECT_FALSE(TakeMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, MaintenanceTest,
                         ::testing::Values(FormatCase{K8Format_dBase3 | K8Format_NDX, ".NDX"},
                                           FormatCase{K8Format_dBase3 | K8Format_NTX, ".NTX"},
                                           FormatCase{K8Format_dBase4 | K8Format_NTX, ".NTX"}),
                         [](const auto& info) {
                           // Test names must be unique and alphanumeric. The extension would fail
                           // on both counts, having a dot and being .NTX twice, so the name comes
                           // from the format.
                           return std::string(
                               info.param.format == (K8Format_dBase3 | K8Format_NDX) ? "Ndx"
                               : info.param.format == (K8Format_dBase3 | K8Format_NTX)
                                   ? "NtxDBase3"
                                   : "NtxDBase4");
                         });

}  // namespace
}  // namespace k8test
