// Dates: the stored form "YYYYMMDD", the calendar and day numbers, date format strings, and
// formatting and reading dates through them.
//
// Calendar: years count from 1. A year divisible by 4 is a leap year, except year 4; from 1582
// on, a year divisible by 100 is one only when the year / 100 is divisible by 4. The days
// 5-14 October 1582 do not exist, so 1582 has 355 days.
//
// Day number: days counted with 1 January of year 1 as day 1 (4 October 1582 is 577736,
// 15 October 1582 is 577737, 31 December 9999 is 3652060).
//
// Date format strings: the symbols D, M, Y, W in either case, "_" (blank instead of "0"
// before D or M), "~" (place of the day's "st"/"nd"/"rd"/"th"), text quoted between "^"
// characters; everything else is literal.
//
// Reasons are the texts of the companion library (CompanionText) for the numbers below, except
// "Invalid year." and the format-checking messages, which are the engine's own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/session.h"

namespace k8 {

// Companion library text numbers.
namespace date_text {
// Why a stored date is not valid.
constexpr uint16_t kNotEightCharacters = 1;
constexpr uint16_t kYearNotNumberOrZero = 2;
constexpr uint16_t kMonthNotNumber = 3;
constexpr uint16_t kMonthOutOfRange = 4;
constexpr uint16_t kDayNotNumber = 5;
constexpr uint16_t kDayOutOfRange = 6;
constexpr uint16_t kThirtyDayMonth = 7;
constexpr uint16_t kFebruaryLeap = 8;
constexpr uint16_t kFebruaryCommon = 9;
// Why a date text cannot be read through a format.
constexpr uint16_t kReadEmpty = 10;
constexpr uint16_t kReadDayName = 11;
constexpr uint16_t kReadSuffix = 12;
constexpr uint16_t kReadSingleMonth = 13;
constexpr uint16_t kReadNoMonth = 14;
constexpr uint16_t kReadNoDay = 15;
constexpr uint16_t kReadSingleDay = 16;
constexpr uint16_t kReadYearLength = 17;
constexpr uint16_t kReadLengthDiffers = 18;
// Names: base + month (1-12) or base + weekday (0 Sunday - 6 Saturday).
constexpr uint16_t kMonthNameBase = 20;
constexpr uint16_t kDayNameBase = 33;
constexpr uint16_t kMonthAbbreviationBase = 40;
}  // namespace date_text

// The reason a two-digit year cannot be read (not a companion text).
constexpr const char* kInvalidYear = "Invalid year.";

constexpr int32_t kLastDayNumber = 3652060;  // 31 December 9999

// The outcome of a date operation: `value` holds the result when `ok`, `reason` why not.
struct DateResult {
  bool ok = false;
  std::string value;
  std::string reason;
};

// Calendar.
bool IsLeapYear(int year);
int DaysInYear(int year);  // 355 for 1582
// The day number of a stored date; 0 when the text is not 8 characters, a part is not numeric or
// is zero, or the date is one of the missing days of October 1582. Month and day are not
// range-checked (a month outside 1-12 adds no month days).
int32_t DayNumber(std::string_view storedDate);
// The stored date of a day number from 1 to kLastDayNumber; empty for any other number.
std::string StoredDateFromDayNumber(int32_t dayNumber);
// The day name of a stored date (companion texts 33-39, Sunday first).
std::string DayName(std::string_view storedDate);
// The month name of month 1-12, else empty.
std::string MonthName(int month);
// "1993/03/27" -> "19930327": characters 1-4, 6-7 and 9-10. Empty for a shorter text.
std::string TenCharacterDateToStored(std::string_view text);

// Validity of a stored date (reasons 1-9). The missing days of October 1582 pass.
DateResult CheckStoredDate(std::string_view storedDate);
// Validity of a date format string; the reason is a full message naming the format.
DateResult CheckDateFormat(std::string_view format);

// The stored date written through a format (at most 255 characters); an invalid stored date
// gives an empty text and its reason.
DateResult FormatDate(std::string_view storedDate, std::string_view format);
// A date text read through a format into a stored date, without checking the result; reasons
// 10-18 or kInvalidYear. A two-digit year below `pivot` is 20xx, any other 19xx.
DateResult ReadDate(std::string_view text, std::string_view format, int pivot);
// ReadDate, then CheckStoredDate on its result.
DateResult ReadAndCheckDate(std::string_view text, std::string_view format, int pivot);
// ReadAndCheckDate with the session's default format and pivot. On failure adds the message
// "Error formatting the date "<text>" - must be a valid date in the format "<format>". "
// followed by the reason to the session (it does not report).
DateResult ReadDefaultDate(Session& session, std::string_view text);

}  // namespace k8
