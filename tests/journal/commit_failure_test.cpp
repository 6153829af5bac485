// A commit that fails part way puts every file back as it was: at once when the disk allows it
// (a full disk refuses growth, not overwrites), otherwise at rollback. The journal keeps
// everything, so reads still see the transaction and a later commit can still succeed.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "journal_fixture.h"
#include "storage/journal.h"

namespace {

using k8::Journal;
using k8::PhysicalFile;
using k8test::Bytes;
using k8test::RandomBytes;
using k8test::ReadBytes;
using k8test::WriteBytes;

struct PlannedWrite {
  uint32_t position;
  uint32_t count;
};

// A file with its writes, none adjacent, so that each is one write at commit.
struct FilePlan {
  std::string name;
  uint32_t size;
  std::vector<PlannedWrite> runs;
};

const FilePlan kFirst{"FIRST.DBF", 3000, {{100, 50}, {1000, 50}, {2000, 50}, {2990, 110}}};
const FilePlan kSecond{"SECOND.NDX", 3000, {{0, 30}, {2500, 30}, {2990, 200}}};

class CommitFailureTest : public k8test::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    journal_ = std::make_unique<Journal>();
    for (const FilePlan* plan : {&kFirst, &kSecond}) {
      Bytes before = RandomBytes(random_, plan->size);
      WriteBytes(Path(plan->name), before);
      auto file = std::make_unique<PhysicalFile>(Path(plan->name), k8::kOpenModeReadWrite);
      file->Open(1);
      ASSERT_TRUE(journal_->Enter(*file));
      Bytes after = before;
      for (const PlannedWrite& run : plan->runs) {
        Bytes data = RandomBytes(random_, run.count);
        file->WriteAt(run.position, data.data(), run.count);
        ASSERT_EQ(file->error(), 0);
        if (after.size() < run.position + run.count) after.resize(run.position + run.count);
        std::copy(data.begin(), data.end(), after.begin() + run.position);
      }
      files_.push_back(std::move(file));
      before_.push_back(std::move(before));
      after_.push_back(std::move(after));
    }
  }
  void TearDown() override {
    platform::SetWriteFaultAfter(-1);
    journal_.reset();
    files_.clear();
    JournalTest::TearDown();
  }

  void ExpectFiles(const std::vector<Bytes>& expected) {
    EXPECT_EQ(ReadBytes(Path(kFirst.name)), expected[0]);
    EXPECT_EQ(ReadBytes(Path(kSecond.name)), expected[1]);
  }
  // Reads inside the transaction still see its writes.
  void ExpectTransactionView() {
    for (size_t i = 0; i < files_.size(); ++i) {
      Bytes seen(after_[i].size());
      files_[i]->ReadAt(0, seen.data(), static_cast<uint32_t>(seen.size()));
      EXPECT_EQ(seen, after_[i]);
    }
  }

  std::mt19937 random_{99};
  std::unique_ptr<Journal> journal_;
  std::vector<std::unique_ptr<PhysicalFile>> files_;
  std::vector<Bytes> before_;
  std::vector<Bytes> after_;
};

enum class Then { kRollback, kCommitAgain };

class FailingWriteTest : public CommitFailureTest,
                         public ::testing::WithParamInterface<std::tuple<int, Then>> {};

// The fault makes the failing write and every later one fail, the putting back included, until
// it is cleared: rollback then puts the files back.
TEST_P(FailingWriteTest, EveryFileEndsAsBeforeOrAsCommitted) {
  const auto [writesBefore, then] = GetParam();
  platform::SetWriteFaultAfter(writesBefore);
  EXPECT_FALSE(journal_->Commit());
  platform::SetWriteFaultAfter(-1);
  const bool inFirst = writesBefore < static_cast<int>(kFirst.runs.size());
  EXPECT_EQ(journal_->LastMessage(), "Write error in file \"" +
                                         Path(inFirst ? kFirst.name : kSecond.name) +
                                         "\". Transaction has been rolled back.");
  ExpectTransactionView();
  if (then == Then::kRollback) {
    journal_->RestoreAfterFailedCommit();
    journal_->GiveBack();
    journal_.reset();
    ExpectFiles(before_);
  } else {
    ASSERT_TRUE(journal_->Commit()) << journal_->LastMessage();
    ExpectFiles(after_);
  }
}

INSTANTIATE_TEST_SUITE_P(EachWrite, FailingWriteTest,
                         ::testing::Combine(::testing::Range(0, 7),
                                            ::testing::Values(Then::kRollback, Then::kCommitAgain)),
                         [](const auto& info) {
                           return "Write" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) == Then::kRollback ? "ThenRollback"
                                                                              : "ThenCommit");
                         });

// A limit on file sizes makes the disk refuse growth past it and nothing else, as a full disk
// does. Restored on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(CommitFailureTest, AFullDiskLeavesEveryFileAsItWasAtOnce) {
  {
    // Both files may be overwritten; the first grows to 3100, the second's growth to 3190 is
    // refused past 3100, after the first file has been written whole.
    FileSizeLimit limit(3100);
    EXPECT_FALSE(journal_->Commit());
  }
  EXPECT_EQ(journal_->LastMessage(), "Write error in file \"" + Path(kSecond.name) +
                                         "\". Transaction has been rolled back.");
  ExpectFiles(before_);
  ExpectTransactionView();
  // Room again: the journal still holds everything.
  ASSERT_TRUE(journal_->Commit()) << journal_->LastMessage();
  ExpectFiles(after_);
}

}  // namespace
