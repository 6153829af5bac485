// The row pool's rules: references by block and offset, the next block when one is full, the
// limits, and clearing.
#include "grid/row_pool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using k8::bindings::grid::RowPool;

TEST(RowPool, ReferencesCarryTheBlockNumberAndTheOffset) {
  RowPool pool(100);
  const RowPool::Ref a = pool.Allocate(60);
  const RowPool::Ref b = pool.Allocate(30);
  const RowPool::Ref c = pool.Allocate(20);  // does not fit the rest: the next block
  EXPECT_EQ(a, 1u << 24);
  EXPECT_EQ(b, (1u << 24) | 60);
  EXPECT_EQ(c, 2u << 24);
  std::strcpy(pool.Lock(b), "text");
  EXPECT_STREQ(pool.Lock(b), "text");
  EXPECT_EQ(pool.Lock(c)[0], '\0') << "zero-filled";
  EXPECT_EQ(pool.Lock(0), nullptr);
  EXPECT_EQ(pool.Lock(3u << 24), nullptr);
}

TEST(RowPool, RefusesEmptyAndOversizedAllocationsAndABlockBeyondTheLast) {
  RowPool pool(10);
  EXPECT_EQ(pool.Allocate(0), 0u);
  EXPECT_EQ(pool.Allocate(11), 0u);
  for (size_t i = 0; i < RowPool::kMaxBlocks; ++i) ASSERT_NE(pool.Allocate(10), 0u) << i;
  EXPECT_EQ(pool.Allocate(1), 0u);
  EXPECT_EQ(pool.blockCount(), RowPool::kMaxBlocks);
}

TEST(RowPool, ClearingFreesEveryBlockAndChangesTheBlockSize) {
  RowPool pool;
  EXPECT_EQ(pool.blockSize(), 64000u);
  const RowPool::Ref a = pool.Allocate(100);
  pool.Clear(RowPool::kLaterBlockSize);
  EXPECT_EQ(pool.Lock(a), nullptr);
  EXPECT_EQ(pool.blockCount(), 0u);
  EXPECT_EQ(pool.Allocate(20001), 0u);
  EXPECT_NE(pool.Allocate(20000), 0u);
}

}  // namespace
