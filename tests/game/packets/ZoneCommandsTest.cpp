// The test server's zone commands against the real frame loop: the visitor's walk and fight, the warp into
// the field and back, the forced disconnect, and the packets of the entry, change, action and notice
// commands.
#include "ControlCommands.h"
#include "GameFixture.h"
#include "ZoneCommands.h"
#include "ZonePackets.h"
#include "ZoneResidents.h"
#include "ZoneVisitor.h"
#include "ZoneWarps.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "ui/UIMsgBoxWnd.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Npc.h"
#include "world/Pc.h"
#include "world/World.h"

#include <chrono>
#include <functional>

namespace {

namespace ts = testserver;

TEST(ZoneCommandTable, EveryCommandAnswersAndBadLinesFailWithTheUsage) {
  ts::TestServer zone;
  for (const char* line :
       {"visitor", "disconnect 2", "entries", "changes", "actions", "notices", "noencryption", "clock 1 30",
        "loop", "tick", "reenter", "mapmove sample_field 30 34", "servermove sample_town 40 40", "restart",
        "pvp", "pvp 2 5"}) {
    const std::string result = ts::RunZoneCommand(zone, line);
    EXPECT_NE(result.rfind("FAILED", 0), 0u) << line << ": " << result;
  }
  EXPECT_EQ(ts::RunZoneCommand(zone, "disconnect"),
            "FAILED bad arguments: disconnect (usage: disconnect CODE)");
  EXPECT_EQ(ts::RunZoneCommand(zone, "clock x 3").rfind("FAILED bad arguments", 0), 0u);
  EXPECT_EQ(ts::RunZoneCommand(zone, "pvp 0").rfind("FAILED bad arguments", 0), 0u);
  EXPECT_EQ(ts::RunZoneCommand(zone, "fly"), "FAILED unknown command: fly");
  // Every zone command is a command of the control channel too.
  ASSERT_EQ(ts::ZoneCommands().size(), ts::kZoneCommandCount);
  for (const ts::ZoneCommand& z : ts::ZoneCommands()) {
    bool found = false;
    for (const ts::ControlCommand& c : ts::ControlCommands()) found = found || std::string(c.name) == z.name;
    EXPECT_TRUE(found) << z.name;
  }
}

class ZoneCommandsTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    g_session.BuildJobDisplayNames();
    g_session.m_accountId = ts::kSampleAccountId;
    // The town and the field with every cell walkable, so that walks do not depend on their layout.
    for (auto [name, map] : {std::pair{ts::kSampleMap, mapwriter::MakeTownMap(ts::kSampleMap)},
                             std::pair{ts::kSampleField, mapwriter::MakeFieldMap(ts::kSampleField)}}) {
      for (auto& cell : map.gat.cells) cell.type = 0;
      const std::string base = std::string("data/") + name;
      m_dir.Write(base + ".rsw", mapwriter::WriteRsw(map.rsw));
      m_dir.Write(base + ".gnd", mapwriter::WriteGnd(map.gnd));
      m_dir.Write(base + ".gat", mapwriter::WriteGat(map.gat));
    }
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", ts::kSampleMap);
    Connect();
    server.EnableResidents(true);
    server.StartSample();
  }
  void TearDown() override {
    g_session.m_attackRange = m_savedAttackRange;
    GameStayTest::TearDown();
  }
  int32_t m_savedAttackRange = g_session.m_attackRange;
  // The stay starts on the town and waits for its residents.
  void Enter(CGameMode& mode, const char* world = "sample_town.rsw") {
    mode.OnInit(world);
    ASSERT_TRUE(RunUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  }
  static void Walk(int x, int y) {
    const uint8_t walk[8] = {0xa7,
                             0x00,
                             0,
                             0,
                             0,
                             static_cast<uint8_t>(x >> 2),
                             static_cast<uint8_t>(((x & 3) << 6) | (y >> 4)),
                             static_cast<uint8_t>((y & 15) << 4)};
    CConnection::GetInstance()->Send(8, walk);
  }
};

TEST_F(ZoneCommandsTest, TheVisitorWalksSitsStandsAndFightsTheMonsterUntilItFallsAndComesBack) {
  CGameMode mode;
  Enter(mode);
  CWorld* world = mode.GetWorld();
  ASSERT_TRUE(RunUntil(mode, [&] { return world->GetActorByAid(ts::kResidentMonster) != nullptr; }));
  EXPECT_EQ(ts::RunZoneCommand(server, "visitor"), "the visitor walks through the town");
  ASSERT_TRUE(RunUntil(mode, [&] { return world->GetActorByAid(ts::kSceneVisitor) != nullptr; }));
  auto* visitor = dynamic_cast<CPc*>(world->GetActorByAid(ts::kSceneVisitor));
  ASSERT_NE(visitor, nullptr);
  // It walks, sits, stands, then attacks the monster, which falls (and fades under another id) and comes
  // back.
  std::vector<std::string> seen;
  auto note = [&] {
    const std::string now = visitor->m_targetAid == ts::kResidentMonster ? "attacks"
                            : visitor->m_stateId == CGameActor::kWalk    ? "walks"
                            : visitor->m_stateId == CGameActor::kSit     ? "sits"
                                                                         : "stands";
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  };
  ASSERT_TRUE(RunUntil(mode, [&] {
    note();
    return world->GetActorByAid(ts::kResidentMonster) == nullptr;
  }));
  ASSERT_TRUE(RunUntil(mode, [&] { return world->GetActorByAid(ts::kResidentMonster) != nullptr; }));
  // The walks' ends depend on how fast the frames run; the order does not.
  auto at = [&](const char* what) { return std::find(seen.begin(), seen.end(), what) - seen.begin(); };
  EXPECT_LT(at("walks"), at("sits"));
  ASSERT_LT(at("sits") + 2, at("attacks") + 1);
  EXPECT_EQ(seen[static_cast<size_t>(at("sits")) + 1], "stands");
  EXPECT_EQ(seen.back(), "attacks");
  mode.OnExit();
}

TEST_F(ZoneCommandsTest, ThePortalLeadsIntoTheFieldAndTheFieldsPortalBack) {
  auto town = std::make_unique<CGameMode>();
  Enter(*town);
  CWorld* world = town->GetWorld();
  ASSERT_TRUE(RunUntil(*town, [&] { return world->GetActorByAid(120101) != nullptr; }));
  EXPECT_EQ(world->GetActorByAid(120101)->m_job, 45);
  // The character walks onto the portal; at the end of the walk the server moves it.
  const ts::WarpPortal* there = ts::WarpOfAid(120101);
  ASSERT_NE(there, nullptr);
  Walk(there->x, there->y);
  ASSERT_TRUE(RunUntil(*town, [&] { return g_modeMgr.GetNextWorldName()[0] != '\0'; }));
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_field.rsw");
  EXPECT_STREQ(g_session.m_curMap, ts::kSampleField);
  EXPECT_EQ(std::make_pair(g_session.m_startX, g_session.m_startY), std::make_pair(there->toX, there->toY));
  town->OnExit();
  town.reset();

  // The field: its portal, no town residents; a click on the portal takes the character back.
  g_modeMgr.Reset();
  CGameMode field;
  Enter(field, "sample_field.rsw");
  ASSERT_TRUE(RunUntil(field, [&] { return field.GetWorld()->GetActorByAid(120102) != nullptr; }));
  EXPECT_EQ(field.GetWorld()->GetActorByAid(ts::kResidentMonster), nullptr);
  NpcContactInfo portal{120102, 45, 1};
  field.SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&portal), 0, 0);
  ASSERT_TRUE(RunUntil(field, [&] { return g_modeMgr.GetNextWorldName()[0] != '\0'; }));
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_town.rsw");
  const ts::WarpPortal* back = ts::WarpOfAid(120102);
  EXPECT_EQ(std::make_pair(g_session.m_startX, g_session.m_startY), std::make_pair(back->toX, back->toY));
  field.OnExit();
}

// The texts of the boxes shown while the command runs.
std::vector<std::string>* g_boxes = nullptr;
void AnswerBox() {
  if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox())) g_boxes->push_back(box->GetText());
  g_windowMgr.SetModalResult(118);
}

TEST_F(ZoneCommandsTest, AForcedDisconnectOnCommandShowsItsReasonAndLeavesForLogin) {
  CGameMode mode;
  Enter(mode);
  std::vector<std::string> boxes;
  g_boxes = &boxes;
  g_windowMgr.m_modalFrame = AnswerBox;
  ts::RunZoneCommand(server, "disconnect 2");
  EXPECT_TRUE(RunUntil(mode, [&] { return !boxes.empty(); }));
  g_windowMgr.m_modalFrame = nullptr;
  EXPECT_EQ(boxes, std::vector<std::string>({MsgStr(5)}));
  EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
  EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
  mode.OnExit();
}

TEST_F(ZoneCommandsTest, TheEntryChangeActionAndNoticeCommandsReachTheWorldAndTheWindows) {
  CGameMode mode;
  Enter(mode);
  CWorld* world = mode.GetWorld();
  ts::RunZoneCommand(server, "entries");
  auto count = [&] {
    int n = 0;
    for (uint32_t k = 0; k < 13; ++k) n += world->GetActorByAid(ts::kCommandActorBase + k) != nullptr;
    return n;
  };
  ASSERT_TRUE(RunUntil(mode, [&] { return count() == 13; }));
  ts::RunZoneCommand(server, "changes");
  // Four of them leave with the four vanish reasons.
  ASSERT_TRUE(RunUntil(mode, [&] { return count() == 9; }));
  g_session.m_attackRange = 9;
  ts::RunZoneCommand(server, "actions");
  ASSERT_TRUE(RunUntil(mode, [&] { return g_session.m_attackRange == 1; }));
  ts::RunZoneCommand(server, "notices");
  ts::RunZoneCommand(server, "clock 1 30");
  ASSERT_TRUE(RunUntil(mode, [&] { return g_session.m_isCountdownShown == 1; }));
  EXPECT_EQ(g_session.m_countdownKind, 2);
  g_session.m_isCountdownShown = 0;  // the session outlives the test
  mode.OnExit();
}

}  // namespace
