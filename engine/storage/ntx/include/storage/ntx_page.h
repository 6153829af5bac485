// One page of an NTX file in memory (layout in storage/ntx_format.h): its offset and its items,
// with room for any count, so that a page can be split after the fact. Item i is {left page,
// record, key}; in an interior page the last item carries only the pointer to the rightmost
// child.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k8 {

struct NtxItem {
  uint32_t left = 0;   // byte offset of the page of smaller keys, 0 in a leaf
  int32_t record = 0;  // 0 in the extra pointer of an interior page
  std::string key;     // key size bytes
};

class NtxPage {
 public:
  NtxPage(uint32_t offset, uint16_t keySize) : offset_(offset), keySize_(keySize) {}

  // Reads the page from its image, following the page's own item offsets. False when the item
  // count is above maxItems or an item lies outside the page (damage).
  bool Decode(const uint8_t* image, uint16_t maxItems);
  // Writes the page image: the item count, the canonical item offsets, the items, zeros after.
  void Encode(uint8_t* image, uint16_t maxItems) const;

  uint32_t offset() const { return offset_; }
  // An interior page: its first item points to a page of smaller keys.
  bool interior() const { return !items_.empty() && items_.front().left != 0; }
  // Items: the keys of a leaf; the keys and the extra pointer of an interior page.
  int itemCount() const { return static_cast<int>(items_.size()); }
  int keyCount() const { return interior() ? itemCount() - 1 : itemCount(); }
  const NtxItem& item(int i) const { return items_[static_cast<size_t>(i)]; }
  NtxItem& item(int i) { return items_[static_cast<size_t>(i)]; }
  std::vector<NtxItem>& items() { return items_; }

  void Insert(int i, NtxItem item);
  void Remove(int i);

  // The item where the last search or movement stands (the pointer followed, in a page above
  // the current one); -1 before use.
  int current = -1;

 private:
  uint32_t offset_;
  uint16_t keySize_;
  std::vector<NtxItem> items_;
};

}  // namespace k8
