// Mouse input in the real frame loop: a click on the ground walks, a click on a monster attacks, a click on
// an item picks it up, each checked against the requests the test server receives.
#include "ZoneMail.h"
#include "ZoneRequests.h"
#include "ZoneScene.h"
#include "ZoneStayFixture.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "gfx/3dDevice.h"
#include "gfx/ImageWriters.h"
#include "platform/MouseDevice.h"
#include "res/3dAttr.h"
#include "session/GuildInfo.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/SkillInfo.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorFactory.h"
#include "world/AiHost.h"
#include "world/CompanionAi.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/View.h"
#include "world/World.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ts = testserver;
using Fields = std::map<std::string, std::string>;

// Requests of the player's actions, in the order the server read them.
constexpr uint16_t kActionIds[] = {0x00a7, 0x0437, 0x00f5, 0x0085, 0x0118};

class MouseSessionTest : public ZoneStayTest {
 protected:
  void SetUp() override {
    ZoneStayTest::SetUp();
    auto device = std::make_unique<plat::ScriptedMouse>();
    mouse = device.get();
    g_mouse.Init(std::move(device));
    g_mouse.SetScreenSize(320, 240);
    // The zone server accepted the character at the sample start before the stay began.
    g_session.SetStartPos(ts::kSampleStartX, ts::kSampleStartY, 0);
    g_session.m_accountId = ts::kSampleAccountId;
    g_session.m_speed = 150;
    g_session.m_attackRange = 1;
    g_session.m_weight = 0;
    g_session.m_maxWeight = 1000;
  }
  void TearDown() override {
    g_windowMgr.SetModifiers(0);
    ZoneStayTest::TearDown();
  }
  // A screen point whose pick ray meets the cell: the projected cell centre,
  // or the nearest point around it that picks the cell.
  bool ScreenOf(CGameMode& mode, int cellX, int cellY, int* x, int* y) {
    vector3d centre{};
    mode.CellToWorld(cellX, cellY, &centre.x, &centre.z);
    centre.y = mode.GetWorld()->GetAttr()->GetHeight(centre.x, centre.z);
    float fx, fy, oow;
    g_renderer->ProjectVertex(centre, mode.GetView()->m_viewMatrix, &fx, &fy, &oow);
    for (int r = 0; r <= 8; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = static_cast<int>(fx) + dx, sy = static_cast<int>(fy) + dy;
          int cx, cy;
          if (mode.PickGroundCell(sx, sy, &cx, &cy) && cx == cellX && cy == cellY) {
            *x = sx;
            *y = sy;
            return true;
          }
        }
    return false;
  }
  // A box under the mouse as the drawing of an object registers it.
  static void Box(int x, int y, uint32_t id, int job, int kind, int extra = 0) {
    auto box = std::make_unique<PickBox>();
    box->left = static_cast<float>(x - 10);
    box->right = static_cast<float>(x + 10);
    box->top = static_cast<float>(y - 20);
    box->bottom = static_cast<float>(y + 5);
    box->score1 = 1.0f;
    box->id = id;
    box->job = job;
    box->kind = kind;
    box->extra = extra;
    g_pickTree.Insert(std::move(box));
  }
  // An actor of the world standing on a cell (the world owns it).
  static CGameActor* AddActor(CGameMode& mode, uint32_t aid, int job, int guild = 0) {
    auto* actor = new CGameActor;
    actor->m_aid = aid;
    actor->m_job = job;
    actor->m_guildId = guild;
    mode.CellToWorld(45, 40, &actor->m_pos.x, &actor->m_pos.z);
    mode.GetWorld()->AddActor(actor);
    return actor;
  }
  // One press and release of the primary button at (x, y); a box, when
  // given, stays under the mouse for the press.
  void Click(CGameMode& mode, int x, int y, std::function<void()> box = nullptr) {
    g_mouse.SetPos(x, y);
    if (box) box();
    mouse->Push(0, 0, true);
    clock.Advance(16);
    mode.OnUpdate();
    mouse->Push(0, 0, false);
    clock.Advance(16);
    mode.OnUpdate();
  }
  // The stay on the town, its windows out of the way and the camera settled.
  void StartStay(CGameMode& mode) {
    mode.OnInit("sample_port.rsw");
    SettleStay(mode);
  }
  void SettleStay(CGameMode& mode) {
    ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
    // The stay's windows are laid out for a larger screen: they would take the clicks.
    for (int id = 0; id < 300; ++id) g_windowMgr.DeleteWindow(id);
    RunFrames(mode, 500);
  }
  // The stay as the mode manager's current mode, so that what windows send reaches it.
  void InStay(const std::function<void(CGameMode&)>& body) {
    BodyStayMode::RunOn("sample_port.rsw", [&](CGameMode& mode) {
      SettleStay(mode);
      if (!HasFatalFailure()) body(mode);
    });
  }
  // An actor of a job standing on a cell of the stay's world (the world owns it).
  static CGameActor* AddActor(CGameMode& mode, uint32_t aid, int job, int cellX, int cellY) {
    auto* actor = new CGameActor;
    actor->m_aid = aid;
    actor->m_job = job;
    mode.CellToWorld(cellX, cellY, &actor->m_pos.x, &actor->m_pos.z);
    mode.GetWorld()->AddActor(actor);
    return actor;
  }
  // One input step with the primary button down or up and only the given box under the mouse.
  void Input(CGameMode& mode, bool down, const std::function<void()>& box) {
    g_pickTree.Clear();
    box();
    mouse->Push(0, 0, down);
    mode.ProcessInput();
  }
  // The player's action requests read by the server so far, decoded.
  std::vector<Fields> Actions() {
    std::vector<Fields> out;
    for (const ts::ClientPacket& p : server.ReceivedCopy()) {
      for (uint16_t id : kActionIds) {
        if (p.id != id) continue;
        Fields f = ts::DecodeZoneRequest(p);
        char text[8];
        std::snprintf(text, sizeof text, "%04x", p.id);
        f["id"] = text;
        out.push_back(f);
      }
    }
    return out;
  }
  // The server's answer to a move request starts the walk; real time, not the scripted clock, brings it.
  bool AwaitWalk(CGameMode& mode, CLocalPlayer* player) {
    return PumpUntil(mode, [&] { return player->m_stateId == CGameActor::kWalk; });
  }
  // Frames (with the clock running) until the server has read n action requests.
  bool RunUntilActions(CGameMode& mode, size_t n) {
    if (Actions().size() >= n) return true;
    return qeltest::StepUntil(
        [&] {
          clock.Advance(16);
          mode.OnUpdate();
        },
        [&] { return Actions().size() >= n; });
  }

  // The mouse moved to (x, y) with the primary button down or up, as the device reports it, and one frame.
  void MoveTo(CGameMode& mode, int x, int y, bool down) {
    mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), down);
    clock.Advance(16);
    mode.OnUpdate();
  }
  // A press and a release at (x, y), a few frames apart, the mouse resting there first.
  void ClickAt(CGameMode& mode, int x, int y) {
    MoveTo(mode, x, y, false);
    MoveTo(mode, x, y, true);
    MoveTo(mode, x, y, true);
    MoveTo(mode, x, y, false);
    RunFrames(mode, 300);
  }
  // The chat window low on the screen and a point over its log, where the ground shows through.
  UIWindow* OpenChat(int* logX, int* logY) {
    UIWindow* chat = g_windowMgr.MakeWindow(WID_CHAT);
    if (!chat) return nullptr;
    chat->Move(0, 130);
    *logX = 150;
    *logY = 130 + 40;
    const UIWindow* hit = g_windowMgr.HitTop(*logX, *logY);
    return hit && hit->IsScrollTarget() ? chat : nullptr;
  }

  plat::ScriptedMouse* mouse = nullptr;  // owned by g_mouse
};

TEST_F(MouseSessionTest, ClickGroundWalksClickMonsterAttacksClickItemPicksUp) {
  CGameMode mode;
  StartStay(mode);
  CWorld* world = mode.GetWorld();
  CLocalPlayer* player = world->GetPlayer();
  ASSERT_NE(player, nullptr);
  auto cellOf = [&](const CGameActor* a) {
    int x, y;
    mode.WorldToCell(a->m_pos.x, a->m_pos.z, &x, &y);
    return std::make_pair(x, y);
  };
  ASSERT_EQ(cellOf(player), std::make_pair(ts::kSampleStartX, ts::kSampleStartY));

  // The ground: one move request to the clicked cell, then the walk the server answers.
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 44, 40, &x, &y));
  Click(mode, x, y);
  ASSERT_TRUE(RunUntilActions(mode, 1));
  EXPECT_EQ(Actions()[0], (Fields{{"id", "00a7"}, {"filler", "ok"}, {"cell", "44,40,0"}}));
  ASSERT_TRUE(AwaitWalk(mode, player));
  RunFrames(mode, 1200);
  EXPECT_EQ(player->m_stateId, CGameActor::kStand);
  EXPECT_EQ(cellOf(player), std::make_pair(44, 40));

  // A monster three cells away: the player walks into reach, then attacks once.
  ts::ZoneActor monster;
  monster.aid = ts::kSceneMonsterA;
  monster.job = 1002;
  monster.x = 47;
  monster.y = 40;
  server.Script(ts::reply::ActorStandEntry(monster));
  ASSERT_TRUE(PumpUntil(mode, [&] { return world->GetActorByAid(monster.aid) != nullptr; }));
  ASSERT_TRUE(ScreenOf(mode, 47, 40, &x, &y));
  Click(mode, x, y, [&] { Box(x, y, monster.aid, monster.job, 0); });
  ASSERT_TRUE(RunUntilActions(mode, 3));
  RunFrames(mode, 600);
  std::vector<Fields> actions = Actions();
  ASSERT_GE(actions.size(), 3u);
  EXPECT_EQ(actions[1], (Fields{{"id", "00a7"}, {"filler", "ok"}, {"cell", "46,40,0"}}));
  EXPECT_EQ(actions[2], (Fields{{"id", "0437"}, {"target", std::to_string(monster.aid)}, {"action", "0"}}));
  EXPECT_EQ(player->m_attackCount, 1);
  EXPECT_EQ(actions.size(), 3u);  // one attack for one click

  // Back to the first cell (walking west), then an item two cells further west:
  // the player steps next to it, faces it and asks once.
  ASSERT_TRUE(ScreenOf(mode, 44, 40, &x, &y));
  Click(mode, x, y);
  ASSERT_TRUE(RunUntilActions(mode, 4));
  ASSERT_TRUE(AwaitWalk(mode, player));
  RunFrames(mode, 1000);
  EXPECT_EQ(Actions()[3], (Fields{{"id", "00a7"}, {"filler", "ok"}, {"cell", "44,40,0"}}));
  ASSERT_EQ(cellOf(player), std::make_pair(44, 40));
  const uint32_t kItem = 5001;
  server.PlaceGroundItem({kItem, 512, 42, 40, 1});
  auto* item = new CGroundItem;  // the world owns it
  item->m_itemAid = kItem;
  mode.CellToWorld(42, 40, &item->m_pos.x, &item->m_pos.z);
  world->AddGroundItem(item);
  ASSERT_TRUE(ScreenOf(mode, 42, 40, &x, &y));
  Click(mode, x, y, [&] { Box(x, y, kItem, 25018, 1); });
  ASSERT_TRUE(RunUntilActions(mode, 7));
  RunFrames(mode, 600);
  actions = Actions();
  ASSERT_EQ(actions.size(), 7u);
  EXPECT_EQ(actions[4], (Fields{{"id", "00a7"}, {"filler", "ok"}, {"cell", "43,40,0"}}));
  EXPECT_EQ(actions[5].at("id"), "0085");
  EXPECT_EQ(actions[5].at("head"), "0");
  EXPECT_EQ(actions[5].at("body"), "2");  // west, the way it walked
  EXPECT_EQ(actions[6], (Fields{{"id", "00f5"}, {"filler", "ok"}, {"item", std::to_string(kItem)}}));
  EXPECT_EQ(player->m_proceedType, kProceedNone);
  mode.OnExit();
}

// What a press does over each kind of object, with the request ids it sends at once (the mode's own
// requests; the player's proceed orders go out in later frames).
TEST_F(MouseSessionTest, TheObjectUnderTheCursorDecidesWhatAPressDoes) {
  CGameMode mode;
  StartStay(mode);
  CWorld* world = mode.GetWorld();
  CLocalPlayer* player = world->GetPlayer();
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
  auto addActor = [&](uint32_t aid, int job) {
    auto* actor = new CGameActor;  // the world owns it
    actor->m_aid = aid;
    actor->m_job = job;
    mode.CellToWorld(45, 40, &actor->m_pos.x, &actor->m_pos.z);
    world->AddActor(actor);
  };
  addActor(301, 1002);  // monster
  addActor(302, 0);     // another player
  addActor(303, 100);   // NPC
  addActor(304, 45);    // warp portal
  addActor(305, 1002);  // a pet
  std::vector<std::vector<uint8_t>> requests;
  CGameMode::SetRequestTrace(&requests);

  struct Case {
    const char* what;
    uint32_t id;
    int job, kind, extra, mods;
    int weight;  // of 1000
    bool tradeOpen;
    int cursor;
    int proceed;  // the player's order afterwards
    std::vector<uint16_t> sent;
  };
  const Case cases[] = {
      {"monster", 301, 1002, 0, 0, 0, 0, false, 5, kProceedAttack, {}},
      {"monster with Shift", 301, 1002, 0, 0, kModShift, 0, false, 0, kProceedNone, {}},
      {"player", 302, 0, 0, 0, 0, 0, false, 0, kProceedNone, {0x00a7}},
      {"player with Shift", 302, 0, 0, 0, kModShift, 0, false, 5, kProceedAttack, {}},
      {"hostile player", 302, 0, 0, 1, 0, 0, false, 5, kProceedAttack, {}},
      {"NPC", 303, 100, 0, 0, 0, 0, false, 1, kProceedNone, {0x0085, 0x0090}},
      {"warp portal", 304, 45, 0, 0, 0, 0, false, 7, kProceedNone, {0x00a7}},
      {"pet", 305, 1002, 3, 0, 0, 0, false, 0, kProceedNone, {0x00a7}},
      {"ground item", 306, 25018, 1, 0, 0, 0, false, 9, kProceedPickUp, {}},
      {"monster, overweight", 301, 1002, 0, 0, 0, 900, false, 5, kProceedNone, {}},
      {"monster, trading", 301, 1002, 0, 0, 0, 0, true, 0, kProceedNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.Advance(1000);
    player->m_proceedType = kProceedNone;
    player->m_isMoveThrottled = 0;
    mode.SendMsg(MM_SET_TARGET, 0, 0, 0);
    mode.SetCursor(0);
    g_session.m_weight = c.weight;
    if (c.tradeOpen) {
      auto* trade = new UIWindow;  // the window manager owns it
      trade->Create(1, 1);
      g_windowMgr.AdoptWindow(WID_EXCHANGE, trade);
    }
    g_windowMgr.SetModifiers(c.mods);
    g_mouse.SetPos(x, y);
    auto box = [&] { Box(x, y, c.id, c.job, c.kind, c.extra); };
    Input(mode, true, box);
    EXPECT_EQ(mode.GetCursorKind(), c.cursor);
    EXPECT_EQ(player->m_proceedType, c.proceed);
    std::vector<uint16_t> ids;
    // Name requests of the actors shown under the cursor are the name cache's matter.
    for (const auto& r : requests)
      if (const auto id = static_cast<uint16_t>(r[0] | r[1] << 8); id != 0x008c) ids.push_back(id);
    EXPECT_EQ(ids, c.sent);
    Input(mode, false, box);
    requests.clear();
    g_windowMgr.SetModifiers(0);
    g_windowMgr.DeleteWindow(WID_EXCHANGE);
  }
  CGameMode::SetRequestTrace(nullptr);
  mode.OnExit();
}

// Whatever weight the status packets report, an attack at nine tenths of the maximum or more is refused;
// and a walk speed of any size reaches the player at the map entry held to what the character record holds.
TEST_F(MouseSessionTest, TheServersWeightAndWalkSpeedKeepTheirRulesAtAnySize) {
  InitMsgStringTable();
  CGameMode mode;
  auto status = [&](uint16_t var, int32_t value) {
    const auto packet = ts::reply::StatusValue(var, value);
    mode.DispatchPacket(packet.data(), packet.size());
  };
  status(0, INT32_MAX);
  StartStay(mode);
  CLocalPlayer* player = mode.GetWorld()->GetPlayer();
  EXPECT_EQ(player->m_moveSpeed, CSession::kMaxWalkSpeed);
  AddActor(mode, 301, 1002, 45, 40);
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
  std::vector<std::string> notices;
  mode.SetNoticeTrace(&notices);
  struct Case {
    int32_t maximum, weight;  // as the server sends them, in tenths
    bool refused;
  };
  const Case cases[] = {
      {10000, 8900, false},           {10000, 9000, true},
      {10000, 2000000000, true},      {INT32_MAX, INT32_MAX, true},
      {INT32_MAX, 1900000000, false}, {10000, -50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weight << " of " << c.maximum);
    clock.Advance(1000);
    player->m_proceedType = kProceedNone;
    mode.SendMsg(MM_SET_TARGET, 0, 0, 0);
    status(25, c.maximum);
    status(24, c.weight);
    g_windowMgr.DeleteWindow(WID_CHAT);  // the weight notices open it over the monster
    notices.clear();
    g_mouse.SetPos(x, y);
    auto box = [&] { Box(x, y, 301, 1002, 0); };
    Input(mode, true, box);
    EXPECT_EQ(player->m_proceedType, c.refused ? kProceedNone : kProceedAttack);
    EXPECT_EQ(notices, c.refused ? std::vector<std::string>{MsgStr(307)} : std::vector<std::string>{});
    Input(mode, false, box);
  }
  mode.SetNoticeTrace(nullptr);
  mode.OnExit();
}

// The map's versus switches, from the map-kind packet: who a press attacks, and whether Ctrl keeps attacking.
TEST_F(MouseSessionTest, TheMapsVersusSwitchesDecideWhomAPressAttacks) {
  CGameMode mode;
  StartStay(mode);
  CWorld* world = mode.GetWorld();
  CLocalPlayer* player = world->GetPlayer();
  player->m_guildId = 5;
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
  g_mouse.SetPos(x, y);
  AddActor(mode, 301, 1002);
  AddActor(mode, 302, 0, 7);     // a stranger
  AddActor(mode, 303, 0, 5);     // of the player's own guild
  AddActor(mode, 304, 1002, 5);  // the own guild's monster
  AddActor(mode, 305, 6001);     // another player's homunculus
  AddActor(mode, 306, 6020);     // and mercenary
  AddActor(mode, 307, 0, 7);     // a party member of another guild
  AddActor(mode, 308, 0, 8);     // of an allied guild
  AddActor(mode, 309, 0);        // of no guild
  PartyMemberInfo partner;
  partner.m_isValid = 1;
  partner.m_aid = 307;
  partner.m_characterName = "Partner";
  g_session.UpdatePartyMember(partner);
  g_guildInfo.m_relations.push_back({8, 0, "Allies"});
  // The session tells party members apart on the stay's world (the mode here is not the manager's).
  static CWorld* s_world = nullptr;
  s_world = world;
  const auto partyFlags = g_sessionServices.getWorldPartyFlags;
  g_sessionServices.getWorldPartyFlags = [](int& pvp, int& pvpNoRank) {
    pvp = static_cast<int>(s_world->m_mapTypeFlags.flag[0]);
    pvpNoRank = static_cast<int>(s_world->m_mapTypeFlags.flag[3]);
    return true;
  };
  enum Kind : uint16_t { kNormal = 0, kPvp = 1, kPvpNoRank = 2, kGuildWar = 3 };
  // The server's PvP flag, and the map type's party and guild rules: its properties 16, 7 and 8.
  enum Rules { kServerPvp = 1, kPartyRule = 2, kGuildRule = 4 };
  struct Case {
    const char* what;
    uint16_t kind;
    uint32_t id;
    int job, mods, proceed, continuous, rules;
  };
  const Case cases[] = {
      {"a stranger on a normal map", kNormal, 302, 0, 0, kProceedNone, 0, 0},
      {"a stranger on a PvP map", kPvp, 302, 0, 0, kProceedAttack, 0, 0},
      {"a stranger in a guild war", kGuildWar, 302, 0, 0, kProceedAttack, 0, 0},
      {"the own guild in a guild war", kGuildWar, 303, 0, 0, kProceedNone, 0, 0},
      {"the own guild's monster in a guild war", kGuildWar, 304, 1002, 0, kProceedNone, 0, 0},
      {"the own guild's monster on a normal map", kNormal, 304, 1002, 0, kProceedAttack, 0, 0},
      {"another's homunculus on a normal map", kNormal, 305, 6001, 0, kProceedNone, 0, 0},
      {"another's homunculus on a PvP map without ranking", kPvpNoRank, 305, 6001, 0, kProceedAttack, 0, 0},
      {"another's mercenary in a guild war", kGuildWar, 306, 6020, 0, kProceedAttack, 0, 0},
      {"Ctrl on a normal map keeps attacking", kNormal, 301, 1002, kModCtrl, kProceedAttack, 1, 0},
      {"Ctrl in a guild war attacks once", kGuildWar, 301, 1002, kModCtrl, kProceedAttack, 0, 0},
      {"a party member on a PvP map", kPvp, 307, 0, 0, kProceedNone, 0, 0},
      {"the own guild on a PvP map", kPvp, 303, 0, 0, kProceedAttack, 0, 0},
      {"a party member of another guild in a guild war", kGuildWar, 307, 0, 0, kProceedAttack, 0, 0},
      {"an allied guild in a guild war", kGuildWar, 308, 0, 0, kProceedAttack, 0, 0},
      {"a stranger with the server's PvP flag", kNormal, 302, 0, 0, kProceedAttack, 0, kServerPvp},
      {"a party member on a PvP map with the server's flag", kPvp, 307, 0, 0, kProceedNone, 0, kServerPvp},
      {"another's homunculus with the server's PvP flag", kNormal, 305, 6001, 0, kProceedAttack, 0,
       kServerPvp},
      {"another's mercenary with the server's PvP flag", kNormal, 306, 6020, 0, kProceedAttack, 0,
       kServerPvp},
      {"the own guild with the server's PvP flag", kNormal, 303, 0, 0, kProceedAttack, 0, kServerPvp},
      {"a stranger under the party rule", kNormal, 302, 0, 0, kProceedAttack, 0, kPartyRule},
      {"a party member under the party rule on a PvP map", kPvp, 307, 0, 0, kProceedNone, 0, kPartyRule},
      {"the own guild under the party rule", kNormal, 303, 0, 0, kProceedAttack, 0, kPartyRule},
      {"another guild under the guild rule", kNormal, 302, 0, 0, kProceedAttack, 0, kGuildRule},
      {"a guildless player under the guild rule", kNormal, 309, 0, 0, kProceedAttack, 0, kGuildRule},
      {"the own guild under the guild rule", kNormal, 303, 0, 0, kProceedNone, 0, kGuildRule},
      {"the own guild's monster under the guild rule", kNormal, 304, 1002, 0, kProceedNone, 0, kGuildRule},
      {"the party rule outweighs the guild rule", kPvp, 307, 0, 0, kProceedNone, 0, kPartyRule | kGuildRule},
  };
  auto nothing = [] {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->m_mapTypeFlags = {};
    // The server sends the properties of the map's type 4.
    std::vector<uint8_t> entries(20, 0);
    entries[kMapAttackPlayers] = (c.rules & kServerPvp) ? 1 : 0;
    entries[kMapPartyRule] = (c.rules & kPartyRule) ? 1 : 0;
    entries[kMapGuildRule] = (c.rules & kGuildRule) ? 1 : 0;
    const auto properties = testserver::reply::MapProperties(4, entries);
    mode.DispatchPacket(properties.data(), properties.size());
    if (c.kind != kNormal) {
      const auto kind = testserver::reply::MapKind(0x0199, c.kind);
      mode.DispatchPacket(kind.data(), kind.size());
    }
    clock.Advance(1000);
    player->m_proceedType = kProceedNone;
    mode.SendMsg(MM_SET_TARGET, 0, 0, 0);
    Input(mode, false, nothing);
    g_windowMgr.SetModifiers(c.mods);
    // Companions' boxes are of their own kind.
    auto box = [&] { Box(x, y, c.id, c.job, c.job >= 6001 ? 4 : 0); };
    Input(mode, false, box);  // the cursor reaches the actor, then the press
    Input(mode, true, box);
    EXPECT_EQ(player->m_proceedType == kProceedAttackSlow ? kProceedAttack : player->m_proceedType,
              c.proceed);
    EXPECT_EQ(mode.m_isContinuousAttack, c.continuous);
    Input(mode, false, box);
    g_windowMgr.SetModifiers(0);
  }
  g_mapRules = MapRules{};
  g_session.ClearMapInfoTable();
  g_session.SelectMapInfoRow(0);
  g_sessionServices.getWorldPartyFlags = partyFlags;
  g_session.RemovePartyMemberByName("Partner");
  g_guildInfo.m_relations.clear();
  // The companions' scripts see the same switches.
  world->m_mapTypeFlags = {};
  EXPECT_FALSE(GetCompanionAiWorld().IsPvpMap());
  const auto war = testserver::reply::MapKind(0x0199, kGuildWar);
  mode.DispatchPacket(war.data(), war.size());
  EXPECT_TRUE(GetCompanionAiWorld().IsGuildWarMap());
  EXPECT_FALSE(GetCompanionAiWorld().IsPvpMap());

  // /pvpinfo asks the server only on a PvP map.
  std::vector<std::vector<uint8_t>> requests;
  CGameMode::SetRequestTrace(&requests);
  mode.RunChatCommand(141, nullptr);
  EXPECT_TRUE(requests.empty());
  const auto pvp = testserver::reply::MapKind(0x0199, kPvp);
  mode.DispatchPacket(pvp.data(), pvp.size());
  mode.RunChatCommand(141, nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0][0] | requests[0][1] << 8, 0x020f);
  CGameMode::SetRequestTrace(nullptr);
  mode.OnExit();
}

// A skill aimed at a monster with Ctrl held starts the continuous attack and still uses the skill.
TEST_F(MouseSessionTest, ASkillClickWithCtrlKeepsTheAttackGoing) {
  CGameMode mode;
  StartStay(mode);
  CWorld* world = mode.GetWorld();
  AddActor(mode, 301, 1002);
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
  g_mouse.SetPos(x, y);
  auto box = [&] { Box(x, y, 301, 1002, 0); };
  mode.m_skillSelectMode = 2;
  mode.m_skillSelectId = 5;
  mode.m_skillSelectRange = 1;
  mode.m_skillSelectLevel = 3;
  g_windowMgr.SetModifiers(kModCtrl);
  Input(mode, true, box);
  g_windowMgr.SetModifiers(0);
  EXPECT_EQ(world->GetPlayer()->m_proceedType, kProceedSkill);
  EXPECT_EQ(world->GetPlayer()->m_proceedSkill, 5);
  EXPECT_EQ(mode.m_isContinuousAttack, 1);
  Input(mode, false, box);
  mode.OnExit();
}

// With the cell-highlight switch on the ground shows the cell under the mouse: a walkable cell in a light
// green, a wall cell in red (and marked invalid); the session's marked cell shows in red.
TEST_F(MouseSessionTest, TheCellUnderTheMouseAndTheMarkedCellAreHighlighted) {
  m_dir.Write("data/texture/grid.tga", imgtest::Tga(4, 4, 32, std::vector<uint32_t>(16, 0xFFFFFFFF)));
  CGameMode mode;
  StartStay(mode);
  auto pixel = [](int px, int py) {
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    const uint32_t p = f ? f[static_cast<size_t>(py) * g_3dDevice.m_width + px] & 0xFFFFFF : 0;
    g_3dDevice.UnlockBackBuffer(false);
    return p;
  };
  auto frameAt = [&](int px, int py) {
    g_mouse.SetPos(px, py);
    clock.Advance(16);
    mode.OnUpdate();
    return pixel(px, py);
  };
  int gx, gy, wx, wy;
  ASSERT_TRUE(ScreenOf(mode, 44, 41, &gx, &gy));
  ASSERT_TRUE(ScreenOf(mode, 50, 41, &wx, &wy));  // the wall east of the centre
  const uint32_t plainGround = frameAt(gx, gy), plainWall = frameAt(wx, wy);

  g_session.m_isCellHighlightOn = 1;
  const uint32_t ground = frameAt(gx, gy);
  EXPECT_FALSE(mode.GetView()->m_hoverCell.hidden);
  EXPECT_GT(ground >> 8 & 0xFF, plainGround >> 8 & 0xFF) << std::hex << ground << " " << plainGround;
  const uint32_t wall = frameAt(wx, wy);
  EXPECT_GT(wall >> 16, 0xE0u) << std::hex << wall << " " << plainWall;
  EXPECT_LT(wall & 0xFF, 0x20u) << std::hex << wall;
  g_session.m_isCellHighlightOn = 0;
  EXPECT_EQ(frameAt(gx, gy), plainGround);

  // The marked cell, wherever the mouse is; a mark on row 0 shows nothing.
  g_session.m_isCellMarked = 1;
  g_session.m_markedCellX = 44, g_session.m_markedCellY = 41;
  frameAt(0, 0);
  const uint32_t marked = pixel(gx, gy);
  EXPECT_GT(marked >> 16, 0xE0u) << std::hex << marked;
  g_session.m_markedCellY = 0;
  frameAt(0, 0);
  EXPECT_EQ(pixel(gx, gy), plainGround);
  g_session.m_isCellMarked = 0;
  g_session.m_markedCellX = g_session.m_markedCellY = 0;
  mode.OnExit();
}

TEST_F(MouseSessionTest, AHoveredMonsterKeepsItsNameWhileTheMouseRests) {
  CGameMode mode;
  StartStay(mode);
  AddActor(mode, 301, 1002, 45, 40);
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
  g_mouse.SetPos(x, y);
  auto overMonster = [&] { Box(x, y, 301, 1002, 0); };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    Input(mode, false, overMonster);
    EXPECT_EQ(mode.m_lockedMonsterAid, 301u);
    EXPECT_NE(mode.m_primaryNameWnd, nullptr);
    EXPECT_EQ(mode.m_nameWndAid, 301u);
  }
  mode.OnExit();
}

// Shift and a click on a player follow it: the press that begins following does not stop it, a later one
// does; an overweight player is told once and follows nobody.
TEST_F(MouseSessionTest, ShiftAndAClickOnAPlayerFollowIt) {
  InitMsgStringTable();
  CGameMode mode;
  StartStay(mode);
  AddActor(mode, 302, 0, 46, 40);
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 46, 40, &x, &y));
  std::vector<std::string> notices;
  mode.SetNoticeTrace(&notices);
  g_follow = {};
  // One frame of the loop with the button down or up over the other player.
  auto frame = [&](bool down) {
    g_mouse.SetPos(x, y);
    Box(x, y, 302, 0, 0);
    mouse->Push(0, 0, down);
    clock.Advance(16);
    mode.OnUpdate();
  };

  g_session.m_weight = 950;
  frame(false);  // the mouse rests on the player: the player lock
  g_windowMgr.SetModifiers(kModShift);
  frame(true);
  frame(false);
  EXPECT_EQ(g_follow.aid, 0u);
  EXPECT_EQ(notices, std::vector<std::string>{MsgStr(307)});

  g_session.m_weight = 0;
  frame(false);
  frame(true);
  EXPECT_EQ(g_follow.aid, 302u);
  g_windowMgr.SetModifiers(0);
  frame(true);  // held
  frame(false);
  for (int i = 0; i < 5; ++i) frame(false);
  EXPECT_EQ(g_follow.aid, 302u);
  // The walk toward the followed player was asked for.
  ASSERT_TRUE(RunUntilActions(mode, 1));
  const Fields move = Actions().back();
  EXPECT_EQ(move.at("id"), "00a7");
  EXPECT_EQ(move.at("cell"), "46,40,0");
  // A later press ends it.
  frame(true);
  EXPECT_EQ(g_follow.aid, 0u);
  frame(false);
  mode.SetNoticeTrace(nullptr);
  mode.OnExit();
}

// Alt gives the homunculus and the mercenary their orders, in the records their scripts read back: a first
// click on a monster arms the attack, a second issues it, Shift queues it, and an Alt click on the ground
// moves them.
TEST_F(MouseSessionTest, AltClicksOrderTheCompanions) {
  m_dir.Write("AI/AI.lua", "function AI(id) end");
  CAiHost homunHost(0, nullptr), mercHost(1, nullptr);
  ASSERT_EQ(homunHost.Load("./AI/AI.lua"), 0);
  ASSERT_EQ(mercHost.Load("./AI/AI.lua"), 0);
  CGameMode mode;
  StartStay(mode);
  CWorld* world = mode.GetWorld();
  CGameActor* companions[2] = {AddActor(mode, 3000001, 6001, 40, 41), AddActor(mode, 3000002, 6017, 41, 41)};
  companions[0]->m_aiHost[0] = &homunHost;
  companions[1]->m_aiHost[1] = &mercHost;
  g_session.m_homunId = 3000001;
  g_session.m_mercId = 3000002;
  g_session.m_hasMercenary = 1;
  AddActor(mode, 301, 1002, 45, 40);
  int x, y;
  ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
  g_mouse.SetPos(x, y);
  auto overMonster = [&] { Box(x, y, 301, 1002, 0); };
  auto nothing = [] {};
  // The command record (GetMsg) or the reserved one (GetResMsg) of each companion.
  auto records = [&](bool reserved) {
    std::vector<std::vector<int32_t>> out;
    for (int kind = 0; kind < 2; ++kind) {
      const uint8_t* r =
          reserved ? companions[kind]->GetAiReservedCommand(kind) : companions[kind]->GetAiCommand(kind);
      std::vector<int32_t> words(6);
      std::memcpy(words.data(), r, 24);
      out.push_back(words);
    }
    return out;
  };
  const std::vector<int32_t> none(6, 0), attack{3, 0, 0, 0, 0, 301};
  using Both = std::vector<std::vector<int32_t>>;

  g_windowMgr.SetModifiers(kModAlt);
  Input(mode, true, overMonster);
  EXPECT_EQ(mode.GetCursorKind(), 11);
  EXPECT_EQ(records(false), (Both{none, none}));  // armed only
  EXPECT_EQ(world->GetPlayer()->m_proceedType, kProceedNone);
  Input(mode, false, overMonster);
  Input(mode, true, overMonster);
  EXPECT_EQ(records(false), (Both{attack, attack}));
  EXPECT_EQ(records(true), (Both{none, none}));
  Input(mode, false, overMonster);
  g_windowMgr.SetModifiers(kModAlt | kModShift);
  Input(mode, true, overMonster);
  EXPECT_EQ(records(true), (Both{attack, attack}));
  Input(mode, false, overMonster);

  // On the ground: a move to the cell, and the player stays where it is.
  g_windowMgr.SetModifiers(kModAlt);
  clock.Advance(1000);
  mode.SendMsg(MM_SET_TARGET, 0, 0, 0);
  Input(mode, false, nothing);
  Input(mode, true, nothing);
  const std::vector<int32_t> move{1, 45, 40, 0, 0, 0};
  EXPECT_EQ(records(false), (Both{move, move}));
  EXPECT_EQ(world->GetPlayer()->m_isMoveThrottled, 0);
  Input(mode, false, nothing);
  g_windowMgr.SetModifiers(0);
  for (int kind = 0; kind < 2; ++kind) companions[kind]->m_aiHost[kind] = nullptr;
  g_session.m_homunId = g_session.m_mercId = 0;
  g_session.m_hasMercenary = 0;
  mode.OnExit();
}

}  // namespace

namespace {

// The chat log is see-through, but a click on it is the chat's: it walks nobody, nor does one on its tabs.
// The band right of the tabs draws nothing: a click there walks, as does the first click with the chat
// window hidden.
TEST_F(MouseSessionTest, AClickOnTheChatLogWalksNobody) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(StartStay(mode));
  int x = 0, y = 0;
  UIWindow* chat = OpenChat(&x, &y);
  ASSERT_NE(chat, nullptr);
  ClickAt(mode, x, y);
  ClickAt(mode, x, y);
  const int bandY = chat->GetY() + 8;
  ClickAt(mode, 40, bandY);  // the first tab
  RunFrames(mode, 300);
  EXPECT_TRUE(Actions().empty());

  ASSERT_EQ(g_windowMgr.HitTop(300, bandY), nullptr) << "the ground shows there";
  ClickAt(mode, 300, bandY);
  ASSERT_TRUE(RunUntilActions(mode, 1));
  EXPECT_EQ(Actions()[0]["id"], "00a7");

  chat->SetShow(0);
  ClickAt(mode, x, y);
  ASSERT_TRUE(RunUntilActions(mode, 2));
  EXPECT_EQ(Actions()[1]["id"], "00a7");
  mode.OnExit();
}

// A secondary click on the chat log is the chat's too: the player standing under it gets no menu. The same
// click with the chat window hidden opens his menu.
TEST_F(MouseSessionTest, ASecondaryClickOnTheChatLogOpensNoMenuOfThePlayerUnderIt) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(StartStay(mode));
  int x = 0, y = 0;
  UIWindow* chat = OpenChat(&x, &y);
  ASSERT_NE(chat, nullptr);
  constexpr uint32_t kOther = 2000077;
  AddActor(mode, kOther, 4001, 45, 40);
  mode.m_actorNames[kOther] = {"Bob"};
  g_mouse.SetPos(x, y);
  // Frames with the secondary button down or up and only the player's box under the mouse.
  const auto secondary = [&](bool down) {
    g_pickTree.Clear();
    Box(x, y, kOther, 4001, 0);
    mouse->Push(0, 0, false, down);
    mode.ProcessInput();
  };
  const auto click = [&] {
    secondary(false);
    secondary(true);
    secondary(true);
    secondary(false);
    secondary(false);
  };
  click();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);

  chat->SetShow(0);
  click();
  EXPECT_NE(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  mode.OnExit();
}

// A window over the chat window takes the clicks on what it shows there, even after a click on the chat
// (which once lifted the see-through chat over it): its CANCEL closes it, and nothing walks.
TEST_F(MouseSessionTest, AWindowOverTheChatTakesItsClicksThere) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(StartStay(mode));
  int x = 0, y = 0;
  ASSERT_NE(OpenChat(&x, &y), nullptr);
  UIWindow* combine = g_windowMgr.MakeWindow(WID_ITEM_COMPOSITION);
  ASSERT_NE(combine, nullptr);
  UIWindow* cancel = nullptr;
  for (UIWindow* c : combine->GetChildren())
    if (c->GetId() == ID_CANCEL) cancel = c;
  ASSERT_NE(cancel, nullptr);
  // The test has no interface art: the button takes the size its picture gives it.
  if (cancel->GetWidth() == 0) cancel->Resize(42, 20);
  // The window's CANCEL lies on the chat log; the mouse points at the middle of the button.
  combine->Move(x - cancel->GetX() - cancel->GetWidth() / 2, y - cancel->GetY() - cancel->GetHeight() / 2);
  const int logX = x + 60, logY = y;  // right of the window: its CANCEL is at its right edge
  const UIWindow* log = g_windowMgr.HitTop(logX, logY);
  ASSERT_TRUE(log && log->IsScrollTarget());
  ClickAt(mode, logX, logY);
  ClickAt(mode, x, y);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_COMPOSITION), nullptr) << "CANCEL answered";
  RunFrames(mode, 300);
  EXPECT_TRUE(Actions().empty());
  mode.OnExit();
}

// A press that begins on a window is the window's until the release: held, dragged out over the ground
// and released there, it walks nobody. A press on the ground there walks.
TEST_F(MouseSessionTest, APressInAWindowDraggedOutOverTheGroundWalksNobody) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(StartStay(mode));
  UIWindow* combine = g_windowMgr.MakeWindow(WID_ITEM_COMPOSITION);
  ASSERT_NE(combine, nullptr);
  combine->Move(0, 0);
  const int inX = combine->GetWidth() / 2, inY = combine->GetHeight() / 2;
  const int outX = 250, outY = 200;
  ASSERT_NE(g_windowMgr.HitTop(inX, inY), nullptr);
  ASSERT_EQ(g_windowMgr.HitTop(outX, outY), nullptr);
  MoveTo(mode, inX, inY, false);
  MoveTo(mode, inX, inY, true);
  for (int step = 1; step <= 10; ++step)
    MoveTo(mode, inX + (outX - inX) * step / 10, inY + (outY - inY) * step / 10, true);
  for (int i = 0; i < 60; ++i) MoveTo(mode, outX, outY, true);  // held long enough to walk on a hold
  MoveTo(mode, outX, outY, false);
  RunFrames(mode, 500);
  EXPECT_TRUE(Actions().empty());

  ClickAt(mode, outX, outY);
  ASSERT_TRUE(RunUntilActions(mode, 1));
  EXPECT_EQ(Actions()[0]["id"], "00a7");
  mode.OnExit();
}

}  // namespace

namespace {

// A double click on a shortcut slot of an aimed skill makes it wait for its target, as the slot's key does:
// the next click on a monster uses it.
TEST_F(MouseSessionTest, ADoubleClickOnAShortcutSlotAimsItsSkill) {
  SkillInfo bolt;
  bolt.m_isValid = 1;
  bolt.m_skillId = 19;
  bolt.m_targetKind = 1;  // an actor
  bolt.m_level = 3;
  bolt.m_spCost = 12;
  bolt.m_range = 9;
  g_session.m_skills = {bolt};
  g_session.ClearShortcutRecords();
  g_session.m_shortcutPage = 0;
  g_session.m_shortcutRecords[0] = {1, 19, 3};
  InStay([&](CGameMode& mode) {
    g_windowMgr.ToggleWindow(WID_SHORT_CUT, 1);
    UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
    ASSERT_NE(bar, nullptr);
    bar->Move(20, 20);
    const int slotX = 20 + 16, slotY = 20 + 12;
    MoveTo(mode, slotX, slotY, false);
    MoveTo(mode, slotX, slotY, true);
    MoveTo(mode, slotX, slotY, false);
    MoveTo(mode, slotX, slotY, true);
    MoveTo(mode, slotX, slotY, false);
    EXPECT_EQ(mode.m_skillSelectMode, 2);
    EXPECT_EQ(mode.m_skillSelectId, 19);

    AddActor(mode, 301, 1002, 45, 40);
    int x, y;
    ASSERT_TRUE(ScreenOf(mode, 45, 40, &x, &y));
    MoveTo(mode, x, y, false);
    Input(mode, true, [&] { Box(x, y, 301, 1002, 0); });
    EXPECT_EQ(mode.GetWorld()->GetPlayer()->m_proceedType, kProceedSkill);
    EXPECT_EQ(mode.GetWorld()->GetPlayer()->m_proceedSkill, 19);
    EXPECT_EQ(mode.m_skillSelectMode, 0) << "the click used it";
    Input(mode, false, [&] { Box(x, y, 301, 1002, 0); });
  });
  g_session.m_skills.clear();
  g_session.ClearShortcutRecords();
}

}  // namespace
