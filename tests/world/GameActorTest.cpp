// Actors: walking timed paths on a scripted clock, the actor messages, and delayed hits with their numbers.
#include "GameActorFixture.h"
#include "support/ObjectWatch.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace gameactortest;

// The actor keeps two views of where it is. m_cellX takes the goal as soon as AM_MOVE is handled,
// while the CellX helper follows the drawn position, so halfway through the walk they read 14 and
// 12. Code that needs the visible place must not read m_cellX during a walk.
TEST_F(GameActorTest, WalksItsTimedPathOnTheServerClockAndStandsAtTheEnd) {
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  EXPECT_EQ(CellX(*mob), 10);
  // The record starts with the server time at which the walk began, then the start cell, and ends
  // with the goal cell. The message carries only its address, cast to an integer.
  int32_t move[7] = {static_cast<int32_t>(g_session.GetServerTime()), 10, 10, 8, 8, 14, 10};
  mob->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(move), 0, 0);
  EXPECT_EQ(mob->m_stateId, CGameActor::kWalk);
  EXPECT_EQ(mob->m_cellX, 14);
  // Four cells at 100 ms each. The subtraction is done unsigned, as the path's end is an absolute
  // time on the same server clock as the start.
  EXPECT_EQ(mob->m_path.GetEndTime() - static_cast<uint32_t>(move[0]), 400u);
  Run(208);
  EXPECT_EQ(CellX(*mob), 12);  // two cells in about 200 ms
  EXPECT_EQ(mob->m_stateId, CGameActor::kWalk);
  EXPECT_NEAR(mob->m_roty, 90.0f, 0.01f);  // facing +x
  Run(300);
  EXPECT_EQ(mob->m_stateId, CGameActor::kStand);
  float x, z;
  CellGrid{}.CellToWorld(14, 10, &x, &z);
  EXPECT_FLOAT_EQ(mob->m_pos.x, x);
  EXPECT_FLOAT_EQ(mob->m_pos.z, z);
}

TEST_F(GameActorTest, AJumpOfTheClockDuringAWalkEndsOnThePathNotPastIt) {
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  int32_t move[7] = {static_cast<int32_t>(g_session.GetServerTime()), 10, 10, 8, 8, 14, 10};
  mob->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(move), 0, 0);
  Run(208);
  // One tick that comes a day late: the walk ends on its last cell and counts no more than the path.
  m_clock.Advance(24 * 60 * 60 * 1000);
  // Process is called directly so that the whole day reaches the actor in a single step, after
  // half the path has already been walked.
  m_world.Process();
  EXPECT_EQ(mob->m_stateId, CGameActor::kStand);
  EXPECT_EQ(CellX(*mob), 14);
  float x0, x1, z;
  CellGrid{}.CellToWorld(10, 10, &x0, &z);
  CellGrid{}.CellToWorld(14, 10, &x1, &z);
  // The limit is the length of the four-cell path in world units, with 0.01 for float rounding.
  // Distance counted from the elapsed time alone would be far beyond it.
  EXPECT_LE(mob->m_walkDistance, x1 - x0 + 0.01f);
}

TEST_F(GameActorTest, ALateOrImpossibleMoveIsHandledWithoutAWalkFromThePast) {
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  const uint32_t now = g_session.GetServerTime();
  // Sent 10 s ago: the same cells are walked from now at 10/13 of the time per cell.
  int32_t late[7] = {static_cast<int32_t>(now - 10000), 10, 10, 8, 8, 13, 10};
  mob->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(late), 0, 0);
  EXPECT_EQ(mob->m_stateId, CGameActor::kWalk);
  // 100 ms per cell times 10/13 is 76.9, cut to 76 in whole numbers, so three cells take 228 ms.
  // The end is counted from now, not from the old start time in the record.
  EXPECT_EQ(mob->m_path.GetEndTime(), now + 3 * 76u);
  // A speed no real server sends (a malformed status): the late move is still walked, without an overflow.
  mob->SetState(CGameActor::kStand);
  const int32_t speed = mob->m_moveSpeed;
  // Multiplying this by 10 before dividing by 13 gives 13,000,000,000, which does not fit in 32
  // bits. The final 1,000,000,000 per cell does fit.
  mob->m_moveSpeed = 1300000000;
  mob->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(late), 0, 0);
  EXPECT_EQ(mob->m_stateId, CGameActor::kWalk);
  // The normal speed is put back so that the refusals below can only come from the goal.
  mob->m_moveSpeed = speed;
  // Off the map, or farther than a search may go: the actor stands where it is.
  for (int32_t goal : {500, 99}) {
    mob->SetState(CGameActor::kStand);
    // The start time is now, not the late one, which keeps the catch-up rule out of this case.
    int32_t far[7] = {static_cast<int32_t>(now), 10, 10, 8, 8, goal, goal};
    mob->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(far), 0, 0);
    EXPECT_EQ(mob->m_stateId, CGameActor::kStand) << goal;
  }
}

TEST_F(GameActorTest, MessagesWithAnObservableEffect) {
  struct Case {
    const char* name;
    int msg;
    intptr_t p1, p2, p3;
    // The check also receives the fixture, because some messages leave their mark on objects they
    // create and not on the actor; CountKind finds those.
    std::function<bool(CGameActor&, GameActorTest&)> check;
  };
  // Some expected values are derived. The colour parts 10, 20, 30 become 0x0a, 0x14, 0x1e under a
  // full 0xff alpha. The seven-digit 1234567 makes just six digit objects. AM_DIE acts at once
  // here because no hit is queued, and it moves the aid from 5000 to 100000 - 5000 = 95000.
  const Case cases[] = {
      {"settarget", AM_SETTARGET, 77, 0, 0, [](CGameActor& a, auto&) { return a.m_targetAid == 77u; }},
      {"setcell", AM_SETCELL, 20, 30, 0,
       [](CGameActor& a, auto&) { return a.m_cellX == 20 && a.m_cellY == 30 && CellX(a) == 20; }},
      {"item effect", AM_ITEM_EFFECT, 0, 0, 0, [](CGameActor& a, auto&) { return a.HasEffect(7); }},
      {"mvp", AM_MVP_EFFECT, 0, 0, 0, [](CGameActor& a, auto&) { return a.HasEffect(68); }},
      {"guard", AM_GUARD_SHIELD, 0, 0, 0, [](CGameActor& a, auto&) { return a.HasEffect(336); }},
      {"bodystate7", AM_BODYSTATE7_ON, 0, 0, 0, [](CGameActor& a, auto&) { return a.HasEffect(790); }},
      {"force colour", AM_FORCE_COLOR, 10, 20, 30,
       [](CGameActor& a, auto&) { return a.m_isForcedColor && a.m_color == 0xff0a141eu; }},
      {"dead", AM_DEAD, 0, 0, 0, [](CGameActor& a, auto&) { return a.m_stateId == 3 && a.m_isLying; }},
      {"vanish", AM_VANISH, 0, 0, 0,
       [](CGameActor& a, auto&) { return a.m_aid == CGameActor::kNoAid && a.m_fadeEndTime != 0; }},
      {"sleep", AM_SLEEP_ON, 0, 0, 0,
       [](CGameActor& a, GameActorTest& t) { return a.m_stateId == 10 && t.CountKind(7) == 1; }},
      {"curse", AM_CURSE_ON, 0, 0, 0, [](CGameActor& a, GameActorTest& t) { return t.CountKind(6) == 1; }},
      {"critical", AM_CRITICAL_MARK, 0, 0, 0,
       [](CGameActor&, GameActorTest& t) { return t.CountKind(12) == 1; }},
      {"emotion", AM_EMOTION, 5, 0, 0, [](CGameActor&, GameActorTest& t) { return t.CountKind(1005) == 1; }},
      {"castbar", AM_CASTBAR, 1500, 0, 0,
       [](CGameActor& a, auto&) { return a.m_castEndTime - a.m_castStartTime == 1500u; }},
      {"status 87", AM_STATUS, 87, 1, 0, [](CGameActor& a, auto&) { return a.HasEffect(254); }},
      {"status 339 too high", AM_STATUS, 339, 1, 11,
       [](CGameActor& a, auto&) { return a.m_effectList.empty(); }},
      {"status 29", AM_STATUS, 29, 1, 0,
       [](CGameActor& a, auto&) { return a.m_stuck && a.m_isMotionFrozen; }},
      {"die", AM_DIE, 0, 0, 0,
       [](CGameActor& a, auto&) { return a.m_aid == 95000u && a.m_stateId == CGameActor::kDead; }},
      {"attack pose", AM_ATTACK_POSE, 0, 0, 0,
       [](CGameActor& a, auto&) { return a.m_stateId == CGameActor::kAttack && a.m_curMotion == 4; }},
      {"number", AM_NUMBER, 1234567, 0xffffffff, 14,
       [](CGameActor& a, GameActorTest& t) { return t.CountKind(-1) == 6 && a.m_attached.size() == 6; }},
      {"slide", AM_SLIDE, 15, 10, 0,
       [](CGameActor& a, auto&) { return a.m_stateId == CGameActor::kWalk && a.m_keepFacing == 1; }},
  };
  for (const Case& c : cases) {
    // The record of created objects outlives a pass of the loop, so an earlier case's objects
    // would be counted again without this.
    m_made.clear();
    CGameActor* mob = Spawn(5000, 1002, 10, 10);
    mob->SendMsg(nullptr, c.msg, c.p1, c.p2, c.p3);
    EXPECT_TRUE(c.check(*mob, *this)) << c.name;
    // Each pass spawns an actor with aid 5000, so the world is emptied first. The mob pointer must
    // not be used after this.
    m_world.ClearAll();
  }
}

TEST_F(GameActorTest, KeptMarksComeOnceAndGoWithTheirOffMessage) {
  CGameActor* mob = Spawn(5000, 4012, 10, 10);
  mob->m_option = 8 | 128;  // two cart bits select the plain cart
  mob->SendMsg(nullptr, AM_CART_ON, 0, 0, 0);
  mob->SendMsg(nullptr, AM_CART_ON, 0, 0, 0);
  // The second AM_CART_ON adds nothing while the first cart is still kept in its slot.
  EXPECT_EQ(CountKind(1), 1);
  mob->SendMsg(nullptr, AM_FALCON_ON, 0, 0, 0);
  EXPECT_EQ(CountKind(23), 1);
  mob->SendMsg(nullptr, AM_CART_OFF, 0, 0, 0);
  // The cart was the first object created, hence index 0. It is told to remove itself, and the
  // actor clears its slot so that no pointer to it is left behind.
  EXPECT_EQ(m_made[0].messages.back(), AM_REMOVE_SELF);
  EXPECT_EQ(mob->m_markSlots[CGameActor::kSlotCart], nullptr);
  // Hiding removes the aura, showing brings it back only when it was shown.
  mob->SendMsg(nullptr, AM_AURA, 0, 0, 0);
  EXPECT_TRUE(mob->HasEffect(362));
  // The 2 in the second argument hides the body, and the 0 in the later call shows it again.
  mob->SetBodyState(0, 2, 0, false);
  EXPECT_EQ(mob->m_auraMark, 0);
  EXPECT_FALSE(mob->m_isBodyVisible);
  mob->SetBodyState(0, 0, 0, false);
  EXPECT_TRUE(mob->m_isBodyVisible);
  EXPECT_EQ(mob->m_auraMark, 99);
}

TEST_F(GameActorTest, ThePlayersStatusEffectsComeBackFromTheThirdStepOfAMapEntry) {
  g_statusChanges = {{86, 1}};  // shown as effect 203
  // Both values are globals and not part of the fixture, so they are set here and reset at the end
  // to keep this test and later ones independent.
  g_mapEntryCount = 0;
  m_world.CreatePlayer();
  CLocalPlayer* player = m_world.GetPlayer();
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  const int32_t state[4] = {0, 0, 0, 0};
  mob->SendMsg(nullptr, AM_STATECHANGE, reinterpret_cast<intptr_t>(state), 0, 0);
  EXPECT_EQ(g_mapEntryCount, 0);  // another actor's state does not count
  std::vector<std::pair<int, bool>> steps;
  for (int i = 0; i < 4; ++i) {
    player->SendMsg(nullptr, AM_STATECHANGE, reinterpret_cast<intptr_t>(state), 0, 0);
    // Recorded before the effect is stopped, so each pair holds the count after the message and
    // whether that same message showed the effect.
    steps.emplace_back(g_mapEntryCount, player->HasEffect(203));
    // Stopping the effect after each step makes the next reading depend on that step alone.
    // Without it the fourth step would still see the effect of the third.
    player->SendMsg(nullptr, AM_EFFECT_STOP_ID, 203, 0, 0);
  }
  // The step that finds the count at 2 shows them; the count stops at 3.
  EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}, {3, false}}));
  // A player placed from then on shows them at once.
  m_world.ClearAll();
  // The count is still 3 here, which is what lets the new player show the effect without any state
  // message. The old player pointer is no longer used after the world was cleared.
  m_world.CreatePlayer();
  EXPECT_TRUE(m_world.GetPlayer()->HasEffect(203));
  g_statusChanges.clear();
  g_mapEntryCount = 0;
}

TEST_F(GameActorTest, MultiHitsQueueWithTotalsAndShowWhenDue) {
  CGameActor* attacker = Spawn(5000, 1002, 10, 10);
  CGameActor* target = Spawn(5001, 1002, 12, 10);
  // Entry 0 is the damage, entry 1 that of the second hand, entry 3 the target's aid and entry 5
  // the number of hits. 100 over 3 hits gives 33 each in whole numbers; the remainder is dropped,
  // so the last total is 99 and not 100.
  const int32_t action[10] = {100, 0, 8, 5001, 0, 3, -1, -1, 432, 288};
  attacker->SendMsg(nullptr, AM_ACTION, reinterpret_cast<intptr_t>(action), 0, 0);
  EXPECT_EQ(attacker->m_stateId, CGameActor::kAttack);
  // An assertion that stops the test, since the lines below index three entries.
  ASSERT_EQ(target->GetHitQueueCount(), 3u);
  std::vector<uint32_t> due;
  std::vector<int> totals;
  for (const HitRecord& hit : target->m_hitQueue) {
    due.push_back(hit.dueTime);
    totals.push_back(hit.value);
    EXPECT_EQ(hit.displayId, AM_HIT_TOTAL);
    EXPECT_EQ(hit.damage, 33);
  }
  // The first hit falls on the "atk" frame (2) at 24 ms per frame.
  EXPECT_EQ(due[0], 100000u + 48u);
  EXPECT_EQ(due[1] - due[0], 200u);
  EXPECT_EQ(due[2] - due[0], 400u);
  EXPECT_EQ(totals, (std::vector<int>{33, 66, 99}));
  m_made.clear();
  // 64 ms passes the first hit at 48 ms but not the second at 248 ms. The later 400 ms brings the
  // clock to 464, past the last hit at 448 ms.
  Run(64);
  EXPECT_EQ(target->GetHitQueueCount(), 2u);
  EXPECT_EQ(target->m_stateId, CGameActor::kHurt);
  EXPECT_EQ(CountKind(-1), 4);  // "33" in white and the total "33" in yellow
  Run(400);
  EXPECT_EQ(target->GetHitQueueCount(), 0u);
}

TEST_F(GameActorTest, DeathWaitsForTheQueuedHits) {
  qeltest::ObjectWatcher watcher;
  CGameActor* target = Spawn(5001, 1002, 12, 10);
  // The target is destroyed before the test ends, so its end is asked of the watcher and never
  // read through the raw pointer.
  const auto watched = watcher.Watch(target);
  HitRecord hit;
  hit.displayId = AM_HIT;
  hit.damage = 10;
  hit.dueTime = 100100;
  hit.effect2 = -2;
  target->SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<intptr_t>(&hit), 0, 0);
  hit.dueTime = 100300;
  target->SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<intptr_t>(&hit), 0, 0);
  target->SendMsg(nullptr, AM_DIE, 0, 0, 0);
  EXPECT_NE(target->m_stateId, CGameActor::kDead);
  // The aid changes as soon as AM_DIE arrives, even though the dead state waits for the hits. This
  // 100000 belongs to the aid rule and has nothing to do with the clock's start.
  EXPECT_EQ(target->m_aid, 100000u - 5001u);
  Run(160);
  EXPECT_NE(target->m_stateId, CGameActor::kDead);  // the first hit leaves one queued
  // The clock is now 310 ms on, past the second hit at 300 ms. With the queue empty, the held-back
  // death can begin.
  Run(150);
  EXPECT_EQ(target->m_stateId, CGameActor::kDead);
  // Once the body has fallen the creature leaves the world.
  Run(1000);
  EXPECT_FALSE(watcher.Alive(watched, m_world));
}

TEST_F(GameActorTest, HealingShowsItsNumberWithoutTheHurtState) {
  CGameActor* target = Spawn(5001, 1002, 12, 10);
  HitRecord hit;
  hit.displayId = AM_HIT;
  hit.damage = -50;
  // AM_HIT is handled at once, without the queue. A negative damage means healing, so -50 shows
  // the two digits of 50.
  target->SendMsg(nullptr, AM_HIT, reinterpret_cast<intptr_t>(&hit), 0, 0);
  EXPECT_EQ(target->m_stateId, CGameActor::kStand);
  ASSERT_EQ(CountKind(-1), 2);
  // The floating heal style (114) in green, so the digits show.
  EXPECT_EQ(m_made[0].values[0], 5001);  // AM_SET_KIND: owner and kind
  EXPECT_EQ(m_made[0].values[1], 114);
  // The attached list is typed by the base class and static_cast checks nothing, so this loop
  // relies on everything attached being a digit.
  for (CGameObject* digit : target->m_attached)
    EXPECT_EQ(static_cast<CRenderObject*>(digit)->m_color, 0xff00ff00u);
}

TEST_F(GameActorTest, DamagesAtTheEndsOfTheRangeShowWithoutWrapping) {
  // Two weapons: the total after the second hand's hit is held at the largest value.
  CGameActor* attacker = Spawn(5000, 1, 10, 10);
  CGameActor* target = Spawn(5001, 1002, 12, 10);
  const int32_t action[10] = {INT32_MAX, INT32_MAX, 8, 5001, 0, 2, -1, -1, 432, 288};
  attacker->SendMsg(nullptr, AM_ACTION, reinterpret_cast<intptr_t>(action), 0, 0);
  std::vector<int> totals;
  for (const HitRecord& hit : target->m_hitQueue) totals.push_back(hit.value);
  // The first hand's INT32_MAX is split over two hits of 1073741823, which add up to INT32_MAX - 1
  // because the odd one is lost. Adding the second hand's INT32_MAX would overflow, so the total
  // stops at the limit.
  EXPECT_EQ(totals, (std::vector<int>{INT32_MAX / 2, INT32_MAX - 1, INT32_MAX}));

  // The most negative damage heals the most: the number shows as its largest form.
  m_made.clear();
  HitRecord heal;
  heal.displayId = AM_HIT;
  // This value has no positive counterpart in 32 bits: its negation, 2147483648, is one above
  // INT32_MAX.
  heal.damage = INT32_MIN;
  target->SendMsg(nullptr, AM_HIT, reinterpret_cast<intptr_t>(&heal), 0, 0);
  ASSERT_EQ(CountKind(-1), 6);
  // Entry 4 holds the digit to show. Six nines make 999999, the largest number that is displayed.
  for (const Made& digit : m_made) EXPECT_EQ(digit.values[4], 9);
}

TEST_F(GameActorTest, AGuildFlagJoinsItsGuildIdFromTwoHalves) {
  struct Case {
    int32_t high, low, guild;
  };
  // A set top bit gives no valid id: the flag stays without a guild.
  for (const Case& c : {Case{2, 3, 0x20003}, Case{0x9000, 1, 0}, Case{-1, -1, 0}}) {
    auto* flag = new CGameActor;
    m_world.AddActor(flag);
    int32_t record[27] = {5100, 722, 0, 10, 10, 0, 100};
    // The high half is shifted up by 16 bits: 2 and 3 give 0x20003. With 0x9000 the result would
    // be 0x90000000, which is negative as a signed id, so 0 is kept.
    record[18] = c.high;
    record[19] = c.low;
    // The flag joins the world first and gets its aid, 5100, from this record; RemoveActor then
    // finds it by that aid.
    flag->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    EXPECT_EQ(flag->GetGuildId(), c.guild) << c.high << " " << c.low;
    m_world.RemoveActor(5100);
  }
}

TEST(GameActorJobTest, MountedJobsReadThroughTheOptionBits) {
  CGameActor actor;
  actor.SetJob(13);
  // SetJob stores the unmounted job. The mounted one is worked out on reading, so m_job stays 7
  // while bit 5 of the option turns the effective job into 13.
  EXPECT_EQ(actor.m_job, 7);
  EXPECT_EQ(actor.GetEffectiveJob(), 7);
  actor.m_option = 1 << 5;
  EXPECT_EQ(actor.GetEffectiveJob(), 13);
  EXPECT_EQ(CGameActor::ApplyMountBits(4054, 1 << 23), 4088);
  EXPECT_EQ(CGameActor::BaseOfMountedJob(4095), 4060);
  actor.SetAttackMotion(1000);
  EXPECT_FLOAT_EQ(actor.m_speedFactor, 1.0f);
  actor.SetAttackMotion(216);
  EXPECT_FLOAT_EQ(actor.m_attackSpeedFactor, 0.5f);
  actor.SetGuild(0, 5);
  EXPECT_EQ(actor.GetGuildId(), 0);
}

TEST_F(GameActorTest, SessionQuestionsAboutActors) {
  CGameActor* mob = Spawn(5000, 1002, 10, 10);
  EXPECT_TRUE(CSession::IsMonsterActor(mob));
  // The job number alone does not decide: the same 1002 stops counting as a monster once its
  // object type is 9.
  mob->m_objectType = 9;
  EXPECT_FALSE(CSession::IsMonsterActor(mob));
  EXPECT_FALSE(CSession::IsMonsterActor(Spawn(5001, 1000, 10, 10)));
  EXPECT_FALSE(CSession::IsMonsterActor(nullptr));
  EXPECT_EQ(CSession::GetActorByAid(5000), mob);
  EXPECT_EQ(CSession::GetActorByAid(6000), nullptr);
  m_world.CreatePlayer();
  // Id 0 stands for no guild, so it is refused before a player without a guild could match it.
  EXPECT_FALSE(CSession::IsOwnGuildId(0));
  m_world.GetPlayer()->m_guildId = 42;
  EXPECT_TRUE(CSession::IsOwnGuildId(42));
  EXPECT_FALSE(CSession::IsOwnGuildId(43));
  // The mob is still in m_world, but the lookup goes through the current scene, and without one it
  // gives null. This comes last because the earlier lookups need the scene.
  SetScene(nullptr, nullptr);
  EXPECT_EQ(CSession::GetActorByAid(5000), nullptr);
}
