// The effect object: lifetimes in logic frames, the tick gate, invalid and lifeless ids, its messages, and
// owners and primitives that go first.
#include "EffectFixture.h"
#include "effect/RecycledBlocks.h"
#include "support/ScopedGlobals.h"
#include "world/ActorMsgIds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using EffectObjectTest = EffectLogicTest;

// Counted steps until the world deletes the effect.
int StepsToEnd(EffectWorld& w, CEffect* effect, int limit = 2000) {
  const auto watched = w.Watch(effect);
  for (int steps = 1; steps <= limit; ++steps) {
    w.Step();
    if (!w.Alive(watched)) return steps;
  }
  return -1;
}

TEST_F(EffectObjectTest, EffectsLiveTheirDurationInLogicFrames) {
  struct Case {
    int id;
    int steps;  // counted steps until the effect is gone
  } cases[] = {
      {20, 100},   // no setup code yet: it lives its life drawing nothing
      {161, 1},    // duration 0: processed once
      {105, 250},  // nothing but the frame count
      {17, 30},
  };
  for (const Case& c : cases) {
    CGameActor* owner = AddOwner();
    CEffect* effect = owner->LaunchEffect(c.id, 0, 0, 0, 0);
    ASSERT_NE(effect, nullptr) << c.id;
    EXPECT_EQ(StepsToEnd(*this, effect), c.steps) << c.id;
    EXPECT_TRUE(owner->m_effectList.empty()) << c.id;
  }
  // A life set before the first step counts from there.
  CEffect* shortened = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  shortened->SendMsg(nullptr, AM_EFFECT_SETDURATION, 3, 0, 0);
  EXPECT_EQ(StepsToEnd(*this, shortened), 3);
}

TEST_F(EffectObjectTest, WithoutALogicTickOnlyTheTickFreeIdsAdvance) {
  CGameActor* owner = AddOwner();
  CEffect* gated = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  CEffect* free = owner->LaunchEffect(37, 0, 0, 0, 0);
  g_frameTicks = 0;
  Step(5);
  EXPECT_EQ(gated->m_frame, 0);
  EXPECT_EQ(free->m_frame, 5);
  g_frameTicks = 1;
  Step();
  EXPECT_EQ(gated->m_frame, 1);
  EXPECT_EQ(free->m_frame, 6);
}

TEST_F(EffectObjectTest, InvalidAndLifelessIdsEndInTheirFirstStep) {
  qeltest::LogCapture log;
  CGameActor* owner = AddOwner();
  const auto invalid = Watch(owner->LaunchEffect(243, 0, 0, 0, 0));
  const auto lifeless = Watch(owner->LaunchEffect(5000, 0, 0, 0, 0));
  const auto lifeless2 = Watch(owner->LaunchEffect(5000, 0, 0, 0, 0));
  ASSERT_NE(invalid, nullptr);
  ASSERT_NE(lifeless, nullptr);
  Step();
  EXPECT_FALSE(Alive(invalid));
  EXPECT_FALSE(Alive(lifeless));
  EXPECT_FALSE(Alive(lifeless2));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid Effect Id 243"});
  // Ids above the table are traced once, however often they come.
  int traces = 0;
  for (const std::string& line : log.lines()) traces += line.find("effect 5000") != std::string::npos;
  EXPECT_EQ(traces, 1);
  // Outside 0 to 60000 the launcher refuses.
  EXPECT_EQ(owner->LaunchEffect(60001, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(owner->LaunchEffect(-5, 0, 0, 0, 0), nullptr);
}

TEST_F(EffectObjectTest, ParamAndVectorMessages) {
  CEffect* effect = AddOwner()->LaunchEffect(166 - 1, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  struct Case {
    intptr_t v1, v2, v3;
    vector3d pos;
    int32_t count, duration;
  } cases[] = {
      {60, 0, 0, {0, 0, 300}, 50, 1000},  // a count, at most 50
      {0xffff, 128, 0, {250, 150, 150}, 50, 1000}, {0xffff, 250, 0, {200, 200, 0}, 50, 1000},
      {0xffff, 243, 77, {250, 250, 250}, 50, 77},  // and the life
      {0xffff, 999, 0, {250, 250, 250}, 50, 77},   // unknown: nothing
      {0xfffe, 130, 0, {-2, -2, -2}, 50, 77},      {7, 0, 0, {-2, -2, -2}, 7, 77},
  };
  for (const Case& c : cases) {
    effect->SendMsg(nullptr, AM_EFFECT_PARAM, c.v1, c.v2, c.v3);
    EXPECT_FLOAT_EQ(effect->m_pos.x, c.pos.x) << c.v1 << " " << c.v2;
    EXPECT_FLOAT_EQ(effect->m_pos.z, c.pos.z) << c.v1 << " " << c.v2;
    EXPECT_EQ(effect->m_level, c.count) << c.v1;
    EXPECT_EQ(effect->m_duration, c.duration) << c.v1;
  }
  const float first[3] = {1, 2, 3}, second[3] = {4, 5, 6};
  effect->SendMsg(nullptr, AM_EFFECT_SETVECTORS, reinterpret_cast<intptr_t>(first),
                  reinterpret_cast<intptr_t>(second), 0);
  EXPECT_FLOAT_EQ(effect->m_launchOffset.z, 3);
  EXPECT_FLOAT_EQ(effect->m_vec2.x, 4);
  const int32_t words[4] = {1, 2, 3, 4};
  effect->SendMsg(nullptr, AM_EFFECT_EXTPARAM, reinterpret_cast<intptr_t>(words), 0, 0);
  EXPECT_EQ(effect->m_extParam[3], 4);
}

TEST_F(EffectObjectTest, AnOwnerThatVanishesMidEffectTakesItsEffectAndPrimitivesWithIt) {
  CGameActor* owner = AddOwner();
  owner->SetAid(7);
  const auto effect = Watch(owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0));
  const auto a = Watch(effect->SpawnPrimitive(0, 0, 0, 0));
  const auto b = Watch(effect->SpawnPrimitive(5, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(g_newEffectPrim, b);
  Step(3);
  ASSERT_TRUE(m_world.RemoveActor(7));
  EXPECT_EQ(effect->m_owner, nullptr);
  // The effect ends in its next step, even one without a tick; its
  // primitives, after it in the world's list, end in the same step, and
  // nothing reaches back to the owner.
  g_frameTicks = 0;
  Step();
  EXPECT_FALSE(Alive(effect));
  EXPECT_FALSE(Alive(a));
  EXPECT_FALSE(Alive(b));
  EXPECT_TRUE(m_world.GetObjects().empty());
  EXPECT_EQ(g_newEffectPrim, nullptr);
}

TEST_F(EffectObjectTest, APrimitiveThatEndsFirstLeavesItsEffectsList) {
  CGameActor* owner = AddOwner();
  const auto effect = Watch(owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0));
  const auto brief = Watch(effect->SpawnPrimitive(3, 0, 0, 0));
  const auto kept = Watch(effect->SpawnPrimitive(3, 0, 0, 0));
  brief->m_duration = 0;
  kept->m_duration = 1000;
  Step();
  EXPECT_FALSE(Alive(brief));
  EXPECT_EQ(std::vector<CEffectPrimitive*>(effect->m_primList.begin(), effect->m_primList.end()),
            std::vector<CEffectPrimitive*>{kept});
  // The effect's end stops the rest in the same step; deleting it touches
  // no freed primitive.
  effect->SendMsg(nullptr, AM_EFFECT_SETDURATION, 0, 0, 0);
  Step();
  EXPECT_FALSE(Alive(effect));
  EXPECT_FALSE(Alive(kept));
  // A world cleared at once deletes effects and primitives in any order.
  CEffect* other = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  other->SpawnPrimitive(3, 0, 0, 0);
  other->SpawnPrimitive(5, 0, 0, 0);
  m_world.ClearAll();
}

TEST_F(EffectObjectTest, DetachWithAValueStopsEveryPrimitive) {
  const auto effect = Watch(AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0));
  const auto p = Watch(effect->SpawnPrimitive(3, 0, 0, 0));
  effect->SendMsg(effect, AM_EFFECT_DETACHPRIM, 100, 0, 0);
  EXPECT_TRUE(effect->m_primList.empty());
  EXPECT_EQ(p->m_ownerEffect, nullptr);
  Step();
  EXPECT_FALSE(Alive(p));
  EXPECT_TRUE(Alive(effect));
}

TEST_F(EffectObjectTest, ReducedEffectsPickTheReducedAnimation) {
  struct Case {
    int id;
    bool reduced;
    const char* name;
  } cases[] = {{66, false, "Cure.str"},
               {66, true, "cure_min.str"},
               {67, true, "Provoke.str"},
               {25, false, "Firewall%d.str"},
               {20, false, ""}};
  for (const Case& c : cases) {
    int variants = -1;
    EXPECT_STREQ(GetEffectStrName(c.id, c.reduced, &variants), c.name) << c.id;
    EXPECT_EQ(variants, c.id == 25 ? 2 : 0) << c.id;
  }
  // Init loads the reduced one while the session's flag is set.
  mapwriter::Str clip;
  clip.layers.resize(2);
  WriteStr("cure_min.str", clip);
  g_isReducedEffect = 1;
  CEffect* cure = AddOwner()->LaunchEffect(66, 0, 0, 0, 0);
  ASSERT_NE(cure->m_aniRes, nullptr);
  EXPECT_STREQ(cure->m_aniRes->GetName(), "texture\\effect\\cure_min.str");
  EXPECT_EQ(cure->m_aniRes->GetLockCount(), 1);
  g_isReducedEffect = 0;
}

// The pools effects, primitives and the world's list nodes are made in (the recycling form, whatever the
// build's own).
using Blocks = BasicRecycledBlocks<true>;

TEST(RecycledBlocksTest, BlocksAreCutFromSlabsAndReusedWithoutOverlap) {
  Blocks pool(100);  // not a multiple of the alignment
  const size_t perSlab = pool.BlocksPerSlab();
  ASSERT_GT(perSlab, 1u);
  std::set<std::uintptr_t> starts;
  std::vector<void*> taken;
  for (size_t i = 0; i < perSlab + 1; ++i) {
    void* b = pool.Take();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
    std::memset(b, static_cast<int>(i & 0xff), 100);
    starts.insert(reinterpret_cast<std::uintptr_t>(b));
    taken.push_back(b);
  }
  // One more block than the first slab holds: a second slab, twice as large.
  EXPECT_EQ(pool.SlabCount(), 2u);
  EXPECT_EQ(pool.BlockCount(), 3 * perSlab);
  // No block runs into the next.
  for (auto it = starts.begin(); std::next(it) != starts.end(); ++it) EXPECT_GE(*std::next(it) - *it, 100u);
  for (size_t i = 0; i < taken.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(taken[i])[99], static_cast<unsigned char>(i & 0xff)) << i;
  // A block given back is the next one handed out.
  pool.Give(taken[3]);
  EXPECT_EQ(pool.Take(), taken[3]);
  for (void* b : taken) pool.Give(b);
  EXPECT_EQ(pool.SlabCount(), 2u);  // kept for reuse until released
}

TEST(RecycledBlocksTest, ReleaseFreesOnlySlabsWithNoBlockInUse) {
  Blocks pool(64);
  const size_t perSlab = pool.BlocksPerSlab();
  std::vector<void*> taken;
  for (size_t i = 0; i < 7 * perSlab; ++i) taken.push_back(pool.Take());
  ASSERT_EQ(pool.SlabCount(), 3u);  // of one, two and four times the first's blocks
  // One block of the whole lot stays in use: its slab (the first) stays, the two others go.
  void* kept = taken[1];
  for (void* b : taken)
    if (b != kept) pool.Give(b);
  pool.Release();
  EXPECT_EQ(pool.SlabCount(), 1u);
  EXPECT_EQ(pool.SpareCount(), perSlab - 1);
  std::memset(kept, 0x5a, 64);  // still the caller's
  // The slab left hands out its own spare blocks before a new slab is made.
  std::vector<void*> again;
  for (size_t i = 0; i < perSlab - 1; ++i) again.push_back(pool.Take());
  EXPECT_EQ(pool.SlabCount(), 1u);
  EXPECT_EQ(std::count(again.begin(), again.end(), kept), 0);
  for (void* b : again) pool.Give(b);
  pool.Give(kept);
  pool.Release();
  EXPECT_EQ(pool.SlabCount(), 0u);
  EXPECT_EQ(pool.SpareCount(), 0u);
}

}  // namespace
