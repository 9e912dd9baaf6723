// Light pillars and ice motes: the red pillars about their owner, their rise, stand and sinking, the tubes'
// quads, the motes' schedule, and the pillars by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/LightPillars.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <cmath>
#include <vector>

namespace {

TEST_F(CatalogueTest, TheRedPillarsRiseWithinFiveUnitsOfTheirOwner) {
  const EffectRun run = Run(800, 1);
  ASSERT_EQ(run.Spawned(137), 3);
  for (const CEffectPrimitive* p : run.primitives) {
    EXPECT_FLOAT_EQ(p->m_scale, 6);  // red sheath
    for (const PrimElement& pillar : p->m_element) {
      EXPECT_EQ(pillar.active, 1);
      EXPECT_NEAR(std::hypot(pillar.pos.x, pillar.pos.z), 5, 1e-3);
      EXPECT_GE(pillar.frame, 60);
      EXPECT_LT(pillar.frame, 100);
      EXPECT_GE(pillar.radius, 0.15f);
      EXPECT_LE(pillar.radius, 0.3f);
    }
  }
}

TEST_F(CatalogueTest, APillarShootsUpStandsAndSinks) {
  CEffect* effect = LongEffect();
  ASSERT_TRUE(SetupLightPillars(*effect, "effect\\ring_white.tga", 11));
  CEffectPrimitive* p = effect->m_primList[0];
  EXPECT_EQ(p->m_element[3].alpha, 50);
  EXPECT_FLOAT_EQ(p->m_element[3].width, 120);
  PrimElement& pillar = p->m_element[0];
  pillar.frame = 99;
  ProcessLightPillar(*p);  // counter 100: still on the ground
  EXPECT_FLOAT_EQ(pillar.value[0], 0);
  ProcessLightPillar(*p);  // 101: six degrees up the quarter sine
  EXPECT_FLOAT_EQ(pillar.value[20], 60 * GetSin(6));
  for (int i = 0; i < 15; ++i) ProcessLightPillar(*p);  // 116: full height
  EXPECT_FLOAT_EQ(pillar.value[0], 60);
  for (int i = 0; i < 9; ++i) ProcessLightPillar(*p);  // 125: sinking
  EXPECT_FLOAT_EQ(pillar.value[0], 55);
  EXPECT_EQ(pillar.alpha, 35);
}

TEST_F(CatalogueTest, IceMotesComeEveryEighthFrameUpToFrameNinetySix) {
  CEffect* effect = LongEffect();
  int spawned = 0;
  for (int frame = 0; frame <= 120; ++frame) {
    effect->m_frame = frame;
    const size_t before = effect->m_primList.size();
    SetupIceMotes(*effect, "effect\\white02.bmp", 1);
    if (effect->m_primList.size() > before) {
      ++spawned;
      EXPECT_LE(frame, 96);
      const CEffectPrimitive& p = *effect->m_primList.back();
      EXPECT_EQ(p.m_primId, 59);
      EXPECT_EQ(p.m_element[3].flag[2], 1);
      EXPECT_EQ(p.m_element[0].flag[1], 1);
    }
  }
  EXPECT_EQ(spawned, 13);
}

using LightPillarDrawTest = EffectDrawTest;

TEST_F(LightPillarDrawTest, StandingPillarsDrawTheirTubesOverTheScene) {
  m_dir.Write("data/texture/effect/ring_red.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(800, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(60);  // every pillar has risen
  ASSERT_EQ(effect->m_primList.size(), 3u);
  const size_t first = g_renderer->GetTriangleCount();
  effect->m_primList[0]->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 64u);  // four pillars, two passes of four quads
  g_renderer->ClearRenderLists();
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 30);
  EXPECT_EQ(Pixel(1, kScreenH - 2), 0u);
}

}  // namespace
