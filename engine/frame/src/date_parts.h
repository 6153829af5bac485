// Helpers shared by the date routines.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace k8 {

constexpr size_t kStoredDateLength = 8;
constexpr size_t kMaxDateText = 255;  // formats, formatted dates and reasons

// Non-empty and made of the digits 0-9 only.
bool IsAllDigits(std::string_view text);
// The value of a text of digits (IsAllDigits holds).
int DigitsValue(std::string_view digits);

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

}  // namespace k8
