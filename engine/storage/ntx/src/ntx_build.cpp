// NtxIndex: emptying the file and writing a whole tree bottom-up from entries in key order.
#include <algorithm>
#include <cstring>

#include "frame/notify.h"
#include "frame/session.h"
#include "storage/byte_order.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/ntx_index.h"

namespace k8 {
namespace {

constexpr size_t kBuildBufferSize = 16384;

// How many pages a level of n entries takes with at most m items a page: the entry after each
// page but the last goes up a level, so p pages keep n - (p - 1) entries. p follows from
// p := (n - p + 1) div m + 1 (with one entry more counted at the leaf level), repeated until it
// no longer changes; where it swings between two values the larger is taken, and it grows
// until the entries that stay fit.
size_t PageCount(size_t n, size_t m, bool leaf) {
  if (n <= m) return 1;
  const size_t counted = leaf ? n + 1 : n;
  size_t p = 1;
  size_t before = 0;
  for (int round = 0; round < 64; ++round) {
    size_t next = (counted + 1 > p ? counted + 1 - p : 0) / m + 1;
    if (next == p) break;
    if (next == before) {
      p = std::max(p, next);
      break;
    }
    before = p;
    p = next;
  }
  while (n + 1 - p > m * p) ++p;
  return p;
}

// One level of the tree as it is written: pages filled in order into the 16384-byte build
// buffer, which goes to the file whenever it is full. The entries that stay are spread so that
// the pages differ by at most one item; the entry after each page but the last goes up, with
// that page as its left pointer.
class LevelWriter {
 public:
  LevelWriter(NtxIndex& index, size_t entries, bool leaf, uint32_t firstPage, Session* session)
      : index_(index),
        maxItems_(index.maxItems()),
        itemSize_(index.itemSize()),
        keySize_(index.keySize()),
        pages_(PageCount(entries, index.maxItems(), leaf)),
        firstPage_(firstPage),
        session_(session),
        buffer_(kBuildBufferSize, 0),
        blank_(ntx::kPageSize, 0) {
    size_t staying = entries - (pages_ - 1);
    base_ = staying / pages_;
    larger_ = staying % pages_;
    for (size_t i = 0; i <= maxItems_; ++i) {
      WriteLE16(&blank_[ntx::kItemOffsetsOffset + 2 * i],
                static_cast<uint16_t>(ntx::ItemOffset(maxItems_, itemSize_, i)));
    }
    StartPage();
  }

  bool Add(uint32_t left, int32_t record, std::string_view key) {
    ++received_;
    index_.BuildProgress(static_cast<int32_t>(received_));
    if (inPage_ == PageItems(page_)) {
      // The entry after a full page goes up; its left subtree is that page.
      upper_.push_back(NtxItem{PageOffset(page_), record, std::string(key.substr(0, keySize_))});
      return EndPage(left);
    }
    PutItem(inPage_++, left, record, key);
    return true;
  }

  // Writes the last page, with tail (the last page of the level below) as its extra pointer,
  // and what remains in the buffer.
  bool Finish(uint32_t tail) { return EndPage(tail) && WriteBuffer(); }

  // The entries for the level above, and the last page of this one.
  std::vector<NtxItem>& upper() { return upper_; }
  uint32_t lastPage() const { return PageOffset(pages_ - 1); }
  uint32_t end() const { return PageOffset(pages_); }

 private:
  size_t PageItems(size_t page) const { return base_ + (page < larger_ ? 1 : 0); }
  uint32_t PageOffset(size_t page) const {
    return firstPage_ + static_cast<uint32_t>(page * ntx::kPageSize);
  }
  uint8_t* Page() { return &buffer_[fill_]; }

  void StartPage() {
    std::memcpy(Page(), blank_.data(), ntx::kPageSize);
    inPage_ = 0;
  }

  void PutItem(size_t i, uint32_t left, int32_t record, std::string_view key) {
    uint8_t* at = Page() + ntx::ItemOffset(maxItems_, itemSize_, i);
    WriteLE32(at + ntx::kItemLeftOffset, left);
    WriteLE32(at + ntx::kItemRecordOffset, static_cast<uint32_t>(record));
    if (!key.empty()) {
      std::memcpy(at + ntx::kItemKeyOffset, key.data(), std::min<size_t>(key.size(), keySize_));
    }
  }

  bool EndPage(uint32_t extra) {
    WriteLE16(Page() + ntx::kItemCountOffset, static_cast<uint16_t>(inPage_));
    if (extra != 0) PutItem(inPage_, extra, 0, {});
    ++page_;
    fill_ += ntx::kPageSize;
    if (session_ != nullptr) KeepAlive(*session_);
    if (fill_ == kBuildBufferSize && !WriteBuffer()) return false;
    if (page_ < pages_) StartPage();
    return true;
  }

  bool WriteBuffer() {
    if (fill_ == 0) return true;
    index_.WriteAt(bufferPage_, buffer_.data(), static_cast<uint32_t>(fill_));
    bufferPage_ = PageOffset(page_);
    fill_ = 0;
    return index_.error() == file_error::kOk;
  }

  NtxIndex& index_;
  uint16_t maxItems_;
  uint16_t itemSize_;
  uint16_t keySize_;
  size_t pages_;
  uint32_t firstPage_;
  Session* session_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> blank_;  // a page without items: the canonical offsets, zeros
  size_t base_ = 0;
  size_t larger_ = 0;
  size_t page_ = 0;
  size_t inPage_ = 0;
  size_t fill_ = 0;
  uint32_t bufferPage_ = firstPage_;
  size_t received_ = 0;
  std::vector<NtxItem> upper_;
};

// The levels above the leaves, each from the entries the one below sent up. The root and the
// end of the last page written.
bool WriteUpperLevels(NtxIndex& index, LevelWriter& leaves, Session* session, uint32_t* root,
                      uint32_t* end) {
  std::vector<NtxItem> upper = std::move(leaves.upper());
  uint32_t tail = leaves.lastPage();
  uint32_t next = leaves.end();
  while (!upper.empty()) {
    LevelWriter level(index, upper.size(), false, next, session);
    for (const NtxItem& entry : upper) {
      if (!level.Add(entry.left, entry.record, entry.key)) return false;
    }
    if (!level.Finish(tail)) return false;
    upper = std::move(level.upper());
    tail = level.lastPage();
    next = level.end();
  }
  *root = tail;  // the last page written: the top of the tree
  *end = next;
  return true;
}

}  // namespace

void NtxIndex::ResetToEmpty() {
  root_ = ntx::kFirstPage;
  damaged_ = false;
  if (!WriteHeader()) return;
  ClearPosition();
  fileEnd_ = ntx::kFirstPage + ntx::kPageSize;
  if (WritePage(NtxPage(ntx::kFirstPage, keySize_))) Truncate(fileEnd_);
  if (!CheckHeader()) ReportDamage(ntx_error::kAtHeader);
}

bool NtxIndex::WriteTree(const std::vector<NtxItem>& entries, uint32_t first,
                         uint32_t* rootOffset) {
  Session* session = FindSession(userHandle());
  LevelWriter leaves(*this, entries.size(), true, first, session);
  for (const NtxItem& entry : entries) {
    if (!leaves.Add(0, entry.record, entry.key)) return false;
  }
  return leaves.Finish(0) && WriteUpperLevels(*this, leaves, session, rootOffset, &fileEnd_);
}

void NtxIndex::Build(KeySort& sort, bool leafLevel) {
  NoteRewritten();
  ClearError();
  if (!headerRead_ || damaged_) {
    ReadAt(0, header_.data(), ntx::kPageSize);  // an unopened file fails with its message
    if (damaged_) SetErrorCode(ntx_error::kDamaged);
    return;
  }
  uint8_t writeThrough = writeThroughMode();
  // The tree is flushed once, when it is complete.
  SetWriteThrough(write_through::kNone);
  Session* session = FindSession(userHandle());
  uint32_t first = leafLevel ? ntx::kFirstPage : AppendPage();
  bool ok = sort.Finish();
  uint32_t root = 0;
  uint32_t end = 0;
  if (ok) {
    // The leaf level streams from the sort; the levels above are small and kept in memory.
    LevelWriter leaves(*this, sort.count(), true, first, session);
    int32_t record = 0;
    std::string_view key;
    while (ok && sort.Next(&record, &key)) ok = leaves.Add(0, record, key);
    ok = ok && !sort.failed() && leaves.Finish(0) &&
         WriteUpperLevels(*this, leaves, session, &root, &end);
  }
  sort.Destroy();
  if (ok) {
    fileEnd_ = end;
    root_ = root;
    ok = WriteHeader();
    ClearPosition();
  }
  SetWriteThrough(writeThrough);
  if (ok && writeThrough == write_through::kEveryWrite) Flush();
}

}  // namespace k8
