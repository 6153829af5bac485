/*
 * Converts a page between its file image and a list of items, and edits that list. Decode goes
 * through the image's offset table, so items may lie in any order there; Encode lays them out anew
 * in slot order. Neither touches the file: the index reads the image before Decode and writes it
 * after Encode.
 */
#include "storage/ntx_page.h"

#include <algorithm>
#include <cstring>

#include "storage/byte_order.h"
#include "storage/ntx_format.h"

namespace k8 {

bool NtxPage::Decode(const uint8_t* image, uint16_t maxItems) {
  items_.clear();
  uint16_t count = ReadLE16(image + ntx::kItemCountOffset);
  if (count > maxItems) return false;
  const size_t itemSize = ntx::ItemSize(keySize_);
  auto readItem = [&](size_t i, NtxItem* item) {
    size_t at = ReadLE16(image + ntx::kItemOffsetsOffset + 2 * i);
    if (at < ntx::kItemOffsetsOffset || at + itemSize > ntx::kPageSize) return false;
    item->left = ReadLE32(image + at + ntx::kItemLeftOffset);
    item->record = static_cast<int32_t>(ReadLE32(image + at + ntx::kItemRecordOffset));
    item->key.assign(reinterpret_cast<const char*>(image + at + ntx::kItemKeyOffset), keySize_);
    return true;
  };
  // The first item says whether the page is interior, even in a page without keys.
  NtxItem first;
  // Slot 0 is read even when the count is 0, so an empty page needs a valid first offset too.
  if (!readItem(0, &first)) return false;
  // The stored count leaves out the extra pointer: a count of 3 gives 3 items in a leaf and 4 in
  // an interior page.
  size_t total = count + (first.left != 0 ? 1 : 0);
  items_.resize(total);
  for (size_t i = 0; i < total; ++i) {
    if (!readItem(i, &items_[i])) return false;
  }
  // The extra pointer carries nothing but its pointer.
  if (first.left != 0) {
    items_.back().record = 0;
    items_.back().key.assign(keySize_, '\0');
  }
  return true;
}

void NtxPage::Encode(uint8_t* image, uint16_t maxItems) const {
  std::memset(image, 0, ntx::kPageSize);
  const uint16_t itemSize = ntx::ItemSize(keySize_);
  WriteLE16(image + ntx::kItemCountOffset, static_cast<uint16_t>(keyCount()));
  for (size_t i = 0; i <= maxItems; ++i) {
    WriteLE16(image + ntx::kItemOffsetsOffset + 2 * i,
              static_cast<uint16_t>(ntx::ItemOffset(maxItems, itemSize, i)));
  }
  // Slot maxItems is included because a full interior page holds maxItems keys and the extra
  // pointer after them.
  for (size_t i = 0; i < items_.size() && i <= maxItems; ++i) {
    uint8_t* at = image + ntx::ItemOffset(maxItems, itemSize, i);
    const NtxItem& item = items_[i];
    WriteLE32(at + ntx::kItemLeftOffset, item.left);
    WriteLE32(at + ntx::kItemRecordOffset, static_cast<uint32_t>(item.record));
    std::memcpy(at + ntx::kItemKeyOffset, item.key.data(),
                std::min<size_t>(item.key.size(), keySize_));
  }
}

void NtxPage::Insert(int i, NtxItem item) { items_.insert(items_.begin() + i, std::move(item)); }

void NtxPage::Remove(int i) { items_.erase(items_.begin() + i); }

}  // namespace k8
