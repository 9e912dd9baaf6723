// Skill-use notices through the real loop: damage skills reaching their targets in all three layouts, the
// wide layout's own echo dropped, ground skills with their projectiles, and the skills without damage by
// their table: sounds, effects, removals, the amount's clamp, the shout and the turn without success.
#include "ZonePacketFixture.h"
#include "ZoneSkills.h"
#include "world/Projectile.h"

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;

constexpr uint32_t kMonster = 110001, kOther = 2000150;

class SkillNoticesTest : public ZonePacketTest {
 protected:
  void EnterPc(uint32_t aid, int x, int y) {
    ZoneActor a;
    a.aid = aid;
    a.job = 1;
    a.x = x, a.y = y;
    Play(reply::ActorStandEntry(a));
  }
  size_t Projectiles() const {
    size_t n = 0;
    for (const auto& object : World()->GetObjects()) n += dynamic_cast<CProjectile*>(object.get()) != nullptr;
    return n;
  }
};

TEST_F(SkillNoticesTest, DamageSkillsQueueTheirHitsOnTheTargetInEveryLayout) {
  EnterMonster(kMonster, 1002);
  const uint32_t t = g_session.GetServerTime();
  Play(reply::SkillDamage(19, kPlayer, kMonster, t, 400, 300, 45, 3, 1, 6));
  EXPECT_GT(Actor(kMonster)->GetHitQueueCount(), 0u);
  Play(reply::SkillDamagePos(19, kPlayer, kMonster, t, 400, 300, kCellX + 4, kCellY, 45, 3, 1, 6));
  Play(reply::SkillDamageWide(19, kPlayer, kMonster, t, 400, 300, 100000, 3, 2, 8));
  EXPECT_GE(Actor(kMonster)->GetHitQueueCount(), 3u);
  // The wide layout's echo of skill 2242 on the own character is dropped whole.
  const size_t before = Player()->GetHitQueueCount();
  Play(reply::SkillDamageWide(2242, kMonster, kPlayer, t, 400, 300, 10, 1, 1, 6));
  EXPECT_EQ(Player()->GetHitQueueCount(), before);
  // A source that is a skill unit passes the action to the unit; an unknown one to no one.
  Play(reply::SkillDamage(19, 424242, kMonster, t, 400, 300, 45, 3, 1, 6));
}

TEST_F(SkillNoticesTest, TheWideLayoutsOwnEffectsLandOnTheTarget) {
  EnterMonster(kMonster, 1002);
  const uint32_t t = g_session.GetServerTime();
  Play({reply::SkillDamageWide(2254, kPlayer, kMonster, t, 400, 300, 10, 1, 1, 6),
        reply::SkillDamageWide(2213, kPlayer, kMonster, t, 400, 300, 10, 1, 1, 6),
        reply::SkillDamageWide(2238, 999, kMonster, t, 400, 300, 10, 1, 1, 6)});
  EXPECT_EQ(CountEffects(Actor(kMonster), 135), 1);
  EXPECT_EQ(CountEffects(Actor(kMonster), 92), 1);
  EXPECT_EQ(CountEffects(Actor(kMonster), 146), 1) << "any source, even an unknown one";
}

TEST_F(SkillNoticesTest, GroundSkill47ThrowsNineProjectiles) {
  const size_t before = Projectiles();
  Play(reply::GroundSkill(47, kPlayer, 3, kCellX + 3, kCellY + 3, g_session.GetServerTime()));
  EXPECT_EQ(Projectiles() - before, 9u);
}

TEST_F(SkillNoticesTest, SkillsWithoutDamagePlayTheirRowsOnlyOnSuccess) {
  EnterPc(kOther, kCellX + 2, kCellY);
  struct Case {
    uint16_t skill;
    int16_t amount;
    uint32_t target, source;
    uint8_t success;
    uint32_t on;
    int effect, count;
  };
  const std::vector<Case> cases = {
      {2013, 1, kOther, kPlayer, 1, kPlayer, 538, 1},  // on the user
      {2292, 1, kOther, kPlayer, 1, kOther, 813, 1},   // on the target
      {2292, 1, kOther, kPlayer, 0, kOther, 813, 1},   // no success: nothing more
      {434, 1, kOther, kPlayer, 1, kOther, 543, 1},    // the earlier one removed first
      {434, 1, kOther, kPlayer, 1, kOther, 543, 1},
      {425, 25, kOther, kPlayer, 1, kPlayer, 476, 1},  // the amount clamped to 10: element 466 + 10
      {425, 3, kOther, kPlayer, 1, kPlayer, 461, 1},   // every 461 removed, one launched
      {2304, 1, kOther, kPlayer, 1, kOther, 183, 0},   // a row without a step
  };
  for (const Case& c : cases) {
    Play(reply::SkillNoDamage(c.skill, c.amount, c.target, c.source, c.success));
    const CGameActor* actor = c.on == kPlayer ? Player() : Actor(c.on);
    EXPECT_EQ(CountEffects(actor, c.effect), c.count) << c.skill;
  }
  // The shout and the turn come without success too.
  Player()->m_roty = 0;
  Play(reply::SkillNoDamage(2292, 1, kOther, kPlayer, 0));
  EXPECT_NE(Player()->m_roty, 0.0f) << "turned toward the target";
  // Skill 9 is not capped at 10.
  EXPECT_NO_FATAL_FAILURE(Play(reply::SkillNoDamage(9, 300, kOther, kPlayer, 1)));
}

TEST_F(SkillNoticesTest, TheRingOfTenCirclesItsUser) {
  Play(reply::SkillNoDamage(2204, 1, kPlayer, kPlayer, 1));
  EXPECT_EQ(CountEffects(Player(), 801), 10);
  for (const CEffect* e : Player()->m_effectList) {
    if (e->GetEffectId() != 801) continue;
    const float r2 = e->m_launchOffset.x * e->m_launchOffset.x + e->m_launchOffset.z * e->m_launchOffset.z;
    EXPECT_NEAR(r2, 6400.0f, 2.0f);
  }
}

}  // namespace
