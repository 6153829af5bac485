/*
 * Stores values as runs of fixed-size blocks in a file beside the table, and hands back a small
 * reference that the table keeps in a field. AddData appends a value's blocks and fills a
 * BinaryReference; Encode and Decode turn that reference into field bytes and back, and ReadData
 * follows the blocks from it. The header, with its automatic key counter, is held in memory:
 * Create and ReadHeader fill it, and counter changes reach the file only through WriteHeader. Each
 * file operation opens its own handle, and failures add a message for the user and return false.
 */
#include "storage/binary_file.h"

#include <algorithm>
#include <cstring>

#include "frame/engine_state.h"
#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "storage/byte_order.h"
#include "storage/file_names.h"

namespace k8 {
namespace {

namespace dos = platform::dos;

constexpr const char* kBinaryExtension = ".DBB";
// Written to both unused header words and to the end-mark word of every data block.
constexpr uint16_t kMinusOne = 0xFFFF;
// AddData wants this much more free space than the value takes.
constexpr uint64_t kFreeSpaceMargin = 1000;
// DosFileSize reports sizes in 32 bits, so the file must not grow past this position.
constexpr uint64_t kMaxPosition = 0xFFFFFFFF;

constexpr const char* kFullPathRequired = "Full path required in BinFile.AddData.";
constexpr const char* kInvalidPath = "Invalid path required in BinFile.AddData.";
constexpr const char* kDiskFull = "Disk full.";
constexpr const char* kCreateError = "File error creating binary file.";
constexpr const char* kCreateDiskFull = "File error creating binary file - disk full.";
constexpr const char* kMissingFile = "Missing binary file.";
constexpr const char* kReadError = "File error reading binary file.";
constexpr const char* kWriteError = "File error writing binary file.";
constexpr const char* kWriteDiskFull = "File error writing binary file - disk full.";
constexpr const char* kUnreachableBlocks = "Unreachable blocks in binary file.";
constexpr const char* kUnexpectedEnd = "Unexpected end of blocks in binary file.";
constexpr const char* kSeekError = "Seek error reading binary file.";

// Closes the handle when the routine is over.
class OpenFile {
 public:
  // Handle 0 means nothing was opened, so a failed open leaves nothing to close. Copying is
  // deleted because two owners would close the same handle twice.
  OpenFile() = default;
  ~OpenFile() {
    if (handle_ != 0) platform::DosClose(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  platform::DosHandle* out() { return &handle_; }
  platform::DosHandle get() const { return handle_; }

 private:
  platform::DosHandle handle_ = 0;
};

// DOS can report success yet write fewer bytes when the disk is full, so the count is compared as
// well as the result code.
bool WriteAll(platform::DosHandle handle, const uint8_t* bytes, uint32_t count) {
  uint32_t done = 0;
  return platform::DosWrite(handle, bytes, count, &done) == dos::kOk && done == count;
}

// Reaching the end of the file early counts as a failure, so callers never work on a partly filled
// buffer.
bool ReadAll(platform::DosHandle handle, uint8_t* bytes, uint32_t count) {
  uint32_t done = 0;
  return platform::DosRead(handle, bytes, count, &done) == dos::kOk && done == count;
}

// Computed in 64 bits so that a large block number gives a large position instead of wrapping to a
// small one. The block must not be negative; SeekToBlock checks that first.
uint64_t BlockPosition(int64_t block) {
  return binary::kHeaderSize + static_cast<uint64_t>(block) * binary::kBlockSize;
}

bool SeekToBlock(platform::DosHandle handle, int64_t block) {
  if (block < 0) return false;
  return platform::DosSeek(handle, static_cast<int64_t>(BlockPosition(block)),
                           platform::SeekFrom::kBegin, nullptr) == dos::kOk;
}

}  // namespace

std::string BinaryReference::Encode() const {
  uint8_t bytes[binary::kReferenceSize];
  WriteLE32(bytes + binary::kFirstBlockOffset, firstBlock);
  WriteLE32(bytes + binary::kLastBlockOffset, lastBlock);
  WriteLE32(bytes + binary::kLengthOffset, length);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A field of the wrong size or one filled with spaces holds no reference. Zero bytes are not
// spaces, so they decode to a reference of length 0.
std::optional<BinaryReference> BinaryReference::Decode(std::string_view field) {
  if (field.size() != binary::kReferenceSize) return std::nullopt;
  if (field.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(field.data());
  return BinaryReference{ReadLE32(bytes + binary::kFirstBlockOffset),
                         ReadLE32(bytes + binary::kLastBlockOffset),
                         ReadLE32(bytes + binary::kLengthOffset)};
}

// Answers from the field alone, without opening the file. No reference and an empty value both
// give 0.
uint32_t BinaryLength(std::string_view field) {
  std::optional<BinaryReference> reference = BinaryReference::Decode(field);
  return reference ? reference->length : 0;
}

BinaryFile::BinaryFile(HANDLE16 user, std::string_view tableFileName)
    : user_(user), fileName_(CompanionPath(tableFileName, kBinaryExtension)) {}

void BinaryFile::Message(std::string_view text) const { AddMessage(user_, text); }

uint32_t BinaryFile::autoKeyCounter() const { return ReadLE32(&header_[binary::kAutoKeyOffset]); }

void BinaryFile::SetAutoKeyCounter(uint32_t value) {
  WriteLE32(&header_[binary::kAutoKeyOffset], value);
}

// The counter holds the last key given out: with 41 stored, this returns 42 and stores 42. The new
// value is lost unless WriteHeader follows.
uint32_t BinaryFile::TakeNextAutoKey() {
  uint32_t next = autoKeyCounter() + 1;
  SetAutoKeyCounter(next);
  return next;
}

bool BinaryFile::Create(uint32_t autoKeyCounter) {
  header_.fill(0);
  SetAutoKeyCounter(autoKeyCounter);
  WriteLE16(&header_[binary::kUnusedWord1Offset], kMinusOne);
  WriteLE16(&header_[binary::kUnusedWord2Offset], kMinusOne);
  OpenFile file;
  if (platform::DosCreate(fileName_, 0, file.out(), kOpenModeReadWrite) != dos::kOk) {
    Message(kCreateError);
    return false;
  }
  if (!WriteAll(file.get(), header_.data(), binary::kHeaderSize)) {
    Message(kCreateDiskFull);
    return false;
  }
  return true;
}

bool BinaryFile::ReadHeader() {
  OpenFile file;
  if (platform::DosOpen(fileName_, Engine().defaultOpenMode, file.out()) != dos::kOk) {
    Message(kMissingFile);
    return false;
  }
  // Read into a local array first, so that a failed read leaves the header in memory as it was.
  std::array<uint8_t, binary::kHeaderSize> bytes{};
  if (!ReadAll(file.get(), bytes.data(), binary::kHeaderSize)) {
    Message(kReadError);
    return false;
  }
  header_ = bytes;
  return true;
}

bool BinaryFile::WriteHeader() {
  OpenFile file;
  if (platform::DosOpen(fileName_, Engine().defaultOpenMode, file.out()) != dos::kOk) {
    Message(kMissingFile);
    return false;
  }
  // A newly opened handle stands at position 0, where the header lies, so no seek is needed; the
  // data blocks are untouched.
  if (!WriteAll(file.get(), header_.data(), binary::kHeaderSize)) {
    Message(kWriteDiskFull);
    return false;
  }
  return true;
}

bool BinaryFile::AddData(const void* data, uint32_t length, BinaryReference* reference) {
  if (DirectoryPart(fileName_).empty()) {
    Message(kFullPathRequired);
    return false;
  }
  uint64_t freeBytes = platform::DiskFreeBytes(fileName_);
  if (freeBytes == 0) {
    Message(kInvalidPath);
    return false;
  }
  // The sum is 64-bit and cannot wrap. A value of 5000 bytes needs at least 6001 bytes free.
  if (freeBytes <= length + kFreeSpaceMargin) {
    Message(kDiskFull);
    return false;
  }
  OpenFile file;
  uint32_t size = 0;
  if (platform::DosOpen(fileName_, Engine().defaultOpenMode, file.out()) != dos::kOk ||
      platform::DosFileSize(file.get(), &size) != dos::kOk || size < binary::kHeaderSize) {
    Message(kWriteError);
    return false;
  }
  // A partial block at the end (left by a failed write) is overwritten, so that every value
  // starts on its block's boundary.
  uint32_t first = (size - binary::kHeaderSize) / binary::kBlockSize;
  // Rounds up: a value one byte longer than kDataSize takes two blocks. An empty value takes none,
  // and the loop below then writes nothing.
  uint32_t blocks =
      static_cast<uint32_t>((static_cast<uint64_t>(length) + binary::kDataSize - 1) /
                            binary::kDataSize);
  // Tests the position just past the last new block, before anything is written.
  if (BlockPosition(static_cast<int64_t>(first) + blocks) > kMaxPosition) {
    Message(kWriteDiskFull);
    return false;
  }
  // Only the first block needs a seek; each write leaves the position at the start of the next
  // block.
  if (!SeekToBlock(file.get(), first)) {
    Message(kWriteError);
    return false;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  uint8_t block[binary::kBlockSize];
  for (uint32_t i = 0; i < blocks; ++i) {
    size_t offset = static_cast<size_t>(i) * binary::kDataSize;
    size_t part = std::min<size_t>(binary::kDataSize, length - offset);
    // Clears what the previous pass left, so that a short last part is followed by zeros.
    std::memset(block, 0, sizeof block);
    std::memcpy(block, bytes + offset, part);
    bool last = i + 1 == blocks;
    WriteLE16(block + binary::kTrailerOffset,
              static_cast<uint16_t>(last ? binary::kLastBlock : binary::kContinues));
    WriteLE16(block + binary::kEndMarkOffset, kMinusOne);
    if (!WriteAll(file.get(), block, binary::kBlockSize)) {
      Message(kWriteDiskFull);
      return false;
    }
  }
  // Set only after every block is written, so a failed call leaves the caller's reference
  // unchanged. With first 3 and two blocks, it holds blocks 3 and 4.
  if (reference != nullptr) *reference = BinaryReference{first, first + blocks - 1, length};
  return true;
}

bool BinaryFile::ReadData(const BinaryReference& reference, std::vector<uint8_t>* data) {
  std::vector<uint8_t> value;
  OpenFile file;
  uint32_t size = 0;
  if (platform::DosOpen(fileName_, Engine().defaultOpenMode, file.out()) != dos::kOk ||
      platform::DosFileSize(file.get(), &size) != dos::kOk) {
    Message(kReadError);
    return false;
  }
  uint64_t fileBlocks = size < binary::kHeaderSize ? 0 : (size - binary::kHeaderSize) / binary::kBlockSize;
  // Rejects a length that the file's whole blocks could not hold, before that length is used to
  // reserve memory.
  if (reference.length > fileBlocks * binary::kDataSize) {
    Message(kReadError);
    return false;
  }
  if (reference.length > 0 && !SeekToBlock(file.get(), reference.firstBlock)) {
    Message(kReadError);
    return false;
  }
  // The walk is steered by the first block, the trailers and the length; the reference's lastBlock
  // is not consulted. Each pass adds at least one byte, so even trailers that form a loop cannot
  // keep it running.
  value.reserve(reference.length);
  uint8_t block[binary::kBlockSize];
  while (value.size() < reference.length) {
    if (!ReadAll(file.get(), block, binary::kBlockSize)) {
      Message(kReadError);
      return false;
    }
    size_t part = std::min<size_t>(binary::kDataSize, reference.length - value.size());
    value.insert(value.end(), block, block + part);
    // Read as signed 16-bit, so a trailer can name blocks only up to 32767; SeekToBlock refuses
    // negative numbers.
    int16_t trailer = static_cast<int16_t>(ReadLE16(block + binary::kTrailerOffset));
    int16_t endMark = static_cast<int16_t>(ReadLE16(block + binary::kEndMarkOffset));
    if (value.size() == reference.length) {
      // The length must run out exactly in a block marked as last, with its end mark intact;
      // otherwise the reference and the blocks disagree.
      if (trailer != binary::kLastBlock || endMark != binary::kLastBlock) {
        Message(kUnreachableBlocks);
        return false;
      }
      break;
    }
    if (trailer == binary::kContinues) continue;  // the next block of the file
    if (trailer == binary::kLastBlock) {
      Message(kUnexpectedEnd);
      return false;
    }
    // Any other trailer is the number of the block to continue at.
    if (!SeekToBlock(file.get(), trailer)) {
      Message(kSeekError);
      return false;
    }
  }
  // The caller's vector is replaced only after the whole value was read and checked.
  if (data != nullptr) *data = std::move(value);
  return true;
}

}  // namespace k8
