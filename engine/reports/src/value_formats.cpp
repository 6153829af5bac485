/*
 * Turns stored column values, numbers and times into the text a report prints. FormatColumnValue
 * picks the formatter from the column's type code and returns the text together with a warning,
 * which only a bad date fills. Format names are compared without regard to case. An unknown name
 * gives an empty text for numbers and times, but leaves character and logical values as they were.
 * Nothing here keeps state between calls.
 */
#include "reports/value_formats.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frame/dates.h"

namespace k8::reports {
namespace {

// The result is a view into the caller's text, so it must not outlive that text. The casts to
// unsigned char are needed because isspace is undefined for negative values.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// "," between every three digits, counted from the right.
std::string Grouped(std::string_view digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: "1234567" gets one with 6 left
    // and one with 3 left, giving "1,234,567". The test i > 0 keeps "123" from starting with a
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // The largest double has 309 digits before the point, which leaves room for 89 decimals;
  // snprintf cuts off anything longer.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return std::string(Trimmed(buffer));
}

enum class Case { kAsIs, kUpper, kLower };

std::string WithCase(std::string_view value, Case wanted) {
  std::string out(value);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (wanted == Case::kUpper) c = static_cast<char>(std::toupper(u));
    if (wanted == Case::kLower) c = static_cast<char>(std::tolower(u));
  }
  return out;
}

struct LogicalWords {
  const char* name;
  const char* yes;
  const char* no;
};
constexpr LogicalWords kLogicalFormats[] = {
    {"True / False", "True", "False"}, {"T / F", "T", "F"},
    {"Yes / No", "Yes", "No"},         {"Y / N", "Y", "N"},
    {"On / Off", "On", "Off"},         {"1 / 0", "1", "0"},
};

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // Comparing the sizes first lets the loop index both texts with the same i.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::optional<double> ReadNumber(std::string_view text) {
  // strtod needs a terminated string, which a view does not guarantee, hence the copy.
  const std::string trimmed(Trimmed(text));
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // The whole text must be consumed and the result finite: " 12.50 " gives 12.5, while "12abc"
  // stops early and "1e999" overflows to infinity, so both give no number.
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatNumber(double value, int decimals, std::string_view formatName) {
  // The digits are built from the absolute value so that the sign can go in front of the dollar
  // sign at the end: -1234.5 with 2 decimals and "$#,##0.00" becomes "-$1,234.50".
  const std::string fixed = Fixed(std::fabs(value), decimals);
  // With 0 decimals there is no point: find returns npos, substr then takes the whole text as the
  // integer part, and the fraction is empty. The search relies on a C locale whose decimal point
  // is ".".
  const size_t point = fixed.find('.');
  const std::string integer = fixed.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : fixed.substr(point + 1);
  std::string text;
  if (SameName(formatName, "0 (General)")) {
    text = fixed;
  } else if (SameName(formatName, "$###0")) {
    text = "$" + integer;
  } else if (SameName(formatName, "#,##0")) {
    text = Grouped(integer) + (point == std::string::npos ? "" : "." + fraction);
  } else if (SameName(formatName, "$#,##0")) {
    text = "$" + Grouped(integer);
  } else if (SameName(formatName, "$#,##0.00")) {
    std::string cents = fraction.substr(0, 2);
    // This format shows exactly two decimals whatever the column has: a fraction of "5" becomes
    // "50", an empty one "00", and "5678" was already cut to "56".
    cents.append(2 - cents.size(), '0');
    text = "$" + Grouped(integer) + "." + cents;
  } else {
    return std::string();
  }
  // A value that rounds to zero is printed without a sign.
  const bool allZero = fixed.find_first_not_of("0.") == std::string::npos;
  // With 2 decimals, -0.004 becomes "0.00" and gets no sign, while -0.006 becomes "-0.01".
  if (value < 0 && !allZero) text.insert(0, "-");
  return text;
}

std::string FormatCharacter(std::string_view value, std::string_view formatName) {
  if (SameName(formatName, "Upper case")) return WithCase(value, Case::kUpper);
  if (SameName(formatName, "Lower case")) return WithCase(value, Case::kLower);
  return std::string(value);
}

std::string FormatLogical(std::string_view value, std::string_view formatName) {
  const std::string_view trimmed = Trimmed(value);
  // Whatever is not T or Y after trimming, blanks included, counts as false: " y " under "Yes /
  // No" prints "Yes" and an empty value prints "No".
  const bool isTrue = SameName(trimmed, "T") || SameName(trimmed, "Y");
  for (const LogicalWords& words : kLogicalFormats) {
    if (SameName(formatName, words.name)) return isTrue ? words.yes : words.no;
  }
  return std::string(value);
}

std::string FormatTime(int hour, int minute, int second, std::string_view format) {
  const std::string hhmm = TwoDigits(hour) + ":" + TwoDigits(minute);
  const std::string hhmmss = hhmm + ":" + TwoDigits(second);
  const bool afternoon = hour > 12;
  const std::string twelve = TwoDigits(afternoon ? hour - 12 : hour) + ":" + TwoDigits(minute);
  const char* suffix = afternoon ? "pm" : "am";
  if (SameName(format, "hh:mm")) return hhmm;
  if (SameName(format, "hh:mm:ss")) return hhmmss;
  if (SameName(format, "hh:mm am|pm")) return twelve + suffix;
  // The suffix follows without a space: 14, 5 and 9 give "02:05:09pm".
  if (SameName(format, "hh:mm:ss am|pm")) return twelve + ":" + TwoDigits(second) + suffix;
  return std::string();
}

ColumnText FormatColumnValue(int typeCode, int decimals, std::string_view value,
                             std::string_view formatName) {
  switch (typeCode) {
    case type_code::kCharacter:
    case type_code::kMemo: return {FormatCharacter(value, formatName), ""};
    case type_code::kNumeric:
    case type_code::kAutoKey: {
      const std::optional<double> number = ReadNumber(value);
      // A text that is not a number prints as blank, without a warning.
      if (!number) return {};
      return {FormatNumber(*number, decimals, formatName), ""};
    }
    case type_code::kDate: {
      if (formatName.empty()) return {std::string(value), ""};
      // Blank dates are caught before FormatDate, so an empty column cannot raise the database
      // warning below.
      if (Trimmed(value).empty()) return {};
      const DateResult date = FormatDate(value, formatName);
      if (!date.ok) return {"", "Database error running report - \r\n\r\n" + date.reason};
      return {date.value, ""};
    }
    case type_code::kLogical: return {FormatLogical(value, formatName), ""};
    default:  // Binary columns print nothing.
      return {};
  }
}

}  // namespace k8::reports
