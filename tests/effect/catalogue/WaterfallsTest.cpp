// Waterfalls: the sheet and its spray on frame 0 only, the switches each id gives, the splash's drops
// along the other axis for the other side, and a sheet by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/Waterfalls.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <cmath>

namespace {

struct IdCase {
  int id;
  int side, narrow;
  int splashes;
};

const IdCase kCases[] = {
    {349, 0, 0, 40}, {350, 1, 0, 40}, {351, 0, 1, 20}, {352, 1, 1, 20},
    {353, 0, 0, 40}, {354, 1, 0, 40}, {355, 0, 1, 20}, {356, 1, 1, 20},
};

class WaterfallsTest : public CatalogueTest {};

TEST_F(WaterfallsTest, EachFallSpawnsItsSheetAndSprayOnFrameZeroOnly) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, 5);
    EXPECT_EQ(run.Spawned(79), 1) << c.id;
    EXPECT_EQ(run.Spawned(80), c.splashes) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    EXPECT_EQ(m_effect->m_duration, CEffect::kUntilStopped) << c.id;
    const PrimElement& sheet = run.primitives[0]->m_element[1];
    EXPECT_EQ(sheet.flag[0], c.side) << c.id;
    EXPECT_FLOAT_EQ(sheet.radius, c.narrow ? 19 : 37) << c.id;
    EXPECT_FLOAT_EQ(sheet.width, 67) << c.id;
    EXPECT_FLOAT_EQ(sheet.value[19], 760) << c.id;
    for (size_t i = 1; i < run.primitives.size(); ++i) {
      const PrimElement& drop = run.primitives[i]->m_element[2];
      EXPECT_EQ(drop.flag[11], c.side);
      // Drops lie wide along x, thin along z (the other way round for side 1).
      const float along = c.side ? drop.pos.z : drop.pos.x, across = c.side ? drop.pos.x : drop.pos.z;
      EXPECT_LE(std::abs(along), c.narrow ? 12 : 23);  // a unit of drift in its first frames
      EXPECT_LE(std::abs(across), 6);
    }
    m_effect->m_duration = 0;
    Step();
  }
}

TEST_F(WaterfallsTest, TheSecondSheetsGiveTheirWidths) {
  for (int id : {557, 558, 559, 560}) {
    const EffectRun run = Run(id, 3);
    ASSERT_EQ(run.primitives.size(), 1u) << id;
    EXPECT_EQ(run.Spawned(79), 1);
    const PrimElement* e = run.primitives[0]->m_element;
    const bool narrow = id >= 559;
    EXPECT_FLOAT_EQ(e[3].width, narrow ? 12 : 41) << id;
    EXPECT_EQ(e[0].flag[0], (id - 557) % 2) << id;
    EXPECT_EQ(e[0].flag[1], 1);
    EXPECT_EQ(e[0].flag[2], 10);
    m_effect->m_duration = 0;
    Step();
  }
}

// The sheet of water drawn down from its owner.
class WaterfallsDrawTest : public EffectDrawTest {};

TEST_F(WaterfallsDrawTest, ASheetOfWaterIsDrawn) {
  for (const char* name : {"waterfall11.tga", "waterfall12.tga", "waterfall13.tga"})
    m_dir.Write(std::string("data/texture/effect/") + name,
                imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFF)));
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, -20, kDepth});
  ASSERT_NE(owner->LaunchEffect(557, 0, 0, 0, 0), nullptr);
  Step(10);
  Draw();
  unsigned lit = 0;
  for (int y = 0; y < kScreenH; y += 4)
    for (int x = 0; x < kScreenW; x += 4)
      if (Pixel(x, y) != 0) ++lit;
  EXPECT_GT(lit, 20u);
}

}  // namespace
