// Field values: storing texts by type, display forms, dates, numbers, logicals, memo marks, and
// the Database Error boxes of typed access by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dbf_golden.h"
#include "storage/dbf_table.h"
#include "storage/table_file.h"
#include "storage_fixture.h"

namespace {

using k8::DbfTable;
using k8test::GoldenDbf;
using k8test::LocalToday;
using k8test::WriteBytes;
namespace dbf = k8::dbf;

// A new dBase III memo file: the header block (next free block 1, the base name), then 0x1A.
std::vector<uint8_t> EmptyDbase3Memo(const std::string& baseName) {
  std::vector<uint8_t> bytes(512, 0);
  // Setting the lowest byte is enough, since the number is little-endian and its other bytes are
  // already zero.
  bytes[0] = 1;
  std::copy(baseName.begin(), baseName.end(), bytes.begin() + 8);
  bytes.push_back(0x1A);
  return bytes;
}

// One table with a field of each type, numbered from CHR = 1 to RATE = 7. The record is blanked in
// the buffer and not appended, so the tests check what the field functions do to the buffer and
// not to the file.
class FieldTest : public k8test::StorageTest {
 protected:
  void SetUp() override {
    // The base fixture supplies Path and user_, so its setup runs first.
    StorageTest::SetUp();
    WriteBytes(Path("ALL.DBF"), GoldenDbf(dbf::kVersionDbase3Memo,
                                          {{"CHR", 'C', 3, 0},
                                           {"NUM", 'N', 3, 0},
                                           {"PRICE", 'N', 8, 2},
                                           {"BORN", 'D', 8, 0},
                                           {"OK", 'L', 1, 0},
                                           {"NOTES", 'M', 10, 0},
                                           {"RATE", 'F', 6, 1}},
                                          {}, LocalToday()));
    // The version byte announces a memo, so an empty memo file is placed beside the table before
    // it is opened.
    WriteBytes(Path("ALL.DBT"), EmptyDbase3Memo("ALL"));
    table_ = k8::OpenTableFile(user_, Path("ALL"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
    // If this fails, GoogleTest skips the test body, so the tests can use table_ without checking
    // it.
    ASSERT_TRUE(table_);
    table_->BlankRecord();
  }
  // Gives the stored characters with their padding, which the display functions would change.
  std::string Raw(const char* field) { return table_->FieldGet(field); }

  std::unique_ptr<DbfTable> table_;
};

struct PutCase {
  const char* field;
  const char* text;
  const char* stored;
};

class FieldPutTest : public FieldTest, public ::testing::WithParamInterface<PutCase> {};

// FieldPut aligns and cuts by type without checking the content. Text, dates and logicals start at
// the left and lose their end, so 12345 becomes 123 in CHR. Numbers and memo references sit at the
// right and lose their beginning, so the same text becomes 345 in NUM.
TEST_P(FieldPutTest, AlignsByType) {
  table_->FieldPut(GetParam().field, GetParam().text);
  EXPECT_EQ(Raw(GetParam().field), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldPutTest,
    ::testing::Values(PutCase{"CHR", "12345", "123"}, PutCase{"NUM", "12345", "345"},
                      PutCase{"CHR", "a", "a  "}, PutCase{"NUM", "7", "  7"},
                      PutCase{"BORN", "1994", "1994    "}, PutCase{"OK", "TRUE", "T"},
                      PutCase{"NOTES", "12", "        12"}, PutCase{"RATE", "1.5", "   1.5"},
                      PutCase{"chr ", "xy", "xy "}, PutCase{"CHR", "", "   "}));

struct DisplayCase {
  const char* field;
  const char* raw;
  const char* shown;
};

class TextGetTest : public FieldTest, public ::testing::WithParamInterface<DisplayCase> {};

// The value goes in raw through FieldPut, so only the reading side is tested. The method and the
// GetText call must agree.
TEST_P(TextGetTest, GivesTheDisplayForm) {
  table_->FieldPut(GetParam().field, GetParam().raw);
  EXPECT_EQ(table_->TextGet(GetParam().field), GetParam().shown);
  std::string viaCall;
  ASSERT_TRUE(k8::GetText(*table_, GetParam().field, &viaCall));
  EXPECT_EQ(viaCall, GetParam().shown);
}

// A logical is true only for T, t, Y and y. A memo reference that is blank or 0 shows the
// lower-case mark, and another number the upper-case one. An impossible date such as 19940230
// shows the same zeros as a blank field.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextGetTest,
    ::testing::Values(DisplayCase{"BORN", "19940315", "1994/03/15"},
                      DisplayCase{"BORN", "", "00/00/0000"},
                      DisplayCase{"BORN", "00000000", "00/00/0000"},
                      DisplayCase{"BORN", "19940230", "00/00/0000"},
                      DisplayCase{"BORN", "20240704", "2024/07/04"},
                      DisplayCase{"OK", "", "F"}, DisplayCase{"OK", "T", "T"},
                      DisplayCase{"OK", "t", "T"}, DisplayCase{"OK", "Y", "T"},
                      DisplayCase{"OK", "y", "T"}, DisplayCase{"OK", "N", "F"},
                      DisplayCase{"OK", "?", "F"}, DisplayCase{"NOTES", "", "---memo---"},
                      DisplayCase{"NOTES", "0", "---memo---"},
                      DisplayCase{"NOTES", "1", "---MEMO---"},
                      DisplayCase{"NOTES", "123456", "---MEMO---"},
                      DisplayCase{"NUM", "5", "  5"},  // leading spaces of a number stay
                      DisplayCase{"CHR", "ab", "ab"}, DisplayCase{"RATE", "2.5", "   2.5"}));

struct TextPutCase {
  const char* field;
  const char* text;
  const char* stored;
};

class TextPutTest : public FieldTest, public ::testing::WithParamInterface<TextPutCase> {};

// PutText turns a display text into the stored form, so a date loses its separators. A text that
// is not a valid date blanks the field with spaces.
TEST_P(TextPutTest, StoresTheDisplayFormBack) {
  ASSERT_TRUE(k8::PutText(*table_, GetParam().field, GetParam().text));
  EXPECT_EQ(Raw(GetParam().field), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextPutTest,
    ::testing::Values(TextPutCase{"BORN", "1994/03/15", "19940315"},
                      TextPutCase{"BORN", "1994-03-15", "19940315"},
                      TextPutCase{"BORN", "19940315", "19940315"},
                      TextPutCase{"BORN", "1994/3/15", "        "},
                      TextPutCase{"BORN", "not a date", "        "},
                      TextPutCase{"BORN", "", "        "},
                      TextPutCase{"BORN", "2000/02/29", "20000229"},
                      TextPutCase{"BORN", "1900/02/29", "        "},
                      TextPutCase{"CHR", "hello", "hel"}, TextPutCase{"NUM", "12", " 12"}));

// PutDate differs from PutText here: an empty or unreadable text stores eight zeros and not
// spaces. The good date in the middle shows that the later bad text overwrites the field and does
// not leave the old value.
TEST_F(FieldTest, PutDateWithAnEmptyTextStoresZeros) {
  ASSERT_TRUE(k8::PutDate(*table_, "BORN", ""));
  EXPECT_EQ(Raw("BORN"), "00000000");
  ASSERT_TRUE(k8::PutDate(*table_, "BORN", "1994/03/15"));
  EXPECT_EQ(Raw("BORN"), "19940315");
  ASSERT_TRUE(k8::PutDate(*table_, "BORN", "1994/3/15"));
  EXPECT_EQ(Raw("BORN"), "00000000");
}

TEST_F(FieldTest, DatesAsDayNumbers) {
  table_->DatePut("BORN", 2449427);
  EXPECT_EQ(Raw("BORN"), "19940315");
  EXPECT_EQ(table_->DateGet("BORN"), 2449427);
  // Spaces from -1 and zeros from 0 differ in the record, but DateGet returns 0 for both.
  table_->DatePut("BORN", -1);
  EXPECT_EQ(Raw("BORN"), "        ");
  EXPECT_EQ(table_->DateGet("BORN"), 0);
  table_->DatePut("BORN", 0);
  EXPECT_EQ(Raw("BORN"), "00000000");
  EXPECT_EQ(table_->DateGet("BORN"), 0);
  // The uint16_t selects the overload by field number, and BORN is number 4. Number 9 lies beyond
  // the seven fields and reads as 0.
  table_->DatePut(uint16_t{4}, 2451545);
  EXPECT_EQ(table_->DateGet(uint16_t{4}), 2451545);
  EXPECT_EQ(table_->DateGet(uint16_t{9}), 0);
}

struct NumberCase {
  const char* field;
  double value;
  const char* stored;
};

class NumberPutTest : public FieldTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberPutTest, FormatsWithWidthAndDecimals) {
  ASSERT_TRUE(k8::PutNumber(*table_, GetParam().field, GetParam().value));
  EXPECT_EQ(Raw(GetParam().field), GetParam().stored);
}

// Values are rounded to the field's decimals and right-aligned: -3.14159 becomes -3.14 with three
// spaces before it. 0.005001 is just above the halfway point, so it rounds up whatever the binary
// error. 99999.99 fills all 8 characters.
INSTANTIATE_TEST_SUITE_P(Values, NumberPutTest,
                         ::testing::Values(NumberCase{"PRICE", 12.5, "   12.50"},
                                           NumberCase{"PRICE", -3.14159, "   -3.14"},
                                           NumberCase{"PRICE", 0.005001, "    0.01"},
                                           NumberCase{"PRICE", 99999.99, "99999.99"},
                                           NumberCase{"NUM", 42, " 42"},
                                           NumberCase{"NUM", 7.6, "  8"},
                                           NumberCase{"NUM", -12, "-12"}));

struct NumberGetCase {
  const char* raw;
  double value;
};

class NumberGetTest : public FieldTest, public ::testing::WithParamInterface<NumberGetCase> {};

TEST_P(NumberGetTest, ReadsTheFieldText) {
  table_->FieldPut("PRICE", GetParam().raw);
  EXPECT_DOUBLE_EQ(table_->NumberGet("PRICE"), GetParam().value);
  // Starting at -1 shows that GetNumber really writes its result, even where 0 is expected.
  double viaCall = -1;
  ASSERT_TRUE(k8::GetNumber(*table_, "PRICE", &viaCall));
  EXPECT_DOUBLE_EQ(viaCall, GetParam().value);
}

// The whole text must be a decimal number. 12a gives 0 and not 12, and 0x10 gives 0 although
// strtod would read it as 16. Exponents and a missing leading digit are accepted.
INSTANTIATE_TEST_SUITE_P(Texts, NumberGetTest,
                         ::testing::Values(NumberGetCase{"12.50", 12.5}, NumberGetCase{"-3", -3},
                                           NumberGetCase{"", 0}, NumberGetCase{"1e3", 1000},
                                           NumberGetCase{"1.5E-1", 0.15},
                                           NumberGetCase{"12a", 0}, NumberGetCase{"-", 0},
                                           NumberGetCase{"+.5", 0.5}, NumberGetCase{"0x10", 0}));

TEST_F(FieldTest, Logicals) {
  ASSERT_TRUE(k8::PutLogical(*table_, "OK", true));
  EXPECT_EQ(Raw("OK"), "T");
  // Starts as false, so the true below can only come from GetLogical.
  bool value = false;
  ASSERT_TRUE(k8::GetLogical(*table_, "OK", &value));
  EXPECT_TRUE(value);
  table_->LogicPut("OK", false);
  EXPECT_EQ(Raw("OK"), "F");
  EXPECT_FALSE(table_->LogicGet("OK"));
  table_->FieldPut("OK", " ");
  EXPECT_FALSE(table_->LogicGet("OK"));  // never set reads as false
  table_->FieldPut("OK", "y");
  EXPECT_TRUE(table_->LogicGet(uint16_t{5}));
}

// Trailing spaces are dropped but a leading space is not, and a shortened name does not match.
// lastField follows the latest lookup, so a failed one sets it back to null.
TEST_F(FieldTest, FindFieldUpperCasesAndTrims) {
  const k8::FieldDescriptor* field = table_->FindField("price  ");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->number, 3);
  EXPECT_EQ(table_->lastField(), field);
  EXPECT_EQ(table_->FindField(" PRICE"), nullptr);
  EXPECT_EQ(table_->FindField("PRIC"), nullptr);
  EXPECT_EQ(table_->lastField(), nullptr);
}

// The name is cut to ten characters before the lookup, and the result must match a field exactly.
// Starting with CHR is not enough, so the unknown-field error 1003 appears.
TEST_F(FieldTest, ColumnNamesAreCutToTenCharacters) {
  k8::PutText(*table_, "CHRXXXXXXXXXXX", "zz");  // "CHRXXXXXXX" is not a field
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  // The 28 characters include the space after 1003, so a longer code with the same beginning would
  // not pass.
  EXPECT_EQ(boxes_.boxes()[0].text.substr(0, 28), "A fatal database error 1003 ");
}

struct TypedCase {
  const char* name;
  void (*access)(DbfTable&);
  int code;
};

class TypedAccessTest : public FieldTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedAccessTest, ShowsTheDatabaseError) {
  // The bytes are copied before the access, so a rejected put that still changed the record would
  // be found at the end.
  std::string before(table_->recordBytes().begin(), table_->recordBytes().end());
  GetParam().access(*table_);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
  EXPECT_EQ(boxes_.boxes()[0].text, "A fatal database error " + std::to_string(GetParam().code) +
                                        " has occurred. \r\n\r\nPlease contact Tessel Technical "
                                        "Support for assistance.");
  EXPECT_EQ(std::string(table_->recordBytes().begin(), table_->recordBytes().end()), before);
}

// 1003 stands for an unknown name and 1004 for a field of the wrong type. The number functions
// accept N only, so the F field RATE is refused even though it holds a number.
INSTANTIATE_TEST_SUITE_P(
    Accesses, TypedAccessTest,
    ::testing::Values(
        TypedCase{"DateOfText", [](DbfTable& t) { t.DateGet("CHR"); }, 1004},
        TypedCase{"DatePutOnNumber", [](DbfTable& t) { t.DatePut("NUM", 2449427); }, 1004},
        TypedCase{"LogicOfDate", [](DbfTable& t) { t.LogicGet("BORN"); }, 1004},
        TypedCase{"LogicPutOnText", [](DbfTable& t) { t.LogicPut("CHR", true); }, 1004},
        TypedCase{"NumberOfFloat", [](DbfTable& t) { t.NumberGet("RATE"); }, 1004},
        TypedCase{"NumberPutOnDate", [](DbfTable& t) { t.NumberPut("BORN", 1); }, 1004},
        TypedCase{"UnknownText", [](DbfTable& t) { t.TextGet("NOPE"); }, 1003},
        TypedCase{"UnknownPut", [](DbfTable& t) { t.TextPut("NOPE", "x"); }, 1003},
        TypedCase{"UnknownField", [](DbfTable& t) { t.FieldPut("NOPE", "x"); }, 1003},
        TypedCase{"UnknownNumber", [](DbfTable& t) { t.NumberGet("NOPE"); }, 1003}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

// The valid numbers are 1 to 7. Outside them puts do nothing and reads give empty text or 0,
// without the box that an unknown name brings up.
TEST_F(FieldTest, ByNumberOutsideTheFieldsIsIgnored) {
  std::string before(table_->recordBytes().begin(), table_->recordBytes().end());
  table_->FieldPut(uint16_t{0}, "x");
  table_->FieldPut(uint16_t{8}, "x");
  table_->TextPut(uint16_t{99}, "x");
  table_->NumberPut(uint16_t{8}, 1);
  EXPECT_EQ(table_->FieldGet(uint16_t{8}), "");
  EXPECT_EQ(table_->TextGet(uint16_t{0}), "");
  EXPECT_DOUBLE_EQ(table_->NumberGet(uint16_t{8}), 0);
  EXPECT_EQ(std::string(table_->recordBytes().begin(), table_->recordBytes().end()), before);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(FieldTest, BlankRecordFillsWithSpacesUpToTheEndMarker) {
  table_->FieldPut("CHR", "abc");
  // Marks the record as deleted, so the test also shows that BlankRecord resets the delete mark to
  // a space.
  table_->recordBuffer()[0] = '*';
  ASSERT_TRUE(k8::BlankRecord(*table_));
  const auto& bytes = table_->recordBytes();
  // The buffer is one byte longer than the record: 40 spaces, counting the delete mark, and then
  // the end marker, which blanking must leave in place.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), std::string(table_->recordLength(), ' '));
  EXPECT_EQ(bytes.back(), 0x1A);
}

}  // namespace
