// The sample zone's residents in the real frame loop: an NPC and monsters appear, the homunculus follows
// the player through its AI script, and the skeletal monster fights its round and leaves a fading model.
#include "GameFixture.h"
#include "SampleAi.h"
#include "ZoneScene.h"
#include "ZoneSocial.h"
#include "app/Globals.h"
#include "game/GameMode.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/ObjectWatch.h"
#include "world/3dActor.h"
#include "world/3dModelObject.h"
#include "world/ActorFactory.h"
#include "world/AiHost.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Npc.h"
#include "world/World.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace ts = testserver;

class ZoneResidentsTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    g_session.BuildJobDisplayNames();
    g_session.m_accountId = ts::kSampleAccountId;
    // The town with every cell walkable, so the walks do not depend on its layout.
    mapwriter::MapSet map = mapwriter::MakeTownMap("sample_port");
    for (auto& cell : map.gat.cells) cell.type = 0;
    m_dir.Write("data/sample_port.gat", mapwriter::WriteGat(map.gat));
    m_dir.Write("AI/AI.lua", SampleCompanionScript());
    Connect();
    server.EnableResidents(true);
    server.StartSample();
  }
  void TearDown() override {
    g_session.m_homunId = 0;
    g_actorFactory = {};
    GameStayTest::TearDown();
  }
};

// A guild flag the zone places names its guild in its entry: the flag, a skeletal model, asks the zone for
// that guild's emblem, which the zone's answer puts into the emblem cache; a second flag of the guild asks
// nothing more.
TEST_F(ZoneResidentsTest, AGuildFlagAsksTheZoneForItsGuildsEmblemOnce) {
  g_session.m_isGuildEmblemOn = 1;
  // The program folder, where the emblem cache lies beside the data folder.
  const std::string saved = g_programFolder;
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", ".");
  constexpr uint32_t kGuild = 70012, kVersion = 3;
  BodyStayMode::RunOn("sample_port.rsw", [&](CGameMode& mode) {
    const auto flagAt = [&](uint32_t aid, int dx) {
      ts::ZoneActor flag;
      flag.aid = aid;
      flag.job = 722;
      flag.x = ts::kSampleStartX + dx, flag.y = ts::kSampleStartY + 2;
      flag.shield = kVersion;  // the emblem version and the guild id's two halves
      flag.upperHeadgear = kGuild >> 16, flag.middleHeadgear = kGuild & 0xffff;
      server.Script(ts::reply::ActorStandEntry(flag));
      ASSERT_TRUE(RunUntil(mode, [&] { return mode.GetWorld()->GetActorByAid(aid) != nullptr; }));
      auto* actor = dynamic_cast<C3dActor*>(mode.GetWorld()->GetActorByAid(aid));
      ASSERT_NE(actor, nullptr) << "a guild flag is a skeletal model";
      EXPECT_EQ(actor->GetGuildId(), static_cast<int>(kGuild));
    };
    const auto requests = [&] {
      std::vector<uint32_t> guilds;
      for (const auto& p : server.Received())
        if (p.id == 0x0151) guilds.push_back(p.U32(2));
      return guilds;
    };
    flagAt(5200001, 2);
    ASSERT_TRUE(RunUntil(mode, [&] { return !requests().empty(); })) << "no emblem request";
    EXPECT_EQ(requests(), std::vector<uint32_t>{kGuild});
    server.Script(ts::reply::GuildEmblem(kGuild, kVersion, {'B', 'M', 0, 1}));
    char emblem[128];
    g_session.GetEmblemFileName(emblem, sizeof emblem, static_cast<int32_t>(kGuild), kVersion);
    ASSERT_TRUE(RunUntil(mode, [&] { return CResMgr::GetInstance().Exists(emblem); })) << emblem;
    flagAt(5200002, 3);
    for (int i = 0; i < 200; ++i) {
      clock.Advance(16);
      mode.OnUpdate();
    }
    EXPECT_EQ(requests(), std::vector<uint32_t>{kGuild});
  });
  g_session.m_isGuildEmblemOn = 0;
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", saved.c_str());
}

TEST_F(ZoneResidentsTest, TheHomunculusFollowsThePlayerAndTheModelMonsterFightsAndFalls) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  CWorld* world = mode.GetWorld();
  // The factory reaches the mode through the mode manager, which this stay is not run by.
  static CGameMode* s_mode;
  s_mode = &mode;
  g_actorFactory.modelObject = [](const vector3d& pos, float facing, const char* name) {
    s_mode->MakeModelObject(pos.x, pos.y, pos.z, facing, name);
  };
  ASSERT_TRUE(RunUntil(mode, [&] { return world->GetActorByAid(ts::kResidentHomun) != nullptr; }));
  EXPECT_NE(dynamic_cast<CNpc*>(world->GetActorByAid(ts::kResidentNpc)), nullptr);
  EXPECT_NE(dynamic_cast<CNpc*>(world->GetActorByAid(ts::kResidentMonster)), nullptr);
  EXPECT_NE(dynamic_cast<C3dActor*>(world->GetActorByAid(ts::kResidentModel)), nullptr);
  auto* homun = dynamic_cast<CNpc*>(world->GetActorByAid(ts::kResidentHomun));
  ASSERT_NE(homun, nullptr);
  EXPECT_EQ(g_session.m_homunId, static_cast<int32_t>(ts::kResidentHomun));
  EXPECT_EQ(g_session.m_homunAttackRange, 1);

  // The player walks away: the server hears the walk, the client places its player there.
  const int ownerX = ts::kSampleStartX + 12, ownerY = ts::kSampleStartY;
  const uint8_t walk[8] = {0xa7,
                           0x00,
                           0,
                           0,
                           0,
                           static_cast<uint8_t>(ownerX >> 2),
                           static_cast<uint8_t>((ownerX << 6) | (ownerY >> 4)),
                           static_cast<uint8_t>(ownerY << 4)};
  CConnection::GetInstance()->Send(8, walk);
  ASSERT_NE(world->GetPlayer(), nullptr);
  mode.CellToWorld(ownerX, ownerY, &world->GetPlayer()->m_pos.x, &world->GetPlayer()->m_pos.z);
  auto near = [&] {
    int x, y;
    mode.WorldToCell(homun->m_pos.x, homun->m_pos.z, &x, &y);
    return std::abs(x - ownerX) + std::abs(y - ownerY) <= 3;
  };
  ASSERT_TRUE(RunUntil(mode, near));
  ASSERT_NE(homun->GetAiHost(0), nullptr);
  EXPECT_TRUE(homun->GetAiHost(0)->IsLoaded());

  // The skeletal monster walks, fights, dies and leaves its fading model.
  auto modelLeft = [&] {
    for (const auto& object : world->GetObjects())
      if (dynamic_cast<C3dModelObject*>(object.get())) return true;
    return false;
  };
  qeltest::ObjectWatcher watcher;
  const auto model = watcher.Watch(world->GetActorByAid(ts::kResidentModel));
  ASSERT_TRUE(RunUntil(mode, modelLeft));
  EXPECT_FALSE(watcher.Alive(model, *world));  // gone, whoever has taken its block since
  // ...and comes back (the server's round may already have brought it).
  ASSERT_TRUE(RunUntil(mode, [&] { return world->GetActorByAid(ts::kResidentModel) != nullptr; }));
  mode.OnExit();
}

}  // namespace
