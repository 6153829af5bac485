// A People table filled with rows in a shuffled key order, some of them deleted and some keys
// added again after their rows were deleted, and the model of its live rows.
#pragma once
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tables_fixture.h"

namespace k8test {

struct ModelRow {
  std::string id;
  std::string name;
  std::string city;
  std::string age;  // as put: one decimal
  int32_t record = 0;
  bool live = true;
};

inline std::string PadRight(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}
inline std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

class NavigationModelTest : public TablesTest {
 protected:
  static constexpr int kRows = 60;
  static constexpr int kReadded = 6;

  void SetUp() override {
    TablesTest::SetUp();
    MakePeopleCatalog();
    table_ = Open("People");
    Populate();
    TakeMessages();
  }

  void Populate() {
    std::mt19937 random(20240611);
    std::vector<int> keys(kRows);
    std::iota(keys.begin(), keys.end(), 100);
    std::shuffle(keys.begin(), keys.end(), random);
    const char* names[] = {"Al", "Bea", "Cy", "Di", "Ed"};
    const char* cities[] = {"Paris", "Oslo", "Rome"};
    for (int i = 0; i < kRows; ++i) {
      ModelRow row;
      row.id = "K" + std::to_string(keys[i]);
      row.name = names[random() % 5];
      row.city = cities[random() % 3];
      char age[16];
      std::snprintf(age, sizeof age, "%d.%d", static_cast<int>(random() % 90),
                    static_cast<int>(random() % 2) * 5);
      row.age = age;
      row.record = i + 1;
      Add(row);
    }
    // Delete about a quarter, always with the smallest and the largest key.
    std::vector<ModelRow*> byKey;
    for (ModelRow& row : rows_) byKey.push_back(&row);
    std::sort(byKey.begin(), byKey.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ModelRow* row : byKey) {
      if (row == byKey.front() || row == byKey.back() || random() % 4 == 0) Delete(*row);
    }
    // Some deleted keys come back in new rows.
    int readded = 0;
    const size_t count = rows_.size();
    for (size_t i = 0; i < count && readded < kReadded; ++i) {
      if (rows_[i].live) continue;
      ModelRow row = rows_[i];
      row.live = true;
      row.name = names[(readded * 2) % 5];
      row.record = static_cast<int32_t>(rows_.size()) + 1;
      Add(row);
      ++readded;
    }
  }

  void Add(const ModelRow& row) {
    AddRow(table_, {{"ID", row.id}, {"NAME", row.name}, {"CITY", row.city}, {"AGE", row.age}});
    rows_.push_back(row);
  }

  void Delete(ModelRow& row) {
    ASSERT_EQ(DB_GETROWBYREF(user_, table_, PadRight(row.id, 6).c_str()), 1)
        << Joined(TakeMessages());
    ASSERT_EQ(k8::RecordNumber(DataFile(table_)), row.record);
    DeleteCurrentRow(table_);
    row.live = false;
  }

  std::vector<ModelRow> Live() const {
    std::vector<ModelRow> live;
    for (const ModelRow& row : rows_) {
      if (row.live) live.push_back(row);
    }
    return live;
  }

  // The live rows in the order of a key (ties in record order, as the index keeps them).
  template <typename Key>
  std::vector<ModelRow> Ordered(Key key) const {
    std::vector<ModelRow> live = Live();
    std::stable_sort(live.begin(), live.end(),
                     [&](const ModelRow& a, const ModelRow& b) { return key(a) < key(b); });
    return live;
  }

  static std::string ByKey(const ModelRow& r) { return PadRight(r.id, 6); }
  static std::string ByNameCity(const ModelRow& r) {
    return PadRight(r.name, 20) + PadRight(r.city, 12);
  }
  static std::string ByAge(const ModelRow& r) { return PadLeft(r.age, 6); }
  static int32_t ByRecord(const ModelRow& r) { return r.record; }

  static std::vector<std::string> Ids(const std::vector<ModelRow>& rows) {
    std::vector<std::string> ids;
    for (const ModelRow& row : rows) ids.push_back(row.id);
    return ids;
  }

  K8TABLE table_ = 0;
  std::vector<ModelRow> rows_;  // in record order
};

}  // namespace k8test
