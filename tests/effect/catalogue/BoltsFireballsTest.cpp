// Bolts and fireballs: what each id spawns and sounds and how long it lives, spirit bolts by level, falling
// bolts by level, the fading fireball copies, and the fire ring by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct BoltCase {
  int id;
  std::map<int, int> kinds;
  std::vector<std::pair<int, std::string>> sounds;
  int endedAfter;
};

// The owner stands at (0, 0, 300); the target point lies 40 units ahead of it.
const vector3d kTarget{0, 0, 340};

TEST_F(CatalogueTest, EachBoltIdSpawnsAndSoundsOnItsFramesAtTheDefaultLevel) {
  const BoltCase cases[] = {
      {15, {{8, 1}}, {{6, "effect\\EF_VasaPuseka.wav"}}, 100},
      {451, {{8, 1}}, {{6, "effect\\EF_VasaPuseka.wav"}}, 100},
      {24,
       {{5, 4}},
       {{20, "effect\\EF_FireBall.wav"},
        {24, "effect\\EF_FireBall.wav"},
        {28, "effect\\EF_FireBall.wav"},
        {32, "effect\\EF_FireBall.wav"}},
       100},
      {751, {{5, 12}}, {{5, "effect\\EF_FireBall.wav"}}, 100},
      {32, {{0, 15}}, {{0, "effect\\EF_DokiliFerf.wav"}}, 100},
      {50, {{0, 1}}, {}, 50},
  };
  for (const BoltCase& c : cases) {
    const EffectRun run = Run(c.id, 170, nullptr, kTarget);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
  }
}

TEST_F(CatalogueTest, FallingBoltsComeOnePerLevelWithTheirArrowSoundAndEmbers) {
  for (int id : {26, 31}) {
    const EffectRun run = Run(id, 170, nullptr, kTarget);  // the engine's default level 1: one bolt
    EXPECT_EQ(run.Spawned(16), 1) << id;
    EXPECT_EQ(run.endedAfterStep, 160) << id;
    ASSERT_EQ(run.sounds.size(), 1u) << id;
    EXPECT_EQ(run.sounds[0].first, 12) << id;
    const std::string arrow = id == 26 ? "effect\\EF_IceArrow" : "effect\\EF_FireArrow";
    EXPECT_EQ(run.sounds[0].second.rfind(arrow, 0), 0u) << run.sounds[0].second;
    EXPECT_EQ(run.Spawned(5), id == 31 ? 39 : 0) << id;  // embers on frames 4, 8, ..., 156
  }
  CEffect* effect = AddOwner()->LaunchEffect(26, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  effect->m_level = 10;
  std::vector<int> frames;
  std::set<const CEffectPrimitive*> seen;
  for (int step = 0; step < 110; ++step) {
    const int frame = effect->m_frame;
    Step();
    for (const CEffectPrimitive* p : effect->m_primList)
      if (seen.insert(p).second && p->m_primId == 16) frames.push_back(frame);
  }
  ASSERT_EQ(frames.size(), 10u);
  EXPECT_EQ(frames.front(), 12);
  EXPECT_EQ(frames.back(), 102);
}

TEST_F(CatalogueTest, SpiritBoltsFanOutByLevel) {
  struct Case {
    int level;
    std::vector<float> rolls;
  };
  const Case cases[] = {{3, {0, 90, 180}}, {5, {-45, 0, 45, 90, 135}}};
  for (const Case& c : cases) {
    CEffect* effect = AddOwner()->LaunchEffect(15, kTarget.x, kTarget.y, kTarget.z, 0);
    ASSERT_NE(effect, nullptr);
    effect->m_level = c.level;
    std::vector<float> rolls;
    std::vector<int> frames;
    std::set<const CEffectPrimitive*> seen;
    for (int step = 0; step < 60; ++step) {
      const int frame = effect->m_frame;
      Step();
      for (const CEffectPrimitive* p : effect->m_primList)
        if (seen.insert(p).second) {
          rolls.push_back(p->m_rotation);
          frames.push_back(frame);
        }
    }
    EXPECT_EQ(rolls, c.rolls) << c.level;
    EXPECT_EQ(frames.front(), 6);
    EXPECT_EQ(frames.back(), 6 + 11 * (c.level - 1));
  }
}

TEST_F(CatalogueTest, TheFireballCopiesFadeInTheirOwnColour) {
  const EffectRun run = Run(24, 33, nullptr, kTarget);
  ASSERT_EQ(run.primitives.size(), 4u);
  EXPECT_EQ(run.primitives[0]->m_red, 255);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(run.primitives[i]->m_red, 246);
    EXPECT_EQ(run.primitives[i]->m_green, 199);
    EXPECT_EQ(run.primitives[i]->m_blue, 76);
    EXPECT_EQ(run.primitives[i]->m_flags, 0x120u);
  }
}

using BoltDrawTest = EffectDrawTest;

TEST_F(BoltDrawTest, TheFireRingGrowsOverItsOwner) {
  m_dir.Write("data/texture/effect/FireRing.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(50, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(3);
  Draw();
  const int ax = static_cast<int>(effect->m_screenPos.x), ay = static_cast<int>(effect->m_screenPos.y) - 20;
  // Half extents 10 + 3 x 5.7: lit at its centre, dark beyond its turning corners.
  EXPECT_NE(Pixel(ax, ay), 0u);
  EXPECT_NE(Pixel(ax + 15, ay), 0u);
  EXPECT_EQ(Pixel(ax + 45, ay), 0u);
  EXPECT_EQ(Pixel(ax, ay + 45), 0u);
}

}  // namespace
