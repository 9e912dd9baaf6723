// Sprite particles: what each id spawns and sounds, the petals' restart at the top, the weather's endless
// restart, the ghosts' fade-in, the angel's wing beats and the owner's tint, and the angel by pixels.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/SpriteParticleEffects.h"
#include "gfx/Renderer.h"

#include <cmath>
#include <string>

namespace {

struct IdCase {
  int id;
  int steps;
  std::map<int, int> kinds;  // kind -> count after the steps
  int endedAfter;            // -1: still alive
};

const IdCase kCases[] = {
    {163, 10, {{40, 5}}, -1},  // a petal on each even frame
    {333, 10, {{40, 5}}, -1},  // a leaf on each even frame
    {618, 25, {{124, 20}, {89, 2}}, -1},
    {358, 12, {{84, 10}}, -1},
    {359, 12, {{84, 10}}, -1},
    {360, 12, {{84, 10}}, -1},
    {378, 200, {{8, 3}}, 200},
    {383, 10, {{8, 15}}, -1},
    {338, 20, {{85, 10}}, -1},  // the body, seven wing beats and two feathers
    {338, 70, {{85, 10}, {75, 2}}, -1},
    {582, 70, {{85, 8}, {75, 2}}, -1},  // the dressed body and seven wing beats
};

class SpriteParticleEffectsTest : public CatalogueTest {};

TEST_F(SpriteParticleEffectsTest, EachIdSpawnsItsSpritesAndLivesItsLife) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
}

TEST_F(SpriteParticleEffectsTest, ThePetalBurstSoundsAnArrowOnFramesTwelveToFifteen) {
  const EffectRun run = Run(618, 20);
  ASSERT_EQ(run.sounds.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(run.sounds[i].first, 12 + i);
    EXPECT_EQ(run.sounds[i].second.rfind("effect\\EF_FireArrow", 0), 0u);
  }
}

TEST_F(SpriteParticleEffectsTest, AFallingPetalStartsAgainAtTheTopAndTheWeatherRestarts) {
  CGameActor* owner = AddOwner({0, 0, 300});
  const EffectRun run = Run(163, 1, owner);
  ASSERT_EQ(run.primitives.size(), 1u);
  CEffectPrimitive* petal = run.primitives[0];
  EXPECT_NEAR(petal->m_pos.y, -200 + petal->m_element[0].width, 1e-4);
  EXPECT_NEAR(petal->m_pos.x, 0, 151);
  // Just above the ground: the next step puts it back 200 units up.
  petal->m_element[0].aux[1].y = -0.01f;
  Step();
  EXPECT_NEAR(petal->m_pos.y, -200, 1e-4);
  // The restart marker: frame 0 again, endless, and a new petal.
  m_effect->m_frame = CEffect::kRestartFrame;
  const size_t before = m_effect->m_primList.size();
  Step();
  EXPECT_EQ(m_effect->m_frame, 1);
  EXPECT_EQ(m_effect->m_duration, CEffect::kUntilStopped);
  EXPECT_EQ(m_effect->m_primList.size(), before + 1);
}

TEST_F(SpriteParticleEffectsTest, GhostsFadeInToTheirTargetsAndCircleTheOwner) {
  const EffectRun ghosts = Run(358, 10);
  ASSERT_EQ(ghosts.primitives.size(), 10u);
  EXPECT_FLOAT_EQ(ghosts.primitives[0]->m_element[0].value[1], 30);
  EXPECT_FLOAT_EQ(ghosts.primitives[9]->m_element[0].value[1], 3);
  Step(20);
  EXPECT_NEAR(ghosts.primitives[9]->m_alpha, 3, 1);  // steps of 1 while below 3
  EXPECT_FLOAT_EQ(ghosts.primitives[0]->m_alpha, 29 + 1);
  // On the orbit of radius 16 around the owner, bobbing 4 up or down.
  const vector3d& c = ghosts.primitives[0]->m_element[0].pos;
  const vector3d& p = ghosts.primitives[0]->m_pos;
  EXPECT_NEAR(std::hypot(p.x - c.x, p.z - c.z), 16, 0.05);
  EXPECT_LE(std::abs(p.y - c.y), 4.001);
  m_effect->m_duration = 0;
  Step();
  const EffectRun bats = Run(360, 1);
  ASSERT_EQ(bats.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(bats.primitives[0]->m_element[0].value[1], 250);
}

TEST_F(SpriteParticleEffectsTest, TheFanTintsItsOwnerOnFramesFiftyFiveToSixtyFive) {
  CGameActor* owner = AddOwner();
  Run(378, 55, owner);
  EXPECT_EQ(owner->m_color, 0xffffffffu);
  Step();  // frame 55
  EXPECT_EQ(owner->m_color & 0xffffffu, 0x6464ffu);
  EXPECT_TRUE(owner->m_effectState & kEffAdditive);
}

// The angel's body: a 32 x 32 red sprite, 40 units above its owner, fading in.
class SpriteParticleEffectsDrawTest : public EffectDrawTest {};

TEST_F(SpriteParticleEffectsDrawTest, TheAngelFadesInAboveItsOwner) {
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
  act.actions.push_back({std::vector<sw::Motion>(30, motion), 4.0f});  // the body steps through 30 motions
  const std::string stem = "data/sprite/이팩트/천사";                  // the data folder keeps UTF-8 names
  m_dir.Write(stem + ".spr", sw::WriteSpr(spr));
  m_dir.Write(stem + ".act", sw::WriteAct(act));
  CGameActor* owner = AddOwner({0, 30, kDepth});
  CEffect* angel = owner->LaunchEffect(338, 0, 0, 0, 0);
  ASSERT_NE(angel, nullptr);
  Step(2);
  ASSERT_FALSE(angel->m_primList.empty());
  const CEffectPrimitive* body = angel->m_primList.front();
  EXPECT_NEAR(body->m_pos.y, 30 - 40 - 0.2f, 1e-4);
  // A point well inside the body's picture (about 14 pixels wide) wherever its clip is anchored.
  const auto red = [&] {
    float x = 0, y = 0;
    ScreenOf(body->m_pos, &x, &y);
    return static_cast<int>(Pixel(static_cast<int>(x) + 3, static_cast<int>(y) + 3) >> 16);
  };
  Draw();
  const int faint = red();
  EXPECT_LT(faint, 40);
  Step(40);
  Draw();
  EXPECT_GT(red(), faint + 100);
}

}  // namespace
