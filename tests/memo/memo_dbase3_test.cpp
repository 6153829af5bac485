// The dBase III memo file: its bytes after the first memo, rewriting in place, moving a memo that
// grew to the next free block, several rows, and empty memos.
#include <gtest/gtest.h>

#include <string>

#include "memo_fixture.h"
#include "memo_golden.h"

namespace {

using k8test::Block;
using k8test::Bytes;
using k8test::Dbase3Blocks;
using k8test::Dbase3Memo;
using k8test::Letters;
using k8test::MemoHeader;
using k8test::ReadBytes;
using k8test::StoredSize;

class Dbase3MemoTest : public k8test::MemoTest {
 protected:
  // The base SetUp has to run first, since it opens the session and installs the memo files that
  // CreateMemoTable relies on.
  void SetUp() override {
    MemoTest::SetUp();
    table_ = CreateMemoTable("LETTERS", k8::kTableKindDbase3);
    ASSERT_TRUE(table_);
    // 0x83 is the DBF version byte of a dBase III table with a memo file.
    ASSERT_EQ(table_->version(), 0x83);
  }
  // Reads the file from disk on every call, so a test sees what has been written so far even while
  // the table is open.
  Bytes MemoBytes() { return ReadBytes(Path("LETTERS.DBT")); }
  // The next free block is kept in the first four bytes of the file, lowest byte first.
  uint32_t NextFree() { return k8::ReadLE32(MemoBytes().data()); }

  std::unique_ptr<k8::DbfTable> table_;
};

TEST_F(Dbase3MemoTest, TheFirstMemoOf100CharactersMakesTheFile1024Bytes) {
  // The empty file is one byte longer than its 512-byte header. The first memo starts at offset
  // 512, over that byte, so the file grows to 1024 bytes and not to 1025.
  EXPECT_EQ(MemoBytes().size(), 513u);
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(100)));
  k8::CloseTableFile(table_);

  Bytes expected = MemoHeader(false, 2, "LETTERS");
  Bytes memo = Dbase3Memo(Letters(100), 1);
  expected.insert(expected.end(), memo.begin(), memo.end());
  Bytes file = MemoBytes();
  EXPECT_EQ(file.size(), 1024u);
  EXPECT_EQ(file, expected);

  // Opening the table again makes the checks below depend on the files and not on anything the
  // first table held in memory.
  table_ = OpenTable("LETTERS");
  ASSERT_TRUE(table_);
  table_->GoTo(1);
  EXPECT_EQ(table_->FieldGet("NOTES"), "         1");
  EXPECT_EQ(MemoText(*table_, 1), Letters(100));
}

TEST_F(Dbase3MemoTest, ARewriteThatFitsStaysInPlaceAndOneThatGrowsMovesToTheNextFreeBlock) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(100)));
  ASSERT_TRUE(RewriteMemo(*table_, 1, std::string(300, 'x')));
  EXPECT_EQ(MemoBlockOfRecord(*table_, 1), 1u);
  EXPECT_EQ(NextFree(), 2u);
  EXPECT_EQ(Block(MemoBytes(), 1), Dbase3Memo(std::string(300, 'x'), 1));
  EXPECT_EQ(MemoText(*table_, 1), std::string(300, 'x'));

  // 600 letters in three lines take 606 bytes, and 606 div 512 + 1 = 2 blocks. The memo moves from
  // block 1 to blocks 2 and 3, and the next free block becomes 4.
  ASSERT_TRUE(RewriteMemo(*table_, 1, Letters(600)));
  uint32_t blocks = Dbase3Blocks(StoredSize(600));
  ASSERT_EQ(blocks, 2u);
  EXPECT_EQ(MemoBlockOfRecord(*table_, 1), 2u);
  EXPECT_EQ(NextFree(), 2u + blocks);
  Bytes file = MemoBytes();
  EXPECT_EQ(file.size(), (2u + blocks) * 512);
  EXPECT_EQ(Block(file, 2, blocks), Dbase3Memo(Letters(600), blocks));
  // The abandoned block keeps the old text.
  EXPECT_EQ(Block(file, 1), Dbase3Memo(std::string(300, 'x'), 1));
  EXPECT_EQ(MemoText(*table_, 1), Letters(600));
}

TEST_F(Dbase3MemoTest, EveryRowKeepsItsOwnMemo) {
  const std::string texts[] = {"first", Letters(700), "line one\r\nline two\r\n", Letters(1500)};
  for (const std::string& text : texts) ASSERT_TRUE(AppendMemoRow(*table_, "row", text));
  k8::CloseTableFile(table_);
  table_ = OpenTable("LETTERS");
  ASSERT_TRUE(table_);
  // The four texts need 1, 2, 1 and 3 blocks, so they start at blocks 1, 2, 4 and 5 and the next
  // free block ends at 8.
  uint32_t expectedBlock = 1;
  for (int32_t n = 1; n <= 4; ++n) {
    const std::string& text = texts[n - 1];
    EXPECT_EQ(MemoBlockOfRecord(*table_, n), expectedBlock);
    EXPECT_EQ(MemoText(*table_, n), text);
    uint32_t length = 0;
    // MemoLength works on the current row, which the two calls above have set to n. It gives the
    // length of the text as it was put, without the line ends that StoredSize adds.
    ASSERT_TRUE(k8::MemoLength(*table_, "NOTES", &length));
    EXPECT_EQ(length, text.size());
    expectedBlock += Dbase3Blocks(StoredSize(text.size()));
  }
  EXPECT_EQ(NextFree(), expectedBlock);
}

TEST_F(Dbase3MemoTest, AnEmptyTextWritesNothingAndReadsBackEmpty) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", ""));
  table_->GoTo(1);
  // A row that never had a memo keeps a blank field, while clearing an existing memo below leaves
  // the number 0. Both must read back as an empty text.
  EXPECT_EQ(table_->FieldGet("NOTES"), std::string(10, ' '));
  EXPECT_EQ(MemoText(*table_, 1), "");
  EXPECT_EQ(MemoBytes().size(), 513u);

  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", "something"));
  ASSERT_TRUE(RewriteMemo(*table_, 2, ""));
  table_->GoTo(2);
  EXPECT_EQ(table_->FieldGet("NOTES"), "         0");
  EXPECT_EQ(table_->TextGet("NOTES"), "---memo---");
  EXPECT_EQ(MemoText(*table_, 2), "");
  // Bob's text took block 1, and clearing it does not give the block back: the next free block
  // stays 2.
  EXPECT_EQ(NextFree(), 2u);
}

TEST_F(Dbase3MemoTest, CountBlocksRunsToTheBlockWithTheEndOfText) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(1100)));
  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", Letters(10)));
  k8::MemoFile& memo = MemoOf(*table_);
  // The 1100 letters need three blocks, so Bob's memo starts at block 4. The count comes from the
  // file, as a dBase III memo stores no length.
  EXPECT_EQ(memo.CountBlocks(1), Dbase3Blocks(StoredSize(1100)));
  EXPECT_EQ(memo.CountBlocks(1 + Dbase3Blocks(StoredSize(1100))), 1u);
  EXPECT_EQ(memo.CountBlocks(100), 0u);  // outside the file
}

TEST_F(Dbase3MemoTest, AStoredSizeOfWholeBlocksReservesOneBlockMoreAndWritesIt) {
  // 506 characters in three lines take 512 bytes: 512 div 512 + 1 = 2 blocks, the second one
  // only zeros.
  ASSERT_EQ(StoredSize(506), 512u);
  uint32_t blocks = Dbase3Blocks(StoredSize(506));
  ASSERT_EQ(blocks, 2u);
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(506)));
  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", "next"));
  Bytes file = MemoBytes();
  EXPECT_EQ(NextFree(), 1u + blocks + 1);
  EXPECT_EQ(file.size(), (1u + blocks + 1) * 512);
  EXPECT_EQ(Block(file, 1, blocks), Dbase3Memo(Letters(506), blocks));
  // The next memo must start after the block of zeros, at block 3, because that block still
  // belongs to Ann's memo.
  EXPECT_EQ(MemoBlockOfRecord(*table_, 2), 1u + blocks);
  EXPECT_EQ(MemoText(*table_, 1), Letters(506));
}

}  // namespace
