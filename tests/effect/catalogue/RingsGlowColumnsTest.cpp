// Rings and glow columns: what each id spawns and sounds and how long it lives, the falcon strike's rings by
// level, the dark spark that ignores the reduced switch, the animation-led columns, the breaking rings'
// fixed end, and the ring band by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/RingsGlowColumns.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "world/ActorMsgIds.h"

#include <map>
#include <string>
#include <vector>

namespace mw = mapwriter;

namespace {

struct RingCase {
  int id;
  std::map<int, int> kinds;
  std::vector<std::pair<int, std::string>> sounds;
  int endedAfter;
};

class RingGlowTest : public CatalogueTest {
 protected:
  void WriteClip(int id, int frames) {
    mw::Str clip;
    mw::StrLayer layer;
    mw::StrKey first, last;
    last.frame = frames;
    layer.keys = {first, last};
    clip.layers = {mw::StrLayer{}, layer};
    int variants = 0;
    WriteStr(plat::ToUtf8(GetEffectStrName(id, false, &variants), 949), clip);
  }
};

TEST_F(RingGlowTest, EachRingIdSpawnsSoundsAndLivesAsItsRowSays) {
  WriteClip(218, 300);
  WriteClip(219, 300);
  WriteClip(170, 400);
  const RingCase cases[] = {
      {73, {{13, 2}, {12, 1}}, {}, 250},
      {81, {{13, 1}}, {}, 250},
      {115, {{16, 10}}, {{5, "effect\\erenka_udapovade_1st.wav"}, {30, "effect\\erenka_udapovade.wav"}}, 250},
      {122, {{13, 1}}, {{0, "effect\\ezarzob_ubisisere.wav"}}, 250},
      {140, {{13, 10}}, {}, 250},
      {138, {{13, 3}}, {}, -1},
      {718, {{13, 3}, {137, 3}}, {}, -1},
      {180, {{13, 1}, {5, 2}, {6, 2}}, {}, 50},
      {218, {{13, 1}}, {{0, "effect\\jm_kerabotinmutu.wav"}}, 199},
      {219, {{13, 1}}, {{30, "effect\\jm_kerabotinmutu.wav"}}, 199},
      {170,
       {{12, 2}, {14, 2}},
       {{7, "effect\\EF_FeredaBreak.wav"}, {20, "effect\\EF_FeredaBreak.wav"}},
       301},  // ends in its call of frame 300 whatever the animation says
  };
  for (const RingCase& c : cases) {
    const EffectRun run = Run(c.id, 310);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
  }
  // A column every frame; the last comes in the step that ends the effect.
  const EffectRun columns = Run(221, 160);
  EXPECT_EQ(columns.Spawned(13), 149);
  EXPECT_EQ(columns.endedAfterStep, 150);
  EXPECT_EQ(Run(184, 5).endedAfterStep, 1);  // a life of 0: its one call, then gone
}

TEST_F(RingGlowTest, TheFalconStrikeThrowsOneRingPerLevelEveryThirdFrame) {
  CEffect* effect = AddOwner()->LaunchEffect(115, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  effect->SendMsg(nullptr, AM_EFFECT_PARAM, 3, 0, 0);
  // Rings are taken as they are spawned: a ring that ended may leave its block to the next one.
  static std::vector<int> frames;
  frames.clear();
  SetPrimitiveSpawnProbe([](const CEffect& e, CEffectPrimitive& p) {
    if (p.m_primId == 13) frames.push_back(e.m_frame);
  });
  Step(60);
  SetPrimitiveSpawnProbe(nullptr);
  EXPECT_EQ(frames, (std::vector<int>{36, 39, 42}));
  // Without a level: its streaks and no ring.
  effect = AddOwner()->LaunchEffect(115, 0, 0, 0, 0);
  Step(60);
  for (const CEffectPrimitive* p : effect->m_primList) EXPECT_NE(p->m_primId, 13);
}

TEST_F(RingGlowTest, TheDarkSparkKeepsItsSparksWithReducedEffectsAndColoursThemDark) {
  g_isReducedEffect = 1;
  const EffectRun run = Run(180, 1);
  g_isReducedEffect = 0;
  EXPECT_EQ(run.spawnedByKind, (std::map<int, int>{{13, 1}, {5, 2}, {6, 2}}));
  for (const CEffectPrimitive* p : run.primitives) {
    if (p->m_primId != 13) {
      EXPECT_EQ(p->m_red, 20);
    }
  }
}

TEST_F(RingGlowTest, TheTwinRingsTurnAHundredDegreesApart) {
  CGameActor* owner = AddOwner();
  owner->m_roty = 0;  // facing 180
  const EffectRun run = Run(73, 6, owner);
  std::vector<float> headings;
  for (const CEffectPrimitive* p : run.primitives)
    if (p->m_primId == 13) headings.push_back(p->m_heading);
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_FLOAT_EQ(headings[1] - headings[0], 100);
}

using RingGlowDrawTest = EffectDrawTest;

TEST_F(RingGlowDrawTest, TheRingBandStandsAroundItsOwner) {
  m_dir.Write("data/texture/effect/magic_red.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(138, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(2);
  ASSERT_EQ(effect->m_primList.size(), 3u);
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 100);
  EXPECT_EQ(Pixel(1, 1), 0u);
}

}  // namespace
