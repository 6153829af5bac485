// Damaged NTX files: a header that does not fit the key, a pointer outside the file or back up
// the tree, too many items in a page, an item outside its page, a cut file and random byte damage
// are reported with the "Database Error" box (238) once and never followed; the rows stay, and a
// rebuild mends the index.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ntx_fixture.h"
#include "storage/index_files.h"
#include "storage/ntx_index.h"
#include "storage/table_file.h"

namespace {

using k8::NtxIndex;
using k8test::Bytes;
namespace move_code = k8::move_code;

struct DamageCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  bool refusedAtOpen;
};

void PutLE16(Bytes& b, size_t at, uint16_t v) { k8::WriteLE16(&b[at], v); }
void PutLE32(Bytes& b, size_t at, uint32_t v) { k8::WriteLE32(&b[at], v); }

// The file built below: NAME C(10), 100 records: leaves at 1024, 2048 and 3072 (33, 33 and 32
// items), the root at 4096 with 2 items and the extra pointer.
constexpr size_t kRoot = 4096;
size_t Item(size_t page, int i) { return page + 104 + static_cast<size_t>(i) * 18; }

const DamageCase kCases[] = {
    {"WrongSignature", [](Bytes& b) { PutLE16(b, 0, 7); }, true},
    {"ItemSizeNotKeySizePlusEight", [](Bytes& b) { PutLE16(b, 12, 20); }, true},
    // Consistent in itself, but not the key of NAME C(10).
    {"KeySizeOfAnotherKey",
     [](Bytes& b) {
       PutLE16(b, 12, 20);
       PutLE16(b, 14, 12);
     },
     true},
    {"NoItemsPerPage", [](Bytes& b) { PutLE16(b, 18, 0); }, true},
    {"MoreItemsThanAPageHolds", [](Bytes& b) { PutLE16(b, 18, 60); }, true},
    {"RootPastTheEnd", [](Bytes& b) { PutLE32(b, 4, 99 * 1024); }, true},
    {"RootIsTheHeader", [](Bytes& b) { PutLE32(b, 4, 0); }, true},
    {"RootOffThePageGrid", [](Bytes& b) { PutLE32(b, 4, 4000); }, true},
    {"FileCutInTheRoot", [](Bytes& b) { b.resize(kRoot + 100); }, true},
    {"PointerPastTheEnd", [](Bytes& b) { PutLE32(b, Item(kRoot, 1), 99 * 1024); }, false},
    {"PointerToTheHeader", [](Bytes& b) { PutLE32(b, Item(kRoot, 1), 0); }, false},
    {"PointerBackToTheRoot", [](Bytes& b) { PutLE32(b, Item(kRoot, 0), kRoot); }, false},
    {"LeafTurnedIntoALoopingInteriorPage", [](Bytes& b) { PutLE32(b, Item(2048, 0), 2048); },
     false},
    {"TooManyItemsInALeaf", [](Bytes& b) { PutLE16(b, 3072, 60); }, false},
    {"ItemOffsetOutsideThePage", [](Bytes& b) { PutLE16(b, 2048 + 2 + 2 * 5, 1020); }, false},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class NtxDamageTest : public k8test::NtxTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  void Build() {
    auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
    for (int r = 1; r <= 100; ++r) Append(*table, {k8test::NumberedKey("N", r, 10)});
    ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
    k8::CloseTableFile(table);
    ASSERT_EQ(k8test::ReadBytes(Path("NAMES.NTX")).size(), 5u * 1024);
    ASSERT_EQ(k8test::NtxImage::Read(Path("NAMES.NTX")).root, kRoot);
  }
};

TEST_P(NtxDamageTest, IsReportedOnceAndNotFollowed) {
  const DamageCase& c = GetParam();
  Build();
  const Bytes rows = k8test::ReadBytes(Path("NAMES.DBF"));
  Bytes bytes = k8test::ReadBytes(Path("NAMES.NTX"));
  c.damage(bytes);
  k8test::WriteBytes(Path("NAMES.NTX"), bytes);
  auto table = OpenTable("NAMES");
  ASSERT_TRUE(table);
  boxes_.clear();
  bool opened = k8::OpenIndexes(*table, Path("NAMES"));
  if (c.refusedAtOpen) {
    EXPECT_FALSE(opened);
    EXPECT_EQ(table->IndexAt(1), nullptr);
    EXPECT_EQ(FaultBoxes(), 1u);
    EXPECT_EQ(TableWalk(*table, 1000), 100u);
    return;
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(FaultBoxes(), 0u);
  auto* index = dynamic_cast<NtxIndex*>(table->IndexAt(1));
  ASSERT_NE(index, nullptr);
  for (int r = 1; r <= 100; ++r) {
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
  // No answers once damaged, and the box only once.
  EXPECT_EQ(index->Find(k8test::NumberedKey("N", 1, 10)), 0);
  EXPECT_EQ(index->Move(move_code::kFirst), 0);
  EXPECT_EQ(FaultBoxes(), 1u);
  // Updates do not touch a damaged file; the row itself is kept.
  Bytes before = k8test::ReadBytes(Path("NAMES.NTX"));
  Append(*table, {"NEW"});
  EXPECT_EQ(k8test::ReadBytes(Path("NAMES.NTX")), before);
  EXPECT_EQ(table->recordCount(), 101);
  // Rebuilding mends it.
  ASSERT_TRUE(k8::Reindex(*table));
  index = dynamic_cast<NtxIndex*>(table->IndexAt(1));
  EXPECT_FALSE(index->damaged());
  EXPECT_EQ(TableWalk(*table, 1000), 101u);
  table.reset();
  // The 100 rows (after the 65-byte header, before the end mark) are as they were.
  const Bytes after = k8test::ReadBytes(Path("NAMES.DBF"));
  ASSERT_GE(after.size(), rows.size());
  EXPECT_EQ(Bytes(after.begin() + 65, after.begin() + static_cast<ptrdiff_t>(rows.size()) - 1),
            Bytes(rows.begin() + 65, rows.end() - 1));
}

INSTANTIATE_TEST_SUITE_P(Damage, NtxDamageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using NtxRandomDamageTest = NtxDamageTest;

TEST_F(NtxRandomDamageTest, RandomByteDamageNeverCrashesOrWalksForever) {
  Build();
  Bytes good = k8test::ReadBytes(Path("NAMES.NTX"));
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> position(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> flips(1, 8);
  auto table = OpenTable("NAMES");
  ASSERT_TRUE(table);
  for (int round = 0; round < 150; ++round) {
    Bytes bytes = good;
    for (int n = flips(random); n > 0; --n)
      bytes[position(random)] = static_cast<uint8_t>(byte(random));
    k8test::WriteBytes(Path("NAMES.NTX"), bytes);
    boxes_.clear();
    if (!k8::OpenIndexes(*table, Path("NAMES"))) continue;
    k8::TableIndex* index = table->IndexAt(1);
    ASSERT_NE(index, nullptr);
    for (int r = 1; r <= 100; r += 7) index->Find(k8test::NumberedKey("N", r, 10));
    size_t steps = 0;
    for (int32_t r = index->Move(move_code::kLast); r != 0 && steps < 100000;
         r = index->Move(move_code::kPrevious)) {
      ++steps;
    }
    EXPECT_LT(steps, 100000u) << "round " << round;
    EXPECT_LE(FaultBoxes(), 1u) << "round " << round;
  }
}

}  // namespace
