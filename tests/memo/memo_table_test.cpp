// The table calls for memo columns over both memo forms: texts in lines of 250, the line list
// after reading, the memo object's line width and state, the field checks, tables without a memo
// object or without their memo file, and failed writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "memo_fixture.h"
#include "memo_golden.h"
#include "platform/dosfile.h"

namespace {

using k8test::Bytes;
using k8test::DatabaseErrorText;
using k8test::Letters;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace memo = k8::memo;

// The kind chooses the memo form when the table is created; the version is what the table must
// then report, so a table of the wrong form stops in SetUp.
struct FormCase {
  const char* name;
  int kind;
  uint8_t version;
};

// The parameter comes in through WithParamInterface because MemoTest is already a GoogleTest
// fixture; TestWithParam would bring in a second Test base.
class MemoFormTest : public k8test::MemoTest, public ::testing::WithParamInterface<FormCase> {
 protected:
  void SetUp() override {
    MemoTest::SetUp();
    table_ = CreateMemoTable("FORMS", GetParam().kind);
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
    // table_ without checking it.
    ASSERT_TRUE(table_);
    ASSERT_EQ(table_->version(), GetParam().version);
  }
  std::unique_ptr<k8::DbfTable> table_;
};

TEST_P(MemoFormTest, A600CharacterTextIsWrittenInThreeLinesAndReadBackWhole) {
  k8::BlankRecord(*table_);
  // PutMemo writes the memo and puts its block into the record buffer; the record itself joins the
  // table only with AppendRecord, so the order is blank, put, append.
  ASSERT_TRUE(k8::PutMemo(*table_, "NOTES", Letters(600)));
  k8::MemoFile& memo = MemoOf(*table_);
  ASSERT_EQ(memo.LineCount(), 3u);
  EXPECT_EQ(memo.GetLine(0), Letters(250));
  EXPECT_EQ(memo.GetLine(1), Letters(500).substr(250));
  EXPECT_EQ(memo.GetLine(2), Letters(600).substr(500));
  EXPECT_EQ(memo.lastLineMarker(), memo::kParagraphEnd);
  ASSERT_TRUE(k8::AppendRecord(*table_));

  std::string text;
  ASSERT_TRUE(k8::GetMemo(*table_, "NOTES", &text));
  EXPECT_EQ(text, Letters(600));
  uint32_t length = 0;
  ASSERT_TRUE(k8::MemoLength(*table_, "NOTES", &length));
  EXPECT_EQ(length, 600u);
}

// The loop stops at 80 words of five characters, 400 in all. Fifty words fill the first line to
// exactly 250, which gets a soft end because the text goes on, and the other 150 characters form
// the last line with a paragraph end.
TEST_P(MemoFormTest, ReadingBreaksLinesAtTheTableLineWidth) {
  k8::MemoFile& memo = MemoOf(*table_);
  EXPECT_EQ(memo.lineWidth(), 250);
  std::string words;
  while (words.size() < 400) words += "word ";
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", words));
  ASSERT_EQ(MemoText(*table_, 1), words);
  ASSERT_EQ(memo.LineCount(), 2u);
  EXPECT_EQ(memo.GetLine(0), words.substr(0, 250));
  EXPECT_EQ(memo.lastLineMarker(), memo::kSoftLineEnd);
  // Only the first 150 characters are compared, which is all that remains of the text after the
  // first line.
  EXPECT_EQ(memo.GetLine(1).substr(0, 150), words.substr(250));
  EXPECT_EQ(memo.lastLineMarker(), memo::kParagraphEnd);
  // Past the last line GetLine returns an empty text and sets the marker to 0, which tells the end
  // of the list from an empty line that has a marker.
  EXPECT_EQ(memo.GetLine(2), "");
  EXPECT_EQ(memo.lastLineMarker(), 0);
}

TEST_P(MemoFormTest, TheFieldShowsTheMemoMarkAndKeepsTheBlock) {
  k8::BlankRecord(*table_);
  EXPECT_EQ(table_->TextGet("NOTES"), "---memo---");
  ASSERT_TRUE(k8::PutMemo(*table_, "notes", "lower-case column name"));
  EXPECT_EQ(table_->TextGet("NOTES"), "---MEMO---");
  // The field holds the block number as text, right-aligned in ten characters. The first memo gets
  // block 1 because block 0 is the file header.
  EXPECT_EQ(table_->FieldGet("NOTES"), "         1");
  ASSERT_TRUE(k8::AppendRecord(*table_));
  EXPECT_EQ(MemoText(*table_, 1), "lower-case column name");
}

TEST_P(MemoFormTest, LinesPutThroughTheTableAreWrittenByTheMemoObject) {
  table_->MemoLinePut(-1, "second ");
  table_->MemoLinePut(0, "first ");
  k8::MemoFile& memo = MemoOf(*table_);
  ASSERT_EQ(memo.LineCount(), 2u);
  // The lines come from the object's own list, so the two MemoLinePut calls must come first. With
  // 0 passed as the block, this first memo of the file lands in block 1.
  uint32_t block = memo.WriteMemo(0);
  ASSERT_EQ(memo.error(), 0);
  EXPECT_EQ(block, 1u);
  memo.ReadMemo(block);
  EXPECT_EQ(memo.lines().JoinedText(), "first second ");
}

TEST_P(MemoFormTest, CloseEmptiesTheLinesAndOpenTableOpensTheMemoAgain) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", "kept"));
  // The reference stays good across Close and OpenTable: closing changes the state and empties the
  // lines but keeps the memo object.
  k8::MemoFile& memo = MemoOf(*table_);
  EXPECT_EQ(memo.state(), k8::MemoState::kOpen);
  EXPECT_EQ(memo.LineCount(), 1u);
  table_->Close();
  EXPECT_EQ(memo.state(), k8::MemoState::kClosed);
  EXPECT_EQ(memo.LineCount(), 0u);
  table_->OpenTable();
  EXPECT_EQ(memo.state(), k8::MemoState::kOpen);
  EXPECT_EQ(MemoText(*table_, 1), "kept");
}

// A field that exists but is not a memo gives 1004, a name the table lacks gives 1003. Either way
// the call returns false, shows exactly one box and leaves both the record buffer and the memo
// file unchanged.
TEST_P(MemoFormTest, MemoCallsOnAnotherFieldShowTheDatabaseError) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", "text"));
  std::string before(table_->recordBytes().begin(), table_->recordBytes().end());
  Bytes memoBefore = ReadBytes(Path("FORMS.DBT"));
  struct Call {
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*call)(k8::DbfTable&);
    int code;
  };
  const Call calls[] = {
      {[](k8::DbfTable& t) { return k8::PutMemo(t, "NAME", "x"); }, 1004},
      {[](k8::DbfTable& t) { std::string s; return k8::GetMemo(t, "NAME", &s); }, 1004},
      {[](k8::DbfTable& t) { uint32_t n; return k8::MemoLength(t, "NAME", &n); }, 1004},
      {[](k8::DbfTable& t) { return k8::PutMemo(t, "NOPE", "x"); }, 1003},
      {[](k8::DbfTable& t) { std::string s; return k8::GetMemo(t, "NOPE", &s); }, 1003},
  };
  for (const Call& c : calls) {
    // Emptied before each call so that the count of one box belongs to this call alone.
    boxes_.clear();
    EXPECT_FALSE(c.call(*table_));
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
    EXPECT_EQ(boxes_.boxes()[0].text, DatabaseErrorText(c.code));
  }
  EXPECT_EQ(std::string(table_->recordBytes().begin(), table_->recordBytes().end()), before);
  EXPECT_EQ(ReadBytes(Path("FORMS.DBT")), memoBefore);
}

// "short" fits in one block, while 2000 letters take eight lines, 2016 bytes stored and four
// blocks in either form, so the memo cannot stay where it is. When the write fails, the field must
// still hold the old block.
TEST_P(MemoFormTest, AFailedWriteLeavesTheFieldAsItWas) {
  ASSERT_TRUE(AppendMemoRow(*table_, "Ann", "short"));
  table_->GoTo(1);
  std::string field = table_->FieldGet("NOTES");
  // Takes away earlier messages, so the last check sees only what the failed write reported.
  TakeWarnings();
  platform::SetWriteFaultAfter(0);
  bool written = k8::PutMemo(*table_, "NOTES", Letters(2000));
  // The fault is lifted right after the call, before the checks, so that later writes to the
  // table's files work again.
  platform::SetWriteFaultAfter(-1);
  EXPECT_FALSE(written);
  EXPECT_EQ(table_->FieldGet("NOTES"), field);
  EXPECT_EQ(TakeWarnings(), k8::FileErrorMessage(platform::dos::kDiskFull));
}

INSTANTIATE_TEST_SUITE_P(Forms, MemoFormTest,
                         ::testing::Values(FormCase{"DbaseThree", k8::kTableKindDbase3, 0x83},
                                           FormCase{"DbaseFour", k8::kTableKindDbase4, 0x8B}),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                           return info.param.name;
                         });

class MemoTableTest : public k8test::MemoTest {};

// A memo object made on its own starts with width 70, unlike the 250 found in a table's memo
// object. It is closed at first, derives the .DBT name from the base path, and is not made at all
// for version 0x03.
TEST_F(MemoTableTest, AMemoObjectStartsWithLineWidth70) {
  k8::DbfBuilder builder(Path("PLAIN"), k8::kTableKindDbase3);
  builder.AddField("NOTES", 'M', 10, 0);
  ASSERT_TRUE(builder.Done());
  auto memo = k8::MemoFile::Construct(Path("PLAIN"), 0x83);
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->lineWidth(), 70);
  EXPECT_EQ(memo->state(), k8::MemoState::kClosed);
  EXPECT_EQ(memo->File().fileName(), Path("PLAIN.DBT"));
  EXPECT_EQ(k8::MemoFile::Construct(Path("PLAIN"), 0x03), nullptr);
}

TEST_F(MemoTableTest, SoftLineEndsOfOtherProgramsReadAsSpaces) {
  k8::DbfBuilder builder(Path("SOFT"), k8::kTableKindDbase3);
  builder.AddField("NOTES", 'M', 10, 0);
  ASSERT_TRUE(builder.Done());
  // The next free block is 2: block 0 is this header and block 1 the single memo appended below.
  Bytes file = k8test::MemoHeader(false, 2, "SOFT");
  Bytes memoBlock = k8test::Dbase3Memo("one\x8D\ntwo-\x8D\nthree", 1);
  file.insert(file.end(), memoBlock.begin(), memoBlock.end());
  WriteBytes(Path("SOFT.DBT"), file);
  auto table = OpenTable("SOFT");
  ASSERT_TRUE(table);
  ASSERT_TRUE(k8::BlankRecord(*table));
  // Points the record straight at block 1, since the memo was put in the file by hand and not
  // through PutMemo.
  table->FieldPut("NOTES", "1");
  std::string text;
  ASSERT_TRUE(k8::GetMemo(*table, "NOTES", &text));
  // The 0x8D after "one" becomes a space, the one after the hyphen is dropped, and both line feeds
  // stay in the text.
  EXPECT_EQ(text, "one \ntwo-\nthree");
}

// The table still opens without its memo file, with a box and a warning, and the memo object
// remembers the file as missing. A later read then fails with a different warning and leaves the
// caller's text alone.
TEST_F(MemoTableTest, AMissingMemoFileShowsTheDatabaseErrorAndReadsFail) {
  auto table = CreateMemoTable("LOST", k8::kTableKindDbase3);
  ASSERT_TRUE(table);
  k8::CloseTableFile(table);
  ASSERT_EQ(std::remove(Path("LOST.DBT").c_str()), 0);
  table = OpenTable("LOST");
  ASSERT_TRUE(table);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, DatabaseErrorText(2));
  EXPECT_EQ(MemoOf(*table).state(), k8::MemoState::kMissing);
  // Taking the warning here also clears it, so the check at the end sees only the one from
  // GetMemo.
  EXPECT_EQ(TakeWarnings(), "File not found");
  ASSERT_TRUE(k8::BlankRecord(*table));
  table->FieldPut("NOTES", "1");
  std::string text = "unchanged";
  EXPECT_FALSE(k8::GetMemo(*table, "NOTES", &text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(TakeWarnings(), "File not open");
}

TEST_F(MemoTableTest, ATableWithoutAMemoObjectCannotReadMemos) {
  auto table = CreateMemoTable("F5", k8::kTableKindDbase3);
  ASSERT_TRUE(table);
  k8::CloseTableFile(table);
  Bytes data = ReadBytes(Path("F5.DBF"));
  // With 0xF5 as its first byte the table file opens without a memo object, though the NOTES
  // column is still there.
  data[0] = 0xF5;
  WriteBytes(Path("F5.DBF"), data);
  table = OpenTable("F5");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->memo(), nullptr);
  std::string text;
  EXPECT_FALSE(k8::GetMemo(*table, "NOTES", &text));
  EXPECT_FALSE(k8::PutMemo(*table, "NOTES", "x"));
  // The two failed calls each add a warning, and the second is joined to the first by a line of 47
  // hyphens. No database error box appears.
  EXPECT_EQ(TakeWarnings(), "File not open\r\n" + std::string(47, '-') + "\r\nFile not open");
  EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace
