// Keeping an NTX index up to date, checked against a model: random appends and key replacements
// through the table (fixed seed) in indexes of 2, 8 and 50 items a page, where splits, emptied
// leaves and rewritten trees all happen. After the operations the index is walked both ways, read
// by the independent reader (which also checks the tree's rules) and searched for every key.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "ntx_fixture.h"
#include "storage/index_files.h"
#include "storage/ntx_index.h"

namespace {

using k8::NtxIndex;
namespace move_code = k8::move_code;

// Key order to record numbers; a new key goes after all equal ones.
using Model = std::multimap<std::string, int32_t>;

std::vector<std::string> ModelTexts(const Model& model) {
  std::vector<k8test::NtxItemImage> entries;
  for (const auto& [key, record] : model) {
    entries.push_back({0, static_cast<uint32_t>(record), key});
  }
  return k8test::EntryTexts(entries);
}

struct WidthCase {
  uint8_t width;
  int records;
  int replacements;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << "width" << int(c.width); }

class NtxModelTest : public k8test::NtxTest, public ::testing::WithParamInterface<WidthCase> {
 protected:
  NtxIndex& Index(k8::DbfTable& table) { return *dynamic_cast<NtxIndex*>(table.IndexAt(1)); }

  // Walks the whole index forward and backward; each must give the model's order.
  void ExpectWalks(k8::DbfTable& table, const Model& model) {
    NtxIndex& index = Index(table);
    std::vector<int32_t> expected;
    for (const auto& entry : model) expected.push_back(entry.second);
    std::vector<int32_t> forward;
    for (int32_t r = index.Move(move_code::kFirst); r != 0; r = index.Move(move_code::kNext)) {
      forward.push_back(r);
      ASSERT_LE(forward.size(), expected.size() + 1);
    }
    EXPECT_TRUE(index.AtEnd());
    EXPECT_EQ(forward, expected);
    std::vector<int32_t> backward;
    for (int32_t r = index.Move(move_code::kLast); r != 0; r = index.Move(move_code::kPrevious)) {
      backward.insert(backward.begin(), r);
      ASSERT_LE(backward.size(), expected.size() + 1);
    }
    EXPECT_TRUE(index.AtStart());
    EXPECT_EQ(backward, expected);
  }
};

TEST_P(NtxModelTest, RandomAppendsAndReplacementsKeepTheModelsOrder) {
  const WidthCase c = GetParam();
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', c.width, 0}});
  ASSERT_EQ(k8::CreateIndex(*table, Path("PEOPLE"), "NAME"), 1);
  std::mt19937 random(1234 + c.width);
  std::uniform_int_distribution<int> keyPick(0, 40);  // many equal keys
  auto randomKey = [&] {
    std::string key = "N" + std::to_string(keyPick(random));
    key.resize(c.width, ' ');
    return key;
  };
  Model model;
  std::vector<std::string> keys;  // by record number - 1
  for (int i = 0; i < c.records; ++i) {
    keys.push_back(randomKey());
    Append(*table, {keys.back()});
    model.emplace(keys.back(), i + 1);
  }
  std::uniform_int_distribution<int> recordPick(1, c.records);
  for (int i = 0; i < c.replacements; ++i) {
    int32_t record = recordPick(random);
    std::string key = randomKey();
    Replace(*table, record, {key});
    std::string& old = keys[static_cast<size_t>(record - 1)];
    if (old != key) {
      for (auto it = model.lower_bound(old); it != model.end(); ++it) {
        if (it->second == record) {
          model.erase(it);
          break;
        }
      }
      model.emplace(key, record);
      old = key;
    }
  }
  ASSERT_EQ(table->error(), 0);
  ExpectWalks(*table, model);

  // Every key is found at its first record; a key between two others stops before the next.
  NtxIndex& index = Index(*table);
  for (auto it = model.begin(); it != model.end(); it = model.upper_bound(it->first)) {
    EXPECT_EQ(index.Find(it->first), it->second) << it->first;
  }
  EXPECT_EQ(index.Find("N1"), model.lower_bound("N1")->second);  // a prefix
  EXPECT_EQ(index.Find("N00"), 0);  // between N0 and N1: the search stops at the first N1
  EXPECT_EQ(index.Move(move_code::kSearchStop), model.lower_bound("N1")->second);
  EXPECT_EQ(index.Find("ZZZ"), 0);
  EXPECT_TRUE(index.AtEnd());

  table.reset();
  k8test::NtxWalk walk = k8test::WalkNtx(k8test::NtxImage::Read(Path("PEOPLE.NTX")));
  EXPECT_EQ(walk.problem, "");
  EXPECT_EQ(k8test::EntryTexts(walk.entries), ModelTexts(model));
}

INSTANTIATE_TEST_SUITE_P(PageSizes, NtxModelTest,
                         ::testing::Values(WidthCase{200, 60, 400}, WidthCase{100, 150, 600},
                                           WidthCase{10, 700, 1500}));

class NtxUpdateTest : public k8test::NtxTest {
 protected:
  void SetUp() override {
    NtxTest::SetUp();
    table_ = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
    for (const char* name : {"CAROL", "ALICE", "BOB", "DAVE"}) Append(*table_, {name});
    ASSERT_EQ(k8::CreateIndex(*table_, Path("NAMES"), "NAME"), 1);
  }
  NtxIndex& Index() { return *dynamic_cast<NtxIndex*>(table_->IndexAt(1)); }

  std::unique_ptr<k8::DbfTable> table_;
};

TEST_F(NtxUpdateTest, ReplacingTheKeyOfARecordNotInTheIndexInsertsIt) {
  Append(*table_, {"ERIN"});  // record 5, appended with the index: in it
  Index().UpdateKey("AARON", false, 9);
  EXPECT_EQ(Index().Find("AARON"), 9);
  EXPECT_EQ(Index().Move(move_code::kNext), 2);  // ALICE follows
}

TEST_F(NtxUpdateTest, AnUnchangedKeyLeavesTheFileAsItWas) {
  table_->Commit();
  k8test::Bytes before = k8test::ReadBytes(Path("NAMES.NTX"));
  Replace(*table_, 2, {"ALICE"});
  EXPECT_EQ(k8test::ReadBytes(Path("NAMES.NTX")), before);
}

TEST_F(NtxUpdateTest, TheWalkGoesOnFromItsPlaceAfterAnUpdate) {
  NtxIndex& index = Index();
  EXPECT_EQ(index.Find("BOB"), 3);
  Append(*table_, {"BOBBY"});  // record 5, right after BOB
  EXPECT_EQ(index.Move(move_code::kNext), 5);
  EXPECT_EQ(index.Move(move_code::kNext), 1);
  // The current record moves away: the walk goes on from the gap it left.
  Replace(*table_, 1, {"ZED"});
  EXPECT_EQ(index.Move(move_code::kNext), 4);
  EXPECT_EQ(index.Move(move_code::kNext), 1);
  EXPECT_EQ(index.Move(move_code::kNext), 0);
  EXPECT_TRUE(index.AtEnd());
  EXPECT_EQ(index.currentRecord(), 1);
}

TEST_F(NtxUpdateTest, ReindexAndPackRebuildTheFile) {
  Append(*table_, {"ABE"});
  table_->GoTo(3);
  table_->DeleteRecord();
  ASSERT_TRUE(table_->Pack());
  ASSERT_TRUE(k8::Reindex(*table_));
  table_.reset();
  k8test::NtxWalk walk = k8test::WalkNtx(k8test::NtxImage::Read(Path("NAMES.NTX")));
  EXPECT_EQ(walk.problem, "");
  // BOB (record 3) is gone; the records after it moved up one.
  EXPECT_EQ(k8test::EntryTexts(walk.entries),
            (std::vector<std::string>{"4:ABE", "2:ALICE", "1:CAROL", "3:DAVE"}));
}

}  // namespace
