// The NDX index file (dBase III): a B-tree of 512-byte blocks. Block n lies at file offset
// n * 512; block 0 is the header, blocks 1 and up are nodes. Numbers are little-endian.
//
// Header block (block 0)
// OFFSET  SIZE  DESCRIPTION
//      0     4  root block number
//      4     4  next free block = file size div 512 (rewritten whenever the header is written)
//      8     4  zero
//     12     2  key length: 8 for key types N, F and D, otherwise the key definition's length
//     14     2  maximum keys per node = 504 div entry size
//     16     2  key type: 1 for N, F and D keys, 0 otherwise
//     18     2  entry size = key length + 8, rounded up to a multiple of 4
//     20     4  zero
//     24   488  key expression followed by a zero byte; the rest of the block zero
//
// Node block
// OFFSET  SIZE  DESCRIPTION
//      0     2  number of keys k
//      2     2  zero
//      4   es*n entries: n = k in a leaf, k + 1 in an interior node (k keys, k + 1 children);
//               the rest of the block zero. The extra entry of a full interior node does not
//               fit whole: only the bytes inside the block are kept.
//
// Entry (es = entry size)
// OFFSET  SIZE  DESCRIPTION
//      0     4  child block number (0 in a leaf: a node is interior when entry 0 has a child)
//      4     4  record number (0 in an interior node)
//      8  es-8  stored key (storage/key_forms.h), zero-padded to the entry size
//
// Tree rules: a leaf holds one entry per indexed record in key order (equal keys in insertion
// order). Entry i of an interior node points to a child whose keys are all <= its key, the
// largest key of that subtree; entry k points to the rightmost child (its key bytes repeat that
// child's largest key when written and are not used by searches). The tree is balanced in
// height; nodes are never merged; blocks are only added at the end of the file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::ndx {

constexpr size_t kBlockSize = 512;

// Header block.
constexpr size_t kRootOffset = 0;         // 4 bytes
constexpr size_t kNextFreeOffset = 4;     // 4 bytes
constexpr size_t kReserved1Offset = 8;    // 4 bytes, zero
constexpr size_t kKeyLengthOffset = 12;   // 2 bytes
constexpr size_t kMaxKeysOffset = 14;     // 2 bytes
constexpr size_t kKeyTypeOffset = 16;     // 2 bytes
constexpr size_t kEntrySizeOffset = 18;   // 2 bytes
constexpr size_t kReserved2Offset = 20;   // 4 bytes, zero
constexpr size_t kExpressionOffset = 24;  // up to 488 bytes, zero-terminated
constexpr size_t kExpressionAreaSize = kBlockSize - kExpressionOffset;
// Opening reads at most this many bytes of the expression.
constexpr size_t kExpressionReadLimit = 241;

constexpr uint16_t kKeyTypeCharacter = 0;
constexpr uint16_t kKeyTypeNumber = 1;

// Node block.
constexpr size_t kKeyCountOffset = 0;      // 2 bytes
constexpr size_t kNodeReservedOffset = 2;  // 2 bytes, zero
constexpr size_t kEntriesOffset = 4;
// The room that the key count is measured against: maximum keys = 504 div entry size.
constexpr size_t kKeyArea = 504;

// Entry.
constexpr size_t kEntryChildOffset = 0;   // 4 bytes
constexpr size_t kEntryRecordOffset = 4;  // 4 bytes
constexpr size_t kEntryKeyOffset = 8;

// The first node of a new file, and the first block number that a build writes.
constexpr uint32_t kFirstNodeBlock = 1;

constexpr uint16_t EntrySize(uint16_t keyLength) {
  return static_cast<uint16_t>((keyLength + kEntryKeyOffset + 3) / 4 * 4);
}
constexpr uint16_t MaxKeys(uint16_t entrySize) {
  return entrySize == 0 ? 0 : static_cast<uint16_t>(kKeyArea / entrySize);
}

static_assert(kExpressionOffset + kExpressionAreaSize == kBlockSize);
static_assert(kReserved2Offset + 4 == kExpressionOffset);
static_assert(kEntryRecordOffset + 4 == kEntryKeyOffset);
static_assert(kKeyArea + kEntriesOffset + 4 == kBlockSize);
static_assert(EntrySize(10) == 20 && MaxKeys(EntrySize(10)) == 25);
static_assert(EntrySize(8) == 16 && MaxKeys(EntrySize(8)) == 31);
static_assert(EntrySize(20) == 28 && MaxKeys(EntrySize(20)) == 18);
static_assert(MaxKeys(EntrySize(255)) == 1 && MaxKeys(EntrySize(497)) == 0);

}  // namespace k8::ndx
