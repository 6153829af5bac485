// The build sort against a plain reference: every key length (keys held whole in the sort's
// entries, and keys longer than that), NDX number keys, both orders, in memory and spilled to
// the work file; keys given shorter than the key length are zero-padded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "storage/ndx_sort.h"
#include "temp_dir.h"

namespace {

struct SortCase {
  const char* name;
  uint16_t keyLength;
  k8::SortKeyKind kind;
  k8::SortOrder order;
  size_t memory;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

// NDX numbers order by value: a negative one below every positive one, two negatives reversed.
int CompareNumberBytes(const std::string& a, const std::string& b) {
  bool negativeA = (static_cast<uint8_t>(a[7]) & 0x80) != 0;
  bool negativeB = (static_cast<uint8_t>(b[7]) & 0x80) != 0;
  if (negativeA != negativeB) return negativeA ? -1 : 1;
  for (int i = 7; i >= 0; --i) {
    uint8_t x = static_cast<uint8_t>(a[i]);
    uint8_t y = static_cast<uint8_t>(b[i]);
    if (x != y) return (x < y) != negativeA ? -1 : 1;
  }
  return 0;
}

std::string DoubleBytes(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);  // the machine is little-endian, as the file is
  return bytes;
}

class KeySortTest : public ::testing::TestWithParam<SortCase> {
 protected:
  k8test::TempDir dir_;
};

TEST_P(KeySortTest, DeliversWhatAReferenceSortOfTheSameEntriesGives) {
  const SortCase& c = GetParam();
  std::mt19937 random(7);
  // Keys that agree in a long common start and differ only at their ends, in few letters, so
  // that every byte of the key decides some comparisons and ties are common.
  std::uniform_int_distribution<int> letter(0, 2);
  std::uniform_int_distribution<int> length(0, c.keyLength);
  std::vector<std::pair<std::string, int32_t>> entries;
  for (int32_t i = 0; i < 3000; ++i) {
    std::string key;
    if (c.kind == k8::SortKeyKind::kNdxNumber) {
      static const double kValues[] = {-2.5, -1, -0.0, 0.0, 1, 2.5, 1e10, -1e10, 3};
      key = DoubleBytes(kValues[random() % std::size(kValues)]);
    } else {
      int n = i % 5 == 0 ? length(random) : c.keyLength;  // some keys given short
      int common = std::max(0, n - 1 - static_cast<int>(random() % 3));
      key.assign(static_cast<size_t>(common), 'M');
      while (static_cast<int>(key.size()) < n) key.push_back(static_cast<char>('A' + letter(random)));
    }
    entries.push_back({key, static_cast<int32_t>(random() % 1000)});
  }
  k8::KeySort sort(c.keyLength, c.order, c.kind, dir_.path() + "/", c.memory);
  for (const auto& [key, record] : entries) ASSERT_TRUE(sort.Add(record, key));
  ASSERT_TRUE(sort.Finish());
  EXPECT_EQ(sort.spilledRuns() > 0, c.memory < (size_t{1} << 20));

  std::vector<std::pair<std::string, int32_t>> expected;
  for (const auto& [key, record] : entries) {
    std::string padded = key;
    padded.resize(c.keyLength, '\0');
    expected.push_back({padded, record});
  }
  const bool number = c.kind == k8::SortKeyKind::kNdxNumber;
  std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
    int order = number ? CompareNumberBytes(a.first, b.first) : a.first.compare(b.first);
    if (order == 0) order = a.second < b.second ? -1 : (a.second > b.second ? 1 : 0);
    return c.order == k8::SortOrder::kDescending ? order > 0 : order < 0;
  });
  std::vector<std::pair<std::string, int32_t>> delivered;
  int32_t record = 0;
  std::string_view key;
  while (sort.Next(&record, &key)) delivered.push_back({std::string(key), record});
  EXPECT_EQ(delivered, expected);
}

constexpr size_t kInMemory = size_t{1} << 20;
constexpr size_t kSpilled = 4096;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySortTest,
    ::testing::Values(
        SortCase{"Length3", 3, k8::SortKeyKind::kText, k8::SortOrder::kAscending, kInMemory},
        SortCase{"Length20", 20, k8::SortKeyKind::kText, k8::SortOrder::kAscending, kInMemory},
        SortCase{"Length24", 24, k8::SortKeyKind::kText, k8::SortOrder::kAscending, kInMemory},
        SortCase{"Length25", 25, k8::SortKeyKind::kText, k8::SortOrder::kAscending, kInMemory},
        SortCase{"Length40Descending", 40, k8::SortKeyKind::kText, k8::SortOrder::kDescending,
                 kInMemory},
        SortCase{"Length20Spilled", 20, k8::SortKeyKind::kText, k8::SortOrder::kAscending,
                 kSpilled},
        SortCase{"Length40Spilled", 40, k8::SortKeyKind::kText, k8::SortOrder::kAscending,
                 kSpilled},
        SortCase{"Length40SpilledDescending", 40, k8::SortKeyKind::kText,
                 k8::SortOrder::kDescending, kSpilled},
        SortCase{"Numbers", 8, k8::SortKeyKind::kNdxNumber, k8::SortOrder::kAscending, kInMemory},
        SortCase{"NumbersSpilled", 8, k8::SortKeyKind::kNdxNumber, k8::SortOrder::kAscending,
                 kSpilled},
        SortCase{"NumbersDescending", 8, k8::SortKeyKind::kNdxNumber,
                 k8::SortOrder::kDescending, kInMemory}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

}  // namespace
