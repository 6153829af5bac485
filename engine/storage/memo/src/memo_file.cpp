// What both memo forms share: construction, open and close, the line list, reading a memo
// through the line reader and writing one through the block buffer.
#include "storage/memo_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "storage/byte_order.h"
#include "storage/dbf_format.h"
#include "storage/file_names.h"
#include "storage/storage_state.h"

namespace k8 {
namespace {

constexpr uint16_t kBlockRecordSize = memo::kBlockSize;
// The largest sum of line lengths a memo may have: its blocks must stay within 32-bit
// positions and its dBase IV stored length within 32 bits.
constexpr uint64_t kMaxStoredBytes =
    static_cast<uint64_t>(MemoFile::kMaxBlocks - 2) * memo::kBlockSize;

// The product is 32-bit and would wrap for a large block number, so ReadBlock, ReadInBlock and
// WriteInBlock test the number against kMaxBlocks before they come here.
uint32_t BlockPosition(uint32_t block) { return block * static_cast<uint32_t>(memo::kBlockSize); }

}  // namespace

MemoFile::MemoFile(std::string_view path) : PhysicalFile(path, kOpenMode) {}

// Picks the memo form from the table's version byte; a version other than these two has no memo
// and gives nullptr. A missing file still gives an object, in state kMissing and with the error
// reported, so callers have to look at the state or error as well as the pointer.
std::unique_ptr<MemoFile> MemoFile::Construct(std::string_view tableFile, uint8_t version) {
  std::string path = CompanionPath(tableFile, ".DBT");
  std::unique_ptr<MemoFile> file;
  if (version == dbf::kVersionDbase3Memo) {
    file = std::make_unique<Dbase3MemoFile>(path);
  } else if (version == dbf::kVersionDbase4Memo) {
    file = std::make_unique<Dbase4MemoFile>(path);
  } else {
    return nullptr;
  }
  file->version_ = version;
  file->lineWidth_ = kInitialLineWidth;
  if (file->exists()) {
    file->state_ = MemoState::kClosed;
  } else {
    file->state_ = MemoState::kMissing;
    file->Error(memo_error::kMissingFile, memo_error::kAtConstruction);
  }
  return file;
}

MemoFile::~MemoFile() { MemoFile::Done(); }

// Runs once: the destructor calls it again after an explicit Done, and memoDone_ turns that second
// call into nothing.
void MemoFile::Done() {
  if (memoDone_) return;
  memoDone_ = true;
  Close();
  PhysicalFile::Done();
}

void MemoFile::Close() {
  lines_.Clear();
  PhysicalFile::Close();
  state_ = MemoState::kClosed;
}

// Does nothing when already open. A failed open leaves the state as it was, so the next call tries
// again.
void MemoFile::OpenMemo() {
  if (state_ == MemoState::kOpen) return;
  Open(kBlockRecordSize);
  if (error() != file_error::kOk) return;
  state_ = MemoState::kOpen;
}

void MemoFile::SetLineWidth(uint16_t width) { lineWidth_ = width; }

void MemoFile::ClearLines() { lines_.Clear(); }

// Returns a copy of the line's text and leaves its marker in lastLineMarker_. A negative or too
// large index gives an empty string and marker 0.
std::string MemoFile::GetLine(int32_t line) {
  const MemoLine* found = line < 0 ? nullptr : lines_.At(static_cast<size_t>(line));
  if (found == nullptr) {
    lastLineMarker_ = 0;
    return std::string();
  }
  lastLineMarker_ = found->marker;
  return found->text;
}

void MemoFile::PutLine(int16_t line, std::string_view text) { lines_.Put(line, text); }

size_t MemoFile::LineCount() const { return lines_.Count(); }

// The error code is set after the report, because the callers learn of the damage by testing
// error().
void MemoFile::Damaged(uint16_t location) {
  Error(memo_error::kDamaged, location);
  SetErrorCode(memo_error::kDamaged);
}

// Gives the block count of the file rounded down and rounded up: a file of three full blocks and
// one more byte gives 3 and 4. The rounding up is done in 64 bits, since the added block size
// could carry a size near the 32-bit limit past it.
bool MemoFile::FileBlocks(uint32_t* whole, uint32_t* any) {
  uint32_t size = FileSize();
  if (error() != file_error::kOk) return false;
  *whole = size / memo::kBlockSize;
  *any = static_cast<uint32_t>((static_cast<uint64_t>(size) + memo::kBlockSize - 1) /
                               memo::kBlockSize);
  return true;
}

// Accepts a block cut short by the end of the file and reports its length in valid; only a block
// with no bytes at all is damage.
bool MemoFile::ReadBlock(uint32_t block, uint8_t* buffer, size_t* valid) {
  if (block >= kMaxBlocks) {
    Damaged(memo_error::kAtReadBlock);
    return false;
  }
  ReadAt(BlockPosition(block), buffer, memo::kBlockSize);
  if (error() != file_error::kOk) return false;
  *valid = lastTransferCount();
  if (*valid == 0) {
    Damaged(memo_error::kAtReadBlock);
    return false;
  }
  // The buffer is reused from block to block, so without this the tail of a short block would
  // still show bytes of the one before.
  std::fill(buffer + *valid, buffer + memo::kBlockSize, uint8_t{0});
  return true;
}

// Unlike ReadBlock, a short read is damage here, reported at the caller's location. The offset is
// not compared with the block size.
bool MemoFile::ReadInBlock(uint32_t block, size_t offset, uint8_t* bytes, size_t count,
                           uint16_t location) {
  if (block >= kMaxBlocks) {
    Damaged(location);
    return false;
  }
  ReadAt(BlockPosition(block) + static_cast<uint32_t>(offset), bytes,
         static_cast<uint32_t>(count));
  if (error() != file_error::kOk) return false;
  if (lastTransferCount() < count) {
    Damaged(location);
    return false;
  }
  return true;
}

bool MemoFile::WriteInBlock(uint32_t block, const uint8_t* bytes, size_t count) {
  if (block >= kMaxBlocks) {
    Damaged(memo_error::kAtFreeBlocks);
    return false;
  }
  WriteAt(BlockPosition(block), bytes, static_cast<uint32_t>(count));
  return error() == file_error::kOk;
}

bool MemoFile::ReadNextFree(uint32_t* value) {
  uint8_t bytes[memo::kNextFreeSize];
  if (!ReadInBlock(0, memo::kNextFreeOffset, bytes, sizeof bytes, memo_error::kAtFreeBlocks)) {
    return false;
  }
  *value = ReadLE32(bytes);
  return true;
}

bool MemoFile::WriteNextFree(uint32_t value) {
  // WriteInBlock takes no offset and starts at the beginning of the block, which is right only
  // while the number lies at offset 0.
  static_assert(memo::kNextFreeOffset == 0);
  uint8_t bytes[memo::kNextFreeSize];
  WriteLE32(bytes, value);
  return WriteInBlock(0, bytes, sizeof bytes);
}

// Fills the line list from the blocks starting at block. StartRead, the part of each memo form,
// says where the text begins in the first block and how many bytes may follow. After damage or a
// read failure the list is empty, never half a memo.
void MemoFile::ReadMemo(uint32_t block) {
  ClearLines();
  ClearError();
  memoBlock_ = block;
  // Block 0 stands for a field without a memo: an empty list and no error.
  if (block == 0) return;
  std::array<uint8_t, memo::kBlockSize> buffer{};
  size_t valid = 0;
  if (!ReadBlock(block, buffer.data(), &valid)) return;
  size_t offset = 0;
  uint64_t remaining = 0;
  if (!StartRead(buffer.data(), &offset, &remaining)) return;
  MemoLineReader reader(lines_, lineWidth_);
  uint32_t current = block;
  while (remaining > 0) {
    if (offset >= valid) {
      // After a partial last block the next one lies outside the file: damage.
      if (!ReadBlock(++current, buffer.data(), &valid)) {
        ClearLines();
        return;
      }
      offset = 0;
    }
    --remaining;
    // The end-of-text byte ends the memo even when remaining would allow more.
    if (!reader.Take(buffer[offset++])) break;
  }
  reader.Finish();
}

// Returns the block the table field should hold: 0 for an empty line list, oldBlock after a
// failure, otherwise the block the memo was written at. The line list is left as it is.
uint32_t MemoFile::WriteMemo(uint32_t oldBlock) {
  ClearError();
  memoBlock_ = oldBlock;
  uint64_t total = lines_.StoredSize();
  if (total == 0) return 0;
  // Checked before ReserveBlocks, so that the cast to 32 bits there loses nothing.
  if (total > kMaxStoredBytes) {
    Fail(file_error::kDiskWrite);
    return oldBlock;
  }
  ReserveBlocks(static_cast<uint32_t>(total));
  if (error() != file_error::kOk) return oldBlock;
  // Only the text goes out; the line markers are not written.
  for (const MemoLine& line : lines_.lines()) {
    BufferBytes(reinterpret_cast<const uint8_t*>(line.text.data()), line.text.size());
  }
  EndText();
  // Must come last, since the final, partly filled block is still in the buffer until then.
  FinishBlocks();
  if (error() != file_error::kOk) return oldBlock;
  return memoBlock_;
}

// Begins the output at memoBlock_, which must already be the block to write to. The header, at
// most one block long, takes the front of the first block and the text follows it.
void MemoFile::StartBlockBuffer(const uint8_t* header, size_t size) {
  blockBuffer_.fill(0);
  if (size > 0) std::memcpy(blockBuffer_.data(), header, size);
  blockFill_ = size;
  writeBlock_ = memoBlock_;
}

// Writes a block only once it is full. With 10 bytes of room left and 25 to add, 10 complete the
// block, which is written, and 15 wait in the emptied buffer.
void MemoFile::BufferBytes(const uint8_t* bytes, size_t count) {
  while (count > 0) {
    size_t part = std::min(count, memo::kBlockSize - blockFill_);
    std::memcpy(blockBuffer_.data() + blockFill_, bytes, part);
    blockFill_ += part;
    bytes += part;
    count -= part;
    if (blockFill_ < memo::kBlockSize) break;
    // After a failed write the rest is not written, so the failure stays in the error field.
    if (error() == file_error::kOk) {
      WriteAt(BlockPosition(writeBlock_), blockBuffer_.data(), memo::kBlockSize);
    }
    ++writeBlock_;
    blockBuffer_.fill(0);
    blockFill_ = 0;
  }
}

// Writes the buffered rest and zeros up to the end of the reserved blocks in one go. With
// memoBlock_ 10, blockCount_ 4 and writeBlock_ 12, blocks 12 and 13 are written. Text that filled
// its blocks exactly leaves nothing to do.
void MemoFile::FinishBlocks() {
  if (error() != file_error::kOk) return;
  uint32_t end = memoBlock_ + blockCount_;
  if (writeBlock_ >= end) return;
  std::vector<uint8_t> rest(static_cast<size_t>(end - writeBlock_) * memo::kBlockSize, 0);
  std::memcpy(rest.data(), blockBuffer_.data(), blockFill_);
  WriteAt(BlockPosition(writeBlock_), rest.data(), static_cast<uint32_t>(rest.size()));
  writeBlock_ = end;
  blockFill_ = 0;
}

std::unique_ptr<TableMemo> MakeTableMemo(std::string_view tableFile, uint8_t version) {
  return MemoFile::Construct(tableFile, version);
}

void InstallMemoFiles() { Storage().memoFactory = MakeTableMemo; }

}  // namespace k8
