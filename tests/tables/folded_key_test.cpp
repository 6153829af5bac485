// Searching the case variants of a key: a walk that seeks from run to run with the candidate
// functions visits exactly the keys a full scan with the case-blind comparison accepts, in the
// same order, forward and backward.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "query/folded_key.h"

namespace k8test {
namespace {

using k8::query::FoldedKeyBegins;

// A sorted list of keys stands in for an index: Seek finds the first key not below a text.
struct SortedKeys {
  std::vector<std::string> keys;

  size_t Seek(const std::string& text) const {
    return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), text) - keys.begin());
  }
  // The last key that begins with prefix or lies below it; keys.size() when there is none.
  size_t SeekLastBeginning(const std::string& prefix) const {
    const auto beyond = k8::query::RaisedPrefix(prefix);
    const size_t end = beyond ? Seek(*beyond) : keys.size();
    return end == 0 ? keys.size() : end - 1;
  }
};

std::vector<std::string> ForwardWalk(const SortedKeys& index, const std::string& pattern) {
  std::vector<std::string> seen;
  size_t at = index.Seek(k8::query::LowestVariant(pattern));
  while (at < index.keys.size()) {
    const std::string& key = index.keys[at];
    if (FoldedKeyBegins(key, pattern)) {
      seen.push_back(key);
      ++at;
      continue;
    }
    const auto next = k8::query::NextFoldedCandidate(key, pattern);
    if (!next) break;
    EXPECT_GT(*next, key) << pattern;
    at = index.Seek(*next);
  }
  return seen;
}

std::vector<std::string> BackwardWalk(const SortedKeys& index, const std::string& pattern) {
  std::vector<std::string> seen;
  size_t at = index.SeekLastBeginning(k8::query::HighestVariant(pattern));
  while (at < index.keys.size()) {
    const std::string& key = index.keys[at];
    if (FoldedKeyBegins(key, pattern)) {
      seen.push_back(key);
      at = at == 0 ? index.keys.size() : at - 1;
      continue;
    }
    const auto previous = k8::query::PreviousFoldedCandidate(key, pattern);
    if (!previous) break;
    EXPECT_LT(*previous, key) << pattern;
    at = index.SeekLastBeginning(*previous);
  }
  return seen;
}

TEST(FoldedKeyTest, RunToRunWalksSeeWhatAFullScanAccepts) {
  std::mt19937 random(20270101);
  // Letters in both cases, a digit, and the bytes that sort around and between the cases.
  const std::string alphabet = "aAbBzZ1@[`{\xFF";
  auto text = [&](size_t length) {
    std::string t;
    for (size_t i = 0; i < length; ++i) t += alphabet[random() % alphabet.size()];
    return t;
  };
  for (int round = 0; round < 400; ++round) {
    SortedKeys index;
    const size_t count = 1 + random() % 60;
    for (size_t i = 0; i < count; ++i) index.keys.push_back(text(3));
    std::sort(index.keys.begin(), index.keys.end());
    const std::string pattern = text(random() % 4);
    std::vector<std::string> expected;
    for (const std::string& key : index.keys)
      if (FoldedKeyBegins(key, pattern)) expected.push_back(key);
    EXPECT_EQ(ForwardWalk(index, pattern), expected) << "pattern \"" << pattern << "\"";
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(BackwardWalk(index, pattern), expected) << "pattern \"" << pattern << "\"";
  }
}

TEST(FoldedKeyTest, OnlyLettersFold) {
  EXPECT_TRUE(FoldedKeyBegins("SMITH  ", "smith"));
  EXPECT_TRUE(FoldedKeyBegins("sMiTh", "SmItH"));
  EXPECT_FALSE(FoldedKeyBegins("SMIT", "smith"));
  // "@" and "`", "[" and "{" are one case apart in ASCII but no letters.
  EXPECT_FALSE(FoldedKeyBegins("@", "`"));
  EXPECT_FALSE(FoldedKeyBegins("[", "{"));
  EXPECT_FALSE(FoldedKeyBegins("\xC9", "\xE9"));
}

TEST(FoldedKeyTest, RaisedPrefixSkipsTrailingTopBytes) {
  EXPECT_EQ(k8::query::RaisedPrefix("ab"), "ac");
  EXPECT_EQ(k8::query::RaisedPrefix("a\xFF\xFF"), "b");
  EXPECT_FALSE(k8::query::RaisedPrefix("\xFF").has_value());
  EXPECT_FALSE(k8::query::RaisedPrefix("").has_value());
}

}  // namespace
}  // namespace k8test
