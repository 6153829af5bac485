// Pattern matching for "~": a table of cases, and a comparison with a plain recursive model over
// every short value and pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/condition_pattern.h"

namespace k8test {
namespace {

using k8::query::MatchPattern;

// Tests MatchPattern in two ways: against a table of chosen value and pattern pairs, and against
// Model, a recursive matcher plain enough to check by reading. AllTexts builds the inputs of the
// second test, so that it meets every text up to a small length. Only the table covers letter
// case, because Model compares characters exactly and gets capitals alone.
struct PatternCase {
  const char* value;
  const char* pattern;
  bool matches;
};

TEST(PatternTest, EachValueAgainstEachPattern) {
  const PatternCase cases[] = {
      {"Smith", "SM*", true},
      {"SMALL", "SM*", true},
      {"ASMITH", "SM*", false},
      {"Smith", "S?ITH", true},
      {"Smith", "s?ith", true},
      {"Smith", "S?TH", false},
      {"Smith", "SMITH", true},
      {"Smith", "SMIT", false},
      {"Smit", "SMITH", false},
      {"", "", true},
      {"", "*", true},
      {"", "**", true},
      {"", "?", false},
      {"a", "", false},
      {"abc", "*c", true},
      {"abc", "*b", false},
      {"abcbc", "*bc", true},
      {"abc", "a*b*c", true},
      {"ac", "a*b*c", false},
      {"abc", "***", true},
      {"abc", "a**c", true},
      {"ab", "a?*", true},
      {"a", "a?*", false},
      {"abc", "?*?", true},
      {"a", "?*?", false},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*pi*", true},
      {"mississippi", "m*x*", false},
      {"10.50", "10.5*", true},
      {"a*b", "a*b", true},
      {"a?b", "a?b", true},
      {"hello world", "HELLO*", true},
      {"x", "X?", false},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(MatchPattern(c.value, c.pattern), c.matches) << c.value << " ~ " << c.pattern;
  }
}

// The matching as described: recursive, trying the rest of the pattern at every position after
// a "*" (inputs in capitals).
bool Model(const std::string& value, size_t v, const std::string& pattern, size_t p) {
  // With the value used up, only stars can still match, each standing for nothing: "A" passes
  // "A**" but not "A?".
  if (v == value.size()) {
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
  }
  if (p == pattern.size()) return false;
  if (pattern[p] == '*') {
    if (p + 1 == pattern.size()) return true;
    // The end position is included, so a star can take the whole rest of the value.
    for (size_t at = v; at <= value.size(); ++at) {
      if (Model(value, at, pattern, p + 1)) return true;
    }
    return false;
  }
  if (pattern[p] == '?' || pattern[p] == value[v]) return Model(value, v + 1, pattern, p + 1);
  return false;
}

std::vector<std::string> AllTexts(const std::string& alphabet, size_t maxLength) {
  std::vector<std::string> texts = {""};
  // The list grows while it is walked, so the loop uses an index and reads the size afresh; texts
  // of maxLength are not extended, which ends it.
  for (size_t start = 0; start < texts.size(); ++start) {
    if (texts[start].size() == maxLength) continue;
    for (char c : alphabet) texts.push_back(texts[start] + c);
  }
  return texts;
}

TEST(PatternTest, AgreesWithTheRecursiveModel) {
  const std::vector<std::string> values = AllTexts("AB", 6);
  const std::vector<std::string> patterns = AllTexts("AB?*", 5);
  int compared = 0;
  for (const std::string& pattern : patterns) {
    for (const std::string& value : values) {
      ASSERT_EQ(MatchPattern(value, pattern), Model(value, 0, pattern, 0))
          << value << " ~ " << pattern;
      ++compared;
    }
  }
  // 1 + 4 + 16 + 64 + 256 + 1024 = 1365 patterns and 2^7 - 1 = 127 values.
  EXPECT_EQ(compared, 1365 * 127);
}

}  // namespace
}  // namespace k8test
