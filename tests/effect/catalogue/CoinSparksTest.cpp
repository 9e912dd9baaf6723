// Coins and motes: what each id spawns and sounds and how long it lives, the coins left out with reduced
// effects, the looping rings' cycle, the returning motes' shortening life, and the coins by pixels.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/CoinSparks.h"
#include "gfx/Renderer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// An animation of one layer, 60 frames long, for the coin shower to live by.
mapwriter::Str SixtyFrames() {
  mapwriter::StrLayer layer;
  mapwriter::StrKey first, last;
  first.frame = 0;
  last.frame = 60;
  layer.keys = {first, last};
  mapwriter::Str clip;
  clip.layers = {mapwriter::StrLayer{}, layer};
  return clip;
}

struct IdCase {
  int id;
  int steps;
  std::map<int, int> kinds;                         // kind -> count after the steps
  std::vector<std::pair<int, std::string>> sounds;  // frame, name
  int endedAfter;
};

const IdCase kCases[] = {
    {10, 25, {{6, 5}}, {}, -1},          {18, 3, {{6, 10}}, {{0, "effect\\EF_Steal.wav"}}, -1},
    {61, 11, {{12, 2}, {7, 2}}, {}, -1}, {71, 200, {{7, 2}}, {}, 200},  // motes on frames 0 and 130
    {72, 260, {{7, 25}}, {}, 251},  // its 26th mote comes in the call that ends it, unseen here
};

class CoinSparksTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    WriteStr("Abetis.str", SixtyFrames());
    WriteStr("burmo_min.str", SixtyFrames());
  }
};

TEST_F(CoinSparksTest, EachIdSpawnsItsCoinsAndMotesAndLivesItsLife) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
}

TEST_F(CoinSparksTest, ReducedEffectsShowTheCoinAnimationWithoutCoins) {
  g_isReducedEffect = 1;
  const EffectRun run = Run(10, 25);
  g_isReducedEffect = 0;
  EXPECT_EQ(run.SpawnedTotal(), 0);
  EXPECT_EQ(run.endedAfterStep, -1);
}

TEST_F(CoinSparksTest, TheLoopingRingsStartTheirCycleAgainAfter145Frames) {
  const EffectRun run = Run(61, 146);
  EXPECT_EQ(run.Spawned(12), 2 + 6);  // the wide ring twice, the closing rings five times and once more
  EXPECT_EQ(run.Spawned(7), 16);
  EXPECT_EQ(m_effect->m_frame, 1);
}

// The coins: five red sprites flung up around their owner.
class CoinSparksDrawTest : public EffectDrawTest {};

TEST_F(CoinSparksDrawTest, TheCoinsFlyUpAroundTheirOwner) {
  namespace sw = spritewriter;
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xFF0000;
  spr.palImages = {{16, 16, std::vector<uint8_t>(256, 1)}};
  sw::Act act;
  sw::Motion motion;
  sw::Clip clip;
  clip.width = clip.height = 16;
  motion.clips = {clip};
  act.actions.push_back({{motion}, 4.0f});
  m_dir.Write("data/sprite/이팩트/동전.spr", sw::WriteSpr(spr));
  m_dir.Write("data/sprite/이팩트/동전.act", sw::WriteAct(act));
  mapwriter::Str clipStr = SixtyFrames();
  m_dir.Write("data/texture/effect/Abetis.str", mapwriter::WriteStr(clipStr));
  CGameActor* owner = AddOwner({0, 0, kDepth});
  CEffect* e = owner->LaunchEffect(10, 0, 0, 0, 0);
  ASSERT_NE(e, nullptr);
  Step(26);
  ASSERT_EQ(e->m_primList.size(), 5u);
  Draw();
  unsigned red = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) >> 16) > 100) ++red;
  EXPECT_GT(red, 5u);
}

}  // namespace
