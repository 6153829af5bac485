// Reading date texts through formats back into stored dates.
#include <gtest/gtest.h>

#include <string>

#include "frame/companion.h"
#include "frame/dates.h"

namespace {

constexpr uint16_t kInvalidYearReason = 0xFFFF;  // the engine's own "Invalid year."

struct ReadCase {
  const char* text;
  const char* format;
  int pivot;
  const char* expected;  // the stored date, or nullptr when the read fails
  uint16_t reason;       // companion text number of the failure, or kInvalidYearReason
};

std::string ReasonText(uint16_t reason) {
  return reason == kInvalidYearReason ? std::string(k8::kInvalidYear) : k8::CompanionText(reason);
}

void ExpectRead(const ReadCase& c, const k8::DateResult& result) {
  SCOPED_TRACE(std::string("\"") + c.text + "\" through \"" + c.format + "\"");
  if (c.expected) {
    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.value, c.expected);
    EXPECT_EQ(result.reason, "");
  } else {
    ASSERT_FALSE(ReasonText(c.reason).empty());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.value, "");
    EXPECT_EQ(result.reason, ReasonText(c.reason));
  }
}

TEST(ReadDateTest, Table) {
  const ReadCase cases[] = {
      {"27/03/93", "DD/MM/YY", 10, "19930327", 0},
      {"19930327", "YYYYMMDD", 10, "19930327", 0},
      {"27/03/93", "dd/mm/yy", 10, "19930327", 0},
      // Two-digit years: below the pivot 20xx, else 19xx.
      {"05/01/09", "DD/MM/YY", 10, "20090105", 0},
      {"05/01/10", "DD/MM/YY", 10, "19100105", 0},
      {"05/01/10", "DD/MM/YY", 11, "20100105", 0},
      {"05/01/99", "DD/MM/YY", 0, "19990105", 0},
      // Literal characters are not compared; only positions and the length count.
      {"27.03.1993", "DD/MM/YYYY", 10, "19930327", 0},
      {"27x03x93", "DD/MM/YY", 10, "19930327", 0},
      {"27/03/1993", "DD/MM/YY", 10, nullptr, 18},
      {"27/03/9", "DD/MM/YY", 10, nullptr, 18},  // the year "9" reads, the length differs
      {"27/03/93 ", "DD/MM/YY", 10, nullptr, 18},
      // Month abbreviations, found anywhere, in any case.
      {"27-MAR-1993", "DD-MMM-YYYY", 10, "19930327", 0},
      {"27-mar-1993", "DD-MMM-YYYY", 10, "19930327", 0},
      {"DEC 01 1993", "MMM DD YYYY", 10, "19931201", 0},
      {"27-XYZ-1993", "DD-MMM-YYYY", 10, "19930027", 0},  // no month: "00", refused by the check
      // Full month names stand in for the four letters MMMM.
      {"27 MARCH 1993", "DD MMMM YYYY", 10, "19930327", 0},
      {"03 May 1993", "DD MMMM YYYY", 10, "19930503", 0},
      {"03 JUNE 1993", "DD MMMM YYYY", 10, "19930603", 0},
      {"15 September 1993", "DD MMMM YYYY", 10, "19930915", 0},
      {"September 15, 93", "MMMM DD, YY", 10, "19930915", 0},
      // Quoted text is skipped by position and never searched for month names.
      {"03th of05/93", "DD^th of^MM/YY", 10, "19930503", 0},
      {"Date: 27/03/93", "^Date: ^DD/MM/YY", 10, "19930327", 0},
      {"MAR 27-APR-1993", "^MAR ^DD-MMM-YYYY", 10, "19930427", 0},
      // The reasons, in the order they are tested.
      {"", "DD/MM/YY", 10, nullptr, 10},
      {"27/03/93", "", 10, nullptr, 10},
      {"SAT 27/03/93", "WWW DD/MM/YY", 10, nullptr, 11},
      {"27th/03/93", "DD~/MM/YY", 10, nullptr, 12},
      {"27/3/93", "DD/M/YY", 10, nullptr, 13},
      {"27/93", "DD/YY", 10, nullptr, 14},
      {"27/MARCH/93", "DD/MMMMM/YY", 10, nullptr, 14},
      {"03/93", "MM/YY", 10, nullptr, 15},
      {"7/03/93", "D/MM/YY", 10, nullptr, 16},
      {"27/03", "DD/MM", 10, nullptr, 17},
      {"27/03/3", "DD/MM/Y", 10, nullptr, 17},
      {"27/03/993", "DD/MM/YYY", 10, nullptr, 17},
      {"27/03/9A", "DD/MM/YY", 10, nullptr, kInvalidYearReason},
      {"27/03/ 9", "DD/MM/YY", 10, nullptr, kInvalidYearReason},
      {"27/03/93", "DD/MM/YY^x^", 10, nullptr, 18},
  };
  for (const ReadCase& c : cases) ExpectRead(c, k8::ReadDate(c.text, c.format, c.pivot));
}

TEST(ReadDateTest, ReadAndCheckAddsTheStoredDateCheck) {
  const ReadCase cases[] = {
      {"27/03/93", "DD/MM/YY", 10, "19930327", 0},
      {"29/02/00", "DD/MM/YY", 10, "20000229", 0},
      {"29/02/93", "DD/MM/YY", 10, nullptr, 9},
      {"29/02/1900", "DD/MM/YYYY", 10, nullptr, 9},
      {"30/02/2000", "DD/MM/YYYY", 10, nullptr, 8},
      {"31/04/1993", "DD/MM/YYYY", 10, nullptr, 7},
      {"32/01/1993", "DD/MM/YYYY", 10, nullptr, 6},
      {"27-XYZ-1993", "DD-MMM-YYYY", 10, nullptr, 4},
      {"27/13/1993", "DD/MM/YYYY", 10, nullptr, 4},
      {"2x/03/1993", "DD/MM/YYYY", 10, nullptr, 5},
      {"27/03/0000", "DD/MM/YYYY", 10, nullptr, 2},
      {"27/03/19931", "DD/MM/YYYYY", 10, nullptr, 1},  // a five-letter year run reads 5 digits
      {"27/03/1993", "DD/MM/YY", 10, nullptr, 18},      // a read failure passes through
  };
  for (const ReadCase& c : cases) ExpectRead(c, k8::ReadAndCheckDate(c.text, c.format, c.pivot));
}

// What a format writes, reading through the same format gives back.
TEST(ReadDateTest, FormattedDatesReadBack) {
  const char* formats[] = {"DD/MM/YYYY", "YYYYMMDD", "DD-MMM-YYYY", "Mmmm DD, YYYY",
                           "MM/DD/YY",   "YY.MM.DD", "^on ^DD MMMM YYYY"};
  const int32_t first = k8::DayNumber("19100101");
  const int32_t last = k8::DayNumber("20091231");  // two-digit years read back with pivot 10
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    for (int32_t n = first; n <= last; ++n) {
      std::string stored = k8::StoredDateFromDayNumber(n);
      k8::DateResult written = k8::FormatDate(stored, format);
      ASSERT_TRUE(written.ok) << stored;
      k8::DateResult read = k8::ReadAndCheckDate(written.value, format, 10);
      ASSERT_TRUE(read.ok) << stored << " -> \"" << written.value << "\": " << read.reason;
      ASSERT_EQ(read.value, stored) << "\"" << written.value << "\"";
    }
  }
}

}  // namespace
