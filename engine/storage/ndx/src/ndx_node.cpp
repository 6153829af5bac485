/*
 * Holds one tree block in memory as a row of fixed-size entries, each with a child block, a record
 * number and a key. Decode fills the row from a block image, the editing methods keep entries_ and
 * count_ in step, and Encode writes the image back. They leave the changed flags to the update
 * code, and they do not check indexes, so callers must pass valid ones.
 */
#include "storage/ndx_node.h"

#include <algorithm>
#include <cstring>

#include "storage/byte_order.h"
#include "storage/ndx_format.h"

namespace k8 {
namespace {

constexpr size_t kEntryRoom = ndx::kBlockSize - ndx::kEntriesOffset;

}  // namespace

NdxNode::NdxNode(uint32_t block, uint16_t keyLength, uint16_t entrySize, bool interior)
    : block_(block), keyLength_(keyLength), entrySize_(entrySize), interior_(interior) {}

bool NdxNode::Decode(const uint8_t* image, uint16_t maxKeys) {
  uint16_t keys = ReadLE16(image + ndx::kKeyCountOffset);
  // Checked before the count sizes the buffer; on false the node is unchanged.
  if (keys > maxKeys) return false;
  // The node kind is read from the first entry's child pointer. An interior node with 3 keys has 4
  // entries, the last for its extra pointer.
  interior_ = ReadLE32(image + ndx::kEntriesOffset + ndx::kEntryChildOffset) != 0;
  count_ = interior_ ? keys + 1 : keys;
  size_t bytes = static_cast<size_t>(count_) * entrySize_;
  entries_.assign(bytes, 0);
  // The extra pointer of a full interior node is cut at the end of the block. An empty leaf
  // has no entries (and no buffer to copy into).
  if (bytes > 0) {
    std::memcpy(entries_.data(), image + ndx::kEntriesOffset, std::min(bytes, kEntryRoom));
  }
  current = -1;
  changed = lastChanged = false;
  return true;
}

void NdxNode::Encode(uint8_t* image) const {
  std::memset(image, 0, ndx::kBlockSize);
  if (count_ == 0) return;  // an empty leaf, also what an emptied interior root becomes
  WriteLE16(image + ndx::kKeyCountOffset, static_cast<uint16_t>(keyCount()));
  size_t bytes = static_cast<size_t>(count_) * entrySize_;
  std::memcpy(image + ndx::kEntriesOffset, entries_.data(), std::min(bytes, kEntryRoom));
}

uint32_t NdxNode::child(int i) const { return ReadLE32(Entry(i) + ndx::kEntryChildOffset); }

int32_t NdxNode::record(int i) const {
  return static_cast<int32_t>(ReadLE32(Entry(i) + ndx::kEntryRecordOffset));
}

// The view points into entries_, so inserting, removing or truncating can invalidate it; copy the
// key first if it is needed afterwards.
std::string_view NdxNode::key(int i) const {
  return std::string_view(reinterpret_cast<const char*>(Entry(i) + ndx::kEntryKeyOffset),
                          keyLength_);
}

void NdxNode::Insert(int i, uint32_t child, int32_t record, std::string_view key) {
  entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(i) * entrySize_, entrySize_, 0);
  ++count_;
  // Fetched after the insertion, which can move the buffer. The new entry starts zeroed, so a
  // short key ends in zeros.
  uint8_t* entry = Entry(i);
  WriteLE32(entry + ndx::kEntryChildOffset, child);
  WriteLE32(entry + ndx::kEntryRecordOffset, static_cast<uint32_t>(record));
  size_t length = std::min<size_t>(key.size(), keyLength_);
  if (length > 0) std::memcpy(entry + ndx::kEntryKeyOffset, key.data(), length);
}

void NdxNode::Remove(int i) {
  auto first = entries_.begin() + static_cast<ptrdiff_t>(i) * entrySize_;
  entries_.erase(first, first + entrySize_);
  --count_;
}

void NdxNode::SetChild(int i, uint32_t child) {
  WriteLE32(Entry(i) + ndx::kEntryChildOffset, child);
}

void NdxNode::SetKey(int i, std::string_view key) {
  uint8_t* target = Entry(i) + ndx::kEntryKeyOffset;
  // Clears the tail of a longer old key. The new key must not be a view of this same entry, or it
  // would be wiped before the copy.
  std::memset(target, 0, keyLength_);
  size_t length = std::min<size_t>(key.size(), keyLength_);
  if (length > 0) std::memcpy(target, key.data(), length);
}

void NdxNode::Truncate(int count) {
  count_ = count;
  entries_.resize(static_cast<size_t>(count) * entrySize_);
}

// Copies the upper entries but leaves this node whole; the caller truncates it. Of 7 entries split
// at 3, the new node gets 4.
NdxNode NdxNode::SplitOff(int from, uint32_t block) const {
  NdxNode right(block, keyLength_, entrySize_, interior_);
  right.count_ = count_ - from;
  right.entries_.assign(entries_.begin() + static_cast<ptrdiff_t>(from) * entrySize_,
                        entries_.end());
  return right;
}

void NdxNode::MakeEmptyLeaf() {
  interior_ = false;
  Truncate(0);
}

}  // namespace k8
