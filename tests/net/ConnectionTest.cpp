// Tests of the connection against the scripted server on loopback: cutting, holding, deferring, closing.
#include "Loopback.h"
#include "TestServer.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using testserver::ClientPacket;
using testserver::Wire;

std::vector<uint8_t> Cut(CConnection& conn) {
  uint8_t buf[5000];
  size_t len = 0;
  if (!conn.GetPacket(buf, sizeof buf, &len)) return {};
  return std::vector<uint8_t>(buf, buf + len);
}

TEST(ConnectionTest, PacketSplitAcrossReceivesIsCutOnlyWhenWhole) {
  Loopback lb;
  lb.Open();
  // 0x0073 is 11 bytes; 0x01dc is variable: header first, body later.
  std::vector<uint8_t> fixed = testserver::reply::ZoneAccepted(77, 10, 20, 3);
  std::vector<uint8_t> var = testserver::reply::Salt({1, 2, 3, 4, 5, 6});
  size_t sent = 0;
  for (size_t cut : {1u, 5u, 10u}) {
    ASSERT_TRUE(lb.server.Send(std::vector<uint8_t>(fixed.begin() + sent, fixed.begin() + cut)));
    sent = cut;
    ASSERT_TRUE(lb.ReceiveAtLeast(sent));
    EXPECT_TRUE(Cut(lb.conn).empty());
    EXPECT_EQ(lb.conn.ReceiveQueueSize(), sent);  // untouched
  }
  ASSERT_TRUE(lb.server.Send({fixed.back(), var[0], var[1], var[2], var[3]}));
  ASSERT_TRUE(lb.ReceiveAtLeast(15));
  EXPECT_EQ(Cut(lb.conn), fixed);
  EXPECT_TRUE(Cut(lb.conn).empty());  // header complete, body missing
  EXPECT_EQ(lb.conn.ReceiveQueueSize(), 4u);
  ASSERT_TRUE(lb.server.Send(std::vector<uint8_t>(var.begin() + 4, var.end())));
  ASSERT_TRUE(lb.ReceiveAtLeast(var.size()));
  EXPECT_EQ(Cut(lb.conn), var);
}

TEST(ConnectionTest, CutLengthsForExceptionalUnknownAndVariableIds) {
  CConnection conn;
  struct Case {
    uint16_t id;
    size_t cut;
  } cases[] = {{0x02bf, 12}, {0x02c0, 4}, {0x0063, 2}, {0x9999, 2}, {0x006f, 2}, {0x0187, 6}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(40, 0xCC);
    bytes[0] = static_cast<uint8_t>(c.id);
    bytes[1] = static_cast<uint8_t>(c.id >> 8);
    conn.ClearQueues();
    conn.InjectReceived(bytes.data(), bytes.size());
    EXPECT_EQ(Cut(conn).size(), c.cut) << std::hex << c.id;
  }
  // A variable-length packet is as long as its length field says.
  std::vector<uint8_t> v = Wire().U16(0x020d).U16(9).Zeros(5).U16(0x0187).Zeros(4).Bytes();
  conn.ClearQueues();
  conn.InjectReceived(v.data(), v.size());
  EXPECT_EQ(Cut(conn).size(), 9u);
  EXPECT_EQ(Cut(conn).size(), 6u);
}

TEST(ConnectionTest, BrokenLengthFieldAndOversizedPacketNeverOverrunOrStall) {
  CConnection conn;
  // Length field below 4: the framing is lost and the bytes are dropped.
  std::vector<uint8_t> bad = Wire().U16(0x0069).U16(3).U16(0x0187).Zeros(4).Bytes();
  conn.InjectReceived(bad.data(), bad.size());
  EXPECT_TRUE(Cut(conn).empty());
  EXPECT_EQ(conn.ReceiveQueueSize(), 0u);
  // A packet bigger than the caller's buffer is skipped whole; the next one
  // is still cut.
  std::vector<uint8_t> big = Wire().U16(0x0448).U16(6000).Zeros(5996).U16(0x0187).U32(42).Bytes();
  conn.InjectReceived(big.data(), big.size());
  std::vector<uint8_t> next = Cut(conn);
  ASSERT_EQ(next.size(), 6u);
  EXPECT_EQ(GetPacketId(next.data()), 0x0187);
}

TEST(ConnectionTest, HeldPacketsLeaveInOrderAfterTheHoldEnds) {
  Loopback lb;
  lb.Open();
  auto keepAlive = [](uint32_t n) { return Wire().U16(0x0187).U32(n).Bytes(); };
  lb.conn.Send(6, keepAlive(1).data());
  lb.conn.SetHold(true);
  lb.conn.Send(6, keepAlive(2).data());
  lb.conn.Send(6, keepAlive(3).data());
  EXPECT_EQ(lb.conn.HeldQueueSize(), 12u);
  ClientPacket p;
  ASSERT_TRUE(lb.server.ReadPacket(p));
  EXPECT_EQ(p.U32(2), 1u);
  EXPECT_FALSE(lb.server.ReadPacket(p, 50));
  lb.conn.SetHold(false);
  lb.conn.Send(6, keepAlive(4).data());
  for (uint32_t n : {2u, 3u, 4u}) {
    ASSERT_TRUE(lb.server.ReadPacket(p));
    EXPECT_EQ(p.U32(2), n);
  }
}

TEST(ConnectionTest, PacketsThatArrivedBeforeThePeerClosedCanStillBeCut) {
  Loopback lb;
  lb.Open();
  std::vector<uint8_t> both = testserver::reply::Code8(0x0081, 2);
  std::vector<uint8_t> more = testserver::reply::ZoneAccepted(1, 2, 3, 4);
  both.insert(both.end(), more.begin(), more.end());
  both.push_back(0x73);  // a packet cut off by the close
  ASSERT_TRUE(lb.server.Send(both));
  lb.server.CloseClient();
  ASSERT_TRUE(lb.PollUntil([&] { return !lb.conn.IsOpen(); }));
  EXPECT_EQ(Cut(lb.conn).size(), 3u);
  EXPECT_EQ(Cut(lb.conn).size(), 11u);
  EXPECT_TRUE(Cut(lb.conn).empty());
  // A closed socket drops sends and polls as fine.
  EXPECT_TRUE(lb.conn.Send(6, Wire().U16(0x0187).U32(0).Bytes().data()));
  EXPECT_EQ(lb.conn.SendQueueSize(), 0u);
  EXPECT_TRUE(lb.conn.Poll());
}

TEST(ConnectionTest, PollReportsThePeersCloseExactlyOnce) {
  Loopback lb;
  lb.Open();
  lb.server.CloseClient();
  int falses = 0;
  EXPECT_TRUE(
      qeltest::StepUntil([&] { falses += lb.conn.Poll() ? 0 : 1; }, [&] { return !lb.conn.IsOpen(); }));
  for (int i = 0; i < 3; ++i) falses += lb.conn.Poll() ? 0 : 1;
  EXPECT_EQ(falses, 1);
}

// The send that first meets a reset connection closes it; the poll after it still reports the loss, once.
TEST(ConnectionTest, ALossASendMetIsReportedByTheNextPoll) {
  Loopback lb;
  const std::vector<uint8_t> keepAlive = Wire().U16(0x0187).U32(1).Bytes();
  // A connection in use (one request through), then reset by the server without a word.
  auto resetInUse = [&] {
    lb.conn.Send(6, keepAlive.data());
    ClientPacket p;
    ASSERT_TRUE(lb.server.ReadPacket(p));
    lb.server.ResetClient();
    ASSERT_TRUE(
        qeltest::StepUntil([&] { lb.conn.Send(6, keepAlive.data()); }, [&] { return !lb.conn.IsOpen(); }));
  };
  lb.Open();
  resetInUse();
  lb.conn.PollAndMark();  // a poll whose caller ignores the outcome does not swallow the report
  EXPECT_FALSE(lb.conn.Poll());
  EXPECT_TRUE(lb.conn.Poll());
  // A loss nobody polled for is not reported on the next connection.
  ASSERT_TRUE(lb.conn.Connect("127.0.0.1", lb.server.Port()));
  ASSERT_TRUE(lb.server.Accept());
  resetInUse();
  ASSERT_TRUE(lb.conn.Connect("127.0.0.1", lb.server.Port()));
  EXPECT_TRUE(lb.conn.Poll());
}

// A server that accepts and then reads nothing: whatever the client sends, sent or held, its unsent bytes
// stay within the limit, the socket closes when a request would pass it, and the next poll reports that once.
TEST(ConnectionTest, AServerThatReadsNothingCannotGrowTheUnsentBytes) {
  Loopback lb;
  lb.Open();
  // Requests as long as the length field allows: the socket's own buffers fill first, then the queue.
  const std::vector<uint8_t> longest = Wire().U16(0x00f3).U16(0xFFFF).Zeros(0xFFFF - 4).Bytes();
  for (bool held : {false, true}) {
    lb.conn.SetHold(held);
    size_t sent = 0, most = 0;
    ASSERT_TRUE(qeltest::StepUntil(
        [&] {
          lb.conn.Send(static_cast<int>(longest.size()), longest.data());
          sent += longest.size();
          most = std::max(most, lb.conn.SendQueueSize() + lb.conn.HeldQueueSize());
        },
        // Or far past the limit: a queue without one would fill the memory before the time bound.
        [&] { return !lb.conn.IsOpen() || most > 4 * CConnection::kUnsentLimit; },
        std::chrono::microseconds(0)))
        << "held " << held;
    EXPECT_LE(most, CConnection::kUnsentLimit) << "held " << held;
    EXPECT_GT(sent, CConnection::kUnsentLimit) << "held " << held;
    EXPECT_EQ(lb.conn.SendQueueSize() + lb.conn.HeldQueueSize(), 0u);
    // The request that found no room went nowhere, and later ones neither.
    EXPECT_TRUE(lb.conn.Send(static_cast<int>(longest.size()), longest.data()));
    EXPECT_EQ(lb.conn.SendQueueSize(), 0u);
    EXPECT_FALSE(lb.conn.Poll());
    EXPECT_TRUE(lb.conn.Poll());
    // A new connection starts with room again.
    ASSERT_TRUE(lb.conn.Connect("127.0.0.1", lb.server.Port()));
    ASSERT_TRUE(lb.server.Accept());
  }
}

// A server that floods the client with the longest packets and then trickles one byte at a time: each frame
// reads one chunk and cuts what is whole, so at most one unfinished packet waits and the queue never doubles
// twice.
TEST(ConnectionTest, AFloodingOrTricklingServerKeepsTheReceiveQueueWithinOnePacket) {
  Loopback lb;
  lb.Open();
  std::vector<uint8_t> flood;
  for (int i = 0; i < 8; ++i) {
    const std::vector<uint8_t> longest = Wire().U16(0x01dc).U16(0xFFFF).Zeros(0xFFFF - 4).Bytes();
    flood.insert(flood.end(), longest.begin(), longest.end());
  }
  const std::vector<uint8_t> marker = Wire().U16(0x0187).U32(9).Bytes();
  flood.insert(flood.end(), marker.begin(), marker.end());
  constexpr size_t kTrickled = 64;
  std::thread peer([&] {
    if (!lb.server.Send(flood) || !lb.server.Send(Wire().U16(0x01dc).U16(0xFFFF).Bytes())) return;
    for (size_t i = 0; i < kTrickled; ++i)
      if (!lb.server.Send({static_cast<uint8_t>(i)})) return;
  });
  size_t mostRead = 0, mostLeft = 0;
  bool markerCut = false;
  const bool done = qeltest::StepUntil(
      [&] {
        lb.conn.Poll();
        mostRead = std::max(mostRead, lb.conn.ReceiveQueueSize());
        uint8_t buffer[5000];
        size_t length = 0;
        while (lb.conn.GetPacket(buffer, sizeof buffer, &length)) markerCut |= GetPacketId(buffer) == 0x0187;
        mostLeft = std::max(mostLeft, lb.conn.ReceiveQueueSize());
      },
      [&] { return markerCut && lb.conn.ReceiveQueueSize() == 4 + kTrickled; });
  lb.conn.Disconnect();  // a peer still writing after a failed wait gets an error and ends
  peer.join();
  ASSERT_TRUE(done);
  EXPECT_LT(mostLeft, 0xFFFFu);
  EXPECT_LT(mostRead, 0xFFFFu + CConnection::kReceiveChunk);
  EXPECT_LE(lb.conn.ReceiveQueueCapacity(), 2 * CByteQueue::kDefaultCapacity);
}

class ScriptedTime : public testing::Test {
 protected:
  void SetUp() override { plat::SetClock(&clock); }
  void TearDown() override { plat::SetClock(nullptr); }
  plat::ScriptedClock clock{5000};
};

TEST_F(ScriptedTime, SendAfterTimeDefersWritingUntilItHasPassed) {
  Loopback lb;
  lb.Open();
  lb.conn.SetSendAfter(clock.NowMs() + 1000);
  lb.conn.Send(19, Wire().U16(0x0436).Zeros(17).Bytes().data());
  ClientPacket p;
  EXPECT_FALSE(lb.server.ReadPacket(p, 20));
  clock.Advance(1000);  // at the time: still deferred
  EXPECT_TRUE(lb.conn.Flush());
  EXPECT_FALSE(lb.server.ReadPacket(p, 20));
  clock.Advance(1);
  EXPECT_TRUE(lb.conn.Flush());
  ASSERT_TRUE(lb.server.ReadPacket(p));
  EXPECT_EQ(p.id, 0x0436);
}

TEST_F(ScriptedTime, SendAfterTimeSurvivesTheCounterWrap) {
  Loopback lb;
  lb.Open();
  clock.Set(0xFFFFFF00u);
  lb.conn.SetSendAfter(0xFFFFFF00u + 0x80);
  lb.conn.Send(6, Wire().U16(0x0187).U32(7).Bytes().data());
  clock.Set(0x10);  // the counter wrapped past the send-after time
  EXPECT_TRUE(lb.conn.Flush());
  ClientPacket p;
  ASSERT_TRUE(lb.server.ReadPacket(p));
  EXPECT_EQ(p.U32(2), 7u);
  // With the time set ahead across the wrap, sending waits.
  lb.conn.SetSendAfter(0x10 + 500);
  clock.Set(0xFFFFFFF0u);
  lb.conn.Send(6, Wire().U16(0x0187).U32(8).Bytes().data());
  EXPECT_FALSE(lb.server.ReadPacket(p, 20));
}

TEST(ConnectionTest, ConnectClearsHoldAndQueues) {
  Loopback lb;
  lb.Open();
  lb.conn.SetHold(true);
  lb.conn.Send(6, Wire().U16(0x0187).U32(5).Bytes().data());
  uint8_t junk[3] = {1, 2, 3};
  lb.conn.InjectReceived(junk, 3);
  testserver::TestServer second;
  ASSERT_TRUE(second.Listen(0));
  lb.conn.Disconnect();
  ASSERT_TRUE(lb.conn.Connect("127.0.0.1", second.Port()));
  EXPECT_FALSE(lb.conn.IsHeld());
  EXPECT_EQ(lb.conn.ReceiveQueueSize(), 0u);
  EXPECT_EQ(lb.conn.HeldQueueSize(), 0u);
  ASSERT_TRUE(second.Accept());
  lb.conn.Send(6, Wire().U16(0x0187).U32(6).Bytes().data());
  ClientPacket p;
  ASSERT_TRUE(second.ReadPacket(p));
  EXPECT_EQ(p.U32(2), 6u);
}

TEST(ConnectionTest, RefusedConnectKeepsQueuedBytesOrFailsCleanly) {
  uint16_t port;
  {
    testserver::TestServer gone;
    ASSERT_TRUE(gone.Listen(0));
    port = gone.Port();
  }
  CConnection conn;
  if (!conn.Connect("127.0.0.1", port)) {
    EXPECT_FALSE(conn.IsOpen());
    return;
  }
  conn.Send(6, Wire().U16(0x0187).U32(1).Bytes().data());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(conn.Poll());
  EXPECT_TRUE(conn.IsOpen());
  EXPECT_EQ(conn.SendQueueSize(), 6u);
}

TEST(ConnectionTest, ReadRawTakesAllOrAsManyAsThereAre) {
  CConnection conn;
  uint8_t two[2] = {1, 2};
  conn.InjectReceived(two, 2);
  uint8_t out[4] = {};
  EXPECT_EQ(conn.ReadRaw(out, 4, true), 0);
  EXPECT_EQ(conn.ReceiveQueueSize(), 2u);
  EXPECT_EQ(conn.ReadRaw(out, 4, false), 2);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(conn.ReceiveQueueSize(), 0u);
}

}  // namespace
