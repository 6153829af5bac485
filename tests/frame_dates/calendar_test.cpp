// The calendar: leap years, the 1582 gap, day numbers both ways, stored-date validity, names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/companion.h"
#include "frame/dates.h"

namespace {

using k8::CompanionText;

struct YearCase {
  int year;
  bool leap;
  int days;
};

TEST(CalendarTest, LeapYearsAndYearLengths) {
  const YearCase cases[] = {
      {1, false, 365},    {3, false, 365},    {4, false, 365},    // year 4 is the exception
      {8, true, 366},     {100, true, 366},   {1200, true, 366},  // no century rule before 1582
      {1500, true, 366},  {1581, false, 365}, {1582, false, 355}, {1584, true, 366},
      {1600, true, 366},  {1700, false, 365}, {1800, false, 365}, {1900, false, 365},
      {1993, false, 365}, {1996, true, 366},  {2000, true, 366},  {2100, false, 365},
      {2400, true, 366},  {9999, false, 365},
  };
  for (const YearCase& c : cases) {
    EXPECT_EQ(k8::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(k8::DaysInYear(c.year), c.days) << c.year;
  }
}

struct DayNumberCase {
  const char* stored;
  int32_t dayNumber;
};

TEST(CalendarTest, DayNumbersOfKnownDates) {
  const DayNumberCase cases[] = {
      {"00010101", 1},        {"00011231", 365},      {"00020101", 366},
      {"00041231", 1460},     {"00050101", 1461},     // year 4 has 365 days
      {"15821004", 577736},   {"15821015", 577737},   // the gap: 4 October then 15 October
      {"15821005", 0},        {"15821010", 0},        {"15821014", 0},
      {"15821231", 577814},   {"15830101", 577815},
      {"19930327", 727650},   {"99991231", 3652060},
  };
  for (const DayNumberCase& c : cases) EXPECT_EQ(k8::DayNumber(c.stored), c.dayNumber) << c.stored;
  EXPECT_EQ(k8::DayNumber("15830101") - k8::DayNumber("15820101"), 355);
}

TEST(CalendarTest, DayNumberIsZeroForPartsNotNumericOrZero) {
  for (const char* stored : {"", "1993032", "199303271", "1993A327", "19930B27", "1993032C",
                             "00000327", "19930027", "19930300", " 9930327"}) {
    EXPECT_EQ(k8::DayNumber(stored), 0) << '"' << stored << '"';
  }
}

TEST(CalendarTest, DayNumberDoesNotRangeCheckMonthOrDay) {
  // A month outside 1-12 adds no month days (only the leap day above February); a day is added
  // as it is.
  EXPECT_EQ(k8::DayNumber("19931301"), k8::DayNumber("19930101"));
  EXPECT_EQ(k8::DayNumber("19961301"), k8::DayNumber("19960101") + 1);
  EXPECT_EQ(k8::DayNumber("19930145"), k8::DayNumber("19930214"));
}

TEST(CalendarTest, StoredDatesOfKnownDayNumbers) {
  const DayNumberCase cases[] = {
      {"00010101", 1},         {"00011231", 365},       {"15821004", 577736},
      {"15821015", 577737},    {"19930327", 727650},    {"20000229", 730180},
      {"99991231", 3652060},
  };
  for (const DayNumberCase& c : cases) {
    EXPECT_EQ(k8::StoredDateFromDayNumber(c.dayNumber), c.stored) << c.dayNumber;
  }
  for (int32_t outside : {0, -1, -577737, 3652061, 40000000}) {
    EXPECT_EQ(k8::StoredDateFromDayNumber(outside), "") << outside;
  }
}

// Every day number from 1 to 31 December 9999 gives a valid stored date that maps back to it;
// the dates rise strictly, and each year holds exactly DaysInYear of them, so every valid date
// (but the ten missing ones) is reached exactly once.
TEST(CalendarTest, DayNumbersRoundTripOverTheWholeRange) {
  std::string previous;
  std::vector<int> daysPerYear(10000, 0);
  int32_t firstFailure = 0;
  for (int32_t n = 1; n <= k8::kLastDayNumber; ++n) {
    std::string stored = k8::StoredDateFromDayNumber(n);
    bool good = stored.size() == 8 && stored > previous && k8::DayNumber(stored) == n &&
                k8::CheckStoredDate(stored).ok;
    if (!good) {
      firstFailure = n;
      break;
    }
    ++daysPerYear[std::stoi(stored.substr(0, 4))];
    previous = stored;
  }
  ASSERT_EQ(firstFailure, 0) << "day number " << firstFailure << " gives \""
                             << k8::StoredDateFromDayNumber(firstFailure) << "\" after \""
                             << previous << "\"";
  for (int year = 1; year <= 9999; ++year) {
    ASSERT_EQ(daysPerYear[year], k8::DaysInYear(year)) << year;
  }
}

struct StoredDateCase {
  const char* stored;
  uint16_t reason;  // 0: valid
};

TEST(CalendarTest, CheckStoredDate) {
  const StoredDateCase cases[] = {
      {"19930327", 0},  {"19930131", 0},  {"19930430", 0},  {"99991231", 0},
      {"15821010", 0},  // a missing October 1582 day passes the check
      {"", 1},          {"1993032", 1},   {"199303270", 1},
      {"00000327", 2},  {"19A30327", 2},  {" 9930327", 2},
      {"1993AB27", 3},  {"19930027", 4},  {"19931327", 4},
      {"199303AB", 5},  {"19930300", 6},  {"19930332", 6},  {"19930199", 6},
      {"19930431", 7},  {"19930631", 7},  {"19930931", 7},  {"19931131", 7},
      {"20000229", 0},  {"20000230", 8},  {"19960230", 8},
      {"19930229", 9},  {"19000229", 9},  {"00040229", 9},  {"00080229", 0},
      {"15000229", 0},  {"17000229", 9},  {"16000229", 0},
  };
  for (const StoredDateCase& c : cases) {
    SCOPED_TRACE(c.stored);
    k8::DateResult result = k8::CheckStoredDate(c.stored);
    EXPECT_EQ(result.ok, c.reason == 0);
    if (c.reason != 0) {
      ASSERT_FALSE(CompanionText(c.reason).empty());
      EXPECT_EQ(result.reason, CompanionText(c.reason));
    } else {
      EXPECT_EQ(result.reason, "");
    }
  }
}

TEST(CalendarTest, DayNames) {
  // 21 to 27 March 1993 run from Sunday to Saturday (texts 33 to 39).
  for (int day = 21; day <= 27; ++day) {
    std::string stored = "199303" + std::to_string(day);
    EXPECT_EQ(k8::DayName(stored), CompanionText(static_cast<uint16_t>(33 + day - 21))) << stored;
  }
  EXPECT_EQ(k8::DayName("19930327"), "Saturday");
  EXPECT_EQ(k8::DayName("20000101"), "Saturday");
  EXPECT_EQ(k8::DayName("15821004"), "Thursday");  // followed by Friday 15 October
  EXPECT_EQ(k8::DayName("15821015"), "Friday");
  EXPECT_EQ(k8::DayName("00010101"), "Sunday");
}

TEST(CalendarTest, MonthNames) {
  EXPECT_EQ(k8::MonthName(1), "January");
  EXPECT_EQ(k8::MonthName(12), "December");
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(k8::MonthName(month), CompanionText(static_cast<uint16_t>(20 + month)));
  }
  for (int outside : {0, 13, -1}) EXPECT_EQ(k8::MonthName(outside), "") << outside;
}

TEST(CalendarTest, TenCharacterDateToStored) {
  EXPECT_EQ(k8::TenCharacterDateToStored("1993/03/27"), "19930327");
  EXPECT_EQ(k8::TenCharacterDateToStored("2000-12-01"), "20001201");
  EXPECT_EQ(k8::TenCharacterDateToStored("1993/3/27"), "");  // too short to hold the parts
  EXPECT_EQ(k8::TenCharacterDateToStored(""), "");
}

}  // namespace
