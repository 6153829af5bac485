/*
 * Allocate hands out consecutive bytes of the last block, and Lock turns the returned number back
 * into an address.
 */
#include "grid/row_pool.h"

#include <new>

namespace k8::bindings::grid {

RowPool::Ref RowPool::Allocate(size_t bytes) {
  if (bytes == 0 || bytes > blockSize_) return 0;
  // With no block yet used_ is 0, so the size test alone would pass.
  if (blocks_.empty() || used_ + bytes > blockSize_) {
    if (blocks_.size() == kMaxBlocks) return 0;
    std::unique_ptr<char[]> block(new (std::nothrow) char[blockSize_]());
    if (!block) return 0;
    blocks_.push_back(std::move(block));
    used_ = 0;
  }
  // Block 2 at offset 100 gives 0x02000064.
  const Ref ref = static_cast<Ref>(blocks_.size() << 24 | used_);
  used_ += bytes;
  return ref;
}

char* RowPool::Lock(Ref ref) const {
  const size_t block = ref >> 24;
  const size_t offset = ref & 0xFFFFFF;
  if (block == 0 || block > blocks_.size() || offset >= blockSize_) return nullptr;
  // used_ describes the last block only.
  if (block == blocks_.size() && offset >= used_) return nullptr;
  return blocks_[block - 1].get() + offset;
}

void RowPool::Clear(size_t newBlockSize) {
  blocks_.clear();
  used_ = 0;
  blockSize_ = newBlockSize;
}

}  // namespace k8::bindings::grid
