// Cast rings: what each casting id spawns and sounds and how long it lives, the staggered start of short
// rings, the presets and widths by kind, the owner's turn, and a ring band by its triangles.
#include "CatalogueFixture.h"
#include "effect/catalogue/CastCircles.h"
#include "gfx/Renderer.h"

#include <map>
#include <vector>

namespace {

// One row per casting id. The kinds map is compared whole with what the run recorded, so a kind
// that spawns without being listed fails the row just as a wrong count does.
struct CastCase {
  int id;
  std::map<int, int> kinds;
  const char* sound;  // on frame 0, or null
  int endedAfter;     // with 80 steps; -1 lives on
};

TEST_F(CatalogueTest, EachCastingIdSpawnsItsRingsOnItsFirstFrame) {
  const CastCase cases[] = {
      {12, {{30, 2}}, "effect\\EF_BeginSpell.wav", 56},
      {58, {{30, 2}}, "effect\\EF_BeginSpell.wav", 56},
      {222, {{24, 1}}, nullptr, -1},
      {252, {{24, 1}}, nullptr, -1},
      {224, {{62, 1}}, "_heal_effect.wav", -1},
      {342, {{30, 2}}, "effect\\EF_BeginSpell.wav", -1},
      {564, {{30, 2}}, "effect\\EF_BeginSpell.wav", 60},
      {343, {{110, 20}}, "effect\\EF_BeginSpell.wav", -1},
      {367, {{30, 2}}, nullptr, 60},
      {441, {{30, 2}}, "effect\\EF_BeginSpell.wav", 60},
      {454, {{30, 2}}, "effect\\EF_BeginSpell.wav", 60},
      {826, {{30, 2}}, nullptr, 60},
      {537, {{118, 1}}, "effect\\EF_FireWall.wav", -1},
      {837, {{30, 2}}, "effect\\EF_BeginSpell.wav", 60},
      {328, {{30, 2}, {68, 2}}, "effect\\EF_BeginSpell.wav", -1},
      {510, {{30, 2}, {68, 2}}, "effect\\EF_BeginSpell.wav", -1},
  };
  for (const CastCase& c : cases) {
    // Each case gets a new owner, and Run does not end its effect. Ids that outlive the 80 steps
    // therefore go on running beside later cases; the fixture records only the effect it is
    // following, so their spawns and sounds stay out of the next row.
    const EffectRun run = Run(c.id, 80);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (c.sound) {
      // A failed ASSERT leaves the whole test, so the rows after it go unchecked, while a failed
      // EXPECT lets the loop go on.
      ASSERT_EQ(run.sounds.size(), 1u) << c.id;
      EXPECT_TRUE(run.Sounded(c.sound, 0)) << c.id;
    } else {
      EXPECT_TRUE(run.sounds.empty()) << c.id;
    }
  }
}

TEST_F(CatalogueTest, ShortRingsStartFadedOutOneAfterAnotherAndLongOnesAtOnce) {
  const EffectRun shortRun = Run(441, 1);  // 60 frames: staggered
  ASSERT_EQ(shortRun.primitives.size(), 2u);
  const CEffectPrimitive& blue = *shortRun.primitives[0];
  EXPECT_FLOAT_EQ(blue.m_scale, 4);  // kind 5
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(blue.m_element[i].mode, 5);
    // The four rings narrow by one unit each: 20, 19, 18, 17.
    EXPECT_FLOAT_EQ(blue.m_element[i].width, 20.0f - static_cast<float>(i));
  }
  const EffectRun longRun = Run(342, 1);  // 1000 frames: all at once, at their alphas
  ASSERT_EQ(longRun.primitives.size(), 2u);
  EXPECT_FLOAT_EQ(longRun.primitives[0]->m_scale, 10);  // kind 3
  // A single step has run, so an alpha above 0 on both the first and the last element shows that
  // no ring is waiting for its turn.
  EXPECT_GT(longRun.primitives[0]->m_element[0].alpha, 0);
  EXPECT_GT(longRun.primitives[1]->m_element[3].alpha, 0);
  const EffectRun white = Run(367, 1);  // kind 22: thin rings
  ASSERT_EQ(white.primitives.size(), 2u);
  EXPECT_FLOAT_EQ(white.primitives[0]->m_element[0].width, 15);
}

TEST_F(CatalogueTest, TheSpinningCastTurnsItsOwnerTwelveDegreesAFrame) {
  CGameActor* owner = AddOwner();
  owner->m_roty = 340;
  Run(837, 3, owner);
  // Three steps of 12 degrees take 340 to 376, which wraps round to 16.
  EXPECT_FLOAT_EQ(owner->m_roty, 16);
}

TEST_F(CatalogueTest, TheTwinCirclesSwellTheirOwnersAuraOverFourHundredFrames) {
  CGameActor* owner = AddOwner();
  // The 150 steps cover frames 0 to 149. The effect outlives them, so the single step further down
  // runs its frame 150.
  const EffectRun run = Run(488, 150, owner);
  EXPECT_EQ(run.spawnedByKind, (std::map<int, int>{{108, 2}}));
  ASSERT_EQ(run.sounds.size(), 1u);
  EXPECT_EQ(run.sounds[0].first, 5);
  // Never drawn, the owner keeps the mode of frame 0; once drawn, the next step sets it afresh.
  EXPECT_TRUE(owner->m_effectState & kEffAura);
  EXPECT_EQ(owner->m_auraAlpha, 0);
  // Set by hand, as nothing is drawn here. The next step handles frame 150 and the aura's alpha
  // becomes 150.
  owner->m_isDrawn = 1;
  Step();
  EXPECT_EQ(owner->m_auraAlpha, 150);
  ASSERT_EQ(run.primitives.size(), 2u);
  EXPECT_EQ(run.primitives[0]->m_element[0].tilt, 85);
  EXPECT_EQ(run.primitives[1]->m_element[0].tilt, 50);
  EXPECT_FLOAT_EQ(run.primitives[1]->m_element[0].aux[0].y, 30);
}

TEST_F(CatalogueTest, TheAsuraPicturesRiseInTwoStacksOfThree) {
  const EffectRun run = Run(510, 22);
  std::vector<const CEffectPrimitive*> stacks;
  // This id also spawns two primitives of kind 30, so the stacks are picked out by kind, not by
  // position.
  for (const CEffectPrimitive* p : run.primitives)
    if (p->m_primId == 68) stacks.push_back(p);
  ASSERT_EQ(stacks.size(), 2u);
  // Elements 0 to 2 hold the three pictures; the fourth stays unused.
  EXPECT_EQ(stacks[0]->m_element[3].active, 0);
  EXPECT_EQ(stacks[1]->m_element[2].flag[4], 3);
  // The fixture resets m_effect to null when the effect ends during the run, so this also proves
  // it is still alive before its duration is read.
  ASSERT_NE(m_effect, nullptr);
  EXPECT_EQ(m_effect->m_duration, 1000);
}

using CastRingDrawTest = EffectDrawTest;

TEST_F(CastRingDrawTest, ACastRingDrawsTwentySegmentsForEachOfItsRings) {
  CGameActor* owner = AddOwner({0, 0, kDepth});
  CEffect* effect = owner->LaunchEffect(342, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(2);
  ASSERT_EQ(effect->m_primList.size(), 2u);
  // The counter may already hold triangles, so only the difference counts. One primitive is
  // rendered directly: 4 rings x 20 segments x 2 triangles = 160.
  const size_t first = g_renderer->GetTriangleCount();
  effect->m_primList[0]->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 4u * 20u * 2u);
  g_renderer->ClearRenderLists();
}

}  // namespace
