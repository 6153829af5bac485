// The conversion rules between column types, one row of the table per rule and outcome, with
// the overflow and conversion settings of the target table.
#include <string>
#include <vector>

#include "catalog/catalog_loading.h"
#include "query/conversion.h"
#include "tables_fixture.h"

namespace k8test {
namespace {

using k8::query::ConversionColumn;
using k8::query::ConversionSettings;

// Shapes: type, width, decimals, name, default.
const ConversionColumn kChar10{K8Column_Character, 10, 0, "C10", "dflt"};
// The default differs from what a cut would give: "abcd" becomes "ddd" when the default is taken
// and "abc" when the text is cut, so a result shows which way was used.
const ConversionColumn kChar3{K8Column_Character, 3, 0, "C3", "ddd"};
// The point and two decimals take three of the six places. 12.5 becomes " 12.50" and just fits,
// while 1234.5 would need the seven characters of 1234.50 and overflows.
const ConversionColumn kNum6_2{K8Column_Numeric, 6, 2, "N62", "9.99"};
const ConversionColumn kNum6{K8Column_Numeric, 6, 0, "N6", "7"};
// Three places hold 123 but neither 1234 nor a six-digit day number such as 727650. A result of
// "1" then means the default, not a cut number.
const ConversionColumn kNum3{K8Column_Numeric, 3, 0, "N3", "1"};
const ConversionColumn kDateColumn{K8Column_Date, 10, 0, "D", "19990101"};
const ConversionColumn kAuto6{K8Column_AutoKey, 6, 0, "A6", ""};
const ConversionColumn kMemoColumn{K8Column_Memo, 10, 0, "M", "memo"};
const ConversionColumn kLogic{K8Column_Logical, 1, 0, "L", "F"};
const ConversionColumn kBin{K8Column_Binary, 12, 0, "B", ""};
// Type 9 is none of the types of the shapes above. As a target it leads to the failure that
// belongs to the source type, as a source to a failure of its own.
const ConversionColumn kUnknown{9, 5, 0, "X", "x"};

// The arguments stand in the order text overflow, numeric overflow, conversion error. In the rows
// below 1 refuses the value, 2 puts the target's default in its place, and 3, used here for texts
// alone, cuts the value to the width.
ConversionSettings Settings(int16_t character, int16_t numeric, int16_t conversion) {
  ConversionSettings settings;
  settings.characterOverflows = character;
  settings.numericOverflows = numeric;
  settings.conversionErrors = conversion;
  return settings;
}
const ConversionSettings kStrict = Settings(1, 1, 1);
const ConversionSettings kDefaults = Settings(2, 2, 2);
// Differs from kStrict in the text setting alone, so a numeric overflow or a conversion error
// would still be refused.
const ConversionSettings kCut = Settings(3, 1, 1);

// Rows fill this by position. An accepted row that needs a date format has to write nullptr for
// the refusal first, because the format is the last member.
struct Case {
  const char* rule;
  ConversionColumn source;
  ConversionColumn target;
  ConversionSettings settings;
  // A std::string with its own length, because some binary rows contain zero bytes:
  // std::string("\0b", 2) has two characters, while the bare literal would end before its first
  // one.
  std::string value;
  std::string result;            // when accepted
  const char* refusal = nullptr;  // the rule's message when refused
  // With this format a date turned into text looks like its stored form, 19930327. Under DD/MM/YY
  // the same value gives 27/03/93.
  const char* dateFormat = "YYYYMMDD";
};

// Runs single conversions on the fixture's session and compares the value and the messages.
// ConvertValue is called directly, so the messages are read from the text the session has
// gathered.
class ConversionTest : public TablesTest {
 protected:
  // The messages the session collected since the last call.
  Messages Collected() {
    Messages messages;
    // A copy, so that cutting pieces off below leaves the session's own text alone until
    // ClearWarnings.
    std::string text = session().warnings;
    static const std::string kSeparator =
        "\r\n-----------------------------------------------\r\n";
    // Takes the part before each separator and erases it together with the separator: for A,
    // separator, B the loop yields A and leaves B. An empty text yields an empty list, which is
    // what Check compares with for accepted values.
    for (size_t at; !text.empty() && (at = text.find(kSeparator)) != std::string::npos;) {
      messages.push_back(text.substr(0, at));
      text.erase(0, at + kSeparator.size());
    }
    // The part after the last separator is a message too. If it is empty it is dropped, so a text
    // that ends with a separator adds no empty message.
    if (!text.empty()) messages.push_back(text);
    // The rows share one session; without this a row would collect the messages of the rows before
    // it again.
    k8::ClearWarnings(session());
    return messages;
  }

  // Expects either the right value with no message, or a refusal with two messages. After a
  // refusal the result is not compared here.
  void Check(const Case& c) {
    SCOPED_TRACE(c.rule);
    // Set for each row, not just for those that name a format, since a DD/MM/YY left over from an
    // earlier row would change how the next date is read or written.
    session().defaultDateFormat = c.dateFormat;
    // A value that no row expects, so an accepted conversion that forgot to write its result fails
    // the comparison.
    std::string result = "untouched";
    const bool ok = k8::query::ConvertValue(session(), c.source, c.target, c.settings, c.value,
                                            &result);
    // A value replaced by the default or cut to the width counts as accepted, and it must leave no
    // message either.
    if (c.refusal == nullptr) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(Collected(), Messages{});
    } else {
      EXPECT_FALSE(ok);
      // The order matters: the rule's own message comes first, then the sentence with the value
      // and the target column. For "abcd" into C3 the second one reads: Error converting data
      // "abcd" in column "C3".
      EXPECT_EQ(Collected(), (Messages{c.refusal, "Error converting data \"" + c.value +
                                                      "\" in column \"" +
                                                      std::string(c.target.name) + "\"."}));
    }
  }
};

// Rows come in groups by source type. Rows that are refused under kDefaults show rules that the
// settings cannot soften: a date to a logical, a logical to a number, or a binary text too long
// for C3, which gives an error and not "ddd". Mixed settings show which one decides: Settings(1,
// 2, 1) gives the default for 1234.5 in N62, and also for a date too wide for C3, so the numeric
// setting is the one asked in both cases.
TEST_F(ConversionTest, EveryRuleAndOutcome) {
  // All digits, so the length is the reason for the refusal. A plain overflow of N62 under
  // kDefaults would have given 9.99 instead.
  const std::string longMemo(251, '1');
  // Blanks in front of a number do not count for the width: "   123" fits N3 as "123". Numbers are
  // padded to the target's width, so an empty text becomes "  0.00" in N62 and an empty date "
  // 0" in N6. Dates and numbers meet in day numbers, checked both ways with 727650 and 19930327. A
  // number becomes F when it rounds to zero, as 0.4 does, and T for -3.
  const std::vector<Case> cases = {
      // Into an AutoKey column only from an AutoKey column.
      {"character to autokey", kChar10, kAuto6, kDefaults, "5", "",
       "Restructure of existing data to an AutoKey is not allowed."},
      {"memo to autokey", kMemoColumn, kAuto6, kDefaults, "5", "",
       "Restructure of existing data to an AutoKey is not allowed."},
      {"autokey to autokey", kAuto6, kAuto6, kStrict, "    42", "    42"},
      // Character.
      {"character fits", kChar10, kChar3, kStrict, "abc", "abc"},
      {"character too wide, error", kChar10, kChar3, kStrict, "abcd", "",
       "Data is too wide to fit in column."},
      {"character too wide, default", kChar10, kChar3, kDefaults, "abcd", "ddd"},
      {"character too wide, cut", kChar10, kChar3, kCut, "abcd", "abc"},
      {"character empty to numeric", kChar10, kNum6_2, kStrict, "", "  0.00"},
      {"character number to numeric", kChar10, kNum6_2, kStrict, " 12.5 ", " 12.50"},
      {"character not a number, error", kChar10, kNum6_2, kStrict, "12a", "",
       "Data is not a valid numeric value."},
      {"character not a number, default", kChar10, kNum6_2, kDefaults, "12a", "9.99"},
      {"character number too wide, error", kChar10, kNum6_2, kStrict, "1234.5", "",
       "Data is too wide to fit in column."},
      {"character number too wide, default", kChar10, kNum6_2, Settings(1, 2, 1), "1234.5",
       "9.99"},
      {"character to date", kChar10, kDateColumn, kStrict, "15/03/1994", "19940315", nullptr,
       "DD/MM/YYYY"},
      {"character not a date, error", kChar10, kDateColumn, kStrict, "31/02/1994", "",
       "Cannot convert the data to date format.", "DD/MM/YYYY"},
      {"character not a date, default", kChar10, kDateColumn, kDefaults, "nonsense", "19990101"},
      {"character to memo", kChar10, kMemoColumn, kStrict, "any text", "any text"},
      {"character to binary", kChar10, kBin, kStrict, "raw", "raw"},
      {"character logical letter", kChar10, kLogic, kStrict, "y", "y"},
      {"character logical letter N", kChar10, kLogic, kStrict, "N", "N"},
      {"character not a logical, error", kChar10, kLogic, kStrict, "yes", "",
       "Text data is not a valid character for a logical value."},
      {"character not a logical, default", kChar10, kLogic, kDefaults, "Q", "F"},
      // Numeric.
      {"numeric to character", kNum6_2, kChar10, kStrict, "  12.50", "12.50"},
      {"numeric to character, decimals of the source", kNum6_2, kChar10, kStrict, " 3", "3.00"},
      {"numeric not a number to character", kNum6_2, kChar10, kStrict, "abc", "",
       "Invalid numeric value"},
      {"numeric too wide for character, error", kNum6_2, kChar3, kStrict, "12.50", "",
       "Value is too wide to fit in column."},
      {"numeric too wide for character, default", kNum6_2, kChar3, kDefaults, "12.50", "ddd"},
      {"numeric to memo has no width", kNum6_2, kMemoColumn, kStrict, "123456.75", "123456.75"},
      {"numeric to numeric", kNum6, kNum3, kStrict, "   123", "123"},
      {"numeric to numeric too wide, error", kNum6, kNum3, kStrict, "  1234", "",
       "Data is too wide to fit in column."},
      {"numeric to numeric too wide, default", kNum6, kNum3, kDefaults, "  1234", "1"},
      {"numeric with decimals to date", kNum6_2, kDateColumn, kStrict, "727650", "",
       "Cannot convert a decimal number to a date."},
      {"numeric day number to date", kNum6, kDateColumn, kStrict, "727650", "19930327"},
      {"numeric not a number to date", kNum6, kDateColumn, kStrict, "x", "", "Invalid numeric value."},
      {"numeric with decimals to logical", kNum6_2, kLogic, kStrict, "1", "",
       "Cannot convert a decimal number to a logical value."},
      {"numeric zero to logical", kNum6, kLogic, kStrict, "     0", "F"},
      {"numeric rounded to zero to logical", kNum6, kLogic, kStrict, "0.4", "F"},
      {"numeric not zero to logical", kNum6, kLogic, kStrict, "    -3", "T"},
      {"numeric not a number to logical", kNum6, kLogic, kStrict, "-", "",
       "Invalid numeric value"},
      // Date (values in the stored form).
      {"empty date to character", kDateColumn, kChar3, kStrict, "", ""},
      {"date to character in the stored form", kDateColumn, kChar10, kStrict, "19930327", "19930327"},
      {"date to character in the default format", kDateColumn, kChar10, kStrict, "19930327",
       "27/03/93", nullptr, "DD/MM/YY"},
      {"date to memo in the default format", kDateColumn, kMemoColumn, kStrict, "19930327", "27/03/93",
       nullptr, "DD/MM/YY"},
      {"invalid date, error", kDateColumn, kChar10, kStrict, "19931327", "",
       "Error converting date to default format DD/MM/YY.", "DD/MM/YY"},
      {"invalid date, default", kDateColumn, kChar10, kDefaults, "19931327", "dflt", nullptr,
       "DD/MM/YY"},
      {"date too wide for character, error", kDateColumn, kChar3, kStrict, "19930327", "",
       "Converted date is too wide to fit in column."},
      {"date too wide for character, default", kDateColumn, kChar3, Settings(1, 2, 1), "19930327",
       "ddd"},
      {"date to numeric with decimals", kDateColumn, kNum6_2, kStrict, "19930327", "",
       "Cannot convert a date to a decimal number."},
      {"date to day number", kDateColumn, kNum6, kStrict, "19930327", "727650"},
      {"empty date to day number", kDateColumn, kNum6, kStrict, "", "     0"},
      {"day number too wide, error", kDateColumn, kNum3, kStrict, "19930327", "",
       "Converted Julian value is too large to fit in column."},
      {"day number too wide, default", kDateColumn, kNum3, kDefaults, "19930327", "1"},
      {"date to date", kDateColumn, kDateColumn, kStrict, "19930327", "19930327"},
      {"date to logical", kDateColumn, kLogic, kDefaults, "19930327", "",
       "Converting a date value to a logical value is not allowed."},
      // AutoKey.
      {"autokey to character", kAuto6, kChar10, kStrict, "    12", "12"},
      {"autokey not a number", kAuto6, kChar10, kStrict, "x1", "",
       "Invalid numeric value for AutoKey"},
      {"autokey too wide for character, error", kAuto6, kChar3, kStrict, "  1234", "",
       "AutoKey value is too wide to fit in column."},
      {"autokey too wide for character, default", kAuto6, kChar3, kDefaults, "  1234", "ddd"},
      {"autokey to numeric", kAuto6, kNum3, kStrict, "    12", "12"},
      {"autokey too wide for numeric, error", kAuto6, kNum3, kStrict, "  1234", "",
       "AutoKey data is too wide to fit in column."},
      {"autokey to date", kAuto6, kDateColumn, kStrict, "727650", "19930327"},
      {"autokey to logical", kAuto6, kLogic, kStrict, "     1", "T"},
      // Memo.
      {"memo to character", kMemoColumn, kChar10, kStrict, "a memo", "a memo"},
      {"memo to binary", kMemoColumn, kBin, kStrict, "a memo", "a memo"},
      {"memo to numeric", kMemoColumn, kNum6_2, kStrict, "42", " 42.00"},
      {"memo too long for numeric", kMemoColumn, kNum6_2, kDefaults, longMemo, "",
       "Memo data is too long to convert to a numeric value."},
      {"memo to date", kMemoColumn, kDateColumn, kStrict, "19930327", "19930327"},
      {"memo to logical", kMemoColumn, kLogic, kStrict, "t", "t"},
      // Logical.
      {"logical to character", kLogic, kChar10, kStrict, "T", "T"},
      {"logical to logical", kLogic, kLogic, kStrict, "F", "F"},
      {"logical to numeric", kLogic, kNum6, kDefaults, "T", "",
       "Converting a logical value to a numeric value is not allowed."},
      {"logical to date", kLogic, kDateColumn, kDefaults, "T", "",
       "Converting a logical value to a date value is not allowed."},
      // Binary.
      {"binary to character", kBin, kChar10, kStrict, "printable", "printable"},
      {"binary too long for character", kBin, kChar3, kDefaults, "abcd", "",
       "The data in the binary field is too long too fit in the character field."},
      {"binary unprintable for character", kBin, kChar10, kDefaults, std::string("a\x1f", 2), "",
       "The data in the binary field contains non-printable characters (i.e. byte values less "
       "than 32) and cannot be converted to a character or memo field."},
      {"binary unprintable for memo", kBin, kMemoColumn, kDefaults, std::string("\0b", 2), "",
       "The data in the binary field contains non-printable characters (i.e. byte values less "
       "than 32) and cannot be converted to a character or memo field."},
      {"binary to memo", kBin, kMemoColumn, kStrict, "long enough to be more than ten", 
       "long enough to be more than ten"},
      {"binary to numeric", kBin, kNum6, kDefaults, "1", "",
       "Converting a binary value to a numeric value is not allowed."},
      {"binary to date", kBin, kDateColumn, kDefaults, "1", "",
       "Converting a binary value to a date value is not allowed."},
      {"binary to logical", kBin, kLogic, kDefaults, "T", "",
       "Converting a binary value to a logical value is not allowed."},
      {"binary to binary", kBin, kBin, kStrict, std::string("\0\1\2", 3), std::string("\0\1\2", 3)},
  };
  // Check uses expectations that do not stop the test, so one failing row still lets the rest run,
  // and the trace tells which rule it was.
  for (const Case& c : cases) Check(c);
}

// An unknown target type must fail without a default, without the sentence about the column, and
// without touching the result.
TEST_F(ConversionTest, ATargetTypeOutsideTheSevenIsAnInternalFailure) {
  // Shadows nothing of Case: target, settings and value are the same for all sources here, so a
  // source and its messages are enough.
  struct Unknown {
    ConversionColumn source;
    Messages messages;
  };
  const auto fatal = [](int n) {
    return "FATAL ERROR " + std::to_string(n) + " - please contact Tessel Technical Support.";
  };
  // The number in the message depends on the source type, which lets a report be traced to its
  // branch: 16 for character up to 21 for binary. A numeric source has a plain message without a
  // number.
  const std::vector<Unknown> cases = {
      {kChar10, {fatal(16)}}, {kAuto6, {fatal(17)}},  {kDateColumn, {fatal(18)}},
      {kLogic, {fatal(19)}},  {kMemoColumn, {fatal(20)}},   {kBin, {fatal(21)}},
      {kNum6, {"Invalid column type."}},
  };
  for (const Unknown& c : cases) {
    std::string result = "untouched";
    EXPECT_FALSE(
        k8::query::ConvertValue(session(), c.source, kUnknown, kStrict, "1", &result));
    EXPECT_EQ(result, "untouched");
    // There is no trace in this loop, so the source column's name is printed to identify a failing
    // entry.
    EXPECT_EQ(Collected(), c.messages) << c.source.name;
  }
  // Now the source is the unknown one and the target is valid, which ends in a failure with the
  // next number, 22.
  std::string result;
  EXPECT_FALSE(k8::query::ConvertValue(session(), kUnknown, kChar10, kStrict, "1", &result));
  EXPECT_EQ(Collected(), Messages{fatal(22)});
}

// Uses the form of ConvertValue that takes two catalog columns and no settings, so the settings
// have to be found through the columns' tables.
TEST_F(ConversionTest, TheTargetTablesSettingsDecide) {
  MakeCatalog([&](K8CAT catalog) {
    // Gets no overflow or conversion settings, so it keeps those of a new table.
    const K8TDEF old = Table(catalog, "Old", "OLD.DBF", "OLD");
    Column(old, "TEXT", K8Column_Character, 20);
    ASSERT_EQ(DB_DEFINEPK(user_, old, "TEXT"), 1);
    const K8TDEF lenient = Table(catalog, "Lenient", "LENIENT.DBF", "LEN");
    Column(lenient, "TEXT", K8Column_Character, 4, 0, "dflt");
    Column(lenient, "AMOUNT", K8Column_Numeric, 4, 0, "0");
    ASSERT_EQ(DB_DEFINEPK(user_, lenient, "TEXT"), 1);
    // Text overflow and conversion error are set to 2, the default value; the numeric overflow
    // setting is not touched and no step below depends on it.
    ASSERT_EQ(DB_SETCHARACTEROVERFLOWS(user_, lenient, 2), 1);
    ASSERT_EQ(DB_SETCONVERSIONERRORS(user_, lenient, 2), 1);
  });
  using k8::catalog::CatalogsSearched;
  const auto* old = k8::catalog::FindTableInLoadedCatalogs(session(), "Old",
                                                           CatalogsSearched::kOpened);
  const auto* lenient = k8::catalog::FindTableInLoadedCatalogs(session(), "Lenient",
                                                               CatalogsSearched::kOpened);
  // Both pointers are followed below, so the test has to stop here if a table was not found.
  ASSERT_NE(old, nullptr);
  ASSERT_NE(lenient, nullptr);
  std::string result;
  // The 15 characters do not fit the 4 of Lenient's TEXT, and its text setting 2 gives the
  // default. With Old's setting the text would have been cut to "too ".
  ASSERT_TRUE(k8::query::ConvertValue(session(), *old->columns[0], *lenient->columns[0],
                                      "too long for it", &result));
  EXPECT_EQ(result, "dflt");
  // The second column is AMOUNT. "abc" is no number, so here the conversion error setting chooses
  // the default.
  ASSERT_TRUE(k8::query::ConvertValue(session(), *old->columns[0], *lenient->columns[1],
                                      "abc", &result));
  EXPECT_EQ(result, "0");
  // The other way the strict table's settings count: a new table cuts too long texts.
  ASSERT_TRUE(k8::query::ConvertValue(session(), *lenient->columns[0], *old->columns[0],
                                      std::string(25, 'x'), &result));
  // 20 is the width of Old's TEXT. The 25 characters exceed Lenient's own width of 4 as well, but
  // the source's width plays no part.
  EXPECT_EQ(result, std::string(20, 'x'));
}

}  // namespace
}  // namespace k8test
