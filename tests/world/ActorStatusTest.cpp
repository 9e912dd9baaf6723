// What actors show for status changes and health bits: the status rows of the effects, the player's own
// poison and blindness, the party mark, the guild balloons on hiding and showing, the end of a pending item
// use, the pet's idle talk and the guardian's shot.
#include "GameActorFixture.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/MsgIds.h"
#include "effect/WeatherMgr.h"
#include "session/SkillInfo.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "world/Pc.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace gameactortest;

namespace {

std::vector<int> Effects(const CGameActor& actor) {
  std::vector<int> ids;
  for (const CEffect* e : actor.m_effectList) ids.push_back(e->m_effectId);
  return ids;
}

// The effects of the local player apart from the one it shows from its placement on.
std::vector<int> PlayerEffects(const CGameActor& player) {
  std::vector<int> ids = Effects(player);
  std::erase(ids, 164);
  return ids;
}

class ActorStatusTest : public GameActorTest {
 protected:
  void TearDown() override {
    g_weatherMgr.EndDim();
    g_session.m_skills.clear();
    g_session.m_partyMembers.clear();
    g_serviceType = 0;
    GameActorTest::TearDown();
  }
  // The world's local player, placed on a cell.
  CLocalPlayer* Player() {
    if (!m_world.GetPlayer()) m_world.CreatePlayer();
    return m_world.GetPlayer();
  }
};

TEST_F(ActorStatusTest, StatusChangesShowAndTakeAwayTheirEffects) {
  struct Case {
    const char* what;
    std::vector<int> before;  // effects launched first
    int status, on, level;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"97 on, once", {655}, 97, 1, 0, {655}},
      {"97 off turns each 655 into 656", {655, 655}, 97, 0, 0, {656, 656}},
      {"105 replaces the first 369", {369}, 105, 1, 0, {369}},
      {"121 takes the first 395 and every 396", {395, 395, 396, 396}, 121, 1, 0, {395, 396}},
      {"133 breaks 442 into 443", {442}, 133, 1, 0, {443}},
      {"133 without 442", {}, 133, 1, 0, {}},
      {"134 bounces off 442", {442}, 134, 1, 0, {426}},
      {"149 off takes every 424", {424, 424}, 149, 0, 0, {}},
      {"350 on", {833}, 350, 1, 0, {833}},
      {"363 of level 5 shows 736 again", {736}, 363, 1, 5, {736}},
      {"367 off takes the first of 735 to 738 present", {737, 738}, 367, 0, 0, {738}},
      {"394 takes 809 and 819 in pairs", {809, 819, 809, 819}, 394, 1, 0, {809}},
      {"152 is the player's own", {}, 152, 1, 0, {}},
  };
  for (const Case& c : cases) {
    CGameActor* mob = Spawn(5000, 1002, 10, 10);
    for (int id : c.before) mob->LaunchEffect(id, 0, 0, 0, 0);
    mob->SendMsg(nullptr, AM_STATUS, c.status, c.on, c.level);
    EXPECT_EQ(Effects(*mob), c.after) << c.what;
    m_world.ClearAll();
  }
}

TEST_F(ActorStatusTest, ThePlayersOwnStatusesDimTheLightAndShowTheBlindingStorm) {
  CLocalPlayer* player = Player();
  CGameActor* mob = Spawn(5000, 1002, 10, 10);

  mob->SendMsg(nullptr, AM_STATUS, 160, 1, 0);
  EXPECT_EQ(g_weatherMgr.m_isDimming, 0) << "only the player's own";
  player->SendMsg(nullptr, AM_STATUS, 160, 1, 0);
  EXPECT_EQ(g_weatherMgr.m_isDimming, 1);
  player->SendMsg(nullptr, AM_STATUS, 149, 0, 0);
  EXPECT_EQ(g_weatherMgr.m_isDimming, 0);

  SkillInfo storm;
  storm.m_isValid = 1;
  storm.m_skillId = 441;
  storm.m_level = 3;
  g_session.UpdateSkill(storm, false);
  player->SendMsg(nullptr, AM_STATUS, 152, 1, 0);
  player->SendMsg(nullptr, AM_STATUS, 152, 1, 0);
  EXPECT_EQ(PlayerEffects(*player), (std::vector<int>{477, 487})) << "once while it shows";
}

TEST_F(ActorStatusTest, ThePlayerShowsItsOwnPoisonAndBlindnessAndKeepsTheirFlags) {
  CLocalPlayer* player = Player();
  player->SetBodyState(0, 0, 0x01, true);
  EXPECT_EQ(PlayerEffects(*player), std::vector<int>{335});
  EXPECT_EQ(player->m_isPoisoned, 1);
  player->SetBodyState(0, 0, 0x81, true);
  EXPECT_EQ(PlayerEffects(*player), std::vector<int>{335}) << "not twice";
  player->SetBodyState(0, 0, 0x10, true);
  EXPECT_EQ(PlayerEffects(*player), std::vector<int>{334}) << "poison gone, blindness come";
  EXPECT_EQ(player->m_isPoisoned, 0);
  EXPECT_EQ(player->m_isBlind, 1);
  EXPECT_TRUE(IsPlayerBlind());
  player->SetBodyState(0, 0, 0, true);
  EXPECT_TRUE(PlayerEffects(*player).empty());
  EXPECT_FALSE(IsPlayerBlind());
  // Silently (an entry) only the flags change; others never show the player's effects.
  player->SetBodyState(0, 0, 0x10, false);
  EXPECT_TRUE(PlayerEffects(*player).empty());
  EXPECT_EQ(player->m_isBlind, 1);
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  mob->SetBodyState(0, 0, 0x11, true);
  EXPECT_TRUE(Effects(*mob).empty());
}

TEST_F(ActorStatusTest, WakingThawingShowingAndRisingEndThePendingItemUse) {
  static int ended;
  ended = 0;
  g_actorFactory.itemUseOver = [] { ++ended; };
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  struct Step {
    int body, option;
    bool announce;
    int ended;
  };
  const Step steps[] = {
      {1, 0, true, 0}, {0, 0, true, 1},   // stone ends
      {2, 0, true, 1}, {0, 0, true, 2},   // frozen ends
      {3, 0, true, 2}, {0, 0, true, 3},   // stunned
      {4, 0, true, 3}, {0, 0, true, 4},   // asleep
      {0, 2, true, 4}, {0, 0, false, 4},  // shown again silently: nothing
      {0, 2, true, 4}, {0, 0, true, 5},   // shown again with its smoke
  };
  for (const Step& s : steps) {
    mob->SetBodyState(s.body, s.option, 0, s.announce);
    EXPECT_EQ(ended, s.ended) << s.body << " " << s.option;
  }
  mob->SendMsg(nullptr, AM_DEAD, 0, 0, 0);
  mob->SendMsg(nullptr, AM_RESURRECTION, 0, 0, 0);
  EXPECT_EQ(ended, 6);
}

TEST_F(ActorStatusTest, HidingPutsTheGuildBalloonsAwayAndShowingBringsTheEmblemBackInGuildWars) {
  static int restored;
  restored = 0;
  g_actorFactory.emblemBalloon = [](CGameActor&) { ++restored; };
  auto balloon = [] {
    auto* w = new UIWindow;  // the window manager owns it
    w->Create(4, 4);
    g_windowMgr.AddWindow(w);
    return w;
  };
  CGameActor* pc = Spawn(5000, 0, 10, 10);
  pc->m_emblemBalloon = balloon();
  pc->m_markerBalloon = balloon();
  pc->SetBodyState(0, 2, 0, false);
  EXPECT_NE(pc->m_emblemBalloon, nullptr) << "the emblem goes only in guild wars";
  EXPECT_EQ(pc->m_markerBalloon, nullptr);
  pc->SetBodyState(0, 0, 0, false);
  EXPECT_EQ(restored, 0);

  m_world.m_mapTypeFlags.flag[1] = 1;  // a guild war
  pc->SetBodyState(0, 0x40, 0, false);
  EXPECT_EQ(pc->m_emblemBalloon, nullptr);
  pc->SetBodyState(0, 0, 0, false);
  EXPECT_EQ(restored, 1);
  g_serviceType = 8;  // these services do not bring it back
  pc->SetBodyState(0, 4, 0, false);
  pc->SetBodyState(0, 0, 0, false);
  EXPECT_EQ(restored, 1);
  g_windowMgr.Reset();
}

TEST_F(ActorStatusTest, PartyMembersEnteringAPvpMapGetTheirMarkOnce) {
  PartyMemberInfo member;
  member.m_aid = 150001;
  g_session.UpdatePartyMember(member);
  auto enter = [&](uint32_t aid) {
    auto* pc = new CPc;  // the world owns it
    m_world.AddActor(pc);
    int32_t r[27] = {static_cast<int32_t>(aid), 0, 1, 10, 10, 0, 150};
    pc->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(r), 0, 0);
    pc->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(r), 0, 0);
    return Effects(*pc);
  };
  EXPECT_TRUE(enter(150001).empty()) << "not on an ordinary map";
  m_world.m_mapTypeFlags.flag[3] = 1;  // PvP without the ranking
  EXPECT_EQ(enter(150001), std::vector<int>{CGameActor::kPartyMarkEffect});
  EXPECT_TRUE(enter(150002).empty()) << "not a member";
}

// A mode that records the mode messages it gets.
class RecordingMode : public CMode {
 public:
  intptr_t SendMsg(int message, intptr_t v1, intptr_t, intptr_t) override {
    if (message == MM_REQ_01A9) talks.push_back(static_cast<int>(v1));
    return 0;
  }
  std::vector<int> talks;
};

TEST_F(ActorStatusTest, ThePlayersStandingPetTalksNowAndThen) {
  RecordingMode mode;
  m_world.m_mode = &mode;
  g_session.m_petId = 5000;
  g_session.m_petHunger = 50;
  g_session.m_petIntimacy = 500;
  CGameActor* pet = Spawn(5000, 1002, 10, 10);
  pet->m_kindValue = 100;
  pet->m_petTalkTime = m_clock.NowMs();
  Run(2990);  // 187 steps of 16 ms: just short of three seconds, whatever the random numbers say
  EXPECT_TRUE(mode.talks.empty()) << "not before three seconds";
  std::srand(1);
  for (int round = 0; round < 40 && mode.talks.empty(); ++round) {
    pet->m_petTalkTime = m_clock.NowMs();
    Run(3100);
    EXPECT_EQ(pet->m_petTalkTime, 0u) << "talking or not, the wait ends";
  }
  ASSERT_EQ(mode.talks.size(), 2u);
  // The talk number of the standing line: job 1002, event 4 in the tens, hunger grade in the units.
  EXPECT_EQ(mode.talks[0] % 1000, 200 + 4 * 10 + CSession::GetPetGrade(50));
  EXPECT_EQ(mode.talks[1], g_session.GetPetEmotion(50, 500, 2));
  m_world.m_mode = nullptr;
  g_session.m_petId = 0;
}

TEST_F(ActorStatusTest, TheGuardianShootsAsItSwings) {
  static std::vector<float> shots;
  shots.clear();
  g_actorFactory.projectile = [](CGameActor&, uint32_t, float delay, int) { shots.push_back(delay); };
  CGameActor* guardian = Spawn(5000, 1285, 10, 10);
  guardian->m_targetAid = 77;
  guardian->SetState(CGameActor::kAttack3);
  EXPECT_EQ(shots, std::vector<float>{28.0f});
  CGameActor* other = Spawn(5001, 1002, 12, 10);
  other->SetState(CGameActor::kAttack);
  EXPECT_EQ(shots.size(), 1u);
}

}  // namespace
