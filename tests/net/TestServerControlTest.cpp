// The test server's control commands: the expectations the smoke test checks on the zone side.
#include "ControlCommands.h"
#include "TestServer.h"
#include "net/Connection.h"
#include "support/RealTimeWait.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A walk request to a cell, packed as the zone's walk layout has it.
void SendWalk(CConnection& conn, int x, int y) {
  const uint8_t packet[8] = {0xa7,
                             0x00,
                             '0',
                             '0',
                             0,
                             static_cast<uint8_t>(x >> 2),
                             static_cast<uint8_t>(((x & 3) << 6) | (y >> 4)),
                             static_cast<uint8_t>((y & 0xF) << 4)};
  ASSERT_TRUE(conn.Send(8, packet));
}

class TestServerControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(servers.Start(0, 0, 0, 1));
    ASSERT_TRUE(conn.Connect("127.0.0.1", servers.zone.Port()));
  }
  void TearDown() override {
    conn.Disconnect();
    servers.Stop();
  }
  // Waits until the zone has answered n walk, attack or pick-up requests.
  bool EventsReach(size_t n) {
    return qeltest::StepUntil([&] { conn.Poll(); }, [&] { return servers.zone.ZoneEvents().size() >= n; });
  }
  std::string Run(const std::string& line) { return testserver::RunControlLine(servers, state, line); }

  testserver::Deployment servers;
  testserver::ControlState state;
  CConnection conn;
};

TEST_F(TestServerControlTest, EachExpectedWalkMustMoveTheCharacterAndIsCountedOnce) {
  const auto [x, y] = servers.zone.ZonePlayerCell();
  SendWalk(conn, x, y);  // to the cell it stands on: no move
  SendWalk(conn, x + 3, y + 1);
  ASSERT_TRUE(EventsReach(2));
  const std::string first = Run("expect-walk 5");
  EXPECT_EQ(first.rfind("expect walk: ok", 0), 0u) << first;
  EXPECT_NE(first.find("-> " + std::to_string(x + 3) + "," + std::to_string(y + 1)), std::string::npos);
  // The walk that was checked does not count again.
  const std::string second = Run("expect-walk 1");
  EXPECT_EQ(second.rfind("FAILED", 0), 0u) << second;
  SendWalk(conn, x + 3, y + 1);  // stays: passed over and named in the failure
  ASSERT_TRUE(EventsReach(3));
  const std::string third = Run("expect-walk 1");
  EXPECT_EQ(third.rfind("FAILED", 0), 0u) << third;
  EXPECT_NE(third.find("passed over"), std::string::npos) << third;
}

TEST_F(TestServerControlTest, ItemsLieBesideTheCharacterAndOnlyAGrantedPickUpOfTheObjectIsExpected) {
  const auto [x, y] = servers.zone.ZonePlayerCell();
  EXPECT_EQ(Run("item 130100 512 +1 -2"),
            "item 130100 placed at " + std::to_string(x + 1) + "," + std::to_string(y - 2));
  // A pick-up of an object that does not lie there (130101) is refused and passed over.
  const uint8_t missing[8] = {0xf5, 0x00, '0', 0, 0x35, 0xfc, 0x01, 0x00};
  const uint8_t placed[8] = {0xf5, 0x00, '0', 0, 0x34, 0xfc, 0x01, 0x00};
  ASSERT_TRUE(conn.Send(8, missing));
  ASSERT_TRUE(EventsReach(1));
  EXPECT_EQ(Run("expect-pickup 130100 1").rfind("FAILED", 0), 0u);
  ASSERT_TRUE(conn.Send(8, placed));
  ASSERT_TRUE(EventsReach(2));
  EXPECT_EQ(Run("expect-pickup 130100 5"), "expect pickup: ok (pickup 130100 granted)");
}

TEST_F(TestServerControlTest, APlayOfTheDealingsReachesTheClientAndAnUnknownOneFails) {
  // The zone has taken the connection once it answered a walk.
  const auto [x, y] = servers.zone.ZonePlayerCell();
  SendWalk(conn, x, y);
  ASSERT_TRUE(EventsReach(1));
  ASSERT_TRUE(qeltest::StepUntil([&] { conn.Poll(); }, [&] { return conn.ReceiveQueueSize() > 0; }));
  conn.ClearQueues();
  EXPECT_EQ(Run("play npc-say Welcome"), "played npc-say: 1 packet");
  EXPECT_EQ(Run("play trade-offer").rfind("played trade-offer: ", 0), 0u);
  EXPECT_EQ(Run("play juggling").rfind("FAILED play juggling: ", 0), 0u);
  EXPECT_EQ(Run("play"), "FAILED bad arguments: play (usage: play WORD [VALUES...])");
  // The first packet the client gets is the innkeeper's line.
  ASSERT_TRUE(qeltest::StepUntil([&] { conn.Poll(); }, [&] { return conn.ReceiveQueueSize() >= 8; }));
  uint8_t head[8] = {};
  ASSERT_EQ(conn.ReadRaw(head, 8, true), 8);
  EXPECT_EQ(head[0] | (head[1] << 8), 0x00b4);
}

// The money offered to a trade is expected by its amount: an item offered, or another amount, is not it.
TEST_F(TestServerControlTest, TheMoneyOfferedToATradeIsExpectedByItsAmount) {
  servers.zone.EnableDealer(true);
  // The zone has taken the connection once it answered a walk.
  const auto [x, y] = servers.zone.ZonePlayerCell();
  SendWalk(conn, x, y);
  ASSERT_TRUE(EventsReach(1));
  const uint8_t item[8] = {0xe8, 0x00, 5, 0, 1, 0, 0, 0};
  const uint8_t money[8] = {0xe8, 0x00, 0, 0, 0x2c, 0x01, 0, 0};  // 300
  ASSERT_TRUE(conn.Send(8, item));
  ASSERT_TRUE(conn.Send(8, money));
  ASSERT_TRUE(EventsReach(2));
  EXPECT_EQ(Run("expect-deal money 200 1").rfind("FAILED", 0), 0u);
  ASSERT_TRUE(conn.Send(8, money));
  ASSERT_TRUE(EventsReach(3));
  EXPECT_EQ(Run("expect-deal money 300 5"), "expect deal money 300: ok (deal money 300)");
  EXPECT_EQ(Run("expect-deal money").rfind("FAILED bad arguments", 0), 0u);
}

TEST_F(TestServerControlTest, OnlyAGrantedItemRequestOfTheKindAndIndexIsExpected) {
  servers.zone.EnableInventory(true);
  // The sword (index 102) worn where it does not go is refused, then worn in the right hand.
  const uint8_t wrongPlace[6] = {0xa9, 0x00, 102, 0, 0x00, 0x01};
  const uint8_t rightHand[6] = {0xa9, 0x00, 102, 0, 0x02, 0x00};
  ASSERT_TRUE(conn.Send(6, wrongPlace));
  ASSERT_TRUE(EventsReach(1));
  const std::string refused = Run("expect-item wear 102 1");
  EXPECT_EQ(refused.rfind("FAILED", 0), 0u) << refused;
  EXPECT_NE(refused.find("[wear 102 refused]"), std::string::npos) << refused;
  ASSERT_TRUE(conn.Send(6, rightHand));
  ASSERT_TRUE(EventsReach(2));
  EXPECT_EQ(Run("expect-item wear 102 5"), "expect item wear: ok (wear 102 granted)");
  EXPECT_EQ(Run("expect-item takeoff 102 1").rfind("FAILED", 0), 0u) << "none taken off";
  EXPECT_EQ(Run("levelup"), "level up sent");
  EXPECT_EQ(Run("play-items color"), "item packets sent in the color layout");
  EXPECT_EQ(Run("expect-item sell 102").rfind("FAILED bad arguments", 0), 0u);
  EXPECT_EQ(Run("play-items wide").rfind("FAILED bad arguments", 0), 0u);
}

TEST_F(TestServerControlTest, OnlyAKnownSkillUseOfTheSkillIsExpectedAndTheRoundOfSkillPacketsIsQueued) {
  // A skill use on an actor: level 3 of skill 7 (unknown to the sample character), then of skill 19.
  const uint8_t unknown[10] = {0x38, 0x04, 3, 0, 7, 0, 0xc2, 0xd4, 0x01, 0x00};
  const uint8_t known[10] = {0x38, 0x04, 3, 0, 19, 0, 0xc2, 0xd4, 0x01, 0x00};
  ASSERT_TRUE(conn.Send(10, unknown));
  ASSERT_TRUE(EventsReach(1));
  const std::string refused = Run("expect-skill 7 1");
  EXPECT_EQ(refused.rfind("FAILED", 0), 0u) << refused;
  EXPECT_NE(refused.find("[skill 7 refused]"), std::string::npos) << refused;
  ASSERT_TRUE(conn.Send(10, known));
  ASSERT_TRUE(EventsReach(2));
  EXPECT_EQ(Run("expect-skill 19 5"), "expect skill: ok (skill 19 on 120002)");
  // A failed expectation leaves what it passed over to the next: one missing use fails one check.
  const uint8_t self[10] = {0x38, 0x04, 2, 0, 29, 0, 0x81, 0x84, 0x1e, 0x00};
  ASSERT_TRUE(conn.Send(10, self));
  ASSERT_TRUE(EventsReach(3));
  const std::string missing = Run("expect-skill 21 1");
  EXPECT_EQ(missing.rfind("FAILED", 0), 0u) << missing;
  EXPECT_NE(missing.find("[skill 29 on 2000001]"), std::string::npos) << missing;
  EXPECT_EQ(Run("expect-skill 29 5"), "expect skill: ok (skill 29 on 2000001)");
  EXPECT_EQ(Run("skills").rfind("skills: ", 0), 0u);
  EXPECT_EQ(Run("skills 1").rfind("FAILED bad arguments", 0), 0u);
}

// The driver hands a command over and the client goes on at once: a reset armed for the client's next chat
// line must be armed while an earlier expectation still waits, or the line arrives first and is answered.
TEST_F(TestServerControlTest, ACommandActsWhileAnEarlierExpectationStillWaits) {
  std::istringstream lines("expect-walk 120\nreset-zone\nexpect-reset 120\nsync\n");
  std::mutex lock;
  std::vector<std::string> printed;
  std::thread control([&] {
    testserver::ServeControlLines(servers, lines, [&](const std::string& text) {
      std::lock_guard<std::mutex> hold(lock);
      printed.push_back(text);
    });
  });
  auto position = [&](const std::string& start) {
    std::lock_guard<std::mutex> hold(lock);
    for (size_t i = 0; i < printed.size(); ++i)
      if (printed[i].rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  const bool armed = qeltest::StepUntil([] {}, [&] { return position("the zone resets") >= 0; });
  EXPECT_TRUE(armed) << "the reset waited for the expectation before it";
  // The chat line meets the reset: the connection dies without an answer.
  const std::string text = "Sample1 : Anyone there?";
  std::vector<uint8_t> chat = {0xf3, 0x00, static_cast<uint8_t>(4 + text.size() + 1), 0x00};
  chat.insert(chat.end(), text.begin(), text.end());
  chat.push_back(0);
  ASSERT_TRUE(conn.Send(static_cast<int>(chat.size()), chat.data()));
  EXPECT_TRUE(qeltest::StepUntil([] {}, [&] { return !conn.Poll() || !conn.IsOpen(); }));
  // A walk of the next connection ends the expectation; sync answers after it.
  ASSERT_TRUE(conn.Connect("127.0.0.1", servers.zone.Port()));
  const auto [x, y] = servers.zone.ZonePlayerCell();
  SendWalk(conn, x + 2, y);
  ASSERT_TRUE(EventsReach(1));
  control.join();
  EXPECT_GE(position("expect walk: ok"), 0);
  EXPECT_GT(position("expect reset: ok"), position("expect walk: ok"));
  EXPECT_GT(position("sync"), position("expect reset: ok"));
  EXPECT_LT(position("the zone resets"), position("expect walk: ok"));
}

TEST_F(TestServerControlTest, UnknownCommandsAndBadArgumentsFailWithTheUsage) {
  EXPECT_EQ(Run("fly 3"), "FAILED unknown command: fly 3");
  EXPECT_EQ(Run("item 1 2"), "FAILED bad arguments: item 1 2 (usage: item OBJECT ITEM DX DY)");
  EXPECT_EQ(Run("expect-attack"),
            "FAILED bad arguments: expect-attack (usage: expect-attack ACTOR [SECONDS])");
  EXPECT_EQ(Run("expect-walk 0").rfind("FAILED bad arguments", 0), 0u);
  EXPECT_EQ(Run("sync"), "sync");
}

}  // namespace
