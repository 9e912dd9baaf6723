// Flip-book ground pictures, burst pictures and ring pulses: what each id spawns and sounds and when, the
// flip-book's turning and paging, the water's size and turn from the extra values, and a page change seen
// by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/GroundFlipbooks.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "world/ActorMsgIds.h"

#include <bit>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct IdCase {
  int id;
  int steps;
  std::map<int, int> kinds;                         // kind -> count after the steps
  std::vector<std::pair<int, const char*>> sounds;  // frame, utf-8 name
};

const IdCase kCases[] = {
    {331, 30, {{59, 6}}, {{0, "_heal_effect.wav"}}},
    {332, 30, {{59, 6}}, {{0, "effect\\츈추.wav"}}},
    {753, 30, {{59, 6}, {103, 1}}, {{0, "effect\\츈추.wav"}, {1, "effect\\쳥툐마쵼.wav"}}},
    {785, 30, {{59, 6}}, {}},
    {793, 30, {{59, 6}}, {}},
    {827, 3, {{143, 1}, {63, 1}}, {}},
    {829, 3, {{143, 3}, {63, 1}}, {}},
    {829, 101, {{143, 3}, {63, 2}}, {}},  // a new pulse every 100 frames
    {838, 3, {{143, 1}}, {}},
};

class GroundFlipbooksTest : public CatalogueTest {
 protected:
  void EndIt() {
    if (m_effect) m_effect->m_duration = 0;  // the next run starts alone
    Step();
  }
  // Launches 838 with the two extra values.
  CEffectPrimitive* Water(float size, float turn) {
    CEffect* e = AddOwner()->LaunchEffect(838, 0, 0, 0, 0);
    const int32_t words[4] = {std::bit_cast<int32_t>(size), std::bit_cast<int32_t>(turn), 0, 0};
    e->SendMsg(nullptr, AM_EFFECT_EXTPARAM, reinterpret_cast<intptr_t>(words), 0, 0);
    m_effect = e;
    Step();
    return e->m_primList.empty() ? nullptr : e->m_primList[0];
  }
};

TEST_F(GroundFlipbooksTest, EachIdSpawnsItsPiecesAndSoundsOnItsFrames) {
  for (const IdCase& c : kCases) {
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    // Burst pieces fade out and go; count what was spawned.
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    ASSERT_EQ(run.sounds.size(), c.sounds.size()) << c.id;
    for (const auto& [frame, name] : c.sounds)
      EXPECT_TRUE(run.Sounded(plat::Cp949(name), frame)) << c.id << name;
    EndIt();
  }
}

TEST_F(GroundFlipbooksTest, BurstsComeEveryFourthFrameUntilTwentyInTheirVariantsLook) {
  const EffectRun heal = Run(331, 21);
  ASSERT_EQ(heal.primitives.size(), 6u);
  const CEffectPrimitive* p = heal.primitives[0];
  EXPECT_EQ(p->m_numTexture, 2);
  for (const PrimElement& e : p->m_element) {
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.flag[2], 11);
    EXPECT_GE(e.radius, 1.5f);
    EXPECT_LE(e.radius, 2.41f);
  }
  EndIt();
  const EffectRun wrench = Run(785, 1);
  ASSERT_EQ(wrench.primitives.size(), 1u);
  const CEffectPrimitive* w = wrench.primitives[0];
  EXPECT_EQ(w->m_element[1].active, 1);
  EXPECT_EQ(w->m_element[2].active, 0);
  EXPECT_EQ(w->m_element[0].flag[2], 11);
  EXPECT_EQ(w->GetTexture(0), w->GetTexture(1));
  EndIt();
  const EffectRun red = Run(793, 1);
  ASSERT_EQ(red.primitives.size(), 1u);
  EXPECT_EQ(red.primitives[0]->m_element[3].flag[2], 18);
}

TEST_F(GroundFlipbooksTest, FlameBooksTurnTogetherAndPageEveryFourFrames) {
  const EffectRun run = Run(829, 1);
  ASSERT_EQ(run.Spawned(143), 3);
  std::vector<CEffectPrimitive*> books;
  for (CEffectPrimitive* p : run.primitives)
    if (p->m_primId == 143) books.push_back(p);
  for (int step = 0; step < 60; ++step) {
    for (size_t k = 0; k < books.size(); ++k) {
      const PrimElement& e = books[k]->m_element[0];
      ASSERT_EQ(books[k]->m_numTexture, 13);
      EXPECT_FLOAT_EQ(e.radius, 18);
      // All three turn 6 degrees a frame from 0, 120 and 240; the page grows every 4th and wraps after 13.
      EXPECT_EQ(e.angle, (120 * static_cast<int>(k) + 6 * e.frame) % 360) << step;
      EXPECT_FLOAT_EQ(e.value[1], static_cast<float>((e.frame / 4) % 13)) << step;
      EXPECT_EQ(e.frame, books[0]->m_element[0].frame);
    }
    Step();
  }
  EXPECT_GE(books[0]->m_element[0].frame, 55);
}

TEST_F(GroundFlipbooksTest, TheWaterTakesItsSizeAndTurnFromTheExtraValuesOrTheUsualOnes) {
  struct Case {
    float size, turn;
    float radius;
    int angle;
  } cases[] = {{0, 0, 20, 0}, {30, 120.7f, 30, 120}, {4.9f, 400, 20, 45}, {8, -1, 8, 45}};
  for (const Case& c : cases) {
    CEffectPrimitive* p = Water(c.size, c.turn);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->m_element[0].radius, c.radius) << c.size;
    EXPECT_EQ(p->m_element[0].angle, c.angle) << c.turn;  // held still: it never turns
    EXPECT_FLOAT_EQ(p->m_element[0].value[2], 1);
    EXPECT_EQ(p->m_numTexture, 51);
    EndIt();
  }
  // A value that is no number at all gives the usual look too.
  CEffectPrimitive* p = Water(std::bit_cast<float>(0x7fc00000), std::bit_cast<float>(0x7fc00000));
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->m_element[0].radius, 20);
  EXPECT_EQ(p->m_element[0].angle, 45);
}

TEST_F(GroundFlipbooksTest, RingPulsesStaggerThreeRingsInTheVariantsColour) {
  const EffectRun run = Run(827, 1);
  const CEffectPrimitive* ring = nullptr;
  for (const CEffectPrimitive* p : run.primitives)
    if (p->m_primId == 63) ring = p;
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(ring->m_scale, 8);
  for (int i = 0; i < 3; ++i) {
    const PrimElement& e = ring->m_element[i];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.arc, 360);
    EXPECT_EQ(e.angle, 25 * i);
    EXPECT_EQ(e.tilt, 2 + i);
    EXPECT_EQ(e.mode, 100);
  }
  EXPECT_EQ(ring->m_element[3].active, 0);
  EXPECT_EQ(ring->m_element[3].mode, 4);
}

// The water flip-book under its owner, white on its first page and black on the next.
class GroundFlipbooksDrawTest : public EffectDrawTest {
 protected:
  void TearDown() override {
    m_world.ClearAll();
    g_textureMgr.ReleaseAll();
    EffectDrawTest::TearDown();
  }
};

TEST_F(GroundFlipbooksDrawTest, TheWaterBookShowsItsPagesInTurn) {
  g_textureMgr.ReleaseAll();
  char name[64];
  for (int i = 0; i <= 50; ++i) {
    std::snprintf(name, sizeof name, "data/texture/effect/W_c_%02d.tga", i);
    m_dir.Write(name, imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, i == 0 ? 0xFFFFFFFFu : 0xFF000000u)));
  }
  m_view.m_latitude = 0;
  CGameActor* owner = AddOwner({0, 20, kDepth});  // below the eye: the square is seen at a slant
  CEffect* effect = owner->LaunchEffect(838, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step();
  ASSERT_EQ(effect->m_primList.size(), 1u);
  const PrimElement& page = effect->m_primList[0]->m_element[0];
  ASSERT_EQ(page.value[1], 0);
  float x = 0, y = 0;
  ScreenOf({0, 18, kDepth}, &x, &y);
  auto green = [&] { return (Pixel(static_cast<int>(x), static_cast<int>(y)) >> 8) & 0xFF; };
  Draw();
  EXPECT_GT(green(), 150u);  // white at alpha 200 over the scene
  while (page.value[1] == 0 && page.frame < 10) Step();
  ASSERT_EQ(page.value[1], 1);
  Draw();
  EXPECT_LT(green(), 30u);  // the black page
}

}  // namespace
