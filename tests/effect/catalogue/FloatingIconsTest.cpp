// Floating icons, swarms and twirls: what each id spawns, the layers each kind fills, the random pictures,
// and a floating icon by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/FloatingIcons.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <map>

namespace {

struct IdCase {
  int id;
  int kind;      // the primitive kind spawned once
  int layersOn;  // layers active after the spawn
};

const IdCase kCases[] = {
    {278, 47, 1}, {279, 47, 1}, {281, 47, 4}, {282, 47, 1}, {284, 47, 1}, {286, 47, 1},
    {288, 47, 1}, {289, 47, 1}, {291, 47, 1}, {293, 47, 1}, {370, 47, 1}, {674, 47, 1},
    {283, 49, 2}, {277, 48, 4}, {287, 48, 4}, {290, 48, 4}, {292, 48, 4}, {294, 48, 2},
    {280, 50, 1}, {285, 50, 1}, {783, 50, 1}, {784, 50, 1},
};

class FloatingIconsTest : public CatalogueTest {};

TEST_F(FloatingIconsTest, EachIdSpawnsItsMarkOnceWithItsLayers) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, 3);
    EXPECT_EQ(run.spawnedByKind, (std::map<int, int>{{c.kind, 1}})) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    EXPECT_TRUE(run.sounds.empty()) << c.id;
    if (!run.primitives.empty()) {
      int on = 0;
      for (const PrimElement& el : run.primitives[0]->m_element) on += el.active == 1;
      EXPECT_EQ(on, c.layersOn) << c.id;
    }
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
}

TEST_F(FloatingIconsTest, IconKindsTakeTheirSizeAndStyle) {
  const struct {
    int id;
    float size;
    int style;
  } cases[] = {{278, 5, 2}, {293, 15, 2}, {289, 8, 4}, {370, 1.5f, 9}, {282, 3, 7}, {279, 3, 3}};
  for (const auto& c : cases) {
    const EffectRun run = Run(c.id, 1);
    ASSERT_EQ(run.primitives.size(), 1u) << c.id;
    const PrimElement& el = run.primitives[0]->m_element[0];
    EXPECT_NEAR(el.radius, c.size, 0.5f) << c.id;
    EXPECT_EQ(el.flag[2], c.style) << c.id;
    m_effect->m_duration = 0;
    Step();
  }
}

// A floating icon: its picture over the owner's head.
class FloatingIconsDrawTest : public EffectDrawTest {};

TEST_F(FloatingIconsDrawTest, AnIconFloatsOverItsOwner) {
  m_view.m_latitude = 0;
  m_dir.Write("data/texture/effect/kiss.bmp", imgtest::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFF2020)));
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 20, kDepth});
  ASSERT_NE(owner->LaunchEffect(293, 0, 0, 0, 0), nullptr);
  Step(10);
  Draw();
  unsigned red = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) >> 16) > 60) ++red;
  EXPECT_GT(red, 20u);
}

}  // namespace
