// NTX files byte for byte: the header and empty page of a new file, key sizes and page limits,
// the pages of a build, the split of a full leaf, and numeric keys stored zero-filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ntx_fixture.h"
#include "storage/index_files.h"
#include "storage/ntx_index.h"

namespace {

using k8::NtxIndex;
using k8test::Bytes;
namespace move_code = k8::move_code;

// "K001".."K999" padded with spaces to width.
std::string Key(int n, size_t width) { return k8test::NumberedKey(n < 100 ? "K0" : "K", n, width); }

// A page image from the layout: count, canonical offsets, the items (extra pointer included).
Bytes PageImage(uint16_t keySize, uint16_t count, const std::vector<k8test::NtxItemImage>& items) {
  // The limit counts 10 bytes over the key for each entry: 8 for the two numbers stored before the
  // key and 2 for its slot in the offset table. For a 10-byte key, 1020 / 20 - 1 = 50, already
  // even; for a 13-byte key, 1020 / 23 - 1 = 43 drops to 42.
  const int itemSize = keySize + 8;
  int max = 1020 / (keySize + 10) - 1;
  if (max % 2 != 0) --max;
  Bytes page(1024, 0);
  // The count leaves out the extra pointer of an interior page, so items may hold one entry more
  // than count.
  k8::WriteLE16(&page[0], count);
  // Runs to max inclusive, as the table has a slot for the extra pointer too, and fills the slots
  // of unused items as well, so even an empty page has a complete table.
  for (int i = 0; i <= max; ++i) {
    k8::WriteLE16(&page[2 + 2 * static_cast<size_t>(i)],
                  static_cast<uint16_t>(2 * (max + 2) + i * itemSize));
  }
  for (size_t i = 0; i < items.size(); ++i) {
    size_t at = 2 * static_cast<size_t>(max + 2) + i * static_cast<size_t>(itemSize);
    k8::WriteLE32(&page[at], items[i].left);
    k8::WriteLE32(&page[at + 4], items[i].record);
    // The key must not be longer than keySize, or it would run into the next item; nothing here
    // pads or cuts it.
    std::memcpy(&page[at + 8], items[i].key.data(), items[i].key.size());
  }
  return page;
}

class NtxFormatTest : public k8test::NtxTest {};

TEST_F(NtxFormatTest, NewFileIsAHeaderAndOneEmptyPage) {
  auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  table.reset();
  Bytes bytes = k8test::ReadBytes(Path("NAMES.NTX"));
  ASSERT_EQ(bytes.size(), 2048u);
  // The whole kilobyte is compared, so every header byte not set below is expected to be zero,
  // including bytes 8 to 11 and all that follows the expression.
  Bytes header(1024, 0);
  k8::WriteLE16(&header[0], 6);
  k8::WriteLE16(&header[2], 1);
  // The root is the empty page straight after the header.
  k8::WriteLE32(&header[4], 1024);
  k8::WriteLE16(&header[12], 18);
  k8::WriteLE16(&header[14], 10);
  k8::WriteLE16(&header[16], 0);
  k8::WriteLE16(&header[18], 50);
  k8::WriteLE16(&header[20], 25);
  std::memcpy(&header[22], "NAME", 4);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 1024), header);
  Bytes page = PageImage(10, 0, {});
  // Checks the helper itself against numbers worked out by hand: the items start at 2 * (50 + 2) =
  // 104 and the second follows 18 bytes later.
  EXPECT_EQ(k8::ReadLE16(&page[2]), 104);
  EXPECT_EQ(k8::ReadLE16(&page[4]), 122);
  EXPECT_EQ(Bytes(bytes.begin() + 1024, bytes.end()), page);
}

struct SizeCase {
  k8test::TableField field;
  uint16_t keySize;
  uint16_t maxItems;
};

TEST_F(NtxFormatTest, KeySizeAndPageLimitsFollowTheField) {
  const SizeCase cases[] = {
      {{"NAME", 'C', 10, 0}, 10, 50},  {{"AMOUNT", 'N', 10, 2}, 13, 42},  // 43 is odd
      {{"COUNT", 'N', 6, 0}, 6, 62},   {{"BORN", 'D', 8, 0}, 8, 54},      // 55 is odd
      {{"WIDE", 'C', 200, 0}, 200, 2},
  };
  int n = 0;
  for (const SizeCase& c : cases) {
    // Names the field in a failure message, since all cases share the same checks.
    SCOPED_TRACE(c.field.name);
    std::string name = "T" + std::to_string(++n);
    auto table = MakeTable(name, {c.field});
    ASSERT_EQ(k8::CreateIndex(*table, Path(name), c.field.name), 1);
    table.reset();
    k8test::NtxImage image = k8test::NtxImage::Read(Path(name + ".NTX"));
    EXPECT_EQ(image.keySize, c.keySize);
    EXPECT_EQ(image.itemSize, c.keySize + 8);
    EXPECT_EQ(image.maxItems, c.maxItems);
    EXPECT_EQ(image.halfPage, c.maxItems / 2);
    EXPECT_EQ(image.decimals, c.field.decimals);
  }
}

TEST_F(NtxFormatTest, BuildSpreadsTheLeavesEvenlyAndSendsOneEntryUpAfterEach) {
  auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
  // Records in reverse key order, so that record numbers and key order differ.
  for (int i = 120; i >= 1; --i) Append(*table, {Key(i, 10)});
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  table.reset();
  k8test::NtxImage image = k8test::NtxImage::Read(Path("NAMES.NTX"));
  // 120 entries, 50 a page: 3 leaves of 40, 39 and 39, two entries up, a root of 2 items.
  ASSERT_EQ(image.bytes.size(), 5u * 1024);
  EXPECT_EQ(image.root, 4096u);
  // Key 120 was appended first and became record 1, so key 1 is record 120 and key 41 is record
  // 80.
  auto record = [](int key) { return static_cast<uint32_t>(121 - key); };
  std::vector<k8test::NtxItemImage> first, second, third;
  // Keys 41 and 81 are missing from the leaves because an entry sent up is stored in the root
  // alone.
  for (int k = 1; k <= 40; ++k) first.push_back({0, record(k), Key(k, 10)});
  for (int k = 42; k <= 80; ++k) second.push_back({0, record(k), Key(k, 10)});
  for (int k = 82; k <= 120; ++k) third.push_back({0, record(k), Key(k, 10)});
  const Bytes& b = image.bytes;
  EXPECT_EQ(Bytes(b.begin() + 1024, b.begin() + 2048), PageImage(10, 40, first));
  EXPECT_EQ(Bytes(b.begin() + 2048, b.begin() + 3072), PageImage(10, 39, second));
  EXPECT_EQ(Bytes(b.begin() + 3072, b.begin() + 4096), PageImage(10, 39, third));
  // Each root item points to the page with the keys before its own: 1024 holds keys up to 40,
  // ahead of key 41. The last pointer leads to the keys after 81 and has record 0 and a key of
  // zero bytes.
  EXPECT_EQ(Bytes(b.begin() + 4096, b.end()), PageImage(10, 2,
                                                        {{1024, record(41), Key(41, 10)},
                                                         {2048, record(81), Key(81, 10)},
                                                         {3072, 0, std::string(10, '\0')}}));
  EXPECT_EQ(k8test::WalkNtx(image).problem, "");
}

TEST_F(NtxFormatTest, TheFiftyFirstInsertSplitsTheFullLeafFirst) {
  auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  for (int i = 1; i <= 51; ++i) Append(*table, {Key(i, 10)});
  table.reset();
  k8test::NtxImage image = k8test::NtxImage::Read(Path("NAMES.NTX"));
  // The new page at 2048 takes the first 24 items, the 25th moves up into a new root at 3072,
  // the old page keeps 25 and receives the new item.
  ASSERT_EQ(image.bytes.size(), 4u * 1024);
  EXPECT_EQ(image.root, 3072u);
  // The new page lies later in the file but holds the lower keys, so page order and key order
  // differ after a split.
  std::vector<k8test::NtxItemImage> left, right;
  for (int k = 1; k <= 24; ++k) left.push_back({0, static_cast<uint32_t>(k), Key(k, 10)});
  for (int k = 26; k <= 51; ++k) right.push_back({0, static_cast<uint32_t>(k), Key(k, 10)});
  const Bytes& b = image.bytes;
  // The comparison covers the unused bytes too: the slots past the 26th must be zero, with no
  // remains of the items that moved out.
  EXPECT_EQ(Bytes(b.begin() + 1024, b.begin() + 2048), PageImage(10, 26, right));
  EXPECT_EQ(Bytes(b.begin() + 2048, b.begin() + 3072), PageImage(10, 24, left));
  EXPECT_EQ(Bytes(b.begin() + 3072, b.end()),
            PageImage(10, 1, {{2048, 25, Key(25, 10)}, {1024, 0, std::string(10, '\0')}}));
}

TEST_F(NtxFormatTest, DumpListsEveryPageWithItsItems) {
  auto table = MakeTable("NAMES", {{"NAME", 'C', 10, 0}});
  ASSERT_EQ(k8::CreateIndex(*table, Path("NAMES"), "NAME"), 1);
  for (int i = 1; i <= 51; ++i) Append(*table, {Key(i, 10)});
  // Called while the table is still open, after the split that the 51st record causes, so the dump
  // shows two leaves under a root.
  dynamic_cast<NtxIndex*>(table->IndexAt(1))->Dump(Path("DUMP.TXT"));
  k8test::Bytes bytes = k8test::ReadBytes(Path("DUMP.TXT"));
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("Key Expression = NAME\r\n"), std::string::npos);
  EXPECT_NE(text.find("Key Length = 10   Maximum Keys/Block = 50\r\n"), std::string::npos);
  EXPECT_NE(text.find("Root = 3072\r\n"), std::string::npos);
  EXPECT_NE(text.find("Data records are at Level 2 in the hierarchy.\r\n"), std::string::npos);
  // A leaf item has pointer 0; this is the first of the 26 items in the old page, key K026 of
  // record 26.
  EXPECT_NE(text.find("1024  [26]     0   26 K026      \r\n"), std::string::npos);
  // Further items indented by 9 spaces, then the pointer in 5 places.
  EXPECT_NE(text.find("3072  [ 1]  2048   25 K025      \r\n          1024    0 - empty\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Next Block Available"), std::string::npos);
}

TEST_F(NtxFormatTest, NumericKeysAreRightAlignedAndZeroFilledToTheKeySize) {
  // The values are appended out of order, and as plain text "100.25" would sort before "12.50" and
  // "3.00". Leading zeros make the byte order of the keys agree with the order of the numbers.
  auto table = MakeTable("AMOUNTS", {{"AMOUNT", 'N', 10, 2}});
  Append(*table, {"12.50"});
  Append(*table, {"3.00"});
  Append(*table, {"100.25"});
  ASSERT_EQ(k8::CreateIndex(*table, Path("AMOUNTS"), "AMOUNT"), 1);
  table.reset();
  k8test::NtxWalk walk = k8test::WalkNtx(k8test::NtxImage::Read(Path("AMOUNTS.NTX")));
  EXPECT_EQ(walk.problem, "");
  EXPECT_EQ(k8test::EntryTexts(walk.entries),
            (std::vector<std::string>{"2:0000000003.00", "1:0000000012.50", "3:0000000100.25"}));
}

TEST_F(NtxFormatTest, KeyTooLongForAPageIsRefused) {
  auto table = MakeTable("WIDE", {{"A", 'C', 250, 0}, {"B", 'C', 250, 0}});
  // A 500-byte key would give 1020 / 510 - 1 = 1, which rounds down to no items at all. The
  // 250-byte key below still gets 1020 / 260 - 1 = 2.
  EXPECT_EQ(k8::CreateIndex(*table, Path("WIDE"), "A+B"), 0);
  EXPECT_EQ(k8::CreateIndex(*table, Path("WIDEA"), "A"), 1);
}

}  // namespace
