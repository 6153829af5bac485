// Small text helpers shared by the condition modules.
#pragma once
#include <string>
#include <string_view>

namespace k8::query {

// "<text>" with the double quotes the messages put around names and values.
inline std::string QuotedText(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// The lookup message for a name that matches two or more columns (it has no closing
// parenthesis).
inline std::string AmbiguousColumnMessage(std::string_view name) {
  return "Column name " + QuotedText(name) +
         " is ambiguous (two or more columns in the table have the same name. "
         "Use the \"TableName . ColumnName\" format.";
}

inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// The order of the texts compared as capitals, character by character as unsigned characters
// (a text that is the start of the other comes first).
inline int TextOrder(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  return TrimTrailingBlanks(text);
}

}  // namespace k8::query
