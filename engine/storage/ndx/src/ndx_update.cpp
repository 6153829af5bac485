// NdxIndex: keeping the tree up to date when a record is appended or changed.
#include "platform/msgbox.h"
#include "storage/dbf_table.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"

namespace k8 {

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
  if (DescentStands(stored)) return InsertAtLeaf(stored, record);
  EmptyPath();
  if (!PushNode(root_)) return false;
  for (;;) {
    NdxNode& node = path_.back();
    int keys = node.keyCount();
    int low = 0;
    int high = keys;
    while (low < high) {
      int middle = low + (high - low) / 2;
      if (CompareSearch(node.key(middle), stored) <= 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    node.current = low;
    if (!node.interior()) break;
    if (!PushNode(node.child(low))) return false;
  }
  return InsertAtLeaf(stored, record);
}

bool NdxIndex::DescentStands(std::string_view stored) const {
  return IndexFile::DescentStands(path_, stored, [](const auto& node) { return node.block(); });
}

bool NdxIndex::InsertAtLeaf(const std::string& stored, int32_t record) {
  descentSteps_.clear();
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
