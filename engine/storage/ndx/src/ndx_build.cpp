// NdxIndex: emptying the file and writing a whole tree bottom-up from a sorted key stream.
#include <algorithm>
#include <cstring>

#include "frame/notify.h"
#include "frame/session.h"
#include "storage/byte_order.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/ndx_index.h"

namespace k8 {
namespace {

constexpr size_t kBuildBufferSize = 16384;

// One level of the tree as it is written: nodes are filled in order into the 16384-byte build
// buffer, which goes to the file whenever it is full. Every node written hands {its block, its
// last key} to the level above.
class LevelWriter {
 public:
  struct Upper {
    uint32_t block;
    std::string key;
  };

  LevelWriter(NdxIndex& index, bool leafLevel, uint32_t firstBlock, Session* session)
      : index_(index),
        leaf_(leafLevel),
        entrySize_(index.entrySize()),
        keyLength_(index.keyLength()),
        perNode_(leafLevel ? index.maxKeys() : index.maxKeys() + 1),
        block_(firstBlock),
        bufferBlock_(firstBlock),
        session_(session),
        buffer_(kBuildBufferSize, 0) {}

  bool Add(uint32_t child, int32_t record, std::string_view key) {
    uint8_t* node = &buffer_[fill_];
    size_t offset = ndx::kEntriesOffset + static_cast<size_t>(entries_) * entrySize_;
    size_t keyBytes = std::min<size_t>(key.size(), keyLength_);
    if (offset + entrySize_ <= ndx::kBlockSize) {
      uint8_t* entry = node + offset;
      WriteLE32(entry + ndx::kEntryChildOffset, child);
      WriteLE32(entry + ndx::kEntryRecordOffset, static_cast<uint32_t>(record));
      std::memcpy(entry + ndx::kEntryKeyOffset, key.data(), keyBytes);
    } else if (offset < ndx::kBlockSize) {
      // The extra pointer of a full interior node: only the bytes inside the block are kept.
      std::vector<uint8_t> entry(entrySize_, 0);
      WriteLE32(&entry[ndx::kEntryChildOffset], child);
      WriteLE32(&entry[ndx::kEntryRecordOffset], static_cast<uint32_t>(record));
      std::memcpy(&entry[ndx::kEntryKeyOffset], key.data(), keyBytes);
      std::memcpy(node + offset, entry.data(), ndx::kBlockSize - offset);
    }
    ++entries_;
    ++received_;
    lastKey_.assign(key.data(), std::min<size_t>(key.size(), keyLength_));
    index_.BuildProgress(static_cast<int32_t>(received_));
    if (entries_ == perNode_) return EndNode();
    return true;
  }

  // Writes the last, partly filled node and what remains in the buffer.
  bool Finish() {
    if (entries_ > 0 && !EndNode()) return false;
    return WriteBuffer();
  }

  size_t received() const { return received_; }
  std::vector<Upper>& upper() { return upper_; }

 private:
  bool EndNode() {
    uint16_t keys = static_cast<uint16_t>(leaf_ ? entries_ : entries_ - 1);
    WriteLE16(&buffer_[fill_ + ndx::kKeyCountOffset], keys);
    upper_.push_back(Upper{block_, lastKey_});
    ++block_;
    entries_ = 0;
    fill_ += ndx::kBlockSize;
    if (session_ != nullptr) KeepAlive(*session_);
    return fill_ < kBuildBufferSize || WriteBuffer();
  }

  bool WriteBuffer() {
    if (fill_ == 0) return true;
    index_.WriteAt(bufferBlock_ * static_cast<uint32_t>(ndx::kBlockSize), buffer_.data(),
                   static_cast<uint32_t>(fill_));
    bufferBlock_ = block_;
    std::fill(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(fill_), 0);
    fill_ = 0;
    return index_.error() == file_error::kOk;
  }

  NdxIndex& index_;
  bool leaf_;
  uint16_t entrySize_;
  uint16_t keyLength_;
  int perNode_;
  uint32_t block_;        // of the node being filled
  uint32_t bufferBlock_;  // of the first node in the buffer
  Session* session_;
  std::vector<uint8_t> buffer_;
  size_t fill_ = 0;
  int entries_ = 0;
  size_t received_ = 0;
  std::string lastKey_;
  std::vector<Upper> upper_;
};

}  // namespace

void NdxIndex::ResetToEmpty() {
  root_ = ndx::kFirstNodeBlock;
  if (!WriteHeader(ndx::kFirstNodeBlock + 1)) return;
  ClearPosition();
  std::array<uint8_t, ndx::kBlockSize> emptyLeaf{};
  WriteAt(ndx::kFirstNodeBlock * ndx::kBlockSize, emptyLeaf.data(), ndx::kBlockSize);
  if (error() == file_error::kOk) Truncate((ndx::kFirstNodeBlock + 1) * ndx::kBlockSize);
  blockCount_ = ndx::kFirstNodeBlock + 1;
  damaged_ = false;
  if (!CheckHeader()) ReportDamage(ndx_error::kAtHeader);
}

void NdxIndex::Build(KeySort& sort, bool leafLevel) {
  NoteRewritten();
  ClearError();
  if (!headerRead_ || damaged_) {
    ReadAt(0, header_.data(), ndx::kBlockSize);  // an unopened file fails with its message
    if (damaged_) SetErrorCode(ndx_error::kDamaged);
    return;
  }
  uint8_t writeThrough = writeThroughMode();
  // The tree is flushed once, when it is complete.
  SetWriteThrough(write_through::kNone);
  Session* session = FindSession(userHandle());
  bool ok = true;
  if (leafLevel) {
    // Re-reading block 0 puts the writing at block 1, over the empty leaf of a new file.
    ReadAt(0, header_.data(), ndx::kBlockSize);
    ok = error() == file_error::kOk;
  }
  std::vector<LevelWriter::Upper> upper;
  size_t received = 0;
  if (ok) {
    uint32_t first = leafLevel ? ndx::kFirstNodeBlock : blockCount_;
    LevelWriter level(*this, leafLevel, first, session);
    int32_t record = 0;
    std::string_view key;
    if (sort.Finish()) {
      while (ok && sort.Next(&record, &key)) {
        ok = leafLevel ? level.Add(0, record, key)
                       : level.Add(static_cast<uint32_t>(record), 0, key);
      }
    }
    ok = ok && !sort.failed() && level.Finish();
    received = level.received();
    upper = std::move(level.upper());
  }
  // Levels above: each node takes one entry more, the extra pointer.
  while (ok && received > maxKeys_) {
    uint32_t size = FileSize();
    ok = error() == file_error::kOk;
    if (!ok) break;
    LevelWriter level(*this, false, size / ndx::kBlockSize, session);
    for (const LevelWriter::Upper& entry : upper) {
      if (!(ok = level.Add(entry.block, 0, entry.key))) break;
    }
    ok = ok && level.Finish();
    received = level.received();
    upper = std::move(level.upper());
  }
  if (leafLevel) {
    sort.Destroy();
    if (ok) {
      uint32_t size = FileSize();
      ok = error() == file_error::kOk;
      if (ok) {
        blockCount_ = size / ndx::kBlockSize;
        root_ = blockCount_ - 1;  // the last block written: the top node
        ok = WriteHeader(blockCount_);
      }
      ClearPosition();
    }
  }
  SetWriteThrough(writeThrough);
  if (ok && writeThrough == write_through::kEveryWrite) Flush();
}

}  // namespace k8
