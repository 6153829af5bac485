// Byte layout of the binary-data file (".DBB") and of the binary reference that a Binary column
// keeps in its character field. Numbers are little-endian.
//
// File: a 128-byte header, then 512-byte data blocks; block n at offset 128 + n * 512.
//
// Header
// OFFSET  SIZE  DESCRIPTION
// 0       4     AutoKey counter: the last automatic key value given out
// 4       2     -1 (not otherwise used)
// 6       2     -1 (not otherwise used)
// 8       120   zero
//
// Data block
// OFFSET  SIZE  DESCRIPTION
// 0       508   up to 508 bytes of the value
// 508     2     -1 in the last block of a value, -2 when the value continues in the next block
//               of the file (a reader also follows any other value n to block n)
// 510     2     -1
//
// Binary reference (the 12 bytes of a Binary column's field; 12 spaces mean no value)
// OFFSET  SIZE  DESCRIPTION
// 0       4     first block
// 4       4     last block
// 8       4     length in bytes
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::binary {

// Header.
constexpr size_t kAutoKeyOffset = 0;  // 4 bytes
constexpr size_t kUnusedWord1Offset = 4;  // 2 bytes, -1
constexpr size_t kUnusedWord2Offset = 6;  // 2 bytes, -1
constexpr size_t kHeaderZeroOffset = 8;
constexpr size_t kHeaderSize = 128;

// Data block.
constexpr size_t kBlockSize = 512;
constexpr size_t kDataSize = 508;
constexpr size_t kTrailerOffset = 508;  // 2 bytes
constexpr size_t kEndMarkOffset = 510;  // 2 bytes, -1
constexpr int16_t kLastBlock = -1;
constexpr int16_t kContinues = -2;

// Binary reference.
constexpr size_t kFirstBlockOffset = 0;  // 4 bytes
constexpr size_t kLastBlockOffset = 4;   // 4 bytes
constexpr size_t kLengthOffset = 8;      // 4 bytes
constexpr size_t kReferenceSize = 12;

static_assert(kAutoKeyOffset + 4 == kUnusedWord1Offset);
static_assert(kUnusedWord1Offset + 2 == kUnusedWord2Offset);
static_assert(kUnusedWord2Offset + 2 == kHeaderZeroOffset);
static_assert(kDataSize == kTrailerOffset);
static_assert(kTrailerOffset + 2 == kEndMarkOffset);
static_assert(kEndMarkOffset + 2 == kBlockSize);
static_assert(kFirstBlockOffset + 4 == kLastBlockOffset);
static_assert(kLastBlockOffset + 4 == kLengthOffset);
static_assert(kLengthOffset + 4 == kReferenceSize);

}  // namespace k8::binary
