// Circling orbs: how many orbs and at which phases, the fade-in, the orbit's radius and height, the flakes
// starting one after another, nothing drawn before the first step, and an orb by its quads and pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/CirclingOrbs.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <cmath>
#include <vector>

namespace {

TEST_F(CatalogueTest, TheLaunchValueGivesTheOrbsAndTheirPhasesAroundTheCircle) {
  struct Case {
    float count;
    std::vector<float> phases;
  };
  const Case cases[] = {{7.5f, {0, 48, 96, 144, 192}}, {2.0f, {0, 180}}, {0.5f, {}}};
  for (const Case& c : cases) {
    CEffect* effect = AddOwner()->LaunchEffect(833, c.count, 0, 0, 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_duration, 999999);
    Step();
    std::vector<float> phases;
    for (const CEffectPrimitive* p : effect->m_primList) {
      EXPECT_EQ(p->m_primId, 145);
      EXPECT_EQ(p->m_renderFlag, 5);
      phases.push_back(p->m_element[0].value[6]);
    }
    EXPECT_EQ(phases, c.phases) << c.count;
  }
}

TEST_F(CatalogueTest, AnOrbFadesInAndCirclesItsOwnerFifteenUnitsUp) {
  CEffect* effect = AddOwner()->LaunchEffect(833, 1, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(50);
  ASSERT_EQ(effect->m_primList.size(), 1u);
  const PrimElement& orb = effect->m_primList[0]->m_element[0];
  EXPECT_EQ(orb.alpha, 50);
  const float radius = std::sqrt(orb.pos.x * orb.pos.x + orb.pos.z * orb.pos.z);
  EXPECT_NEAR(radius, 7, 1.0f);  // 7 plus a wobble of at most 0.5 on each axis
  EXPECT_NEAR(orb.pos.y, -15, 0.5f);
  Step(200);
  EXPECT_EQ(orb.alpha, 200);
}

TEST_F(CatalogueTest, TheFlakesStartTwentyFramesApart) {
  CEffect* effect = AddOwner()->LaunchEffect(833, 1, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(60);
  const CEffectPrimitive& p = *effect->m_primList[0];
  EXPECT_GT(p.m_element[2].value[12], 0);
  EXPECT_EQ(p.m_element[3].frame, 0);
  EXPECT_EQ(p.m_element[3].value[12], 0);  // flake 3 shows first on frame 61
  Step();
  EXPECT_GT(p.m_element[3].value[12], 0);
}

using CirclingOrbDrawTest = EffectDrawTest;

TEST_F(CirclingOrbDrawTest, AnOrbDrawsNothingBeforeItsFirstStepThenTwoQuadsAndItsFlakes) {
  const std::vector<uint32_t> white(8 * 8, 0xFFFFFF);
  m_dir.Write("data/texture/effect/thunder_center.bmp", imgtest::Bmp24(8, 8, white));
  m_dir.Write("data/texture/effect/freeze_a.bmp", imgtest::Bmp24(8, 8, white));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached them as missing
  CEffect* effect = LongEffect({0, 0, kDepth});
  effect->m_launchOffset = {1, 0, 0};
  effect->m_frame = 0;
  ASSERT_TRUE(SetupCirclingOrbs(*effect));
  ASSERT_EQ(effect->m_primList.size(), 1u);
  CEffectPrimitive* orb = effect->m_primList[0];
  size_t first = g_renderer->GetTriangleCount();
  orb->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 0u);
  Step(100);                     // all four flakes have started
  orb->m_element[0].radius = 8;  // large enough to see
  first = g_renderer->GetTriangleCount();
  orb->Render(m_view.m_viewMatrix);
  const size_t queued = g_renderer->GetTriangleCount() - first;
  EXPECT_GE(queued, 4u);
  EXPECT_LE(queued, 12u);
  g_renderer->ClearRenderLists();
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 50);
  EXPECT_EQ(Pixel(1, 1), 0u);
}

}  // namespace
