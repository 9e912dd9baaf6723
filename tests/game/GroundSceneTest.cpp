// Ground items, skill units and ground text from the test server's packets, bad packets of their families,
// the vanish reasons' follow-ups, and the chat balloon and cast bar over an actor by pixels.
#include "GameDrawFixture.h"
#include "MapWriter.h"
#include "ModelWriter.h"
#include "ZoneGround.h"
#include "ZoneScene.h"
#include "ZoneStayFixture.h"
#include "effect/Effect.h"
#include "gfx/ImageWriters.h"
#include "session/Session.h"
#include "ui/UIActorGauge.h"
#include "ui/UITitleBalloon.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/3dModelInstance.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/GroundObj.h"
#include "world/LocalPlayer.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ts = testserver;

namespace {

class GroundSceneTest : public ZoneStayTest {
 protected:
  void SetUp() override {
    ZoneStayTest::SetUp();
    m_effectsWere = g_session.m_isEffectOn;
    g_session.m_isEffectOn = 1;
  }
  void TearDown() override {
    g_session.m_isEffectOn = m_effectsWere;
    ZoneStayTest::TearDown();
  }
  // Whether the world holds a ground object showing this effect.
  static bool HasGroundEffect(CWorld& world, int effectId) {
    for (const auto& object : world.GetObjects()) {
      auto* holder = dynamic_cast<CGroundObj*>(object.get());
      if (holder && holder->HasEffect(effectId)) return true;
    }
    return false;
  }
  int32_t m_effectsWere = 0;
};

TEST_F(GroundSceneTest, ItemsDropAndUnitsAppearShowAndGoByTheServersPackets) {
  // The fire wall's flames live as long as their animation: one of 60 frames.
  mapwriter::Str flame;
  mapwriter::StrLayer layer;
  mapwriter::StrKey first, last;
  last.frame = 59;
  layer.keys = {first, last};
  flame.layers = {layer, layer};
  for (const char* name : {"Firewall1.str", "Firewall2.str"})
    m_dir.Write(std::string("data/texture/effect/") + name, mapwriter::WriteStr(flame));
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  CWorld* world = mode.GetWorld();
  const auto steps = ts::GroundScene(40, 40);

  for (const auto& packet : steps[0]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] { return world->GetSkillUnitById(ts::kSceneGroundText) != nullptr; }));
  CGroundItem* item = world->GetGroundItemById(ts::kSceneItem);
  CGroundItem* drop = world->GetGroundItemById(ts::kSceneDrop);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(item->m_isFalling, 0);
  EXPECT_EQ(drop->m_isFalling, 1);
  int x, y, subX, subY;
  mode.WorldToCellSub(drop->m_pos.x, drop->m_pos.z, &x, &y, &subX, &subY);
  EXPECT_EQ(std::make_tuple(x, y, subX, subY), std::make_tuple(39, 41, 4, 12));
  CSkillUnit* wall = world->GetSkillUnitById(ts::kSceneFireWall);
  CSkillUnit* trap = world->GetSkillUnitById(ts::kSceneTrap);
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(wall->m_job, 127);
  EXPECT_EQ(trap->m_job, 144);
  mode.WorldToCell(trap->m_pos.x, trap->m_pos.z, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(38, 38));
  EXPECT_EQ(trap->m_isBodyVisible, 0);  // a stranger's trap announced twice is hidden
  auto* text = dynamic_cast<CSkillUnit2*>(world->GetSkillUnitById(ts::kSceneGroundText));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_text, "Hi");
  EXPECT_EQ(std::make_pair(text->m_textCellX, text->m_textCellY), std::make_pair(40, 44));
  RunFrames(mode, 600);
  EXPECT_EQ(drop->m_isFalling, 0);   // landed
  EXPECT_TRUE(wall->HasEffect(25));  // the fire wall keeps its flames going

  for (const auto& packet : steps[1]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] { return trap->m_isBodyVisible == 1; }));

  // A pick-up asked for the item that then vanishes leaves the pending list with it.
  mode.AddId(ts::kSceneItem);
  for (const auto& packet : steps[2]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] { return world->GetSkillUnitById(ts::kSceneGroundText) == nullptr; }));
  EXPECT_FALSE(mode.HasId(ts::kSceneItem));
  EXPECT_EQ(world->GetGroundItemById(ts::kSceneItem), nullptr);
  EXPECT_EQ(world->GetGroundItemById(ts::kSceneDrop), nullptr);
  EXPECT_EQ(world->GetSkillUnitById(ts::kSceneFireWall), nullptr);
  EXPECT_EQ(world->GetSkillUnitById(ts::kSceneTrap), nullptr);
  mode.OnExit();
}

TEST_F(GroundSceneTest, ATrapsModelStandsStillAtItsFourthFrame) {
  // A trap model whose square steps aside at frame 3 only, in an animation of ten frames.
  modelwriter::Rsm model;
  model.animLength = 10;
  model.textures = {"flat\\trap.bmp"};
  model.mainNode = "quad";
  model.nodes = {modelwriter::MakeQuadNode("quad", "", 2.0f, 0)};
  model.nodes[0].posKeys = {{0, 0, 0, 0}, {3, 7, 0, 0}, {6, 0, 0, 0}, {10, 0, 0, 0}};
  m_dir.Write("data/model/외부소품/트랩02.rsm", modelwriter::WriteRsm(model));
  m_dir.Write("data/texture/flat/trap.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x0000FF)));
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  const auto entry = ts::reply::SkillUnitEntry(1, g_session.m_accountId, 40, 40, 144);  // the player's own
  mode.DispatchPacket(entry.data(), entry.size());
  CSkillUnit* trap = mode.GetWorld()->GetSkillUnitById(1);
  ASSERT_NE(trap, nullptr);
  ASSERT_NE(trap->m_trapModel, nullptr);
  const C3dNode& node = *trap->m_trapModel->m_root;
  EXPECT_FLOAT_EQ(node.m_matrix.m41, 7.0f);
  // It never moves on: the pose of every drawn frame.
  std::vector<float> poses;
  for (int i = 0; i < 12; ++i) {
    RunFrames(mode, 16);
    poses.push_back(node.m_matrix.m41);
  }
  EXPECT_EQ(poses, std::vector<float>(12, 7.0f));
  mode.OnExit();
}

TEST_F(GroundSceneTest, BadGroundPacketsAreDroppedWithoutHarm) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  CWorld* world = mode.GetWorld();
  auto dispatch = [&](const std::vector<uint8_t>& bytes) { mode.DispatchPacket(bytes.data(), bytes.size()); };
  namespace r = ts::reply;
  // Off the 80-cell map: nothing is made.
  dispatch(r::GroundItemEntry(1, 501, true, 900, 40, 1, 0, 0, false));
  dispatch(r::GroundItemEntry(2, 501, true, 40, -3, 1, 0, 0, true));
  dispatch(r::SkillUnitEntry(3, 5, 40, 900, 127));
  dispatch(r::SkillUnitMessageEntry(4, 5, -1, 40, 176, true, "Hi"));
  EXPECT_EQ(world->GetGroundItemById(1), nullptr);
  EXPECT_EQ(world->GetGroundItemById(2), nullptr);
  EXPECT_EQ(world->GetSkillUnitById(3), nullptr);
  EXPECT_EQ(world->GetSkillUnitById(4), nullptr);
  // Kinds below 45 are no units; a message entry without its message is a plain unit.
  dispatch(r::SkillUnitEntry(5, 5, 40, 40, 44));
  EXPECT_EQ(world->GetSkillUnitById(5), nullptr);
  dispatch(r::SkillUnitMessageEntry(6, 5, 40, 40, 130, false, "ignored"));
  ASSERT_NE(world->GetSkillUnitById(6), nullptr);
  EXPECT_EQ(dynamic_cast<CSkillUnit2*>(world->GetSkillUnitById(6)), nullptr);
  // Duplicates: an item entry re-places the same object; a second ground text of an id is dropped.
  dispatch(
      r::GroundItemEntry(7, 501, true, 40, 40, 1, 30, 30, false));  // sub-cells beyond 15 stay in the cell
  CGroundItem* item = world->GetGroundItemById(7);
  ASSERT_NE(item, nullptr);
  dispatch(r::GroundItemEntry(7, 501, true, 41, 40, 1, 0, 0, true));
  EXPECT_EQ(world->GetGroundItemById(7), item);
  EXPECT_EQ(item->m_isFalling, 1);
  dispatch(r::SkillUnitMessageEntry(8, 5, 40, 40, 176, true, "One"));
  CSkillUnit* text = world->GetSkillUnitById(8);
  dispatch(r::SkillUnitMessageEntry(8, 5, 40, 40, 176, true, "Two"));
  EXPECT_EQ(world->GetSkillUnitById(8), text);
  EXPECT_EQ(static_cast<CSkillUnit2*>(text)->m_text, "One");
  size_t units = 0;
  for (const auto& object : world->GetObjects()) units += dynamic_cast<CSkillUnit*>(object.get()) != nullptr;
  EXPECT_EQ(units, 2u);
  // The player's own unit, announced each time it comes into view again, is listed once.
  const size_t seen = mode.m_seenUnits.size();
  for (int i = 0; i < 3; ++i) dispatch(r::SkillUnitEntry(9, g_session.m_accountId, 40, 40, 127));
  EXPECT_TRUE(mode.m_seenUnits.contains(9u));
  EXPECT_EQ(mode.m_seenUnits.size(), seen + 1);
  // Never seen, or cut short: nothing happens.
  dispatch(r::GroundItemVanish(99));
  dispatch(r::SkillUnitVanish(99));
  dispatch(r::TrapTrigger(99));
  dispatch(r::ActorChat(99, "who?"));
  dispatch(r::ChatroomDestroy(99));
  dispatch(r::VendingSignHide(99));
  for (auto bytes :
       {r::GroundItemEntry(10, 501, true, 40, 40, 1, 0, 0, false), r::SkillUnitEntry(11, 5, 40, 40, 127),
        r::SkillUnitMessageEntry(12, 5, 40, 40, 176, true, "x"), r::ProgressBar(5)}) {
    bytes.resize(bytes.size() - 2);
    dispatch(bytes);
  }
  EXPECT_EQ(world->GetGroundItemById(10), nullptr);
  EXPECT_EQ(world->GetSkillUnitById(11), nullptr);
  EXPECT_EQ(world->GetSkillUnitById(12), nullptr);
  // A progress bar of any length the server names stays within a day.
  dispatch(r::ProgressBar(0xffffffffu));
  auto* player = static_cast<CGameActor*>(world->GetPlayer());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->m_castEndTime - player->m_castStartTime, 24u * 60 * 60 * 1000);
  mode.OnExit();
}

TEST_F(GroundSceneTest, TheServersProgressBarEndsWithOneAnswer) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  auto* player = static_cast<CGameActor*>(mode.GetWorld()->GetPlayer());
  server.Script(ts::reply::ProgressBar(1));
  ASSERT_TRUE(PumpUntil(mode, [&] { return player->m_castBar != nullptr; }));
  EXPECT_EQ(g_session.m_isProgressPending, 1);
  RunFrames(mode, 1100);
  EXPECT_EQ(player->m_castBar, nullptr);
  EXPECT_EQ(g_session.m_isProgressPending, 0);
  auto answers = [&] {
    const auto received = server.ReceivedCopy();
    return std::count_if(received.begin(), received.end(), [](const auto& p) { return p.id == 0x02f1; });
  };
  ASSERT_TRUE(PumpUntil(mode, [&] { return answers() == 1; }));
  // A cancelled bar goes without an answer when none is pending.
  player->SendMsg(nullptr, AM_CASTBAR, 5000, 0, 0);
  server.Script(ts::reply::ProgressCancel());
  ASSERT_TRUE(PumpUntil(mode, [&] { return player->m_castBar == nullptr; }));
  RunFrames(mode, 100);
  EXPECT_EQ(answers(), 1);
  mode.OnExit();
}

TEST_F(GroundSceneTest, VanishReasonsLeaveTheirMarksAndTheOwnDeathOpensTheDeathMenu) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  CWorld* world = mode.GetWorld();
  auto dispatch = [&](const std::vector<uint8_t>& bytes) { mode.DispatchPacket(bytes.data(), bytes.size()); };
  ts::ZoneActor a;
  a.aid = 1;
  a.job = 2;
  a.x = a.y = 40;
  ts::ZoneActor b = a;
  b.aid = 2;
  ts::ZoneActor hidden = a;
  hidden.aid = 3;
  hidden.option = 0x40;
  for (const auto& actor : {a, b, hidden}) dispatch(ts::reply::ActorStandEntry(actor));
  dispatch(ts::reply::ActorVanish(1, 2));  // logged out
  EXPECT_EQ(world->GetActorByAid(1), nullptr);
  EXPECT_TRUE(HasGroundEffect(*world, 314));
  EXPECT_FALSE(HasGroundEffect(*world, 304));
  dispatch(ts::reply::ActorVanish(3, 3));  // a hidden actor teleports without a trace
  EXPECT_FALSE(HasGroundEffect(*world, 304));
  dispatch(ts::reply::ActorVanish(2, 3));
  EXPECT_EQ(world->GetActorByAid(2), nullptr);
  EXPECT_TRUE(HasGroundEffect(*world, 304));

  // The player's own homunculus dies: it is no longer there.
  ts::ZoneActor homun = a;
  homun.aid = 7;
  homun.job = 6001;
  g_session.m_homunId = 7;
  g_session.m_homunActive = 1;
  dispatch(ts::reply::ActorStandEntry(homun));
  dispatch(ts::reply::ActorVanish(7, 1));
  EXPECT_EQ(g_session.m_homunActive, 0);
  g_session.m_homunId = 0;

  dispatch(ts::reply::ActorVanish(g_session.m_accountId, 1));
  EXPECT_EQ(mode.m_isPlayerDead, 1);
  EXPECT_EQ(mode.m_npcBusy1, 1);
  EXPECT_TRUE(g_windowMgr.FindWindow(WID_RESTART) || g_windowMgr.FindWindow(WID_RESTART_EX));
  mode.OnExit();
}

// The windows over an actor by pixels: the chat balloon above its head for 5 seconds and the cast bar
// filling.
class ActorBalloonTest : public GameDrawTest {
 protected:
  void SetUp() override {
    GameDrawTest::SetUp();
    g_windowMgr.SetScreenSize(kW, kH);
    m_actor.m_screenX = 160;
    m_actor.m_screenY = 180;
  }
  void TearDown() override {
    m_actor.ReleaseBalloons();
    g_windowMgr.ProcessInput();  // deletes what was posted
    GameDrawTest::TearDown();
  }
  void DrawWindows() {
    Draw([] { g_windowMgr.Render(); });
  }
  bool AnyBright(int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) {
        const uint32_t p = Pixel(x, y);
        if (((p >> 16) & 255) > 160 && ((p >> 8) & 255) > 160 && (p & 255) > 160) return true;
      }
    return false;
  }
  CGameActor m_actor;
};

TEST_F(ActorBalloonTest, AChatBalloonShowsAboveTheActorForFiveSeconds) {
  m_actor.SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>("Hello there"), 0, 0);
  ASSERT_NE(m_actor.m_chatBalloon, nullptr);
  m_actor.UpdateBalloons();
  UIWindow* balloon = m_actor.m_chatBalloon;
  const int head = kH * 81 / 480;
  EXPECT_EQ(balloon->GetX(), 160 - balloon->GetWidth() / 2);
  EXPECT_EQ(balloon->GetY(), 180 - head - balloon->GetHeight());
  DrawWindows();
  EXPECT_TRUE(AnyBright(balloon->GetX(), balloon->GetY(), balloon->GetX() + balloon->GetWidth(),
                        balloon->GetY() + balloon->GetHeight()));
  EXPECT_FALSE(AnyBright(0, 180 - head + 2, kW, kH));  // nothing below its bottom edge
  // Near the screen's edge it stays on the screen.
  m_actor.m_screenX = 2;
  m_actor.UpdateBalloons();
  EXPECT_EQ(balloon->GetX(), -3);
  // An empty text changes nothing; after 5 seconds the balloon goes.
  m_actor.SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(""), 0, 0);
  clock.Advance(5001);
  m_actor.UpdateBalloons();
  EXPECT_EQ(m_actor.m_chatBalloon, nullptr);
  g_windowMgr.ProcessInput();
  DrawWindows();
  EXPECT_FALSE(AnyBright(0, 0, kW, kH));
}

TEST_F(ActorBalloonTest, TheCastBarFillsWithTheElapsedTimeAndEndsItself) {
  m_actor.SendMsg(nullptr, AM_CASTBAR, 1000, 0, 0);
  ASSERT_NE(m_actor.m_castBar, nullptr);
  clock.Advance(500);
  m_actor.UpdateBalloons();
  const int left = 160 - 30, top = 180 - kH * 81 / 480;
  EXPECT_EQ(m_actor.m_castBar->GetX(), left);
  EXPECT_EQ(m_actor.m_castBar->GetY(), top);
  DrawWindows();
  EXPECT_TRUE(ColorNear(Pixel(left + 10, top + 3), 0x00D000, 8));  // filled half
  EXPECT_TRUE(ColorNear(Pixel(left + 50, top + 3), 0x505050, 8));  // still to come
  clock.Advance(300);
  m_actor.UpdateBalloons();
  DrawWindows();
  EXPECT_TRUE(ColorNear(Pixel(left + 40, top + 3), 0x00D000, 8));
  // Past its end the bar removes itself and a facing caster stands again.
  m_actor.m_stateId = CGameActor::kCastFace;
  clock.Advance(201);
  m_actor.UpdateBalloons();
  EXPECT_EQ(m_actor.m_castBar, nullptr);
  EXPECT_EQ(m_actor.m_stateId, CGameActor::kStand);
}

TEST_F(ActorBalloonTest, ChatRoomAndShopTitlesFollowTheActorUntilTurnedOff) {
  ChatRoomTitleInfo room;
  room.title = "Trading";
  room.memberCount = 2;
  room.memberLimit = 5;
  room.type = 1;
  m_actor.m_aid = 42;
  m_actor.SendMsg(nullptr, AM_ROOM_TITLE, reinterpret_cast<intptr_t>(&room), 0, 0);
  m_actor.SendMsg(nullptr, AM_SHOP_TITLE, reinterpret_cast<intptr_t>("Cheap potions"), 0, 0);
  ASSERT_NE(m_actor.m_roomBalloon, nullptr);
  ASSERT_NE(m_actor.m_shopBalloon, nullptr);
  EXPECT_EQ(static_cast<UIChatRoomTitleBalloon*>(m_actor.m_roomBalloon)->GetLabelText().rfind("Trading", 0),
            0u);
  EXPECT_EQ(static_cast<UIShopTitleBalloon*>(m_actor.m_shopBalloon)->GetOwnerId(), 42u);
  m_actor.m_screenX = 100;
  m_actor.UpdateBalloons();
  const int head = kH * 81 / 480;
  EXPECT_EQ(m_actor.m_roomBalloon->GetX(), 30);
  EXPECT_EQ(m_actor.m_roomBalloon->GetY(), 180 - head - 17);
  EXPECT_EQ(m_actor.m_shopBalloon->GetY(), 180 - head - 34);
  m_actor.SendMsg(nullptr, AM_ROOM_TITLE_OFF, 0, 0, 0);
  m_actor.SendMsg(nullptr, AM_SHOP_TITLE_OFF, 0, 0, 0);
  EXPECT_EQ(m_actor.m_roomBalloon, nullptr);
  EXPECT_EQ(m_actor.m_shopBalloon, nullptr);
  // Windows the manager deletes by itself (a map change closes them all) are forgotten, not touched.
  m_actor.SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>("still here"), 0, 0);
  m_actor.SendMsg(nullptr, AM_CASTBAR, 1000, 0, 0);
  g_windowMgr.DeleteAllWindows();
  m_actor.UpdateBalloons();
  EXPECT_EQ(m_actor.m_chatBalloon, nullptr);
  EXPECT_EQ(m_actor.m_castBar, nullptr);
}

}  // namespace
