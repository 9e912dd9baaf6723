// The actor factory by job name, and the companions: their scripts' requests on the wire, the standby
// order and the companion keys.
#include "RequestFixture.h"
#include "TestServer.h"
#include "ZoneCompanions.h"
#include "ZonePackets.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"
#include "platform/Keys.h"
#include "support/TempDir.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/3dActor.h"
#include "world/ActorMsgIds.h"
#include "world/AiHost.h"
#include "world/Npc.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cstring>

namespace {

constexpr uint32_t kHomun = 3000001;
constexpr uint32_t kMerc = 3000002;

class ActorFactoryTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    g_session.BuildJobDisplayNames();
    mode.SetWorld(std::make_unique<CWorld>());
    SetScene(mode.GetWorld(), nullptr);
    g_session.m_homunId = static_cast<int32_t>(kHomun);
    g_session.m_mercId = static_cast<int32_t>(kMerc);
    m_dir.Write("AI/AI.lua", "function AI(id) MoveToOwner(id) end");
    m_dir.Write("AI/AI_M.lua", "function AI(id) Move(id, 12, 34) end");
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    mode.SetWorld(nullptr);
    g_session.m_homunId = g_session.m_mercId = 0;
    g_session.m_homunActive = g_session.m_hasMercenary = 0;
    g_windowMgr.SetModifiers(0);
    RequestTest::TearDown();
  }
  // A companion of the job entering at a cell, stepped until its script runs.
  CNpc* Companion(uint32_t aid, int job) { return Companion(mode, aid, job); }
  CNpc* Companion(CGameMode& in, uint32_t aid, int job) {
    auto* npc = static_cast<CNpc*>(in.CreateActor(job));
    in.GetWorld()->AddActor(npc);
    int32_t record[28] = {static_cast<int32_t>(aid), job, 0, 10, 30, 0, 150};
    npc->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    for (int i = 0; i < 3; ++i) {
      clock.Advance(150);
      npc->OnProcess();
    }
    return npc;
  }
  static int32_t Word0(CGameActor& actor, int kind) {
    int32_t word;
    std::memcpy(&word, actor.GetAiCommand(kind), sizeof word);
    return word;
  }

  // A key pressed with the modifiers held, through the window manager's input.
  static void Press(int modifiers, uint32_t key) {
    g_windowMgr.SetModifiers(modifiers);
    g_windowMgr.OnKeyDown(key, 0, 1);
    g_windowMgr.SetModifiers(0);
  }
  static void Dispatch(CGameMode& game, const std::vector<uint8_t>& packet) {
    game.DispatchPacket(packet.data(), packet.size());
  }
  // The game mode on its own world with both companions' scripts running, and the basic information
  // window open; the server has not yet said the companions are the player's.
  void WithCompanions(const std::function<void(BodyGameMode&, CNpc&, CNpc&)>& body) {
    InGame([&](BodyGameMode& game) {
      game.SetWorld(std::make_unique<CWorld>());
      SetScene(game.GetWorld(), nullptr);
      CNpc* homun = Companion(game, kHomun, 6001);
      CNpc* merc = Companion(game, kMerc, 6020);
      Drain();
      g_windowMgr.MakeWindow(WID_BASIC_INFO);
      body(game, *homun, *merc);
      g_windowMgr.RemoveAllWindows();
      SetScene(nullptr, nullptr);
      game.SetWorld(nullptr);
    });
  }
  static void Announce(CGameMode& game) {
    Dispatch(game, testserver::reply::HomunChange(0, kHomun, 0));
    testserver::MercRecord record;
    record.aid = kMerc;
    record.name = "Tobrick";
    Dispatch(game, testserver::reply::MercInfo(record));
  }

  TempDir m_dir;
  ScopedChdir m_cwd{m_dir.Path()};
};

TEST_F(ActorFactoryTest, SkeletalModelNamesMakeModelActorsAndEveryOtherJobASpriteNpc) {
  g_session.SetJobDisplayName(1500, "beast_3.gr2");
  g_session.SetJobDisplayName(1501, "gr2_beast");
  struct Case {
    int job;
    bool model;
  };
  for (const Case& c : {Case{1500, true}, Case{1288, true}, Case{722, true}, Case{1501, false},
                        Case{1002, false}, Case{60, false}, Case{6001, false}, Case{6020, false}}) {
    std::unique_ptr<CGameActor> actor(mode.CreateActor(c.job));
    EXPECT_EQ(dynamic_cast<C3dActor*>(actor.get()) != nullptr, c.model) << c.job;
    EXPECT_EQ(dynamic_cast<CNpc*>(actor.get()) != nullptr, !c.model) << c.job;
  }
  std::unique_ptr<CGameActor> model(mode.CreateActor(1500));
  EXPECT_EQ(static_cast<C3dActor*>(model.get())->GetModelName(), "beast_3.gr2");
  // An entry packet goes through the factory; player characters are made apart.
  namespace ts = testserver;
  ts::ZoneActor a;
  a.aid = 71;
  a.x = a.y = 10;
  a.job = 1500;
  ts::ZoneActor pc = a;
  pc.aid = 72;
  pc.job = 7;
  for (const auto& packet : {ts::reply::ActorStandEntry(a), ts::reply::ActorStandEntry(pc)})
    mode.DispatchPacket(packet.data(), packet.size());
  EXPECT_NE(dynamic_cast<C3dActor*>(mode.GetWorld()->GetActorByAid(71)), nullptr);
  CGameActor* player = mode.GetWorld()->GetActorByAid(72);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(dynamic_cast<CNpc*>(player), nullptr);
  EXPECT_EQ(player->m_isPc, 1);
  // The later layouts place player characters only: a model monster in them takes no entry and is not kept
  // (it could never be found again nor leave), however often it comes; a player character is placed.
  const size_t objects = mode.GetWorld()->GetObjects().size();
  a.aid = 73;
  pc.aid = 74;
  for (uint16_t id : {0x022a, 0x022b, 0x02ee, 0x01d8})
    for (int n = 0; n < 2; ++n) Dispatch(mode, ts::reply::ActorEntry(id, a, 0, 0, 0));
  EXPECT_EQ(mode.GetWorld()->GetObjects().size(), objects);
  EXPECT_EQ(mode.GetWorld()->GetActorByAid(73), nullptr);
  Dispatch(mode, ts::reply::ActorEntry(0x022a, pc, 0, 0, 0));
  ASSERT_NE(mode.GetWorld()->GetActorByAid(74), nullptr);
  EXPECT_EQ(mode.GetWorld()->GetActorByAid(74)->m_isPc, 1);
}

TEST_F(ActorFactoryTest, CompanionScriptsSendTheirOrdersToTheZoneServer) {
  Companion(kHomun, 6001);
  auto sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, Wire().U16(0x0234).U32(kHomun).Bytes());
  Companion(kMerc, 6020);
  sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  // Cell 12, 34 packed in three bytes after the id, with direction 0.
  EXPECT_EQ(sent[0].bytes,
            Wire().U16(0x0232).U32(kMerc).U8(12 >> 2).U8((12 << 6) | (34 >> 4)).U8(34 << 4 & 0xff).Bytes());
}

TEST_F(ActorFactoryTest, StandbyOrdersReachOnlyACompanionWhoseScriptRuns) {
  CNpc* homun = Companion(kHomun, 6001);
  CNpc* merc = Companion(kMerc, 6020);
  Drain();
  Msg(MM_CASE_204);
  EXPECT_EQ(Word0(*homun, 0), 9);
  EXPECT_EQ(Word0(*merc, 1), 0);
  // The menu's two standby rows, one per companion.
  std::memset(homun->GetAiCommand(0), 0, 24);
  mode.m_menuKinds = {41};
  Msg(MM_POPUP_MENU_CHOSEN, 0);
  EXPECT_EQ(Word0(*merc, 1), 9);
  EXPECT_EQ(Word0(*homun, 0), 0);
  mode.m_menuKinds = {39};
  Msg(MM_POPUP_MENU_CHOSEN, 0);
  EXPECT_EQ(Word0(*homun, 0), 9);
  // Without a running script nothing is stored.
  homun->GetAiHost(0)->Close();
  std::memset(homun->GetAiCommand(0), 0, 24);
  Msg(MM_CASE_204);
  EXPECT_EQ(Word0(*homun, 0), 0);
  EXPECT_TRUE(SentNothing());
}

TEST_F(ActorFactoryTest, AltTAndCtrlTPutTheCompanionTheServerGaveOnStandby) {
  WithCompanions([&](BodyGameMode& game, CNpc& homun, CNpc& merc) {
    // Ids and running scripts alone are no companion of the player's.
    Press(kModAlt, 'T');
    Press(kModCtrl, 'T');
    EXPECT_EQ(Word0(homun, 0), 0);
    EXPECT_EQ(Word0(merc, 1), 0);
    Announce(game);
    Press(kModAlt, 'T');
    EXPECT_EQ(Word0(homun, 0), 9);
    EXPECT_EQ(Word0(merc, 1), 0);
    Press(kModCtrl, 'T');
    EXPECT_EQ(Word0(merc, 1), 9);
    // A homunculus at rest takes no more orders.
    std::memset(homun.GetAiCommand(0), 0, 24);
    Dispatch(game, testserver::reply::SkillNoDamage(244, 1, g_session.m_accountId, g_session.m_accountId, 1));
    Press(kModAlt, 'T');
    EXPECT_EQ(Word0(homun, 0), 0);
  });
  EXPECT_TRUE(SentNothing());
}

TEST_F(ActorFactoryTest, AltRAndCtrlROpenACompanionWindowOnlyWhileTheCompanionIsThere) {
  WithCompanions([&](BodyGameMode& game, CNpc&, CNpc&) {
    Press(kModAlt, 'R');
    Press(kModCtrl, 'R');
    EXPECT_EQ(g_windowMgr.FindWindow(WID_HOMUN_INFO), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCENARY_INFO), nullptr);
    Announce(game);
    Press(kModAlt, 'R');
    Press(kModCtrl, 'R');
    EXPECT_NE(g_windowMgr.FindWindow(WID_HOMUN_INFO), nullptr);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCENARY_INFO), nullptr);
    // The homunculus goes to rest and the mercenary dies: their windows close and stay closed.
    Dispatch(game, testserver::reply::SkillNoDamage(244, 1, g_session.m_accountId, g_session.m_accountId, 1));
    Dispatch(game, testserver::reply::ActorVanish(kMerc, 1));
    g_windowMgr.OnProcess();
    Press(kModAlt, 'R');
    Press(kModCtrl, 'R');
    EXPECT_EQ(g_windowMgr.FindWindow(WID_HOMUN_INFO), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCENARY_INFO), nullptr);
  });
}

}  // namespace
