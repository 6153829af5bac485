// The table files' Julian day numbers and date texts.
#include "storage/dbf_dates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace date = k8::dbf_date;

// Checks the conversions between calendar dates, day numbers and the stored and displayed texts.
// Tables of known values cover single dates and texts, while loops convert runs of day numbers
// there and back. The text functions take the current year as an argument, so two-digit years do
// not depend on the clock. A text that is not a valid date becomes day number 0, and a day number
// outside the range becomes a date with zero parts.
struct DayCase {
  int64_t year;
  int month;
  int day;
  int64_t dayNumber;
};

class DayNumberTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayNumberTest, ConvertsBothWays) {
  const DayCase& c = GetParam();
  EXPECT_EQ(date::DayNumber(c.year, c.month, c.day), c.dayNumber);
  date::CivilDate back = date::FromDayNumber(c.dayNumber);
  EXPECT_EQ(back.year, c.year);
  EXPECT_EQ(back.month, c.month);
  EXPECT_EQ(back.day, c.day);
}

// Neighbouring days show the leap rules: 1900-02-28 and 1900-03-01 are one number apart, while in
// 2000 the 29th has a number of its own, 2451604. The Gregorian rules also apply to years before
// 1582.
INSTANTIATE_TEST_SUITE_P(
    Dates, DayNumberTest,
    ::testing::Values(DayCase{2000, 1, 1, 2451545}, DayCase{1994, 3, 15, 2449427},
                      DayCase{0, 3, 1, 1721120},  // the first valid day number
                      DayCase{1, 1, 1, 1721426}, DayCase{1582, 10, 15, 2299161},
                      DayCase{1900, 2, 28, 2415079}, DayCase{1900, 3, 1, 2415080},
                      DayCase{2000, 2, 29, 2451604}, DayCase{2000, 3, 1, 2451605},
                      DayCase{1999, 12, 31, 2451544}, DayCase{2024, 7, 4, 2460496},
                      // 4000 is not a leap year: February 28 is followed by March 1.
                      DayCase{4000, 2, 28, 3182088}, DayCase{4000, 3, 1, 3182089}));

// Besides the usual rules for 4, 100 and 400, years divisible by 4000 are not leap years. The last
// check shows that a month outside the calendar has 0 days.
TEST(DayNumber, LeapYearRules) {
  EXPECT_TRUE(date::IsLeapYear(1996));
  EXPECT_FALSE(date::IsLeapYear(1900));
  EXPECT_TRUE(date::IsLeapYear(2000));
  EXPECT_FALSE(date::IsLeapYear(4000));
  EXPECT_FALSE(date::IsLeapYear(8000));
  EXPECT_EQ(date::DaysInMonth(2001, 2), 28);
  EXPECT_EQ(date::DaysInMonth(2004, 2), 29);
  EXPECT_EQ(date::DaysInMonth(2004, 13), 0);
}

// The runs cover 2000 days from the first number and 2001 up to the last, inclusive. The fatal
// checks stop at the first bad day, and the validity check comes first because a rejected number
// would give zero parts.
TEST(DayNumber, EveryDayOfTheRangeEdgesRoundTrips) {
  for (int64_t n = date::kFirstDayNumber; n < date::kFirstDayNumber + 2000; ++n) {
    date::CivilDate d = date::FromDayNumber(n);
    ASSERT_TRUE(date::IsValidDate(d.year, d.month, d.day)) << n;
    ASSERT_EQ(date::DayNumber(d.year, d.month, d.day), n);
  }
  for (int64_t n = date::kLastDayNumber - 2000; n <= date::kLastDayNumber; ++n) {
    date::CivilDate d = date::FromDayNumber(n);
    ASSERT_TRUE(date::IsValidDate(d.year, d.month, d.day)) << n;
    ASSERT_EQ(date::DayNumber(d.year, d.month, d.day), n);
  }
}

// One number just outside each limit is tried, along with zero and a negative one.
TEST(DayNumber, OutsideTheRangeGivesZeroParts) {
  for (int64_t n : {int64_t{0}, date::kFirstDayNumber - 1, date::kLastDayNumber + 1, int64_t{-5}}) {
    date::CivilDate d = date::FromDayNumber(n);
    EXPECT_EQ(d.year, 0);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 0);
  }
  // Zero and -1 are two different empty dates in storage: eight zeros and eight spaces.
  EXPECT_EQ(date::StoredDate(0), "00000000");
  EXPECT_EQ(date::StoredDate(-1), "        ");
  EXPECT_EQ(date::StoredDate(2449427), "19940315");
}

struct TextCase {
  const char* text;
  int64_t dayNumber;  // 0: not a valid date
};

class DateTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DateTextTest, ReadsTheText) {
  // The current year is fixed at 2024, so two-digit years belong to the 2000s.
  EXPECT_EQ(date::DayNumberOfText(GetParam().text, 2024), GetParam().dayNumber);
}

// With 2024 as the current year, 94/03/15 is 2094-03-15, which is 36525 days after 1994-03-15.
// Months and days need two digits, and characters after a complete date are ignored. 00000229 is
// refused because the range begins on March 1 of year 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTextTest,
    ::testing::Values(TextCase{"1994/03/15", 2449427}, TextCase{"1994-03-15", 2449427},
                      TextCase{"19940315", 2449427}, TextCase{"94/03/15", 2485952},
                      TextCase{"1994/3/15", 0}, TextCase{"1994-3-15", 0},
                      TextCase{"19940230", 0}, TextCase{"19960229", 2450143},
                      TextCase{"19000229", 0}, TextCase{"00000229", 0},
                      TextCase{"00000301", 1721120}, TextCase{"00000000", 0},
                      TextCase{"19941315", 0}, TextCase{"", 0}, TextCase{"        ", 0},
                      TextCase{"ABCDEFGH", 0}, TextCase{"1994/03/15xyz", 2449427},
                      TextCase{"2024.07.04", 2460496}));

// The empty form has its four zeros last, although real dates show the year first. Both forms have
// ten characters.
TEST(DisplayDate, ShowsYearMonthDayOrZeros) {
  EXPECT_EQ(date::DisplayDate(2449427), "1994/03/15");
  EXPECT_EQ(date::DisplayDate(1721426), "0001/01/01");
  EXPECT_EQ(date::DisplayDate(0), "00/00/0000");
  EXPECT_EQ(date::DisplayDate(-3), "00/00/0000");
}

}  // namespace

namespace {

// The display form taken from the parts is the display of the day number, for every text.
TEST(DisplayDate, OfTextAgreesWithTheDayNumberRoute) {
  const char* texts[] = {"19940315", "00000301", "00000229", "99991231", "1994/03/15",
                         "94/03/15", "123456789/01/01", "65535/12/31", "65536/01/01",
                         "        ", "", "1994-3-15", "2000/02/29", "2100/02/29", " 9/01/01"};
  // No fixed result is expected, only that both routes agree. The texts therefore include overlong
  // years, impossible days and a leading space.
  for (const char* text : texts) {
    EXPECT_EQ(date::DisplayDateOfText(text, 2024),
              date::DisplayDate(date::DayNumberOfText(text, 2024)))
        << text;
  }
  // 800 days from 2000-01-01 reach into March 2002, past February 29 of 2000 and two changes of
  // year.
  for (int64_t n = 2451545; n < 2451545 + 800; ++n) {
    std::string stored = date::StoredDate(n);
    EXPECT_EQ(date::DisplayDateOfText(stored, 2024), date::DisplayDate(n)) << stored;
  }
}

}  // namespace
