// Value formats: numbers, character, logical, date columns and times.
#include "reports/value_formats.h"

#include <gtest/gtest.h>

namespace k8::reports {
namespace {

// Each format is tried against the value and the column's own decimals. "0 (General)" and "#,##0"
// keep those decimals, "$###0" and "$#,##0" show whole units only, and "$#,##0.00" gives two
// places whatever the column has. A format that is not known, the empty one included, gives empty
// text and not the plain number.
TEST(ValueFormats, Numbers) {
  struct Case {
    double value;
    int decimals;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, 2, "0 (General)", "1234.50"},
      {1234.5, 2, "$###0", "$1234"},
      {1234.5, 2, "#,##0", "1,234.50"},
      {1234.5, 2, "$#,##0", "$1,234"},
      {1234.5, 2, "$#,##0.00", "$1,234.50"},
      {12.5, 2, "$#,##0", "$12"},
      {-1234.5, 2, "$#,##0.00", "-$1,234.50"},
      {1234567.891, 3, "$#,##0.00", "$1,234,567.89"},  // decimals cut, not rounded
      {7, 0, "$#,##0.00", "$7.00"},                    // padded with zeros
      {123456, 0, "#,##0", "123,456"},
      {999.996, 2, "0 (GENERAL)", "1000.00"},  // names compare without case
      {1234.5, 2, "", ""},
      {1234.5, 2, "##.##", ""},
      {-0.001, 2, "0 (General)", "0.00"},
  };
  for (const Case& c : cases) {
    // 999.996 with 2 decimals is rounded to the column's decimals before it is shown, so it
    // carries over to 1000.00. In the same way -0.001 becomes 0.00 and must lose its minus sign.
    EXPECT_EQ(FormatNumber(c.value, c.decimals, c.format), c.text)
        << c.value << " with " << c.format;
  }
}

// The am|pm formats take 12 from an afternoon hour and keep two digits, so 13 becomes 01 with pm.
// Format names match in either case, while the suffix stays lower case.
TEST(ValueFormats, Times) {
  EXPECT_EQ(FormatTime(13, 5, 9, "hh:mm"), "13:05");
  EXPECT_EQ(FormatTime(13, 5, 9, "hh:mm:ss"), "13:05:09");
  EXPECT_EQ(FormatTime(13, 5, 9, "hh:mm am|pm"), "01:05pm");
  EXPECT_EQ(FormatTime(13, 5, 9, "hh:mm:ss am|pm"), "01:05:09pm");
  EXPECT_EQ(FormatTime(12, 30, 0, "hh:mm am|pm"), "12:30am");
  EXPECT_EQ(FormatTime(0, 7, 0, "HH:MM AM|PM"), "00:07am");
  EXPECT_EQ(FormatTime(13, 5, 9, "h:m"), "");
}

TEST(ValueFormats, ColumnsByType) {
  struct Case {
    int type;
    int decimals;
    // The value as column text, padding included; numbers and dates arrive as text too.
    const char* value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {type_code::kCharacter, 0, "Mixed Case", "Asis", "Mixed Case"},
      {type_code::kCharacter, 0, "Mixed Case", "Upper case", "MIXED CASE"},
      {type_code::kMemo, 0, "Mixed Case", "lower CASE", "mixed case"},
      {type_code::kCharacter, 0, "Mixed Case", "anything", "Mixed Case"},
      {type_code::kNumeric, 2, "   1234.50", "#,##0", "1,234.50"},
      {type_code::kNumeric, 2, "          ", "#,##0", ""},
      {type_code::kNumeric, 2, "**********", "#,##0", ""},
      {type_code::kAutoKey, 0, "    42", "0 (General)", "42"},
      {type_code::kLogical, 0, "T", "Yes / No", "Yes"},
      {type_code::kLogical, 0, "y", "On / Off", "On"},
      {type_code::kLogical, 0, "F", "1 / 0", "0"},
      {type_code::kLogical, 0, "N", "True / False", "False"},
      {type_code::kLogical, 0, "?", "T / F", "F"},
      {type_code::kLogical, 0, "T", "", "T"},
      {type_code::kDate, 0, "20240105", "", "20240105"},
      {type_code::kDate, 0, "20240105", "DD.MM.YYYY", "05.01.2024"},
      {type_code::kDate, 0, "        ", "DD.MM.YYYY", ""},
      {7, 0, "000000000012", "", ""},
  };
  for (const Case& c : cases) {
    const ColumnText shown = FormatColumnValue(c.type, c.decimals, c.value, c.format);
    EXPECT_EQ(shown.text, c.text) << c.value << " with " << c.format;
    // Blank and asterisk-filled numbers and blank dates show as empty text without a warning.
    EXPECT_EQ(shown.warning, "");
  }
  // Month 13 and day 99 make this no date, so unlike the blank date above it must give a warning
  // as well as empty text.
  const ColumnText bad = FormatColumnValue(type_code::kDate, 0, "20241399", "DD.MM.YYYY");
  EXPECT_EQ(bad.text, "");
  // rfind from position 0 finds the text only at the very start, so this pins the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(bad.warning.rfind("Database error running report - \r\n\r\n", 0), 0u) << bad.warning;
}

// Blanks around the number are accepted, but all the remaining text must belong to it: "12abc" is
// refused, not read as 12.
TEST(ValueFormats, ReadingNumbers) {
  EXPECT_EQ(ReadNumber("   12.50"), 12.5);
  EXPECT_EQ(ReadNumber("-3 "), -3.0);
  EXPECT_FALSE(ReadNumber(""));
  EXPECT_FALSE(ReadNumber("12abc"));
  EXPECT_FALSE(ReadNumber("***"));
}

}  // namespace
}  // namespace k8::reports
