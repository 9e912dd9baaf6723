// Tests of the connection's growable byte queue.
#include "net/ByteQueue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(ByteQueueTest, AppendBeyondTwiceTheCapacityKeepsEveryByte) {
  CByteQueue q;
  std::vector<uint8_t> big(CByteQueue::kDefaultCapacity * 2 + 123);
  std::iota(big.begin(), big.end(), 0);
  q.Append("ab", 2);
  q.Append(big.data(), big.size());
  EXPECT_EQ(q.Capacity(), CByteQueue::kDefaultCapacity * 4);
  std::vector<uint8_t> out(big.size() + 2);
  ASSERT_TRUE(q.Read(out.data(), out.size()));
  EXPECT_EQ(out[0], 'a');
  EXPECT_TRUE(std::equal(big.begin(), big.end(), out.begin() + 2));
  q.Reset();
  EXPECT_EQ(q.Capacity(), CByteQueue::kDefaultCapacity);
}

TEST(ByteQueueTest, CompactsReadBytesInsteadOfGrowing) {
  CByteQueue q;
  std::vector<uint8_t> chunk(30000, 7);
  std::vector<uint8_t> out(30000);
  q.Append(chunk.data(), chunk.size());
  ASSERT_TRUE(q.Read(out.data(), 25000));
  chunk.assign(30000, 9);
  q.Append(chunk.data(), chunk.size());  // 5000 unread + 30000 fit after moving
  EXPECT_EQ(q.Capacity(), CByteQueue::kDefaultCapacity);
  ASSERT_EQ(q.Size(), 35000u);
  EXPECT_EQ(q.Front()[4999], 7);
  EXPECT_EQ(q.Front()[5000], 9);
}

TEST(ByteQueueTest, ReadPeekAndSkipAreAllOrNothing) {
  CByteQueue q;
  q.Append("xyz", 3);
  char buf[4] = {};
  EXPECT_FALSE(q.Read(buf, 4));
  EXPECT_FALSE(q.Peek(buf, 4));
  EXPECT_FALSE(q.Skip(4));
  EXPECT_EQ(q.Size(), 3u);
  ASSERT_TRUE(q.Peek(buf, 2));
  EXPECT_EQ(q.Size(), 3u);
  ASSERT_TRUE(q.Skip(1));
  ASSERT_TRUE(q.Read(buf, 2));
  EXPECT_EQ(buf[0], 'y');
  EXPECT_TRUE(q.Empty());
}

}  // namespace
