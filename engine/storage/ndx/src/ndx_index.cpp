// NdxIndex: opening, creating, the header, node reads and writes, searching and moving.
#include "storage/ndx_index.h"

#include <algorithm>
#include <cstring>

#include "storage/byte_order.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/key_forms.h"

namespace k8 {

NdxIndex::NdxIndex(DbfTable& table, std::string_view fileName, uint8_t openMode)
    : IndexFile(table, fileName, openMode, ndx::kBlockSize) {}

NdxIndex::~NdxIndex() { Done(); }

// The index comes back even when opening fails, so the caller has to look at its error state.
std::unique_ptr<NdxIndex> NdxIndex::OpenFile(DbfTable& table, std::string_view nameWithoutExtension,
                                             uint8_t openMode) {
  std::string fileName = std::string(nameWithoutExtension) + kNdxExtension;
  std::unique_ptr<NdxIndex> index(new NdxIndex(table, fileName, openMode));
  index->OpenExisting(nameWithoutExtension);
  return index;
}

std::unique_ptr<NdxIndex> NdxIndex::CreateFile(DbfTable& table,
                                               std::string_view nameWithoutExtension,
                                               std::string_view expression, uint16_t keyLength,
                                               char keyType, uint8_t decimals) {
  std::string fileName = std::string(nameWithoutExtension) + kNdxExtension;
  std::unique_ptr<NdxIndex> index(new NdxIndex(table, fileName, kOpenModeReadWrite));
  // Each failure below returns the object before headerRead_ is set here, and ReadNode gives no
  // node without that flag.
  if (!index->CreateEmpty(nameWithoutExtension)) return index;
  index->SetHeaderFields(expression, keyLength, keyType);
  index->definition_.keyType = keyType;
  index->definition_.decimals = decimals;
  index->definition_.keyLength = keyLength;
  index->WriteAt(0, index->header_.data(), ndx::kBlockSize);
  if (index->error() != file_error::kOk) return index;
  // A block of zeros decodes as an empty leaf: key count 0 and no child pointer in the first
  // entry. The header already names this block as the root.
  std::array<uint8_t, ndx::kBlockSize> emptyLeaf{};
  index->WriteAt(ndx::kFirstNodeBlock * ndx::kBlockSize, emptyLeaf.data(), ndx::kBlockSize);
  if (index->error() != file_error::kOk) return index;
  index->blockCount_ = ndx::kFirstNodeBlock + 1;
  index->headerRead_ = true;
  index->ClearPosition();
  return index;
}

// ---- Header ----

void NdxIndex::SetHeaderFields(std::string_view expression, uint16_t keyLength, char keyType) {
  header_.fill(0);
  numberKey_ = IsNdxNumberType(keyType);
  keyType_ = keyType;
  // A numeric key takes its fixed length whatever the caller passed. Entry size and key maximum
  // are derived from this, so the order of these lines matters.
  keyLength_ = numberKey_ ? kNdxNumberKeyLength : keyLength;
  entrySize_ = ndx::EntrySize(keyLength_);
  maxKeys_ = ndx::MaxKeys(entrySize_);
  root_ = ndx::kFirstNodeBlock;
  WriteLE32(&header_[ndx::kRootOffset], root_);
  WriteLE32(&header_[ndx::kNextFreeOffset], ndx::kFirstNodeBlock + 1);
  WriteLE16(&header_[ndx::kKeyLengthOffset], keyLength_);
  WriteLE16(&header_[ndx::kMaxKeysOffset], maxKeys_);
  WriteLE16(&header_[ndx::kKeyTypeOffset],
            numberKey_ ? ndx::kKeyTypeNumber : ndx::kKeyTypeCharacter);
  WriteLE16(&header_[ndx::kEntrySizeOffset], entrySize_);
  PutExpression(ndx::kExpressionOffset, ndx::kExpressionAreaSize, expression);
}

// Takes the fields unchecked; CheckHeader judges them afterwards and needs the blockCount_ set
// here. A partial last block is not counted, and a failed size query gives 0 blocks, so that no
// root passes the range check.
void NdxIndex::TakeHeaderFields() {
  root_ = ReadLE32(&header_[ndx::kRootOffset]);
  keyLength_ = ReadLE16(&header_[ndx::kKeyLengthOffset]);
  maxKeys_ = ReadLE16(&header_[ndx::kMaxKeysOffset]);
  entrySize_ = ReadLE16(&header_[ndx::kEntrySizeOffset]);
  numberKey_ = ReadLE16(&header_[ndx::kKeyTypeOffset]) == ndx::kKeyTypeNumber;
  TakeExpression(ndx::kExpressionOffset, ndx::kExpressionReadLimit);
  uint32_t size = FileSize();
  blockCount_ = error() == file_error::kOk ? size / ndx::kBlockSize : 0;
}

bool NdxIndex::CheckHeader() {
  uint16_t headerType = ReadLE16(&header_[ndx::kKeyTypeOffset]);
  // Nodes size their buffers and copies by these values, so entry size and key maximum must be
  // exactly what the key length gives.
  if (keyLength_ == 0 || entrySize_ != ndx::EntrySize(keyLength_) ||
      maxKeys_ != ndx::MaxKeys(entrySize_) || maxKeys_ == 0) {
    return false;
  }
  if (headerType != ndx::kKeyTypeCharacter && headerType != ndx::kKeyTypeNumber) return false;
  if (numberKey_ && keyLength_ != kNdxNumberKeyLength) return false;
  if (root_ < ndx::kFirstNodeBlock || root_ >= blockCount_) return false;
  // The key the expression gives against the table must be the key the file holds.
  bool definitionNumber = IsNdxNumberType(definition_.keyType);
  uint16_t definitionLength = definitionNumber ? kNdxNumberKeyLength : definition_.keyLength;
  return definitionNumber == numberKey_ && definitionLength == keyLength_;
}

bool NdxIndex::WriteHeader(uint32_t nextFree) {
  WriteLE32(&header_[ndx::kRootOffset], root_);
  WriteLE32(&header_[ndx::kNextFreeOffset], nextFree);
  WriteAt(0, header_.data(), ndx::kBlockSize);
  dirty_ = true;
  return error() == file_error::kOk;
}

bool NdxIndex::WriteHeaderAtFileSize() {
  uint32_t size = FileSize();
  if (error() != file_error::kOk) return false;
  // The next free block is the number of whole blocks: a file of blocks 0 to 4 gives 5. ReadNode's
  // upper limit moves along with it.
  blockCount_ = size / ndx::kBlockSize;
  return WriteHeader(blockCount_);
}

// ---- Nodes and the path ----

bool NdxIndex::ReadNode(uint32_t block, NdxNode* node) {
  if (damaged_) {
    SetErrorCode(ndx_error::kDamaged);
    return false;
  }
  if (!headerRead_) {
    // An unopened index: the transfer fails with the file layer's message.
    ReadAt(block * static_cast<uint32_t>(ndx::kBlockSize), block_.data(), ndx::kBlockSize);
    return false;
  }
  if (block < ndx::kFirstNodeBlock || block >= blockCount_) {
    ReportDamage(ndx_error::kAtNode);
    return false;
  }
  *node = NdxNode(block, keyLength_, entrySize_, false);
  // A hit makes no transfer, so the error is set to OK by hand. Decode copies the bytes, which
  // lets the node outlive the cached image.
  if (const uint8_t* cached = CachedNode(block)) {
    SetErrorCode(file_error::kOk);
    return node->Decode(cached, maxKeys_) || (ReportDamage(ndx_error::kAtNode), false);
  }
  ReadAt(block * static_cast<uint32_t>(ndx::kBlockSize), block_.data(), ndx::kBlockSize);
  if (error() != file_error::kOk) return false;
  // A short read may leave older bytes in the rest of block_, so the transfer count is tested
  // before decoding. An image goes into the cache only once it has decoded.
  if (lastTransferCount() < ndx::kBlockSize || !node->Decode(block_.data(), maxKeys_)) {
    ReportDamage(ndx_error::kAtNode);
    return false;
  }
  KeepNode(block, block_.data());
  return true;
}

bool NdxIndex::WriteNode(const NdxNode& node) {
  node.Encode(block_.data());
  WriteAt(node.block() * static_cast<uint32_t>(ndx::kBlockSize), block_.data(), ndx::kBlockSize);
  dirty_ = true;
  // After a failed write the block's content on disk is uncertain, so its cached image is dropped.
  if (error() != file_error::kOk) {
    ForgetNode(node.block());
    return false;
  }
  KeepNode(node.block(), block_.data());
  return true;
}

bool NdxIndex::PushNode(uint32_t block) {
  if (!MayPush(path_, block, [](const NdxNode& node) { return node.block(); })) return false;
  NdxNode node(block, keyLength_, entrySize_, false);
  if (!ReadNode(block, &node)) return false;
  // Adding a node can move the others in memory, so a reference into path_ taken before PushNode
  // must be fetched again after it. Decode left current at -1; the caller sets it.
  path_.push_back(std::move(node));
  return true;
}

// Needs a path whose last node has a valid current. On the way to the last entry an interior node
// stops at its extra pointer and a leaf at its last key: with 4 keys, index 4 or index 3. An empty
// leaf gets -1, which OnEntry rejects.
bool NdxIndex::Descend(bool toFirst) {
  while (path_.back().interior()) {
    const NdxNode& parent = path_.back();
    if (!PushNode(parent.child(parent.current))) return false;
    NdxNode& node = path_.back();
    node.current = toFirst ? 0 : (node.interior() ? node.entryCount() - 1 : node.keyCount() - 1);
  }
  return true;
}

bool NdxIndex::OnEntry() const {
  if (path_.empty()) return false;
  const NdxNode& leaf = path_.back();
  return !leaf.interior() && leaf.current >= 0 && leaf.current < leaf.keyCount();
}

int NdxIndex::CompareSearch(std::string_view stored, std::string_view search) const {
  return CompareNdxSearch(numberKey_, stored, search);
}

std::string NdxIndex::StoredKey(std::string_view keyValue, bool pad) {
  bool valid = true;
  std::string stored = NdxStoredKey(keyType_, keyValue, keyLength_, pad, &valid);
  if (!valid) Error(ndx_error::kBadNumber, ndx_error::kAtKeyConversion);
  return stored;
}

std::string NdxIndex::QuietStoredKey(std::string_view keyValue) {
  return NdxStoredKey(keyType_, keyValue, keyLength_, true);
}

// ---- Searching ----

int32_t NdxIndex::Find(std::string_view key) {
  ClearError();
  Revalidate();
  EmptyPath();
  currentKey_.clear();
  currentRecord_ = 0;
  return FindStored(StoredKey(key, false));
}

// Finds the first key not below search on each level and follows its child, since an interior key
// is the largest of its subtree. With keys 10, 20, 20, 30 and search 20, middles 2 and 1 bring
// high down to 1, then middle 0 raises low to 1: the first of the equal keys.
int32_t NdxIndex::FindStored(std::string_view search) {
  EmptyPath();
  currentKey_.clear();
  currentRecord_ = 0;
  atEnd_ = true;
  atStart_ = false;
  descentSteps_.clear();
  if (!PushNode(root_)) return 0;
  bool equal = false;
  bool equalMet = false;
  for (;;) {
    NdxNode& node = path_.back();
    int keys = node.keyCount();
    int low = 0;
    int high = keys;
    while (low < high) {
      int middle = low + (high - low) / 2;
      if (CompareSearch(node.key(middle), search) < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    // A key not below search on one level is enough to clear atEnd_. When low equals keys in an
    // interior node, the descent takes the extra pointer.
    if (low < keys) atEnd_ = false;
    equal = low < keys && CompareSearch(node.key(low), search) == 0;
    equalMet = equalMet || equal;
    node.current = low;
    if (!node.interior()) break;
    if (!PushNode(node.child(low))) return 0;
  }
  // InsertStored goes behind equal keys while this search stops at the first, so the two descents
  // agree only if no level met an equal key. The steps are then kept so that InsertStored may skip
  // its own descent.
  if (!equalMet && search.size() == keyLength_) {
    descentKey_.assign(search);
    for (const NdxNode& level : path_) descentSteps_.emplace_back(level.block(), level.current);
  }
  // The path stays in place although 0 is returned: MoveToSearchStop and RegainPosition continue
  // from it.
  if (!equal) return 0;
  TakeEntry();
  return currentRecord_;
}

// ---- Moving ----

int32_t NdxIndex::MoveEnd(bool first) {
  atStart_ = atEnd_ = false;
  EmptyPath();
  if (!PushNode(root_)) return 0;
  NdxNode& root = path_.back();
  root.current = first ? 0 : (root.interior() ? root.entryCount() - 1 : root.keyCount() - 1);
  if (!Descend(first)) return 0;
  // An empty leaf at the end of a larger tree is stepped over; an empty root leaf has no parent to
  // climb to, so the step fails.
  if (Leaf().keyCount() == 0 && !(first ? StepForward() : StepBackward())) {
    // No entry at all.
    atStart_ = atEnd_ = true;
    currentKey_.clear();
    currentRecord_ = 0;
    return 0;
  }
  TakeEntry();
  return currentRecord_;
}

bool NdxIndex::StepForward() {
  for (;;) {
    NdxNode& leaf = path_.back();
    if (leaf.current + 1 < leaf.keyCount()) {
      ++leaf.current;
      return true;
    }
    // Climbs to the nearest ancestor with a further pointer. With currents 0, 2, 4 in a two-entry
    // root, a three-entry node and a five-key leaf, the leaf and its parent are used up: the root
    // goes to 1, the levels below are dropped and Descend goes down the first pointers.
    int level = static_cast<int>(path_.size()) - 2;
    while (level >= 0 && path_[level].current + 1 >= path_[level].entryCount()) --level;
    if (level < 0) return false;
    ++path_[level].current;
    path_.erase(path_.begin() + level + 1, path_.end());
    if (!Descend(true)) return false;
    if (Leaf().keyCount() > 0) return true;
    // An empty leaf (only in files of other writers): step on past it.
  }
}

bool NdxIndex::StepBackward() {
  for (;;) {
    NdxNode& leaf = path_.back();
    if (leaf.keyCount() > 0 && leaf.current > 0) {
      // After a search current may be one past the last key: with 3 keys and current 3 this gives
      // 2, the last entry.
      leaf.current = std::min(leaf.current, leaf.keyCount()) - 1;
      return true;
    }
    int level = static_cast<int>(path_.size()) - 2;
    while (level >= 0 && path_[level].current <= 0) --level;
    if (level < 0) return false;
    --path_[level].current;
    path_.erase(path_.begin() + level + 1, path_.end());
    if (!Descend(false)) return false;
    if (Leaf().keyCount() > 0) return true;
  }
}

Regained NdxIndex::RegainPosition() {
  // Copies are needed because FindStored clears both fields and may load another entry into them.
  std::string key = currentKey_;
  int32_t record = currentRecord_;
  int32_t found = FindStored(key);
  currentKey_ = key;
  currentRecord_ = record;
  if (path_.empty()) return Regained::kFailed;
  if (found != 0) {
    // Equal keys follow each other in insertion order: walk them to the record.
    for (;;) {
      if (Leaf().record(Leaf().current) == record) return Regained::kOnEntry;
      if (!StepForward()) return path_.empty() ? Regained::kFailed : Regained::kPastLast;
      if (CompareSearch(Leaf().key(Leaf().current), key) != 0) return Regained::kBeforeEntry;
    }
  }
  // The record's entry is gone, and the path stands on the next larger key. If the search stopped
  // behind the last key of its leaf, the next step forward reaches that key.
  if (!atEnd_ && OnEntry()) return Regained::kBeforeEntry;
  if (!atEnd_ && StepForward()) return Regained::kBeforeEntry;
  if (path_.empty()) return Regained::kFailed;
  // Past the last key: the position is the last entry.
  NdxNode& leaf = Leaf();
  // Placed one past the last key so that StepBackward lands on the last entry, or goes on to an
  // earlier leaf when this one is empty.
  leaf.current = leaf.keyCount();
  if (!StepBackward()) return path_.empty() ? Regained::kFailed : Regained::kNoEntry;
  return Regained::kPastLast;
}

// Meant to follow a search: goes to the first entry not below the searched key, or returns 0 when
// atEnd_ says that there is none.
int32_t NdxIndex::MoveToSearchStop() {
  if (path_.empty()) return 0;
  if (!OnEntry()) {
    if (atEnd_ || !StepForward()) return 0;
  }
  TakeEntry();
  return currentRecord_;
}

}  // namespace k8
