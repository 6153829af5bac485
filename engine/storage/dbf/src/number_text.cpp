#include "storage/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace k8 {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A checked number without exponent and of at most 15 digits, read without strtod: its digits
// as a whole number and the power of ten of its decimals are both exact doubles, so their
// quotient is the correctly rounded value, the one strtod gives. False for any other text.
bool ReadShortDecimal(std::string_view text, double* value) {
  constexpr size_t kExactDigits = 15;
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t whole = 0;
  size_t digits = 0;
  size_t decimals = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.') {
      point = true;
      continue;
    }
    if (!IsDigit(c) || ++digits > kExactDigits) return false;
    whole = whole * 10 + (c - '0');
    if (point) ++decimals;
  }
  const double number = static_cast<double>(whole) / kPowers[decimals];
  *value = negative ? -number : number;
  return true;
}

}  // namespace

bool ReadNumberText(std::string_view text, double* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  if (ReadShortDecimal(text.substr(start), value)) return true;
  // The syntax is checked above, so strtod reads exactly these characters.
  std::string number(text.substr(start));
  double result = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(result)) return false;
  *value = result;
  return true;
}

bool ReadIntegerText(std::string_view text, int64_t* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;
  int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i]) || result > 100000000000000LL) return false;
    result = result * 10 + (text[i] - '0');
  }
  *value = result;
  return true;
}

std::string FormatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char text[640];
  int length = std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  if (length < 0 || static_cast<size_t>(length) >= sizeof text) return std::string(width, '*');
  return std::string(text, static_cast<size_t>(length));
}

}  // namespace k8
