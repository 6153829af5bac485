// The read-ahead window of record-order walks: a walk reads many records per transfer, and still
// sees every change this process makes to the file while it walks: writes of the table itself,
// of another table object of the same file (another instance), inside a transaction through the
// journal's pieces, and the old records again after a rollback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "journal_fixture.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/journal_session.h"
#include "storage/table_file.h"

namespace {

using k8::DbfTable;
namespace move_code = k8::move_code;

// More records than one window holds (1365 records of 24 bytes).
constexpr int kRecords = 3000;

std::string NameOf(int record) { return "Person" + std::to_string(record); }

class ScanWindowTest : public k8test::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    k8::DbfBuilder builder(Path("PEOPLE"), k8::kTableKindDbase3);
    builder.AddField("NAME", 'C', 20, 0);
    builder.AddField("AGE", 'N', 3, 0);
    ASSERT_TRUE(builder.Done());
    auto table = Open();
    ASSERT_TRUE(table);
    for (int i = 1; i <= kRecords; ++i) Append(*table, NameOf(i));
    k8::CloseTableFile(table);
    walker_ = Open();
    writer_ = Open();
    ASSERT_TRUE(walker_ && writer_);
    ASSERT_TRUE(k8::EnlistTableFile(session(), *walker_));
    ASSERT_TRUE(k8::EnlistTableFile(session(), *writer_));
  }
  void TearDown() override {
    if (DB_TRANSACTIONINPROGRESS(user_)) DB_ROLLBACKWORK(user_);
    k8::CloseEnlistedTableFile(session(), walker_);
    k8::CloseEnlistedTableFile(session(), writer_);
    JournalTest::TearDown();
  }

  std::unique_ptr<DbfTable> Open() {
    return k8::OpenTableFile(user_, Path("PEOPLE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  }
  static void Append(DbfTable& table, const std::string& name) {
    ASSERT_TRUE(k8::BlankRecord(table));
    ASSERT_TRUE(k8::PutText(table, "NAME", name));
    ASSERT_TRUE(k8::AppendRecord(table));
  }
  static void Change(DbfTable& table, int record, const std::string& name) {
    ASSERT_TRUE(k8::GoToRecord(table, record));
    ASSERT_TRUE(k8::PutText(table, "NAME", name));
    ASSERT_TRUE(k8::WriteCurrent(table));
  }
  static std::string Name(DbfTable& table) {
    std::string name;
    EXPECT_TRUE(k8::GetText(table, "NAME", &name));
    return name;
  }
  // Steps the walker `steps` times (the first step from no record: first or last), the names
  // read appended to names; stops early at an end.
  void Walk(bool forward, int steps, std::vector<std::string>* names) {
    for (int i = 0; i < steps; ++i) {
      const bool first = names->empty();
      walker_->GoTo(first ? (forward ? move_code::kFirst : move_code::kLast)
                          : (forward ? move_code::kNext : move_code::kPrevious));
      ASSERT_EQ(walker_->error(), 0);
      if (walker_->atEnd() || walker_->atStart()) return;
      names->push_back(Name(*walker_));
    }
  }
  // The names of every record in record order (a fresh walk).
  std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    Walk(true, kRecords * 2, &names);
    return names;
  }
  // The names a walk expects: the records 1..count, with the changes.
  using Changes = std::vector<std::pair<int, std::string>>;
  static std::vector<std::string> Expected(int count, const Changes& changes) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(NameOf(i));
    for (const auto& [record, name] : changes) {
      if (record > count) names.resize(record);
      names[record - 1] = name;
    }
    return names;
  }

  std::unique_ptr<DbfTable> walker_;
  std::unique_ptr<DbfTable> writer_;
};

struct MidWalkCase {
  const char* name;
  bool transaction;
  bool forward;
  bool walkerWrites;  // the walking table writes, not the other object
};

class MidWalkChangeTest : public ScanWindowTest,
                          public ::testing::WithParamInterface<MidWalkCase> {};

// Halfway through a walk, records ahead of it and behind it change, and a record is appended;
// the rest of the walk reads the new bytes, and so does a walk after it.
TEST_P(MidWalkChangeTest, TheRestOfTheWalkSeesTheChange) {
  const MidWalkCase& c = GetParam();
  if (c.transaction) {
    ASSERT_EQ(DB_BEGINWORK(user_), 1);
  }
  std::vector<std::string> names;
  Walk(c.forward, kRecords / 2, &names);
  ASSERT_EQ(names.size(), static_cast<size_t>(kRecords / 2));
  const int current = walker_->currentRecord();
  // Ahead of the walk, inside the window it has read (the next record) and far away.
  const int nearAhead = c.forward ? current + 1 : current - 1;
  const int farAhead = c.forward ? kRecords - 10 : 10;
  DbfTable& writer = c.walkerWrites ? *walker_ : *writer_;
  Change(writer, nearAhead, "NearAhead");
  Change(writer, farAhead, "FarAhead");
  Append(writer, "Appended");
  if (c.walkerWrites) {
    ASSERT_TRUE(k8::GoToRecord(*walker_, current));
  }
  Walk(c.forward, kRecords * 2, &names);

  const Changes changes = {
      {nearAhead, "NearAhead"}, {farAhead, "FarAhead"}, {kRecords + 1, "Appended"}};
  std::vector<std::string> expected = Expected(kRecords + 1, changes);
  if (!c.forward) {
    // A backward walk began at the last record before the append.
    expected.pop_back();
    expected = std::vector<std::string>(expected.rbegin(), expected.rend());
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(AllNames(), Expected(kRecords + 1, changes));
  if (c.transaction) {
    ASSERT_EQ(DB_COMMITWORK(user_), 1);
    EXPECT_EQ(AllNames(), Expected(kRecords + 1, changes));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidWalkChangeTest,
    ::testing::Values(MidWalkCase{"AnotherObjectForward", false, true, false},
                      MidWalkCase{"AnotherObjectBackward", false, false, false},
                      MidWalkCase{"TheWalkingTableForward", false, true, true},
                      MidWalkCase{"InATransactionForward", true, true, false},
                      MidWalkCase{"InATransactionBackward", true, false, false},
                      MidWalkCase{"InATransactionTheWalkingTable", true, true, true}),
    [](const ::testing::TestParamInfo<MidWalkCase>& info) { return info.param.name; });

// Changes a walk has seen inside a transaction are gone after the rollback: the next walk reads
// the file as it was, and ends where it ended before.
TEST_F(ScanWindowTest, AfterARollbackTheWalkReadsTheOldRecords) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Change(*writer_, 2, "Inside");
  Append(*writer_, "Appended");
  EXPECT_EQ(AllNames(), Expected(kRecords + 1, {{2, "Inside"}, {kRecords + 1, "Appended"}}));
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(AllNames(), Expected(kRecords, {}));
  // And once more inside the next transaction, before any write.
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  EXPECT_EQ(AllNames(), Expected(kRecords, {}));
}

// A walk that reached the end inside a transaction sees a record appended after that.
TEST_F(ScanWindowTest, AWalkAtTheEndSeesARecordAppendedInsideATransaction) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  std::vector<std::string> names;
  Walk(true, kRecords * 2, &names);
  ASSERT_EQ(names.size(), static_cast<size_t>(kRecords));
  ASSERT_TRUE(walker_->atEnd());
  Append(*writer_, "Late");
  walker_->GoTo(kRecords);
  walker_->GoTo(move_code::kNext);
  ASSERT_FALSE(walker_->atEnd());
  EXPECT_EQ(Name(*walker_), "Late");
  walker_->GoTo(move_code::kNext);
  EXPECT_TRUE(walker_->atEnd());
}

}  // namespace
