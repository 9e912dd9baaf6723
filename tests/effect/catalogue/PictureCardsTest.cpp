// Picture effects: what each id spawns and sounds, the sizes picture kinds take with and without a radius,
// the leaning torch's direction, the thunder centre's eighty sparks, and a tarot card by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/PictureCards.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"

#include <bit>
#include <map>
#include <string>

namespace {

// Each row gives an effect id, the steps to run, pairs of primitive kind and expected count, then
// a sound name (nullptr for none) and its frame. The steps must reach past the sound's frame: 676
// sounds on frame 10, so it runs 12 steps, frames 0 to 11.
const CatalogueIdCase kCases[] = {
    {348, 3, {{82, 1}, {81, 80}}, nullptr, 0}, {381, 3, {{82, 1}, {81, 80}}, nullptr, 0},
    {523, 3, {{82, 1}}, nullptr, 0},           {536, 3, {{82, 1}}, nullptr, 0},
    {554, 3, {{82, 1}}, nullptr, 0},           {610, 3, {{82, 1}}, "_heal_effect.wav", 0},
    {611, 3, {{82, 1}}, "caramel_die.wav", 0}, {676, 12, {{82, 1}}, "effect\\EF_OruOmerete.wav", 10},
    {681, 3, {{82, 4}}, nullptr, 0},           {700, 3, {{82, 4}}, nullptr, 0},
    {693, 3, {{82, 1}}, nullptr, 0},           {694, 3, {{82, 1}}, nullptr, 0},
    {701, 3, {{82, 1}}, nullptr, 0},           {702, 3, {{82, 1}}, nullptr, 0},
    {710, 3, {{82, 3}, {29, 1}}, nullptr, 0},  {712, 3, {{82, 3}, {29, 1}}, nullptr, 0},
    {755, 3, {{82, 1}}, nullptr, 0},           {788, 3, {{82, 1}}, nullptr, 0},
    {789, 3, {{82, 1}}, nullptr, 0},           {790, 3, {{82, 1}}, nullptr, 0},
    {787, 3, {{133, 1}}, nullptr, 0},          {791, 3, {{134, 3}}, "ofo_rirap_attack.wav", 0},
    {689, 3, {{128, 1}}, nullptr, 0},          {690, 3, {{128, 1}}, nullptr, 0},
    {691, 3, {{128, 1}}, nullptr, 0},          {696, 3, {{128, 1}}, nullptr, 0},
};

class PictureCardsTest : public CatalogueTest {};

TEST_F(PictureCardsTest, EachIdSpawnsItsPicturesAndSounds) {
  for (const CatalogueIdCase& c : kCases) ExpectCase(c);
  // The run has to last as long as the effect's life, or the end would not be seen.
  EXPECT_EQ(Run(610, 100).endedAfterStep, 100);
}

TEST_F(PictureCardsTest, PictureKindsTakeTheRadiusGivenOrTheirOwnSize) {
  // 681: kinds 12, 13, 11, 10 in that order; without a radius 120, 300, 70, 70.
  const EffectRun fixed = Run(681, 1);
  // Stops here on a wrong count, because the loop below indexes four primitives.
  ASSERT_EQ(fixed.primitives.size(), 4u);
  const float fixedSizes[4] = {120, 300, 70, 70};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(fixed.primitives[i]->m_element[0].radius, fixedSizes[i], 3) << i;
  EXPECT_EQ(fixed.primitives[0]->m_element[0].flag[4], 12);
  // A zero duration ends the 681 effect in the next step, so it is gone before the next id runs.
  m_effect->m_duration = 0;
  Step();
  // 710: kinds 18, 16, 17: 9.0, 9.5 and 0.85 of 9.5; the clock of 676 files itself as kind 1.
  const EffectRun glow = Run(710, 1);
  // At least three, not exactly: 710 also spawns a primitive of kind 29, and only the first three
  // are read.
  ASSERT_GE(glow.primitives.size(), 3u);
  // Kind 17 over kind 16, 8.075 / 9.5 = 0.85.
  EXPECT_NEAR(glow.primitives[2]->m_element[0].radius / glow.primitives[1]->m_element[0].radius, 0.85f,
              0.02f);
  m_effect->m_duration = 0;
  Step();
  const EffectRun clock = Run(676, 1);
  ASSERT_EQ(clock.primitives.size(), 1u);
  EXPECT_EQ(clock.primitives[0]->m_element[0].flag[4], 1);
}

TEST_F(PictureCardsTest, ARadiusFromTheEffectSizesTheOrbs) {
  CGameActor* owner = AddOwner();
  CEffect* e = owner->LaunchEffect(681, 0, 0, 0, 0);
  ASSERT_NE(e, nullptr);
  // The parameter is an integer slot holding the float's bits; a plain conversion to 50 would read
  // back as a tiny fraction. It is set before the first step, which spawns the pictures.
  e->m_extParam[0] = std::bit_cast<int32_t>(50.0f);
  Step();
  ASSERT_EQ(e->m_primList.size(), 4u);
  EXPECT_NEAR(e->m_primList[1]->m_element[0].radius, 150, 3);  // kind 13: three times the radius
}

TEST_F(PictureCardsTest, TheTorchLeansFromItsSourcePoint) {
  // The last argument is the source point, 10 to the left of the owner.
  const EffectRun toward = Run(787, 1, AddOwner({0, 0, 300}), {-10, 0, 300});
  ASSERT_EQ(toward.primitives.size(), 1u);
  EXPECT_EQ(toward.primitives[0]->m_element[0].tilt,
            180);  // from the source at -x, leaning toward +x... turned
  EXPECT_FLOAT_EQ(toward.primitives[0]->m_element[0].pos.x, -10);
  m_effect->m_duration = 0;
  Step();
  // Source and owner coincide, so the direction between them has no length.
  const EffectRun onto = Run(787, 1, AddOwner({0, 0, 300}), {0, 0, 300});
  ASSERT_EQ(onto.primitives.size(), 1u);
  EXPECT_EQ(onto.primitives[0]->m_element[0].tilt, 0);  // no direction: 180, turned round
}

// A tarot card drawn over its owner.
class PictureCardsDrawTest : public EffectDrawTest {};

TEST_F(PictureCardsDrawTest, ATarotCardShowsOverItsOwner) {
  m_view.m_latitude = 0;
  m_dir.Write("data/texture/effect/Tarot01.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFF00FF00)));
  // Comes after the file is written, so that a texture looked up earlier is read again.
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 20, kDepth});
  ASSERT_NE(owner->LaunchEffect(523, 0, 0, 0, 0), nullptr);
  Step(40);
  Draw();
  // Every second pixel both ways is sampled, so each hit stands for about four pixels.
  unsigned green = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2) {
      const uint32_t c = Pixel(x, y);
      // Blue is not tested. The unmasked shift keeps the top byte, so that must be zero too:
      // 0x00FF00 counts, 0x404000 has red 64 and does not.
      if (((c >> 8) & 0xff) > 60 && (c >> 16) < 30) ++green;
    }
  EXPECT_GT(green, 20u);
}

}  // namespace
