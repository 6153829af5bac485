// Byte layout of the memo file (".DBT") header block, in its two forms. Numbers are little-endian;
// blocks are 512 bytes, block n at offset n * 512.
//
// dBase III form (data-file version 0x83)
// OFFSET  SIZE  DESCRIPTION
// 0       4     next free block number; a new file holds 1
// 4       4     zero
// 8       8     the table's base name, at most 8 characters, zero-padded
// 16      496   zero
// A new file is the 512-byte header block followed by one 0x1A byte (513 bytes).
//
// dBase IV form (data-file version 0x8B)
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
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::memo {

constexpr size_t kBlockSize = 512;

constexpr size_t kNextFreeOffset = 0;  // 4 bytes (dBase IV: free chain head)
constexpr size_t kBaseNameOffset = 8;  // 8 bytes
constexpr size_t kBaseNameSize = 8;

constexpr size_t kDbase3HeaderSize = kBlockSize;
constexpr uint32_t kDbase3FirstFreeBlock = 1;
constexpr uint8_t kEndOfText = 0x1A;

constexpr size_t kDbase4MarkOffset = 18;  // bytes 18 and 19 hold 2 and 1
constexpr uint8_t kDbase4Mark0 = 2;
constexpr uint8_t kDbase4Mark1 = 1;
constexpr size_t kDbase4BlockSizeOffset = 20;  // 2 bytes
constexpr size_t kDbase4HeaderSize = 24;
// A new dBase IV file has one block (the header), so the chain head holds the count 1.
constexpr uint32_t kDbase4NewChainHead = 1;

static_assert(kBaseNameOffset + kBaseNameSize == 16);
static_assert(kDbase4MarkOffset + 2 == kDbase4BlockSizeOffset);
static_assert(kDbase4BlockSizeOffset + 2 + 2 == kDbase4HeaderSize);

}  // namespace k8::memo
