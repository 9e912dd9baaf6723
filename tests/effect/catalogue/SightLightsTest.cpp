// Sight lights: what each id spawns and sounds, the light's path round its owner, the blast ending the
// owner's circling light and its last pieces, and the thunderstorm sprite by pixels.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/SightLights.h"
#include "gfx/Renderer.h"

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
};

const IdCase kCases[] = {
    {22, 4, {{5, 4}}, {}},   // a light and its shadow on frames 0 and 2
    {601, 4, {{5, 2}}, {}},  // the light alone
    {33, 7, {{5, 6}}, {}},   // frames 0, 3 and 6
    {62, 16, {{5, 64}, {12, 1}}, {{0, "effect\\feleku_afafovofava.wav"}}},
    {622, 3, {{5, 1}}, {{0, "effect\\EF_ThunderStorm.wav"}}},
};

class SightLightsTest : public CatalogueTest {};

TEST_F(SightLightsTest, EachIdSpawnsItsLightsAndSounds) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
  EXPECT_EQ(Run(22, 270).endedAfterStep, 270);
}

TEST_F(SightLightsTest, TheLightMovesTenDegreesASpawnRoundItsOwner) {
  const EffectRun run = Run(22, 3, AddOwner({0, 0, 300}));
  ASSERT_EQ(run.primitives.size(), 4u);
  const vector3d& first = run.primitives[0]->m_anchorOffset;
  const vector3d& second = run.primitives[2]->m_anchorOffset;
  EXPECT_NEAR(first.x, 0, 1e-4);
  EXPECT_NEAR(first.z, -15, 1e-4);
  EXPECT_NEAR(second.x, 15 * GetSin(-10), 1e-4);
  EXPECT_NEAR(second.z, -15 * GetCos(-10), 1e-4);
  EXPECT_FLOAT_EQ(first.y, -20);
  EXPECT_FLOAT_EQ(run.primitives[1]->m_anchorOffset.y, 0);  // the shadow on the ground
}

TEST_F(SightLightsTest, TheBlastEndsTheCirclingLightAndThrowsItsLastPiecesSmall) {
  CGameActor* owner = AddOwner();
  const auto sight = Watch(owner->LaunchEffect(22, 0, 0, 0, 0));
  ASSERT_NE(sight, nullptr);
  Step(3);
  ASSERT_TRUE(Alive(sight));
  const EffectRun blast = Run(62, 16, owner);
  EXPECT_FALSE(Alive(sight));
  ASSERT_EQ(blast.primitives.size(), 65u);
  const CEffectPrimitive* lastLight = blast.primitives[blast.primitives.size() - 2];
  EXPECT_EQ(lastLight->m_duration, 70);
  EXPECT_NEAR(lastLight->m_scale, 1.0f, 1e-4);
  EXPECT_NEAR(blast.primitives.back()->m_scale, 0.5f, 1e-4);
}

// The thunderstorm sprite: a 32 x 32 red sprite over its owner.
class SightLightsDrawTest : public EffectDrawTest {};

TEST_F(SightLightsDrawTest, TheThunderstormSpriteShowsOverItsOwner) {
  namespace sw = spritewriter;
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xFF0000;
  spr.palImages = {{32, 32, std::vector<uint8_t>(1024, 1)}};
  sw::Act act;
  sw::Motion motion;
  sw::Clip clip;
  clip.width = clip.height = 32;
  motion.clips = {clip};
  act.actions.push_back({{motion}, 4.0f});
  m_dir.Write("data/sprite/이팩트/썬더스톰.spr", sw::WriteSpr(spr));
  m_dir.Write("data/sprite/이팩트/썬더스톰.act", sw::WriteAct(act));
  CGameActor* owner = AddOwner({0, 10, kDepth});
  ASSERT_NE(owner->LaunchEffect(622, 0, 0, 0, 0), nullptr);
  Step(3);
  Draw();
  unsigned red = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) >> 16) > 100) ++red;
  EXPECT_GT(red, 10u);
}

}  // namespace
