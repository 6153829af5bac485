/*
 * Keeps recently used node images by address, up to a set capacity. A map leads from address to
 * slot, and the used slots form a list from newest to oldest. Find and Put move a slot to the
 * newest end, and a full cache drops the oldest; freed slots are used again.
 */
#include "storage/node_cache.h"

#include <cstring>

namespace k8 {

void NodeCache::SetCapacity(size_t nodes) {
  capacity_ = nodes;
  while (where_.size() > capacity_) DropOldest();
}

const uint8_t* NodeCache::Find(uint32_t address) {
  auto found = where_.find(address);
  if (found == where_.end()) return nullptr;
  uint32_t slot = found->second;
  if (slot != newest_) {
    Unlink(slot);
    LinkNewest(slot);
  }
  // The pointer leads into the cache's own storage, so it should be used before the next Put,
  // which may overwrite or move the image.
  return Image(slot);
}

void NodeCache::Put(uint32_t address, const uint8_t* image) {
  if (capacity_ == 0) return;
  auto found = where_.find(address);
  uint32_t slot;
  if (found != where_.end()) {
    slot = found->second;
    Unlink(slot);
  } else {
    // Dropping first frees a slot, which the next step takes.
    if (where_.size() >= capacity_) DropOldest();
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
      images_.resize(images_.size() + nodeSize_);
    }
    slots_[slot].address = address;
    where_.emplace(address, slot);
  }
  std::memcpy(Image(slot), image, nodeSize_);
  LinkNewest(slot);
}

void NodeCache::Erase(uint32_t address) {
  auto found = where_.find(address);
  if (found == where_.end()) return;
  Unlink(found->second);
  free_.push_back(found->second);
  where_.erase(found);
}

void NodeCache::Clear() {
  if (where_.empty()) return;
  where_.clear();
  slots_.clear();
  free_.clear();
  newest_ = oldest_ = kNone;
}

// A missing neighbour means the slot is at an end of the list, so newest_ or oldest_ moves
// instead.
void NodeCache::Unlink(uint32_t slot) {
  Slot& s = slots_[slot];
  (s.newer != kNone ? slots_[s.newer].older : newest_) = s.older;
  (s.older != kNone ? slots_[s.older].newer : oldest_) = s.newer;
  s.newer = s.older = kNone;
}

void NodeCache::LinkNewest(uint32_t slot) {
  Slot& s = slots_[slot];
  s.older = newest_;
  s.newer = kNone;
  if (newest_ != kNone) slots_[newest_].newer = slot;
  newest_ = slot;
  if (oldest_ == kNone) oldest_ = slot;
}

void NodeCache::DropOldest() {
  if (oldest_ == kNone) return;
  Erase(slots_[oldest_].address);
}

}  // namespace k8
