// Attached sprites on a scripted clock: following, carts, rising marks, numbers, owners leaving, the falcon's
// flight.
#include "support/ObjectWatch.h"
#include "support/ScopedGlobals.h"
#include "world/ActorMsgIds.h"
#include "world/AttachedSprite.h"
#include "world/GameActor.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An owner that keeps its attached sprites as actors do: it tells them when it
// goes and forgets those that go first.
class OwningActor : public CGameActor {
 public:
  ~OwningActor() override {
    for (CGameObject* o : m_attached) o->SendMsg(this, AM_OWNER_GONE, 0, 0, 0);
  }
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override {
    if (msg == AM_DETACH) std::erase(m_attached, sender);
    return CGameActor::SendMsg(sender, msg, p1, p2, p3);
  }
  std::vector<CGameObject*> m_attached;
};

class AttachedSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScene(&m_world, nullptr);
    m_owner = new OwningActor;
    m_owner->m_aid = 9;
    m_owner->m_pos = {50, 0, 50};
    m_world.AddActor(m_owner);
  }
  void TearDown() override { SetScene(nullptr, nullptr); }

  // A sprite of the given type started at `at` and attached to the owner, as the factory and the actor do;
  // followed from then on (see Alive).
  qeltest::ObjectWatcher::Watched<CAttachedSprite> Make(int type, vector3d at, int action = 0) {
    auto* sprite = new CAttachedSprite;
    m_world.AddObject(sprite);
    sprite->SendMsg(nullptr, AM_SET_KIND, m_owner->m_aid, type, 0);
    sprite->SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&at), 0, action);
    sprite->SendMsg(m_owner, AM_ATTACH_OWNER, 0, 0, 0);
    m_owner->m_attached.push_back(sprite);
    return m_watcher.Watch(sprite);
  }
  // Whether the world still holds the sprite, never a newcomer in the block of one that has ended.
  bool Alive(const qeltest::ObjectWatcher::Watched<CAttachedSprite>& sprite) const {
    return m_watcher.Alive(sprite, m_world);
  }
  // One logic tick of 16 ms.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      m_clock.Advance(16);
      m_world.Process();
    }
  }

  plat::ScriptedClock m_clock{5000};
  qeltest::ScopedClock m_scopedClock{m_clock};
  qeltest::ObjectWatcher m_watcher;
  CWorld m_world;
  OwningActor* m_owner = nullptr;
};

TEST_F(AttachedSpriteTest, MarksFollowTheirOwnerRaised) {
  CAttachedSprite* status = Make(4, {0, 0, 0});  // a status icon 15 above
  CAttachedSprite* ring = Make(5, {0, 0, 0});    // at the owner's feet
  m_owner->m_pos = {70, -2, 30};
  Tick();
  EXPECT_FLOAT_EQ(status->m_pos.x, 70);
  EXPECT_FLOAT_EQ(status->m_pos.y, -17);
  EXPECT_FLOAT_EQ(ring->m_pos.z, 30);
  EXPECT_FLOAT_EQ(ring->m_pos.y, -2);
  EXPECT_EQ(status->m_color >> 24, 127u);  // kind 4 is a translucent red
}

TEST_F(AttachedSpriteTest, CartIsPulledToFiveUnitsAndCountsItsWalk) {
  CAttachedSprite* cart = Make(3, {0, 0, 0});
  // Placed 5 behind an owner facing 0.
  EXPECT_FLOAT_EQ(cart->m_pos.x, 50);
  EXPECT_FLOAT_EQ(cart->m_pos.z, 55);
  Tick();
  EXPECT_FLOAT_EQ(cart->m_walked, 0);  // within 5: it stays
  m_owner->m_pos = {50, 0, 40};
  Tick();
  EXPECT_NEAR(cart->GetDistance(50, 40), 5.0f, 1e-3);
  EXPECT_NEAR(cart->m_walked, 10.0f, 1e-3);
  EXPECT_NEAR(cart->m_roty, 0.0f, 0.01f);  // it faces the owner, toward smaller z
}

TEST_F(AttachedSpriteTest, RisingMarkFadesAndEndsAfter80Units) {
  const auto mark = Make(13, {0, 0, 0});
  EXPECT_FLOAT_EQ(mark->m_baseY, -12);
  Tick();
  m_clock.Advance(24 * 10 - 16);
  m_world.Process();
  EXPECT_NEAR(mark->m_pos.y, -12 - 0.54f * 10, 0.05f);
  EXPECT_EQ(mark->m_color >> 24, 220u);
  m_clock.Advance(24 * 70 - 1);
  m_world.Process();
  EXPECT_TRUE(Alive(mark));
  m_clock.Advance(30);
  m_world.Process();
  EXPECT_FALSE(Alive(mark));
}

TEST_F(AttachedSpriteTest, OwnerLeavingEndsMarksButNotNumbers) {
  const auto mvp = Make(2, {0, 0, 0});
  const auto number = Make(14, {0, 0, 0});
  const vector3d at{50, 0, 50};
  number->SendMsg(nullptr, AM_SET_DIGIT, reinterpret_cast<intptr_t>(&at), 12, 6);
  EXPECT_EQ(number->m_curMotion, 0);  // digits outside 0 to 9 show 0
  EXPECT_EQ(number->m_xOffset, 6);
  m_world.RemoveActor(m_owner->m_aid);  // the owner tells both it is gone
  Tick();
  EXPECT_FALSE(Alive(mvp));
  ASSERT_TRUE(Alive(number));
  const float y0 = number->m_pos.y;
  Tick(20);
  EXPECT_LT(number->m_pos.y, y0);  // rising without its owner
  m_clock.Advance(24 * 71);
  m_world.Process();
  EXPECT_FALSE(Alive(number));
}

TEST_F(AttachedSpriteTest, FalconFliesOutFor35TicksThenStaysAndReturns) {
  const auto falcon = Make(18, {0, 0, 0});
  const vector3d target{150, -20, 50};
  falcon->SendMsg(nullptr, AM_MARK_GOTO, reinterpret_cast<intptr_t>(&target), 0, 0);
  EXPECT_TRUE(falcon->m_isFlying);
  const float x0 = falcon->m_pos.x;
  Tick(10);
  EXPECT_NEAR(falcon->m_pos.x - x0, 10 * (150 - x0) * 0.1f, 0.01f);
  Tick(30);
  ASSERT_TRUE(Alive(falcon));
  EXPECT_FALSE(falcon->m_isFlying);
  const vector3d stopped = falcon->m_pos;
  Tick();
  // Back on the ground side of the flight it glides home 4 % a tick.
  EXPECT_NEAR(falcon->m_pos.x, stopped.x + (50 - stopped.x) * 0.04f, 0.01f);
  EXPECT_EQ(falcon->m_curMotion, 8);
}

TEST_F(AttachedSpriteTest, EndMessageDeletesTheSprite) {
  const auto mark = Make(12, {0, 0, 0});
  mark->SendMsg(nullptr, AM_REMOVE_SELF, 0, 0, 0);
  Tick();
  EXPECT_FALSE(Alive(mark));
}

}  // namespace
