// The calendar: leap years, day numbers both ways, stored-date validity, names.
#include <string>

#include "date_parts.h"
#include "frame/companion.h"
#include "frame/dates.h"

namespace k8 {
namespace {

constexpr int kReformYear = 1582;       // century rule applies from this year on
constexpr int kCenturyRuleYear = 1700;  // first year whose count is corrected by the rule
constexpr int kMissingDays = 10;        // 5 to 14 October 1582
constexpr int kLastYear = 9999;

// Days of the months before each month in a common year.
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool LeapYear(int year) {
  if (year % 4 != 0 || year == 4) return false;
  if (year >= kReformYear && year % 100 == 0) return (year / 100) % 4 == 0;
  return true;
}

// The count of days before 1 January of `year`, as if October 1582 were complete.
constexpr int32_t UncorrectedDaysBeforeYear(int year) {
  int32_t previous = year - 1;
  int32_t days = 365 * previous + previous / 4;
  if (year > 4) days -= 1;  // year 4 is not a leap year
  if (year > kCenturyRuleYear) days += 12 - (previous / 100 - previous / 400);
  return days;
}

// Steps 1 and 2 of the day number: no range checks, no October 1582 correction.
constexpr int32_t UncorrectedDayNumber(int year, int month, int day) {
  int32_t n = UncorrectedDaysBeforeYear(year) + day;
  if (month >= 1 && month <= 12) n += kDaysBeforeMonth[month - 1];
  if (LeapYear(year) && month > 2) n += 1;
  return n;
}

// 4 October 1582, the last day before the missing ones.
constexpr int32_t kLastJulianDay = UncorrectedDayNumber(kReformYear, 10, 4);
static_assert(kLastJulianDay == 577736);

// A non-negative number in exactly `width` digits (the number fits).
std::string ZeroPadded(int value, size_t width) {
  std::string digits(width, '0');
  for (size_t i = width; i > 0 && value > 0; --i, value /= 10) {
    digits[i - 1] = static_cast<char>('0' + value % 10);
  }
  return digits;
}

int DaysInMonth(int year, int month) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDaysInMonth[month - 1];
}

}  // namespace

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int DigitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsLeapYear(int year) { return LeapYear(year); }

int DaysInYear(int year) {
  if (year == kReformYear) return 365 - kMissingDays;
  return IsLeapYear(year) ? 366 : 365;
}

int32_t DayNumber(std::string_view storedDate) {
  if (storedDate.size() != kStoredDateLength) return 0;
  std::string_view yearText = storedDate.substr(0, 4);
  std::string_view monthText = storedDate.substr(4, 2);
  std::string_view dayText = storedDate.substr(6, 2);
  if (!IsAllDigits(yearText) || !IsAllDigits(monthText) || !IsAllDigits(dayText)) return 0;
  int year = DigitsValue(yearText);
  int month = DigitsValue(monthText);
  int day = DigitsValue(dayText);
  if (year == 0 || month == 0 || day == 0) return 0;

  int32_t n = UncorrectedDayNumber(year, month, day);
  if (n > kLastJulianDay) {
    if (n < kLastJulianDay + kMissingDays + 1) return 0;
    n -= kMissingDays;
  }
  return n;
}

std::string StoredDateFromDayNumber(int32_t dayNumber) {
  if (dayNumber < 1 || dayNumber > kLastDayNumber) return {};
  // Back to the uncorrected count, in which every year has 365 or 366 days.
  int32_t n = dayNumber > kLastJulianDay ? dayNumber + kMissingDays : dayNumber;

  // The last year that starts before day n: estimated from the mean year, then corrected.
  int year = static_cast<int>(static_cast<int64_t>(n) * 400 / 146097) + 1;
  if (year > kLastYear) year = kLastYear;
  while (year > 1 && UncorrectedDaysBeforeYear(year) >= n) --year;
  while (year < kLastYear && UncorrectedDaysBeforeYear(year + 1) < n) ++year;
  int dayOfYear = n - UncorrectedDaysBeforeYear(year);
  int month = 1;
  while (month < 12 && dayOfYear > DaysInMonth(year, month)) {
    dayOfYear -= DaysInMonth(year, month);
    ++month;
  }
  return ZeroPadded(year, 4) + ZeroPadded(month, 2) + ZeroPadded(dayOfYear, 2);
}

std::string DayName(std::string_view storedDate) {
  // Text 33 + (n - 1) mod 7 with a non-negative remainder: day 1 names Sunday, and a date
  // without a day number (0) names Saturday.
  int32_t n = DayNumber(storedDate);
  int weekday = static_cast<int>(((n - 1) % 7 + 7) % 7);
  return CompanionText(static_cast<uint16_t>(date_text::kDayNameBase + weekday));
}

std::string MonthName(int month) {
  if (month < 1 || month > 12) return {};
  return CompanionText(static_cast<uint16_t>(date_text::kMonthNameBase + month));
}

std::string TenCharacterDateToStored(std::string_view text) {
  if (text.size() < 10) return {};
  std::string stored;
  stored.append(text.substr(0, 4));
  stored.append(text.substr(5, 2));
  stored.append(text.substr(8, 2));
  return stored;
}

DateResult CheckStoredDate(std::string_view storedDate) {
  auto invalid = [](uint16_t reason) { return DateResult{false, {}, CompanionText(reason)}; };
  if (storedDate.size() != kStoredDateLength) return invalid(date_text::kNotEightCharacters);
  std::string_view yearText = storedDate.substr(0, 4);
  if (!IsAllDigits(yearText) || DigitsValue(yearText) == 0) {
    return invalid(date_text::kYearNotNumberOrZero);
  }
  std::string_view monthText = storedDate.substr(4, 2);
  if (!IsAllDigits(monthText)) return invalid(date_text::kMonthNotNumber);
  int month = DigitsValue(monthText);
  if (month < 1 || month > 12) return invalid(date_text::kMonthOutOfRange);
  std::string_view dayText = storedDate.substr(6, 2);
  if (!IsAllDigits(dayText)) return invalid(date_text::kDayNotNumber);
  int day = DigitsValue(dayText);
  if (day < 1 || day > 31) return invalid(date_text::kDayOutOfRange);
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) {
    return invalid(date_text::kThirtyDayMonth);
  }
  if (month == 2) {
    bool leap = IsLeapYear(DigitsValue(yearText));
    if (leap && day > 29) return invalid(date_text::kFebruaryLeap);
    if (!leap && day > 28) return invalid(date_text::kFebruaryCommon);
  }
  return DateResult{true, std::string(storedDate), {}};
}

}  // namespace k8
