// Heals and buffs: what each id spawns and sounds and how long it lives, the reduced schedules, the
// blessing's fading sprites, the sinking slow picture, and the agility picture by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct BuffCase {
  int id;
  std::map<int, int> kinds;
  const char* sound;  // on frame 0, or null
  int endedAfter;
};

TEST_F(CatalogueTest, EachHealAndBuffIdSpawnsOnItsScheduleAndLivesItsLife) {
  const BuffCase cases[] = {
      {9, {{12, 1}, {13, 1}, {16, 16}}, nullptr, 80},
      {11, {{0, 51}}, "effect\\EF_Endure.wav", 80},
      {14, {{13, 3}, {7, 50}}, "_heal_effect.wav", 100},
      {21, {{5, 20}}, "effect\\EF_Detoxication.wav", 100},
      {37, {{0, 1}, {16, 50}}, "effect\\EF_NemOmerete.wav", 100},
      {38, {{0, 1}, {16, 50}}, "effect\\EF_OruOmerete.wav", 100},
      // Holy water's one-shot sprite is not in the test folder: it ends in its first step.
      {39, {}, "effect\\EF_Aqua.wav", 100},
      {42, {{12, 1}, {5, 42}}, "effect\\EF_Blessing.wav", 150},
      {43, {{0, 1}, {16, 50}}, "effect\\EF_IncAgiDex.wav", 100},
  };
  for (const BuffCase& c : cases) {
    const EffectRun run = Run(c.id, 160);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (c.sound) {
      ASSERT_EQ(run.sounds.size(), 1u) << c.id;
      EXPECT_TRUE(run.Sounded(c.sound, 0)) << c.id;
    } else {
      EXPECT_TRUE(run.sounds.empty()) << c.id;
    }
  }
}

TEST_F(CatalogueTest, ReducedEffectsThinTheBandsAndParticlesToEveryFifteenthFrame) {
  g_isReducedEffect = 1;
  EXPECT_EQ(Run(9, 80).Spawned(16), 6);
  const EffectRun detox = Run(21, 100);
  EXPECT_EQ(detox.Spawned(5), 7);  // frames 0, 15, ..., 90
  EXPECT_TRUE(detox.Sounded("effect\\EF_Detoxication.wav", 0));
  EXPECT_EQ(Run(14, 100).Spawned(7), 50);  // the heal does not look at the switch
  g_isReducedEffect = 0;
}

TEST_F(CatalogueTest, TheBlessingSpritesFadeOneAfterAnother) {
  const EffectRun run = Run(42, 12);
  std::vector<float> alphas;
  for (const CEffectPrimitive* p : run.primitives)
    if (p->m_primId == 5 && p->m_duration == 150) alphas.push_back(p->m_alpha);
  ASSERT_EQ(alphas.size(), 4u);
  EXPECT_FLOAT_EQ(alphas[0], 200);  // spawned on the last frame looked at: not yet stepped
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]);
}

TEST_F(CatalogueTest, TheSlowPictureSinksToRestAtTheEndOfItsLife) {
  const EffectRun run = Run(38, 1);
  ASSERT_FALSE(run.primitives.empty());
  const CEffectPrimitive& picture = *run.primitives[0];
  EXPECT_EQ(picture.m_primId, 0);
  EXPECT_FLOAT_EQ(picture.m_heading, 180);
  EXPECT_FLOAT_EQ(picture.m_anchorOffset.y, -80);
  EXPECT_NEAR(picture.m_speed + picture.m_accel * 99, 0, 1e-4);
  ASSERT_GE(run.primitives.size(), 2u);
  EXPECT_FLOAT_EQ(run.primitives[1]->m_speed, 0.015f);  // the band starts at rest
}

using HealBuffDrawTest = EffectDrawTest;

TEST_F(HealBuffDrawTest, TheAgilityPictureFloatsUpOverItsOwner) {
  m_dir.Write("data/texture/effect/dex_agi_up.bmp",
              imgtest::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFFFFFF)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(43, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(20);
  Draw();
  const int ax = static_cast<int>(effect->m_screenPos.x), ay = static_cast<int>(effect->m_screenPos.y);
  // 40 x 20 half extents, risen some 25 pixels: lit across the picture's middle row, dark well beside it.
  const CEffectPrimitive& picture = *effect->m_primList.front();
  const int y = static_cast<int>(picture.m_pos.y);
  EXPECT_LT(y, ay - 10);
  EXPECT_NE(Pixel(ax, y), 0u);
  EXPECT_NE(Pixel(ax - 30, y), 0u);
  EXPECT_NE(Pixel(ax + 30, y), 0u);
  EXPECT_EQ(Pixel(ax - 60, y), 0u);
  EXPECT_EQ(Pixel(ax + 60, y), 0u);
}

}  // namespace
