// Wall panels and portals: what each id spawns and sounds, the glass panels' square around the owner, the
// portal's rings every fourteen frames, and the portal column by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/WallPanels.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Effects are launched by id through the fixture's Run, and the tests compare what it recorded:
// primitives per kind, sounds with their frame, and the step on which the effect ended, or -1
// while it still lives. A short animation is written before each fixture test, because the glass
// wall takes its length from it. The last test goes through the renderer instead and counts
// coloured pixels.
struct IdCase {
  int id;
  int steps;
  std::map<int, int> kinds;                         // kind -> count after the steps
  std::vector<std::pair<int, std::string>> sounds;  // frame, name
  int endedAfter;
};

// Frames 0, 14, 28 and so on to 98 give eight sounds, matching the eight kind 12 primitives that
// id 35 must spawn in its 100 steps.
std::vector<std::pair<int, std::string>> PortalSounds() {
  std::vector<std::pair<int, std::string>> s;
  for (int f = 0; f <= 98; f += 14) s.emplace_back(f, "effect\\EF_ReadyPortal.wav");
  return s;
}

// Fifteen steps run frames 0 to 14, so id 36 just reaches its second ring.
const IdCase kCases[] = {
    {13, 3, {{15, 4}}, {{0, "effect\\EF_GlassWall.wav"}}, -1},
    {34, 3, {{13, 1}}, {{0, "effect\\EF_Teleportation.wav"}}, -1},
    {35, 100, {{12, 8}}, PortalSounds(), 100},
    {36, 15, {{13, 2}, {12, 2}}, {}, -1},
    {60, 3, {{15, 2}}, {}, -1},
};

// The glass wall lives as long as its animation: here one layer of 60 frames.
class WallPanelsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    mapwriter::StrLayer layer;
    mapwriter::StrKey first, last;
    first.frame = 0;
    last.frame = 60;
    layer.keys = {first, last};
    mapwriter::Str clip;
    clip.layers = {mapwriter::StrLayer{}, layer};
    WriteStr("AgilabElit.str", clip);
  }
};

TEST_F(WallPanelsTest, EachIdSpawnsItsPanelsRingsAndSounds) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    // The whole map is compared, so a primitive of an unlisted kind fails the case too.
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    // The check covers an effect that has already ended within its own steps, as 35 does at step
    // 100.
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
}

TEST_F(WallPanelsTest, TheGlassPanelsStandOnASmallSquareAroundTheOwner) {
  CGameActor* owner = AddOwner({0, 0, 300});
  owner->m_roty = 0;  // facing 180
  const EffectRun run = Run(13, 1, owner);
  ASSERT_EQ(run.primitives.size(), 4u);
  for (const CEffectPrimitive* p : run.primitives) {
    const vector3d& o = p->m_anchorOffset;
    // Panels at heading 270 stand off along z, the others along x; abs accepts either side of the
    // owner.
    if (p->m_heading == 270) {
      EXPECT_NEAR(std::abs(o.z), 2.6f, 1e-3);
      EXPECT_NEAR(o.x, 0, 1e-3);
    } else {
      EXPECT_EQ(p->m_heading, 180);
      EXPECT_NEAR(std::abs(o.x), 3, 1e-3);
      EXPECT_NEAR(o.z, 0, 1e-3);
    }
  }
}

TEST_F(WallPanelsTest, TheGlassWallEndsWithItsAnimation) {
  const EffectRun run = Run(13, 100);
  EXPECT_GT(run.endedAfterStep, 50);
  EXPECT_LT(run.endedAfterStep, 70);
}

TEST_F(WallPanelsTest, TheMarkerShrinksFromThirtyToTenAndKeepsIt) {
  const EffectRun run = Run(60, 40);
  ASSERT_EQ(run.primitives.size(), 2u);
  // The tolerance accepts widths from about 8.99 to 11.01 after 40 steps.
  EXPECT_NEAR(run.primitives[0]->m_widthSize, 10, 1.01);
  EXPECT_FLOAT_EQ(run.primitives[1]->m_heading - run.primitives[0]->m_heading, 45);
}

// The portal's two turning columns of light.
class WallPanelsDrawTest : public EffectDrawTest {};

TEST_F(WallPanelsDrawTest, ThePortalColumnStandsOverItsOwner) {
  m_view.m_latitude = 0;
  m_dir.Write("data/texture/effect/ring_blue.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFF4080FF)));
  // Textures are reloaded after the write, so that one cached as missing earlier is read from the
  // new file.
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 20, kDepth});
  ASSERT_NE(owner->LaunchEffect(36, 0, 0, 0, 0), nullptr);
  Step(10);
  Draw();
  unsigned blue = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) & 0xff) > 40) ++blue;
  EXPECT_GT(blue, 20u);
}

}  // namespace
