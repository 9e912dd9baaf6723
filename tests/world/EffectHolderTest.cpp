// Effect holders: which launches go through, the turned offset, the effect messages, lifetimes, and the
// launch queue other threads post to.
#include "app/CrashReport.h"
#include "effect/Effect.h"
#include "platform/CrashHandler.h"
#include "support/ScopedGlobals.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

extern int g_frameTicks;

namespace {

class EffectHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScene(&m_world, nullptr);
    g_isEffectOn = 1;
    g_frameTicks = 1;  // every world step counts a logic frame
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    g_isEffectOn = 1;
    g_frameTicks = 0;
  }
  // A holder the world owns, as actors are.
  CGameActor* AddHolder() {
    auto* actor = new CGameActor;
    actor->m_aid = 9001;  // found by id: an actor without one (kNoAid) is never looked up
    m_world.AddActor(actor);
    return actor;
  }

  // The crash report as a fault would write it now: its launch section lists the last launched effects.
  static std::string LaunchInfo() {
    static char buffer[8192];
    plat::CrashWriter out(buffer, sizeof buffer);
    CrashReportFilter(plat::CrashContext{}, out);
    return std::string(out.Data(), out.Size());
  }

  CWorld m_world;
};

TEST_F(EffectHolderTest, SwitchRangeAndPlayerOnlyRules) {
  CGameActor* holder = AddHolder();
  g_isEffectOn = 0;
  EXPECT_NE(holder->LaunchEffect(36, 0, 0, 0, 0), nullptr);  // always shown
  EXPECT_EQ(holder->LaunchEffect(37, 0, 0, 0, 0), nullptr);
  g_isEffectOn = 1;
  {
    // -1 is the tables' "no effect", skipped without a word; other ids out of range are reported.
    qeltest::LogCapture log;
    EXPECT_EQ(holder->LaunchEffect(-1, 0, 0, 0, 0), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(holder->LaunchEffect(60001, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(holder->LaunchEffect(-2, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
  }
  EXPECT_NE(holder->LaunchEffect(60000, 0, 0, 0, 0), nullptr);
  // 166 only on player characters, but it still counts as launched.
  EXPECT_EQ(holder->LaunchEffect(166, 0, 0, 0, 0), nullptr);
  EXPECT_NE(LaunchInfo().find("Launch Info \r\n00A6 EA60 "), std::string::npos) << "newest first";
  holder->m_isPc = 1;
  EXPECT_NE(holder->LaunchEffect(166, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(holder->m_effectList.size(), 3u);
}

TEST_F(EffectHolderTest, OffsetTurnsWithTheAngleAndTheEffectStartsAtItsHolder) {
  CGameActor* holder = AddHolder();
  holder->m_pos = {100, 0, 100};
  holder->m_roty = 45;
  CEffect* effect = holder->LaunchEffect(10, 10, -3, 0, 90);
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->m_launchOffset.x, 0, 1e-4);
  EXPECT_FLOAT_EQ(effect->m_launchOffset.y, -3);
  EXPECT_NEAR(effect->m_launchOffset.z, 10, 1e-4);
  EXPECT_EQ(effect->GetOwner(), holder);
  EXPECT_FLOAT_EQ(effect->m_pos.x, 100);
  EXPECT_FLOAT_EQ(effect->m_angle, 45);
  EXPECT_EQ(effect->m_duration, 100);
  EXPECT_EQ(m_world.GetObjects().back().get(), effect);
}

TEST_F(EffectHolderTest, APairEffectLaunchesItsTwoEffectsInOrderAtTheHolder) {
  CGameActor* holder = AddHolder();
  holder->m_pos = {40, 0, 70};
  holder->LaunchPairEffect();
  ASSERT_EQ(holder->m_effectList.size(), 2u);
  const CEffect* first = holder->m_effectList.front();
  const CEffect* second = holder->m_effectList.back();
  EXPECT_EQ(first->m_effectId, 861);
  EXPECT_EQ(second->m_effectId, 853);
  for (const CEffect* effect : {first, second}) {
    EXPECT_FLOAT_EQ(effect->m_launchOffset.x, 0);
    EXPECT_FLOAT_EQ(effect->m_launchOffset.y, 0);
    EXPECT_FLOAT_EQ(effect->m_launchOffset.z, 0);
    EXPECT_FLOAT_EQ(effect->m_pos.x, 40);
  }
  // With effects switched off neither is launched, as for any other launch.
  CGameActor* dark = AddHolder();
  g_isEffectOn = 0;
  dark->LaunchPairEffect();
  EXPECT_TRUE(dark->m_effectList.empty());
}

TEST_F(EffectHolderTest, LoopSlotsStopAndQueryMessages) {
  CGameActor* holder = AddHolder();
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_B_START, 50, 30, 0);
  CEffect* b = holder->m_loopEffectB;
  ASSERT_NE(b, nullptr);
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_B_START, 50, 40, 0);
  EXPECT_EQ(holder->m_loopEffectB, b);  // launched once, its life set twice
  EXPECT_EQ(b->m_duration, 40);
  EXPECT_EQ(holder->m_effectList.size(), 1u);

  holder->LaunchEffect(61, 0, 0, 0, 0);
  int query = 61;
  holder->SendMsg(nullptr, AM_EFFECT_QUERY, reinterpret_cast<intptr_t>(&query), 0, 0);
  EXPECT_EQ(query, -1);
  holder->SendMsg(nullptr, AM_EFFECT_STOP_ID, 61, 0, 0);
  EXPECT_FALSE(holder->HasEffect(61));
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_B_STOP, 0, 0, 0);
  EXPECT_EQ(holder->m_loopEffectB, nullptr);
  EXPECT_TRUE(holder->m_effectList.empty());
  // Stopped effects leave the world on its next step.
  m_world.Process();
  EXPECT_EQ(m_world.GetObjects().size(), 1u);

  // A done message from an effect that is not listed changes nothing.
  CEffect stranger;
  holder->LaunchEffect(62, 0, 0, 0, 0);
  holder->SendMsg(&stranger, AM_EFFECT_DONE, 0, 0, 0);
  EXPECT_TRUE(holder->HasEffect(62));
}

TEST_F(EffectHolderTest, AnEffectStoppedByIdLeavesItsLoopSlotSoTheNextStartLaunchesAnew) {
  CGameActor* holder = AddHolder();
  for (int slot : {AM_LOOP_EFFECT_A_START, AM_LOOP_EFFECT_B_START}) {
    holder->SendMsg(nullptr, slot, 70, 30, 0);  // a cast circle, say
    CEffect*& loop = slot == AM_LOOP_EFFECT_A_START ? holder->m_loopEffectA : holder->m_loopEffectB;
    ASSERT_NE(loop, nullptr);
    holder->SendMsg(nullptr, AM_EFFECT_STOP_ID, 70, 0, 0);  // the server's removal of that id
    EXPECT_EQ(loop, nullptr);
    m_world.Process();  // the stopped effect leaves the world
    // A later start with no id, or with the same id, touches only a live effect.
    holder->SendMsg(nullptr, slot, slot == AM_LOOP_EFFECT_A_START ? 0 : 70, 50, 0);
    if (slot == AM_LOOP_EFFECT_B_START) {
      ASSERT_NE(loop, nullptr);
      EXPECT_TRUE(holder->OwnsEffect(loop));
      EXPECT_EQ(loop->m_duration, 50u);
    }
    holder->SendMsg(nullptr, slot == AM_LOOP_EFFECT_A_START ? AM_LOOP_EFFECT_A_STOP : AM_LOOP_EFFECT_B_STOP,
                    0, 0, 0);
  }
  // An effect in a slot that ends its own life leaves the slot.
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_B_START, 865, 2, 0);  // an id that keeps the life it is given
  ASSERT_NE(holder->m_loopEffectB, nullptr);
  m_world.Process();
  m_world.Process();
  EXPECT_EQ(holder->m_loopEffectB, nullptr);
}

// A full holder makes room for a launch: its oldest effect of the id goes first, else the one that ends
// soonest, never one that lasts (an aura) while another ends; a slot whose effect went forgets it.
TEST_F(EffectHolderTest, AFullHolderDropsTheOldestOfTheIdElseWhatEndsSoonestAndItsSlotForgetsIt) {
  // The aura made to last, the brief one to live 40 frames, the others 250.
  constexpr int kAura = 200, kBrief = 12, kFirst = 61, kFill = 62, kOther = 63;
  CGameActor* holder = AddHolder();
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_B_START, kAura, CEffect::kUntilStopped, 0);
  CEffect* aura = holder->m_loopEffectB;
  ASSERT_NE(aura, nullptr);
  m_world.Process();  // the brief one, launched a step later, still ends long before the rest
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_A_START, kBrief, 40, 0);
  ASSERT_NE(holder->m_loopEffectA, nullptr);
  CEffect* first = holder->LaunchEffect(kFirst, 0, 0, 0, 0);
  while (holder->GetEffectCount() < CEffectHolder::kMaxEffects) holder->LaunchEffect(kFill, 0, 0, 0, 0);
  holder->LaunchEffect(kFirst, 0, 0, 0, 0);
  EXPECT_EQ(holder->GetEffectCount(), CEffectHolder::kMaxEffects);
  EXPECT_FALSE(holder->OwnsEffect(first)) << "the oldest of the id";
  EXPECT_EQ(first->GetOwner(), nullptr) << "stopped";
  holder->LaunchEffect(kOther, 0, 0, 0, 0);
  EXPECT_EQ(holder->m_loopEffectA, nullptr) << "the slot's effect ended soonest";
  EXPECT_EQ(holder->GetEffectCount(), CEffectHolder::kMaxEffects);
  for (int i = 0; i < 20; ++i) holder->LaunchEffect(kOther + 1 + i, 0, 0, 0, 0);
  EXPECT_EQ(holder->m_loopEffectB, aura) << "what lasts stays while passing effects go";
  EXPECT_TRUE(holder->OwnsEffect(aura));
  m_world.Process();
  holder->SendMsg(nullptr, AM_LOOP_EFFECT_A_START, kBrief, 40, 0);
  ASSERT_NE(holder->m_loopEffectA, nullptr);
  EXPECT_TRUE(holder->OwnsEffect(holder->m_loopEffectA));
}

TEST_F(EffectHolderTest, EndingEffectsAndHoldersForgetEachOther) {
  CGameActor* holder = AddHolder();
  CEffect* effect = holder->LaunchEffect(865, 0, 0, 0, 0);  // an id without code of its own
  ASSERT_NE(effect, nullptr);
  effect->SendMsg(nullptr, AM_PERSIST_PARAM, 2, 0, 0);
  EXPECT_TRUE(holder->OwnsEffect(effect));
  m_world.Process();
  m_world.Process();
  EXPECT_TRUE(holder->m_effectList.empty());  // its life ran out and it told the holder
  EXPECT_EQ(m_world.GetObjects().size(), 1u);

  // A holder that goes first stops its effects; they leave on the next step.
  CEffect* orphan = holder->LaunchEffect(21, 0, 0, 0, 0);
  ASSERT_NE(orphan, nullptr);
  m_world.RemoveActor(holder->m_aid);
  EXPECT_EQ(orphan->GetOwner(), nullptr);
  m_world.Process();
  EXPECT_TRUE(m_world.GetObjects().empty());
}

// Runs under ThreadSanitizer too: workers post while the main thread drains.
TEST(EffectLaunchQueueTest, LaunchesPostedFromOtherThreadsRunInOrderOnTheMainThread) {
  CWorld world;
  SetScene(&world, nullptr);
  g_isEffectOn = 1;
  world.CreatePlayer();
  CLocalPlayer* player = world.GetPlayer();
  player->m_effectList.clear();  // the player's own placement effect
  constexpr int kPerThread = 200;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w)
    workers.emplace_back([w, &finished] {
      for (int i = 0; i < kPerThread; ++i) CEffectHolder::PostLaunchEffect(1000 * (w + 1) + i, 0, 0, 0, 0);
      ++finished;
    });
  // The main thread drains while the workers post, then once more after them.
  while (finished.load() < 2) {
    RunPostedLaunches(player);
    std::this_thread::yield();
  }
  for (auto& t : workers) t.join();
  RunPostedLaunches(player);
  ASSERT_EQ(player->m_effectList.size(), 2u * kPerThread);
  // Each worker's launches keep their order.
  int last[2] = {999, 1999};
  for (const CEffect* e : player->m_effectList) {
    const int w = e->GetEffectId() / 1000 - 1;
    ASSERT_TRUE(w == 0 || w == 1);
    EXPECT_EQ(e->GetEffectId(), last[w] + 1);
    last[w] = e->GetEffectId();
  }
  // Without a local player the queued requests are dropped.
  CEffectHolder::PostLaunchEffect(5, 0, 0, 0, 0);
  RunPostedLaunches(nullptr);
  RunPostedLaunches(player);
  EXPECT_EQ(player->m_effectList.size(), 2u * kPerThread);
  SetScene(nullptr, nullptr);
}

}  // namespace
