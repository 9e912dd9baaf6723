// Ice and blast bursts: what each id spawns and sounds and how long it lives, the line of ice that stops at
// its target point, the reduced switch, the long and short shards, and the shatter by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

struct BurstCase {
  int id;
  std::map<int, int> kinds;
  const char* sound;  // on frame 0, or null
  int endedAfter;
};

// The owner stands at (0, 0, 300); the target point lies 20 units ahead of it.
const vector3d kTarget{0, 0, 320};

TEST_F(CatalogueTest, EachBurstIdSpawnsSoundsAndLivesAsItsRowSays) {
  const BurstCase cases[] = {
      {27, {{9, 8}}, nullptr, 150},
      {801, {{9, 8}}, nullptr, 150},
      {28, {{9, 8}}, "effect\\EF_FifozAmesa2.wav", 100},
      {51, {{2, 9}, {0, 2}}, nullptr, 50},
      {17, {{12, 2}, {14, 1}}, "effect\\EF_FeredaBreak.wav", 30},
      {16, {{4, 1}, {3, 20}}, "effect\\EF_Bash.wav", 40},
  };
  for (const BurstCase& c : cases) {
    const EffectRun run = Run(c.id, 160, nullptr, kTarget);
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

TEST_F(CatalogueTest, TheLineOfIceGrowsTwoUnitsAFrameTowardItsTarget) {
  const EffectRun run = Run(801, 20, nullptr, kTarget);
  ASSERT_EQ(run.primitives.size(), 8u);
  for (size_t i = 0; i < run.primitives.size(); ++i) {
    const CEffectPrimitive& p = *run.primitives[i];
    const float along = p.m_anchorOffset.z;  // the target lies straight along +z
    const float expected = 5.0f + 2.0f * static_cast<float>(i);
    EXPECT_NEAR(along, expected, 1.5f) << i;
    EXPECT_EQ(p.m_element[0].flag[0], 3) << i;  // drawn additively
  }
  EXPECT_EQ(Run(27, 3, nullptr, kTarget).primitives[0]->m_element[0].flag[0], 0);
}

TEST_F(CatalogueTest, ReducedEffectsSilenceTheBashAndTheIceLinesOnly) {
  g_isReducedEffect = 1;
  for (int id : {16, 27, 801}) {
    const EffectRun run = Run(id, 10, nullptr, kTarget);
    EXPECT_EQ(run.SpawnedTotal(), 0) << id;
    EXPECT_TRUE(run.sounds.empty()) << id;
  }
  EXPECT_EQ(Run(17, 2).SpawnedTotal(), 3);
  EXPECT_EQ(Run(28, 2).SpawnedTotal(), 8);
  g_isReducedEffect = 0;
}

TEST_F(CatalogueTest, TheShatterHasThreeLongShardsAndSixShortOnes) {
  const EffectRun run = Run(51, 1);
  int longShards = 0, shortShards = 0;
  for (const CEffectPrimitive* p : run.primitives) {
    if (p->m_primId != 2) continue;
    if (p->m_widthSize == 10) ++longShards;
    if (p->m_widthSize == 4) ++shortShards;
  }
  EXPECT_EQ(longShards, 3);
  EXPECT_EQ(shortShards, 6);
}

using IceBlastDrawTest = EffectDrawTest;

TEST_F(IceBlastDrawTest, TheShardsFlyOutAroundTheirOwnerOnTheScreen) {
  const std::vector<uint32_t> white(8 * 8, 0xFFFFFFFFu);
  for (const char* name : {"ice.tga", "smoke.tga"})
    m_dir.Write(std::string("data/texture/effect/") + name, imgtest::Tga(8, 8, 32, white));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached them as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(51, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(2);
  Draw();
  const int ax = static_cast<int>(effect->m_screenPos.x), ay = static_cast<int>(effect->m_screenPos.y) - 20;
  int lit = 0;
  for (int y = std::max(ay - 110, 0); y < std::min(ay + 110, kScreenH); ++y)
    for (int x = std::max(ax - 110, 0); x < std::min(ax + 110, kScreenW); ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 300);
  EXPECT_EQ(Pixel(1, 1), 0u);
  EXPECT_EQ(Pixel(kScreenW - 2, 1), 0u);
}

}  // namespace
