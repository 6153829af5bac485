/*
 * Sorts fixed-length keys with their record numbers by an external merge sort. The calls go Add,
 * then Finish, then Next until it returns false. Add turns each key into a compact item and, when
 * the memory run is full, has that run sorted and written out. Finish sorts what is still in
 * memory and loads the head entry of each spilled run; Next then picks the first in order among
 * those heads and the memory run. A work-file failure sets failed_, which nothing here resets, and
 * from then on all three calls return false.
 */
#include "storage/ndx_sort.h"

#include <algorithm>
#include <cstring>

#include "frame/engine_state.h"
#include "storage/byte_order.h"
#include "storage/file_names.h"
#include "storage/key_forms.h"
#include "storage/physical_file.h"

namespace k8 {
namespace {

constexpr size_t kPageRecordBytes = 4;
constexpr size_t kPageLengthBytes = 1;
// Attempts at a work-file name before giving up on names that exist already.
constexpr int kWorkNameAttempts = 100;

// memcmp may return any int, and CompareEntries negates its result for a descending sort; -1, 0
// and 1 can be negated without overflow.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Eight key bytes as a number that orders as the bytes do.
uint64_t ReadBE64(const uint8_t* p) {
  // With the first byte in the top bits, an unsigned compare decides as memcmp would: 'A', 'B' and
  // six zeros give 0x4142000000000000, below 'B' and seven zeros at 0x4200000000000000.
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | p[i];
  return value;
}

// Undoes ReadBE64, so ItemKey gets the original key bytes back whatever the host's byte order.
void WriteBE64(uint8_t* p, uint64_t value) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(value);
    value >>= 8;
  }
}

}  // namespace

// A spilled run being read back: one page at a time.
struct KeySort::RunCursor {
  Run run;
  uint32_t delivered = 0;  // entries taken from this run
  std::vector<uint8_t> page;
  size_t inPage = 0;  // entries of the page not yet taken
  size_t offset = 0;  // of the next entry in the page
  // The next page to read, already one past the page held.
  uint32_t pageNumber = 0;
  // The head entry.
  int32_t record = 0;
  // Points into page, so it holds only until FillCursor reads the next page over it.
  const uint8_t* key = nullptr;
  // False before the first fill and once the run is used up; Next skips such cursors.
  bool live = false;
};

KeySort::KeySort(uint16_t keyLength, SortOrder order, SortKeyKind kind, std::string workDirectory,
                 size_t memoryLimit)
    : keyLength_(keyLength), order_(order), kind_(kind), workDirectory_(std::move(workDirectory)) {
  // A 30-byte text key keeps 24 bytes in the item and 6 in the arena; a text key of 24 bytes or
  // fewer has no tail.
  tailStart_ = NumberKeys() ? kNdxNumberKeyLength : kWords * sizeof(uint64_t);
  tailLength_ = keyLength_ > tailStart_ ? keyLength_ - tailStart_ : 0;
  size_t perEntry = sizeof(Item) + tailLength_;
  // At least one entry, so that Add has room after a spill however small the limit is.
  runCapacity_ = std::max<size_t>(1, memoryLimit / perEntry);
  // A 10-byte key makes 15-byte entries, 1092 to a page, and the last 4 bytes of the page stay
  // zero. Writing and reading both place entries by this count.
  entriesPerPage_ =
      std::max<size_t>(1, kSortPageSize / (keyLength_ + kPageRecordBytes + kPageLengthBytes));
  keyOut_.assign(keyLength_, 0);
  memoryKey_.assign(keyLength_, 0);
}

KeySort::~KeySort() { Destroy(); }

// A number key shorter than 8 bytes is treated as text, since the number code reads a full 8 bytes
// from the key.
bool KeySort::NumberKeys() const {
  return kind_ == SortKeyKind::kNdxNumber && keyLength_ >= kNdxNumberKeyLength;
}

// Reads up to keyLength_ bytes at key, so Add pads short keys first. The tail bytes are not copied
// here; Add appends them to the arena itself.
KeySort::Item KeySort::MakeItem(int32_t record, const uint8_t* key, uint32_t tail) const {
  Item item{{0, 0, 0}, record, tail};
  if (NumberKeys()) {
    item.words[0] = NdxNumberOrder(key);
    std::memcpy(&item.words[1], key, kNdxNumberKeyLength);
    return item;
  }
  // A key under 24 bytes leaves zeros at the end of the words. They are the same in each item, so
  // they never decide a comparison.
  uint8_t head[kWords * sizeof(uint64_t)] = {};
  std::memcpy(head, key, std::min<size_t>(keyLength_, sizeof head));
  for (size_t w = 0; w < kWords; ++w) item.words[w] = ReadBE64(head + w * sizeof(uint64_t));
  return item;
}

const uint8_t* KeySort::TailOf(const Item& item) const {
  // Tails have one fixed length, so an index is enough: index 5 with 6-byte tails starts at byte
  // 30.
  return arena_.data() + static_cast<size_t>(item.tail) * tailLength_;
}

void KeySort::ItemKey(const Item& item, uint8_t* out) const {
  if (NumberKeys()) {
    // The order word serves only for comparing; the key itself comes from the bytes kept beside
    // it.
    std::memcpy(out, &item.words[1], kNdxNumberKeyLength);
  } else {
    uint8_t head[kWords * sizeof(uint64_t)];
    for (size_t w = 0; w < kWords; ++w) WriteBE64(head + w * sizeof(uint64_t), item.words[w]);
    std::memcpy(out, head, std::min<size_t>(keyLength_, sizeof head));
  }
  if (tailLength_ > 0) std::memcpy(out + tailStart_, TailOf(item), tailLength_);
}

int KeySort::CompareItems(const Item& a, const Item& b) const {
  for (size_t w = 0; w < kWords; ++w) {
    if (a.words[w] != b.words[w]) return a.words[w] < b.words[w] ? -1 : 1;
  }
  // Number keys order by their first 8 bytes alone.
  if (tailLength_ > 0 && !NumberKeys()) {
    int tail = Sign(std::memcmp(TailOf(a), TailOf(b), tailLength_));
    if (tail != 0) return tail;
  }
  if (a.record != b.record) return a.record < b.record ? -1 : 1;
  return 0;
}

int KeySort::CompareEntries(const uint8_t* keyA, int32_t recordA, const uint8_t* keyB,
                            int32_t recordB) const {
  int result;
  if (NumberKeys()) {
    uint64_t x = NdxNumberOrder(keyA);
    uint64_t y = NdxNumberOrder(keyB);
    result = x < y ? -1 : (x > y ? 1 : 0);
  } else {
    result = Sign(std::memcmp(keyA, keyB, keyLength_));
  }
  if (result == 0 && recordA != recordB) result = recordA < recordB ? -1 : 1;
  // The record number is reversed along with the key: records 3 and 7 with equal keys come out as
  // 7, then 3.
  return order_ == SortOrder::kDescending ? -result : result;
}

void KeySort::Reserve(size_t entries) {
  entries = std::min(entries, runCapacity_);
  items_.reserve(entries);
  arena_.reserve(entries * tailLength_);
}

bool KeySort::Add(int32_t record, std::string_view key) {
  if (failed_ || finished_) return false;
  // The spill waits for the entry that no longer fits, so a sort that exactly fills its memory
  // never creates a work file.
  if (items_.size() >= runCapacity_ && !SpillMemoryRun()) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(key.data());
  // Taken after a possible spill, which empties items_ and arena_ together; the item's index and
  // its arena slot therefore match.
  uint32_t tail = static_cast<uint32_t>(items_.size());
  if (key.size() >= keyLength_) {
    if (tailLength_ > 0) arena_.insert(arena_.end(), bytes + tailStart_, bytes + keyLength_);
    items_.push_back(MakeItem(record, bytes, tail));
  } else {
    // Cut or zero-padded to the key length.
    std::vector<uint8_t>& padded = keyOut_;
    // keyOut_ is free as scratch space here: Next fills it only after Finish, and from then on Add
    // refuses entries.
    std::fill(padded.begin(), padded.end(), 0);
    if (!key.empty()) std::memcpy(padded.data(), bytes, key.size());
    if (tailLength_ > 0) {
      arena_.insert(arena_.end(), padded.begin() + static_cast<ptrdiff_t>(tailStart_),
                    padded.end());
    }
    items_.push_back(MakeItem(record, padded.data(), tail));
  }
  ++total_;
  return true;
}

void KeySort::SortMemoryRun() {
  if (order_ == SortOrder::kUnsorted) return;
  bool descending = order_ == SortOrder::kDescending;
  // The words in the items decide most comparisons without touching the arena.
  std::sort(items_.begin(), items_.end(), [this, descending](const Item& a, const Item& b) {
    int result = CompareItems(a, b);
    return descending ? result > 0 : result < 0;
  });
}

bool KeySort::OpenWorkFile() {
  for (int attempt = 0; attempt < kWorkNameAttempts; ++attempt) {
    std::string name = workDirectory_ + UniqueWorkFileName() + kSortWorkExtension;
    auto file = std::make_unique<PhysicalFile>(name, kOpenModeReadWrite);
    // Another build's work file of the same name is left alone.
    if (file->exists()) continue;
    file->Create(1);
    // A name already in use leads to another attempt, but a failed create ends the search at once.
    if (file->error() != file_error::kOk) return false;
    work_ = std::move(file);
    workName_ = name;
    return true;
  }
  return false;
}

bool KeySort::SpillMemoryRun() {
  if (!work_ && !OpenWorkFile()) {
    failed_ = true;
    return false;
  }
  SortMemoryRun();
  // The first page is noted before writePage advances nextPage_. With 10-byte keys, a run of 2500
  // entries takes three pages, of 1092, 1092 and 316 entries.
  Run run{nextPage_, static_cast<uint32_t>(items_.size())};
  std::vector<uint8_t> page(kSortPageSize, 0);
  size_t slot = 0;
  size_t offset = 0;
  auto writePage = [&]() {
    work_->WriteAt(nextPage_ * static_cast<uint32_t>(kSortPageSize), page.data(),
                   static_cast<uint32_t>(kSortPageSize));
    ++nextPage_;
    std::fill(page.begin(), page.end(), 0);
    slot = offset = 0;
    return work_->error() == file_error::kOk;
  };
  for (const Item& item : items_) {
    WriteLE32(&page[offset], static_cast<uint32_t>(item.record));
    // FillCursor steps by keyLength_ and does not read this byte, so the cap at 255 does not
    // affect reading back.
    page[offset + kPageRecordBytes] = static_cast<uint8_t>(std::min<uint16_t>(keyLength_, 255));
    ItemKey(item, &page[offset + kPageRecordBytes + kPageLengthBytes]);
    offset += kPageRecordBytes + kPageLengthBytes + keyLength_;
    if (++slot == entriesPerPage_ && !writePage()) {
      failed_ = true;
      return false;
    }
  }
  // Writes out the partly filled last page, so that the next run starts on a page of its own.
  if (slot > 0 && !writePage()) {
    failed_ = true;
    return false;
  }
  runs_.push_back(run);
  items_.clear();
  arena_.clear();
  return true;
}

bool KeySort::FillCursor(RunCursor& cursor) {
  cursor.live = false;
  // The end of a run is no failure: the result is true and live stays false.
  if (cursor.delivered >= cursor.run.entries) return true;
  if (cursor.inPage == 0) {
    cursor.page.resize(kSortPageSize);
    work_->ReadAt(cursor.pageNumber * static_cast<uint32_t>(kSortPageSize), cursor.page.data(),
                  static_cast<uint32_t>(kSortPageSize));
    // A short read counts as a failure too, because pages are written whole.
    if (work_->error() != file_error::kOk || work_->lastTransferCount() < kSortPageSize) {
      failed_ = true;
      return false;
    }
    ++cursor.pageNumber;
    // The last page may be partly filled; the run's entry count, not the page's content, tells
    // where to stop.
    cursor.inPage = std::min<size_t>(entriesPerPage_, cursor.run.entries - cursor.delivered);
    cursor.offset = 0;
  }
  const uint8_t* entry = cursor.page.data() + cursor.offset;
  cursor.record = static_cast<int32_t>(ReadLE32(entry));
  cursor.key = entry + kPageRecordBytes + kPageLengthBytes;
  cursor.offset += kPageRecordBytes + kPageLengthBytes + keyLength_;
  --cursor.inPage;
  ++cursor.delivered;
  cursor.live = true;
  return true;
}

bool KeySort::Finish() {
  if (failed_) return false;
  finished_ = true;
  // The last run stays in memory and is merged from there, which saves writing and reading it
  // back.
  SortMemoryRun();
  memoryNext_ = 0;
  cursors_.clear();
  for (const Run& run : runs_) {
    RunCursor cursor;
    cursor.run = run;
    cursor.pageNumber = run.firstPage;
    cursors_.push_back(std::move(cursor));
  }
  for (RunCursor& cursor : cursors_) {
    if (!FillCursor(cursor)) return false;
  }
  return true;
}

bool KeySort::Next(int32_t* record, std::string_view* key) {
  if (failed_ || !finished_) return false;
  // The smallest head among the spilled runs (in run order for an unsorted sort).
  RunCursor* best = nullptr;
  for (RunCursor& cursor : cursors_) {
    if (!cursor.live) continue;
    if (order_ == SortOrder::kUnsorted) {
      best = &cursor;
      break;
    }
    if (best == nullptr ||
        CompareEntries(cursor.key, cursor.record, best->key, best->record) < 0) {
      best = &cursor;
    }
  }
  bool memoryLeft = memoryNext_ < items_.size();
  bool takeMemory = memoryLeft;
  if (memoryLeft && best != nullptr && order_ != SortOrder::kUnsorted) {
    const Item& item = items_[memoryNext_];
    ItemKey(item, memoryKey_.data());
    // If key and record number are both equal, the spilled entry goes first.
    takeMemory = CompareEntries(memoryKey_.data(), item.record, best->key, best->record) < 0;
  } else if (best != nullptr) {
    takeMemory = false;  // unsorted: the spilled runs came first
  }
  if (takeMemory) {
    const Item& item = items_[memoryNext_++];
    *record = item.record;
    ItemKey(item, keyOut_.data());
    *key = std::string_view(reinterpret_cast<const char*>(keyOut_.data()), keyLength_);
    return true;
  }
  if (best == nullptr) return false;
  *record = best->record;
  // The key must be copied out before FillCursor below, which may read the next page over the
  // bytes it lies in.
  std::memcpy(keyOut_.data(), best->key, keyLength_);
  *key = std::string_view(reinterpret_cast<const char*>(keyOut_.data()), keyLength_);
  return FillCursor(*best);
}

void KeySort::Destroy() {
  cursors_.clear();
  if (work_) {
    work_->Close();
    work_->Erase();
    work_->Done();
    work_.reset();
  }
}

}  // namespace k8
