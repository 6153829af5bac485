// The row pool: storage for the grid's cached rows in a few large blocks instead of one
// allocation per value. A reference is 32 bits: block number (from 1) in the top 8 bits, offset
// in the low 24. Blocks are allocated on first use; single allocations are never freed: Clear
// releases every block at once.
//
// Rules:
//   1. An allocation of 0 bytes, or of more than a block, fails (reference 0).
//   2. An allocation that does not fit the rest of the current block starts the next block;
//      there are at most 255 blocks (the numbers an 8-bit field holds from 1), after that
//      allocations fail.
//   3. Lock answers the bytes of a live reference, nullptr for any other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace k8::bindings::grid {

class RowPool {
 public:
  using Ref = uint32_t;
  static constexpr size_t kMaxBlocks = 255;
  static constexpr size_t kFirstBlockSize = 64000;
  static constexpr size_t kLaterBlockSize = 20000;

  explicit RowPool(size_t blockSize = kFirstBlockSize) : blockSize_(blockSize) {}

  // Zero-filled bytes; 0 when the rules refuse.
  Ref Allocate(size_t bytes);
  char* Lock(Ref ref) const;
  // Frees every block; later blocks have the new size.
  void Clear(size_t newBlockSize);

  size_t blockSize() const { return blockSize_; }
  size_t blockCount() const { return blocks_.size(); }

 private:
  size_t blockSize_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;  // bytes used in the last block
};

}  // namespace k8::bindings::grid
