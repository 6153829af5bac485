// Damaged index files: a header that does not fit the key, a child pointer past the end, a
// loop, too many keys in a node, a cut file and random byte damage are reported with the
// "Database Error" box (238) and never followed into a crash or an endless walk.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ndx_fixture.h"
#include "storage/index_files.h"
#include "storage/ndx_index.h"

namespace {

using k8::NdxIndex;
using k8test::Bytes;
namespace move_code = k8::move_code;

// Builds an index over 100 records, changes chosen bytes of its file and opens it again through
// the engine. A case pairs one edit with the stage that must notice it: the open itself, or the
// searches and walks after it. The parameterised test takes a case through open, search, walk,
// append and rebuild, and the random test reuses the same build for 150 rounds of seeded byte
// changes. Boxes are cleared before each open, so a count belongs to one damaged file.
struct DamageCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  bool refusedAtOpen;
};

void PutLE16(Bytes& b, size_t at, uint16_t v) { k8::WriteLE16(&b[at], v); }
void PutLE32(Bytes& b, size_t at, uint32_t v) { k8::WriteLE32(&b[at], v); }

// The file built below: NAME C(10), 100 records: leaves 1-4 (25 keys each), root 5.
constexpr uint32_t kRoot = 5;
size_t Block(uint32_t n) { return static_cast<size_t>(n) * 512; }
// An entry is child, record and key: 4 + 4 + 10 = 18 bytes, rounded up to 20. Entry(5, 1) is 2560
// + 4 + 20 = 2584, where the child pointer itself starts.
size_t Entry(uint32_t block, int i) { return Block(block) + 4 + static_cast<size_t>(i) * 20; }

// Header offsets are 0 root, 12 key length, 14 maximum keys, 16 key type and 18 entry size. The
// names become test names, so they must be unique and hold no spaces or punctuation.
const DamageCase kCases[] = {
    {"KeyLengthNotMatchingTheEntrySize", [](Bytes& b) { PutLE16(b, 12, 12); }, true},
    {"KeyLengthZero", [](Bytes& b) { PutLE16(b, 12, 0); }, true},
    {"MaximumKeysWrong", [](Bytes& b) { PutLE16(b, 14, 40); }, true},
    {"EntryTooBigForANode",
     [](Bytes& b) {
       // 500 + 8 = 508 and 504 / 508 = 0, so the three fields agree with each other although no
       // entry fits a node.
       PutLE16(b, 12, 500);
       PutLE16(b, 18, 508);
       PutLE16(b, 14, 0);
     },
     true},
    // Consistent in itself, but not the key of NAME C(10).
    {"KeyLengthOfAnotherKey",
     [](Bytes& b) {
       // 8 + 8 = 16 and 504 / 16 = 31.
       PutLE16(b, 12, 8);
       PutLE16(b, 18, 16);
       PutLE16(b, 14, 31);
     },
     true},
    {"NumericTypeForACharacterKey", [](Bytes& b) { PutLE16(b, 16, 1); }, true},
    {"RootPastTheEnd", [](Bytes& b) { PutLE32(b, 0, 77); }, true},
    {"RootIsTheHeader", [](Bytes& b) { PutLE32(b, 0, 0); }, true},
    {"ChildPointerPastTheEnd", [](Bytes& b) { PutLE32(b, Entry(kRoot, 1), 999); }, false},
    {"ChildPointerToTheHeader", [](Bytes& b) { PutLE32(b, Entry(kRoot, 2), 0); }, false},
    {"ChildLoopsBackToTheRoot", [](Bytes& b) { PutLE32(b, Entry(kRoot, 0), kRoot); }, false},
    {"LeafTurnedIntoALoopingInteriorNode", [](Bytes& b) { PutLE32(b, Entry(2, 0), 2); }, false},
    {"TooManyKeysInALeaf", [](Bytes& b) { PutLE16(b, Block(3), 30); }, false},
    {"TooManyKeysInTheRoot", [](Bytes& b) { PutLE16(b, Block(kRoot), 26); }, false},
    {"FileCutBeforeTheRoot", [](Bytes& b) { b.resize(Block(4) + 100); }, true},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// The random test uses this class through TEST_F, where no parameter exists, so Build must not
// call GetParam.
class NdxDamageTest : public k8test::NdxTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  void Build() {
    auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
    for (int r = 1; r <= 100; ++r) Append(*table, {k8test::NumberedKey("N", r, 10)});
    ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
    k8::CloseTableFile(table);
    // Header, four leaves and root. The offsets in kCases hold for this layout only, so a changed
    // layout must show up here.
    ASSERT_EQ(k8test::ReadBytes(Path("NAMES.NDX")).size(), 6u * 512);
  }
};

TEST_P(NdxDamageTest, IsReportedOnceAndNotFollowed) {
  const DamageCase& c = GetParam();
  Build();
  Bytes bytes = k8test::ReadBytes(Path("NAMES.NDX"));
  c.damage(bytes);
  k8test::WriteBytes(Path("NAMES.NDX"), bytes);
  auto table = OpenTable("NAMES");
  ASSERT_TRUE(table);
  boxes_.clear();
  bool opened = k8::OpenIndexes(*table, Path("NAMES"));
  if (c.refusedAtOpen) {
    EXPECT_FALSE(opened);
    EXPECT_EQ(table->IndexAt(1), nullptr);
    EXPECT_EQ(FaultBoxes(), 1u);
    return;
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(FaultBoxes(), 0u);
  auto* index = dynamic_cast<NdxIndex*>(table->IndexAt(1));
  ASSERT_NE(index, nullptr);
  // Searches for every key, walks both ways, through the index and through the table.
  for (int r = 1; r <= 100; ++r) {
    // 0 is allowed because the key may lie under a broken pointer; another record number is not,
    // as key r belongs to record r alone.
    int32_t found = index->Find(k8test::NumberedKey("N", r, 10));
    EXPECT_TRUE(found == 0 || found == r);
  }
  size_t steps = 0;
  for (int32_t r = index->Move(move_code::kFirst); r != 0 && steps < 1000;
       r = index->Move(move_code::kNext)) {
    ++steps;
  }
  EXPECT_LT(steps, 1000u);
  EXPECT_LE(TableWalk(*table, 1000), 100u);
  EXPECT_TRUE(index->damaged());
  // Shown once, however often the damage is met.
  EXPECT_EQ(FaultBoxes(), 1u);
  // Updates do not touch a damaged file.
  Bytes before = k8test::ReadBytes(Path("NAMES.NDX"));
  Append(*table, {"NEW"});
  EXPECT_EQ(k8test::ReadBytes(Path("NAMES.NDX")), before);
  // Rebuilding repairs it.
  ASSERT_TRUE(k8::Reindex(*table));
  // Fetched again because the rebuild may have replaced the index object. The 101st row below is
  // the record appended while the index was damaged.
  index = dynamic_cast<NdxIndex*>(table->IndexAt(1));
  EXPECT_FALSE(index->damaged());
  EXPECT_EQ(TableWalk(*table, 1000), 101u);
}

INSTANTIATE_TEST_SUITE_P(Damage, NdxDamageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using NdxRandomDamageTest = NdxDamageTest;

TEST_F(NdxRandomDamageTest, RandomByteDamageNeverCrashesOrWalksForever) {
  Build();
  Bytes good = k8test::ReadBytes(Path("NAMES.NDX"));
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> position(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> flips(1, 8);
  auto table = OpenTable("NAMES");
  ASSERT_TRUE(table);
  for (int round = 0; round < 150; ++round) {
    Bytes bytes = good;
    for (int n = flips(random); n > 0; --n)
      bytes[position(random)] = static_cast<uint8_t>(byte(random));
    k8test::WriteBytes(Path("NAMES.NDX"), bytes);
    boxes_.clear();
    if (!k8::OpenIndexes(*table, Path("NAMES"))) continue;
    k8::TableIndex* index = table->IndexAt(1);
    ASSERT_NE(index, nullptr);
    // The results are ignored, since a changed key byte can rightly hide a key. The calls only
    // have to return.
    for (int r = 1; r <= 100; r += 7) index->Find(k8test::NumberedKey("N", r, 10));
    size_t steps = 0;
    for (int32_t r = index->Move(move_code::kLast); r != 0 && steps < 100000;
         r = index->Move(move_code::kPrevious)) {
      ++steps;
    }
    EXPECT_LT(steps, 100000u) << "round " << round;
    // No box is fine too, since a change may hit unused bytes or write the value already there.
    EXPECT_LE(FaultBoxes(), 1u) << "round " << round;
  }
}

}  // namespace
