// The text-as-lines model: breaking stored text into lines at a width, soft line ends, the end
// of the text, and the line list's insert, join and stored size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memo_fixture.h"
#include "storage/memo_lines.h"

namespace k8 {
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of MemoLine; elsewhere a failed comparison would no longer show the lines this way. The cast to
// int prints the marker as a number.
void PrintTo(const MemoLine& line, std::ostream* os) {
  *os << "{" << int(line.marker) << ", \"" << line.text << "\"}";
}
}  // namespace k8

namespace {

using k8::MemoLine;
using k8::MemoLineReader;
using k8::MemoLines;
using k8test::Letters;
constexpr uint8_t kHard = k8::memo::kParagraphEnd;
constexpr uint8_t kSoft = k8::memo::kSoftLineEnd;

// One text to read: stored is what the reader takes byte by byte at the given width, lines is the
// complete expected list with its markers.
struct ReadCase {
  const char* name;
  uint16_t width;
  std::string stored;
  std::vector<MemoLine> lines;
};

class MemoLineReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MemoLineReaderTest, BreaksTheTextIntoLines) {
  const ReadCase& c = GetParam();
  MemoLines lines;
  MemoLineReader reader(lines, c.width);
  for (char byte : c.stored) {
    // Take returns false once the text has ended, and the rest of the stored bytes is not offered
    // to it.
    if (!reader.Take(static_cast<uint8_t>(byte))) break;
  }
  // Finish also follows an early stop, so it must add no extra line there: "ab", 0x1A, "cd" has to
  // give the single line "ab".
  reader.Finish();
  EXPECT_EQ(lines.lines(), c.lines);
}

// A break keeps the space or hyphen on the line it ends, so "aaaa bbbb " fills width 10 exactly.
// The space made from 0x8D may go one past the width: at width 3 "abc " has four characters.
// Literals such as "ab\x1A" "cd" are split because a hex escape would otherwise take the following
// hex digits too.
INSTANTIATE_TEST_SUITE_P(
    Texts, MemoLineReaderTest,
    ::testing::Values(
        ReadCase{"ShortText", 10, "hello", {{kHard, "hello"}}},
        ReadCase{"EmptyText", 10, "", {}},
        ReadCase{"EndOfTextStops", 10, "ab\x1A" "cd", {{kHard, "ab"}}},
        ReadCase{"BreaksAfterTheLastSpace", 10, "aaaa bbbb cccc",
                 {{kSoft, "aaaa bbbb "}, {kHard, "cccc"}}},
        ReadCase{"BreaksAfterAHyphen", 8, "well-known fact",
                 {{kSoft, "well-"}, {kSoft, "known "}, {kHard, "fact"}}},
        ReadCase{"BreaksAtTheWidthWithoutABreakPoint", 5, "abcdefghijkl",
                 {{kSoft, "abcde"}, {kSoft, "fghij"}, {kHard, "kl"}}},
        ReadCase{"SoftLineEndBecomesASpace", 70, "one\x8Dtwo", {{kHard, "one two"}}},
        ReadCase{"SoftLineEndAfterASpaceIsDropped", 70, "one \x8Dtwo", {{kHard, "one two"}}},
        ReadCase{"SoftLineEndAfterAHyphenIsDropped", 70, "well-\x8Dknown",
                 {{kHard, "well-known"}}},
        ReadCase{"SoftLineEndOnAnEmptyLineIsDropped", 70, "\x8D" "abc", {{kHard, "abc"}}},
        ReadCase{"SpaceFromASoftLineEndCanBreak", 3, "abc\x8D" "d", {{kSoft, "abc "}, {kHard, "d"}}},
        ReadCase{"CarriageReturnAndLineFeedStayInTheLine", 70, "a\r\nb\r\n",
                 {{kHard, "a\r\nb\r\n"}}},
        ReadCase{"WidthZeroBreaksEveryCharacter", 0, "abc",
                 {{kSoft, "a"}, {kSoft, "b"}, {kHard, "c"}}},
        ReadCase{"WidthAboveTheLineLimitKeepsLinesWithin255", 300, Letters(300),
                 {{kSoft, Letters(254)}, {kHard, Letters(300).substr(254)}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Index -1 appends and other indexes insert before that line. After "first" and "second" the count
// is 2, so Put(2) lies past the end and appends, and Put(1) then lands between the first two.
TEST(MemoLinesTest, PutAppendsOrInsertsBeforeALine) {
  MemoLines lines;
  lines.Put(-1, "second");
  lines.Put(0, "first");
  lines.Put(2, "third");  // past the last line: appended
  lines.Put(1, "between");
  ASSERT_EQ(lines.Count(), 4u);
  EXPECT_EQ(lines.At(0)->text, "first");
  EXPECT_EQ(lines.At(1)->text, "between");
  EXPECT_EQ(lines.At(2)->text, "second");
  EXPECT_EQ(lines.At(3)->text, "third");
  EXPECT_EQ(lines.At(4), nullptr);
  for (const MemoLine& line : lines.lines()) EXPECT_EQ(line.marker, kHard);
}

TEST(MemoLinesTest, ALineHoldsAtMost255Characters) {
  MemoLines lines;
  lines.Put(-1, Letters(300));
  EXPECT_EQ(lines.At(0)->text, Letters(255));
}

TEST(MemoLinesTest, JoinEndsEachLineAtItsFirstZeroByte) {
  MemoLines lines;
  // The explicit length keeps the zero bytes; built from the bare literal, the string would end at
  // the first one.
  lines.Append(std::string("abc\0\0", 5));
  lines.Append(std::string("de\0fg", 5));
  lines.Append("hi");
  EXPECT_EQ(lines.JoinedText(), "abcdehi");
  EXPECT_EQ(lines.TextLength(), 7u);
  // The stored size counts each line at its full length plus 2, zero bytes included: 7 + 7 + 4 =
  // 18, against 7 characters of joined text.
  EXPECT_EQ(lines.StoredSize(), 5u + 2 + 5 + 2 + 2 + 2);
}

}  // namespace
