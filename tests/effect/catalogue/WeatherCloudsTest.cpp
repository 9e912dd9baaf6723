// Weather and light columns: what each id spawns and sounds, the clouds' restart, the firework sound's
// repeat, the animations that end their effects, and a light column by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/WeatherClouds.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Weather effects are launched by id and checked by the primitives they spawn and the step on
// which they end. Sixty-frame animations written before each fixture test give the effects that
// depend on one a known length. Two tests then set the effect's frame counter by hand to reach a
// restart or a wrap without stepping all the way there, and the last one draws clouds and counts
// lit pixels.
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
  std::map<int, int> kinds;  // kind -> count after the steps
  int endedAfter;
};

// Ids 248 and 246 run 80 steps so that their end at step 62, just after the 60-frame animation,
// falls inside the run; 246 must spawn nothing at all.
const IdCase kCases[] = {
    {229, 3, {{33, 40}}, -1}, {230, 3, {{33, 60}}, -1}, {233, 3, {{33, 40}}, -1}, {515, 3, {{33, 80}}, -1},
    {516, 3, {{33, 80}}, -1}, {592, 3, {{33, 80}}, -1}, {697, 3, {{33, 80}}, -1}, {698, 3, {{33, 80}}, -1},
    {297, 3, {{52, 1}}, -1},  {231, 3, {{41, 1}}, -1},  {247, 3, {{41, 1}}, -1},  {259, 3, {{41, 1}}, -1},
    {260, 3, {{41, 1}}, -1},  {248, 80, {{41, 1}}, 62}, {246, 80, {}, 62},        {337, 7, {{75, 2}}, -1},
    {834, 7, {{75, 2}}, -1},  {590, 17, {{75, 2}}, -1}, {444, 3, {{75, 2}}, -1},
};

class WeatherCloudsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    for (const char* name : {"providence.str", "shield_charge.str", "JobLvUP.str"})
      WriteStr(name, SixtyFrames());
  }
};

TEST_F(WeatherCloudsTest, EachIdSpawnsItsCloudsColumnsAndRays) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (m_effect) m_effect->m_duration = 0;  // the next case starts alone
    Step();
  }
  // The table holds no sounds, so 444 is launched once more to check the one on frame 0.
  const EffectRun cross = Run(444, 1);
  EXPECT_TRUE(cross.Sounded(plat::Cp949("effect\\T_효과음1.wav"), 0));
}

TEST_F(WeatherCloudsTest, CloudsStartAgainOnTheRestartMarker) {
  const EffectRun run = Run(229, 2);
  ASSERT_EQ(run.Spawned(33), 40);
  // Setting the marker by hand makes the next step spawn a second set of 40; the first set is
  // still in the list, hence 80.
  m_effect->m_frame = CEffect::kRestartFrame;
  Step();
  EXPECT_EQ(m_effect->m_duration, CEffect::kUntilStopped);
  EXPECT_EQ(m_effect->m_primList.size(), 80u);
}

TEST_F(WeatherCloudsTest, TheFireworkSoundComesRoundEvery2002Frames) {
  // 301 steps run frames 0 to 300, so the sound falls on the very last one.
  const EffectRun first = Run(301, 301);
  EXPECT_EQ(first.sounds.size(), 1u);
  EXPECT_TRUE(first.Sounded(plat::Cp949("effect\\폭죽.wav"), 300));
  // From 2301 the counter goes back to 299 and the same step advances it to 300, the sounding
  // frame. Frames 300 to 2301 are 2002 steps, which is the period.
  m_effect->m_frame = 2301;
  Step();  // back to 299
  EXPECT_EQ(m_effect->m_frame, 300);
}

// Clouds drifting around their place, some of them before the camera.
class WeatherCloudsDrawTest : public EffectDrawTest {};

TEST_F(WeatherCloudsDrawTest, CloudsDriftAroundThePlayersPlace) {
  m_view.m_latitude = 0;
  for (const char* name : {"cloud1.tga", "cloud2.tga", "cloud4.tga"})
    m_dir.Write(std::string("data/texture/effect/") + name,
                imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFF)));
  // The reload comes after all three files are written, so no cloud keeps a texture looked up
  // before.
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 0, kDepth});
  ASSERT_NE(owner->LaunchEffect(233, 0, 0, 0, 0), nullptr);
  Step(60);
  Draw();
  unsigned lit = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2)
      if ((Pixel(x, y) & 0xff) > 10) ++lit;
  // Every second pixel each way is sampled, so 20 hits stand for roughly 80 lit pixels.
  EXPECT_GT(lit, 20u);
}

}  // namespace
