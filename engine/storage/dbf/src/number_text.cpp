#include "storage/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace k8 {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
