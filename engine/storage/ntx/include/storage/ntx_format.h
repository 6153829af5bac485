// The NTX index file (Clipper): a B-tree of 1024-byte pages addressed by their byte offset. The
// header is at offset 0, the first node page at 1024. Every item of every page, interior pages
// included, is an index entry (key and record number) and points to the page of smaller keys
// on its left. Numbers are little-endian.
//
// Header (offset 0, 1024 bytes)
// OFFSET  SIZE  DESCRIPTION
//      0     2  signature 6
//      2     2  version 1
//      4     4  byte offset of the root page (1024 in a new file)
//      8     4  zero (not used)
//     12     2  item size = key size + 8
//     14     2  key size: the key definition's length, plus decimals + 1 when it has decimals
//     16     2  key decimals
//     18     2  maximum items per page = (1020 div (key size + 10)) - 1, one less when odd
//     20     2  half page = maximum items div 2
//     22   256  key expression followed by a zero byte
//    278     1  unique flag, always 0
//    279   745  zero
//
// Page (1024 bytes; m = maximum items)
// OFFSET        SIZE              DESCRIPTION
//      0           2              item count k
//      2           2 * (m + 1)    item offsets: offset i = 2 * (m + 2) + i * item size
//      2 * (m + 2) is * (m + 1)   items, at their canonical offsets; the rest of the page zero
//
// Item (is = item size)
// OFFSET  SIZE  DESCRIPTION
//      0     4  byte offset of the page of smaller keys (0 in a leaf page)
//      4     4  record number
//      8  is-8  key: numeric keys right-aligned and zero-filled, others padded with spaces
//
// Tree rules: a page holds k items in key order; an interior page has an item k more (at index
// k) that carries only the pointer to its rightmost child. All keys left of an item are <= it;
// the walk in key order is in-order: an interior item comes after all of its left subtree.
// Equal keys keep their insertion order. Pages are only added at the end of the file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::ntx {

constexpr size_t kPageSize = 1024;

// Header.
constexpr size_t kSignatureOffset = 0;    // 2 bytes
constexpr size_t kVersionOffset = 2;      // 2 bytes
constexpr size_t kRootOffset = 4;         // 4 bytes
constexpr size_t kUnusedOffset = 8;       // 4 bytes, zero
constexpr size_t kItemSizeOffset = 12;    // 2 bytes
constexpr size_t kKeySizeOffset = 14;     // 2 bytes
constexpr size_t kDecimalsOffset = 16;    // 2 bytes
constexpr size_t kMaxItemsOffset = 18;    // 2 bytes
constexpr size_t kHalfPageOffset = 20;    // 2 bytes
constexpr size_t kExpressionOffset = 22;  // up to 256 bytes, zero-terminated
constexpr size_t kExpressionAreaSize = 256;
constexpr size_t kUniqueOffset = kExpressionOffset + kExpressionAreaSize;  // 1 byte, 0
// Opening reads at most this many bytes of the expression.
constexpr size_t kExpressionReadLimit = 241;

constexpr uint16_t kSignature = 6;
constexpr uint16_t kVersion = 1;

// Page.
constexpr size_t kItemCountOffset = 0;    // 2 bytes
constexpr size_t kItemOffsetsOffset = 2;  // 2 bytes per item, m + 1 of them

// Item.
constexpr size_t kItemLeftOffset = 0;    // 4 bytes
constexpr size_t kItemRecordOffset = 4;  // 4 bytes
constexpr size_t kItemKeyOffset = 8;

// The first node page of a file, where a build starts writing.
constexpr uint32_t kFirstPage = kPageSize;

// The room the item count is measured against.
constexpr size_t kItemArea = 1020;

constexpr uint16_t KeySize(uint16_t keyLength, uint8_t decimals) {
  return static_cast<uint16_t>(decimals > 0 ? keyLength + decimals + 1 : keyLength);
}
constexpr uint16_t ItemSize(uint16_t keySize) {
  return static_cast<uint16_t>(keySize + kItemKeyOffset);
}
constexpr uint16_t MaxItems(uint16_t keySize) {
  int items = static_cast<int>(kItemArea / (keySize + 10u)) - 1;
  if (items % 2 != 0) --items;
  return static_cast<uint16_t>(items < 0 ? 0 : items);
}
constexpr uint16_t HalfPage(uint16_t maxItems) { return static_cast<uint16_t>(maxItems / 2); }
// Where item i of a page lies.
constexpr size_t ItemOffset(uint16_t maxItems, uint16_t itemSize, size_t i) {
  return 2 * (static_cast<size_t>(maxItems) + 2) + i * itemSize;
}

static_assert(kHalfPageOffset + 2 == kExpressionOffset);
static_assert(kUniqueOffset < kPageSize);
static_assert(ItemSize(10) == 18 && MaxItems(10) == 50 && HalfPage(50) == 25);
static_assert(ItemOffset(50, 18, 0) == 104 && ItemOffset(50, 18, 1) == 122);
static_assert(KeySize(10, 2) == 13 && ItemSize(13) == 21 && MaxItems(13) == 42);
// The items of a full page fit in it for every key size a page can hold.
static_assert(ItemOffset(MaxItems(10), ItemSize(10), MaxItems(10) + 1) <= kPageSize);
static_assert(ItemOffset(MaxItems(1), ItemSize(1), MaxItems(1) + 1) <= kPageSize);
static_assert(ItemOffset(MaxItems(240), ItemSize(240), MaxItems(240) + 1) <= kPageSize);
static_assert(MaxItems(330) == 2 && MaxItems(500) == 0);

}  // namespace k8::ntx
