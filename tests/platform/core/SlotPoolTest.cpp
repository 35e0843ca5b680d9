// Generational slots: a key outlives its slot's reuse without ever reaching the new occupant.
#include "platform/core/SlotPool.h"

#include <gtest/gtest.h>

#include <memory>

using engine::SlotPool;

namespace {

TEST(SlotPool, AFreedSlotIsReusedButItsOldKeyStaysEmpty) {
  int a = 1, b = 2;
  SlotPool<int*> pool;
  const auto ka = pool.Insert(&a);
  EXPECT_NE(ka.index, 0u);  // 0 is never handed out
  EXPECT_EQ(pool.Get(ka.index, ka.generation), &a);
  EXPECT_TRUE(pool.Holds(ka.index, &a));

  pool.Release(ka.index);
  EXPECT_EQ(pool.Get(ka.index, ka.generation), nullptr);
  const auto kb = pool.Insert(&b);
  EXPECT_EQ(kb.index, ka.index);
  EXPECT_NE(kb.generation, ka.generation);
  EXPECT_EQ(pool.Get(ka.index, ka.generation), nullptr);
  EXPECT_EQ(pool.Get(kb.index, kb.generation), &b);
  EXPECT_FALSE(pool.Holds(kb.index, &a));
  // Keys that were never handed out.
  EXPECT_EQ(pool.Get(0, 1), nullptr);
  EXPECT_EQ(pool.Get(99, 1), nullptr);
}

TEST(SlotPool, AnOwningPoolDestroysWhatItReleases) {
  SlotPool<std::unique_ptr<int>> pool;
  auto value = std::make_unique<int>(7);
  const auto k = pool.Insert(std::move(value));
  ASSERT_NE(pool.Get(k.index, k.generation), nullptr);
  EXPECT_EQ(*pool.Get(k.index, k.generation), 7);
  EXPECT_EQ(pool.At(k.index), pool.Get(k.index, k.generation));
  pool.Release(k.index);
  EXPECT_EQ(pool.At(k.index), nullptr);
}

}  // namespace
