// The local player's orders on a scripted clock: move and attack rate limits, deferred moves, turning and the
// orders a hidden character may give.
#include "app/Mode.h"
#include "app/MsgIds.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace {

using Sent = std::array<intptr_t, 4>;  // message, three values

// Stands for the game mode: keeps the mode messages the player sends.
class RecordingMode : public CMode {
 public:
  intptr_t SendMsg(int message, intptr_t v1, intptr_t v2, intptr_t v3) override {
    sent.push_back({message, v1, v2, v3});
    return 0;
  }
  // The messages of one id sent since the last call.
  std::vector<Sent> Take(int message) {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s[0] == message) out.push_back(s);
    sent.clear();
    return out;
  }
  std::vector<Sent> sent;
};

class LocalPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    m_saved = {g_session.m_accountId, g_session.m_speed, g_session.m_attackRange};
    g_session.m_accountId = 77;
    g_session.m_speed = 150;
    g_session.m_attackRange = 1;
    g_pathFinder.SetAttr(nullptr);  // no map: every path fails
    world.m_mode = &mode;
    SetScene(&world, nullptr);
    world.CreatePlayer();
    player = world.GetPlayer();
    CellGrid().CellToWorld(20, 20, &player->m_pos.x, &player->m_pos.z);
    mode.sent.clear();
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    plat::SetClock(nullptr);
    std::tie(g_session.m_accountId, g_session.m_speed, g_session.m_attackRange) = m_saved;
  }
  void Msg(int msg, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0) {
    player->SendMsg(nullptr, msg, p1, p2, p3);
  }
  // A standing monster at a cell.
  CGameActor* AddMonster(uint32_t aid, int x, int y) {
    auto* actor = new CGameActor;  // the world owns it
    actor->m_aid = aid;
    actor->m_job = 1002;
    CellGrid().CellToWorld(x, y, &actor->m_pos.x, &actor->m_pos.z);
    world.AddActor(actor);
    return actor;
  }

  plat::ScriptedClock clock{500000};
  std::tuple<uint32_t, int32_t, int32_t> m_saved;  // the session's values the tests change
  RecordingMode mode;
  CWorld world;
  CLocalPlayer* player = nullptr;
};

TEST_F(LocalPlayerTest, MoveRequestsGoOutAtMostOncePerSecondUntilAWalkAnswer) {
  struct Step {
    uint32_t advanceMs;
    bool walkAnswer;  // the server's walk arrives before the click
    int x;            // the clicked cell (y is 12)
    bool sent;
  };
  const Step steps[] = {
      {0, false, 10, true}, {500, false, 11, false}, {499, false, 12, false}, {2, false, 13, true},
      {10, true, 14, true}, {10, false, 15, false},  {1000, false, 16, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    clock.Advance(s.advanceMs);
    if (s.walkAnswer) {
      const int32_t record[7] = {0, 20, 20, 8, 8, 13, 12};
      Msg(AM_MOVE, reinterpret_cast<intptr_t>(record));
    }
    Msg(AM_CLICK_CELL, s.x, 12);
    const auto sent = mode.Take(MM_REQ_00A7);
    if (s.sent) {
      EXPECT_EQ(sent, (std::vector<Sent>{{MM_REQ_00A7, s.x, 12, 0}}));
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(LocalPlayerTest, ClickWhileSittingMovesWhenTheCharacterStandsUp) {
  player->SetState(CGameActor::kSit);
  Msg(AM_CLICK_CELL, 30, 31);
  EXPECT_TRUE(mode.Take(MM_REQ_00A7).empty());
  EXPECT_EQ(player->m_hasDeferredMove, 1);
  player->SetState(CGameActor::kStand);
  EXPECT_EQ(mode.Take(MM_REQ_00A7), (std::vector<Sent>{{MM_REQ_00A7, 30, 31, 0}}));
  EXPECT_EQ(player->m_hasDeferredMove, 0);
  player->SetState(CGameActor::kSit);
  player->SetState(CGameActor::kStand);
  EXPECT_TRUE(mode.Take(MM_REQ_00A7).empty());  // taken once only
}

TEST_F(LocalPlayerTest, AttackInReachIsAskedOnceWhilePendingAndThenEvery1200Ms) {
  AddMonster(900, 21, 20);
  const std::vector<Sent> attack{{MM_REQ_0437, 7, 900, 0}};
  Msg(AM_PROCEED_ATTACK, 900, 0);
  player->OnProcess();
  EXPECT_EQ(mode.Take(MM_REQ_0437), attack);
  for (int i = 0; i < 5; ++i) {
    clock.Advance(1000);
    player->OnProcess();
  }
  EXPECT_TRUE(mode.Take(MM_REQ_0437).empty());  // the answer is still awaited
  // A new order clears the wait, but not the 1200 ms between requests.
  Msg(AM_PROCEED_ATTACK, 900, 0);
  clock.Advance(16);
  player->OnProcess();
  EXPECT_EQ(mode.Take(MM_REQ_0437), attack);
  Msg(AM_PROCEED_ATTACK, 900, 0);
  clock.Advance(1100);
  player->OnProcess();
  EXPECT_TRUE(mode.Take(MM_REQ_0437).empty());
  clock.Advance(100);
  player->OnProcess();
  EXPECT_EQ(mode.Take(MM_REQ_0437), attack);
  // The end of the order stops it.
  Msg(AM_PROCEED_END);
  clock.Advance(5000);
  player->OnProcess();
  EXPECT_TRUE(mode.Take(MM_REQ_0437).empty());
  EXPECT_EQ(player->m_proceedType, kProceedNone);
}

TEST_F(LocalPlayerTest, ReleasingTheButtonAfterASingleAttackRequestStopsTheAttack) {
  AddMonster(900, 21, 20);
  Msg(AM_PROCEED_ATTACK, 900, 1);
  player->OnProcess();
  EXPECT_EQ(mode.Take(MM_REQ_0437), (std::vector<Sent>{{MM_REQ_0437, 7, 900, 0}}));
  Msg(AM_ATTACK_RELEASE);
  EXPECT_EQ(mode.Take(MM_REQ_0118).size(), 1u);
  EXPECT_EQ(player->m_proceedType, kProceedNone);
}

TEST_F(LocalPlayerTest, OrdersOfAHiddenCharacterAreLimitedToTheStealthSkills) {
  AddMonster(900, 21, 20);
  // Option bit 1 hides; bit 0 (Sight) leaves every order open.
  for (int32_t option : {0x2, 0x1}) {
    SCOPED_TRACE(option);
    const bool hidden = option == 0x2;
    player->m_option = option;
    struct Case {
      int skill;
      bool onActor, onCell;
    };
    const Case cases[] = {{137, true, true}, {212, true, true},  {529, true, true},
                          {530, true, true}, {592, true, false}, {28, false, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.skill);
      player->m_proceedType = kProceedNone;
      Msg(AM_PROCEEDSKILL, 900, c.skill, 3);
      EXPECT_EQ(player->m_proceedType, c.onActor || !hidden ? kProceedSkill : kProceedNone);
      player->m_proceedType = kProceedNone;
      Msg(AM_PROCEED_GROUNDSKILL, c.skill, 5, 6);
      EXPECT_EQ(player->m_proceedType, c.onCell || !hidden ? kProceedGroundSkill : kProceedNone);
    }
    // Attacks, pick-ups and sitting wait until the character shows itself.
    player->m_proceedType = kProceedNone;
    Msg(AM_PROCEED_ATTACK, 900, 1);
    EXPECT_EQ(player->m_proceedType, hidden ? kProceedNone : kProceedAttack);
    player->m_proceedType = kProceedNone;
    Msg(AM_PROCEED_PICKUP, 5);
    EXPECT_EQ(player->m_proceedType, hidden ? kProceedNone : kProceedPickUp);
    mode.sent.clear();
    Msg(AM_REQ_SIT);
    EXPECT_EQ(mode.Take(MM_REQ_0437).size(), hidden ? 0u : 1u);
  }
}

TEST_F(LocalPlayerTest, AFrameKeepsTheHoldsOnTheMotionThatOthersSet) {
  // Status 29 holds the motion; the player's frame must not let it go.
  Msg(AM_STATUS, 29, 1, 0);
  ASSERT_EQ(player->m_isMotionFrozen, 1);
  player->OnProcess();
  EXPECT_EQ(player->m_isMotionFrozen, 1);
  Msg(AM_STATUS, 29, 0, 0);
  player->OnProcess();
  EXPECT_EQ(player->m_isMotionFrozen, 0);
  // A petrified or frozen body holds it every frame.
  player->SetBodyState(2, 0, 0, false);
  player->m_isMotionFrozen = 0;
  player->OnProcess();
  EXPECT_EQ(player->m_isMotionFrozen, 1);
}

TEST_F(LocalPlayerTest, TurningTowardACellTurnsTheHeadFirstThenTheBody) {
  player->m_roty = 180;  // toward +y
  struct Step {
    int x, y;
    intptr_t body, head;
  };
  const Step steps[] = {
      {20, 30, 0, 0},  // straight ahead
      {10, 30, 0, 2},  // one sector aside: the head only
      {10, 30, 1, 0},  // again: the body follows, the head straightens
      {30, 30, 0, 1},  // two sectors the other way: body and head share the turn
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
    Msg(AM_LOOK_AT_CELL, s.x, s.y);
    EXPECT_EQ(mode.Take(MM_REQ_0085), (std::vector<Sent>{{MM_REQ_0085, s.body, s.head, 0}}));
  }
  // Walking characters do not turn on the spot.
  player->m_stateId = CGameActor::kWalk;
  Msg(AM_LOOK_AT_CELL, 20, 10);
  EXPECT_TRUE(mode.Take(MM_REQ_0085).empty());
}

}  // namespace
