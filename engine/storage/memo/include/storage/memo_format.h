// Byte layout of the memo file (".DBT"), in its two forms. Numbers are little-endian; blocks are
// 512 bytes, block n at offset n * 512. Block 0 is the header; memos start at block 1 or later.
//
// dBase III form (data-file version 0x83)
// Header block
// OFFSET  SIZE  DESCRIPTION
// 0       4     next free block number; a new file holds 1
// 4       4     zero
// 8       8     the table's base name, at most 8 characters, zero-padded
// 16      496   zero
// A new file is the 512-byte header block followed by one 0x1A byte (513 bytes).
// Memo: from its first block through consecutive blocks, the text, then two 0x1A bytes, then
// zero bytes to the end of the last block.
//
// dBase IV form (data-file version 0x8B)
// Header block
// OFFSET  SIZE  DESCRIPTION
// 0       4     head of the free-block chain, or the file's block count when nothing is free
// 4       4     zero
// 8       8     the table's base name, at most 8 characters, zero-padded
// 16      2     zero
// 18      1     2
// 19      1     1
// 20      2     block size, 512
// 22      2     zero
// A new file is only these 24 bytes.
// Memo (its first block, then consecutive blocks; the last one zero-padded)
// OFFSET  SIZE  DESCRIPTION
// 0       2     0xFFFF, the mark of a memo in use
// 2       2     8, where the text starts
// 4       4     stored length: 8 + the sum over the memo's lines of (line length + 2)
// 8       ...   the text
// Free chunk (its first block; the chain ends at the value that equals the file's block count)
// OFFSET  SIZE  DESCRIPTION
// 0       4     block of the next free chunk, or the end mark
// 4       4     the chunk's size in blocks
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::memo {

constexpr size_t kBlockSize = 512;

// Header block.
constexpr size_t kNextFreeOffset = 0;  // 4 bytes (dBase IV: free chain head)
constexpr size_t kNextFreeSize = 4;
constexpr size_t kBaseNameOffset = 8;  // 8 bytes
constexpr size_t kBaseNameSize = 8;

constexpr size_t kDbase3HeaderSize = kBlockSize;
constexpr uint32_t kDbase3FirstFreeBlock = 1;
constexpr uint8_t kEndOfText = 0x1A;
// A dBase III memo ends with two end-of-text bytes.
constexpr size_t kDbase3EndTextSize = 2;

constexpr size_t kDbase4MarkOffset = 18;  // bytes 18 and 19 hold 2 and 1
constexpr uint8_t kDbase4Mark0 = 2;
constexpr uint8_t kDbase4Mark1 = 1;
constexpr size_t kDbase4BlockSizeOffset = 20;  // 2 bytes
constexpr size_t kDbase4HeaderSize = 24;
// A new dBase IV file has one block (the header), so the chain head holds the count 1.
constexpr uint32_t kDbase4NewChainHead = 1;

// dBase IV memo block.
constexpr size_t kMemoMarkOffset = 0;  // 2 bytes
constexpr uint16_t kMemoInUseMark = 0xFFFF;
constexpr size_t kTextStartOffset = 2;  // 2 bytes
constexpr uint16_t kTextStart = 8;
constexpr size_t kStoredLengthOffset = 4;  // 4 bytes
constexpr size_t kMemoHeaderSize = 8;

// dBase IV free chunk.
constexpr size_t kChunkNextOffset = 0;  // 4 bytes
constexpr size_t kChunkSizeOffset = 4;  // 4 bytes, in blocks
constexpr size_t kChunkHeaderSize = 8;

// Line markers of the line list.
constexpr uint8_t kParagraphEnd = 13;   // the line ends a paragraph
constexpr uint8_t kSoftLineEnd = 0x8D;  // the line was broken only for the line width
// Every line of the list counts two bytes more in the stored length than its text.
constexpr size_t kLineOverhead = 2;

static_assert(kNextFreeOffset + kNextFreeSize <= kBaseNameOffset);
static_assert(kBaseNameOffset + kBaseNameSize == 16);
static_assert(kDbase4MarkOffset + 2 == kDbase4BlockSizeOffset);
static_assert(kDbase4BlockSizeOffset + 2 + 2 == kDbase4HeaderSize);
static_assert(kMemoMarkOffset + 2 == kTextStartOffset);
static_assert(kTextStartOffset + 2 == kStoredLengthOffset);
static_assert(kStoredLengthOffset + 4 == kMemoHeaderSize);
static_assert(kMemoHeaderSize == kTextStart);
static_assert(kChunkNextOffset + 4 == kChunkSizeOffset);
static_assert(kChunkSizeOffset + 4 == kChunkHeaderSize);
static_assert(kChunkHeaderSize <= kMemoHeaderSize);  // a chunk header replaces the memo header

}  // namespace k8::memo
