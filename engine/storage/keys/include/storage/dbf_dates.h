// The table files' own date routines: astronomical Julian day numbers (1 January 2000 is
// 2451545) over a calendar whose leap years are those divisible by 4, except those divisible by
// 100 and not by 400, and except those divisible by 4000. These are not the engine's day numbers
// of the date formats (day 1 = 1 January of year 1); NDX date keys use these ones.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace k8::dbf_date {

constexpr int64_t kFirstDayNumber = 1721120;   // 1 March of year 0
constexpr int64_t kLastDayNumber = 25657575;

struct CivilDate {
  int64_t year = 0;
  int month = 0;
  int day = 0;
};

bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);
// Month 1-12, day 1 to the days of that month, and year 0 not with January or February.
bool IsValidDate(int64_t year, int month, int day);
// The Julian day number of a date (any year; valid dates give numbers in range from year 0 on).
int64_t DayNumber(int64_t year, int month, int day);
// The date of a day number; year, month and day 0 outside kFirstDayNumber..kLastDayNumber.
CivilDate FromDayNumber(int64_t dayNumber);

// Asks the clock for the current year, only when a two-character year needs it.
constexpr int64_t kYearFromClock = -1;

// Reads a date text into its parts: at most its first 10 characters; with a separator (any character below
// "0") the year is the text before the first one, the month the two characters after it and the
// day the two characters three places after the month's start; otherwise "YYYYMMDD". A two-
// character year gets the century of currentYear in front. Nothing when it is not a valid date.
std::optional<CivilDate> ReadDateParts(std::string_view text,
                                       int64_t currentYear = kYearFromClock);
// The same as a day number.
std::optional<int64_t> ReadDateText(std::string_view text, int64_t currentYear = kYearFromClock);
// The day number of a stored or typed date, 0 when empty or not valid.
int64_t DayNumberOfText(std::string_view text, int64_t currentYear = kYearFromClock);
// The display form of a date text: DisplayDate of its day number.
std::string DisplayDateOfText(std::string_view text, int64_t currentYear = kYearFromClock);

// "YYYYMMDD" for a day number ("00000000" outside the valid range); 8 spaces when negative.
std::string StoredDate(int64_t dayNumber);
// The display form: "YYYY/MM/DD" for a positive valid day number, else "00/00/0000".
std::string DisplayDate(int64_t dayNumber);

// Today's year in the local calendar.
int64_t CurrentYear();

}  // namespace k8::dbf_date
