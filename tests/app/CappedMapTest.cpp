// Capped maps and sets: a cap of 0 holds one entry, the newest, as a cap of 1 does.
#include "app/CappedMap.h"

#include <gtest/gtest.h>

namespace {

TEST(CappedMapTest, ACapOfZeroHoldsTheNewestEntryAlone) {
  CappedMap<int, int> map(0);
  EXPECT_EQ(map.capacity(), 1u);
  for (int key = 1; key <= 3; ++key) map[key] = key * 10;
  map.insert_or_assign(4, 40);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->first, 4);
  EXPECT_EQ(map.begin()->second, 40);

  CappedSet<int> set(0);
  EXPECT_TRUE(set.insert(1));
  EXPECT_TRUE(set.insert(2));
  EXPECT_EQ(set.size(), 1u);
  EXPECT_TRUE(set.contains(2));
  EXPECT_FALSE(set.contains(1));
}

}  // namespace
