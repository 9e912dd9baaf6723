// The zone's scripted scene in the real frame loop: actors appear, walk, attack, take damage, die and leave.
#include "MapWriter.h"
#include "SampleMaps.h"
#include "ShellFixture.h"
#include "TestServer.h"
#include "ZoneScene.h"
#include "ZoneStayFixture.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "net/Connection.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/ObjectWatch.h"
#include "support/TempDir.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/World.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace ts = testserver;

using ActorSceneTest = ZoneStayTest;

TEST_F(ActorSceneTest, ActorsEnterWalkFightAndLeave) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  CWorld* world = mode.GetWorld();
  const auto steps = ts::ZoneScene(g_session.GetServerTime(), 40, 40);
  auto actor = [&](uint32_t aid) { return world->GetActorByAid(aid); };
  auto cellOf = [&](const CGameActor* a) {
    int x, y;
    mode.WorldToCell(a->m_pos.x, a->m_pos.z, &x, &y);
    return std::pair<int, int>(x, y);
  };

  for (const auto& packet : steps[0]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] {
    return actor(ts::kSceneMonsterA) && actor(ts::kSceneMonsterB) && actor(ts::kSceneWalker);
  }));
  CGameActor* a = actor(ts::kSceneMonsterA);
  CGameActor* b = actor(ts::kSceneMonsterB);
  qeltest::ObjectWatcher watcher;
  const auto walker = watcher.Watch(actor(ts::kSceneWalker));
  EXPECT_EQ(cellOf(a), std::make_pair(43, 40));
  EXPECT_EQ(cellOf(b), std::make_pair(37, 40));
  EXPECT_EQ(b->m_job, 1063);
  EXPECT_EQ(walker->m_stateId, CGameActor::kWalk);
  // The townsfolk enter dressed, the swordsman standing ready.
  const auto* swordsman = dynamic_cast<const CPc*>(actor(ts::kSceneSwordsman));
  const auto* novice = dynamic_cast<const CPc*>(actor(ts::kSceneNovice));
  ASSERT_NE(swordsman, nullptr);
  ASSERT_NE(novice, nullptr);
  EXPECT_EQ(std::vector<int>({swordsman->m_weapon, swordsman->m_shield, swordsman->m_headgearLow,
                              swordsman->m_headgearTop, swordsman->m_headgearMid, swordsman->m_head}),
            std::vector<int>({2, 1, 1, 2, 3, 5}));
  EXPECT_EQ(swordsman->m_baseAction, 32);
  EXPECT_EQ(std::make_pair(novice->m_sex, novice->m_usePalName), std::make_pair(0, 2));
  EXPECT_EQ(novice->m_baseAction, 0);
  RunFrames(mode, 1000);
  EXPECT_EQ(walker->m_stateId, CGameActor::kStand);
  EXPECT_EQ(cellOf(walker), std::make_pair(40, 42));

  for (const auto& packet : steps[1]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] { return a->m_stateId == CGameActor::kWalk; }));
  ASSERT_TRUE(PumpUntil(mode, [&] { return walker->m_chatBalloon != nullptr; }));  // the walker's line
  RunFrames(mode, 800);
  EXPECT_EQ(a->m_stateId, CGameActor::kStand);
  EXPECT_EQ(cellOf(a), std::make_pair(41, 40));

  for (const auto& packet : steps[2]) server.Script(packet);
  // Without sprite files the hit falls due at once: the attack frame is the first.
  ASSERT_TRUE(PumpUntil(mode, [&] { return a->m_targetAid == ts::kSceneMonsterB; }));
  EXPECT_NEAR(a->m_roty, 270.0f, 0.5f);  // turned toward its target
  RunFrames(mode, 600);
  EXPECT_EQ(b->GetHitQueueCount(), 0u);
  EXPECT_NE(b->m_flashTime, 0u);  // the hit was shown

  for (const auto& packet : steps[3]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] { return b->GetHitQueueCount() == 2; }));  // 30 now, 30 and 30 later
  for (const auto& packet : steps[4]) server.Script(packet);
  // Death waits for the hits, under another id so the same creature may enter again.
  ASSERT_TRUE(PumpUntil(mode, [&] { return b->m_aid == 100000u - ts::kSceneMonsterB; }));
  EXPECT_NE(b->m_stateId, CGameActor::kDead);
  RunFrames(mode, 2000);
  EXPECT_EQ(actor(100000u - ts::kSceneMonsterB), nullptr);

  for (const auto& packet : steps[5]) server.Script(packet);
  ASSERT_TRUE(PumpUntil(mode, [&] { return actor(ts::kSceneMonsterA) == nullptr; }));
  EXPECT_EQ(actor(ts::kSceneWalker), nullptr);  // fading, without its id
  RunFrames(mode, 600);
  EXPECT_FALSE(watcher.Alive(walker, *world));
  mode.OnExit();
}

}  // namespace

namespace {

TEST_F(ActorSceneTest, BadActorPacketsAreDroppedOrHandledWithoutHarm) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  CWorld* world = mode.GetWorld();
  auto dispatch = [&](const std::vector<uint8_t>& bytes) { mode.DispatchPacket(bytes.data(), bytes.size()); };
  auto count = [&] {
    size_t n = 0;
    for (uint32_t aid = 1; aid <= 9; ++aid) n += world->GetActorByAid(aid) != nullptr;
    return n;
  };
  ts::ZoneActor a;
  a.aid = 1;
  a.x = 40;
  a.y = 40;
  dispatch(ts::reply::ActorStandEntry(a));
  dispatch(ts::reply::ActorStandEntry(a));  // already present: refreshed, not doubled
  EXPECT_EQ(count(), 1u);
  ts::ZoneActor odd = a;
  odd.aid = 2;
  odd.job = 31999;  // no such job: passed on as it is
  dispatch(ts::reply::ActorSpawnEntry(odd));
  EXPECT_EQ(count(), 2u);
  ts::ZoneActor off = a;
  off.aid = 3;
  off.x = 900;  // off the 80-cell map
  dispatch(ts::reply::ActorStandEntry(off));
  ts::ZoneActor slow = a;
  slow.aid = 4;
  slow.speed = -150;
  dispatch(ts::reply::ActorMoveEntry(slow, g_session.GetServerTime(), 42, 42));
  EXPECT_EQ(count(), 2u);
  // The id that stands for no actor: an actor under it could never be found again, nor leave.
  const size_t listed = world->GetActors().size();
  ts::ZoneActor nobody = a;
  nobody.aid = CGameActor::kNoAid;
  for (int n = 0; n < 3; ++n) dispatch(ts::reply::ActorStandEntry(nobody));
  EXPECT_EQ(world->GetActors().size(), listed);
  // Never seen: nothing happens.
  dispatch(ts::reply::ActorMove(9, g_session.GetServerTime(), 40, 40, 41, 41));
  dispatch(ts::reply::ActorAction(9, 1, 0, 0, 0, 10, 1, 0));
  dispatch(ts::reply::ActorVanish(9, 1));
  dispatch(ts::reply::ActorLookChange(9, 0, 7));
  // A walk far beyond what a search may cover leaves the actor standing.
  dispatch(ts::reply::ActorMove(1, g_session.GetServerTime(), 40, 40, 79, 79));
  EXPECT_EQ(world->GetActorByAid(1)->m_stateId, CGameActor::kStand);
  // Short packets are dropped whole.
  auto cut = ts::reply::ActorStandEntry(a);
  cut.resize(20);
  dispatch(cut);
  EXPECT_EQ(count(), 2u);
  auto cutDelay = ts::reply::ActorDelay(1, 700);
  cutDelay.resize(8);
  dispatch(cutDelay);
  EXPECT_EQ(g_session.GetActorValue(1), -1);
  mode.OnExit();
}

}  // namespace

namespace {

TEST_F(ActorSceneTest, AnActorsComboDelayIsKeptAndEndsItsHeldPose) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  auto dispatch = [&](const std::vector<uint8_t>& bytes) { mode.DispatchPacket(bytes.data(), bytes.size()); };
  ts::ZoneActor a;
  a.aid = 1;
  a.x = 40;
  a.y = 40;
  dispatch(ts::reply::ActorStandEntry(a));
  CGameActor* actor = mode.GetWorld()->GetActorByAid(1);
  ASSERT_NE(actor, nullptr);
  actor->SetForceAnimation(96, 1, 2, 96, 2, 1, 60000, 0);
  dispatch(ts::reply::ActorDelay(1, 700));
  EXPECT_EQ(g_session.GetActorValue(1), 700);
  EXPECT_EQ(actor->m_forceEndTime - plat::TimeMs(), 700u);
  // A second report replaces the first; an actor not on the map is only remembered.
  dispatch(ts::reply::ActorDelay(1, 300));
  dispatch(ts::reply::ActorDelay(8, 900));
  EXPECT_EQ(g_session.GetActorValue(1), 300);
  EXPECT_EQ(g_session.GetActorValue(8), 900);
  g_session.m_actorValues.clear();
  mode.OnExit();
}

TEST_F(ActorSceneTest, CellSearchesAroundThePlayer) {
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  CGameActor* player = mode.GetWorld()->GetPlayer();
  ASSERT_NE(player, nullptr);
  mode.CellToWorld(40, 40, &player->m_pos.x, &player->m_pos.z);
  EXPECT_TRUE(CGameMode::IsWithinRange(3, 3, 3, 3, 0));
  EXPECT_FALSE(CGameMode::IsWithinRange(3, 3, 4, 3, 0));
  EXPECT_TRUE(CGameMode::IsWithinRange(3, 3, 5, 1, 2));
  EXPECT_FALSE(mode.IsReachableFreeCell(40, 40));  // the player's own cell
  EXPECT_TRUE(mode.IsReachableFreeCell(45, 40));
  EXPECT_FALSE(mode.IsReachableFreeCell(50, 40));  // blocked
  EXPECT_FALSE(mode.IsReachableFreeCell(900, 40));
  mode.SetActorCell(9, 45, 40);
  EXPECT_FALSE(mode.IsReachableFreeCell(45, 40));
  mode.RemoveActorCell(9);
  EXPECT_TRUE(mode.IsReachableFreeCell(45, 40));
  // From a blocked target the walk toward the player takes the first free candidate.
  int x = 50, y = 40;
  EXPECT_TRUE(mode.FindReachableCellNear(&x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(51, 40));
  x = 40, y = 60;  // along y: (40, 60) itself is free
  EXPECT_TRUE(mode.FindReachableCellNear(&x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(40, 60));
  x = 40, y = 40;
  EXPECT_FALSE(mode.FindReachableCellNear(&x, &y));  // nothing to walk
  x = 49, y = 40;
  mode.StepToward(60, 40, &x, &y);  // (50, 40) is blocked: the first free neighbour
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(48, 40));
  float tx, tz;
  mode.CellToWorld(46, 40, &tx, &tz);
  mode.FindFreeCellAway(player->m_pos.x, player->m_pos.z, tx, tz, &x, &y, 2);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(44, 40));
  mode.AddId(7);
  EXPECT_TRUE(mode.HasId(7));
  mode.RemoveId(7);
  EXPECT_FALSE(mode.HasId(7));
  mode.OnExit();
}

}  // namespace
