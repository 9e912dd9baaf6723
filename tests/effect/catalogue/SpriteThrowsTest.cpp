// Sprite throws and puffs: what each id spawns and sounds and when, the spear and water ball reaching their
// point (standing still on the owner's own point), the mist's blink, and chimney smoke by pixels.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/SpriteThrows.h"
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

const std::string kPoison = "effect\\ezarzob_selasepovorir.wav";

const IdCase kCases[] = {
    {80,
     13,
     {{5, 4}},
     {{0, "effect\\EF_FireBall.wav"},
      {4, "effect\\EF_FireBall.wav"},
      {8, "effect\\EF_FireBall.wav"},
      {12, "effect\\EF_FireBall.wav"}}},
    {100, 8, {{7, 24}}, {{0, "effect\\erenka_removetrap.wav"}}},
    {117, 3, {{8, 1}}, {{0, "effect\\feleku_waterball_chulung.wav"}}},
    {216, 3, {{8, 3}}, {}},
    {217, 3, {{8, 3}}, {}},
    {20, 11, {{5, 3}}, {{0, kPoison}, {0, "effect\\EF_PoisonAttack.wav"}}},
    {125, 11, {{5, 3}}, {{0, kPoison}, {0, "effect\\EF_PoisonAttack.wav"}}},
    {772, 19, {{5, 3}}, {}},
    {493, 7, {{5, 3}}, {{0, kPoison}, {5, kPoison}}},
    {171, 11, {{5, 3}}, {}},
    {373, 3, {{5, 1}}, {}},
    {86, 71, {{7, 2}}, {{70, "effect\\zibozu_sorekomo.wav"}}},
};

class SpriteThrowsTest : public CatalogueTest {};

TEST_F(SpriteThrowsTest, EachIdSpawnsItsSpritesAndSoundsOnItsFrames) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps, nullptr, {30, 0, 300});
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
}

TEST_F(SpriteThrowsTest, LivesAndTheMotesLowerTheirEffectsLife) {
  EXPECT_EQ(Run(100, 70).endedAfterStep, 70);
  Run(86, 66);
  ASSERT_NE(m_effect, nullptr);
  EXPECT_EQ(m_effect->m_duration, 400);
}

TEST_F(SpriteThrowsTest, TheSpearReachesItsPointAndStandsOnTheOwnersOwn) {
  const EffectRun thrown = Run(80, 1, AddOwner({0, 0, 300}), {45, 0, 300});
  ASSERT_EQ(thrown.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(thrown.primitives[0]->m_speed, -45.0f / 15);
  m_effect->m_duration = 0;
  Step();
  const EffectRun still = Run(117, 1, AddOwner({0, 0, 300}), {0, 0, 300});
  ASSERT_EQ(still.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(still.primitives[0]->m_speed, 0);
}

TEST_F(SpriteThrowsTest, ThePoisonMistBlinksMagentaUntilFrame80) {
  CGameActor* owner = AddOwner();
  Run(493, 81, owner);  // frames 0 to 80: the last one even
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xff00ffu);
  owner->SetArgb(-1, 1, 2, 3);
  Step(3);
  EXPECT_EQ(owner->m_color & 0xffffffu, 0x010203u);
}

// Chimney smoke: a 32 x 32 red sprite drawn at its owner and rising.
class SpriteThrowsDrawTest : public EffectDrawTest {};

TEST_F(SpriteThrowsDrawTest, ChimneySmokeRisesFromItsOwner) {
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
  m_dir.Write("data/sprite/이팩트/굴뚝연기.spr", sw::WriteSpr(spr));
  m_dir.Write("data/sprite/이팩트/굴뚝연기.act", sw::WriteAct(act));
  CGameActor* owner = AddOwner({0, 20, kDepth});
  CEffect* e = owner->LaunchEffect(373, 0, 0, 0, 0);
  ASSERT_NE(e, nullptr);
  Step(5);
  ASSERT_EQ(e->m_primList.size(), 1u);
  Draw();
  unsigned red = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) >> 16) > 100) ++red;
  EXPECT_GT(red, 4u);
  EXPECT_LT(e->m_primList[0]->m_pos.y, 20 - 9);  // above its owner, and rising
}

}  // namespace
