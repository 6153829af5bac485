#include "query/condition_pattern.h"

#include <string>

#include "condition_text.h"

namespace k8::query {
namespace {

// Matches with backtracking over the last "*" only, which gives the same answers as trying the
// rest of the pattern at every position after each "*" and takes linear space.
bool Match(std::string_view value, std::string_view pattern) {
  size_t v = 0;
  size_t p = 0;
  size_t starAt = std::string_view::npos;  // the pattern position after the last "*"
  size_t starValue = 0;                    // the value position that "*" was last tried at
  while (v < value.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = ++p;
      starValue = v;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == value[v])) {
      ++p;
      ++v;
    } else if (starAt != std::string_view::npos) {
      p = starAt;
      v = ++starValue;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchPattern(std::string_view value, std::string_view pattern) {
  return Match(UpperText(value), UpperText(pattern));
}

}  // namespace k8::query
