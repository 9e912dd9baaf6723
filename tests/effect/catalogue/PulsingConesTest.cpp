// Pulsing cones and stick blasts: the casting flash's bands, life and random tint, the bands' colour cycle
// and styles, and the stick blast's flip-book that holds its last picture and fades.
#include "CatalogueFixture.h"
#include "effect/catalogue/PulsingCones.h"

#include <vector>

namespace {

TEST_F(CatalogueTest, TheCastingFlashStaggersItsBandsAndLivesFiftySixFrames) {
  CGameActor* owner = AddOwner();
  const uint32_t before = owner->m_color;
  const EffectRun run = Run(805, 1, owner);
  EXPECT_EQ(run.Spawned(139), 2);
  EXPECT_TRUE(run.Sounded("effect\\EF_BeginSpell.wav", 0));
  ASSERT_NE(m_effect, nullptr);
  EXPECT_EQ(m_effect->m_duration, 56);
  for (const CEffectPrimitive* p : run.primitives) {
    EXPECT_FLOAT_EQ(p->m_scale, 4);
    // Spawned with counters 0, -5, -10 and -15 and stepped once since.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(p->m_element[k].alpha, 0);
      EXPECT_EQ(p->m_element[k].frame, 1 - 5 * k);
      EXPECT_FLOAT_EQ(p->m_element[k].width, 20.0f - static_cast<float>(k));
    }
    EXPECT_EQ(p->m_element[1].tilt, 80);  // not started yet
  }
  EXPECT_NE(owner->m_color, before);  // random colours, its alpha kept
  EXPECT_EQ(owner->m_color >> 24, before >> 24);
  EXPECT_EQ(Run(805, 70).endedAfterStep, 56);
}

TEST_F(CatalogueTest, TheConesChangeColourEveryQuarterAndTheSlowStyleIsNarrow) {
  CEffect* effect = LongEffect();
  ASSERT_TRUE(SetupPulsingCones(*effect, 25, "effect\\ring_white.tga", 22));
  ASSERT_EQ(effect->m_primList.size(), 1u);
  CEffectPrimitive* p = effect->m_primList[0];
  EXPECT_FLOAT_EQ(p->m_element[0].width, 15);
  EXPECT_FLOAT_EQ(p->m_element[3].width, 12);
  EXPECT_EQ(p->m_element[0].alpha, 160);  // a long effect starts its bands at once
  Step(25);
  EXPECT_FLOAT_EQ(p->m_scale, 6);
  Step(25);
  EXPECT_FLOAT_EQ(p->m_scale, 7);
  // The band spreads past radius 4 at once and fades by 3 a frame, then starts over lower and smaller.
  bool restarted = false;
  for (int i = 0; i < 80 && !restarted; ++i) {
    Step();
    restarted = p->m_element[0].tilt == 64;
  }
  EXPECT_TRUE(restarted);
}

TEST_F(CatalogueTest, TheStickBlastsComeEveryTwentyFiveFramesWithTheirSounds) {
  const EffectRun run = Run(804, 90, nullptr, {0, 0, 330});
  EXPECT_EQ(run.Spawned(140), 4);
  EXPECT_EQ(run.Spawned(137), 7);
  const std::vector<std::pair<int, std::string>> sounds = {
      {0, "effect\\feleku_meteo.wav"},    {0, "effect\\erenka_tilizevol.wav"},
      {10, "effect\\kz_azokotosepi.wav"}, {20, "effect\\kz_azokotosepi.wav"},
      {50, "effect\\kz_azokotosepi.wav"}, {80, "effect\\kz_azokotosepi.wav"}};
  EXPECT_EQ(run.sounds, sounds);
}

TEST_F(CatalogueTest, TheStickBlastHoldsItsLastPictureAndFades) {
  CEffect* effect = LongEffect();
  ASSERT_TRUE(SetupStickBlast(*effect, 4));
  CEffectPrimitive* blast = effect->m_primList.back();
  EXPECT_EQ(blast->m_primId, 140);
  EXPECT_FLOAT_EQ(blast->m_element[0].radius, 30);
  EXPECT_EQ(blast->m_element[0].arc, 120);
  for (int i = 0; i < 21; ++i) ProcessStickBlast(*blast);
  EXPECT_EQ(blast->m_element[0].flag[0], 7);
  EXPECT_EQ(blast->m_element[0].alpha, 200);
  for (int i = 0; i < 3; ++i) ProcessStickBlast(*blast);
  EXPECT_EQ(blast->m_element[0].flag[0], 7);  // held on the last picture
  EXPECT_EQ(blast->m_element[0].alpha, 185);
  for (int i = 0; i < 60; ++i) ProcessStickBlast(*blast);
  EXPECT_EQ(blast->m_element[0].alpha, 0);
}

}  // namespace
