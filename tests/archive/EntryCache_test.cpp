#include "archive/EntryCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

trv::EntryCache::Item Bytes(std::size_t n) { return {QImage(), std::vector<char>(n, 'x')}; }

std::vector<int> Held(trv::EntryCache& cache, int upTo) {
  std::vector<int> held;
  for (int i = 0; i <= upTo; ++i)
    if (cache.Find(i) != nullptr) held.push_back(i);
  return held;
}

TEST(EntryCache, KeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
  trv::EntryCache cache(100);
  cache.Put(1, Bytes(40));
  cache.Put(2, Bytes(40));
  ASSERT_NE(cache.Find(1), nullptr);  // 1 is now used more recently than 2
  cache.Put(3, Bytes(40));
  EXPECT_EQ(cache.Bytes(), 80u);
  EXPECT_EQ(cache.Find(2), nullptr);
  EXPECT_EQ(cache.Find(1)->bytes.size(), 40u);
  EXPECT_NE(cache.Find(3), nullptr);

  cache.Put(4, Bytes(101));  // larger than the whole budget: not kept, nothing dropped for it
  EXPECT_EQ(cache.Find(4), nullptr);
  EXPECT_EQ(Held(cache, 4), (std::vector<int>{1, 3}));

  cache.Put(1, Bytes(10));  // a new item for an index replaces the old one
  EXPECT_EQ(cache.Bytes(), 50u);

  QImage bitmap(10, 5, QImage::Format_RGB32);
  cache.Put(5, {bitmap, {}});  // 200 bytes of pixels
  EXPECT_EQ(cache.Find(5), nullptr);
  cache.SetBudget(300);
  cache.Put(5, {bitmap, {}});
  EXPECT_EQ(cache.Bytes(), 250u);
  cache.SetBudget(210);  // 3, the least recently used, goes
  EXPECT_EQ(cache.Bytes(), 210u);
  EXPECT_EQ(Held(cache, 5), (std::vector<int>{1, 5}));
  cache.SetBudget(200);  // now 1 is
  EXPECT_EQ(Held(cache, 5), (std::vector<int>{5}));
  cache.SetBudget(0);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
