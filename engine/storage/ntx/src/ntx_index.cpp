// NtxIndex: opening, creating, the header, page reads and writes, searching and moving.
#include "storage/ntx_index.h"

#include <algorithm>
#include <cstring>

#include "storage/byte_order.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/key_forms.h"

namespace k8 {

NtxIndex::NtxIndex(DbfTable& table, std::string_view fileName, uint8_t openMode)
    : IndexFile(table, fileName, openMode, ntx::kPageSize) {}

NtxIndex::~NtxIndex() { Done(); }

// The result of OpenExisting is not tested here and the object is returned either way, so the
// caller has to look at its state before using it.
std::unique_ptr<NtxIndex> NtxIndex::OpenFile(DbfTable& table, std::string_view nameWithoutExtension,
                                             uint8_t openMode) {
  std::string fileName = std::string(nameWithoutExtension) + kNtxExtension;
  std::unique_ptr<NtxIndex> index(new NtxIndex(table, fileName, openMode));
  index->OpenExisting(nameWithoutExtension);
  return index;
}

// Writes the header first, then an empty leaf as the root page. headerRead_ is set only after both
// writes succeeded, and ReadPage reads no page without it. A failure returns the object too, so
// the caller has to test it.
std::unique_ptr<NtxIndex> NtxIndex::CreateFile(DbfTable& table,
                                               std::string_view nameWithoutExtension,
                                               std::string_view expression, uint16_t keyLength,
                                               uint8_t decimals, char keyType) {
  std::string fileName = std::string(nameWithoutExtension) + kNtxExtension;
  std::unique_ptr<NtxIndex> index(new NtxIndex(table, fileName, kOpenModeReadWrite));
  if (!index->CreateEmpty(nameWithoutExtension)) return index;
  index->SetHeaderFields(expression, ntx::KeySize(keyLength, decimals), decimals);
  index->keyType_ = keyType;
  // CheckHeader derives the key size from definition_ again and compares it with keySize_, so
  // these fields must agree with what SetHeaderFields was given.
  index->definition_.keyType = keyType;
  index->definition_.decimals = decimals;
  index->definition_.keyLength = keyLength;
  index->WriteAt(0, index->header_.data(), ntx::kPageSize);
  if (index->error() != file_error::kOk) return index;
  NtxPage empty(ntx::kFirstPage, index->keySize_);
  index->fileEnd_ = ntx::kFirstPage + ntx::kPageSize;
  if (!index->WritePage(empty)) return index;
  index->headerRead_ = true;
  index->ClearPosition();
  return index;
}

// ---- Header ----

void NtxIndex::SetHeaderFields(std::string_view expression, uint16_t keySize, uint8_t decimals) {
  header_.fill(0);
  keySize_ = keySize;
  itemSize_ = ntx::ItemSize(keySize);
  maxItems_ = ntx::MaxItems(keySize);
  root_ = ntx::kFirstPage;
  WriteLE16(&header_[ntx::kSignatureOffset], ntx::kSignature);
  WriteLE16(&header_[ntx::kVersionOffset], ntx::kVersion);
  WriteLE32(&header_[ntx::kRootOffset], root_);
  WriteLE16(&header_[ntx::kItemSizeOffset], itemSize_);
  WriteLE16(&header_[ntx::kKeySizeOffset], keySize_);
  WriteLE16(&header_[ntx::kDecimalsOffset], decimals);
  WriteLE16(&header_[ntx::kMaxItemsOffset], maxItems_);
  WriteLE16(&header_[ntx::kHalfPageOffset], ntx::HalfPage(maxItems_));
  PutExpression(ntx::kExpressionOffset, ntx::kExpressionAreaSize, expression);
}

// Copies the fields unchecked; judging them is left to CheckHeader. The item size and the maximum
// come from the file instead of being computed from keySize_, because another writer may use a
// smaller maximum.
void NtxIndex::TakeHeaderFields() {
  root_ = ReadLE32(&header_[ntx::kRootOffset]);
  itemSize_ = ReadLE16(&header_[ntx::kItemSizeOffset]);
  keySize_ = ReadLE16(&header_[ntx::kKeySizeOffset]);
  maxItems_ = ReadLE16(&header_[ntx::kMaxItemsOffset]);
  TakeExpression(ntx::kExpressionOffset, ntx::kExpressionReadLimit);
  uint32_t size = FileSize();
  fileEnd_ = error() == file_error::kOk ? size : 0;
}

// A full interior page uses slots 0 to maxItems_, the last one for the extra pointer. The offset
// of slot maxItems_ + 1 is therefore where the items end, and it must not pass the page size.
bool NtxIndex::CheckHeader() {
  if (ReadLE16(&header_[ntx::kSignatureOffset]) != ntx::kSignature) return false;
  if (keySize_ == 0 || itemSize_ != ntx::ItemSize(keySize_) || maxItems_ == 0) return false;
  // Another writer may fill its pages less; the items of a full page must fit the page.
  if (ntx::ItemOffset(maxItems_, itemSize_, maxItems_ + 1u) > ntx::kPageSize) return false;
  if (root_ < ntx::kFirstPage || root_ % ntx::kPageSize != 0 || root_ + ntx::kPageSize > fileEnd_) {
    return false;
  }
  // The key the expression gives against the table must be the key the file holds.
  return definition_.keyLength > 0 &&
         ntx::KeySize(definition_.keyLength, definition_.decimals) == keySize_;
}

// Only the root is put into the kept header bytes; the other fields go back to the file as they
// were read or set.
bool NtxIndex::WriteHeader() {
  WriteLE32(&header_[ntx::kRootOffset], root_);
  WriteAt(0, header_.data(), ntx::kPageSize);
  dirty_ = true;
  return error() == file_error::kOk;
}

// ---- Pages and the path ----

bool NtxIndex::ReadPage(uint32_t offset, NtxPage* page) {
  // Damage sticks: once it is noted, every later page read fails here without touching the file.
  if (damaged_) {
    SetErrorCode(ntx_error::kDamaged);
    return false;
  }
  if (!headerRead_) {
    // An unopened index: the transfer fails with the file layer's message.
    ReadAt(offset, page_.data(), ntx::kPageSize);
    return false;
  }
  if (offset < ntx::kFirstPage || offset % ntx::kPageSize != 0 ||
      offset + ntx::kPageSize > fileEnd_) {
    ReportDamage(ntx_error::kAtPage);
    return false;
  }
  *page = NtxPage(offset, keySize_);
  if (const uint8_t* cached = CachedNode(offset)) {
    // No transfer sets the code on this path, so an older error is cleared here; MendEmptyLeaf,
    // for one, tests error() after its reads.
    SetErrorCode(file_error::kOk);
    return page->Decode(cached, maxItems_) || (ReportDamage(ntx_error::kAtPage), false);
  }
  ReadAt(offset, page_.data(), ntx::kPageSize);
  if (error() != file_error::kOk) return false;
  if (lastTransferCount() < ntx::kPageSize || !page->Decode(page_.data(), maxItems_)) {
    ReportDamage(ntx_error::kAtPage);
    return false;
  }
  // Only an image that decoded without damage is kept for later reads.
  KeepNode(offset, page_.data());
  return true;
}

// page_ is one buffer shared by all reads and writes, so its content lasts only until the next of
// them. The page may hold at most maxItems_ keys, which InsertAt ensures by splitting first.
bool NtxIndex::WritePage(const NtxPage& page) {
  page.Encode(page_.data(), maxItems_);
  WriteAt(page.offset(), page_.data(), ntx::kPageSize);
  dirty_ = true;
  if (error() != file_error::kOk) {
    // After a failed write the kept image may no longer match the file, so it is dropped.
    ForgetNode(page.offset());
    return false;
  }
  KeepNode(page.offset(), page_.data());
  return true;
}

// Only reserves the space by moving fileEnd_; the caller must write the page. With page size P, an
// end at 2.5 P gives offset 3 P and a new end of 4 P, while an end at 2 P gives offset 2 P.
uint32_t NtxIndex::AppendPage() {
  // Pages of another writer's file may end off the page grid: the next page starts on it.
  uint32_t offset = (fileEnd_ + ntx::kPageSize - 1) / ntx::kPageSize * ntx::kPageSize;
  fileEnd_ = offset + ntx::kPageSize;
  return offset;
}

// The page joins the path only after it was read, with current still -1 for the caller to set.
// Growing path_ can move its pages in memory, so a reference to one must be taken again after this
// call.
bool NtxIndex::PushPage(uint32_t offset) {
  if (!MayPush(path_, offset, [](const NtxPage& page) { return page.offset(); })) return false;
  NtxPage page(offset, keySize_);
  if (!ReadPage(offset, &page)) return false;
  path_.push_back(std::move(page));
  return true;
}

// The caller must have set current on the last page of the path: the first step follows that
// pointer, the later ones pointer 0. The leaf reached may be empty, which callers test for.
bool NtxIndex::DescendLeftmost() {
  while (path_.back().interior()) {
    const NtxPage& parent = path_.back();
    if (!PushPage(parent.item(parent.current).left)) return false;
    path_.back().current = 0;
  }
  return true;
}

bool NtxIndex::DescendRightmost() {
  while (path_.back().interior()) {
    const NtxPage& parent = path_.back();
    if (!PushPage(parent.item(parent.current).left)) return false;
    NtxPage& page = path_.back();
    // An interior page is left through its extra pointer, a leaf stands on its last key: with 3
    // keys that is 3 in the one and 2 in the other. An empty leaf gets -1.
    page.current = page.interior() ? page.itemCount() - 1 : page.keyCount() - 1;
  }
  return true;
}

bool NtxIndex::OnItem() const {
  if (path_.empty()) return false;
  const NtxPage& page = path_.back();
  return page.current >= 0 && page.current < page.keyCount();
}

// Stops at the nearest ancestor whose followed pointer belongs to a key, which is next in order.
// An ancestor left through its extra pointer has no larger key and is popped too. False means
// path_ is now empty.
bool NtxIndex::ClimbForward() {
  // The pointer followed into a page leads to the subtree left of the item it belongs to.
  for (;;) {
    path_.pop_back();
    if (path_.empty()) return false;
    if (OnItem()) return true;
  }
}

bool NtxIndex::ClimbBackward() {
  for (;;) {
    path_.pop_back();
    if (path_.empty()) return false;
    NtxPage& page = path_.back();
    // Pointer j has item j - 1 just before it in key order, so coming up from pointer 2 lands on
    // item 1. Pointer 0 has nothing smaller on this page.
    if (page.current > 0) {
      --page.current;
      return true;
    }
  }
}

bool NtxIndex::StepForward() {
  // A climb that finds nothing empties path_, so the whole path is copied beforehand to be put
  // back.
  std::vector<NtxPage> saved = path_;
  NtxPage& page = path_.back();
  bool stepped;
  if (page.interior()) {
    // After an interior item come the items of the subtree on its right.
    ++page.current;
    if (!DescendLeftmost()) return false;
    stepped = path_.back().keyCount() > 0 || ClimbForward();
  } else if (page.current + 1 < page.keyCount()) {
    ++page.current;
    stepped = true;
  } else {
    stepped = ClimbForward();
  }
  if (!stepped) path_ = std::move(saved);  // the last item stays the position
  return stepped;
}

bool NtxIndex::StepBackward() {
  std::vector<NtxPage> saved = path_;
  NtxPage& page = path_.back();
  bool stepped;
  if (page.interior()) {
    // Before an interior item come the items of the subtree on its left.
    if (!DescendRightmost()) return false;
    stepped = path_.back().keyCount() > 0 || ClimbBackward();
  } else if (page.current > 0) {
    // A search may have left current one past the last key: with 3 keys, 3 becomes 2, the last
    // item.
    page.current = std::min(page.current, page.keyCount()) - 1;
    stepped = true;
  } else {
    stepped = ClimbBackward();
  }
  if (!stepped) path_ = std::move(saved);
  return stepped;
}

std::string NtxIndex::StoredKey(std::string_view keyValue, bool pad) {
  return NtxStoredKey(keyType_, keyValue, keySize_, pad);
}

int NtxIndex::CompareSearch(std::string_view stored, std::string_view search) const {
  return CompareNtxSearch(stored, search);
}

// ---- Searching ----

int32_t NtxIndex::Find(std::string_view key) {
  ClearError();
  Revalidate();
  return FindStored(StoredKey(key, false));
}

// Finds the first entry equal to search, which must already be in stored form, and returns its
// record or 0. On a miss the path stays where the search stopped, for RegainPosition and
// MoveToSearchStop. atEnd_ stays true only if no page on the way held a key at or above search.
int32_t NtxIndex::FindStored(std::string_view search) {
  EmptyPath();
  currentKey_.clear();
  currentRecord_ = 0;
  atEnd_ = true;
  atStart_ = false;
  descentSteps_.clear();
  if (!PushPage(root_)) return 0;
  size_t equalDepth = 0;
  bool equal = false;
  bool leafEqual = false;
  for (;;) {
    NtxPage& page = path_.back();
    int keys = page.keyCount();
    int low = 0;
    int high = keys;
    // Finds the first key not below search. For C in A C C F, low and high go from 0, 4 to 0, 2,
    // then 0, 1, then 1, 1: the first C.
    while (low < high) {
      int middle = low + (high - low) / 2;
      if (CompareNtxSearch(page.item(middle).key, search) < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low < keys) atEnd_ = false;
    bool here = low < keys && CompareNtxSearch(page.item(low).key, search) == 0;
    // The descent goes on after a hit, since the subtree left of an equal item may hold equal keys
    // that come earlier. With hits on pages 1 and 2 of a three-page path and none in the leaf,
    // equalDepth is 2 and the path is cut to two pages.
    if (here) {
      equal = true;
      equalDepth = path_.size();
    }
    page.current = low;
    if (!page.interior()) {
      leafEqual = here;
      break;
    }
    if (!PushPage(page.item(low).left)) return 0;
  }
  // A full-size key that was not found leaves its path behind, so that InsertStored can insert at
  // that leaf position without searching again.
  if (!equal && search.size() == keySize_) {
    descentKey_.assign(search);
    for (const NtxPage& level : path_) descentSteps_.emplace_back(level.offset(), level.current);
  }
  if (!equal) return 0;
  // The first equal item in key order: the leaf's, else the deepest page's where one was met.
  if (!leafEqual) path_.erase(path_.begin() + static_cast<ptrdiff_t>(equalDepth), path_.end());
  atEnd_ = false;
  TakeEntry();
  return currentRecord_;
}

// ---- Moving ----

int32_t NtxIndex::MoveEnd(bool first) {
  atStart_ = atEnd_ = false;
  EmptyPath();
  if (!PushPage(root_)) return 0;
  NtxPage& root = path_.back();
  root.current = first ? 0 : (root.interior() ? root.itemCount() - 1 : root.keyCount() - 1);
  if (!(first ? DescendLeftmost() : DescendRightmost())) return 0;
  // The outermost leaf may be empty; the nearest entry is then an item of a page above it.
  if (path_.back().keyCount() == 0) {
    bool found = first ? ClimbForward() : ClimbBackward();
    if (!found) {
      // No item at all.
      atStart_ = atEnd_ = true;
      currentKey_.clear();
      currentRecord_ = 0;
      // The failed climb emptied the path. Putting the root back lets RegainPosition tell an empty
      // tree from a failed read.
      if (!damaged_ && PushPage(root_)) path_.back().current = 0;
      return 0;
    }
  }
  TakeEntry();
  return currentRecord_;
}

// Searches for the remembered entry again after the tree may have changed. FindStored and MoveEnd
// overwrite currentKey_ and currentRecord_, so both are put back after each; the result tells how
// the path now relates to that entry.
Regained NtxIndex::RegainPosition() {
  std::string key = currentKey_;
  int32_t record = currentRecord_;
  int32_t found = FindStored(key);
  currentKey_ = key;
  currentRecord_ = record;
  if (path_.empty()) return Regained::kFailed;
  if (found != 0) {
    // Equal keys follow each other in insertion order: walk them to the record.
    for (;;) {
      const NtxPage& page = path_.back();
      if (page.item(page.current).record == record) return Regained::kOnEntry;
      // At the end of the index StepForward restores its path, so an empty path here means a
      // failure.
      if (!StepForward()) return path_.empty() ? Regained::kFailed : Regained::kPastLast;
      const NtxPage& next = path_.back();
      if (CompareNtxSearch(next.item(next.current).key, key) != 0) return Regained::kBeforeEntry;
    }
  }
  // After a miss the leaf stands on the next larger key, or past its last one; then that key is
  // found by climbing.
  if (!atEnd_ && OnItem()) return Regained::kBeforeEntry;
  if (!atEnd_ && ClimbForward()) return Regained::kBeforeEntry;
  if (damaged_) return Regained::kFailed;
  // Past the last key: the position is the last item.
  if (MoveEnd(false) == 0) {
    currentKey_ = key;
    currentRecord_ = record;
    return path_.empty() ? Regained::kFailed : Regained::kNoEntry;
  }
  currentKey_ = key;
  currentRecord_ = record;
  return Regained::kPastLast;
}

// Meant for use after a search that found nothing: takes the first entry above the searched key,
// or returns 0 when every key is smaller.
int32_t NtxIndex::MoveToSearchStop() {
  if (path_.empty()) return 0;
  if (!OnItem()) {
    if (atEnd_ || !ClimbForward()) return 0;
  }
  TakeEntry();
  return currentRecord_;
}

}  // namespace k8
