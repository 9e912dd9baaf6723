// Hit sparks: what each id spawns and sounds and how long it lives, the reduced switch, the lens burst's
// tint and textures, the cross's right angle, and the lens burst by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/HitSparks.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

struct HitCase {
  int id;
  int steps;
  std::map<int, int> kinds;
  const char* sound;  // on frame 0, or null
  int endedAfter;
};

TEST_F(CatalogueTest, EachHitIdSpawnsSoundsAndLivesAsItsRowSays) {
  const HitCase cases[] = {
      {0, 60, {{13, 1}, {5, 2}, {6, 2}}, nullptr, 50},
      {1, 60, {{0, 8}}, "effect\\EF_hit2.wav", 50},
      {2, 60, {{13, 2}, {5, 8}}, "effect\\EF_hit3.wav", 50},
      {3, 60, {{13, 1}, {5, 5}}, "effect\\EF_hit4.wav", 50},
      {4, 60, {{0, 2}}, "effect\\EF_hit5.wav", 50},
      {5, 60, {{0, 2}}, "effect\\EF_hit6.wav", 50},
      {6, 110, {{13, 2}}, nullptr, 100},
      // The mote of frame 99 comes in the step that ends the effect, after the last look.
      {7, 110, {{13, 1}, {7, 11}}, "_heal_effect.wav", 100},
      {8, 90, {{12, 4}, {7, 40}}, nullptr, 80},
  };
  for (const HitCase& c : cases) {
    const EffectRun run = Run(c.id, c.steps);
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

TEST_F(CatalogueTest, ReducedEffectsLeaveOutTheOptionalSparksAndMotesOnly) {
  g_isReducedEffect = 1;
  EXPECT_EQ(Run(0, 5).spawnedByKind, (std::map<int, int>{{13, 1}}));
  EXPECT_EQ(Run(2, 5).spawnedByKind, (std::map<int, int>{{13, 2}, {5, 8}}));
  EXPECT_EQ(Run(3, 5).spawnedByKind, (std::map<int, int>{{13, 1}, {5, 5}}));
  EXPECT_EQ(Run(7, 20).spawnedByKind, (std::map<int, int>{{13, 1}}));
  g_isReducedEffect = 0;
}

TEST_F(CatalogueTest, TheHitRingFacesTheOwnersWayAndTheSparksSpreadAroundIt) {
  CGameActor* owner = AddOwner();
  owner->m_roty = 200.5f;  // F = 340
  const EffectRun run = Run(0, 1, owner);
  ASSERT_EQ(run.primitives.size(), 5u);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_pitch, -90);
  for (int i = 1; i < 3; ++i) {  // kind 5: F - 40 to F + 39
    EXPECT_GE(run.primitives[i]->m_heading, 300);
    EXPECT_LE(run.primitives[i]->m_heading, 379);
    EXPECT_EQ(run.primitives[i]->m_numTrail, 3);
  }
  for (int i = 3; i < 5; ++i) {  // kind 6: behind, F + 140 to F + 219, braking upward
    EXPECT_GE(run.primitives[i]->m_heading, 480);
    EXPECT_LE(run.primitives[i]->m_heading, 559);
    EXPECT_LT(run.primitives[i]->m_fallSpeed, 0);
  }
}

TEST_F(CatalogueTest, TheLensBurstSpreadsEightQuadsOverItsEighths) {
  const EffectRun plain = Run(1, 1);
  ASSERT_EQ(plain.primitives.size(), 8u);
  for (const CEffectPrimitive* p : plain.primitives) {
    EXPECT_EQ(p->m_red, 255);
    EXPECT_EQ(p->m_flags, 0x1u);
    EXPECT_GE(p->m_duration, 10);
    EXPECT_LE(p->m_duration, 29);
  }
  // Each quad leaves along its own rotation, within 15 degrees of its eighth.
  for (size_t i = 0; i < 8; ++i) {
    const float a = plain.primitives[i]->m_heading - 45.0f * static_cast<float>(i);
    EXPECT_GE(a, -15);
    EXPECT_LE(a, 14);
  }
}

TEST_F(CatalogueTest, TheCrossFlashArmsStandAtRightAngles) {
  for (int id : {4, 5}) {
    const EffectRun run = Run(id, 1);
    ASSERT_EQ(run.primitives.size(), 2u);
    EXPECT_FLOAT_EQ(run.primitives[1]->m_rotation - run.primitives[0]->m_rotation, 90) << id;
  }
}

TEST_F(CatalogueTest, TheHealGlowLivesAHundredFramesWithMotesEveryNinth) {
  const EffectRun run = Run(7, 19);
  EXPECT_EQ(run.Spawned(7), 3);  // frames 0, 9, 18
}

using HitSparkDrawTest = EffectDrawTest;

TEST_F(HitSparkDrawTest, TheLensBurstLightsTheScreenAboveItsOwner) {
  const std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
  for (const char* name : {"lens1.tga", "lens2.tga"})
    m_dir.Write(std::string("data/texture/effect/") + name, imgtest::Tga(16, 16, 32, white));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached them as missing
  CGameActor* owner = AddOwner({0, 0, kDepth});
  CEffect* effect = owner->LaunchEffect(1, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(4);
  ASSERT_EQ(effect->m_primList.size(), 8u);
  Draw();
  // The flares burst around a point 20 pixels above the owner's place on the screen.
  const int ax = static_cast<int>(effect->m_screenPos.x), ay = static_cast<int>(effect->m_screenPos.y);
  EXPECT_EQ(ax, kScreenW / 2);
  EXPECT_EQ(ay, kScreenH / 2);
  int lit = 0;
  for (int y = ay - 50; y <= ay + 10; ++y)
    for (int x = ax - 30; x <= ax + 30; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 500);
  EXPECT_EQ(Pixel(2, 2), 0u);
  EXPECT_EQ(Pixel(kScreenW - 2, kScreenH - 2), 0u);
}

}  // namespace
