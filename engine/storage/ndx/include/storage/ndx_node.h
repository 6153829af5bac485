// One node of an NDX file in memory (layout in storage/ndx_format.h): its block number and its
// entries, with room for any count, so that a node can hold the one entry too many that exists
// between an insert and its split. Entry i is {child, record, key}; the key is the stored form,
// key length bytes.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace k8 {

class NdxNode {
 public:
  NdxNode(uint32_t block, uint16_t keyLength, uint16_t entrySize, bool interior);

  // Reads the node from a block image. False when its key count is above maxKeys (damage).
  bool Decode(const uint8_t* image, uint16_t maxKeys);
  // Writes the block image: the key count, the entries that fit in the block, zeros after them.
  // An interior node without entries is written as an empty leaf.
  void Encode(uint8_t* image) const;

  uint32_t block() const { return block_; }
  void SetBlock(uint32_t block) { block_ = block; }
  bool interior() const { return interior_; }
  // Entries: the keys of a leaf; the keys and the extra pointer of an interior node.
  int entryCount() const { return count_; }
  int keyCount() const { return interior_ ? (count_ > 0 ? count_ - 1 : 0) : count_; }
  uint32_t child(int i) const;
  int32_t record(int i) const;
  std::string_view key(int i) const;
  // The key of the last entry: the node's largest key.
  std::string_view lastKey() const { return key(count_ - 1); }

  void Insert(int i, uint32_t child, int32_t record, std::string_view key);
  void Remove(int i);
  void SetChild(int i, uint32_t child);
  void SetKey(int i, std::string_view key);
  // Keeps the first count entries.
  void Truncate(int count);
  // The entries from index from on, as a new node of the same kind for block.
  NdxNode SplitOff(int from, uint32_t block) const;
  // No entries, a leaf (an emptied root).
  void MakeEmptyLeaf();

  // Node path state: the entry the last search or movement used (-1 before use), and what the
  // current update did to the node.
  int current = -1;
  bool changed = false;
  bool lastChanged = false;

 private:
  uint8_t* Entry(int i) { return entries_.data() + static_cast<size_t>(i) * entrySize_; }
  const uint8_t* Entry(int i) const {
    return entries_.data() + static_cast<size_t>(i) * entrySize_;
  }

  uint32_t block_;
  uint16_t keyLength_;
  uint16_t entrySize_;
  bool interior_;
  int count_ = 0;
  std::vector<uint8_t> entries_;  // count_ entries in the file's entry layout
};

}  // namespace k8
