// Map ambience: what each id spawns and how long it lives, the torch's size and pace from its source, the
// glow's alpha keys, the seasonal sprite's actions, and the sand by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/MapAmbience.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <bit>
#include <map>
#include <vector>

namespace {

TEST_F(CatalogueTest, EachAmbienceIdSpawnsOnItsScheduleAndLivesItsLife) {
  struct Case {
    int id;
    std::map<int, int> kinds;
    int endedAfter;
  };
  // Expected spawns map a primitive kind to its count, so id 48 must give 8 + 8 * 13 = 112 of kind
  // 15 and 7 of kind 12.
  const Case cases[] = {
      {45, {{5, 1}}, 140},
      {46, {{0, 30}}, 180},
      {48, {{15, 8 + 8 * 13}, {12, 7}}, 130},
  };
  for (const Case& c : cases) {
    // 200 steps outlast the longest life here, 180, so the end of each effect falls inside its
    // run.
    const EffectRun run = Run(c.id, 200);
    // Comparing the whole map also fails on a kind that is not listed.
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    EXPECT_TRUE(run.sounds.empty()) << c.id;
  }
  // The smoke count may differ from run to run, so ten runs check its bounds, while the life stays
  // fixed at 50.
  for (int i = 0; i < 10; ++i) {
    const EffectRun smoke = Run(44, 60);
    EXPECT_GE(smoke.Spawned(5), 1);
    EXPECT_LE(smoke.Spawned(5), 4);
    EXPECT_EQ(smoke.endedAfterStep, 50);
  }
}

TEST_F(CatalogueTest, TheTorchTakesItsSizeAndPaceFromItsSource) {
  struct Case {
    float size, pace, scale;
    int interval;
  };
  // Zero words fall back to scale 1 and interval 1; a pace of 3.7 is cut to 3, not rounded to 4.
  const Case cases[] = {{0, 0, 1.0f, 1}, {2.5f, 3.7f, 2.5f, 3}};
  for (const Case& c : cases) {
    CEffect* effect = AddOwner()->LaunchEffect(47, 0, 0, 0, 0);
    ASSERT_NE(effect, nullptr);
    // The words are integers holding a float's bits, and must be set before the step that spawns
    // the torch.
    effect->m_extParam[0] = std::bit_cast<int32_t>(c.size);
    effect->m_extParam[1] = std::bit_cast<int32_t>(c.pace);
    Step();
    ASSERT_EQ(effect->m_primList.size(), 1u);
    EXPECT_FLOAT_EQ(effect->m_primList[0]->m_scale, c.scale);
    EXPECT_EQ(effect->m_primList[0]->m_texFrameInterval, c.interval);
  }
}

TEST_F(CatalogueTest, TheDriftingGlowSwellsAtFrameFortyAndDiesDownAtAHundred) {
  const EffectRun run = Run(45, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  const CEffectPrimitive& glow = *run.primitives[0];
  EXPECT_EQ(glow.m_flags, 0x84u);
  // The three lists run in parallel: the key at frame 40 has value 120 and maximum 200.
  EXPECT_EQ(glow.m_alphaKeyFrame, (std::vector<float>{40, 100}));
  EXPECT_EQ(glow.m_alphaKeyValue, (std::vector<float>{120, 0}));
  EXPECT_EQ(glow.m_alphaKeyMax, (std::vector<float>{200, 80}));
}

TEST_F(CatalogueTest, TheSeasonalSpritePlaysOneOfFiveActionsAndHidesThreeTimesInTen) {
  int hidden = 0;
  for (int i = 0; i < 40; ++i) {
    const EffectRun run = Run(165, 1);
    ASSERT_EQ(run.primitives.size(), 1u);
    const CEffectPrimitive& p = *run.primitives[0];
    EXPECT_GE(p.m_curAction, 0);
    EXPECT_LE(p.m_curAction, 4);
    if (p.m_scale < 0.1f) ++hidden;
  }
  // Three in ten of 40 runs is 12 on average; accepting 3 to 24 leaves room for chance.
  EXPECT_GT(hidden, 2);
  EXPECT_LT(hidden, 25);
}

using AmbienceDrawTest = EffectDrawTest;

TEST_F(AmbienceDrawTest, SandBlowsAcrossTheScreen) {
  m_dir.Write("data/texture/effect/sand1.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(46, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  // Step 60 lies well within this id's 180-step life.
  Step(60);
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 500);
}

}  // namespace
