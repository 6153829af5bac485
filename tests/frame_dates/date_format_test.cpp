// Date format strings: the format check and writing stored dates through formats.
#include <gtest/gtest.h>

#include <string>

#include "frame/companion.h"
#include "frame/dates.h"

namespace {

struct FormatCheckCase {
  const char* format;
  const char* message;  // "" when the format is valid
};

TEST(DateFormatCheckTest, Messages) {
  const FormatCheckCase cases[] = {
      {"YYYYMMDD", ""},
      {"DD/MM/YY", ""},
      {"D/M/Y", ""},
      {"DDMM", ""},
      {"dm", ""},  // only the capital pairs are ambiguous
      {"Dm", ""},
      {"XYZ", ""},  // Y is a symbol
      {"D~ Mmmm YYYY", ""},
      {"DD^th of^MM", ""},
      {"WWWW, _D MMM", ""},
      {"^D^D", ""},  // the quoted D is not a symbol, so D stays one run
      {"^abc", "Unbalanced quote symbols (^) in date format string \"^abc\"."},
      {"DD^MM^YY^", "Unbalanced quote symbols (^) in date format string \"DD^MM^YY^\"."},
      {"ABC", "Date format string \"ABC\" does not contain any date format symbols."},
      {"^DD/MM^", "Date format string \"^DD/MM^\" does not contain any date format symbols."},
      {"", "Date format string \"\" does not contain any date format symbols."},
      {"DD/MM/DD", "Date format string \"DD/MM/DD\" must have contiguous \"D\", \"d\" symbols."},
      {"dd/MM/Dd", "Date format string \"dd/MM/Dd\" must have contiguous \"D\", \"d\" symbols."},
      {"MM-DD-mm", "Date format string \"MM-DD-mm\" must have contiguous \"M\", \"m\" symbols."},
      {"DDM^x^M", "Date format string \"DDM^x^M\" must have contiguous \"M\", \"m\" symbols."},
      {"YY/MM/YY", "Date format string \"YY/MM/YY\" must have contiguous \"Y\", \"y\" symbols."},
      {"W DD w", "Date format string \"W DD w\" must have contiguous \"W\", \"w\" symbols."},
      // D is named before M when both are broken.
      {"DMDM", "Date format string \"DMDM\" must have contiguous \"D\", \"d\" symbols."},
      {"DM", "Date format string \"DM\" may produce ambiguous dates (e.g. does 111 = 1 11 or 11 "
             "1). Use multiple \"D\" or \"M\" symbols or some delimiting text between the "
             "symbols."},
      {"MDYY", "Date format string \"MDYY\" may produce ambiguous dates (e.g. does 111 = 1 11 or "
               "11 1). Use multiple \"D\" or \"M\" symbols or some delimiting text between the "
               "symbols."},
  };
  for (const FormatCheckCase& c : cases) {
    SCOPED_TRACE(c.format);
    k8::DateResult result = k8::CheckDateFormat(c.format);
    EXPECT_EQ(result.ok, *c.message == '\0');
    EXPECT_EQ(result.reason, c.message);
  }
}

struct FormatCase {
  const char* stored;
  const char* format;
  const char* expected;
};

TEST(FormatDateTest, Table) {
  const FormatCase cases[] = {
      {"19930327", "YYYYMMDD", "19930327"},
      {"19930327", "DD/MM/YY", "27/03/93"},
      {"19930327", "D~ Mmmm YYYY", "27th March 1993"},
      {"19930503", "DD^th of^MM", "03th of05"},  // quoted text copied as it is
      // Days: at least the run's width; two digits pad with "0"; "_" pads with a blank.
      {"19930307", "D", "7"},
      {"19930327", "D", "27"},
      {"19930307", "DD", "07"},
      {"19930307", "_D", " 7"},
      {"19930307", "_DD", " 7"},
      {"19930327", "_D", "27"},
      {"19930307", "DDD", "  7"},
      {"19930327", "ddd", " 27"},
      // Months: numbers, then names shaped by the capitals of the run.
      {"19930307", "M", "3"},
      {"19931107", "M", "11"},
      {"19930307", "MM", "03"},
      {"19930307", "_M", " 3"},
      {"19930307", "MMM", "MAR"},
      {"19930307", "Mmm", "Mar"},
      {"19930307", "mmm", "Mar"},  // small letters keep the name's own capital
      {"19930307", "mMm", "MAr"},
      {"19930307", "MMMM", "MARCH"},
      {"19930307", "Mmmm", "March"},
      {"19930307", "mmmm", "March"},
      {"19930307", "mMmm", "MARCH"},
      {"19930307", "MMMMMM", "MARCH"},  // a longer run counts as four
      // Day names: runs shorter than three count as three, longer ones as four.
      {"19930327", "WWW", "SAT"},
      {"19930327", "Www", "Sat"},
      {"19930327", "WWWW", "SATURDAY"},
      {"19930327", "Wwww", "Saturday"},
      {"19930327", "W", "SAT"},
      {"19930327", "w", "Sat"},
      {"19930327", "wwwwww", "Saturday"},
      {"19930321", "Wwww", "Sunday"},
      // Years: the last digits of the four-digit year.
      {"19930327", "Y", "3"},
      {"19930327", "YY", "93"},
      {"19930327", "yyy", "993"},
      {"19930327", "YYYY", "1993"},
      {"19930327", "YYYYYY", "1993"},
      {"00080229", "YYYY-MM-DD", "0008-02-29"},
      // Only the first run of a letter is a symbol; later runs are copied.
      {"19930327", "DD/MM/DD", "27/03/DD"},
      {"19930327", "dd-mm-dd yy", "27-03-dd 93"},
      {"19930327", "MM Mm", "03 Mm"},
      // "_" is never copied; a caret runs to the next caret or the end.
      {"19930327", "YYYY_", "1993"},
      {"19930327", "_YY", "93"},
      {"19930327", "^DD^", "DD"},
      {"19930327", "DD^ ab", "27 ab"},
      {"19930327", "DD^^MM", "2703"},
      // The suffix goes where the "~" was, and only when a day was written.
      {"19930327", "~MM", "03"},
      {"19930327", "DD~/MM", "27th/03"},
      {"19930301", "Wwww D~ Mmmm", "Monday 1st March"},
      {"19930327", "", ""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " " + c.format);
    k8::DateResult result = k8::FormatDate(c.stored, c.format);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.value, c.expected);
    EXPECT_EQ(result.reason, "");
  }
}

TEST(FormatDateTest, OrdinalSuffixes) {
  const std::pair<int, const char*> cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {10, "10th"}, {11, "11th"},
      {12, "12th"}, {13, "13th"}, {20, "20th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
      {24, "24th"}, {30, "30th"}, {31, "31st"},
  };
  for (const auto& [day, expected] : cases) {
    std::string stored = "199301" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    EXPECT_EQ(k8::FormatDate(stored, "D~").value, expected) << stored;
  }
}

TEST(FormatDateTest, InvalidStoredDateGivesItsReason) {
  const std::pair<const char*, uint16_t> cases[] = {
      {"19930229", 9}, {"", 1}, {"19931327", 4}, {"19930431", 7}, {"1993032X", 5},
  };
  for (const auto& [stored, reason] : cases) {
    SCOPED_TRACE(stored);
    ASSERT_FALSE(k8::CompanionText(reason).empty());
    k8::DateResult result = k8::FormatDate(stored, "DD/MM/YYYY");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.value, "");
    EXPECT_EQ(result.reason, k8::CompanionText(reason));
  }
}

TEST(FormatDateTest, ResultIsAtMost255Characters) {
  std::string format = "DD" + std::string(300, '-');
  k8::DateResult result = k8::FormatDate("19930327", format);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.value.size(), 255u);
  EXPECT_EQ(result.value.substr(0, 3), "27-");
}

}  // namespace
