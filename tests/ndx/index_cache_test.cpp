// The node cache of the index files, through the exports as callers use them, for NDX and NTX:
// a rollback of key changes that split nodes, two sessions of one process on the same table,
// damage made between two openings, and the bytes a cached index writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "K8DBN200_constants.h"
#include "message_box_recorder.h"
#include "ndx_fixture.h"
#include "storage/index_file.h"
#include "storage/index_files.h"
#include "storage/node_cache.h"
#include "temp_dir.h"
#include "warning_recorder.h"

namespace {

constexpr int16_t kCharacter = 1;

// Rows as (NAME, ID), in NAME order (names are unique).
using Rows = std::vector<std::pair<std::string, std::string>>;

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class Session {
 public:
  explicit Session(const char* id) : user_(DB_INIT(id, K8Init_SingleUser)) {
    if (user_ != 0) DB_SETWARNINGPROC(user_, &k8test::RecordWarnings);
  }
  ~Session() {
    if (user_ != 0) DB_EXIT(user_);
  }
  K8USER user() const { return user_; }

 private:
  K8USER user_;
};

std::string Warnings() {
  std::string all;
  for (const std::string& m : k8test::ReportedMessages()) all += m + " | ";
  k8test::ReportedMessages().clear();
  return all;
}

class IndexCacheTest : public ::testing::TestWithParam<uint16_t> {
 protected:
  void SetUp() override {
    k8test::ReportedMessages().clear();
    ASSERT_NE(first_.user(), 0);
    const std::string catalogFile = dir_.file("SHOP.SC");
    const K8CAT catalog = DB_CREATECATALOG(first_.user(), "SHOP", catalogFile.c_str());
    ASSERT_NE(catalog, 0);
    const K8TDEF people = DB_DEFINETABLE(first_.user(), catalog, "People", "PEOPLE.DBF", "PEOP",
                                         K8Format_dBase3 | GetParam(), nullptr);
    ASSERT_NE(people, 0) << Warnings();
    ASSERT_EQ(DB_DEFINECOLUMN(first_.user(), people, "ID", kCharacter, 6, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(first_.user(), people, "NAME", kCharacter, 20, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(first_.user(), people, "ID"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(first_.user(), people, "NAME"), 1);
    ASSERT_EQ(DB_WRITECATALOG(first_.user(), catalog), 1) << Warnings();
    Open(first_.user());
  }
  void TearDown() override { k8test::ReportedMessages().clear(); }

  void Open(K8USER user) {
    const std::string catalogFile = dir_.file("SHOP.SC");
    ASSERT_EQ(DB_LOADCATALOG(user, "SHOP", catalogFile.c_str()), 1) << Warnings();
    ASSERT_EQ(DB_OPENCATALOG(user, "SHOP"), 1) << Warnings();
  }
  static K8TABLE OpenPeople(K8USER user) {
    K8TABLE table = DB_OPENTABLE(user, "People");
    EXPECT_NE(table, 0) << Warnings();
    EXPECT_EQ(DB_SETORDER(user, table, "NAME"), 1) << Warnings();
    return table;
  }

  static std::string Id(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%06d", n);
    return text;
  }
  // Names spread over the alphabet, so that new keys land before and after the old ones.
  static std::string Name(int n, const char* tag) {
    char text[24];
    std::snprintf(text, sizeof text, "%c%05d %s", 'A' + (n * 7) % 26, n, tag);
    return text;
  }

  void Add(K8USER user, K8TABLE table, int id, const std::string& name) {
    std::string values = "ID = ^" + Id(id) + "^, NAME = ^" + name + "^";
    ASSERT_EQ(DB_ADDROW(user, table, values.c_str()), 1) << Warnings();
    model_[Id(id)] = name;
  }
  static void GoToId(K8USER user, K8TABLE table, int id) {
    std::string condition = "(ID = ^" + Id(id) + "^)";
    uint8_t found = 0;
    ASSERT_EQ(DB_GETFIRSTROWWHERE(user, table, condition.c_str(), &found), 1) << Warnings();
    ASSERT_EQ(found, 1) << condition;
  }
  // Rows from to to (exclusive), named with tag, added in one committed transaction.
  void AddCommitted(K8USER user, K8TABLE table, int from, int to, const char* tag) {
    ASSERT_EQ(DB_BEGINWORK(user), 1);
    for (int i = from; i < to; ++i) Add(user, table, i, Name(i, tag));
    ASSERT_EQ(DB_COMMITWORK(user), 1) << Warnings();
  }
  void Rename(K8USER user, K8TABLE table, int id, const std::string& name) {
    GoToId(user, table, id);
    std::string values = "NAME = ^" + name + "^";
    ASSERT_EQ(DB_UPDATEROW(user, table, values.c_str()), 1) << Warnings();
    model_[Id(id)] = name;
  }
  void Delete(K8USER user, K8TABLE table, int id) {
    GoToId(user, table, id);
    uint8_t deleted = 0;
    ASSERT_EQ(DB_DELETEROW(user, table, &deleted), 1) << Warnings();
    model_.erase(Id(id));
  }

  static std::pair<std::string, std::string> Current(K8USER user, K8TABLE table) {
    char name[64] = {};
    char id[16] = {};
    EXPECT_EQ(DB_GETTEXT(user, table, "NAME", name), 1);
    EXPECT_EQ(DB_GETTEXT(user, table, "ID", id), 1);
    return {Trimmed(name), Trimmed(id)};
  }
  // The rows in index order from the current row on (first: from the first row).
  static Rows Walk(K8USER user, K8TABLE table, bool fromFirst = true) {
    Rows rows;
    uint8_t found = 0;
    if (fromFirst) {
      EXPECT_EQ(DB_GETFIRSTROW(user, table, &found), 1) << Warnings();
    } else {
      EXPECT_EQ(DB_GETNEXTROW(user, table, &found), 1) << Warnings();
    }
    while (found == 1 && rows.size() < 100000) {
      rows.push_back(Current(user, table));
      EXPECT_EQ(DB_GETNEXTROW(user, table, &found), 1) << Warnings();
    }
    return rows;
  }
  // What a full scan of the rows gives, in NAME order.
  Rows Expected() const {
    Rows rows;
    for (const auto& [id, name] : model_) rows.push_back({name, id});
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Every row is found by a seek on its name, and a name that is not there is not found.
  void ExpectSeeksAgree(K8USER user, K8TABLE table, const std::vector<std::string>& absent) {
    for (const auto& [name, id] : Expected()) {
      std::string condition = "(NAME = ^" + name + "^)";
      uint8_t found = 0;
      ASSERT_EQ(DB_GETFIRSTROWWHERE(user, table, condition.c_str(), &found), 1) << Warnings();
      ASSERT_EQ(found, 1) << condition;
      EXPECT_EQ(Current(user, table).second, id) << condition;
    }
    for (const std::string& name : absent) {
      std::string condition = "(NAME = ^" + name + "^)";
      uint8_t found = 0;
      ASSERT_EQ(DB_GETFIRSTROWWHERE(user, table, condition.c_str(), &found), 1) << Warnings();
      EXPECT_EQ(found, 0) << condition;
    }
  }

  std::string IndexFile() const {
    return dir_.file(GetParam() == K8Format_NTX ? "PEOP002.NTX" : "PEOP002.NDX");
  }

  k8test::TempDir dir_;
  Session first_{"CACHE1"};
  std::map<std::string, std::string> model_;  // ID -> NAME
};

TEST_P(IndexCacheTest, ARollbackOfKeyChangesThatSplitNodesLeavesSeeksAndWalksAsAFullScan) {
  K8USER user = first_.user();
  K8TABLE table = OpenPeople(user);
  AddCommitted(user, table, 0, 200, "old");
  ASSERT_EQ(Walk(user, table), Expected());
  const std::map<std::string, std::string> committed = model_;

  ASSERT_EQ(DB_BEGINWORK(user), 1);
  std::vector<std::string> rolledBack;
  for (int i = 200; i < 600; ++i) {
    Add(user, table, i, Name(i, "new"));
    rolledBack.push_back(Name(i, "new"));
  }
  for (int i = 0; i < 200; i += 3) {
    Rename(user, table, i, Name(i, "renamed"));
    rolledBack.push_back(Name(i, "renamed"));
  }
  ASSERT_EQ(Walk(user, table), Expected());  // inside, the changes are seen
  ASSERT_EQ(DB_ROLLBACKWORK(user), 1) << Warnings();
  model_ = committed;
  EXPECT_EQ(Walk(user, table), Expected());
  ExpectSeeksAgree(user, table, rolledBack);
  // The index keeps working after the rollback.
  for (int i = 600; i < 640; ++i) Add(user, table, i, Name(i, "after"));
  EXPECT_EQ(Walk(user, table), Expected());
  ExpectSeeksAgree(user, table, {});
}

TEST_P(IndexCacheTest, ASecondSessionOfTheProcessSeesTheOtherSessionsChanges) {
  K8USER user = first_.user();
  K8TABLE table = OpenPeople(user);
  AddCommitted(user, table, 0, 30, "first");

  Session second("CACHE2");
  ASSERT_NE(second.user(), 0);
  Open(second.user());
  K8TABLE other = OpenPeople(second.user());
  // The first session stands on its first row, its index position held.
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user, table, &found), 1);
  ASSERT_EQ(found, 1);
  const auto standing = Current(user, table);

  // The second session splits nodes around that position, renames and deletes rows.
  ASSERT_EQ(DB_BEGINWORK(second.user()), 1);
  for (int i = 100; i < 500; ++i) Add(second.user(), other, i, Name(i, "second"));
  for (int i = 1; i < 30; i += 4) Rename(second.user(), other, i, Name(i, "moved"));
  for (int i = 2; i < 30; i += 5) Delete(second.user(), other, i);
  ASSERT_EQ(DB_COMMITWORK(second.user()), 1) << Warnings();

  // The rest of the first session's walk, and a whole walk, are those of the new rows.
  Rows expected = Expected();
  Rows rest(std::upper_bound(expected.begin(), expected.end(), standing), expected.end());
  EXPECT_EQ(Walk(user, table, false), rest);
  EXPECT_EQ(Walk(user, table), expected);
  ExpectSeeksAgree(user, table, {Name(1, "first"), Name(5, "first")});
  // And the other way round: the first session changes, the second walks.
  for (int i = 700; i < 720; ++i) Add(user, table, i, Name(i, "back"));
  EXPECT_EQ(Walk(second.user(), other), Expected());
  EXPECT_TRUE(k8test::ReportedMessages().empty()) << Warnings();
}

TEST_P(IndexCacheTest, DamageMadeBetweenTwoOpeningsIsFound) {
  K8USER user = first_.user();
  K8TABLE table = OpenPeople(user);
  AddCommitted(user, table, 0, 120, "row");
  ASSERT_EQ(Walk(user, table), Expected());  // every node read (and kept)
  ASSERT_EQ(DB_CLOSETABLE(user, table), 1);

  // Every node's key count beyond any maximum.
  const bool ntx = GetParam() == K8Format_NTX;
  const size_t nodeSize = ntx ? 1024 : 512;
  std::fstream file(IndexFile(), std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file.good());
  file.seekg(0, std::ios::end);
  const size_t size = static_cast<size_t>(file.tellg());
  for (size_t at = nodeSize; at + nodeSize <= size; at += nodeSize) {
    file.seekp(static_cast<std::streamoff>(at));
    file.put(static_cast<char>(0xFF));
    file.put(static_cast<char>(0x7F));
  }
  file.close();

  k8test::MessageBoxRecorder boxes;
  table = OpenPeople(user);
  uint8_t found = 0;
  DB_GETFIRSTROW(user, table, &found);
  bool shown = false;
  for (const auto& box : boxes.boxes()) {
    shown = shown || (box.caption == "Database Error" && box.text.find("238") != std::string::npos);
  }
  EXPECT_TRUE(shown);
  k8test::ReportedMessages().clear();
}

INSTANTIATE_TEST_SUITE_P(Kinds, IndexCacheTest, ::testing::Values(K8Format_NDX, K8Format_NTX),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                           return std::string(info.param == K8Format_NTX ? "Ntx" : "Ndx");
                         });

// ---- The cache itself ----

// The image kept for address, as text ("" when none is kept).
std::string Kept(k8::NodeCache& cache, uint32_t address) {
  const uint8_t* image = cache.Find(address);
  return image ? std::string(reinterpret_cast<const char*>(image), 4) : std::string();
}

void Put(k8::NodeCache& cache, uint32_t address, const char* image4) {
  cache.Put(address, reinterpret_cast<const uint8_t*>(image4));
}

TEST(NodeCacheTest, KeepsTheMostRecentlyUsedImagesWithinItsCapacity) {
  k8::NodeCache cache(4);
  cache.SetCapacity(3);
  Put(cache, 10, "aaaa");
  Put(cache, 20, "bbbb");
  Put(cache, 30, "cccc");
  EXPECT_EQ(Kept(cache, 10), "aaaa");  // 10 used: 20 is now the least recently used
  Put(cache, 40, "dddd");
  EXPECT_EQ(Kept(cache, 20), "");
  EXPECT_EQ(Kept(cache, 30), "cccc");
  Put(cache, 10, "AAAA");  // written again: the new bytes, and the most recent
  Put(cache, 50, "eeee");  // 40 goes
  EXPECT_EQ(Kept(cache, 40), "");
  EXPECT_EQ(Kept(cache, 10), "AAAA");
  cache.Erase(30);
  Put(cache, 60, "ffff");
  EXPECT_EQ(Kept(cache, 30), "");
  EXPECT_EQ(Kept(cache, 50), "eeee");
  EXPECT_EQ(Kept(cache, 60), "ffff");
  EXPECT_EQ(Kept(cache, 10), "AAAA");
  cache.SetCapacity(1);  // only the most recent stays
  EXPECT_EQ(Kept(cache, 50), "");
  EXPECT_EQ(Kept(cache, 60), "");
  EXPECT_EQ(Kept(cache, 10), "AAAA");
  cache.SetCapacity(0);
  Put(cache, 70, "gggg");
  EXPECT_EQ(Kept(cache, 70), "");
  EXPECT_EQ(Kept(cache, 10), "");
  cache.SetCapacity(2);
  Put(cache, 80, "hhhh");
  cache.Clear();
  EXPECT_EQ(Kept(cache, 80), "");
}

// ---- The bytes a cached index writes ----

struct Capacity {
  const char* name;
  size_t nodes;  // SIZE_MAX: the default
};

void PrintTo(const std::pair<uint16_t, Capacity>& param, std::ostream* os) {
  *os << (param.first == k8::kIndexKindNtx ? "NTX, " : "NDX, ") << param.second.name;
}

class CachedBytesTest : public k8test::NdxTest,
                        public ::testing::WithParamInterface<std::pair<uint16_t, Capacity>> {
 protected:
  void SetUp() override {
    k8test::NdxTest::SetUp();
    indexKind_ = GetParam().first;
    extension_ = indexKind_ == k8::kIndexKindNtx ? ".NTX" : ".NDX";
  }
  // A table with an index on NAME (file name + "I") that keeps at most nodes nodes (SIZE_MAX:
  // as many as by default).
  std::unique_ptr<k8::DbfTable> IndexedTable(const std::string& name, size_t nodes,
                                             k8::IndexFile** index) {
    auto table = MakeTable(name, {{"NAME", 'C', 20, 0}, {"N", 'N', 5, 0}});
    EXPECT_EQ(k8::CreateIndex(*table, Path(name + "I"), "NAME"), 1);
    *index = dynamic_cast<k8::IndexFile*>(table->IndexAt(1));
    if (*index != nullptr && nodes != SIZE_MAX) (*index)->SetNodeCacheCapacity(nodes);
    return table;
  }
  k8test::Bytes IndexBytes(const std::string& name) const {
    return k8test::ReadBytes(Path(name + "I" + extension_));
  }

  std::string extension_;
};

// The same appends and key replacements, some splitting nodes, some moving keys far, on a
// table whose index reads every node from the file and on tables whose index keeps nodes.
TEST_P(CachedBytesTest, WriteTheSameFileAsAnIndexThatReadsEveryNode) {
  auto run = [&](const std::string& name, size_t nodes) {
    k8::IndexFile* index = nullptr;
    auto table = IndexedTable(name, nodes, &index);
    ASSERT_NE(index, nullptr);
    std::mt19937 random(11);
    for (int i = 0; i < 700; ++i) {
      Append(*table, {k8test::RandomPersonName(random), std::to_string(i)});
      if (i % 3 == 2) {
        int32_t n = static_cast<int32_t>(random() % static_cast<unsigned>(i)) + 1;
        Replace(*table, n, {k8test::RandomPersonName(random), std::to_string(n)});
      }
    }
    table->Close();
  };
  run("PLAIN", 0);
  run("KEPT", GetParam().second.nodes);
  const k8test::Bytes plain = IndexBytes("PLAIN");
  ASSERT_GT(plain.size(), 20000u);  // a tree of several levels
  EXPECT_EQ(IndexBytes("KEPT"), plain);
}

// Each row added right after a search for its key (as the check of a new primary key searches),
// the search leaving its path for the insert: the file is that of adds without the searches.
TEST_P(CachedBytesTest, AnAddAfterASearchForItsKeyWritesTheSameFile) {
  auto run = [&](const std::string& name, bool search) {
    k8::IndexFile* index = nullptr;
    auto table = IndexedTable(name, GetParam().second.nodes, &index);
    ASSERT_NE(index, nullptr);
    std::mt19937 random(5);
    for (int i = 0; i < 700; ++i) {
      std::string key = k8test::RandomPersonName(random);  // some equal to earlier ones
      key.resize(20, ' ');
      if (search) {
        // Whole keys, and now and then a beginning only.
        index->Find(i % 7 == 0 ? key.substr(0, 5) : key);
        if (i % 11 == 0) index->Move(k8::move_code::kSearchStop);
      }
      Append(*table, {key, std::to_string(i)});
    }
    table->Close();
  };
  run("PLAIN", false);
  run("SEARCHED", true);
  const k8test::Bytes plain = IndexBytes("PLAIN");
  ASSERT_GT(plain.size(), 20000u);
  EXPECT_EQ(IndexBytes("SEARCHED"), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Capacities, CachedBytesTest,
    ::testing::Values(std::make_pair(k8::kIndexKindNdx, Capacity{"Three", 3}),
                      std::make_pair(k8::kIndexKindNdx, Capacity{"Default", SIZE_MAX}),
                      std::make_pair(k8::kIndexKindNtx, Capacity{"Three", 3}),
                      std::make_pair(k8::kIndexKindNtx, Capacity{"Default", SIZE_MAX})),
    [](const auto& info) {
      return std::string(info.param.first == k8::kIndexKindNtx ? "Ntx" : "Ndx") +
             info.param.second.name;
    });

}  // namespace
