// Damaged memo files: blocks outside the file, texts that run past its end, dBase IV memos
// without their mark, damaged next-free numbers and free chains that loop or leave the file.
// Each is reported with the "Database Error" box and error 1005, and no byte of the file changes.
#include <gtest/gtest.h>

#include <string>

#include "memo_fixture.h"
#include "memo_golden.h"

namespace {

using k8test::Bytes;
using k8test::DatabaseErrorText;
using k8test::Dbase3Memo;
using k8test::Dbase4Memo;
using k8test::FreeChunk;
using k8test::Letters;
using k8test::MemoHeader;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace memo = k8::memo;

constexpr const char* kBase = "BROKEN";

// Letters hold neither a dBase IV mark nor an end of text, so a block made of them alone gives a
// reader nothing to stop at or recognise.
Bytes LetterBytes(size_t n) {
  std::string text = Letters(n);
  return Bytes(text.begin(), text.end());
}

// Joins the blocks to the header without padding, so a case can end the file in the middle of a
// block: LetterBytes(612) fills block 1 and leaves 100 bytes of block 2.
Bytes Dbase3File(uint32_t nextFree, std::initializer_list<Bytes> blocks) {
  Bytes bytes = MemoHeader(false, nextFree, kBase);
  for (const Bytes& block : blocks) bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

// A dBase IV file: the 24-byte header alone, or padded to a block when blocks follow.
Bytes Dbase4File(uint32_t head, std::initializer_list<Bytes> blocks) {
  Bytes bytes = MemoHeader(true, head, kBase);
  if (blocks.size() == 0) bytes.resize(memo::kDbase4HeaderSize);
  // Each block is copied because the elements of an initializer_list are const and resize has to
  // change the length. An empty Bytes becomes a block of zeros.
  for (Bytes block : blocks) {
    block.resize(memo::kBlockSize, 0);
    bytes.insert(bytes.end(), block.begin(), block.end());
  }
  return bytes;
}

struct DamageCase {
  const char* name;
  int kind;
  // A lambda without captures converts to this pointer. The bytes are built when the test calls
  // it, not when the cases are registered.
  Bytes (*file)();
  // Reads name the block to fetch here. Writes leave it empty, so there is no old memo to replace
  // and PutMemo has to start from the next-free number or the free chain.
  const char* field;  // the row's memo field
  bool write;         // PutMemo (else GetMemo)
};

class MemoDamageTest : public k8test::MemoTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MemoDamageTest, IsReportedAndChangesNoByte) {
  const DamageCase& c = GetParam();
  k8::DbfBuilder builder(Path(kBase), c.kind);
  builder.AddField("NOTES", 'M', 10, 0);
  ASSERT_TRUE(builder.Done());
  Bytes damaged = c.file();
  // WriteBytes truncates, so the damaged bytes are the whole memo file. They must be in place
  // before OpenTable, so that the table is opened on them.
  WriteBytes(Path(std::string(kBase) + ".DBT"), damaged);
  auto table = OpenTable(kBase);
  ASSERT_TRUE(table);
  ASSERT_TRUE(k8::BlankRecord(*table));
  table->FieldPut("NOTES", c.field);
  // The field is read back instead of using c.field, because a stored field is ten characters wide
  // and may be padded.
  std::string field = table->FieldGet("NOTES");

  std::string text = "untouched";
  // 600 letters need two blocks in either format (606 div 512 + 1, or 614 div 512 + 1 with the
  // memo header). A free chunk of one block is therefore too small, which forces the search on to
  // the chunk's next number.
  bool ok = c.write ? k8::PutMemo(*table, "NOTES", Letters(600))
                    : k8::GetMemo(*table, "NOTES", &text);
  EXPECT_FALSE(ok);
  // A failed read must leave the caller's string as it was. In the write cases this holds without
  // any effort.
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(MemoOf(*table).error(), k8::memo_error::kDamaged);
  // ASSERT rather than EXPECT, since the lines below index the first box. Exactly one box also
  // means that one damaged memo is not reported twice.
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
  EXPECT_EQ(boxes_.boxes()[0].text, DatabaseErrorText(k8::memo_error::kDamaged));
  EXPECT_EQ(table->FieldGet("NOTES"), field);
  k8::CloseTableFile(table);
  // Compared after the close, so a write made while closing would show up as well.
  EXPECT_EQ(ReadBytes(Path(std::string(kBase) + ".DBT")), damaged);
}

constexpr int kThree = k8::kTableKindDbase3;
constexpr int kFour = k8::kTableKindDbase4;

// FreeChunk takes the next block and then the chunk's own length in blocks. In Dbase4ChainLoops
// block 1 leads to 2 and 2 leads back to 1, both one block long, so a search for two blocks would
// never end without a check. Dbase4ChunkRunsPastTheEnd claims ten blocks from block 1 in a file
// that has only that one after the header.
INSTANTIATE_TEST_SUITE_P(
    Files, MemoDamageTest,
    ::testing::Values(
        DamageCase{"Dbase3BlockPastTheEnd", kThree,
                   [] { return Dbase3File(2, {Dbase3Memo("abc", 1)}); }, "9", false},
        // 8388609 * 512 wraps around 32 bits to the position of block 1.
        DamageCase{"Dbase3BlockBeyond32BitPositions", kThree,
                   [] { return Dbase3File(2, {Dbase3Memo("abc", 1)}); }, "8388609", false},
        DamageCase{"Dbase4BlockBeyond32BitPositions", kFour,
                   [] { return Dbase4File(2, {Dbase4Memo("abc", 11, 1)}); }, "8388609", false},
        DamageCase{"Dbase3TextRunsPastTheEnd", kThree,
                   [] { return Dbase3File(2, {LetterBytes(512)}); }, "1", false},
        DamageCase{"Dbase3TextRunsPastAPartialLastBlock", kThree,
                   [] { return Dbase3File(3, {LetterBytes(612)}); }, "1", false},
        DamageCase{"Dbase3NextFreeZero", kThree,
                   [] { return Dbase3File(0, {Bytes{memo::kEndOfText}}); }, "", true},
        DamageCase{"Dbase3NextFreePastTheEnd", kThree,
                   [] { return Dbase3File(7, {Bytes{memo::kEndOfText}}); }, "", true},
        DamageCase{"Dbase3HeaderCut", kThree, [] { return Bytes{1, 0}; }, "", true},
        DamageCase{"Dbase4NoMark", kFour, [] { return Dbase4File(3, {LetterBytes(512), {}}); },
                   "1", false},
        DamageCase{"Dbase4FreeChunkReadAsMemo", kFour,
                   [] { return Dbase4File(1, {FreeChunk(2, 1)}); }, "1", false},
        DamageCase{"Dbase4StoredLengthPastTheEnd", kFour,
                   [] { return Dbase4File(2, {Dbase4Memo("abc", 5000, 1)}); }, "1", false},
        DamageCase{"Dbase4StoredLengthBelowItsHeader", kFour,
                   [] { return Dbase4File(2, {Dbase4Memo("", 3, 1)}); }, "1", false},
        DamageCase{"Dbase4BlockPastTheEnd", kFour,
                   [] { return Dbase4File(2, {Dbase4Memo("abc", 11, 1)}); }, "5", false},
        DamageCase{"Dbase4ChainLoops", kFour,
                   [] { return Dbase4File(1, {FreeChunk(2, 1), FreeChunk(1, 1)}); }, "", true},
        DamageCase{"Dbase4ChainPointsToItself", kFour,
                   [] { return Dbase4File(1, {FreeChunk(1, 1)}); }, "", true},
        DamageCase{"Dbase4ChainLeavesTheFile", kFour,
                   [] { return Dbase4File(1, {FreeChunk(50, 1)}); }, "", true},
        DamageCase{"Dbase4ChainReachesTheHeader", kFour,
                   [] { return Dbase4File(1, {FreeChunk(0, 1)}); }, "", true},
        DamageCase{"Dbase4ChunkOfNoBlocks", kFour,
                   [] { return Dbase4File(1, {FreeChunk(2, 0)}); }, "", true},
        DamageCase{"Dbase4ChunkRunsPastTheEnd", kFour,
                   [] { return Dbase4File(1, {FreeChunk(2, 10)}); }, "", true},
        DamageCase{"Dbase4HeadZero", kFour, [] { return Dbase4File(0, {}); }, "", true},
        DamageCase{"Dbase4HeadPastTheEnd", kFour, [] { return Dbase4File(9, {}); }, "", true},
        DamageCase{"Dbase4HeaderCut", kFour, [] { return Bytes{1, 0}; }, "", true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

class MemoRecoveryTest : public k8test::MemoTest {};

TEST_F(MemoRecoveryTest, AfterADamagedMemoTheOthersStillRead) {
  auto table = CreateMemoTable("MIXED", k8::kTableKindDbase4);
  ASSERT_TRUE(table);
  ASSERT_TRUE(AppendMemoRow(*table, "Ann", "good"));
  ASSERT_TRUE(AppendMemoRow(*table, "Bob", "also good"));
  // The two memos take blocks 1 and 2, so 77 lies outside the file. WriteCurrent puts the bad
  // number into the record itself, and later moves to row 2 meet it again.
  table->GoTo(2);
  table->FieldPut("NOTES", "77");
  ASSERT_TRUE(k8::WriteCurrent(*table));
  std::string text;
  table->GoTo(2);
  EXPECT_FALSE(k8::GetMemo(*table, "NOTES", &text));
  EXPECT_EQ(boxes_.boxes().size(), 1u);
  // The error from row 2 must not stick: the same open table still reads row 1.
  EXPECT_EQ(MemoText(*table, 1), "good");
  // Clearing the damaged row's memo needs no block.
  EXPECT_TRUE(RewriteMemo(*table, 2, ""));
  EXPECT_EQ(MemoText(*table, 2), "");
}

}  // namespace
