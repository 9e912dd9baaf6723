// Tests of the connection's growable byte queue.
#include "net/ByteQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

TEST(ByteQueueTest, AppendBeyondTwiceTheCapacityKeepsEveryByte) {
  CByteQueue q;
  std::vector<uint8_t> big(CByteQueue::kDefaultCapacity * 2 + 123);
  // The values repeat every 256 bytes, so a byte lost or shifted during growth breaks the
  // comparison below.
  std::iota(big.begin(), big.end(), 0);
  q.Append("ab", 2);
  q.Append(big.data(), big.size());
  // 2 + 2 * capacity + 123 bytes are waiting, just too many for one doubling, so the capacity must
  // double twice.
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
  // 5000 old bytes survive the move: index 4999 is the last 7 and index 5000 the first 9.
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
  // The peek left 'x' here, so 'y' shows that the skip took one byte and the read started after
  // it.
  EXPECT_EQ(buf[0], 'y');
  EXPECT_TRUE(q.Empty());
}

// Searches the whole storage, not just the unread bytes, so leftovers outside the queue's current
// contents are found too.
bool Holds(const CByteQueue& q, const std::string& text) {
  const uint8_t* p = q.RawData();
  return std::search(p, p + q.Capacity(), text.begin(), text.end()) != p + q.Capacity();
}

TEST(ByteQueueTest, WipingQueueLeavesNoCopyOfBytesThatLeft) {
  const std::string secret = "hunter2-secret";
  CByteQueue q;
  q.SetWipe(true);
  std::vector<uint8_t> filler(40000, 1);
  q.Append(filler.data(), 39990);
  q.Skip(39990);
  q.Append(secret.data(), secret.size());  // wraps: moved to the front
  // Shows that Holds can find the secret, which gives the later negative checks their meaning.
  EXPECT_TRUE(Holds(q, secret));
  char out[32];
  ASSERT_TRUE(q.Read(out, secret.size()));
  EXPECT_FALSE(Holds(q, secret));

  q.Append(secret.data(), secret.size());
  std::vector<uint8_t> big(50000, 2);
  q.Append(big.data(), big.size());  // grows: the old array is cleared
  EXPECT_EQ(q.Capacity(), CByteQueue::kDefaultCapacity * 2);
  // The secret was still unread when the queue grew, so it leads the new array and Skip must clear
  // it there.
  q.Skip(secret.size());
  EXPECT_FALSE(Holds(q, secret));
  q.Append(secret.data(), secret.size());
  // Here the secret is dropped unread, so Reset has to wipe as well.
  q.Reset();
  EXPECT_FALSE(Holds(q, secret));
}

}  // namespace
