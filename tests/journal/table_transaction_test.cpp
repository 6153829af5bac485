// Transactions over table files: the data file and its index files switched in and out with the
// session's transactions, rollback leaving them byte for byte, commit writing the last values, a
// table closed inside a transaction (the deferred close), begin failing when a table cannot be
// switched, and the end of a session.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "journal_fixture.h"
#include "storage/byte_order.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/journal.h"
#include "storage/journal_session.h"
#include "storage/table_file.h"

namespace {

using k8::DbfTable;
using k8test::Bytes;
using k8test::ReadBytes;

constexpr uint16_t kHeaderLength = 32 + 2 * 32 + 1;  // two fields
constexpr uint16_t kRecordLength = 1 + 20 + 3;

// " " + NAME padded to 20 + AGE right-aligned in 3.
std::string PersonRecord(const std::string& name, int age) {
  std::string number = std::to_string(age);
  return " " + name + std::string(20 - name.size(), ' ') + std::string(3 - number.size(), ' ') +
         number;
}

size_t OpenDescriptorCount() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

// An index that writes each added record's number (4 bytes) at the end of its own file.
class AppendingIndex : public k8::TableIndex {
 public:
  explicit AppendingIndex(const std::string& path) : file_(path, k8::kOpenModeReadWrite) {
    file_.Open(1);
  }
  k8::PhysicalFile& File() override { return file_; }
  const k8::KeyDefinition& Key() const override { return key_; }
  int32_t Find(std::string_view) override { return 0; }
  int32_t Move(int32_t) override { return 0; }
  bool AtEnd() const override { return true; }
  bool AtStart() const override { return true; }
  void UpdateFromRecord(int32_t record, bool add) override {
    if (!add) return;
    uint8_t number[4];
    k8::WriteLE32(number, static_cast<uint32_t>(record));
    file_.AppendAt(number, 4, 0);
  }
  bool Rebuild() override { return true; }

 private:
  k8::PhysicalFile file_;
  k8::KeyDefinition key_;
};

class TableTransactionTest : public k8test::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    table_ = MakePeople("PEOPLE", 6);
    ASSERT_TRUE(table_);
    ASSERT_TRUE(k8::EnlistTableFile(session(), *table_));
    before_ = ReadBytes(DataPath("PEOPLE"));
  }
  void TearDown() override {
    k8::CloseEnlistedTableFile(session(), table_);
    JournalTest::TearDown();
  }

  std::string DataPath(const std::string& base) const { return Path(base + ".DBF"); }

  // A table of `records` people written outside any transaction, open again.
  std::unique_ptr<DbfTable> MakePeople(const std::string& base, int records) {
    k8::DbfBuilder builder(Path(base), k8::kTableKindDbase3);
    builder.AddField("NAME", 'C', 20, 0);
    builder.AddField("AGE", 'N', 3, 0);
    EXPECT_TRUE(builder.Done());
    auto table = k8::OpenTableFile(user_, Path(base), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
    EXPECT_TRUE(table);
    if (!table) return nullptr;
    for (int i = 1; i <= records; ++i) Append(*table, "Person" + std::to_string(i), 20 + i);
    k8::CloseTableFile(table);
    return k8::OpenTableFile(user_, Path(base), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  }
  static void Append(DbfTable& table, const std::string& name, int age) {
    ASSERT_TRUE(k8::BlankRecord(table));
    ASSERT_TRUE(k8::PutText(table, "NAME", name));
    ASSERT_TRUE(k8::PutNumber(table, "AGE", age));
    ASSERT_TRUE(k8::AppendRecord(table));
  }
  static void Change(DbfTable& table, int record, const std::string& name) {
    ASSERT_TRUE(k8::GoToRecord(table, record));
    ASSERT_TRUE(k8::PutText(table, "NAME", name));
    ASSERT_TRUE(k8::WriteCurrent(table));
  }
  static std::string NameOf(DbfTable& table, int record) {
    EXPECT_TRUE(k8::GoToRecord(table, record == 1 ? 2 : 1));  // move away first
    EXPECT_TRUE(k8::GoToRecord(table, record));
    std::string name;
    EXPECT_TRUE(k8::GetText(table, "NAME", &name));
    return name;
  }
  // before_ with the record replaced: the file a commit of that change gives.
  Bytes WithRecord(int record, const std::string& text) const {
    Bytes bytes = before_;
    std::copy(text.begin(), text.end(),
              bytes.begin() + kHeaderLength + (record - 1) * kRecordLength);
    return bytes;
  }

  std::unique_ptr<DbfTable> table_;
  Bytes before_;
};

TEST_F(TableTransactionTest, AppendThenRollbackLeavesTheFileByteForByte) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  EXPECT_TRUE(table_->journaled());
  Append(*table_, "Seventh", 27);
  EXPECT_EQ(k8::RecordCount(*table_), 7);             // the journal's size grew ...
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);  // ... the disk did not
  EXPECT_EQ(NameOf(*table_, 7), "Seventh");
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_FALSE(table_->journaled());
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  EXPECT_EQ(k8::RecordCount(*table_), 6);
  EXPECT_EQ(NameOf(*table_, 6), "Person6");
}

TEST_F(TableTransactionTest, ARecordChangedTwiceCommitsTheSecondValue) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Change(*table_, 5, "First");
  Change(*table_, 5, "Second");
  EXPECT_EQ(NameOf(*table_, 5), "Second");
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  ASSERT_EQ(DB_COMMITWORK(user_), 1);
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), WithRecord(5, PersonRecord("Second", 25)));
  // Given back to its own handle, the table goes on at once.
  Change(*table_, 1, "Direct");
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE"))[kHeaderLength + 1], 'D');
}

TEST_F(TableTransactionTest, IndexFilesAreSwitchedWithTheirTable) {
  k8test::WriteBytes(Path("PEOPLE.NDX"), k8test::BytesOf("INDEX"));
  ASSERT_GE(table_->AttachIndex(std::make_unique<AppendingIndex>(Path("PEOPLE.NDX"))), 1);
  ASSERT_TRUE(k8::SetOrder(*table_, 0));  // record order, indexes kept up
  // Rollback first: the append committed after it must number its record 7 from the file, not
  // 8 from the count the table kept of the rolled-back append.
  for (bool commit : {false, true}) {
    const Bytes data = ReadBytes(DataPath("PEOPLE"));
    const Bytes index = ReadBytes(Path("PEOPLE.NDX"));
    ASSERT_EQ(DB_BEGINWORK(user_), 1);
    EXPECT_TRUE(table_->IndexAt(1)->File().journaled());
    Append(*table_, "Added", 40);
    EXPECT_EQ(ReadBytes(Path("PEOPLE.NDX")), index);
    ASSERT_EQ(commit ? DB_COMMITWORK(user_) : DB_ROLLBACKWORK(user_), 1);
    EXPECT_FALSE(table_->IndexAt(1)->File().journaled());
    if (commit) {
      Bytes grown = index;
      grown.insert(grown.end(), {7, 0, 0, 0});
      EXPECT_EQ(ReadBytes(Path("PEOPLE.NDX")), grown);
      EXPECT_EQ(ReadBytes(DataPath("PEOPLE")).size(), data.size() + kRecordLength);
    } else {
      EXPECT_EQ(ReadBytes(Path("PEOPLE.NDX")), index);
      EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), data);
    }
  }
}

TEST_F(TableTransactionTest, ATableOpenedInsideIsSwitchedInAtOnce) {
  auto other = MakePeople("OTHER", 2);
  ASSERT_TRUE(other);
  const Bytes otherBefore = ReadBytes(DataPath("OTHER"));
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  ASSERT_TRUE(k8::EnlistTableFile(session(), *other));
  EXPECT_TRUE(other->journaled());
  Append(*other, "Inside", 50);
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(ReadBytes(DataPath("OTHER")), otherBefore);
  k8::CloseEnlistedTableFile(session(), other);
}

enum class End { kCommit, kRollback };

class DeferredCloseTest : public TableTransactionTest, public ::testing::WithParamInterface<End> {};

TEST_P(DeferredCloseTest, ATableClosedInsideWaitsForTheEnd) {
  const size_t descriptors = OpenDescriptorCount();
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Append(*table_, "Seventh", 27);
  k8::CloseEnlistedTableFile(session(), table_);  // closed and freed at once
  EXPECT_FALSE(table_);
  EXPECT_EQ(k8::DeferredCloseCount(session()), 1u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);  // the journal's record of the file stays open
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  ASSERT_EQ(GetParam() == End::kCommit ? DB_COMMITWORK(user_) : DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(OpenDescriptorCount(), descriptors - 1);  // and is closed at the end
  auto reopened =
      k8::OpenTableFile(user_, Path("PEOPLE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(reopened);
  if (GetParam() == End::kCommit) {
    // The append and the header update of the close, both written by the commit.
    EXPECT_EQ(k8::RecordCount(*reopened), 7);
    EXPECT_EQ(k8::ReadLE32(&reopened->headerImage()[4]), 7u);
    EXPECT_EQ(NameOf(*reopened, 7), "Seventh");
  } else {
    EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  }
  k8::CloseTableFile(reopened);
}

INSTANTIATE_TEST_SUITE_P(Ends, DeferredCloseTest, ::testing::Values(End::kCommit, End::kRollback),
                         [](const auto& info) {
                           return info.param == End::kCommit ? "Commit" : "Rollback";
                         });

TEST_F(TableTransactionTest, TheReadAheadWindowDoesNotOutliveTheTransaction) {
  ASSERT_TRUE(k8::SetOrder(*table_, 0));
  table_->SetBuffering(true);
  EXPECT_EQ(NameOf(*table_, 2), "Person2");
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Change(*table_, 2, "Changed");
  EXPECT_EQ(NameOf(*table_, 2), "Changed");  // read through the window, inside
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(NameOf(*table_, 2), "Person2");
}

TEST_F(TableTransactionTest, BeginFailsWhenATableCannotBeSwitchedIn) {
  auto second = MakePeople("SECOND", 1);
  ASSERT_TRUE(second);
  ASSERT_TRUE(k8::EnlistTableFile(session(), *second));
  std::filesystem::remove(DataPath("SECOND"));  // the journal cannot open it any more
  EXPECT_EQ(DB_BEGINWORK(user_), 0);
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);
  EXPECT_EQ(TakeWarnings(), "File \"" + DataPath("SECOND") +
                                "\" does not exist. Transaction has been rolled back.");
  // The first table was given back: it is outside the journal and open on its own handle.
  EXPECT_FALSE(table_->journaled());
  EXPECT_TRUE(table_->IsOpen());
  Change(*table_, 3, "Outside");
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), WithRecord(3, PersonRecord("Outside", 23)));
  k8::CloseEnlistedTableFile(session(), second);
}

TEST_F(TableTransactionTest, AFailedCommitKeepsTheTransactionForARollback) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Change(*table_, 4, "Doomed");
  platform::SetWriteFaultAfter(0);
  EXPECT_EQ(DB_COMMITWORK(user_), 0);
  platform::SetWriteFaultAfter(-1);
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 1);
  EXPECT_EQ(TakeWarnings(), "Write error in file \"" + DataPath("PEOPLE") +
                                "\". Transaction has been rolled back.");
  EXPECT_EQ(NameOf(*table_, 4), "Doomed");
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  EXPECT_EQ(NameOf(*table_, 4), "Person4");
}

TEST_F(TableTransactionTest, EndingTheSessionRollsBack) {
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Append(*table_, "Seventh", 27);
  k8::RollbackOnSessionEnd(session());
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);
  EXPECT_FALSE(table_->journaled());
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  k8::RollbackOnSessionEnd(session());  // nothing running: nothing happens
  EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(TableTransactionTest, SwitchingByHand) {
  EXPECT_FALSE(k8::SetJournalMode(session(), *table_, true));  // no transaction to switch into
  EXPECT_FALSE(table_->journaled());
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  ASSERT_TRUE(k8::SetJournalMode(session(), *table_, true));  // already in: nothing happens
  EXPECT_EQ(k8::RunningJournal(session())->fileCount(), 1);
  // Out again inside the transaction, the file has no handle of its own (the journal has it).
  ASSERT_TRUE(k8::SetJournalMode(session(), *table_, false));
  EXPECT_FALSE(k8::GoToRecord(*table_, 1) && k8::PutText(*table_, "NAME", "Lost") &&
               k8::WriteCurrent(*table_));
  TakeWarnings();
  ASSERT_TRUE(k8::SetJournalMode(session(), *table_, true));
  Change(*table_, 2, "Inside");
  EXPECT_EQ(NameOf(*table_, 2), "Inside");
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE")), before_);
  EXPECT_EQ(NameOf(*table_, 2), "Person2");
}

// Many transactions, each ended by commit, by rollback or by a failed commit and its rollback:
// the table is back on a handle of its own after each, in the position it had, and no descriptor
// is left open by them.
TEST_F(TableTransactionTest, EveryEndGivesTheTableItsOwnHandleBack) {
  const size_t descriptors = OpenDescriptorCount();
  std::vector<std::string> names;  // what each record holds after the committed rounds
  for (int record = 1; record <= 6; ++record) names.push_back("Person" + std::to_string(record));
  for (int round = 0; round < 30; ++round) {
    const End end = round % 3 == 0 ? End::kRollback : End::kCommit;
    const bool failCommit = round % 3 == 2;
    ASSERT_TRUE(k8::GoToRecord(*table_, 3));
    const uint32_t position = table_->position();
    ASSERT_EQ(DB_BEGINWORK(user_), 1);
    Change(*table_, 1 + round % 6, "Round" + std::to_string(round));
    ASSERT_TRUE(k8::GoToRecord(*table_, 3));
    if (failCommit) {
      platform::SetWriteFaultAfter(0);
      EXPECT_EQ(DB_COMMITWORK(user_), 0);
      platform::SetWriteFaultAfter(-1);
      TakeWarnings();
    }
    ASSERT_EQ(end == End::kCommit && !failCommit ? DB_COMMITWORK(user_) : DB_ROLLBACKWORK(user_),
              1);
    EXPECT_FALSE(table_->journaled());
    EXPECT_TRUE(table_->IsOpen());
    EXPECT_EQ(table_->position(), position);
    if (end == End::kCommit && !failCommit) names[round % 6] = "Round" + std::to_string(round);
    for (int record = 1; record <= 6; ++record) {
      EXPECT_EQ(NameOf(*table_, record), names[record - 1]);
    }
  }
  // Outside a transaction the table writes to its file at once.
  Change(*table_, 6, "Direct");
  EXPECT_EQ(ReadBytes(DataPath("PEOPLE"))[kHeaderLength + 5 * kRecordLength + 1], 'D');
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

}  // namespace
