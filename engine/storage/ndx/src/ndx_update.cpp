// NdxIndex: keeping the tree up to date when a record is appended or changed.
#include "platform/msgbox.h"
#include "storage/dbf_table.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"

namespace k8 {

void NdxIndex::UpdateFromRecord(int32_t record, const KeyDefinition& definition, bool add) {
  UpdateKey(table_.KeyValue(definition), add, record);
}

void NdxIndex::UpdateFromRecord(int32_t record, bool add) {
  UpdateFromRecord(record, definition_, add);
}

void NdxIndex::BeforeReplace(int32_t record) {
  hintRecord_ = 0;
  if (!usable()) return;
  // The old record is still in the file: its key, computed as the table computes keys, is the
  // key the index holds for it.
  std::string value;
  if (table_.KeyValueInFile(record, definition_, &value)) {
    hintKey_ = NdxStoredKey(keyType_, value, keyLength_, true);
    hintRecord_ = record;
  }
}

void NdxIndex::UpdateKey(std::string_view key, bool add, int32_t record) {
  ClearError();
  int32_t hinted = hintRecord_;
  hintRecord_ = 0;
  if (damaged_) {
    SetErrorCode(ndx_error::kDamaged);
    return;
  }
  std::string savedKey = currentKey_;
  int32_t savedRecord = currentRecord_;
  std::string stored = StoredKey(key, true);
  // One flush at the end of the update instead of one per written block.
  uint8_t writeThrough = writeThroughMode();
  SetWriteThrough(write_through::kNone);
  dirty_ = false;
  headerChanged_ = false;
  bool insert = true;
  if (!add) {
    insert = LocateRecord(record, hinted == record) &&
             Leaf().key(Leaf().current) != std::string_view(stored);
    if (insert) insert = DeleteCurrent();
  }
  if (insert && InsertStored(stored, record)) {
    currentKey_ = std::move(savedKey);
    currentRecord_ = savedRecord;
    EmptyPath();
  }
  if (headerChanged_ && error() == file_error::kOk && !WriteHeaderAtFileSize()) {
    platform::MessageBox(0, kIndexingFaultText, kIndexingFaultCaption,
                         platform::MB_TASKMODAL | platform::MB_ICONSTOP);
    damaged_ = true;  // the index is unusable from here on
  }
  SetWriteThrough(writeThrough);
  if (dirty_ && writeThrough == write_through::kEveryWrite) Flush();
}

bool NdxIndex::LocateRecord(int32_t record, bool useHint) {
  if (currentRecord_ == record && !path_.empty()) return true;
  if (useHint) {
    // The entry lies among the entries of its old key, in insertion order.
    std::string key = std::move(hintKey_);
    if (FindStored(key) != 0) {
      for (;;) {
        if (Leaf().record(Leaf().current) == record) {
          atStart_ = atEnd_ = false;
          return true;
        }
        if (!StepForward()) break;
        TakeLeafEntry();
        if (CompareStored(Leaf().key(Leaf().current), key) != 0) break;
      }
    }
    if (damaged_ || error() != file_error::kOk) return false;
  }
  // Not where its old key says (the index does not match the table): the walk decides.
  return WalkToRecord(record);
}

bool NdxIndex::DeleteCurrent() {
  NdxNode& leaf = Leaf();
  int at = leaf.current;
  leaf.lastChanged = at == leaf.entryCount() - 1;
  leaf.Remove(at);
  leaf.changed = true;
  return SettlePath();
}

bool NdxIndex::InsertStored(const std::string& stored, int32_t record) {
  // Descend to the first key greater than the new one: after every equal key, so that equal
  // keys keep their insertion order. Interior keys are the largest key of their subtree.
  EmptyPath();
  if (!PushNode(root_)) return false;
  for (;;) {
    NdxNode& node = path_.back();
    int keys = node.keyCount();
    int low = 0;
    int high = keys;
    while (low < high) {
      int middle = low + (high - low) / 2;
      if (CompareStored(node.key(middle), stored) <= 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    node.current = low;
    if (!node.interior()) break;
    if (!PushNode(node.child(low))) return false;
  }
  NdxNode& leaf = Leaf();
  leaf.Insert(leaf.current, 0, record, stored);
  leaf.changed = true;
  leaf.lastChanged = leaf.current == leaf.entryCount() - 1;
  return SettlePath();
}

bool NdxIndex::SettlePath() {
  enum class Told { kNothing, kSplit, kLargestKey, kEmptied };
  Told told = Told::kNothing;
  std::string toldKey;
  uint32_t leftBlock = 0;
  uint32_t rightBlock = 0;
  for (int level = static_cast<int>(path_.size()) - 1; level >= 0; --level) {
    NdxNode& node = path_[level];
    int at = node.current;
    switch (told) {
      case Told::kSplit:
        // The entry keeps its key (the old largest key) and now points to the right half; the
        // left half's separator goes in front of it.
        node.SetChild(at, rightBlock);
        node.Insert(at, leftBlock, 0, toldKey);
        node.changed = true;
        break;
      case Told::kLargestKey:
        node.SetKey(at, toldKey);
        node.changed = true;
        node.lastChanged = at == node.entryCount() - 1;
        break;
      case Told::kEmptied:
        node.lastChanged = at == node.entryCount() - 1;
        node.Remove(at);
        node.changed = true;
        break;
      case Told::kNothing:
        break;
    }
    told = Told::kNothing;
    bool isRoot = level == 0;
    bool written = true;
    if (node.entryCount() == 0) {
      // An interior node goes only when no pointer is left: one with a single pointer and no
      // key still leads to its subtree.
      if (isRoot) {
        node.MakeEmptyLeaf();
      } else {
        told = Told::kEmptied;
      }
      written = WriteNode(node);
    } else if (node.keyCount() > maxKeys_) {
      int count = node.entryCount();
      NdxNode right = node.SplitOff(count / 2, AppendBlock());
      node.Truncate(count / 2);
      written = WriteNode(right) && WriteNode(node);
      headerChanged_ = true;
      leftBlock = node.block();
      rightBlock = right.block();
      toldKey.assign(node.lastKey());
      if (isRoot) {
        NdxNode top(AppendBlock(), keyLength_, entrySize_, true);
        top.Insert(0, leftBlock, 0, toldKey);
        top.Insert(1, rightBlock, 0, right.lastKey());
        written = written && WriteNode(top);
        root_ = top.block();
      } else {
        told = Told::kSplit;
      }
    } else {
      if (node.changed) written = WriteNode(node);
      if (node.lastChanged && !isRoot) {
        told = Told::kLargestKey;
        toldKey.assign(node.lastKey());
      }
    }
    if (!written) {
      EmptyPath();
      return false;
    }
  }
  EmptyPath();
  return true;
}

}  // namespace k8
