// Skills seen on actors: the hit records a skill sends, the caster's pose and effects, and the ground skills.
#include "GameActorFixture.h"
#include "app/ClientInfo.h"
#include "session/SessionServices.h"

#include <array>

using namespace gameactortest;

namespace {

constexpr uint32_t kCaster = 5000, kTarget = 5001;

// Gives the first effect with the id in list order, or null, so callers assert on the result
// before they read it.
const CEffect* FindEffect(const CGameActor& actor, int id) {
  for (const CEffect* effect : actor.m_effectList)
    if (effect->m_effectId == id) return effect;
  return nullptr;
}

struct GroundMade {
  float x, y, z;
  int effect;
};
// RecordGround is a plain function with no object of its own, so it finds the running test's list
// through this pointer, which is null between tests.
std::vector<GroundMade>* g_ground = nullptr;
void RecordGround(float x, float y, float z, int effect) { g_ground->push_back({x, y, z, effect}); }

class GameActorSkillTest : public GameActorTest {
 protected:
  void SetUp() override {
    GameActorTest::SetUp();
    g_session.BuildSkillRecords();
    g_ground = &m_ground;
    // The base TearDown resets the whole factory, so this entry needs no reset here.
    g_actorFactory.groundEffect = RecordGround;
  }
  void TearDown() override {
    // The session is global and outlives the test, so delays reported for these ids would reach
    // the next one.
    g_session.m_actorValues.clear();
    g_ground = nullptr;
    GameActorTest::TearDown();
  }
  // A skill aimed at an actor: skill, damage, action type, target, level, hit count.
  static void Cast(CGameActor* caster, int skill, int damage, int type, uint32_t target, int level,
                   int count) {
    // The last four entries are the same for every cast, so the cases differ only by the
    // arguments. The record need only live through the SendMsg call.
    const int32_t record[11] = {skill, damage, type, static_cast<int32_t>(target), 0, level, count, -1,
                                -1,    432,    288};
    caster->SendMsg(nullptr, AM_SKILL_ACTION, reinterpret_cast<intptr_t>(record), 0, 0);
  }
  static void CastOnCell(CGameActor* caster, int skill, int x, int y, int level) {
    const int32_t record[5] = {skill, 0, x, y, level};
    caster->SendMsg(nullptr, AM_GROUND_SKILL, reinterpret_cast<intptr_t>(record), 0, 0);
  }
  std::vector<GroundMade> m_ground;
};

}  // namespace

TEST_F(GameActorSkillTest, HitRecordsBySkill) {
  struct Case {
    const char* name;
    int skill, damage, type, level, count;
    // One entry per expected hit record, in queue order.
    std::vector<int> displays, values;
    int effect1, effect2;  // of the first record
  };
  // The damage is the total of all hits, and where the value is a number to show it is a running
  // sum: 300 in 3 hits gives 100, 200, 300. Other display ids carry something else, as the
  // critical hit does with value 1 for 50 damage. In the shield cases only the damage differs, and
  // it moves the effect from effect1 to effect2.
  const Case cases[] = {
      {"a critical skill turns its hit critical", 170, 50, 6, 1, 1, {AM_HIT_CRITICAL}, {1}, 0, -1},
      {"the level picks the hit effect", 171, 50, 6, 3, 1, {AM_SKILL_HIT6}, {3}, 0, 188},
      {"a bolt flashes with its own effect", 14, 50, 6, 1, 1, {AM_SKILL_HIT6}, {1}, 51, -1},
      {"a shield hit with damage", 54, 100, 6, 1, 1, {AM_SKILL_HIT6}, {1}, 152, -1},
      {"a shield hit without damage", 54, 0, 6, 1, 1, {AM_SKILL_HIT6}, {1}, 0, 140},
      {"blue numbers",
       413,
       300,
       8,
       1,
       3,
       {AM_HIT_BLUEMSG, AM_HIT_BLUEMSG2, AM_HIT_BLUEMSG2},
       {100, 200, 300},
       -1,
       -1},
      {"a combo's totals", 273, 90, 6, 1, 1, {AM_HIT_TOTAL}, {90}, 0, 1},
      {"a spinning combo",
       272,
       300,
       8,
       1,
       3,
       {AM_HIT_TOTAL, AM_HIT_TOTAL, AM_HIT_TOTAL},
       {100, 200, 300},
       0,
       122},
      {"type 9 endures", 5, 30, 9, 1, 1, {AM_HIT_ENDURE}, {1}, 0, 1},
  };
  for (const Case& c : cases) {
    CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
    CGameActor* target = Spawn(kTarget, 1002, 12, 10);
    Cast(caster, c.skill, c.damage, c.type, kTarget, c.level, c.count);
    std::vector<int> displays, values;
    // No tick has run since the cast, so the queue still holds every record.
    for (const HitRecord& hit : target->m_hitQueue) {
      displays.push_back(hit.displayId);
      values.push_back(hit.value);
    }
    EXPECT_EQ(displays, c.displays) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
    // The comparisons above do not stop the test, so an empty queue must be kept from the indexing
    // below.
    if (!target->m_hitQueue.empty()) {
      EXPECT_EQ(target->m_hitQueue[0].effect1, c.effect1) << c.name;
      EXPECT_EQ(target->m_hitQueue[0].effect2, c.effect2) << c.name;
      // Only the spinning combo repeats its effect on later hits; the blue numbers have -1 there.
      for (size_t i = 1; i < target->m_hitQueue.size(); ++i)
        EXPECT_EQ(target->m_hitQueue[i].effect2, c.skill == 272 ? 122 : -1) << c.name;
    }
    // Each case spawns the same two ids again, so the actors of this one must go first.
    m_world.ClearAll();
  }
}

TEST_F(GameActorSkillTest, SomeSkillsLandLater) {
  // Returns the due time of the first hit, or 0 if none was queued. The clock stands still between
  // calls, so the difference of two results is purely the difference in the skills' delays.
  auto due = [&](int skill) {
    CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
    CGameActor* target = Spawn(kTarget, 1002, 12, 10);
    Cast(caster, skill, 10, 6, kTarget, 1, 1);
    const uint32_t time = target->m_hitQueue.empty() ? 0 : target->m_hitQueue[0].dueTime;
    m_world.ClearAll();
    return time;
  };
  const uint32_t plain = due(1);
  // With 0 here the unsigned differences below would mean nothing.
  ASSERT_NE(plain, 0u);
  EXPECT_EQ(due(77) - plain, 500u);
  // These two are compared with each other and not with the plain skill, so only the gap between
  // them is fixed.
  EXPECT_EQ(due(415) - due(413), 300u);
}

TEST_F(GameActorSkillTest, EveryFurtherHitOfAFlurryStrikesAgainOnTheCaster) {
  CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
  CGameActor* target = Spawn(kTarget, 1002, 12, 10);
  Cast(caster, 136, 800, 8, kTarget, 5, 8);
  // Eight blows on the target leave seven records on the caster, as the first blow has none there.
  // The sizes are asserted because the loop indexes both queues.
  ASSERT_EQ(target->m_hitQueue.size(), 8u);
  ASSERT_EQ(caster->m_hitQueue.size(), 7u);
  // Caster record i belongs to target blow i + 1 and falls due with it, so each repeated pose
  // meets its blow. Blows are 200 ms apart, which puts the last one 1400 ms after the first.
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(caster->m_hitQueue[i].displayId, AM_ATTACK_POSE);
    EXPECT_EQ(caster->m_hitQueue[i].effect2, 122);
    EXPECT_EQ(caster->m_hitQueue[i].dueTime, target->m_hitQueue[i + 1].dueTime);
    EXPECT_EQ(target->m_hitQueue[i + 1].dueTime - target->m_hitQueue[i].dueTime, 200u);
  }
  EXPECT_EQ(target->m_hitQueue[6].effect1, 0);
  EXPECT_EQ(target->m_hitQueue[7].effect1, 1);  // the last blow flashes
  // The last record carries the full sum, 8 blows of 100.
  EXPECT_EQ(target->m_hitQueue[7].value, 800);
  // The caster's own pose records are shown as attack poses when due.
  Run(2000);
  EXPECT_TRUE(caster->m_hitQueue.empty());
  EXPECT_TRUE(target->m_hitQueue.empty());
}

TEST_F(GameActorSkillTest, CasterPoses) {
  struct Case {
    int skill;
    int step, action, first, last;
    int64_t duration;  // -1: the combo delay
    int poseAfterWalk;
    // Only the presence of these ids is checked; an empty list does not claim that the actor has
    // no effects.
    std::vector<int> casterEffects, targetEffects;
  };
  // The actions 88 and 96 are the starts of groups 11 and 12. The last frame of each range is also
  // the frame expected to be held afterwards.
  const Case cases[] = {
      {263, 4, 88, 0, 7, -1, 0, {}, {}},         {266, 10, 96, 3, 4, 1100, 0, {}, {}},
      {271, 4, 88, 0, 7, 3500, 1, {}, {}},       {272, 10, 96, 5, 5, -1, 0, {263}, {262, 273}},
      {273, 6, 96, 1, 2, -1, 0, {263, 330}, {}}, {370, 10, 96, 3, 4, 1, 0, {}, {376}},
      {371, 6, 96, 4, 4, -1, 0, {377, 263}, {}},
  };
  for (const Case& c : cases) {
    CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
    CGameActor* target = Spawn(kTarget, 1002, 12, 10);
    // The zone server reports the delay of the next combo step for the caster.
    g_session.SetActorValue(caster->m_aid, 700);
    Cast(caster, c.skill, 10, 6, kTarget, 1, 1);
    EXPECT_EQ(caster->m_forceStep, c.step) << c.skill;
    EXPECT_EQ(caster->m_forceAction, c.action) << c.skill;
    EXPECT_EQ(caster->m_forceFirst, c.first) << c.skill;
    EXPECT_EQ(caster->m_forceLast, c.last) << c.skill;
    EXPECT_EQ(caster->m_holdAction, c.action) << c.skill;
    EXPECT_EQ(caster->m_holdFrame, c.last) << c.skill;
    // The end time is absolute, so the clock is subtracted to get the length. A row with -1
    // expects the 700 ms set above, while the others keep their own length even though that delay
    // was reported.
    EXPECT_EQ(caster->m_forceEndTime - m_clock.NowMs(),
              static_cast<uint32_t>(c.duration < 0 ? 700 : c.duration))
        << c.skill;
    EXPECT_EQ(caster->m_poseAfterWalk, c.poseAfterWalk) << c.skill;
    for (int id : c.casterEffects) EXPECT_TRUE(caster->HasEffect(id)) << c.skill << " caster " << id;
    for (int id : c.targetEffects) EXPECT_TRUE(target->HasEffect(id)) << c.skill << " target " << id;
    m_world.ClearAll();
    // The values are kept by actor id in the session and survive ClearAll. Without this the cast
    // after the loop would still find 700 for kCaster.
    g_session.m_actorValues.clear();
  }
  // Without a reported delay the combo pose ends at once.
  CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
  Spawn(kTarget, 1002, 12, 10);
  Cast(caster, 263, 10, 6, kTarget, 1, 1);
  // The end lies one millisecond in the past, 99999 on a clock still at 100000, so the pose is
  // already over.
  EXPECT_EQ(caster->m_forceEndTime, m_clock.NowMs() - 1);
}

TEST_F(GameActorSkillTest, CastAndShotEffectsAndTheSkillsOwnEffects) {
  CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
  CGameActor* target = Spawn(kTarget, 1002, 12, 10);
  Cast(caster, 84, 300, 8, kTarget, 1, 3);
  // The cast effect with the hit count, the shot effect aimed at the target, and the skill's own second one.
  const CEffect* cast = FindEffect(*caster, 12);
  ASSERT_NE(cast, nullptr);
  // The effect's level holds the hit count 3, not the skill level, which is 1 here.
  EXPECT_EQ(cast->m_level, 3);
  int shots = 0;
  for (const CEffect* effect : caster->m_effectList) {
    if (effect->m_effectId != 93) continue;
    ++shots;
    // For an aimed effect the launch offset holds the target's world position, not a distance from
    // the caster.
    EXPECT_FLOAT_EQ(effect->m_launchOffset.x, target->m_pos.x);
    EXPECT_FLOAT_EQ(effect->m_launchOffset.z, target->m_pos.z);
  }
  // Two for a cast of three hits, so shots are not launched once per hit.
  EXPECT_EQ(shots, 2);
  // This ends the actors and their effects, so the pointers above must not be used until they are
  // set again.
  m_world.ClearAll();

  // A bolt shows no cast effect; its own effect lands on the target with the count.
  caster = Spawn(kCaster, 1002, 10, 10);
  target = Spawn(kTarget, 1002, 12, 10);
  Cast(caster, 14, 300, 8, kTarget, 1, 3);
  EXPECT_EQ(FindEffect(*caster, 12), nullptr);
  const CEffect* bolt = FindEffect(*target, 26);
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->m_level, 3);
}

TEST_F(GameActorSkillTest, TheFalconFliesToTheTargetOfItsOwnersSkill) {
  CGameActor* caster = Spawn(kCaster, 11, 10, 10);
  CGameActor* target = Spawn(kTarget, 1002, 12, 10);
  caster->m_markSlots[CGameActor::kSlotBird] = MakeMark(*caster, 23);
  // MakeMark has just appended its record, so the last index is the bird's. It is kept because the
  // casts may append more records after it.
  const size_t bird = m_made.size() - 1;
  Cast(caster, 129, 100, 6, kTarget, 1, 1);
  ASSERT_EQ(m_made[bird].kind, 23);
  // The whole list is compared, so any further message to the bird would fail the test too.
  EXPECT_EQ(m_made[bird].messages, std::vector<int>{AM_MARK_GOTO});
  EXPECT_EQ(target->m_hitQueue.size(), 1u);
  // Aimed at the caster itself, the falcon stays.
  Cast(caster, 129, 100, 6, kCaster, 1, 1);
  // The count is still the one from the first cast.
  EXPECT_EQ(m_made[bird].messages.size(), 1u);
}

TEST_F(GameActorSkillTest, GroundSkills) {
  struct Case {
    const char* name;
    int skill, level;
    bool guildWar;
    std::vector<int> ground;
  };
  // Skill 478 picks its effect by level: 5, 7 and 10 give 497, 498 and 499. An empty list means
  // that no ground effect may be made at all.
  const Case cases[] = {
      {"a wall of fire", 21, 1, false, {30}},
      {"a storm", 89, 1, false, {89}},
      {"a storm on a guild-war map", 89, 1, true, {708}},
      {"a low-level snare", 478, 5, false, {497}},
      {"a mid-level snare", 478, 7, false, {498}},
      {"a high-level snare", 478, 10, false, {499}},
      {"a fire wall with its sound", 483, 1, false, {223}},
      {"a sound only", 484, 1, false, {}},
      {"nothing for an unlisted skill", 9999, 1, false, {}},
  };
  // The service type is a global that the fixture does not reset, so it is held at 0 for the cases
  // and put back by hand at the end.
  const int service = g_serviceType;
  g_serviceType = 0;
  for (const Case& c : cases) {
    // The recorded effects belong to the test and not to the world, so ClearAll leaves them.
    m_ground.clear();
    // Flag 1 marks the guild-war map and has to be set before the cast, which chooses between
    // effects 89 and 708 by it.
    m_world.m_mapTypeFlags.flag[1] = c.guildWar ? 1 : 0;
    CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
    CastOnCell(caster, c.skill, 14, 10, c.level);
    std::vector<int> made;
    for (const GroundMade& g : m_ground) made.push_back(g.effect);
    EXPECT_EQ(made, c.ground) << c.name;
    // The cell (14, 10) lies in the caster's own row on the side of larger x, which is an angle of
    // 90.
    EXPECT_NEAR(caster->m_roty, 90.0f, 0.01f) << c.name;  // turned to the cell
    float x, z;
    CellGrid{}.CellToWorld(14, 10, &x, &z);
    // The effect stands at the middle of the cell, not at the caster.
    for (const GroundMade& g : m_ground) EXPECT_FLOAT_EQ(g.x, x) << c.name;
    m_world.ClearAll();
  }
  g_serviceType = service;
}

TEST_F(GameActorSkillTest, GroundSkillsThatMoveOrAimTheCaster) {
  // A charge: the caster slides to the cell frozen in its strike.
  CGameActor* knight = Spawn(kCaster, 7, 10, 10);
  // Effect 166 is launched only on player characters, so this flag decides whether the dust
  // appears.
  knight->m_isPc = 1;
  CastOnCell(knight, 264, 15, 10, 1);
  EXPECT_TRUE(knight->HasEffect(166));
  // The walk, the pose and the freeze come from the message itself, so they are checked before any
  // tick runs.
  EXPECT_EQ(knight->m_stateId, CGameActor::kWalk);
  EXPECT_EQ(knight->m_baseAction, 80);
  EXPECT_EQ(knight->m_curMotion, 7);
  EXPECT_TRUE(knight->m_isMotionFrozen);
  // These 25 ticks must be enough for the five cells from 10 to 15.
  Run(400);
  EXPECT_EQ(CellX(*knight), 15);
  m_world.ClearAll();

  // A monster charging shows no dust.
  CGameActor* mob = Spawn(kCaster, 1002, 10, 10);
  CastOnCell(mob, 264, 15, 10, 1);
  EXPECT_FALSE(mob->HasEffect(166));
  m_world.ClearAll();

  // An effect on the caster aimed at the cell.
  CGameActor* caster = Spawn(kCaster, 1002, 10, 10);
  CastOnCell(caster, 2260, 14, 12, 1);
  const CEffect* effect = FindEffect(*caster, 791);
  ASSERT_NE(effect, nullptr);
  float x, z;
  CellGrid{}.CellToWorld(14, 12, &x, &z);
  // As with the shots, an aimed effect carries the world position of the cell's middle.
  EXPECT_FLOAT_EQ(effect->m_launchOffset.x, x);
  EXPECT_FLOAT_EQ(effect->m_launchOffset.z, z);
}

namespace {

// Reaches the running test's list in the same way as g_ground.
std::vector<uint32_t>* g_missColors = nullptr;
void RecordMiss(CGameActor&, uint32_t color) { g_missColors->push_back(color); }

}  // namespace

TEST_F(GameActorSkillTest, MissesGuardsAndEffectsAimedBack) {
  std::vector<uint32_t> misses;
  g_missColors = &misses;
  g_actorFactory.messageSprite = RecordMiss;
  // This switch and g_missColors are not reset by the fixture, so the test puts both back at its
  // end.
  g_session.m_bMakeMissEffect = 1;
  m_world.CreatePlayer();
  CLocalPlayer* player = m_world.GetPlayer();
  player->m_aid = g_session.m_accountId;
  // The hit names its attacker by id, so the monster must be in the world for the records below to
  // find it.
  CGameActor* mob = Spawn(kCaster, 1002, 10, 10);
  HitRecord miss;
  miss.displayId = AM_HIT;
  miss.damage = 0;
  miss.attacker = kCaster;
  player->SendMsg(nullptr, AM_HIT, reinterpret_cast<intptr_t>(&miss), 0, 0);
  EXPECT_EQ(misses, std::vector<uint32_t>{0xffffffffu});
  EXPECT_FALSE(player->HasEffect(336));
  // A player under a guarding status blocks the monster's strike visibly instead.
  g_statusChanges.push_back({19, 1});
  player->SendMsg(nullptr, AM_HIT, reinterpret_cast<intptr_t>(&miss), 0, 0);
  // The status list is global and would otherwise stay in force for later hits and tests.
  g_statusChanges.clear();
  EXPECT_TRUE(player->HasEffect(336));
  // Still the single miss of the first strike: the blocked one adds none.
  EXPECT_EQ(misses.size(), 1u);

  // These hit effects fly back at the attacker.
  CGameActor* target = Spawn(kTarget, 1002, 14, 10);
  // The copy keeps kCaster as the attacker, whose position the effect needs.
  HitRecord hit = miss;
  hit.damage = 10;
  hit.effect2 = 216;
  target->SendMsg(nullptr, AM_HIT, reinterpret_cast<intptr_t>(&hit), 0, 0);
  const CEffect* back = FindEffect(*target, 216);
  ASSERT_NE(back, nullptr);
  // The monster stands in cell 10 and the target in cell 14, so the offset cannot be mistaken for
  // the target's own position.
  EXPECT_FLOAT_EQ(back->m_launchOffset.x, mob->m_pos.x);
  EXPECT_FLOAT_EQ(back->m_launchOffset.z, mob->m_pos.z);
  g_missColors = nullptr;
  g_session.m_bMakeMissEffect = 0;
}

TEST_F(GameActorSkillTest, NoNumbersOnGuildWarAndBattlegroundMaps) {
  CGameActor* target = Spawn(kTarget, 1002, 12, 10);
  struct Case {
    int flag;
    // Flags 1 and 2 hide the numbers and 0 and 3 do not; the admin rows repeat the two hiding
    // flags.
    bool admin;  // an account with the feature that shows numbers everywhere
    int digits;
  } cases[] = {{1, false, 0}, {2, false, 0}, {0, false, 3}, {3, false, 3}, {1, true, 3}, {2, true, 3}};
  for (const Case& c : cases) {
    // Digits are counted per case, so the records of the case before must go.
    m_made.clear();
    // All flags are cleared first, so that exactly one is set in each case.
    m_world.m_mapTypeFlags = {};
    m_world.m_mapTypeFlags.flag[c.flag] = 1;
    // The plus turns the lambda into a function pointer, which gives both branches of the
    // conditional a common type.
    g_sessionServices.isAdminId = c.admin ? +[](uint32_t) { return true; } : nullptr;
    // The number 123 has three digits, and each one made is recorded as kind -1, hence the
    // expected 3.
    target->SendMsg(nullptr, AM_NUMBER, 123, 0xffffffff, 14);
    EXPECT_EQ(CountKind(-1), c.digits) << c.flag << " " << c.admin;
  }
  // The services are global and not part of the fixture, so the admin check must not stay behind
  // for other tests.
  g_sessionServices.isAdminId = nullptr;
}
