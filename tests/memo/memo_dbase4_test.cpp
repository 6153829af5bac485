// The dBase IV memo file: the memo header and stored length, block reuse through the free chain
// (a released memo, a chunk split, a chunk too small, the end mark moving on), the release by
// Pack, and releasing the same blocks twice.
#include <gtest/gtest.h>

#include <string>

#include "memo_fixture.h"
#include "memo_golden.h"

namespace {

using k8test::Block;
using k8test::Bytes;
using k8test::Dbase4Blocks;
using k8test::Dbase4Memo;
using k8test::FreeChunk;
using k8test::Letters;
using k8test::MemoHeader;
using k8test::ReadBytes;
using k8test::Slice;
using k8test::StoredSize;
namespace memo = k8::memo;

class Dbase4MemoTest : public k8test::MemoTest {
 protected:
  void SetUp() override {
    MemoTest::SetUp();
    table_ = CreateMemoTable("NOTES4", k8::kTableKindDbase4);
    ASSERT_TRUE(table_);
    // 0x8B is the DBF version byte of a dBase IV table with a memo file.
    ASSERT_EQ(table_->version(), 0x8B);
  }
  Bytes MemoBytes() { return ReadBytes(Path("NOTES4.DBT")); }
  // The first four bytes of the file hold the first block of the free chain. With nothing
  // released, that is the block just past the last memo.
  uint32_t ChainHead() { return k8::ReadLE32(MemoBytes().data()); }
  // Returns only the head of a free chunk, its next block and its length in blocks. The rest of
  // the chunk may still hold old text, so it is not compared.
  Bytes ChunkAt(uint32_t block) {
    return Slice(MemoBytes(), block * memo::kBlockSize, memo::kChunkHeaderSize);
  }
  // The stored length counts the memo header as well: 100 letters in one line take 102 bytes, and
  // the 8-byte header makes 110.
  static uint32_t Stored(size_t textLength) {
    return static_cast<uint32_t>(StoredSize(textLength) + memo::kMemoHeaderSize);
  }

  std::unique_ptr<k8::DbfTable> table_;
};

TEST_F(Dbase4MemoTest, AMemoOf100CharactersHasTheStoredLength110) {
  EXPECT_EQ(MemoBytes().size(), 24u);
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(100)));
  EXPECT_EQ(Stored(100), 110u);

  // The new file is only 24 bytes long, but block 1 starts at offset 512, so the first memo also
  // brings the header up to a full block.
  Bytes expected = MemoHeader(true, 2, "NOTES4");
  Bytes memo = Dbase4Memo(Letters(100), 110, 1);
  expected.insert(expected.end(), memo.begin(), memo.end());
  EXPECT_EQ(MemoBytes(), expected);
  EXPECT_EQ(MemoBlockOfRecord(*table_, 1), 1u);
  EXPECT_EQ(MemoText(*table_, 1), Letters(100));
  uint32_t length = 0;
  ASSERT_TRUE(k8::MemoLength(*table_, "NOTES", &length));
  // The length reported to callers is that of the text, without the memo header and the line end
  // that are part of 110.
  EXPECT_EQ(length, 100u);
}

TEST_F(Dbase4MemoTest, TheStoredLengthCountsTwoBytesPerLine) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(600)));
  EXPECT_EQ(Stored(600), 614u);
  // 614 div 512 + 1 = 2 blocks, which moves the chain head from 1 to 3.
  uint32_t blocks = Dbase4Blocks(StoredSize(600));
  EXPECT_EQ(Block(MemoBytes(), 1, blocks), Dbase4Memo(Letters(600), 614, blocks));
  EXPECT_EQ(ChainHead(), 1u + blocks);
  EXPECT_EQ(MemoText(*table_, 1), Letters(600));
}

TEST_F(Dbase4MemoTest, ARewrittenMemoReusesItsOwnBlocks) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(100)));
  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", Letters(50)));
  uint32_t head = ChainHead();
  ASSERT_TRUE(RewriteMemo(*table_, 1, std::string(300, 'x')));
  EXPECT_EQ(MemoBlockOfRecord(*table_, 1), 1u);
  // The new text still fits one block, so the memo gets block 1 again and the chain ends up as it
  // was, with block 3 at its head.
  EXPECT_EQ(ChainHead(), head);
  EXPECT_EQ(Block(MemoBytes(), 1), Dbase4Memo(std::string(300, 'x'), Stored(300), 1));
  EXPECT_EQ(MemoText(*table_, 1), std::string(300, 'x'));
  EXPECT_EQ(MemoText(*table_, 2), Letters(50));
}

TEST_F(Dbase4MemoTest, AShorterMemoSplitsItsChunkAndTheRestIsReusedLater) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(600)));  // blocks 1-2
  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", Letters(100)));  // block 3
  ASSERT_EQ(ChainHead(), 4u);
  ASSERT_TRUE(RewriteMemo(*table_, 1, Letters(100)));
  // Ann keeps block 1; block 2 stays free as a chunk of one block ending the chain at 4.
  EXPECT_EQ(MemoBlockOfRecord(*table_, 1), 1u);
  EXPECT_EQ(ChainHead(), 2u);
  EXPECT_EQ(ChunkAt(2), FreeChunk(4, 1));
  // Block 4, the end of the chain, is the first block past the file: blocks 0 to 3 make up its
  // 2048 bytes. Nothing is cut off or added by the split.
  EXPECT_EQ(MemoBytes().size(), 4u * 512);

  // One block is enough for 200 letters, so the chunk at block 2 is used up whole and the head
  // moves on to 4 without the file growing.
  ASSERT_TRUE(AppendMemoRow(*table_, "Cid", Letters(200)));
  EXPECT_EQ(MemoBlockOfRecord(*table_, 3), 2u);
  EXPECT_EQ(ChainHead(), 4u);
  EXPECT_EQ(MemoBytes().size(), 4u * 512);

  // Only the end of the chain is left now, so this memo is added to the file as block 4 and the
  // head becomes 5.
  ASSERT_TRUE(AppendMemoRow(*table_, "Dan", Letters(20)));
  EXPECT_EQ(MemoBlockOfRecord(*table_, 4), 4u);
  EXPECT_EQ(ChainHead(), 5u);
  const std::string expected[] = {Letters(100), Letters(100), Letters(200), Letters(20)};
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(MemoText(*table_, n), expected[n - 1]);
}

TEST_F(Dbase4MemoTest, AChunkTooSmallStaysOnTheChainAndTheEndMarkMovesOn) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(100)));  // block 1
  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", Letters(100)));  // block 2
  ASSERT_TRUE(RewriteMemo(*table_, 1, Letters(600)));        // needs 2 blocks
  uint32_t blocks = Dbase4Blocks(StoredSize(600));
  EXPECT_EQ(MemoBlockOfRecord(*table_, 1), 3u);
  EXPECT_EQ(ChainHead(), 1u);
  // Block 1 pointed to 3 when it was released. Ann's new memo then took blocks 3 and 4, so the
  // chunk has to point to 5, or the chain would lead into a memo in use.
  EXPECT_EQ(ChunkAt(1), FreeChunk(3 + blocks, 1));
  EXPECT_EQ(MemoBytes().size(), (3u + blocks) * 512);
  EXPECT_EQ(MemoText(*table_, 1), Letters(600));
  EXPECT_EQ(MemoText(*table_, 2), Letters(100));
}

TEST_F(Dbase4MemoTest, PackPutsTheMemosOfDeletedRowsOnTheChain) {
  for (const char* name : {"Ann", "Bob", "Cid"}) {
    // The name is added to the letters to make each memo different, so a row that ended up with
    // another row's memo would be noticed.
    ASSERT_TRUE(AppendMemoRow(*table_, name, Letters(100) + name));
  }
  table_->GoTo(2);
  ASSERT_TRUE(k8::DeleteRecord(*table_));
  ASSERT_TRUE(k8::Pack(*table_));
  // Pack moves Cid up to row 2 but leaves its memo in block 3. Only Bob's block 2 is freed, and it
  // points to the old head, 4.
  EXPECT_EQ(ChainHead(), 2u);
  EXPECT_EQ(ChunkAt(2), FreeChunk(4, 1));
  EXPECT_EQ(MemoText(*table_, 2), Letters(100) + "Cid");

  ASSERT_TRUE(AppendMemoRow(*table_, "Dan", "reuses Bob's block"));
  EXPECT_EQ(MemoBlockOfRecord(*table_, 3), 2u);
  EXPECT_EQ(ChainHead(), 4u);
  EXPECT_EQ(MemoText(*table_, 3), "reuses Bob's block");
}

TEST_F(Dbase4MemoTest, ReleasingTheSameBlocksTwiceChangesNothingTheSecondTime) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(700)));
  ASSERT_TRUE(AppendMemoRow(*table_, "Bob", Letters(10)));
  k8::MemoFile& memo = MemoOf(*table_);
  uint32_t blocks = memo.CountBlocks(1);
  EXPECT_EQ(blocks, Dbase4Blocks(StoredSize(700)));
  // Taken before the release, because the freed chunk must point to what was the head until then.
  uint32_t headBefore = ChainHead();
  memo.ReleaseBlocks(1);
  EXPECT_EQ(ChainHead(), 1u);
  EXPECT_EQ(ChunkAt(1), FreeChunk(headBefore, blocks));
  Bytes afterFirst = MemoBytes();
  // Putting block 1 on the chain again would make it point to itself. The release leaves the file
  // alone because a free chunk no longer counts as a memo, as the zero from CountBlocks shows.
  memo.ReleaseBlocks(1);
  EXPECT_EQ(MemoBytes(), afterFirst);
  EXPECT_EQ(memo.CountBlocks(1), 0u);
  EXPECT_TRUE(boxes_.boxes().empty());
  // The chain gives the blocks to one memo only.
  ASSERT_TRUE(AppendMemoRow(*table_, "Cid", Letters(30)));
  ASSERT_TRUE(AppendMemoRow(*table_, "Dan", Letters(40)));
  // The freed chunk has two blocks and each text needs one, so Cid gets block 1 and Dan the rest,
  // block 2. Had the chunk been on the chain twice, both could have been given block 1.
  EXPECT_EQ(MemoBlockOfRecord(*table_, 3), 1u);
  EXPECT_EQ(MemoBlockOfRecord(*table_, 4), 2u);
  EXPECT_EQ(MemoText(*table_, 3), Letters(30));
  EXPECT_EQ(MemoText(*table_, 4), Letters(40));
}

TEST_F(Dbase4MemoTest, ReleasingBlocksThatHoldNoMemoLeavesTheFileAlone) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(10)));
  Bytes before = MemoBytes();
  k8::MemoFile& memo = MemoOf(*table_);
  // 0 is the header, -3 is no block at all, 2 is the end of the chain just past Ann's memo, and 99
  // is far outside the file.
  for (int32_t block : {0, -3, 2, 99}) memo.ReleaseBlocks(block);
  EXPECT_EQ(MemoBytes(), before);
}

TEST_F(Dbase4MemoTest, AStoredLengthOfWholeBlocksReservesOneBlockMoreAndWritesIt) {
  // 1006 characters in five lines: stored length 1024, 1024 div 512 + 1 = 3 blocks.
  ASSERT_EQ(Stored(1006), 1024u);
  // Dbase4Blocks takes the size without the memo header and adds it itself: 1016 goes in, and the
  // 8 bytes bring it to 1024. Passing Stored() here would count the header twice.
  uint32_t blocks = Dbase4Blocks(StoredSize(1006));
  ASSERT_EQ(blocks, 3u);
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", Letters(1006)));
  EXPECT_EQ(ChainHead(), 1u + blocks);
  Bytes file = MemoBytes();
  EXPECT_EQ(file.size(), (1u + blocks) * 512);
  EXPECT_EQ(Block(file, 1, blocks), Dbase4Memo(Letters(1006), 1024, blocks));
  // The count has to include the third block too, so that releasing the memo would give back all
  // that was reserved for it.
  EXPECT_EQ(MemoOf(*table_).CountBlocks(1), blocks);
  EXPECT_EQ(MemoText(*table_, 1), Letters(1006));
}

}  // namespace
