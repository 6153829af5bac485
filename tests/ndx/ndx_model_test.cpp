// Random appends and key replacements through the table (fixed seed), checked against a model:
// a multimap from key order to record number, where a new key goes after all equal ones. After
// the operations the index is walked both ways, read by the independent reader and searched
// exactly and near; and the file equals the one that finding old entries by a walk gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ndx_fixture.h"
#include "storage/index_files.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"

namespace {

using Model = std::multimap<std::string, int32_t>;

// The order of NDX numbers as a byte string: big-endian, sign-adjusted, -0 before +0.
std::string NumberOrder(double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bits = (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
  std::string order(8, '\0');
  for (int i = 0; i < 8; ++i)
    order[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
  return order;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Julian day number of a Gregorian date (the standard formula).
int64_t JulianDay(int year, int month, int day) {
  int a = (14 - month) / 12;
  int64_t y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

double DateValue(const std::string& text) {
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  int year = std::stoi(text.substr(0, 4));
  int month = std::stoi(text.substr(4, 2));
  int day = std::stoi(text.substr(6, 2));
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1) return -1;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return -1;
  return static_cast<double>(JulianDay(year, month, day));
}

struct ModelCase {
  const char* name;
  k8test::TableField field;
  // A random field text.
  std::function<std::string(std::mt19937&)> text;
  // The model's order key of a field text as the record holds it.
  std::function<std::string(const std::string&)> order;
  // A search text that the index finds the same way as the model.
  std::function<std::string(std::mt19937&)> probe;
  // Whether a stored key's order key begins with a probe's.
  bool prefixSearch;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

std::string RandomLetters(std::mt19937& random, size_t maxLength) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<int> letter(0, 2);
  std::string text;
  for (size_t n = length(random); n > 0; --n)
    text.push_back(static_cast<char>('A' + letter(random)));
  return text;
}

std::string Padded(const std::string& text, size_t width) {
  std::string padded = text;
  padded.resize(width, ' ');
  return padded;
}

const char* const kAmounts[] = {"-12.50", "-3.25", "-0.00",  "0.00",     "",          "0.01",
                                "3.25",   "12.50", "100.00", "99999.99", "-99999.99", "7.00"};

std::string RandomAmount(std::mt19937& random) {
  std::uniform_int_distribution<size_t> pick(0, std::size(kAmounts) - 1);
  return kAmounts[pick(random)];
}

std::string AmountOrder(const std::string& field) {
  std::string text = Trimmed(field);
  return NumberOrder(text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr));
}

std::string RandomDate(std::mt19937& random) {
  std::uniform_int_distribution<int> kind(0, 9);
  int k = kind(random);
  if (k == 0) return "";
  if (k == 1) return "19940230";  // not a date
  std::uniform_int_distribution<int> year(1990, 1994);
  std::uniform_int_distribution<int> month(1, 12);
  std::uniform_int_distribution<int> day(1, 28);
  char text[9];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year(random), month(random), day(random));
  return text;
}

const ModelCase kCases[] = {
    {"Character6",
     {"NAME", 'C', 6, 0},
     [](std::mt19937& r) { return RandomLetters(r, 6); },
     [](const std::string& f) { return Padded(f, 6); },
     [](std::mt19937& r) { return RandomLetters(r, 3); },
     true},
    {"Character100",
     {"NAME", 'C', 100, 0},
     [](std::mt19937& r) { return RandomLetters(r, 5); },
     [](const std::string& f) { return Padded(f, 100); },
     [](std::mt19937& r) { return RandomLetters(r, 4); },
     true},
    {"Numeric", {"AMOUNT", 'N', 9, 2}, RandomAmount, AmountOrder, RandomAmount, false},
    {"Date",
     {"BORN", 'D', 8, 0},
     RandomDate,
     [](const std::string& f) { return NumberOrder(DateValue(f)); },
     RandomDate,
     false},
};

class NdxModelTest : public k8test::NdxTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  // The field text as the record stores it (FieldPut aligns it).
  std::string Stored(k8::DbfTable& table) { return table.FieldGet(uint16_t{1}); }

  static std::vector<int32_t> Records(const Model& model) {
    std::vector<int32_t> records;
    for (const auto& [key, record] : model) records.push_back(record);
    return records;
  }

  void CheckWalks(k8::NdxIndex& index, const Model& model) {
    std::vector<int32_t> forward;
    for (int32_t r = index.Move(k8::move_code::kFirst); r != 0;
         r = index.Move(k8::move_code::kNext)) {
      forward.push_back(r);
      ASSERT_LE(forward.size(), model.size());
    }
    EXPECT_TRUE(index.AtEnd());
    EXPECT_EQ(forward, Records(model));
    std::vector<int32_t> backward;
    for (int32_t r = index.Move(k8::move_code::kLast); r != 0;
         r = index.Move(k8::move_code::kPrevious)) {
      backward.insert(backward.begin(), r);
      ASSERT_LE(backward.size(), model.size());
    }
    EXPECT_TRUE(index.AtStart() || model.empty());
    EXPECT_EQ(backward, Records(model));
  }

  void CheckFile(const std::string& path, const Model& model) {
    k8test::WalkResult walk = k8test::WalkImage(k8test::NdxImage::Read(path));
    EXPECT_EQ(walk.problem, "");
    std::vector<int32_t> records;
    for (const k8test::NdxEntry& e : walk.leaves) records.push_back(static_cast<int32_t>(e.record));
    EXPECT_EQ(records, Records(model));
  }

  void CheckSearches(k8::NdxIndex& index, const Model& model, const ModelCase& c,
                     std::mt19937& random) {
    for (int i = 0; i < 200; ++i) {
      std::string probe = c.probe(random);
      std::string probeOrder = c.prefixSearch ? probe : c.order(Padded(probe, c.field.width));
      // The first entry not below the probe, and whether it begins with it.
      auto first = model.lower_bound(probeOrder);
      bool equal =
          first != model.end() && first->first.compare(0, probeOrder.size(), probeOrder) == 0;
      int32_t found = index.Find(probe);
      SCOPED_TRACE("probe \"" + probe + "\"");
      if (equal) {
        EXPECT_EQ(found, first->second);
        EXPECT_EQ(index.currentRecord(), first->second);
        continue;
      }
      EXPECT_EQ(found, 0);
      if (first == model.end()) {
        EXPECT_TRUE(index.AtEnd());
      } else {
        EXPECT_FALSE(index.AtEnd());
        EXPECT_EQ(index.Move(k8::move_code::kSearchStop), first->second);
        // The walk goes on from the search stop.
        auto next = std::next(first);
        EXPECT_EQ(index.Move(k8::move_code::kNext), next == model.end() ? 0 : next->second);
      }
    }
  }
};

TEST_P(NdxModelTest, RandomAppendsAndReplacementsMatchTheModel) {
  const ModelCase& c = GetParam();
  std::mt19937 random(20240611);
  auto table = MakeTable("MODEL", {c.field});
  ASSERT_TRUE(table);
  ASSERT_EQ(k8::CreateIndex(*table, Path("MODEL"), c.field.name), 1);
  auto* index = dynamic_cast<k8::NdxIndex*>(table->IndexAt(1));
  ASSERT_NE(index, nullptr);
  // A second file of the same index, updated by the caller without the old keys, so that
  // every replacement finds its old entry by the walk from the first entry.
  auto walked = k8::NdxIndex::CreateFile(*table, Path("WALKED"), c.field.name, c.field.width,
                                         index->keyType(), c.field.decimals);
  ASSERT_EQ(walked->error(), 0);

  Model model;
  std::uniform_int_distribution<int> percent(0, 99);
  for (int step = 1; step <= 1200; ++step) {
    std::string text = c.text(random);
    int32_t count = table->recordCount();
    if (count == 0 || percent(random) < 60) {
      Append(*table, {text});
      int32_t record = table->currentRecord();
      model.insert({c.order(Stored(*table)), record});
      walked->UpdateFromRecord(record, index->Key(), true);
    } else {
      std::uniform_int_distribution<int32_t> pick(1, count);
      int32_t record = pick(random);
      table->GoTo(record);
      std::string oldOrder = c.order(Stored(*table));
      Replace(*table, record, {text});
      std::string newOrder = c.order(Stored(*table));
      walked->UpdateFromRecord(record, index->Key(), false);
      if (newOrder != oldOrder) {
        for (auto it = model.begin(); it != model.end(); ++it) {
          if (it->second == record) {
            model.erase(it);
            break;
          }
        }
        model.insert({newOrder, record});
      }
    }
    if (step % 400 == 0) {
      SCOPED_TRACE("after step " + std::to_string(step));
      CheckWalks(*index, model);
      CheckFile(Path("MODEL.NDX"), model);
    }
  }
  CheckSearches(*index, model, c, random);
  walked.reset();
  EXPECT_EQ(k8test::ReadBytes(Path("MODEL.NDX")), k8test::ReadBytes(Path("WALKED.NDX")));
  EXPECT_TRUE(boxes_.boxes().empty());
  // A build over the same records gives the same order (equal keys by record number there).
  ASSERT_EQ(k8::CreateIndex(*table, Path("BUILT"), c.field.name), 2);
  std::vector<std::pair<std::string, int32_t>> byKey(model.begin(), model.end());
  std::stable_sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
  });
  Model built;
  for (const auto& entry : byKey) built.insert(entry);
  CheckFile(Path("BUILT.NDX"), built);
}

INSTANTIATE_TEST_SUITE_P(KeyTypes, NdxModelTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
