// NPC, monster and companion actors: utility jobs, the creature action layout, sprite folders, and the
// companions' scripts run through the real AI host.
#include "SpriteWriter.h"
#include "effect/Effect.h"
#include "net/PacketLength.h"
#include "platform/CodePage.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"
#include "world/AiHost.h"
#include "world/Cells.h"
#include "world/EffectHolder.h"
#include "world/Npc.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// An action file with one single-frame action.
std::string MobAct() {
  spritewriter::Act act;
  spritewriter::Action action;
  action.motions.push_back({});
  act.actions.push_back(action);
  return spritewriter::WriteAct(act);
}

constexpr uint32_t kPlayer = 2000001;
constexpr uint32_t kHomun = 3000001;
constexpr uint32_t kMerc = 3000002;

class NpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScene(&m_world, nullptr);
    g_pathFinder.SetGrid(100, 100, std::vector<uint8_t>(100 * 100, 1));
    g_session.SetServerTime(50000);
    g_session.m_accountId = kPlayer;
    g_session.m_homunId = static_cast<int32_t>(kHomun);
    g_session.m_mercId = static_cast<int32_t>(kMerc);
    g_session.m_onHoUserAI = 0;
    g_isEffectOn = 1;
    m_boxes.quiet = true;
  }
  void TearDown() override {
    m_world.ClearAll();
    g_windowMgr.DeleteAllWindows();
    SetScene(nullptr, nullptr);
    g_pathFinder.SetGrid(0, 0, {});
    g_session.m_accountId = 0;
    g_session.m_homunId = g_session.m_mercId = 0;
    g_session.m_homunMotionRequest = 0;
    CResMgr::GetInstance().UnloadAll();
  }

  // An actor of the job entering at a cell with the entry's size and speed values.
  CNpc* Spawn(uint32_t aid, int job, int x, int y, int xSize = 0, int ySize = 0, int speed = 150) {
    auto* npc = new CNpc;
    m_world.AddActor(npc);
    int32_t record[28] = {static_cast<int32_t>(aid), job, 0, x, y, 0, speed, xSize, ySize};
    npc->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    return npc;
  }
  static int CountEffects(const CEffectHolder& holder, int id) {
    return static_cast<int>(std::count_if(holder.m_effectList.begin(), holder.m_effectList.end(),
                                          [id](const CEffect* e) { return e->GetEffectId() == id; }));
  }
  // Logic ticks of 16 ms.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 16) {
      m_clock.Advance(16);
      m_world.Process();
    }
  }

  TempDir m_dir;
  ScopedChdir m_cwd{m_dir.Path()};
  plat::ScriptedClock m_clock{100000};
  qeltest::ScopedClock m_clockGuard{m_clock};
  plat::ScriptedMessageBoxes m_boxes;
  qeltest::ScopedMessageBoxes m_boxGuard{m_boxes};
  CWorld m_world;
};

TEST_F(NpcTest, AWarpPortalGetsATenByTenAreaAndItsEffectOnce) {
  CNpc* portal = Spawn(500, CNpc::kWarpPortal, 20, 30, 3, 4);
  EXPECT_EQ(portal->m_xSize, 10);
  EXPECT_EQ(portal->m_ySize, 10);
  portal->SetState(CGameActor::kStand);
  EXPECT_EQ(CountEffects(*portal, CNpc::kWarpEffect), 1);
  EXPECT_EQ(portal->m_isVisible, 0);  // its look is the effect
  // A larger area keeps its size.
  CNpc* wide = Spawn(501, CNpc::kWarpPortal, 20, 40, 14, 12);
  EXPECT_EQ(wide->m_xSize, 14);
  EXPECT_EQ(wide->m_ySize, 12);
}

TEST_F(NpcTest, TheEffectJobLaunchesItsEffectEachPeriodAndIsNeverShown) {
  // Period m_xSize seconds, effect id m_moveSpeed.
  CNpc* source = Spawn(502, CNpc::kEffectJob, 20, 30, 2, 0, 300);
  EXPECT_EQ(source->m_isVisible, 0);
  Run(1984);
  EXPECT_EQ(CountEffects(*source, 300), 0);
  Run(32);
  EXPECT_EQ(CountEffects(*source, 300), 1);
  Run(2000);
  EXPECT_EQ(CountEffects(*source, 300), 2);
}

TEST_F(NpcTest, CreaturesEnterStatesWithTheirActionLayout) {
  struct Case {
    int job;
    uint8_t objectType;
    int state;
    int action;
    bool lying;
  };
  const Case cases[] = {
      {1002, 4, CGameActor::kStand, 0, false},    {1002, 4, CGameActor::kWalk, 8, false},
      {1002, 4, CGameActor::kAttack, 16, false},  {6020, 4, CGameActor::kAttack, 80, false},
      {1002, 4, CGameActor::kDead, 32, true},     {6020, 4, CGameActor::kDead, 64, true},
      {1002, 4, CGameActor::kHurt, 24, false},    {6020, 4, CGameActor::kHurt, 48, false},
      {1002, 9, CGameActor::kAttack2, 16, false}, {6001, 4, CGameActor::kAttack2, 40, false},
      {6020, 4, CGameActor::kAttack2, 96, false}, {1002, 4, CGameActor::kSleep, 0, false},
      {60, 4, CGameActor::kWalk, 0, false},  // NPCs only stand
  };
  uint32_t aid = 600;
  for (const Case& c : cases) {
    CNpc* actor = Spawn(++aid, c.job, 20, 20);
    actor->m_objectType = c.objectType;
    actor->SetState(c.state);
    EXPECT_EQ(actor->m_stateId, c.state) << c.job << " " << c.state;
    EXPECT_EQ(actor->m_baseAction, c.action) << c.job << " " << c.state;
    EXPECT_EQ(actor->m_isLying != 0, c.lying) << c.job << " " << c.state;
  }
  // Sleeping holds the first frame.
  CNpc* sleeper = Spawn(++aid, 1002, 20, 20);
  sleeper->SetState(CGameActor::kSleep);
  EXPECT_EQ(sleeper->m_isMotionFrozen, 1);
}

TEST_F(NpcTest, AHitWhileAHigherActionPlaysLeavesTheMonsterInItsState) {
  CNpc* mob = Spawn(700, 1002, 20, 20);
  mob->SetAction(40, 0, CRenderObject::kMotionOnce);  // an action from 40 on
  mob->m_stateId = CGameActor::kAttack2;
  mob->SetState(CGameActor::kHurt);
  EXPECT_EQ(mob->m_stateId, CGameActor::kAttack2);
  mob->SetState(CGameActor::kStand);
  mob->SetState(CGameActor::kHurt);
  EXPECT_EQ(mob->m_stateId, CGameActor::kHurt);
  // During a forced animation a hit changes nothing either.
  mob->SetState(CGameActor::kStand);
  mob->SetForceAnimation(0, 0, 1, 0, 1, 1, 1000, 0);
  mob->SetState(CGameActor::kHurt);
  EXPECT_EQ(mob->m_stateId, CGameActor::kStand);
}

TEST_F(NpcTest, TheSpriteFolderFollowsTheJob) {
  const struct {
    int job;
    const char* folder;
  } cases[] = {{60, "NPC"}, {1002, "몬스터"}, {6001, "homun"}, {6047, "homun"}, {6020, "인간족/몸통"}};
  g_session.BuildJobDisplayNames();
  uint32_t aid = 800;
  for (const auto& c : cases) {
    // Each job has a name of its own; only the folder it names holds its action file.
    const std::string name = "mob" + std::to_string(c.job);
    g_session.SetJobDisplayName(c.job, name.c_str());
    m_dir.Write(std::string("data/sprite/") + c.folder + "/" + name + ".act", MobAct());
    CNpc* actor = Spawn(++aid, c.job, 20, 20);
    EXPECT_NE(actor->GetAct(), nullptr) << c.job;
  }
  g_session.BuildJobDisplayNames();
}

TEST_F(NpcTest, TheSameJobKeepsItsFilesUntilItsNameOrTheHeldPairChanges) {
  g_session.BuildJobDisplayNames();
  spritewriter::Sprite spr;
  spr.palImages = {{2, 2, std::vector<uint8_t>(4, 1)}};
  for (const char* name : {"mobA", "mobB"}) {
    m_dir.Write(std::string("data/sprite/몬스터/") + name + ".act", MobAct());
    m_dir.Write(std::string("data/sprite/몬스터/") + name + ".spr", spritewriter::WriteSpr(spr));
  }
  g_session.SetJobDisplayName(1002, "mobA");
  CNpc* actor = Spawn(900, 1002, 20, 20);
  const CSprRes* firstSpr = actor->GetSpr();
  const CActRes* firstAct = actor->GetAct();
  ASSERT_NE(firstSpr, nullptr);
  ASSERT_NE(firstAct, nullptr);
  actor->SetJob(1002);
  EXPECT_EQ(actor->GetSpr(), firstSpr);
  EXPECT_EQ(actor->GetAct(), firstAct);
  // A pair replaced in between is set back by the same job.
  actor->SetAct("");
  actor->SetJob(1002);
  EXPECT_EQ(actor->GetAct(), firstAct);
  // A job that takes another name takes that name's files.
  g_session.SetJobDisplayName(1002, "mobB");
  actor->SetJob(1002);
  ASSERT_NE(actor->GetAct(), nullptr);
  EXPECT_NE(actor->GetAct(), firstAct);
  std::string actName = actor->GetActName();
  std::transform(actName.begin(), actName.end(), actName.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  EXPECT_NE(actName.find("mobb"), std::string::npos) << actName;
  g_session.BuildJobDisplayNames();
}

TEST_F(NpcTest, GaugesFollowTheActorAndGoWithIt) {
  CNpc* mob = Spawn(900, 1002, 20, 20);
  mob->m_screenX = 200;
  mob->m_screenY = 150;
  mob->SendMsg(nullptr, AM_HP_GAUGE, 30, 120, 0);
  ASSERT_NE(mob->m_hpGauge, nullptr);
  EXPECT_EQ(mob->m_hpGauge->GetWidth(), 60);
  EXPECT_EQ(mob->m_gaugeValues[0], 30);
  EXPECT_EQ(mob->m_gaugeValues[1], 120);
  UIWindow* first = mob->m_hpGauge;
  mob->SendMsg(nullptr, AM_HP_GAUGE, 20, 120, 0);
  EXPECT_EQ(mob->m_hpGauge, first);  // made once, given the new values
  EXPECT_EQ(mob->m_gaugeValues[0], 20);
  mob->SendMsg(nullptr, AM_COMPANION_GAUGE, 1, 0, 0);
  ASSERT_NE(mob->m_companionGauge, nullptr);
  // Both hang 30 pixels left of the actor, below it by its scale.
  mob->m_screenX = 300;
  Run(16);
  EXPECT_EQ(mob->m_hpGauge->GetX(), 270);
  EXPECT_EQ(mob->m_companionGauge->GetX(), 270);
  EXPECT_GT(mob->m_hpGauge->GetY(), 150);
  const size_t windows = g_windowMgr.GetWindows().size();
  m_world.RemoveActor(900);
  g_windowMgr.DeleteAllWindows();  // the queued deletions go with the rest
  EXPECT_LT(g_windowMgr.GetWindows().size(), windows);
}

class CompanionScriptTest : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    InitPacketLengthTable();
  }
  // Gives the companion a move order as the mouse would.
  static void Order(CGameActor& companion, int kind, int x, int y) {
    const int32_t words[6] = {1, x, y, 0, 0, 0};
    companion.SetAiCommand(reinterpret_cast<const uint8_t*>(words), kind);
  }
  static int32_t OrderWord(CGameActor& companion, int kind) {
    int32_t word;
    std::memcpy(&word, companion.GetAiCommand(kind), sizeof word);
    return word;
  }
  std::vector<std::string> Traces() const {
    std::vector<std::string> out;
    for (const std::string& line : m_log.lines())
      if (line.rfind("AI.lua trace: ", 0) == 0) out.push_back(line.substr(14, line.find('\n') - 14));
    return out;
  }
  // The texts of the script error boxes.
  std::vector<std::string> AiErrors() const {
    std::vector<std::string> out;
    for (const auto& box : m_boxes.shown)
      if (box.caption == "AI.lua error") out.push_back(box.text);
    return out;
  }
  // One process step of the companion, 150 ms apart so the script's throttle lets each run.
  void Step(CNpc& companion) {
    m_clock.Advance(150);
    EXPECT_TRUE(companion.OnProcess());
  }

  qeltest::LogCapture m_log;
};

TEST_F(CompanionScriptTest, TheHostIsMadeThenTheScriptLoadedThenRun) {
  m_dir.Write("AI/AI.lua", R"(
function AI(myid)
  local msg = GetMsg(myid)
  local x, y = GetV(1, myid)
  Trace("order " .. msg[1] .. " at " .. x .. "," .. y .. " of " .. #GetActors())
end)");
  CNpc* homun = Spawn(kHomun, 6001, 30, 40);
  Spawn(900, 1002, 33, 40);
  Order(*homun, 0, 31, 41);
  Step(*homun);
  ASSERT_NE(homun->GetAiHost(0), nullptr);
  EXPECT_FALSE(homun->GetAiHost(0)->IsLoaded());
  EXPECT_EQ(homun->m_companionGauge, nullptr);
  Step(*homun);
  EXPECT_TRUE(homun->GetAiHost(0)->IsLoaded());
  EXPECT_NE(homun->m_companionGauge, nullptr);
  EXPECT_TRUE(Traces().empty());
  EXPECT_EQ(OrderWord(*homun, 0), 1);
  Step(*homun);
  // The script read the order (and so consumed it) and the world around it; the player is counted last.
  EXPECT_EQ(OrderWord(*homun, 0), 0);
  ASSERT_EQ(Traces().size(), 1u);
  EXPECT_EQ(Traces()[0], "order 1 at 30,40 of 3");
  Step(*homun);
  ASSERT_EQ(Traces().size(), 2u);
  EXPECT_EQ(Traces()[1], "order 0 at 30,40 of 3");
  // An actor that is not the player's companion runs no script.
  CNpc* stranger = Spawn(3000009, 6001, 30, 42);
  Step(*stranger);
  Step(*stranger);
  EXPECT_EQ(stranger->GetAiHost(0), nullptr);
}

TEST_F(CompanionScriptTest, AFedHomunculusPlaysItsFeedingMotionForThreeSecondsThenGoesOn) {
  m_dir.Write("AI/AI.lua", "function AI(id) Trace('decides') end");
  CNpc* homun = Spawn(kHomun, 6001, 30, 40);
  Step(*homun);
  Step(*homun);
  ASSERT_TRUE(homun->GetAiHost(0)->IsLoaded());
  const size_t runs = Traces().size();
  // What the feeding result leaves in the session.
  g_session.m_homunMotionRequest = 29;
  Step(*homun);
  EXPECT_EQ(homun->m_baseAction, 56);
  EXPECT_EQ(homun->m_motionType, CRenderObject::kMotionLoop);
  EXPECT_EQ(Traces().size(), runs);  // the motion starts in place of the script's run
  m_clock.Advance(2800);
  Step(*homun);
  EXPECT_EQ(homun->m_baseAction, 56);
  EXPECT_EQ(g_session.m_homunMotionRequest, 29);
  m_clock.Advance(100);
  Step(*homun);
  EXPECT_EQ(g_session.m_homunMotionRequest, 0);
  EXPECT_EQ(homun->m_stateId, CGameActor::kStand);
  EXPECT_NE(homun->m_baseAction, 56);
  EXPECT_GT(Traces().size(), runs);
}

TEST_F(CompanionScriptTest, TheMercenaryRunsItsOwnScript) {
  m_dir.Write("AI/AI.lua", "function AI(id) Trace('homunculus') end");
  m_dir.Write("AI/AI_M.lua", "function AI(id) Trace('mercenary ' .. GetV(12, id)) end");
  CNpc* merc = Spawn(kMerc, 6020, 30, 40);
  for (int i = 0; i < 3; ++i) Step(*merc);
  EXPECT_EQ(merc->GetAiHost(0), nullptr);
  ASSERT_NE(merc->GetAiHost(1), nullptr);
  ASSERT_EQ(Traces().size(), 1u);
  EXPECT_EQ(Traces()[0], "mercenary 4");  // job 6020 is the fourth mercenary
}

TEST_F(CompanionScriptTest, AFailingScriptIsReportedAndTheCompanionStopsActing) {
  m_dir.Write("AI/AI.lua", R"(
function AI(myid)
  Trace("acting")
  error("broken order table")
end)");
  CNpc* homun = Spawn(kHomun, 6001, 30, 40);
  for (int i = 0; i < 3; ++i) Step(*homun);
  ASSERT_EQ(AiErrors().size(), 1u);
  EXPECT_NE(AiErrors()[0].find("broken order table"), std::string::npos);
  EXPECT_TRUE(homun->GetAiHost(0)->HasFailed());
  // Later steps neither run nor reload the script; the actor itself goes on.
  for (int i = 0; i < 5; ++i) Step(*homun);
  EXPECT_EQ(AiErrors().size(), 1u);
  EXPECT_EQ(Traces().size(), 1u);
  int32_t move[7] = {static_cast<int32_t>(g_session.GetServerTime()), 30, 40, 8, 8, 32, 40};
  homun->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(move), 0, 0);
  EXPECT_EQ(homun->m_stateId, CGameActor::kWalk);
  // On the next map the companion comes anew and its script fails the same way: the box is not shown again.
  m_world.RemoveActor(kHomun);
  homun = Spawn(kHomun, 6001, 30, 40);
  for (int i = 0; i < 3; ++i) Step(*homun);
  EXPECT_TRUE(homun->GetAiHost(0)->HasFailed());
  EXPECT_EQ(Traces().size(), 2u) << "it ran and failed";
  EXPECT_EQ(AiErrors().size(), 1u);
  // A script that does not even load is reported the same way.
  m_dir.Write("AI/AI_M.lua", "function AI(id");
  CNpc* merc = Spawn(kMerc, 6020, 30, 44);
  for (int i = 0; i < 4; ++i) Step(*merc);
  EXPECT_EQ(AiErrors().size(), 2u);
  EXPECT_TRUE(merc->GetAiHost(1)->HasFailed());
}

// A script whose error names a value that differs at each run (the time, an id) is still one fault: the
// companion that comes again and again shows its box once.
TEST_F(CompanionScriptTest, AnErrorNamingADifferentValueEachTimeShowsOneBox) {
  m_dir.Write("AI/AI.lua", "function AI(myid) error('lost at tick ' .. GetTick()) end");
  for (int start = 0; start < 20; ++start) {
    CNpc* homun = Spawn(kHomun, 6001, 30, 40);
    for (int i = 0; i < 3; ++i) Step(*homun);
    ASSERT_TRUE(homun->GetAiHost(0)->HasFailed()) << start;
    m_world.RemoveActor(kHomun);
  }
  ASSERT_EQ(AiErrors().size(), 1u);
  EXPECT_NE(AiErrors()[0].find("lost at tick"), std::string::npos);
}

}  // namespace
