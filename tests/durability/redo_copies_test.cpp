// A commit over two catalogs has a journal copy beside each. Whichever catalog is opened first
// after a crash decides for the whole commit from the copies left, so that the other catalog's
// opening later neither replays a commit that never reached its files nor overwrites changes
// made since through the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "storage/redo_journal.h"
#include "temp_dir.h"

namespace k8test {
namespace {

class RedoCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first_ = dir_.file("ONE.k8r");
    second_ = dir_.file("TWO.k8r");
    table_ = dir_.file("T.DAT");
    std::ofstream(table_, std::ios::binary) << "old";
  }
  // The commit's journal written beside both catalogs, as a commit writes it: the first copy,
  // then the second.
  void WriteJournal(const std::string& bytes) const {
    k8::RedoWriter writer;
    const uint16_t file = writer.AddFile(table_);
    writer.AddPiece(file, 0, reinterpret_cast<const uint8_t*>(bytes.data()),
                    static_cast<uint32_t>(bytes.size()));
    std::string message;
    ASSERT_TRUE(writer.WriteAt({first_, second_}, &message)) << message;
  }
  std::string Table() const {
    std::ifstream in(table_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TempDir dir_;
  std::string first_;
  std::string second_;
  std::string table_;
};

TEST_F(RedoCopiesTest, TheCatalogOpenedFirstDecidesForTheWholeCommit) {
  enum class Left { kBoth, kFirstOnly, kSecondOnly, kSecondCutShort, kSecondOfAnotherCommit };
  struct Case {
    const char* name;
    Left left;
    bool atFirst;               // recovered at the first catalog (else at the second)
    k8::RedoRecovery expected;
    // The table afterwards: "fresh" replayed, "later" as changed since the crash.
    const char* table;
  };
  const Case cases[] = {
      {"both copies, at the first", Left::kBoth, true, k8::RedoRecovery::kReplayed, "fresh"},
      {"both copies, at the second", Left::kBoth, false, k8::RedoRecovery::kReplayed, "fresh"},
      // Killed while the second copy was written: no table file was touched.
      {"second missing, at the first", Left::kFirstOnly, true, k8::RedoRecovery::kDropped,
       "later"},
      {"second cut short, at the second", Left::kSecondCutShort, false,
       k8::RedoRecovery::kDropped, "later"},
      {"second cut short, at the first", Left::kSecondCutShort, true,
       k8::RedoRecovery::kDropped, "later"},
      // Killed while the copies were deleted: the files were written and flushed, and the first
      // catalog's tables may have changed since.
      {"first deleted, at the second", Left::kSecondOnly, false, k8::RedoRecovery::kDropped,
       "later"},
      {"second is another commit's, at the first", Left::kSecondOfAnotherCommit, true,
       k8::RedoRecovery::kDropped, "later"},
  };
  for (const Case& c : cases) {
    WriteJournal("fresh");
    switch (c.left) {
      case Left::kBoth:
        break;
      case Left::kFirstOnly:
        std::filesystem::remove(second_);
        break;
      case Left::kSecondOnly:
        std::filesystem::remove(first_);
        break;
      case Left::kSecondCutShort:
        std::filesystem::resize_file(second_, std::filesystem::file_size(second_) - 1);
        break;
      case Left::kSecondOfAnotherCommit: {
        const std::string kept = dir_.file("kept");
        std::filesystem::rename(first_, kept);
        WriteJournal("other");
        std::filesystem::remove(first_);
        std::filesystem::rename(kept, first_);
        break;
      }
    }
    std::ofstream(table_, std::ios::binary) << "later";
    std::string message;
    EXPECT_EQ(k8::RecoverRedoJournal(c.atFirst ? first_ : second_, &message), c.expected)
        << c.name;
    EXPECT_EQ(Table(), c.table) << c.name;
    EXPECT_FALSE(Exists(c.atFirst ? first_ : second_)) << c.name;
    // The other catalog's opening then finds nothing of this commit to replay.
    const std::string other = c.atFirst ? second_ : first_;
    if (c.left == Left::kSecondOfAnotherCommit) {
      EXPECT_TRUE(Exists(other)) << c.name << ": another commit's copy is not this one's";
    } else {
      k8::RecoverRedoJournal(other, &message);
      EXPECT_EQ(Table(), c.table) << c.name << ", then the other catalog";
    }
    std::filesystem::remove(first_);
    std::filesystem::remove(second_);
  }
}

}  // namespace
}  // namespace k8test
