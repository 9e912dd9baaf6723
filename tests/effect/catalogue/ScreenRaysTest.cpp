// Screen ray bursts: what each id spawns and sounds and how long it lives, the cross burst ending with its
// missing animation, the shrinking bash rays, and the flasher's rays by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/ScreenRays.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct IdCase {
  int id;
  int steps;
  std::map<int, int> kinds;                         // kind -> count after the steps
  std::vector<std::pair<int, std::string>> sounds;  // frame, name
  int endedAfter;
  int duration;  // the effect's life once set up
};

const IdCase kCases[] = {
    {82, 51, {{4, 1}, {3, 5}, {15, 1}}, {{37, "effect\\EF_Bash.wav"}}, -1, 250},
    {98,
     31,
     {{3, 20}, {7, 4}},
     {{0, "effect\\black_vermodalisjurv_a.wav"}, {30, "effect\\black_vermodalisjurv_b.wav"}},
     -1,
     300},
    {99, 3, {{15, 1}, {3, 20}}, {{0, "effect\\erenka_flasher.wav"}}, -1, 250},
    {121, 40, {{4, 1}}, {{0, "effect\\EF_DeganBafaf.wav"}}, 40, 40},
    {128, 3, {{4, 1}}, {{0, "effect\\black_sitivirvum.wav"}, {0, "effect\\EF_DeganBafaf.wav"}}, -1, 9999},
    {215, 3, {{3, 20}}, {}, -1, 500},
    {40, 3, {}, {}, 1, 999},  // no "Cross.str" here: it ends in its first call
};

class ScreenRaysTest : public CatalogueTest {};

TEST_F(ScreenRaysTest, EachIdSpawnsItsRaysAndDisksSoundsAndLivesItsLife) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (m_effect) {
      EXPECT_EQ(m_effect->m_duration, c.duration) << c.id;
      m_effect->m_duration = 0;  // the next case starts alone
    }
    Step();
  }
}

TEST_F(ScreenRaysTest, TheBashRaysStartLongAndShrinkTowardTheCentre) {
  const EffectRun run = Run(82, 1);
  ASSERT_EQ(run.primitives.size(), 6u);
  for (size_t i = 1; i < 6; ++i) {
    const CEffectPrimitive* ray = run.primitives[i];
    EXPECT_LE(ray->m_heightSpeed, -15.0f);
    EXPECT_GE(ray->m_heightSpeed, -17.91f);
    EXPECT_GE(ray->m_heightSize, 350 - 18);
    EXPECT_LE(ray->m_heightSize, 379);
  }
  EXPECT_FLOAT_EQ(run.primitives[0]->m_radiusSpeed, -18.5f);
}

// The flasher's twenty rays around its owner's place on the screen.
class ScreenRaysDrawTest : public EffectDrawTest {};

TEST_F(ScreenRaysDrawTest, TheFlasherRaysShineAroundTheOwner) {
  m_dir.Write("data/texture/effect/alpha_center.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFF)));
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 0, kDepth});
  ASSERT_NE(owner->LaunchEffect(99, 0, 0, 0, 0), nullptr);
  Step(10);
  Draw();
  unsigned lit = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) & 0xff) > 40) ++lit;
  EXPECT_GT(lit, 30u);
}

}  // namespace
