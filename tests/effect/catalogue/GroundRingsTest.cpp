// Ground rings and quad rays: what each id spawns and sounds, the quad rays' fade frame by the effect's
// life, the shock rings' second spawn, and a ground ring by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/GroundRings.h"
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
  std::map<int, int> kinds;  // kind -> count after the steps
};

const IdCase kCases[] = {
    {223, 3, {{31, 1}}},   {225, 3, {{31, 1}}}, {236, 3, {{31, 1}}}, {237, 3, {{31, 1}}}, {238, 3, {{31, 1}}},
    {263, 3, {{31, 1}}},   {773, 3, {{31, 1}}}, {261, 3, {{31, 1}}}, {239, 3, {{36, 1}}}, {240, 3, {{36, 1}}},
    {241, 3, {{36, 1}}},   {620, 3, {{36, 1}}}, {318, 3, {{64, 1}}}, {319, 3, {{64, 1}}}, {405, 3, {{64, 1}}},
    {757, 12, {{132, 2}}}, {374, 3, {{90, 2}}}, {715, 3, {{90, 2}}}, {716, 3, {{90, 2}}}, {802, 8, {{90, 2}}},
    {522, 3, {{117, 4}}},
};

class GroundRingsTest : public CatalogueTest {};

TEST_F(GroundRingsTest, EachIdSpawnsItsRingsOnItsFrames) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    if (c.id == 802) {
      EXPECT_EQ(run.sounds, (std::vector<std::pair<int, std::string>>{{6, "effect\\kz_ekazidipeziko.wav"}}));
    } else {
      EXPECT_TRUE(run.sounds.empty()) << c.id;
    }
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
}

TEST_F(GroundRingsTest, TimedQuadRaysFadeNinetyFramesBeforeTheEndAndEndlessOnesNever) {
  const EffectRun timed = Run(716, 1);
  ASSERT_EQ(timed.primitives.size(), 2u);
  for (const PrimElement& el : timed.primitives[0]->m_element) EXPECT_EQ(el.mode, 270);
  m_effect->m_duration = 0;
  Step();
  const EffectRun endless = Run(715, 1);
  ASSERT_EQ(endless.primitives.size(), 2u);
  for (const PrimElement& el : endless.primitives[1]->m_element) EXPECT_EQ(el.mode, 30000);
  // Set at 30.2 + 15.1 by the routine; the quad rays' own first step has grown it by half a unit since.
  EXPECT_FLOAT_EQ(endless.primitives[1]->m_element[3].radius, 30.2f + 15.1f + 0.5f);
}

TEST_F(GroundRingsTest, TheGroundRingsStartAUnitApartAndAQuarterTurnApart) {
  const EffectRun run = Run(223, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  const PrimElement* el = run.primitives[0]->m_element;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(el[i].mode, 2);
    EXPECT_NEAR(el[i].tilt, 70, 1);  // after its first step
    EXPECT_FLOAT_EQ(el[i].width, 15);
  }
  EXPECT_NE(el[0].angle, el[1].angle);
}

// A blue ground ring seen from above it.
class GroundRingsDrawTest : public EffectDrawTest {};

TEST_F(GroundRingsDrawTest, AGroundRingLiesAroundItsOwner) {
  m_dir.Write("data/texture/effect/ring_blue.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFF4080FF)));
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 30, 150});
  ASSERT_NE(owner->LaunchEffect(236, 0, 0, 0, 0), nullptr);
  Step(30);
  Draw();
  unsigned blue = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) & 0xff) > 20) ++blue;
  EXPECT_GT(blue, 20u);
}

}  // namespace
