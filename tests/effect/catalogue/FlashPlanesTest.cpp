// Flash planes and ground markers: what each id spawns and sounds, the lock-on sight's colour by level and
// its restart, the cages' alpha, the thunder ball's flight to its point, and a panel cage by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/FlashPlanes.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/ActorMsgIds.h"

#include <map>
#include <string>

namespace {

// The steps must reach past the last expected spawn: 94 and 452 need 12 because their second piece
// comes after the first few frames. The last column is the sound's frame, 1 for 724 and 0
// elsewhere.
const CatalogueIdCase kCases[] = {
    {93, 3, {{15, 2}}, "effect\\erenka_biredupestrap.wav", 0},
    {94, 12, {{15, 2}}, nullptr, 0},  // a flash on frame 0, the plasma ball on 10
    {452, 12, {{15, 2}}, nullptr, 0},
    {114, 3, {{15, 4}}, nullptr, 0},
    {137, 3, {{15, 4}}, nullptr, 0},
    {116, 3, {{15, 1}}, "effect\\feleku_waterball_chulung.wav", 0},
    {118, 3, {{15, 1}}, "effect\\feleku_fire_ivy.wav", 0},
    {119, 3, {{15, 1}}, "effect\\erenka_detecting.wav", 0},
    {722, 3, {{15, 1}}, nullptr, 0},
    {724, 3, {{15, 1}}, "effect\\kz_ibamozulnedapu.wav", 1},
    {725, 3, {{15, 1}}, "effect\\zibozu_nurememeso.wav", 0},
    {778, 3, {{15, 1}}, nullptr, 0},
    {780, 3, {{15, 1}}, "effect\\cru_novom uverf.wav", 0},
    {786, 3, {{15, 1}, {82, 1}}, "effect\\ANALYZE.wav", 0},
    {812, 3, {{15, 1}}, nullptr, 0},
    {159, 3, {{15, 1}}, nullptr, 0},
    {160, 3, {{15, 1}}, nullptr, 0},
};

class FlashPlanesTest : public CatalogueTest {};

TEST_F(FlashPlanesTest, EachIdSpawnsItsPlanesAndSounds) {
  for (const CatalogueIdCase& c : kCases) ExpectCase(c);
  // The 250 steps are frames 0 to 249, so flashes fall on 0, 20, ..., 240, which makes 13.
  EXPECT_EQ(Run(94, 250).Spawned(15), 13 + 1);  // a flash every 20 frames and the plasma ball
}

// Levels 0 to 10 fit a red of 250 with green and blue at 250 - 25 * level: 5 gives 125 and 10
// gives 0. Level 40 stays at 0 instead of going negative, and 11 is a case of its own, plain
// green.
TEST_F(FlashPlanesTest, TheLockOnSightTakesItsColourFromTheLevelAndStartsOver) {
  const struct {
    int level;
    int red, green, blue;
  } cases[] = {{11, 0, 250, 0}, {5, 250, 125, 125}, {0, 250, 250, 250}, {10, 250, 0, 0}, {40, 250, 0, 0}};
  for (const auto& c : cases) {
    CGameActor* owner = AddOwner();
    CEffect* e = owner->LaunchEffect(159, 0, 0, 0, 0);
    ASSERT_NE(e, nullptr);
    // The level has to arrive before the first step, as the sight checked after that step already
    // wears its colour.
    e->SendMsg(nullptr, AM_EFFECT_PARAM, c.level, 0, 0);
    Step();
    ASSERT_EQ(e->m_primList.size(), 1u);
    const CEffectPrimitive* p = e->m_primList[0];
    EXPECT_EQ(p->m_red, c.red) << c.level;
    EXPECT_EQ(p->m_green, c.green) << c.level;
    EXPECT_EQ(p->m_blue, c.blue) << c.level;
    EXPECT_FLOAT_EQ(p->m_headingSpeed, 4.5f);
    // Jumping close to the end saves thousands of steps. One more step leaves the frame at 1 and a
    // second sight in the list, so frame 0 has run again within the same effect.
    e->m_frame = 9998;
    Step();
    EXPECT_EQ(e->m_frame, 1) << c.level;
    EXPECT_EQ(e->m_primList.size(), 2u) << c.level;
    e->m_duration = 0;
    Step();
  }
}

TEST_F(FlashPlanesTest, CagesStandUntilStoppedTheSmallOneAtFullAlpha) {
  const EffectRun big = Run(114, 1);
  EXPECT_EQ(m_effect->m_duration, 9999);
  ASSERT_EQ(big.primitives.size(), 4u);
  EXPECT_LT(big.primitives[0]->m_alpha, 60);
  // The checks on the large cage come before this, because its pointers refer to primitives of the
  // effect that ends here.
  m_effect->m_duration = 0;
  Step();
  const EffectRun small = Run(137, 1);
  ASSERT_EQ(small.primitives.size(), 4u);
  EXPECT_FLOAT_EQ(small.primitives[0]->m_alpha, 180);
}

// The point lies 40 units from the owner and the flight takes 20 frames, so the speed is 2 a
// frame, stored with a minus sign. A point on the owner itself must give a speed of 0.
TEST_F(FlashPlanesTest, TheThunderBallFliesToItsPointOverItsLife) {
  const EffectRun run = Run(93, 1, AddOwner({0, 0, 300}), {40, 0, 300});
  ASSERT_EQ(run.primitives.size(), 2u);
  EXPECT_FLOAT_EQ(run.primitives[1]->m_speed, -40.0f / 20);
  m_effect->m_duration = 0;
  Step();
  const EffectRun still = Run(93, 1, AddOwner({0, 0, 300}), {0, 0, 300});
  ASSERT_EQ(still.primitives.size(), 2u);
  EXPECT_FLOAT_EQ(still.primitives[1]->m_speed, 0);
}

// The small cage's four green panels around their owner.
class FlashPlanesDrawTest : public EffectDrawTest {};

TEST_F(FlashPlanesDrawTest, TheSmallCageStandsAroundItsOwner) {
  m_dir.Write("data/texture/effect/magic_green.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFF00FF00)));
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 0, kDepth});
  ASSERT_NE(owner->LaunchEffect(137, 0, 0, 0, 0), nullptr);
  Step(5);
  Draw();
  unsigned green = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2) {
      // Sampling every second pixel both ways reads a quarter of the screen. The red test shifts
      // without a mask, so it relies on Pixel returning a zero top byte.
      const uint32_t c = Pixel(x, y);
      if (((c >> 8) & 0xff) > 60 && (c >> 16) < 30) ++green;
    }
  EXPECT_GT(green, 20u);
}

}  // namespace
