// The dBase III memo form: a memo ends with two 0x1A bytes; new memos go to the next free block
// of the header and blocks are never reused, except by rewriting a memo in place.
#include <cstring>

#include "storage/memo_file.h"

namespace k8 {

void Dbase3MemoFile::ReserveBlocks(uint32_t bytes) {
  uint32_t needed = bytes / memo::kBlockSize + 1;
  uint32_t old = memoBlock();
  if (old != 0) {
    uint32_t oldBlocks = CountBlocks(old);
    if (error() != file_error::kOk) return;
    if (oldBlocks >= needed) {
      SetBlockCount(needed);
      StartBlockBuffer(nullptr, 0);
      return;
    }
  }
  uint32_t next = 0;
  if (!ReadNextFree(&next)) return;
  uint32_t whole = 0, any = 0;
  if (!FileBlocks(&whole, &any)) return;
  // Block 0 is the header; a number past the file's end is not one the file gave out.
  if (next == 0 || next > any) {
    Damaged(memo_error::kAtFreeBlocks);
    return;
  }
  if (static_cast<uint64_t>(next) + needed > kMaxBlocks) {
    Fail(file_error::kDiskWrite);
    return;
  }
  if (!WriteNextFree(next + needed)) return;
  SetMemoBlock(next);
  SetBlockCount(needed);
  StartBlockBuffer(nullptr, 0);
}

void Dbase3MemoFile::ReleaseBlocks(int32_t /*block*/) {}

uint32_t Dbase3MemoFile::CountBlocks(uint32_t block) {
  if (block == 0) return 0;
  uint8_t buffer[memo::kBlockSize];
  uint32_t count = 0;
  for (uint32_t current = block; current < kMaxBlocks; ++current) {
    ReadAt(current * static_cast<uint32_t>(memo::kBlockSize), buffer, memo::kBlockSize);
    if (error() != file_error::kOk) return 0;
    uint32_t valid = lastTransferCount();
    if (valid == 0) break;
    ++count;
    if (std::memchr(buffer, memo::kEndOfText, valid) != nullptr) break;
    if (valid < memo::kBlockSize) break;
  }
  return count;
}

void Dbase3MemoFile::EndText() {
  const uint8_t end[memo::kDbase3EndTextSize] = {memo::kEndOfText, memo::kEndOfText};
  BufferBytes(end, sizeof end);
}

bool Dbase3MemoFile::StartRead(const uint8_t* /*firstBlock*/, size_t* textStart,
                               uint64_t* textLength) {
  // The text starts with the block and runs to its 0x1A.
  *textStart = 0;
  *textLength = UINT64_MAX;
  return true;
}

}  // namespace k8
