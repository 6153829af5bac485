/*
 * Lets a search over keys in byte order ignore the case of ASCII letters without visiting each
 * entry. A key that fails the pattern is measured by its first mismatch, and from there the
 * nearest case variant of the pattern above or below it is worked out as the next place to seek.
 * Both directions rest on capitals having lower byte values than small letters.
 */
#include "query/folded_key.h"

namespace k8::query {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Comparing as unsigned keeps bytes from 0x80 up above the ASCII letters even where char is
// signed.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Letters of the pattern match either case; its other bytes must match exactly.
bool FoldMatch(char value, char pattern) {
  return value == pattern || (IsAsciiLetter(pattern) && Upper(value) == Upper(pattern));
}

// The first position where value stops matching pattern (value's size when value runs out).
size_t FirstMismatch(std::string_view value, std::string_view pattern) {
  size_t i = 0;
  while (i < pattern.size() && i < value.size() && FoldMatch(value[i], pattern[i])) ++i;
  return i;
}

}  // namespace

bool FoldedKeyBegins(std::string_view value, std::string_view pattern) {
  return value.size() >= pattern.size() && FirstMismatch(value, pattern) == pattern.size();
}

std::string LowestVariant(std::string_view pattern) {
  std::string variant(pattern);
  for (char& c : variant) c = Upper(c);
  return variant;
}

std::string HighestVariant(std::string_view pattern) {
  std::string variant(pattern);
  for (char& c : variant) c = Lower(c);
  return variant;
}

// Gives the smallest variant above a value that does not match. With pattern "ab", "AC" gives "Ab"
// since 'b' exceeds 'C', while "Ac" leaves no room at the second place, so the first letter moves
// up and gives "aB".
std::optional<std::string> NextFoldedCandidate(std::string_view value, std::string_view pattern) {
  const size_t i = FirstMismatch(value, pattern);
  if (i == pattern.size()) return std::string(value.substr(0, i));
  if (i == value.size()) return std::string(value) + LowestVariant(pattern.substr(i));
  const char upper = Upper(pattern[i]);
  const char lower = Lower(pattern[i]);
  for (char variant : {upper, lower}) {
    if (Byte(variant) > Byte(value[i])) {
      return std::string(value.substr(0, i)) + variant + LowestVariant(pattern.substr(i + 1));
    }
  }
  for (size_t j = i; j-- > 0;) {
    if (IsAsciiLetter(pattern[j]) && value[j] == Upper(pattern[j])) {
      return std::string(value.substr(0, j)) + Lower(pattern[j]) +
             LowestVariant(pattern.substr(j + 1));
    }
  }
  return std::nullopt;
}

std::optional<std::string> PreviousFoldedCandidate(std::string_view value,
                                                   std::string_view pattern) {
  const size_t i = FirstMismatch(value, pattern);
  if (i == pattern.size()) return std::string(value.substr(0, i));
  // A value that ran out sorts below all its extensions, so only a change at an earlier letter can
  // give something lower.
  if (i < value.size()) {
    const char upper = Upper(pattern[i]);
    const char lower = Lower(pattern[i]);
    for (char variant : {lower, upper}) {
      if (Byte(variant) < Byte(value[i])) {
        return std::string(value.substr(0, i)) + variant + HighestVariant(pattern.substr(i + 1));
      }
    }
  }
  for (size_t j = i; j-- > 0;) {
    if (IsAsciiLetter(pattern[j]) && value[j] == Lower(pattern[j])) {
      return std::string(value.substr(0, j)) + Upper(pattern[j]) +
             HighestVariant(pattern.substr(j + 1));
    }
  }
  return std::nullopt;
}

std::optional<std::string> RaisedPrefix(std::string_view prefix) {
  // A byte of 0xFF cannot be raised, so it is dropped and the one before it is raised: "A"
  // followed by 0xFF gives "B".
  std::string raised(prefix);
  while (!raised.empty() && Byte(raised.back()) == 0xFF) raised.pop_back();
  if (raised.empty()) return std::nullopt;
  raised.back() = static_cast<char>(Byte(raised.back()) + 1);
  return raised;
}

}  // namespace k8::query
