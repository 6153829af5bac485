// Restructuring a column to another type: one case per conversion rule, each through a whole
// opening. Table Vals holds CODE (Numeric 3, the key, id 1) and VAL (id 2); the case gives VAL
// its type before and after, the value put into it and the new table's settings. A refused
// value fails the opening and leaves every file as it was.
#include "restructure_fixture.h"

namespace k8test {
namespace {

const char* const kCouldNotOpen = "Could not open the catalog \"DATA\".";

// One definition of VAL. Width and decimals stay 0 for the Date, Logical and Memo cases, which
// give no size.
struct ColumnShape {
  int16_t type;
  int16_t width = 0;
  int16_t decimals = 0;
  // Stored in place of a value that does not fit or convert, when the table's setting for that
  // error is 2.
  const char* defaultValue = "";
};

// The rows of kCases fill these fields by position, so a field added or moved here shifts the
// meaning of the values in each row.
struct ConversionCase {
  const char* name;
  ColumnShape from;
  const char* value;  // put with DB_PUTDATE for a Date column, DB_PUTTEXT otherwise; nullptr:
                      // none (an AutoKey column numbers itself)
  ColumnShape to;
  // The new table's character overflows, numeric overflows and conversion errors.
  int16_t characterOverflows = 3;
  // With 1 a number too wide for the column is refused, with 2 the default is stored: "123456"
  // into width 4 fails the opening or becomes "   9".
  int16_t numericOverflows = 1;
  // With 1 text that does not convert is refused, with 2 the default is stored: "abc" into a
  // Numeric of width 4 with default "7" becomes "   7".
  int16_t conversionErrors = 1;
  // The value text read back, or (when refused) the rule's message; the refusal adds
  // "Error converting data "<refusedValue>" in column "VAL".".
  const char* expected = nullptr;
  // Set exactly when expected is null; the test chooses its branch by expected alone.
  const char* refusal = nullptr;
  // The old column's text as the message quotes it. Numbers keep their padding, so 12345 from a
  // column of width 6 is quoted as " 12345", while "abc" from a Character column of width 10 has
  // no trailing blanks.
  const char* refusedValue = nullptr;
  // Governs both the text given to DB_PUTDATE and the conversion between Character and Date, but
  // not the stored date: "15/03/1994" under DD/MM/YYYY reads back as 19940315.
  const char* dateFormat = "YYYYMMDD";
};

// Short names for the column types, to keep the table of cases readable.
constexpr int16_t kChar = K8Column_Character, kNum = K8Column_Numeric, kDateType = K8Column_Date,
                  kAuto = K8Column_AutoKey, kMemoType = K8Column_Memo, kLogical = K8Column_Logical;

// Numeric results are padded on the left to the new width, so 12.5 in width 6 with 2 decimals
// reads " 12.50"; a number turned into Character text has no padding. Cutting is for text only:
// 12345.67 is refused by a Character column of width 4 even though characterOverflows is 3.
const ConversionCase kCases[] = {
    {"CharacterToCharacter", {kChar, 10}, "hello", {kChar, 20}, 3, 1, 1, "hello"},
    {"CharacterCutToTheWidth", {kChar, 10}, "abcdefghij", {kChar, 4}, 3, 1, 1, "abcd"},
    {"CharacterTooWideRefused", {kChar, 10}, "abcdefghij", {kChar, 4}, 1, 1, 1, nullptr,
     "Data is too wide to fit in column.", "abcdefghij"},
    {"CharacterTooWideTakesTheDefault", {kChar, 10}, "abcdefghij", {kChar, 4, 0, "dflt"}, 2, 1,
     1, "dflt"},
    {"CharacterToNumeric", {kChar, 10}, "12.5", {kNum, 6, 2}, 3, 1, 1, " 12.50"},
    {"EmptyCharacterToNumericIsZero", {kChar, 10}, "", {kNum, 4, 1}, 3, 1, 1, " 0.0"},
    {"CharacterNotANumberRefused", {kChar, 10}, "abc", {kNum, 4}, 3, 1, 1, nullptr,
     "Data is not a valid numeric value.", "abc"},
    {"CharacterNotANumberTakesTheDefault", {kChar, 10}, "abc", {kNum, 4, 0, "7"}, 3, 1, 2,
     "   7"},
    {"CharacterNumberTooWideRefused", {kChar, 10}, "123456", {kNum, 4}, 3, 1, 1, nullptr,
     "Data is too wide to fit in column.", "123456"},
    {"CharacterNumberTooWideTakesTheDefault", {kChar, 10}, "123456", {kNum, 4, 0, "9"}, 3, 2, 1,
     "   9"},
    {"CharacterToDate", {kChar, 10}, "19940315", {kDateType}, 3, 1, 1, "19940315"},
    // The date read back is the stored one.
    {"CharacterToDateInTheDefaultFormat", {kChar, 10}, "15/03/1994", {kDateType}, 3, 1, 1,
     "19940315", nullptr, nullptr, "DD/MM/YYYY"},
    {"CharacterNotADateRefused", {kChar, 10}, "someday", {kDateType}, 3, 1, 1, nullptr,
     "Cannot convert the data to date format.", "someday"},
    {"CharacterToLogical", {kChar, 10}, "y", {kLogical}, 3, 1, 1, "T"},
    {"CharacterNotALogicalRefused", {kChar, 10}, "maybe", {kLogical}, 3, 1, 1, nullptr,
     "Text data is not a valid character for a logical value.", "maybe"},
    {"CharacterToMemo", {kChar, 10}, "abc", {kMemoType}, 3, 1, 1, "abc"},
    {"CharacterToAutoKeyRefused", {kChar, 10}, "5", {kAuto, 4}, 3, 1, 1, nullptr,
     "Restructure of existing data to an AutoKey is not allowed.", "5"},
    {"NumericToCharacter", {kNum, 6, 2}, "3.5", {kChar, 10}, 3, 1, 1, "3.50"},
    {"NumericTooWideForCharacterRefused", {kNum, 8, 2}, "12345.67", {kChar, 4}, 3, 1, 1, nullptr,
     "Value is too wide to fit in column.", "12345.67"},
    {"NumericToNarrowerNumeric", {kNum, 6}, "42", {kNum, 3}, 3, 1, 1, " 42"},
    {"NumericTooWideForNumericRefused", {kNum, 6}, "12345", {kNum, 3}, 3, 1, 1, nullptr,
     "Data is too wide to fit in column.", " 12345"},
    // Day numbers count from 1 January of the year 1 (day 1).
    {"NumericToDate", {kNum, 7}, "730121", {kDateType}, 3, 1, 1, "20000101"},
    {"DecimalNumberToDateRefused", {kNum, 7, 2}, "1.00", {kDateType}, 3, 1, 1, nullptr,
     "Cannot convert a decimal number to a date.", "   1.00"},
    {"ZeroToLogical", {kNum, 3}, "0", {kLogical}, 3, 1, 1, "F"},
    {"NumberToLogical", {kNum, 3}, "5", {kLogical}, 3, 1, 1, "T"},
    {"DateToCharacter", {kDateType}, "19940315", {kChar, 10}, 3, 1, 1, "19940315"},
    {"DateToCharacterInTheDefaultFormat", {kDateType}, "15.03.1994", {kChar, 10}, 3, 1, 1,
     "15.03.1994", nullptr, nullptr, "DD.MM.YYYY"},
    {"DateToNumericIsTheDayNumber", {kDateType}, "20000101", {kNum, 8}, 3, 1, 1, "  730121"},
    {"DateToDecimalNumericRefused", {kDateType}, "20000101", {kNum, 8, 1}, 3, 1, 1, nullptr,
     "Cannot convert a date to a decimal number.", "20000101"},
    {"DateToLogicalRefused", {kDateType}, "20000101", {kLogical}, 3, 1, 1, nullptr,
     "Converting a date value to a logical value is not allowed.", "20000101"},
    {"LogicalToCharacter", {kLogical}, "T", {kChar, 5}, 3, 1, 1, "T"},
    {"LogicalToNumericRefused", {kLogical}, "T", {kNum, 3}, 3, 1, 1, nullptr,
     "Converting a logical value to a numeric value is not allowed.", "T"},
    {"LogicalToDateRefused", {kLogical}, "F", {kDateType}, 3, 1, 1, nullptr,
     "Converting a logical value to a date value is not allowed.", "F"},
    {"MemoToCharacter", {kMemoType}, "memo text", {kChar, 20}, 3, 1, 1, "memo text"},
    {"MemoToNumeric", {kMemoType}, "17", {kNum, 4}, 3, 1, 1, "  17"},
    {"AutoKeyToNumeric", {kAuto, 4}, nullptr, {kNum, 3}, 3, 1, 1, "  1"},
    {"AutoKeyToCharacter", {kAuto, 4}, nullptr, {kChar, 6}, 3, 1, 1, "1"},
    {"AutoKeyToAutoKey", {kAuto, 4}, nullptr, {kAuto, 6}, 3, 1, 1, "     1"},
};

class ConversionCaseTest : public RestructureTest,
                           public ::testing::WithParamInterface<ConversionCase> {
 protected:
  // Called once for the old table and once for the new one. CODE and both column ids are the same
  // each time, so VAL is the only column whose definition can differ.
  void WriteVals(const ColumnShape& val, const ConversionCase& settings) {
    WriteCatalog([&](K8CAT catalog) {
      const K8TDEF vals =
          DefineTable(catalog, "Vals", "VALS.DBF", "VAL", K8Format_dBase3 | K8Format_NDX);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, vals, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, vals, "VAL", val.type, val.width, val.decimals,
                                val.defaultValue, 2),
                1)
          << Joined(TakeMessages());
      ASSERT_EQ(DB_DEFINEPK(user_, vals, "CODE"), 1);
      // For "abcdefghij" going into width 4, 1 refuses the value, 2 stores the default "dflt" and
      // 3 cuts it to "abcd".
      ASSERT_EQ(DB_SETCHARACTEROVERFLOWS(user_, vals, settings.characterOverflows), 1);
      ASSERT_EQ(DB_SETNUMERICOVERFLOWS(user_, vals, settings.numericOverflows), 1);
      ASSERT_EQ(DB_SETCONVERSIONERRORS(user_, vals, settings.conversionErrors), 1);
    });
  }
};

// The first opening creates the table in its old shape and takes one row. The catalog is then
// rewritten with the new shape, and the second opening has to convert that row.
TEST_P(ConversionCaseTest, ValueIsConvertedOrRefusedByItsRule) {
  const ConversionCase& c = GetParam();
  // Set before the row is added, because a Date value is put in this format as well as converted
  // with it later.
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, c.dateFormat), 1);
  // The old table gets the default settings, so the case's own settings act only on the
  // conversion.
  WriteVals(c.from, ConversionCase{});
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  std::vector<Put> puts = {Text("CODE", "1")};
  if (c.value != nullptr) {
    // With no value put, the first row of an AutoKey column gets number 1, which is what the
    // AutoKey cases expect.
    puts.push_back(c.from.type == kDateType ? Date("VAL", c.value) : Text("VAL", c.value));
  }
  AddRows("Vals", {puts});
  ASSERT_EQ(Unload(), 1);
  WriteVals(c.to, c);
  ASSERT_EQ(Load(), 1);
  // Taken between loading and opening, so a difference found later can come only from the failed
  // opening.
  const auto files = DirectorySnapshot(dir_.path());

  if (c.expected != nullptr) {
    ASSERT_EQ(Open(), 1) << Joined(TakeMessages());
    EXPECT_EQ(Rows("Vals", {"CODE", "VAL"}), (std::vector<Row>{{"  1", c.expected}}));
    // Leaving here matters: refusal and refusedValue are null in a case with an expected value,
    // and a std::string must not be built from null.
    return;
  }
  EXPECT_EQ(Open(), 0);
  // The whole list is compared, so order counts: the rule broken, then the value and column, then
  // the catalog.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{c.refusal,
                                      std::string("Error converting data \"") + c.refusedValue +
                                          "\" in column \"VAL\".",
                                      kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
  // The catalog stays loaded after the refusal; only its opening failed.
  EXPECT_FALSE(Loaded()->opened);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, ConversionCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Binary data converts to text only when it is printable and fits.
TEST_F(RestructureTest, BinaryDataBecomesTextOnlyWhenPrintable) {
  // Rewrites the catalog with VAL in another type and leaves the rest alone; the change reaches
  // the data file at the next opening.
  auto define = [this](int16_t type, int16_t width) {
    WriteCatalog([&](K8CAT catalog) {
      const K8TDEF vals =
          DefineTable(catalog, "Vals", "VALS.DBF", "VAL", K8Format_dBase3 | K8Format_NDX);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, vals, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, vals, "VAL", type, width, 0, "", 2), 1);
      ASSERT_EQ(DB_DEFINEPK(user_, vals, "CODE"), 1);
    });
  };
  define(7, 0);
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  const K8TABLE table = OpenTable("Vals");
  ASSERT_NE(table, 0);
  const std::string printable = "plain text";
  ASSERT_EQ(DB_BUFFERCLEAR(user_, table), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, table, "CODE", "1"), 1);
  // The length is passed separately, so the bytes need no terminator.
  ASSERT_EQ(DB_PUTBINARY(user_, table, "VAL", printable.data(),
                         static_cast<int32_t>(printable.size())),
            1);
  ASSERT_EQ(DB_BUFFERADD(user_, table), 1);
  DB_CLOSETABLE(user_, table);
  ASSERT_EQ(Unload(), 1);

  define(1, 20);
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  // All ten bytes are 32 or above and fit the width of 20, so the text arrives whole.
  EXPECT_EQ(Rows("Vals", {"VAL"}), (std::vector<Row>{{"plain text"}}));
  ASSERT_EQ(Unload(), 1);

  // Back to Binary and then with a byte below 32 into a Memo column.
  define(7, 0);
  // This opening turns the "plain text" row back into Binary, so the table holds two rows once the
  // next one is added.
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  const K8TABLE again = OpenTable("Vals");
  ASSERT_NE(again, 0);
  // The literal is split because a hex escape takes every hex digit that follows: "\x01b" would be
  // the single byte 0x1B, not byte 1 and the letter b.
  const std::string control = std::string("a\x01") + "b";
  ASSERT_EQ(DB_BUFFERCLEAR(user_, again), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, again, "CODE", "2"), 1);
  ASSERT_EQ(DB_PUTBINARY(user_, again, "VAL", control.data(),
                         static_cast<int32_t>(control.size())),
            1);
  ASSERT_EQ(DB_BUFFERADD(user_, again), 1);
  DB_CLOSETABLE(user_, again);
  ASSERT_EQ(Unload(), 1);
  define(5, 0);
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  // The second message quotes the value unchanged, with the control byte still in it.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "The data in the binary field contains non-printable characters (i.e. byte "
                "values less than 32) and cannot be converted to a character or memo field.",
                "Error converting data \"" + control + "\" in column \"VAL\".", kCouldNotOpen}));
  // Row 1 could have been converted, but one refused row fails the whole opening and no file
  // changes.
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

}  // namespace
}  // namespace k8test
