// NtxIndex: keeping the tree up to date when a record is appended or changed.
#include "platform/msgbox.h"
#include "storage/dbf_table.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"
#include "storage/ntx_index.h"

namespace k8 {

bool NtxIndex::InsertStored(const std::string& stored, int32_t record) {
  // Down to a leaf, after every key equal to the new one: keys left of an item are <= it.
  if (DescentStands(stored)) {
    descentSteps_.clear();
    size_t leaf = path_.size() - 1;
    return InsertAt(leaf, path_[leaf].current, NtxItem{0, record, stored});
  }
  EmptyPath();
  if (!PushPage(root_)) return false;
  for (;;) {
    NtxPage& page = path_.back();
    int low = 0;
    int high = page.keyCount();
    while (low < high) {
      int middle = low + (high - low) / 2;
      if (CompareKeyTexts(page.item(middle).key, stored) <= 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    page.current = low;
    if (!page.interior()) break;
    if (!PushPage(page.item(low).left)) return false;
  }
  size_t leaf = path_.size() - 1;
  return InsertAt(leaf, path_[leaf].current, NtxItem{0, record, stored});
}

bool NtxIndex::DescentStands(std::string_view stored) const {
  return IndexFile::DescentStands(path_, stored, [](const auto& node) { return node.offset(); });
}

bool NtxIndex::InsertAt(size_t level, int at, NtxItem item) {
  NtxPage& page = path_[level];
  if (page.keyCount() < maxItems_) {
    page.Insert(at, std::move(item));
    return WritePage(page);
  }
  // A full page is split before the item goes in: the first h - 1 items go to a new page, the
  // median moves up with the new page as its left pointer, the rest stay.
  std::vector<NtxItem>& items = page.items();
  const int count = page.itemCount();
  const int half = count / 2;
  NtxPage left(AppendPage(), keySize_);
  for (int i = 0; i < half - 1; ++i)
    left.items().push_back(std::move(items[static_cast<size_t>(i)]));
  NtxItem median = std::move(items[static_cast<size_t>(half - 1)]);
  if (page.interior()) left.items().push_back(NtxItem{median.left, 0, std::string(keySize_, '\0')});
  median.left = left.offset();
  items.erase(items.begin(), items.begin() + half);
  if (at <= half - 1) {
    left.Insert(at, std::move(item));
  } else {
    page.Insert(at - half, std::move(item));
  }
  if (!WritePage(left) || !WritePage(page)) return false;
  if (level > 0) return InsertAt(level - 1, path_[level - 1].current, std::move(median));
  // The root split: a new root holds the median and, as its extra pointer, the old root.
  NtxPage top(AppendPage(), keySize_);
  uint32_t oldRoot = page.offset();
  top.items().push_back(std::move(median));
  top.items().push_back(NtxItem{oldRoot, 0, std::string(keySize_, '\0')});
  if (!WritePage(top)) return false;
  root_ = top.offset();
  headerChanged_ = true;
  return true;
}

bool NtxIndex::DeleteCurrent() {
  NtxPage& page = path_.back();
  int at = page.current;
  if (page.interior()) {
    // The in-order predecessor (the last item of the rightmost leaf on the left) takes the
    // item's place.
    size_t level = path_.size() - 1;
    if (!DescendRightmost()) return false;
    NtxPage& leaf = path_.back();
    if (leaf.keyCount() == 0) {
      // An empty leaf (only in files of other writers): the tree is written anew without it.
      NtxItem gone = path_[level].item(at);
      return RewriteTree(&gone);
    }
    NtxItem& target = path_[level].item(at);
    NtxItem& predecessor = leaf.item(leaf.keyCount() - 1);
    target.key = std::move(predecessor.key);
    target.record = predecessor.record;
    leaf.Remove(leaf.keyCount() - 1);
    if (!WritePage(path_[level])) return false;
  } else {
    page.Remove(at);
  }
  if (path_.back().keyCount() > 0 || path_.size() == 1) return WritePage(path_.back());
  return MendEmptyLeaf();
}

bool NtxIndex::MendEmptyLeaf() {
  NtxPage& leaf = path_.back();
  NtxPage& parent = path_[path_.size() - 2];
  // Written first: a tree with an empty leaf is still walked correctly, so whatever follows
  // starts from a consistent file.
  if (!WritePage(leaf)) return false;
  const int j = parent.current;  // the pointer that leads to the leaf
  NtxPage left(0, keySize_);
  NtxPage right(0, keySize_);
  bool hasLeft = j > 0 && ReadPage(parent.item(j - 1).left, &left);
  bool hasRight = j < parent.keyCount() && ReadPage(parent.item(j + 1).left, &right);
  if (damaged_ || error() != file_error::kOk) return false;
  if ((hasLeft && left.interior()) || (hasRight && right.interior())) return RewriteTree(nullptr);
  auto separator = [&](int i) {
    NtxItem item = parent.item(i);
    item.left = 0;
    return item;
  };
  if (hasLeft && left.keyCount() >= 2) {
    // The separator comes down, the left neighbour's last item goes up in its place.
    leaf.Insert(0, separator(j - 1));
    NtxItem& last = left.item(left.keyCount() - 1);
    parent.item(j - 1).key = std::move(last.key);
    parent.item(j - 1).record = last.record;
    left.Remove(left.keyCount() - 1);
    return WritePage(left) && WritePage(leaf) && WritePage(parent);
  }
  if (hasRight && right.keyCount() >= 2) {
    leaf.Insert(0, separator(j));
    NtxItem& first = right.item(0);
    parent.item(j).key = std::move(first.key);
    parent.item(j).record = first.record;
    right.Remove(0);
    return WritePage(right) && WritePage(leaf) && WritePage(parent);
  }
  // Merge: the emptied leaf leaves the parent, its separator joins the neighbour.
  if (hasLeft) {
    left.Insert(left.itemCount(), separator(j - 1));
    parent.item(j).left = left.offset();
    parent.Remove(j - 1);
    if (!WritePage(left) || !WritePage(parent)) return false;
  } else if (hasRight) {
    right.Insert(0, separator(j));
    parent.Remove(j);
    if (!WritePage(right) || !WritePage(parent)) return false;
  } else {
    return RewriteTree(nullptr);
  }
  if (parent.keyCount() > 0) return true;
  if (path_.size() == 2) {
    // The root kept only its pointer: its child is the root now.
    root_ = parent.item(0).left;
    headerChanged_ = true;
    return true;
  }
  // A page of one pointer below the root: the tree is written anew.
  return RewriteTree(nullptr);
}

bool NtxIndex::RewriteTree(const NtxItem* skip) {
  std::vector<NtxItem> entries;
  MoveEnd(true);
  while (OnItem()) {
    const NtxItem& item = path_.back().item(path_.back().current);
    if (skip != nullptr && item.record == skip->record && item.key == skip->key) {
      skip = nullptr;
    } else {
      entries.push_back(NtxItem{0, item.record, item.key});
    }
    if (!StepForward()) break;
  }
  if (damaged_ || error() != file_error::kOk) return false;
  EmptyPath();
  uint32_t rootOffset = 0;
  if (!WriteTree(entries, AppendPage(), &rootOffset)) return false;
  root_ = rootOffset;
  headerChanged_ = true;
  return true;
}

}  // namespace k8
