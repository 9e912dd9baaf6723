// Beams and bolts: what each id spawns and sounds on which frames, the layers of the rays and bolts, the
// target's direction, and the warm glow of the white beam.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/BeamsBolts.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct BeamCase {
  int id;
  std::map<int, int> kinds;
  std::vector<std::pair<int, std::string>> sounds;
};

TEST_F(CatalogueTest, EachBeamIdSpawnsOnlyInsideItsFrameRange) {
  const BeamCase cases[] = {
      {330, {{70, 4}}, {}},
      {376, {{70, 4}}, {}},
      {428, {}, {}},  // no spawn frames for its kind
      {431, {{100, 5}}, {}},
      {434, {{100, 2}}, {}},
      {429, {{100, 4}}, {}},
      {430, {{100, 3}}, {}},
      {432, {{101, 8}}, {{25, EffectFileName("effect\\T_전기.wav")}}},
      {781, {{101, 8}}, {{5, "effect\\ZALILVULSOFUM.wav"}}},
      {433, {{102, 2}}, {}},
  };
  for (const BeamCase& c : cases) {
    const EffectRun run = Run(c.id, 40, nullptr, {30, 0, 300});
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
  }
}

TEST_F(CatalogueTest, TheBoltFanSpreadsEightBoltsFortyFiveDegreesApart) {
  const EffectRun run = Run(432, 21);
  ASSERT_EQ(run.primitives.size(), 2u);  // frame 20: two primitives of four bolts
  std::vector<int> tilts;
  for (const CEffectPrimitive* p : run.primitives)
    for (const PrimElement& el : p->m_element) {
      EXPECT_EQ(el.active, 1);
      EXPECT_FLOAT_EQ(el.aux[0].y, 20);
      tilts.push_back(el.tilt);
    }
  EXPECT_EQ(tilts, (std::vector<int>{0, 45, 90, 135, 180, 225, 270, 315}));
}

TEST_F(CatalogueTest, RaysFromTheTargetSpreadAroundItsDirectionWithinACircle) {
  // The target lies 30 units to the right: the rays come back toward the effect, at 180 +- 60.
  const EffectRun run = Run(430, 3, nullptr, {30, 0, 300});
  ASSERT_EQ(run.primitives.size(), 3u);
  for (const CEffectPrimitive* p : run.primitives)
    for (const PrimElement& el : p->m_element) {
      EXPECT_GE(el.tilt, 120);
      EXPECT_LE(el.tilt, 240);
      EXPECT_LE(el.frame, -25);
      EXPECT_GE(el.frame, -45);
    }
}

TEST_F(CatalogueTest, BoltsToTheTargetAimAtItAndStraightBackWithoutOne) {
  const EffectRun aimed = Run(433, 1, nullptr, {0, 0, 330});
  ASSERT_EQ(aimed.primitives.size(), 2u);
  EXPECT_EQ(aimed.primitives[0]->m_element[0].tilt, 91);  // straight along +z, by the degree tables
  const EffectRun onTop = Run(433, 1, nullptr, {0, 0, 300});
  ASSERT_EQ(onTop.primitives.size(), 2u);
  EXPECT_EQ(onTop.primitives[0]->m_element[0].tilt, 180);
}

TEST_F(CatalogueTest, TheShortRaysStartTenFramesIntoTheirSweep) {
  const EffectRun run = Run(434, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  for (const PrimElement& el : run.primitives[0]->m_element) {
    EXPECT_FLOAT_EQ(el.value[0], 60);
    EXPECT_FLOAT_EQ(el.value[1], 60);  // each frame grows the sweep, then moves the history along
    EXPECT_FLOAT_EQ(el.value[2], 54);
    EXPECT_FLOAT_EQ(el.value[3], 48);
    EXPECT_FLOAT_EQ(el.value[4], 0);
  }
}

TEST_F(CatalogueTest, TheWhiteBeamTintsItsOwnerWarmAndGlowingInFramesTenToTwenty) {
  CGameActor* owner = AddOwner();
  Run(376, 15, owner);
  EXPECT_EQ(owner->m_color & 0x00FFFFFFu, 0x00FF7832u);
  EXPECT_TRUE(owner->m_effectState & kEffGlow);
}

using BeamDrawTest = EffectDrawTest;

TEST_F(BeamDrawTest, TheWhiteBeamsBounceOutOnceTheirDelaysHaveRunOut) {
  m_dir.Write("data/texture/effect/white02.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(330, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(30);  // every delay (at most 25 frames) has run out
  ASSERT_EQ(effect->m_primList.size(), 4u);
  const size_t first = g_renderer->GetTriangleCount();
  for (CEffectPrimitive* p : effect->m_primList) p->Render(m_view.m_viewMatrix);
  EXPECT_GT(g_renderer->GetTriangleCount() - first, 16u);  // four beams of several pieces each, four times
  g_renderer->ClearRenderLists();
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 20);
}

}  // namespace
