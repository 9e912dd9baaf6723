// Projectiles, attack sprites, ground effects, map effect sources, target circles and the ground cursor on a
// scripted clock.
#include "SpriteWriter.h"
#include "WorldFixture.h"
#include "effect/Effect.h"
#include "res/3dWorldRes.h"
#include "res/Res.h"
#include "support/ObjectWatch.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/GroundObj.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/MousePointer.h"
#include "world/Projectile.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs projectiles, attack sprites, ground objects, effect sources, target circles and the ground
// cursor inside a world whose clock moves only when a test moves it. A test creates an object,
// hands it to the world, configures it by message and then steps the world, checking position,
// visibility and whether the object is still held. Message arguments are integers, so points,
// records and delays travel as addresses made by Ptr. Times are counted in units of 24 ms, and an
// object past its end leaves the list during a step. The last tests write small maps and check the
// effect sources that loading creates from them.
intptr_t Ptr(const void* p) { return reinterpret_cast<intptr_t>(p); }

class WorldObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Objects find their targets and the player through the global scene, so it must point at this
    // world before anything is added. There is no view here.
    SetScene(&m_world, nullptr);
    m_world.CreatePlayer();
    m_world.GetPlayer()->m_pos = {0, 0, 0};
  }
  void TearDown() override {
    // The scene lets go of the world before the fixture's members, the world among them, are
    // destroyed.
    SetScene(nullptr, nullptr);
    CResMgr::GetInstance().UnloadAll();
  }
  // Follows a new object: Alive tells whether the world still holds it, never a newcomer in its block.
  template <typename T>
  qeltest::ObjectWatcher::Watched<T> Watch(T* object) {
    return m_watcher.Watch(object);
  }
  template <typename T>
  bool Alive(const qeltest::ObjectWatcher::Watched<T>& object) const {
    return m_watcher.Alive(object, m_world);
  }
  // The world holds the actor from here on; the returned pointer is good only until the actor is
  // removed.
  CGameActor* AddActor(uint32_t aid, vector3d pos) {
    auto* actor = new CGameActor;
    actor->m_aid = aid;
    actor->m_pos = pos;
    m_world.AddActor(actor);
    return actor;
  }
  // Steps the world until `units` of 24 ms have passed since the last call.
  void RunUnits(float units) {
    // The cast drops fractions of a millisecond: 0.1 units are 2.4 ms and move the clock by 2. The
    // whole span passes in a single Process call, not in one call per unit.
    m_clock.Advance(static_cast<uint32_t>(units * 24));
    m_world.Process();
  }

  // Declared ahead of the world, so the clock still exists while the world and its objects are
  // destroyed.
  plat::ScriptedClock m_clock{10000};
  qeltest::ScopedClock m_scopedClock{m_clock};
  qeltest::ObjectWatcher m_watcher;
  CWorld m_world;
};

TEST_F(WorldObjectTest, ProjectileWaitsThenFliesToItsTargetActorIn8Units) {
  CGameActor* target = AddActor(7, {80, 0, 0});
  const auto arrow = Watch(new CProjectile);
  m_world.AddObject(arrow);
  const vector3d start{0, 0, 0};
  float delay = 4;
  // Launch point, target actor 7, a delay of 4 units passed by address, and the job number.
  arrow->Setup(nullptr, AM_SET_VECTOR, Ptr(&start), 7, Ptr(&delay), 1002);
  EXPECT_FALSE(arrow->m_isVisible);
  EXPECT_FLOAT_EQ(arrow->m_startPos.y, -10);
  RunUnits(3);
  EXPECT_FALSE(arrow->m_isVisible);  // still waiting
  target->m_pos = {120, 0, 0};       // it aims where the actor is at launch
  RunUnits(2);
  EXPECT_TRUE(arrow->m_isVisible);
  // Five units have passed, four of them waiting, so one unit was flown. The step is the distance
  // at launch over 8 units: 120 / 8 = 15.
  EXPECT_FLOAT_EQ(arrow->m_step.x, 15.0f);
  EXPECT_NEAR(arrow->m_pos.x, 15.0f, 1e-3);
  RunUnits(6);
  // Seven units flown: 7 x 15 = 105.
  EXPECT_NEAR(arrow->m_pos.x, 105.0f, 1e-3);
  EXPECT_FLOAT_EQ(arrow->m_pos.y, -10.0f);  // both ends raised 10
  RunUnits(0.5f);
  EXPECT_TRUE(Alive(arrow));
  // 8.5 units flown, past the flight of 8, so the arrow is gone.
  RunUnits(1);
  EXPECT_FALSE(Alive(arrow));
}

TEST_F(WorldObjectTest, CloseTargetsDoubleTheStepAndHalveTheFlight) {
  AddActor(7, {20, 0, 0});
  const auto arrow = Watch(new CProjectile);
  m_world.AddObject(arrow);
  const vector3d start{0, 0, 0};
  arrow->Setup(nullptr, AM_SET_VECTOR, Ptr(&start), 7, 0, 1002);
  // Starts the flight with a tiny step, so the factor and the step can be read well before the
  // end.
  RunUnits(0.1f);
  EXPECT_FLOAT_EQ(arrow->m_flightFactor, 2.0f);
  // 20 / 8 = 2.5, doubled to 5, so the flight takes 4 units or 96 ms.
  EXPECT_FLOAT_EQ(arrow->m_step.x, 5.0f);
  // The clock stands at 2 + 91 = 93 ms, just short of 96; the next step adds 4 ms and passes it.
  RunUnits(3.8f);
  EXPECT_TRUE(Alive(arrow));
  RunUnits(0.2f);
  EXPECT_FALSE(Alive(arrow));
}

TEST_F(WorldObjectTest, VanishedTargetAndPointTargetsUseTheStoredPoint) {
  CGameActor* target = AddActor(7, {80, 0, 0});
  const auto arrow = Watch(new CProjectile);
  m_world.AddObject(arrow);
  const vector3d start{0, 0, 0};
  arrow->Setup(nullptr, AM_SET_VECTOR, Ptr(&start), 7, 0, 1002);
  // The actor goes before the first step, so the launch can only use the point stored by Setup.
  m_world.RemoveActor(target->m_aid);
  RunUnits(8);
  EXPECT_NEAR(arrow->m_pos.x, 80.0f, 1e-3);

  auto* bolt = new CProjectile;
  m_world.AddObject(bolt);
  const vector3d point{0, 0, -64};
  // With this message the second argument is the address of a point, not an actor id, which is why
  // the target id stays 0.
  bolt->Setup(nullptr, AM_SET_DIGIT, Ptr(&start), Ptr(&point), 0, 0);
  EXPECT_EQ(bolt->m_targetAid, 0u);
  RunUnits(8);
  // Read at exactly 8 units, when the bolt has arrived but the world must still hold it.
  EXPECT_NEAR(bolt->m_pos.z, -64.0f, 1e-3);
  EXPECT_FLOAT_EQ(bolt->m_pos.y, -20.0f);
}

TEST_F(WorldObjectTest, ProjectileAndAttackSpriteNamesByJob) {
  EXPECT_STREQ(ProjectileSpriteName(1550), "VUTIM_UMID_BULLET");
  EXPECT_STREQ(ProjectileSpriteName(1667), "KOPUM_BULLET_3");
  EXPECT_STREQ(ProjectileSpriteName(1002), "eveb_kurifi_arrow");
  EXPECT_STREQ(AttackSpriteName(1959), "MONIPUNAL_BULLET");
  EXPECT_STREQ(AttackSpriteName(1962), "mandragora_atk");
}

TEST_F(WorldObjectTest, AttackSpritePlaysOnceOverItsTargetAfterTheDelay) {
  // A two-frame attack sprite at delay 2.
  TempDir dir;
  ScopedChdir chdir(dir.Path());
  spritewriter::Act act;
  // Two frames at delay 2 make one play last 4 units.
  act.actions.push_back({{spritewriter::Motion{}, spritewriter::Motion{}}, 2.0f});
  const std::string stem = "data/sprite/\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0/mandragora_atk";  // 몬스터
  dir.Write(stem + ".act", spritewriter::WriteAct(act));
  dir.Write(stem + ".spr", spritewriter::WriteSpr({}));
  AddActor(7, {30, 0, 40});
  const auto hit = Watch(new CAttackSprite);
  m_world.AddObject(hit);
  float delay = 3;
  hit->SendMsg(nullptr, AM_SET_VECTOR, 7, Ptr(&delay), 1002);
  // The sprite takes its target's position when the message arrives, before the delay has run.
  EXPECT_FLOAT_EQ(hit->m_pos.z, 40);
  RunUnits(2);
  EXPECT_FALSE(hit->m_isVisible);
  RunUnits(3);
  EXPECT_TRUE(hit->m_isVisible);
  // Five units less the delay of 3 leave 2 units played, which is 2 / 2 = frame 1.
  EXPECT_EQ(hit->m_curMotion, 1);
  // Now 4.5 units have been played, past the single play of 4.
  RunUnits(2.5f);
  EXPECT_FALSE(Alive(hit));
}

TEST_F(WorldObjectTest, GroundObjectLivesItsLifetimeWith300AsDefault) {
  const auto ground = Watch(new CGroundObj);
  const vector3d at{5, 0, 5};
  ground->Setup(nullptr, AM_SET_VECTOR, Ptr(&at), 36, 0, 0);
  m_world.AddObject(ground);
  EXPECT_FALSE(ground->m_isVisible);
  EXPECT_TRUE(ground->HasEffect(36));
  // 299.5 units are 7188 ms, short of the 7200 ms of the default life; one more unit makes 7212.
  RunUnits(299.5f);
  EXPECT_TRUE(Alive(ground));
  RunUnits(1);
  EXPECT_FALSE(Alive(ground));
}

TEST_F(WorldObjectTest, MapEffectSourceEmitsOnlyNearThePlayerAndKeepsCounting) {
  auto* source = new CMapEffect;
  m_world.AddObject(source);
  RswEffect record;
  // The source starts 500 away from the player at the origin, out of range.
  record.position = {500, 0, 0};
  record.effectId = 36;
  record.interval = 20.0f;
  source->SendMsg(nullptr, AM_SET_VECTOR, Ptr(&record), 0, 0);
  EXPECT_EQ(source->m_emitInterval, 20);
  // The clock stands still here: the source counts Process calls, and 40 of them are twice its
  // interval of 20.
  for (int i = 0; i < 40; ++i) m_world.Process();
  EXPECT_TRUE(source->m_effectList.empty());
  m_world.GetPlayer()->m_pos = {450, 0, 0};
  m_world.Process();
  ASSERT_EQ(source->m_effectList.size(), 1u);  // at once: the count ran on
  // The count has begun again after the emission instead of keeping its surplus.
  EXPECT_EQ(source->m_emitTick, 1);
}

TEST_F(WorldObjectTest, TargetCircleSizesAndEndTime) {
  struct Case {
    int skill, size;
  } cases[] = {{85, 13}, {11, 5}, {17, 7}, {79, 9}, {83, 11}, {1, 2}, {0, 2}};
  for (const Case& c : cases) EXPECT_EQ(CMagicTarget::SizeOfSkill(c.skill), c.size) << c.skill;
  const auto circle = Watch(new CMagicTarget);
  m_world.AddObject(circle);
  circle->SendMsg(nullptr, 117, 85, 0, 0);
  // The larger the circle the slower it turns: skill 85 has size 13, so the step is 0.5 / 13,
  // about 0.038.
  EXPECT_FLOAT_EQ(circle->m_angleStep, 0.5f / 13);
  // The end is an absolute clock time. Four units are 96 ms, before the end at 100; the fifth
  // reaches 120.
  circle->SendMsg(nullptr, 115, m_clock.NowMs() + 100, 0, 0);
  RunUnits(4);
  EXPECT_TRUE(Alive(circle));
  RunUnits(1);
  EXPECT_FALSE(Alive(circle));
}

// The texture turns about the middle of the circle: the centre of the whole area maps to the texture's centre
// at every angle, for odd sizes as for even ones.
TEST_F(WorldObjectTest, TargetCircleTurnsAboutItsCentre) {
  for (int n : {2, 5, 13}) {
    for (float angle : {0.0f, 0.7f, 1.5707964f, 3.0f}) {
      float uv[4][2];
      // The centre of the area: the middle cell's centre for odd n, the corner the middle cells share for
      // even.
      CMagicTarget::CellUv(n, angle, n / 2, n / 2, uv);
      // Corners 0 and 3 lie opposite each other, so their mean is the cell's centre. For n = 5
      // that is cell (2, 2); for n = 2 the first corner of cell (1, 1) is already the centre of
      // the area.
      const float u = n % 2 ? (uv[0][0] + uv[3][0]) * 0.5f : uv[0][0];
      const float v = n % 2 ? (uv[0][1] + uv[3][1]) * 0.5f : uv[0][1];
      EXPECT_NEAR(u, 0.5f, 1e-5f) << n << " " << angle;
      EXPECT_NEAR(v, 0.5f, 1e-5f) << n << " " << angle;
    }
  }
}

TEST_F(WorldObjectTest, GroundCursorShowsHidesAfterTicksAndNeverTurns) {
  auto* cursor = new CMousePointer;
  m_world.AddObject(cursor);
  EXPECT_FALSE(cursor->m_isVisible);
  EXPECT_EQ(cursor->m_baseAction, 3);
  const float at[2] = {12, 34};
  cursor->SendMsg(nullptr, AM_CURSOR_SHOW, Ptr(at), 0, 0);
  EXPECT_TRUE(cursor->m_isVisible);
  EXPECT_EQ(cursor->m_color, 0xffffffffu);
  cursor->SendMsg(nullptr, AM_CURSOR_HIDE, 3, 0, 0);
  // Two of the three ticks pass, so the cursor must still show.
  m_world.Process();
  m_world.Process();
  EXPECT_TRUE(cursor->m_isVisible);
  cursor->SendMsg(nullptr, AM_CURSOR_SHOW, Ptr(at), 1, 0);  // cancels the countdown
  for (int i = 0; i < 5; ++i) m_world.Process();
  EXPECT_TRUE(cursor->m_isVisible);
  EXPECT_EQ(cursor->m_color, 0xffff0000u);
  // The countdown starts afresh at 3; nothing is left over from the cancelled one.
  cursor->SendMsg(nullptr, AM_CURSOR_HIDE, 3, 0, 0);
  for (int i = 0; i < 3; ++i) m_world.Process();
  EXPECT_FALSE(cursor->m_isVisible);
  cursor->m_roty = 135;
  m_world.Process();
  // Turning the object leaves its action at the base action 3, with no direction added.
  EXPECT_EQ(cursor->m_curAction, 3);
}

}  // namespace

namespace {

class MapEffectLoadTest : public WorldFixture {};

// Keeps the order of the world's list, so index i can be matched with the i-th effect written to
// the map. The pointers are good only until the map is released.
std::vector<const CMapEffect*> MapEffectSources(const CWorld& world) {
  std::vector<const CMapEffect*> sources;
  for (const auto& o : world.GetObjects())
    if (const auto* s = dynamic_cast<const CMapEffect*>(o.get())) sources.push_back(s);
  return sources;
}

TEST_F(MapEffectLoadTest, TheMapsEffectSourcesJoinTheWorldInFileOrder) {
  mw::MapSet map = FlatMap("fx", 4, 255, 0);
  for (int id : {36, 45}) {
    mw::RswObject object;
    // Type 4 marks the map object as an effect source.
    object.type = 4;
    object.effect.effectId = id;
    object.effect.interval = 50;
    // The id doubles as the x position, so a record mixed up with another would show.
    object.effect.position[0] = static_cast<float>(id);
    map.rsw.objects.push_back(object);
  }
  WriteMap("fx", map);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("fx.rsw", {0, 0, 0}));
  const std::vector<const CMapEffect*> sources = MapEffectSources(world);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->m_effectId, 36);
  EXPECT_FLOAT_EQ(sources[0]->m_pos.x, 36);
  EXPECT_EQ(sources[0]->m_emitInterval, 50);
  EXPECT_EQ(sources[1]->m_effectId, 45);
  // The spread interval of effect 45 lies within 95 % to 105 % of the stored one.
  EXPECT_GE(sources[1]->m_emitInterval, 47);
  // 5 % of 50 is 2.5, giving 47.5 to 52.5; as whole numbers that is 47 to 52. Effect 36 above
  // takes its 50 unchanged.
  EXPECT_LE(sources[1]->m_emitInterval, 52);
  world.ReleaseMap();
}

TEST_F(MapEffectLoadTest, AnIntervalThatIsNotANumberOrPastReachIsHeld) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    int effectId;
    float interval;
    int32_t low, high;  // the emit interval the source takes
  };
  // Intervals are held within 100000000 either way, and one that is not a number becomes 0. Equal
  // bounds ask for an exact value; effect 45 gets 5 % room on each side, which for 0 is still 0.
  const Case cases[] = {
      {36, nan, 0, 0},
      {36, 1.0e30f, 100000000, 100000000},
      {36, -inf, -100000000, -100000000},
      {45, inf, 95000000, 105000000},  // spread around the held value
      {45, nan, 0, 0},
  };
  mw::MapSet map = FlatMap("fx", 4, 255, 0);
  for (const Case& c : cases) {
    mw::RswObject object;
    object.type = 4;
    object.effect.effectId = c.effectId;
    object.effect.interval = c.interval;
    map.rsw.objects.push_back(object);
  }
  WriteMap("fx", map);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("fx.rsw", {0, 0, 0}));
  const std::vector<const CMapEffect*> sources = MapEffectSources(world);
  // Every record must become a source, or the index below would pair a source with the wrong case.
  ASSERT_EQ(sources.size(), std::size(cases));
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_GE(sources[i]->m_emitInterval, cases[i].low) << i;
    EXPECT_LE(sources[i]->m_emitInterval, cases[i].high) << i;
  }
  world.ReleaseMap();
}

}  // namespace
