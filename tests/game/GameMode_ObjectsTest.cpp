// The game mode's factory of small world objects: what each operation appends to the world and tells it.
#include "GameFixture.h"
#include "app/MsgIds.h"
#include "effect/EffectDuration.h"
#include "game/GameMode.h"
#include "session/Session.h"
#include "session/SkillSounds.h"
#include "world/ActorFactory.h"
#include "world/ActorSkillEffects.h"
#include "world/AttachedSprite.h"
#include "world/FadeOutSprite.h"
#include "world/GameActor.h"
#include "world/GroundObj.h"
#include "world/LocalPlayer.h"
#include "world/MousePointer.h"
#include "world/Projectile.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

// Runs the game mode's object operations against a real stay and judges them by what appears in
// the world's object list. SetUp opens the stay and the tests read the outcome through Count and
// Last, so a check usually compares the list's size before and after a call, then looks at the
// newest entry. The later tests go the other way, reaching the stay through the global hooks and
// the session. TearDown must close the stay before the base fixture takes its own part down.
class GameObjectsTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    m_mode.OnInit("sample_port.rsw");
    // A fatal failure here makes gtest skip the test body, so the tests may use the world without
    // checking it again.
    ASSERT_NE(m_mode.GetWorld(), nullptr);
  }
  void TearDown() override {
    m_mode.OnExit();
    GameStayTest::TearDown();
  }
  size_t Count() const { return m_mode.GetWorld()->GetObjects().size(); }
  // Gives null when the newest object is of another type, so one check covers both the order of
  // appending and the class. The list must not be empty, since back() needs an element.
  template <class T>
  T* Last() const {
    return dynamic_cast<T*>(m_mode.GetWorld()->GetObjects().back().get());
  }

  CGameMode m_mode;
};

TEST_F(GameObjectsTest, AttachedSpritesTakeTheirKindsTypeAndLayer) {
  const vector3d at{10, 0, 20};
  struct Case {
    // Each row is the kind asked for, then the sprite type and base action expected: kind 2 must
    // give type 4 at action 8. Kinds 15, 36 and -1 all end up as type 0, action 0, and still make
    // a sprite.
    int kind, type, action;
  } cases[] = {{0, 2, 0},    {1, 3, 0},   {2, 4, 8},  {14, 18, 0}, {15, 0, 0},
               {31, 26, 10}, {35, 27, 0}, {36, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    const size_t before = Count();
    CAttachedSprite* sprite = m_mode.MakeAttachedSprite(c.kind, &at, 77);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Count(), before + 1);
    EXPECT_EQ(Last<CAttachedSprite>(), sprite);
    EXPECT_EQ(sprite->m_kind, c.type) << c.kind;
    EXPECT_EQ(sprite->m_baseAction, c.action) << c.kind;
    EXPECT_TRUE(sprite->m_isVisible);
  }
}

TEST_F(GameObjectsTest, MessageAndEmotionSprites) {
  const vector3d at{0, 0, 0};
  CAttachedSprite* message = m_mode.MakeMessageSprite(&at, 0x80112233u, 5);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->m_kind, 13);
  EXPECT_EQ(message->m_color, 0x80112233u);
  CAttachedSprite* emotion = m_mode.MakeEmotionSprite(&at, 34, 5);
  ASSERT_NE(emotion, nullptr);
  EXPECT_EQ(emotion->m_kind, 1);
  EXPECT_EQ(emotion->m_stateId, 10000);  // the red, looping emotion
  EXPECT_EQ(emotion->m_baseAction, 10);
  struct Case {
    // Emotion numbers are not action numbers: 10 plays action 12, 14 plays 4 and 35 plays 34. Both
    // 81 and -3 give action 0. Emotion 34 maps to 1000 here, yet the sprite made above starts at
    // base action 10.
    int emotion, action;
  } cases[] = {{0, 0},   {1, 1},     {4, 5},   {10, 12}, {11, 11}, {14, 4}, {15, 15},
               {33, 33}, {34, 1000}, {35, 34}, {80, 79}, {81, 0},  {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(EmotionAction(c.emotion), c.action) << c.emotion;
}

TEST_F(GameObjectsTest, ProjectilesAttackSpritesAndGroundObjects) {
  const vector3d from{0, 0, 0}, to{30, 0, 0};
  size_t before = Count();
  m_mode.SpawnProjectile(&from, 0, 0, 1002);
  EXPECT_EQ(Count(), before);  // no target, nothing made
  // The test adds no actor 4242: the projectile is made from the id alone and keeps it.
  m_mode.SpawnProjectile(&from, 4242, 2.0f, 1410);
  ASSERT_NE(Last<CProjectile>(), nullptr);
  EXPECT_EQ(Last<CProjectile>()->m_targetAid, 4242u);
  EXPECT_FLOAT_EQ(Last<CProjectile>()->m_delay, 2.0f);
  m_mode.SpawnProjectileAtPoint(&from, &to, 0);
  ASSERT_NE(Last<CProjectile>(), nullptr);
  EXPECT_FLOAT_EQ(Last<CProjectile>()->m_targetPos.x, 30.0f);
  m_mode.MakeAttackSprite(4242, 1068, 1.0f);
  ASSERT_NE(Last<CAttackSprite>(), nullptr);
  // The 1.0 passed in comes out as a motion speed of 2.0.
  EXPECT_FLOAT_EQ(Last<CAttackSprite>()->m_motionSpeed, 2.0f);
  before = Count();
  m_mode.AddGroundObj(&to, 36, 0, 0);
  EXPECT_EQ(Count(), before + 2);  // the effect it launched, then the object
  ASSERT_NE(Last<CGroundObj>(), nullptr);
  EXPECT_EQ(Last<CGroundObj>()->m_lifetime, CGroundObj::kDefaultLifetime);
  EXPECT_TRUE(Last<CGroundObj>()->HasEffect(36));
  // A ground skill's effect lasts its own life and ten ticks more.
  ASSERT_NE(g_actorFactory.groundEffect, nullptr);
  g_actorFactory.groundEffect(to.x, to.y, to.z, 30);
  ASSERT_NE(Last<CGroundObj>(), nullptr);
  // With a duration of zero the next check would only prove the ten extra ticks.
  ASSERT_GT(GetEffectDuration(30), 0u);
  EXPECT_EQ(Last<CGroundObj>()->m_lifetime, static_cast<int32_t>(GetEffectDuration(30)) + 10);
}

TEST_F(GameObjectsTest, TheSkillEffectsReachTheStay) {
  CGameActor* player = m_mode.GetWorld()->GetPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(g_skillEffectServices.localPlayer, nullptr);
  SkillEffectActor* local = g_skillEffectServices.localPlayer();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->GetAid(), player->m_aid);
  // An arrow fan: one arrow to the target and one to each of the eight cells around it.
  CActorSkillEffects caster(player), target(player);
  // Counts projectiles alone, so that other objects the skill may add to the world do not disturb
  // the result.
  auto arrows = [&] {
    size_t n = 0;
    for (const auto& object : m_mode.GetWorld()->GetObjects())
      n += dynamic_cast<CProjectile*>(object.get()) != nullptr;
    return n;
  };
  const size_t before = arrows();
  CSession::PlaySkillEffects(47, 1, &caster, &target);
  // One arrow for the target and eight for its neighbours make 9. The difference leaves out
  // projectiles that were there before.
  EXPECT_EQ(arrows() - before, 9u);
}

TEST_F(GameObjectsTest, TheGroundCursorComesWithTheStayAndFollowsTheCursorMessages) {
  CMousePointer* cursor = m_mode.GetGroundCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_FALSE(cursor->m_isVisible);
  // The first two arguments are the x and z of the position, and the third picks the colour.
  m_mode.SendMsg(MM_CURSOR_SET, 5, 7, 1);
  EXPECT_TRUE(cursor->m_isVisible);
  EXPECT_FLOAT_EQ(cursor->m_pos.x, 5);
  EXPECT_FLOAT_EQ(cursor->m_pos.z, 7);
  EXPECT_EQ(cursor->m_color, 0xffff0000u) << "a set flag marks it red";
  m_mode.SendMsg(MM_CURSOR_CLEAR, 0, 0, 0);
  EXPECT_FALSE(cursor->m_isVisible) << "0 ticks hide it at once";

  // Setting the cursor again with the flag at 0 must turn it white, which shows that the red of
  // the first message does not stick.
  m_mode.SendMsg(MM_CURSOR_SET, -12, 30, 0);
  EXPECT_EQ(cursor->m_color, 0xffffffffu);
  EXPECT_FLOAT_EQ(cursor->m_pos.x, -12);
  // The argument is a delay counted in world steps: after the first Process the cursor still
  // shows, after the second it is gone.
  m_mode.SendMsg(MM_CURSOR_CLEAR, 2, 0, 0);
  m_mode.GetWorld()->Process();
  EXPECT_TRUE(cursor->m_isVisible) << "one tick of two";
  m_mode.GetWorld()->Process();
  EXPECT_FALSE(cursor->m_isVisible);
  // The world steps it like any other object and keeps it.
  EXPECT_EQ(m_mode.GetGroundCursor(), cursor);
}

TEST_F(GameObjectsTest, TheSessionFindsTheStaysActorsAndPlayerUntilItEnds) {
  auto* actor = new CGameActor;
  actor->m_aid = 4242;
  actor->m_pos = {10, -2, 30};
  actor->m_option = 0x2;
  actor->m_stateId = 6;
  actor->m_screenX = 120;
  actor->m_zoom = 1.5f;
  m_mode.GetWorld()->AddActor(actor);

  WorldActorInfo info;
  ASSERT_TRUE(g_session.GetActorInWorld(4242, info));
  EXPECT_EQ(info.aid, 4242u);
  EXPECT_FLOAT_EQ(info.pos[2], 30);
  EXPECT_EQ(info.option, 0x2u);
  EXPECT_EQ(info.stateId, 6);
  EXPECT_EQ(info.screenX, 120);
  EXPECT_FLOAT_EQ(info.sizeFactor, 1.5f);
  // An id no actor carries must be reported as false, even though info still holds the previous
  // answer.
  EXPECT_FALSE(g_session.GetActorInWorld(4243, info));
  ASSERT_TRUE(g_session.GetLocalPlayerInWorld(info));
  EXPECT_EQ(info.aid, m_mode.GetWorld()->GetPlayer()->m_aid);

  // Ends the stay early, so both lookups must fail although the same ids were found a moment ago.
  m_mode.OnExit();
  EXPECT_FALSE(g_session.GetActorInWorld(4242, info)) << "no world answers between stays";
  EXPECT_FALSE(g_session.GetLocalPlayerInWorld(info));
  m_mode.OnInit("sample_port.rsw");  // for the fixture's own end
}

TEST_F(GameObjectsTest, ADyingActorLeavesItsFadingLastFrameWhereItStood) {
  // This actor lives on the stack and is never added to the world, so the one new object counted
  // below can only be the corpse.
  CGameActor actor;
  actor.m_pos = {12, 0, 34};
  actor.m_baseAction = 64;
  actor.m_curMotion = 2;
  actor.m_roty = 90;
  const size_t before = Count();
  actor.LeaveCorpse();
  ASSERT_EQ(Count(), before + 1);
  auto* corpse = Last<CFadeOutSprite>();
  ASSERT_NE(corpse, nullptr);
  EXPECT_FLOAT_EQ(corpse->m_pos.z, 34);
  EXPECT_EQ(corpse->m_baseAction, 64);
  EXPECT_FLOAT_EQ(corpse->m_roty, 90);
  EXPECT_EQ(corpse->m_isLying, 1);
}

}  // namespace
