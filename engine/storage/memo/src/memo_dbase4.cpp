// The dBase IV memo form: each memo starts with its mark and stored length, and released memos
// form a chain of free chunks from the header. The chain ends at the end mark, the value that
// equals the file's block count; a partial last block (from another program) may count or not.
#include "storage/byte_order.h"
#include "storage/memo_file.h"

namespace k8 {
namespace {

static_assert(memo::kNextFreeOffset == memo::kChunkNextOffset,
              "the header and a free chunk link to the next chunk at the same offset");

bool IsMemoInUse(const uint8_t* header) {
  return ReadLE16(header + memo::kMemoMarkOffset) == memo::kMemoInUseMark &&
         ReadLE16(header + memo::kTextStartOffset) == memo::kTextStart;
}

}  // namespace

uint32_t Dbase4MemoFile::CountBlocks(uint32_t block) {
  if (block == 0 || block >= kMaxBlocks) return 0;
  uint32_t whole = 0, any = 0;
  if (!FileBlocks(&whole, &any) || block >= any) return 0;
  uint8_t header[memo::kMemoHeaderSize];
  ReadAt(block * static_cast<uint32_t>(memo::kBlockSize), header, sizeof header);
  if (error() != file_error::kOk || lastTransferCount() < sizeof header) return 0;
  if (!IsMemoInUse(header)) return 0;
  uint32_t count = ReadLE32(header + memo::kStoredLengthOffset) / memo::kBlockSize + 1;
  return count <= any - block ? count : 0;
}

void Dbase4MemoFile::ReleaseBlocks(int32_t block) {
  if (block <= 0) return;
  uint32_t first = static_cast<uint32_t>(block);
  // Blocks that hold no memo in use (already free, or damaged) stay where they are.
  uint32_t count = CountBlocks(first);
  if (count == 0) return;
  uint32_t head = 0;
  if (!ReadNextFree(&head)) return;
  uint8_t chunk[memo::kChunkHeaderSize];
  WriteLE32(chunk + memo::kChunkNextOffset, head);
  WriteLE32(chunk + memo::kChunkSizeOffset, count);
  if (!WriteInBlock(first, chunk, sizeof chunk)) return;
  WriteNextFree(first);
}

void Dbase4MemoFile::ReserveBlocks(uint32_t bytes) {
  if (memoBlock() != 0) {
    ReleaseBlocks(static_cast<int32_t>(memoBlock()));
    if (error() != file_error::kOk) return;
  }
  uint32_t stored = bytes + memo::kMemoHeaderSize;
  uint32_t needed = stored / memo::kBlockSize + 1;
  uint32_t head = 0;
  if (!ReadNextFree(&head)) return;
  uint32_t whole = 0, any = 0;
  if (!FileBlocks(&whole, &any)) return;

  // link: the block whose first four bytes lead to `candidate` (0: the header).
  uint32_t link = 0;
  uint32_t candidate = head;
  uint8_t value[4];
  for (uint32_t visited = 0;; ++visited) {
    // A chain longer than the file's blocks loops.
    if (candidate == 0 || candidate > any || visited > any) {
      Damaged(memo_error::kAtFreeBlocks);
      return;
    }
    if (candidate >= whole) {  // the end mark: take blocks at the end of the file
      if (static_cast<uint64_t>(candidate) + needed > kMaxBlocks) {
        Fail(file_error::kDiskWrite);
        return;
      }
      WriteLE32(value, candidate + needed);
      if (!WriteInBlock(link, value, sizeof value)) return;
      break;
    }
    uint8_t chunk[memo::kChunkHeaderSize];
    if (!ReadInBlock(candidate, 0, chunk, sizeof chunk, memo_error::kAtFreeBlocks)) return;
    uint32_t next = ReadLE32(chunk + memo::kChunkNextOffset);
    uint32_t size = ReadLE32(chunk + memo::kChunkSizeOffset);
    if (size == 0 || size > any - candidate) {
      Damaged(memo_error::kAtFreeBlocks);
      return;
    }
    if (size >= needed) {
      uint32_t after = next;
      if (size > needed) {
        // The remaining blocks stay on the chain as a smaller chunk in the same place.
        after = candidate + needed;
        WriteLE32(chunk + memo::kChunkSizeOffset, size - needed);
        if (!WriteInBlock(after, chunk, sizeof chunk)) return;
      }
      WriteLE32(value, after);
      if (!WriteInBlock(link, value, sizeof value)) return;
      break;
    }
    link = candidate;
    candidate = next;
  }
  SetMemoBlock(candidate);
  SetBlockCount(needed);
  uint8_t header[memo::kMemoHeaderSize];
  WriteLE16(header + memo::kMemoMarkOffset, memo::kMemoInUseMark);
  WriteLE16(header + memo::kTextStartOffset, memo::kTextStart);
  WriteLE32(header + memo::kStoredLengthOffset, stored);
  StartBlockBuffer(header, sizeof header);
}

bool Dbase4MemoFile::StartRead(const uint8_t* firstBlock, size_t* textStart,
                               uint64_t* textLength) {
  uint32_t stored = ReadLE32(firstBlock + memo::kStoredLengthOffset);
  if (ReadLE16(firstBlock + memo::kMemoMarkOffset) != memo::kMemoInUseMark ||
      stored < memo::kMemoHeaderSize) {
    Damaged(memo_error::kAtStartRead);
    return false;
  }
  *textStart = memo::kMemoHeaderSize;
  *textLength = stored - memo::kMemoHeaderSize;
  return true;
}

}  // namespace k8
