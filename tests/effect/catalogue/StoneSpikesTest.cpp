// Ice and stone spikes: what each id spawns and sounds and how long it lives, the line of shards that stops
// at its target point, the outer spikes' headings, the storm's shards and the reduced switch, and a wall of
// blades by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <map>
#include <string>
#include <vector>

namespace mw = mapwriter;

namespace {

struct SpikeCase {
  int id;
  int pieces;
  const char* sound;  // on frame 0 (the ice burst's is numbered), or null
  int endedAfter;
};

// The owner stands at (0, 0, 300); the target point lies 20 units ahead of it.
const vector3d kTarget{0, 0, 320};

TEST_F(CatalogueTest, EachSpikeIdPushesItsPiecesOutAndLivesAsItsRowSays) {
  const SpikeCase cases[] = {
      {74, 3, "effect\\feleku_icewall.wav", -1},       {732, 3, "effect\\feleku_icewall.wav", -1},
      {79, 7, "effect\\feleku_tapafagerp.wav", 250},   {619, 7, "effect\\EF_IceArrow", 250},
      {123, 4, "effect\\EF_FifozAmesa.wav", 250},      {132, 3, nullptr, -1},
      {142, 25, "effect\\feleku_tapafagerp.wav", 300}, {89, 0, "effect\\feleku_kililbono.wav", 1},
  };
  for (const SpikeCase& c : cases) {
    const EffectRun run = Run(c.id, 320, nullptr, kTarget);
    EXPECT_EQ(run.Spawned(9), c.pieces) << c.id;
    EXPECT_EQ(run.SpawnedTotal(), c.pieces) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (c.sound) {
      ASSERT_EQ(run.sounds.size(), 1u) << c.id;
      EXPECT_EQ(run.sounds[0].first, 0) << c.id;
      EXPECT_EQ(run.sounds[0].second.rfind(c.sound, 0), 0u) << run.sounds[0].second;
    } else {
      EXPECT_TRUE(run.sounds.empty()) << c.id;
    }
  }
}

TEST_F(CatalogueTest, TheLineOfShardsRunsToItsTargetEveryThirdFrame) {
  const EffectRun run = Run(123, 30, nullptr, kTarget);
  ASSERT_EQ(run.primitives.size(), 4u);
  const float heads[4] = {2, 8, 14, 20};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(run.primitives[i]->m_anchorOffset.z, heads[i], 0.1f) << i;
  // A target off every tested head's distance is passed: the line goes on.
  EXPECT_EQ(Run(123, 30, nullptr, {0, 0, 317}).Spawned(9), 10);
}

TEST_F(CatalogueTest, TheOuterSpikesNeverTurnPastAFullCircle) {
  for (int i = 0; i < 20; ++i) {
    const EffectRun run = Run(79, 1);
    ASSERT_EQ(run.primitives.size(), 7u);
    for (size_t k = 1; k < 7; ++k) {
      EXPECT_GE(run.primitives[k]->m_heading, 60.0f * static_cast<float>(k - 1));
      EXPECT_LE(run.primitives[k]->m_heading, 360);
    }
  }
}

TEST_F(CatalogueTest, TheStormThrowsIceShardsUnlessEffectsAreReduced) {
  mw::Str clip;
  mw::StrLayer layer;
  mw::StrKey first, last;
  last.frame = 200;
  layer.keys = {first, last};
  clip.layers = {mw::StrLayer{}, layer};
  WriteStr("KililBono.str", clip);
  const EffectRun storm = Run(89, 160);
  EXPECT_EQ(storm.Spawned(9), 8);  // two on each of frames 58, 87, 116 and 145
  EXPECT_EQ(storm.endedAfterStep, -1);
  g_isReducedEffect = 1;
  const EffectRun reduced = Run(89, 160);
  EXPECT_EQ(reduced.SpawnedTotal(), 0);
  EXPECT_EQ(reduced.sounds.size(), 1u);
  g_isReducedEffect = 0;
}

using StoneSpikeDrawTest = EffectDrawTest;

TEST_F(StoneSpikeDrawTest, TheIceWallStandsOverItsOwner) {
  m_dir.Write("data/texture/effect/ice.tga", imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(74, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(25);  // the blades have risen and stopped
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 100);
  EXPECT_EQ(Pixel(1, 1), 0u);
  EXPECT_EQ(Pixel(kScreenW - 2, kScreenH - 2), 0u);
}

}  // namespace
