/*
 * Converts between calendar dates, Julian day numbers and date texts. A text is split and checked
 * by ReadDateParts and then counted by DayNumber; the way back is FromDayNumber, then FormatDate.
 * Both directions count in years that begin on 1 March, so a leap day comes last in its year and
 * the months before it keep fixed offsets. Depending on the routine, failure travels as an empty
 * optional, as day number 0 or as a date whose month is 0. No state is kept between calls.
 */
#include "storage/dbf_dates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace k8::dbf_date {
namespace {

constexpr size_t kDateTextLimit = 10;
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Leap days in calendar years 1..n.
int64_t LeapDaysThrough(int64_t n) {
  if (n <= 0) return 0;
  // For n = 4000 this is 1000 - 40 + 10 - 1 = 969, which gives the 1460969 days that FromDayNumber
  // divides by.
  return n / 4 - n / 100 + n / 400 - n / 4000;
}

// Days from 1 March of year 0 to 1 March of year y (y >= 0).
int64_t DaysBeforeMarchYear(int64_t y) { return 365 * y + LeapDaysThrough(y); }

// A whole number: leading spaces, an optional sign, at least one digit, nothing after.
bool ParseInteger(std::string_view text, int64_t* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // An empty text, spaces alone or a lone sign end here, so a missing date part is refused and not
  // read as 0.
  if (i == text.size()) return false;
  int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Tested before the multiplication, so result stays near 10^12 at most and cannot overflow.
    if (result > 100000000000LL) return false;  // far outside any calendar
    result = result * 10 + (text[i] - '0');
  }
  *value = negative ? -result : result;
  return true;
}

std::string_view Piece(std::string_view text, size_t start, size_t length) {
  // substr throws when start is past the end; a text too short for a part gives an empty piece
  // instead, which ParseInteger refuses.
  if (start >= text.size()) return {};
  return text.substr(start, length);
}

}  // namespace

bool IsLeapYear(int64_t year) {
  if (year % 4 != 0) return false;
  if (year % 100 == 0 && year % 400 != 0) return false;
  return year % 4000 != 0;
}

int DaysInMonth(int64_t year, int month) {
  // The 0 makes every day fail in IsValidDate and keeps the table index below in range.
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDaysInMonth[month - 1];
}

bool IsValidDate(int64_t year, int month, int day) {
  if (month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  // These two months lie before 1 March of year 0, so their numbers would fall below
  // kFirstDayNumber.
  return !(year == 0 && month <= 2);
}

int64_t DayNumber(int64_t year, int month, int day) {
  // Count from 1 March of year 0, with March as month 0 of the March-based year.
  int64_t marchYear = month > 2 ? year : year - 1;
  int marchMonth = month > 2 ? month - 3 : month + 9;
  int64_t yearDays = marchYear >= 0 ? DaysBeforeMarchYear(marchYear)
                                    : -DaysBeforeMarchYear(-marchYear);
  // (153 * m + 2) / 5 is the number of days before March-based month m: 0, 31, 61, 92 and so on. 1
  // January 2000 has marchYear 1999 and marchMonth 10, so the sum is 1721120 + 730119 + 306 + 1 -
  // 1 = 2451545.
  return kFirstDayNumber + yearDays + (153 * marchMonth + 2) / 5 + day - 1;
}

CivilDate FromDayNumber(int64_t dayNumber) {
  if (dayNumber < kFirstDayNumber || dayNumber > kLastDayNumber) return CivilDate{};
  int64_t days = dayNumber - kFirstDayNumber;
  // 4000 years hold 1460969 days; the estimate is corrected by at most a step or two.
  int64_t marchYear = days * 4000 / 1460969;
  while (marchYear > 0 && DaysBeforeMarchYear(marchYear) > days) --marchYear;
  while (DaysBeforeMarchYear(marchYear + 1) <= days) ++marchYear;
  int64_t dayOfYear = days - DaysBeforeMarchYear(marchYear);
  // Inverse of the month formula in DayNumber; the two must change together. Day number 2451545
  // leaves dayOfYear 306, so 1532 / 153 gives month 10 and day 1, which become January of
  // marchYear + 1.
  int marchMonth = static_cast<int>((5 * dayOfYear + 2) / 153);
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * marchMonth + 2) / 5 + 1);
  date.month = marchMonth < 10 ? marchMonth + 3 : marchMonth - 9;
  date.year = marchMonth < 10 ? marchYear : marchYear + 1;
  return date;
}

std::optional<CivilDate> ReadDateParts(std::string_view text, int64_t currentYear) {
  text = text.substr(0, std::min(text.size(), kDateTextLimit));
  size_t separator = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as separators.
    if (static_cast<unsigned char>(text[i]) < '0') {
      separator = i;
      break;
    }
  }
  std::string_view yearText, monthText, dayText;
  if (separator != std::string_view::npos) {
    yearText = text.substr(0, separator);
    monthText = Piece(text, separator + 1, 2);
    // Steps over the two month characters and one more, whose value is not checked. One-digit
    // parts therefore need a filler: "2024/ 5/ 7" works because ParseInteger skips leading spaces.
    dayText = Piece(text, separator + 1 + 3, 2);
  } else {
    yearText = Piece(text, 0, 4);
    monthText = Piece(text, 4, 2);
    dayText = Piece(text, 6, 2);
  }
  int64_t year = 0, month = 0, day = 0;
  if (!ParseInteger(yearText, &year) || !ParseInteger(monthText, &month) ||
      !ParseInteger(dayText, &day)) {
    return std::nullopt;
  }
  if (yearText.size() == 2) {
    // The century goes in front of the two characters as they stand.
    if (currentYear == kYearFromClock) currentYear = CurrentYear();
    // With currentYear 2031, "24" becomes "2024". Only texts with a separator get here, since a
    // two-character text without one has no month.
    std::string digits = std::to_string(currentYear / 100) + std::string(yearText);
    if (!ParseInteger(digits, &year)) return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  if (!IsValidDate(year, static_cast<int>(month), static_cast<int>(day))) return std::nullopt;
  return CivilDate{year, static_cast<int>(month), static_cast<int>(day)};
}

std::optional<int64_t> ReadDateText(std::string_view text, int64_t currentYear) {
  std::optional<CivilDate> date = ReadDateParts(text, currentYear);
  if (!date) return std::nullopt;
  return DayNumber(date->year, date->month, date->day);
}

int64_t DayNumberOfText(std::string_view text, int64_t currentYear) {
  std::optional<int64_t> dayNumber = ReadDateText(text, currentYear);
  // 0 cannot be mistaken for a date, as valid dates start at kFirstDayNumber.
  return dayNumber ? *dayNumber : 0;
}

namespace {

// Writes value in decimal with at least width digits, zero-padded; answers the end.
char* PutDigits(char* out, int64_t value, int width) {
  char digits[24];
  int n = 0;
  bool negative = value < 0;
  // Negating as unsigned also works for the smallest int64_t, whose positive value does not fit
  // the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) *out++ = '-';
  // width is a minimum: a five-digit year is written in full.
  for (int i = n; i < width; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

std::string FormatDate(const CivilDate& date, char separator) {
  char text[64];
  char* end = PutDigits(text, date.year, 4);
  if (separator != '\0') *end++ = separator;
  end = PutDigits(end, date.month, 2);
  if (separator != '\0') *end++ = separator;
  end = PutDigits(end, date.day, 2);
  return std::string(text, static_cast<size_t>(end - text));
}

constexpr const char* kNoDate = "00/00/0000";

}  // namespace

std::string StoredDate(int64_t dayNumber) {
  if (dayNumber < 0) return std::string(8, ' ');
  // Numbers outside the range come back as a date of zeros, which prints as "00000000".
  return FormatDate(FromDayNumber(dayNumber), '\0');
}

std::string DisplayDate(int64_t dayNumber) {
  CivilDate date = dayNumber > 0 ? FromDayNumber(dayNumber) : CivilDate{};
  // Month 0 is the mark of an empty CivilDate; no valid date has it.
  if (date.month == 0) return kNoDate;
  return FormatDate(date, '/');
}

std::string DisplayDateOfText(std::string_view text, int64_t currentYear) {
  std::optional<CivilDate> date = ReadDateParts(text, currentYear);
  if (!date) return kNoDate;
  // A valid date converts back to itself when its day number is in range.
  int64_t dayNumber = DayNumber(date->year, date->month, date->day);
  // A five-digit year can pass ReadDateParts: "99999/01/1" is a valid date, but its number lies
  // beyond kLastDayNumber, which is 31 December 65535.
  if (dayNumber < kFirstDayNumber || dayNumber > kLastDayNumber) return kNoDate;
  return FormatDate(*date, '/');
}

int64_t CurrentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so concurrent calls share no buffer.
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace k8::dbf_date
