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

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

// A spilled run being read back: one page at a time.
struct KeySort::RunCursor {
  Run run;
  uint32_t delivered = 0;  // entries taken from this run
  std::vector<uint8_t> page;
  size_t inPage = 0;  // entries of the page not yet taken
  size_t offset = 0;  // of the next entry in the page
  uint32_t pageNumber = 0;
  // The head entry.
  uint64_t prefix = 0;
  int32_t record = 0;
  const uint8_t* key = nullptr;
  bool live = false;
};

KeySort::KeySort(uint16_t keyLength, SortOrder order, SortKeyKind kind, std::string workDirectory,
                 size_t memoryLimit)
    : keyLength_(keyLength), order_(order), kind_(kind), workDirectory_(std::move(workDirectory)) {
  size_t perEntry = keyLength_ + sizeof(Item);
  runCapacity_ = std::max<size_t>(1, memoryLimit / perEntry);
  entriesPerPage_ =
      std::max<size_t>(1, kSortPageSize / (keyLength_ + kPageRecordBytes + kPageLengthBytes));
}

KeySort::~KeySort() { Destroy(); }

const uint8_t* KeySort::ArenaKey(uint32_t index) const {
  return arena_.data() + static_cast<size_t>(index) * keyLength_;
}

uint64_t KeySort::Prefix(const uint8_t* key) const {
  if (kind_ == SortKeyKind::kNdxNumber && keyLength_ >= kNdxNumberKeyLength) {
    return NdxNumberOrder(key);
  }
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < keyLength_ ? key[i] : 0);
  return prefix;
}

int KeySort::CompareTail(const uint8_t* keyA, int32_t recordA, const uint8_t* keyB,
                         int32_t recordB) const {
  int result = 0;
  if (kind_ == SortKeyKind::kText && keyLength_ > 8) {
    result = Sign(std::memcmp(keyA + 8, keyB + 8, keyLength_ - 8u));
  }
  if (result == 0 && recordA != recordB) result = recordA < recordB ? -1 : 1;
  return result;
}

int KeySort::Compare(uint64_t prefixA, const uint8_t* keyA, int32_t recordA, uint64_t prefixB,
                     const uint8_t* keyB, int32_t recordB) const {
  int result =
      prefixA != prefixB ? (prefixA < prefixB ? -1 : 1) : CompareTail(keyA, recordA, keyB, recordB);
  return order_ == SortOrder::kDescending ? -result : result;
}

bool KeySort::Add(int32_t record, std::string_view key) {
  if (failed_ || finished_) return false;
  if (items_.size() >= runCapacity_ && !SpillMemoryRun()) return false;
  uint32_t index = static_cast<uint32_t>(items_.size());
  size_t at = arena_.size();
  arena_.resize(at + keyLength_, 0);
  uint8_t* entry = arena_.data() + at;
  size_t length = std::min<size_t>(key.size(), keyLength_);
  if (length > 0) std::memcpy(entry, key.data(), length);
  items_.push_back(Item{Prefix(entry), index, record});
  ++total_;
  return true;
}

void KeySort::SortMemoryRun() {
  if (order_ == SortOrder::kUnsorted) return;
  bool descending = order_ == SortOrder::kDescending;
  // The prefix decides most comparisons without touching the arena.
  std::sort(items_.begin(), items_.end(), [this, descending](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return (a.prefix < b.prefix) != descending;
    int tail = CompareTail(ArenaKey(a.index), a.record, ArenaKey(b.index), b.record);
    return descending ? tail > 0 : tail < 0;
  });
}

bool KeySort::OpenWorkFile() {
  for (int attempt = 0; attempt < kWorkNameAttempts; ++attempt) {
    std::string name = workDirectory_ + UniqueWorkFileName() + kSortWorkExtension;
    auto file = std::make_unique<PhysicalFile>(name, kOpenModeReadWrite);
    // Another build's work file of the same name is left alone.
    if (file->exists()) continue;
    file->Create(1);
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
    const uint8_t* key = ArenaKey(item.index);
    WriteLE32(&page[offset], static_cast<uint32_t>(item.record));
    page[offset + kPageRecordBytes] = static_cast<uint8_t>(std::min<uint16_t>(keyLength_, 255));
    std::memcpy(&page[offset + kPageRecordBytes + kPageLengthBytes], key, keyLength_);
    offset += kPageRecordBytes + kPageLengthBytes + keyLength_;
    if (++slot == entriesPerPage_ && !writePage()) {
      failed_ = true;
      return false;
    }
  }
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
  if (cursor.delivered >= cursor.run.entries) return true;
  if (cursor.inPage == 0) {
    cursor.page.resize(kSortPageSize);
    work_->ReadAt(cursor.pageNumber * static_cast<uint32_t>(kSortPageSize), cursor.page.data(),
                  static_cast<uint32_t>(kSortPageSize));
    if (work_->error() != file_error::kOk || work_->lastTransferCount() < kSortPageSize) {
      failed_ = true;
      return false;
    }
    ++cursor.pageNumber;
    cursor.inPage = std::min<size_t>(entriesPerPage_, cursor.run.entries - cursor.delivered);
    cursor.offset = 0;
  }
  const uint8_t* entry = cursor.page.data() + cursor.offset;
  cursor.record = static_cast<int32_t>(ReadLE32(entry));
  cursor.key = entry + kPageRecordBytes + kPageLengthBytes;
  cursor.prefix = Prefix(cursor.key);
  cursor.offset += kPageRecordBytes + kPageLengthBytes + keyLength_;
  --cursor.inPage;
  ++cursor.delivered;
  cursor.live = true;
  return true;
}

bool KeySort::Finish() {
  if (failed_) return false;
  finished_ = true;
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
    if (best == nullptr || Compare(cursor.prefix, cursor.key, cursor.record, best->prefix,
                                   best->key, best->record) < 0) {
      best = &cursor;
    }
  }
  bool memoryLeft = memoryNext_ < items_.size();
  bool takeMemory = memoryLeft;
  if (memoryLeft && best != nullptr && order_ != SortOrder::kUnsorted) {
    const Item& item = items_[memoryNext_];
    takeMemory = Compare(item.prefix, ArenaKey(item.index), item.record, best->prefix, best->key,
                         best->record) < 0;
  } else if (best != nullptr) {
    takeMemory = false;  // unsorted: the spilled runs came first
  }
  if (takeMemory) {
    const Item& item = items_[memoryNext_++];
    *record = item.record;
    *key = std::string_view(reinterpret_cast<const char*>(ArenaKey(item.index)), keyLength_);
    return true;
  }
  if (best == nullptr) return false;
  *record = best->record;
  keyOut_.assign(reinterpret_cast<const char*>(best->key), keyLength_);
  *key = keyOut_;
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
