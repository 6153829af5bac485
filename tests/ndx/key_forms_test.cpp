// Stored key forms of both index formats, the reading of numeric key texts and key comparison.
#include "storage/key_forms.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using k8::KeyNumber;

// The eight stored bytes of a number, as text to compare with. They come from the engine's own
// encoder, so the cases using this do not prove the byte layout; NdxNumberBytes checks that
// separately.
std::string Double(double value) {
  std::string bytes(8, '\0');
  k8::EncodeNdxNumber(value, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// The pointer is good only as long as the string it was taken from lives and keeps its buffer.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// When valid is false the value still counts: it is the number read before the stray character.
struct NumberCase {
  const char* text;
  double value;
  bool valid;
};

class ReadKeyNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadKeyNumberTest, ReadsTheDigitsBeforeAnyStrayCharacter) {
  const NumberCase& c = GetParam();
  KeyNumber number = k8::ReadKeyNumber(c.text);
  EXPECT_EQ(number.valid, c.valid) << '"' << c.text << '"';
  EXPECT_EQ(number.value, c.value) << '"' << c.text << '"';
  // Needed for "  -0.00", because -0.0 and 0.0 compare equal and the check above would miss a lost
  // sign.
  EXPECT_EQ(std::signbit(number.value), std::signbit(c.value)) << '"' << c.text << '"';
}

// Blank text is a valid zero and leading spaces are skipped, but a space after the digits is a
// stray character: "12 " gives 12 and is not valid. A comma also ends the number, so "1,5" reads
// as 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadKeyNumberTest,
    ::testing::Values(NumberCase{"", 0.0, true}, NumberCase{"          ", 0.0, true},
                      NumberCase{"     12.50", 12.5, true},
                      NumberCase{"  -1234.56", -1234.56, true}, NumberCase{"+7", 7.0, true},
                      NumberCase{"1.5E3", 1500.0, true}, NumberCase{"1.5e-2", 0.015, true},
                      NumberCase{"  -0.00", -0.0, true}, NumberCase{"0.1", 0.1, true},
                      NumberCase{"007", 7.0, true}, NumberCase{"12 ", 12.0, false},
                      NumberCase{"12a34", 12.0, false}, NumberCase{"1,5", 1.0, false},
                      NumberCase{"abc", 0.0, false},
                      // A sign anywhere before the exponent sets the number's sign.
                      NumberCase{"5-", -5.0, true},
                      NumberCase{"123456789012345678901234567890", 1.2345678901234568e29, true}));

TEST(ReadKeyNumber, RoundsTheExactDecimalOnceToTheNearestDouble) {
  // 2^53 + 1 lies halfway between two doubles: ties go to the even one.
  EXPECT_EQ(k8::ReadKeyNumber("9007199254740993").value, 9007199254740992.0);
  // Halfway between ...994 and ...996, where the even one is the upper, so this tie rounds up
  // while the one above rounds down. Cutting off the excess would fail here.
  EXPECT_EQ(k8::ReadKeyNumber("9007199254740995").value, 9007199254740996.0);
  // Just above the halfway point rounds up although its first 17 digits say otherwise.
  EXPECT_EQ(k8::ReadKeyNumber("9007199254740993.0000000000000001").value, 9007199254740994.0);
}

// A text that is no real date gives -1, be it blank, all zeros or a day the month lacks, such as
// 30 February.
TEST(DateKey, JulianDayNumberOfTheStoredDate) {
  EXPECT_EQ(k8::DateKeyDayNumber("19940315"), 2449427);
  EXPECT_EQ(k8::DateKeyDayNumber("20000101"), 2451545);
  EXPECT_EQ(k8::DateKeyDayNumber("        "), -1);
  EXPECT_EQ(k8::DateKeyDayNumber("19940230"), -1);
  EXPECT_EQ(k8::DateKeyDayNumber("00000000"), -1);
}

struct NdxFormCase {
  char type;
  const char* value;
  uint16_t keyLength;
  bool pad;
  std::string stored;
  bool valid;
};

class NdxStoredKeyTest : public ::testing::TestWithParam<NdxFormCase> {};

TEST_P(NdxStoredKeyTest, StoresTheFormOfItsType) {
  const NdxFormCase& c = GetParam();
  // Starts as the opposite of the expected value, so the check fails if NdxStoredKey does not set
  // it.
  bool valid = !c.valid;
  EXPECT_EQ(k8::NdxStoredKey(c.type, c.value, c.keyLength, c.pad, &valid), c.stored);
  EXPECT_EQ(valid, c.valid);
}

// Character keys are cut to the key length and filled with spaces only when pad is set. Numbers
// and dates become eight bytes whatever the length or pad says. A date is stored as its day
// number, 19940315 as 2449427, and a blank date as -1, which is valid and sorts before real dates.
// "12x" is stored as 12 but reported as not valid.
INSTANTIATE_TEST_SUITE_P(
    Forms, NdxStoredKeyTest,
    ::testing::Values(NdxFormCase{'C', "SMITH", 10, true, "SMITH     ", true},
                      NdxFormCase{'C', "SMITHSONIAN", 5, true, "SMITH", true},
                      NdxFormCase{'C', "SMI", 10, false, "SMI", true},
                      NdxFormCase{'L', "T", 1, true, "T", true},
                      NdxFormCase{'N', "     12.50", 10, true, Double(12.5), true},
                      NdxFormCase{'F', "  -3.25", 7, false, Double(-3.25), true},
                      NdxFormCase{'N', "12x", 3, true, Double(12.0), false},
                      NdxFormCase{'D', "19940315", 8, true, Double(2449427.0), true},
                      NdxFormCase{'D', "        ", 8, true, Double(-1.0), true}));

struct NtxFormCase {
  char type;
  const char* value;
  uint16_t keySize;
  bool pad;
  const char* stored;
};

class NtxStoredKeyTest : public ::testing::TestWithParam<NtxFormCase> {};

TEST_P(NtxStoredKeyTest, StoresTheFormOfItsType) {
  const NtxFormCase& c = GetParam();
  EXPECT_EQ(k8::NtxStoredKey(c.type, c.value, c.keySize, c.pad), c.stored);
}

// Numbers are fitted from the right: " 12.50" in 7 places becomes "0012.50", and "123456" in 4
// keeps its last four digits. Leading spaces turn into zeros and a minus sign stays where it was,
// so " -1.5" in 6 gives "00-1.5". Character keys are filled on the right with spaces, and only
// when pad is set.
INSTANTIATE_TEST_SUITE_P(Forms, NtxStoredKeyTest,
                         ::testing::Values(NtxFormCase{'N', " -1.5", 6, true, "00-1.5"},
                                           NtxFormCase{'N', " 12.50", 7, true, "0012.50"},
                                           NtxFormCase{'N', "123456", 4, false, "3456"},
                                           NtxFormCase{'N', "     ", 5, true, "00000"},
                                           NtxFormCase{'C', "AB", 4, true, "AB  "},
                                           NtxFormCase{'C', "AB", 4, false, "AB"},
                                           NtxFormCase{'D', "19940315", 8, true, "19940315"}));

// Both results are for stored against search: negative when stored sorts first. The trailing
// underscore in search_ only keeps it apart from the search text.
struct TextCompareCase {
  const char* stored;
  const char* search;
  int full;     // CompareKeyTexts
  int search_;  // CompareSearchText
};

class TextCompareTest : public ::testing::TestWithParam<TextCompareCase> {};

TEST_P(TextCompareTest, BytesThenLengthAndCutForSearches) {
  const TextCompareCase& c = GetParam();
  EXPECT_EQ(k8::CompareKeyTexts(c.stored, c.search), c.full);
  EXPECT_EQ(k8::CompareSearchText(c.stored, c.search), c.search_);
}

// A search compares no more of the stored key than the search text is long, so "SMITH     "
// matches "SMI" although the full comparison puts the longer key after it. Only the stored side is
// cut: "AB" still sorts before "ABC". An empty search text matches "A", since nothing is left to
// compare.
INSTANTIATE_TEST_SUITE_P(Pairs, TextCompareTest,
                         ::testing::Values(TextCompareCase{"SMITH     ", "SMI", 1, 0},
                                           TextCompareCase{"SMALL     ", "SMI", -1, -1},
                                           TextCompareCase{"SN        ", "SMI", 1, 1},
                                           TextCompareCase{"AB", "ABC", -1, -1},
                                           TextCompareCase{"AB", "AB", 0, 0},
                                           TextCompareCase{"A", "", 1, 0},
                                           // Bytes compare unsigned.
                                           TextCompareCase{"\xE9", "z", 1, 1}));

TEST(CompareNdxNumbers, OrdersByValueWithNegativeZeroFirst) {
  // The list is in ascending order, so a value's position gives its expected rank. Comparing the
  // doubles themselves would not do, because -0.0 and 0.0 are equal there but must be ordered
  // here.
  const double ordered[] = {-INFINITY, -1e300, -2.5, -1.0, -1e-300, -0.0,
                            0.0,       1e-300, 1.0,  2.5,  1e300,   INFINITY};
  for (size_t ia = 0; ia < std::size(ordered); ++ia) {
    for (size_t ib = 0; ib < std::size(ordered); ++ib) {
      double a = ordered[ia];
      double b = ordered[ib];
      std::string x = Double(a);
      std::string y = Double(b);
      int expected = ia < ib ? -1 : (ia > ib ? 1 : 0);
      EXPECT_EQ(k8::CompareNdxNumbers(Bytes(x), Bytes(y)), expected) << a << " vs " << b;
      // The order values only have to sort like the numbers under a plain less-than; for a number
      // against itself neither is smaller, which agrees with an expected 0.
      EXPECT_EQ(k8::NdxNumberOrder(Bytes(x)) < k8::NdxNumberOrder(Bytes(y)), expected < 0);
      // The flag selects the numeric comparison. Numbers are not shortened for a search, so the
      // result equals that of the full comparison.
      EXPECT_EQ(k8::CompareNdxSearch(true, x, y), expected);
    }
  }
}

TEST(NdxNumberBytes, LittleEndianDouble) {
  std::string stored = Double(2449427.0);
  uint64_t bits = std::bit_cast<uint64_t>(2449427.0);
  // Shifting by 8 * i picks the bytes from the lowest up, so the expected order does not depend on
  // the byte order of the machine running the test.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(static_cast<uint8_t>(stored[static_cast<size_t>(i)]),
              static_cast<uint8_t>(bits >> (8 * i)));
  }
  EXPECT_EQ(k8::DecodeNdxNumber(Bytes(stored)), 2449427.0);
}

}  // namespace
