// The NDX file exactly as written: header fields per key type, a new file, a build, splits and
// an unlinked leaf, checked byte for byte against images composed from the layout table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ndx_fixture.h"
#include "storage/index_files.h"
#include "storage/ndx_index.h"

namespace {

using k8test::Bytes;
using k8test::GoldenEntry;
using k8test::GoldenNdx;
using k8test::NumberedKey;
using k8test::ReadBytes;

// Creates tables whose record numbers follow append order, lets the engine build or update an
// index, and compares the result with what the test works out for itself. The tree tests sort key
// and record pairs, place them in GoldenNdx nodes and compare whole files, so block numbers and
// zeroed unused bytes count as much as the keys. Two other tests look at the content instead: one
// follows the tree with the fixture's reader, the other compares lines of the text dump. The
// header cases check both the file's fields and the open index object.
struct HeaderCase {
  char type;
  uint8_t width;
  uint8_t decimals;
  uint16_t keyLength;
  // Key length plus 8 bytes for child and record, rounded up to a multiple of 4: 10 gives 18, then
  // 20. A node has 504 bytes for entries, so maxKeys is 504 / 20 = 25.
  uint16_t entrySize;
  uint16_t maxKeys;
  // 0 for character keys, 1 for both numeric and date keys, which are stored in 8 bytes.
  uint16_t keyType;
};

class NdxHeaderTest : public k8test::NdxTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(NdxHeaderTest, EntrySizeAndKeysPerNode) {
  const HeaderCase& c = GetParam();
  auto table = MakeTable("T", {{"K", c.type, c.width, c.decimals}});
  ASSERT_TRUE(table);
  ASSERT_EQ(k8::CreateIndex(*table, Path("K"), "K"), 1);
  k8test::NdxImage image = k8test::NdxImage::Read(Path("K.NDX"));
  EXPECT_EQ(image.keyLength, c.keyLength);
  EXPECT_EQ(image.entrySize, c.entrySize);
  EXPECT_EQ(image.maxKeys, c.maxKeys);
  EXPECT_EQ(image.keyType, c.keyType);
  EXPECT_EQ(image.expression, "K");
  auto* index = dynamic_cast<k8::NdxIndex*>(table->IndexAt(1));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->keyLength(), c.keyLength);
  EXPECT_EQ(index->maxKeys(), c.maxKeys);
  EXPECT_EQ(index->entrySize(), c.entrySize);
  // The open index still tells D from N, although the header stores 1 for both.
  EXPECT_EQ(index->keyType(), c.type == 'C' ? 'C' : c.type);
  EXPECT_EQ(index->alias(), "K");
}

INSTANTIATE_TEST_SUITE_P(
    KeyTypes, NdxHeaderTest,
    ::testing::Values(HeaderCase{'C', 10, 0, 10, 20, 25, 0}, HeaderCase{'C', 20, 0, 20, 28, 18, 0},
                      HeaderCase{'C', 1, 0, 1, 12, 42, 0}, HeaderCase{'C', 100, 0, 100, 108, 4, 0},
                      HeaderCase{'C', 255, 0, 255, 264, 1, 0}, HeaderCase{'N', 10, 2, 8, 16, 31, 1},
                      HeaderCase{'N', 3, 0, 8, 16, 31, 1}, HeaderCase{'D', 8, 0, 8, 16, 31, 1}));

class NdxFileTest : public k8test::NdxTest {
 protected:
  // A table NAMES with NAME C(10); record r (1-based) gets keys[r - 1].
  std::unique_ptr<k8::DbfTable> NamesTable(const std::vector<std::string>& keys) {
    auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
    EXPECT_TRUE(table);
    for (const std::string& key : keys) Append(*table, {key});
    return table;
  }
  // The leading zero makes text order equal number order up to K99; K100 would sort right after
  // K10.
  static std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i) keys.push_back(NumberedKey("K", i, 10));
    return keys;
  }
  // Child 0 marks these as leaf entries. The range from + count must not pass the end of sorted,
  // which is not checked here.
  static std::vector<GoldenEntry> LeafEntries(
      const std::vector<std::pair<std::string, int>>& sorted, size_t from, size_t count) {
    std::vector<GoldenEntry> entries;
    for (size_t i = from; i < from + count; ++i) {
      entries.push_back({0, static_cast<uint32_t>(sorted[i].second), sorted[i].first});
    }
    return entries;
  }
};

TEST_F(NdxFileTest, NewFileIsHeaderAndOneEmptyLeaf) {
  auto table = NamesTable({});
  auto index = k8::NdxIndex::CreateFile(*table, Path("NEW"), "NAME", 10, 'C', 0);
  ASSERT_EQ(index->error(), 0);
  // The index object is destroyed before the file is read, so the comparison sees what it leaves
  // on disk.
  index.reset();
  GoldenNdx golden(10, false, "NAME");
  golden.Node(1, 0, {});
  Bytes expected = golden.Image(1);
  EXPECT_EQ(expected.size(), 1024u);
  EXPECT_EQ(ReadBytes(Path("NEW.NDX")), expected);
  // Building over an empty table leaves the same file.
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  EXPECT_EQ(ReadBytes(Path("NAMES.NDX")), expected);
}

TEST_F(NdxFileTest, NumericHeaderKeepsKeyLengthEightAndTypeOne) {
  auto table = MakeTable("AMOUNTS", {{"AMOUNT", 'N', 10, 2}});
  // Width 10 is passed in, but a numeric key is stored as an 8-byte double, so the header must say
  // 8, with entries of 16 bytes and 31 keys a node.
  auto index = k8::NdxIndex::CreateFile(*table, Path("AMOUNT"), "AMOUNT", 10, 'N', 2);
  ASSERT_EQ(index->error(), 0);
  index.reset();
  GoldenNdx golden(8, true, "AMOUNT");
  golden.Node(1, 0, {});
  EXPECT_EQ(ReadBytes(Path("AMOUNT.NDX")), golden.Image(1));
}

TEST_F(NdxFileTest, BuildOverTwentySixRecordsGivesTwoLeavesAndARoot) {
  // Records in an order unlike the keys', so the build has to sort.
  std::vector<std::string> keys = Keys(26);
  std::vector<std::string> stored;
  // 7 and 26 share no factor, so each key is used once: K01, K08, K15, K22, K03 and so on.
  for (int i = 0; i < 26; ++i) stored.push_back(keys[static_cast<size_t>((i * 7) % 26)]);
  auto table = NamesTable(stored);
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);

  std::vector<std::pair<std::string, int>> sorted;
  for (int r = 1; r <= 26; ++r) sorted.push_back({stored[static_cast<size_t>(r - 1)], r});
  std::sort(sorted.begin(), sorted.end());
  GoldenNdx golden(10, false, "NAME");
  // A build fills leaves to the maximum, 25 and then 1, instead of halving them as an insert does.
  golden.Node(1, 25, LeafEntries(sorted, 0, 25));
  golden.Node(2, 1, LeafEntries(sorted, 25, 1));
  // The count is 1 but there are two entries: an interior node with n keys has n + 1 children, and
  // the last entry is not counted. Interior entries carry record 0. The root takes the block after
  // the leaves.
  golden.Node(3, 1, {{1, 0, sorted[24].first}, {2, 0, sorted[25].first}});
  EXPECT_EQ(ReadBytes(Path("NAMES.NDX")), golden.Image(3));
}

TEST_F(NdxFileTest, TwentySixthInsertSplitsTheLeafIntoThirteenAndThirteen) {
  std::vector<std::string> keys = Keys(26);
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    auto table = NamesTable({});
    ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
    std::vector<std::pair<std::string, int>> sorted;
    for (int i = 0; i < 26; ++i) {
      const std::string& key = keys[static_cast<size_t>(descending ? 25 - i : i)];
      Append(*table, {key});
      sorted.push_back({key, i + 1});
      if (i == 24) {
        // 25 keys still fit the root leaf.
        EXPECT_EQ(ReadBytes(Path("NAMES.NDX")).size(), 1024u);
      }
    }
    std::sort(sorted.begin(), sorted.end());
    GoldenNdx golden(10, false, "NAME");
    // The lower half stays in block 1, the upper half goes to new block 2 and the new root to
    // block 3. The golden block is zero after its entries, so the slots emptied in block 1 must be
    // cleared.
    golden.Node(1, 13, LeafEntries(sorted, 0, 13));
    golden.Node(2, 13, LeafEntries(sorted, 13, 13));
    golden.Node(3, 1, {{1, 0, sorted[12].first}, {2, 0, sorted[25].first}});
    EXPECT_EQ(ReadBytes(Path("NAMES.NDX")), golden.Image(3));
    // Both passes use the name NAMES, so this table is closed before the next pass creates its
    // files again.
    k8::CloseTableFile(table);
  }
}

TEST_F(NdxFileTest, DeletingTheOnlyKeyOfALeafUnlinksIt) {
  std::vector<std::string> keys = Keys(26);
  auto table = NamesTable(keys);
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  // Record 26 holds the only key of leaf 2; its new key sorts first.
  std::string first = NumberedKey("K", 0, 10);
  // Leaf 1 is full with 25 keys, so K00 splits it into 13 and 13. The upper half goes to block 4
  // at the end of the file; the unlinked block 2 is not reused.
  Replace(*table, 26, {first});
  std::vector<std::pair<std::string, int>> sorted;
  for (int r = 1; r <= 25; ++r) sorted.push_back({keys[static_cast<size_t>(r - 1)], r});
  sorted.insert(sorted.begin(), {first, 26});
  GoldenNdx golden(10, false, "NAME");
  golden.Node(1, 13, LeafEntries(sorted, 0, 13));
  golden.Node(2, 0, {});  // unlinked, left unused
  golden.Node(3, 1, {{1, 0, sorted[12].first}, {4, 0, sorted[25].first}});
  golden.Node(4, 13, LeafEntries(sorted, 13, 13));
  EXPECT_EQ(ReadBytes(Path("NAMES.NDX")), golden.Image(3));
}

TEST_F(NdxFileTest, ReplacingALastKeyTellsTheParentItsNewLargestKey) {
  std::vector<std::string> keys = Keys(26);
  auto table = NamesTable(keys);
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  // K25 leaves the end of leaf 1, whose largest key in the root becomes K24; K24X then sorts
  // after that and goes to the front of leaf 2.
  std::string changed = "K24X      ";
  Replace(*table, 25, {changed});
  std::vector<std::pair<std::string, int>> sorted;
  for (int r = 1; r <= 26; ++r)
    sorted.push_back({r == 25 ? changed : keys[static_cast<size_t>(r - 1)], r});
  std::sort(sorted.begin(), sorted.end());
  GoldenNdx golden(10, false, "NAME");
  // The zero filling makes this check the freed slot too: no trace of K25 may remain after the
  // 24th entry.
  golden.Node(1, 24, LeafEntries(sorted, 0, 24));
  golden.Node(2, 2, LeafEntries(sorted, 24, 2));
  golden.Node(3, 1, {{1, 0, keys[23]}, {2, 0, keys[25]}});
  EXPECT_EQ(ReadBytes(Path("NAMES.NDX")), golden.Image(3));
}

TEST_F(NdxFileTest, AppendingIncreasingKeysRewritesTheExtraPointersKey) {
  std::vector<std::string> keys = Keys(27);
  auto table = NamesTable(std::vector<std::string>(keys.begin(), keys.begin() + 26));
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  Append(*table, {keys[26]});
  std::vector<std::pair<std::string, int>> sorted;
  for (int r = 1; r <= 27; ++r) sorted.push_back({keys[static_cast<size_t>(r - 1)], r});
  GoldenNdx golden(10, false, "NAME");
  golden.Node(1, 25, LeafEntries(sorted, 0, 25));
  golden.Node(2, 2, LeafEntries(sorted, 25, 2));
  // The root's extra pointer repeats the new largest key of its child.
  golden.Node(3, 1, {{1, 0, sorted[24].first}, {2, 0, sorted[26].first}});
  EXPECT_EQ(ReadBytes(Path("NAMES.NDX")), golden.Image(3));
}

TEST_F(NdxFileTest, FullInteriorNodeKeepsOnlyTheExtraPointerBytesThatFit) {
  // C(100) keys: 4 per node. 25 records make 7 leaves: the level above holds 5 + 2 entries.
  auto table = MakeTable("WIDE", {{"NAME", 'C', 100, 0}});
  std::vector<std::pair<std::string, int>> sorted;
  for (int r = 1; r <= 25; ++r) {
    std::string key = NumberedKey("W", r, 100);
    Append(*table, {key});
    sorted.push_back({key, r});
  }
  ASSERT_EQ(k8::CreateIndex(*table, Path("WIDE"), "NAME"), 1);
  GoldenNdx golden(100, false, "NAME");
  ASSERT_EQ(golden.maxKeys(), 4);
  for (uint32_t leaf = 1; leaf <= 7; ++leaf) {
    size_t from = (leaf - 1) * 4;
    size_t count = std::min<size_t>(4, 25 - from);
    golden.Node(leaf, static_cast<uint16_t>(count), LeafEntries(sorted, from, count));
  }
  std::vector<GoldenEntry> full;
  // The largest key of each leaf: leaf 5 ends at sorted[19], W20. Five entries go with a count of
  // 4, so the fifth is the extra pointer, and GoldenNdx drops its bytes past 512.
  for (uint32_t leaf = 1; leaf <= 5; ++leaf) full.push_back({leaf, 0, sorted[leaf * 4 - 1].first});
  golden.Node(8, 4, full);
  golden.Node(9, 1, {{6, 0, sorted[23].first}, {7, 0, sorted[24].first}});
  // Each key is the largest of the whole subtree, not the child's last counted key: block 8 counts
  // up to W16 but reaches W20 through its extra pointer.
  golden.Node(10, 1, {{8, 0, sorted[19].first}, {9, 0, sorted[24].first}});
  Bytes expected = golden.Image(10);
  EXPECT_EQ(ReadBytes(Path("WIDE.NDX")), expected);
  // The fifth entry of block 8 begins at 4 + 4 * 108 = 436: its key is cut after 68 bytes.
  Bytes bytes = ReadBytes(Path("WIDE.NDX"));
  ASSERT_EQ(bytes.size(), 11u * 512);
  EXPECT_EQ(k8::ReadLE32(&bytes[8 * 512 + 436]), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8 * 512 + 444]), 68),
            sorted[19].first.substr(0, 68));
}

TEST_F(NdxFileTest, WalkOfTheFileFindsEveryRecordInKeyOrder) {
  auto table = MakeTable("WIDE", {{"NAME", 'C', 100, 0}});
  std::vector<std::pair<std::string, int>> expected;
  for (int r = 1; r <= 300; ++r) {
    // 37 and 101 share no factor, so 300 records give 101 different keys, each used two or three
    // times, with equal keys 101 records apart.
    std::string key = NumberedKey("W", (r * 37) % 101, 100);
    Append(*table, {key});
    expected.push_back({key, r});
  }
  // Equal keys must come out by record number, and a stable sort keeps them in append order: W37
  // belongs to records 1, 102 and 203.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_EQ(k8::CreateIndex(*table, Path("WIDE"), "NAME"), 1);
  k8test::WalkResult walk = k8test::WalkImage(k8test::NdxImage::Read(Path("WIDE.NDX")));
  EXPECT_EQ(walk.problem, "");
  ASSERT_EQ(walk.leaves.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(walk.leaves[i].key, expected[i].first) << i;
    EXPECT_EQ(walk.leaves[i].record, static_cast<uint32_t>(expected[i].second)) << i;
  }
}

}  // namespace

namespace {

// Splits at CR LF and keeps empty lines. Text after the last line break is dropped, so a dump must
// end its last line to have it counted.
std::vector<std::string> Lines(const k8test::Bytes& bytes) {
  std::vector<std::string> lines;
  std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST_F(NdxFileTest, DumpListsTheHeaderAndEveryBlock) {
  auto table = NamesTable(Keys(26));
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  auto* index = dynamic_cast<k8::NdxIndex*>(table->IndexAt(1));
  index->Dump(Path("NAMES.TXT"));
  std::vector<std::string> lines = Lines(ReadBytes(Path("NAMES.TXT")));
  // Six heading lines, 25 and 1 leaf entries, then two for the root with its extra pointer: 34.
  // Leaf 2 is therefore at index 31 and the root at 32.
  ASSERT_EQ(lines.size(), 6u + 25 + 1 + 2);
  EXPECT_EQ(lines[0], std::string(79, '-'));
  EXPECT_EQ(lines[1], "File Name = " + Path("NAMES.NDX"));
  EXPECT_EQ(lines[2], "Key Expression = NAME");
  EXPECT_EQ(lines[3], "Key Length = 10   Maximum Keys/Block = 25");
  EXPECT_EQ(lines[4], "Root =    3   Next Block Available:    4");
  EXPECT_EQ(lines[5], "Data records are at Level 2 in the hierarchy.");
  EXPECT_EQ(lines[6], " 1  [25]     0    1 K01       ");
  EXPECT_EQ(lines[7], "             0    2 K02       ");
  EXPECT_EQ(lines[31], " 2  [ 1]     0   26 K26       ");
  EXPECT_EQ(lines[32], " 3  [ 1]     1    0 K25       ");
  // The extra pointer is listed without a key, although its entry in the file repeats K26.
  EXPECT_EQ(lines[33], "             2    0 - empty");
}

}  // namespace
