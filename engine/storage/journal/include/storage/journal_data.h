// JournalData: the bytes a running transaction has recorded, packed into data blocks so that a
// transaction of many small writes needs few allocations. Blocks are only ever appended to, so a
// stored byte never moves; the pieces of the journal files refer to their bytes by DataRef.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace k8 {

// Where recorded bytes lie: a block number (0-based) and the offset in that block.
struct DataRef {
  uint32_t block = 0;
  uint32_t offset = 0;
};

// The bytes at `advance` past ref (inside the same stored write).
inline DataRef Advanced(DataRef ref, uint64_t advance) {
  return DataRef{ref.block, static_cast<uint32_t>(ref.offset + advance)};
}

class JournalData {
 public:
  // Recorded data per block (a 64000-byte block less two bytes of bookkeeping). A write larger
  // than that gets a block of exactly its size, so no write ever runs past its block.
  static constexpr uint32_t kBlockCapacity = 63998;

  // Copies count bytes in. False when memory ran out; nothing is stored then.
  bool Store(const void* bytes, uint32_t count, DataRef* where);
  // The first byte of a stored write (or of a part of one, see Advanced).
  const uint8_t* At(DataRef where) const { return blocks_[where.block].data() + where.offset; }

  size_t blockCount() const { return blocks_.size(); }
  uint64_t storedBytes() const { return storedBytes_; }

 private:
  // Each block's capacity is reserved when it is made, so inserting never moves its bytes.
  std::vector<std::vector<uint8_t>> blocks_;
  size_t current_ = 0;  // the block that small writes fill; blocks_.size() when none yet
  uint64_t storedBytes_ = 0;
};

}  // namespace k8
