// Small text helpers of the table and value modules (spaces only, not other blanks).
#pragma once
#include <string>
#include <string_view>

namespace k8::query {

inline std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

inline std::string_view TrimTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

inline std::string InQuotes(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// A whole number: an optional sign and digits, blanks around them allowed.
bool ReadWholeNumber(std::string_view text, long long* value);

}  // namespace k8::query
