/*
 * Appends written bytes to memory blocks and answers with a block number and offset, so that a
 * commit can find them again.
 */
#include "storage/journal_data.h"

#include <new>

namespace k8 {

bool JournalData::Store(const void* bytes, uint32_t count, DataRef* where) {
  const auto* first = static_cast<const uint8_t*>(bytes);
  try {
    if (count > kBlockCapacity) {
      blocks_.emplace_back(first, first + count);
      *where = DataRef{static_cast<uint32_t>(blocks_.size() - 1), 0};
    } else {
      // A block made for an oversized write also fails this test, so small writes never join it.
      // Reserving the full capacity keeps stored bytes from moving.
      if (current_ >= blocks_.size() || blocks_[current_].size() + count > kBlockCapacity) {
        std::vector<uint8_t> block;
        block.reserve(kBlockCapacity);
        blocks_.push_back(std::move(block));
        current_ = blocks_.size() - 1;
      }
      std::vector<uint8_t>& block = blocks_[current_];
      *where = DataRef{static_cast<uint32_t>(current_), static_cast<uint32_t>(block.size())};
      block.insert(block.end(), first, first + count);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  storedBytes_ += count;
  return true;
}

}  // namespace k8
