// NodeCache: the node images of one index file kept in memory, at most a capacity of them; when
// it is full the least recently used image makes room. The owner writes through it (every image
// it writes to the file is put here as well), so an image here always equals the file's bytes
// as long as the owner keeps the cache coherent (IndexFile).
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace k8 {

class NodeCache {
 public:
  explicit NodeCache(size_t nodeSize) : nodeSize_(nodeSize) {}

  // At most nodes images; those beyond it are dropped, least recently used first.
  void SetCapacity(size_t nodes);
  size_t capacity() const { return capacity_; }
  size_t size() const { return where_.size(); }

  // The image of the node at address, or nullptr; a hit becomes the most recently used.
  const uint8_t* Find(uint32_t address);
  // Keeps a copy of image (nodeSize bytes) as the node at address.
  void Put(uint32_t address, const uint8_t* image);
  void Erase(uint32_t address);
  void Clear();

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  struct Slot {
    uint32_t address = 0;
    uint32_t newer = kNone;
    uint32_t older = kNone;
  };

  uint8_t* Image(uint32_t slot) { return images_.data() + static_cast<size_t>(slot) * nodeSize_; }
  void Unlink(uint32_t slot);
  void LinkNewest(uint32_t slot);
  void DropOldest();

  size_t nodeSize_;
  size_t capacity_ = 0;
  std::vector<uint8_t> images_;  // slot i at i * nodeSize
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::unordered_map<uint32_t, uint32_t> where_;  // address -> slot
  uint32_t newest_ = kNone;
  uint32_t oldest_ = kNone;
};

}  // namespace k8
