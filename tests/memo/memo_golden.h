// Expected memo file images, assembled from the layout tables of storage/memo_format.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "storage/byte_order.h"
#include "storage/memo_format.h"

namespace k8test {

namespace memo = k8::memo;

// The blocks a memo of these lines takes, as the writer counts them.
inline uint32_t Dbase3Blocks(size_t stored) { return static_cast<uint32_t>(stored / 512 + 1); }
inline uint32_t Dbase4Blocks(size_t stored) { return static_cast<uint32_t>((stored + 8) / 512 + 1); }
// The stored size of a text written in lines of 250: text length + 2 per line.
inline size_t StoredSize(size_t textLength) {
  return textLength + memo::kLineOverhead * ((textLength + 249) / 250);
}

// Header block with next free block (dBase III) or chain head (dBase IV).
inline std::vector<uint8_t> MemoHeader(bool dbase4, uint32_t nextFree, const std::string& base) {
  std::vector<uint8_t> bytes(memo::kBlockSize, 0);
  k8::WriteLE32(&bytes[memo::kNextFreeOffset], nextFree);
  for (size_t i = 0; i < base.size() && i < memo::kBaseNameSize; ++i) {
    bytes[memo::kBaseNameOffset + i] = static_cast<uint8_t>(base[i]);
  }
  if (dbase4) {
    bytes[memo::kDbase4MarkOffset] = memo::kDbase4Mark0;
    bytes[memo::kDbase4MarkOffset + 1] = memo::kDbase4Mark1;
    k8::WriteLE16(&bytes[memo::kDbase4BlockSizeOffset], static_cast<uint16_t>(memo::kBlockSize));
  }
  return bytes;
}

// A dBase III memo: the text, two 0x1A, zeros to the end of `blocks` blocks.
inline std::vector<uint8_t> Dbase3Memo(const std::string& text, uint32_t blocks) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(memo::kEndOfText);
  bytes.push_back(memo::kEndOfText);
  bytes.resize(blocks * memo::kBlockSize, 0);
  return bytes;
}

// A dBase IV memo: mark, text start, stored length, the text, zeros to the end of its blocks.
inline std::vector<uint8_t> Dbase4Memo(const std::string& text, uint32_t storedLength,
                                       uint32_t blocks) {
  std::vector<uint8_t> bytes(memo::kMemoHeaderSize, 0);
  k8::WriteLE16(&bytes[memo::kMemoMarkOffset], memo::kMemoInUseMark);
  k8::WriteLE16(&bytes[memo::kTextStartOffset], memo::kTextStart);
  k8::WriteLE32(&bytes[memo::kStoredLengthOffset], storedLength);
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.resize(blocks * memo::kBlockSize, 0);
  return bytes;
}

// The first eight bytes of a free chunk.
inline std::vector<uint8_t> FreeChunk(uint32_t next, uint32_t size) {
  std::vector<uint8_t> bytes(memo::kChunkHeaderSize, 0);
  k8::WriteLE32(&bytes[memo::kChunkNextOffset], next);
  k8::WriteLE32(&bytes[memo::kChunkSizeOffset], size);
  return bytes;
}

inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  if (offset >= bytes.size()) return {};
  size_t end = std::min(bytes.size(), offset + size);
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                              bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

inline std::vector<uint8_t> Block(const std::vector<uint8_t>& file, uint32_t block,
                                  uint32_t count = 1) {
  return Slice(file, block * memo::kBlockSize, count * memo::kBlockSize);
}

}  // namespace k8test
