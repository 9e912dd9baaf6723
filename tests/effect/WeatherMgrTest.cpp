// Weather and ambient light: dimming with the player's statuses and climbing back, the light colour, the
// weather words of a map, the start guard, stopping and forgetting the held weather, the light direction.
#include "EffectFixture.h"
#include "effect/WeatherMgr.h"
#include "world/ActorMsgIds.h"
#include "world/LocalPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WeatherTest : public EffectLogicTest {
 protected:
  void SetUp() override {
    EffectLogicTest::SetUp();
    m_saved = g_weatherMgr;
    g_weatherMgr.ClearMapWeathers();
    g_weatherMgr.ForgetWeather();
    g_weatherMgr.EndDim();
    m_world.CreatePlayer();
    ASSERT_NE(m_world.GetPlayer(), nullptr);
    m_world.GetPlayer()->m_effectList.clear();  // the player's own placement effects
  }
  void TearDown() override {
    g_weatherMgr = m_saved;
    EffectLogicTest::TearDown();
  }
  std::vector<int> PlayerEffects() const {
    std::vector<int> ids;
    for (const CEffect* e : m_world.GetPlayer()->m_effectList) ids.push_back(e->GetEffectId());
    return ids;
  }
  void SetLight(float factor, float base) {
    const float diffuse[3] = {factor, factor, factor}, ambient[3] = {base, base, base};
    g_weatherMgr.SetMapLight(diffuse, ambient);
  }
  CWeatherMgr m_saved;
};

TEST_F(WeatherTest, TheLightDimsWithStatus149Or160AndClimbsBackToTheMapsLight) {
  SetLight(1.0f, 0.0f);
  CLocalPlayer* player = m_world.GetPlayer();
  player->SendMsg(nullptr, AM_STATUS, 149, 1, 0);  // the player gains the status
  EXPECT_EQ(g_weatherMgr.m_isDimming, 1);
  for (int frame = 1; frame <= 120; ++frame) {
    g_weatherMgr.UpdateLight();
    if (frame == 50) {
      EXPECT_NEAR(g_weatherMgr.m_lightFactor[0], 0.75f, 1e-4);
    }
  }
  // Red and green stop at 0.5 after 100 frames; blue is not dimmed.
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[0], 0.5f);
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[1], 0.5f);
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[2], 1.0f);
  EXPECT_NEAR(g_weatherMgr.m_lightColor[0], 0.5f, 1e-4);
  player->SendMsg(nullptr, AM_STATUS, 149, 0, 0);
  EXPECT_EQ(g_weatherMgr.m_isDimming, 0);
  for (int frame = 0; frame < 50; ++frame) g_weatherMgr.UpdateLight();
  EXPECT_NEAR(g_weatherMgr.m_lightFactor[0], 0.75f, 1e-3);
  for (int frame = 0; frame < 100; ++frame) g_weatherMgr.UpdateLight();
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[0], 1.0f);
  // Another actor's status does not touch the light; 160 dims like 149.
  AddOwner()->SendMsg(nullptr, AM_STATUS, 160, 1, 0);
  EXPECT_EQ(g_weatherMgr.m_isDimming, 0);
  player->SendMsg(nullptr, AM_STATUS, 160, 1, 0);
  EXPECT_EQ(g_weatherMgr.m_isDimming, 1);
}

TEST_F(WeatherTest, FactorsClimbNoHigherThanTheirTargetAndMixWithTheBaseColour) {
  SetLight(0.6f, 0.5f);
  g_weatherMgr.m_lightFactor[0] = 0.5f;
  for (int frame = 0; frame < 100; ++frame) g_weatherMgr.UpdateLight();
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightFactor[0], 0.6f);
  // 1 - (1 - base) x (1 - factor).
  SetLight(0.5f, 0.5f);
  g_weatherMgr.UpdateLight();
  EXPECT_NEAR(g_weatherMgr.m_lightColor[1], 0.75f, 1e-5);
  SetLight(1.0f, 0.0f);
  g_weatherMgr.UpdateLight();
  EXPECT_FLOAT_EQ(g_weatherMgr.m_lightColor[2], 1.0f);
  const vector3d dir = g_weatherMgr.GetLightDir();
  EXPECT_NEAR(dir.x, 0, 0.01f);
  EXPECT_NEAR(dir.y, -1000, 1e-3);
}

TEST_F(WeatherTest, AMapsWeatherWordsAllStartInOrder) {
  g_weatherMgr.AddMapWeather({"snowy.rsw", "snow"});
  g_weatherMgr.AddMapWeather({"other.rsw", "sakura"});
  g_weatherMgr.AddMapWeather({"snowy.rsw", "pokjuk"});
  g_weatherMgr.StartMapWeather("snowy.rsw", false);  // effects off: nothing
  EXPECT_TRUE(PlayerEffects().empty());
  g_weatherMgr.StartMapWeather("Snowy.rsw", true);  // names are compared exactly
  EXPECT_TRUE(PlayerEffects().empty());
  g_weatherMgr.StartMapWeather("snowy.rsw", true);
  const std::vector<int> ids = PlayerEffects();
  ASSERT_EQ(ids.size(), 2u + CWeatherMgr::kFireworkBursts);
  EXPECT_EQ(ids[0], CWeatherMgr::kSnowEffect);
  EXPECT_EQ(ids[1], CWeatherMgr::kFireworkStart);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), CWeatherMgr::kFireworkBurst), CWeatherMgr::kFireworkBursts);
  ASSERT_NE(g_weatherMgr.HeldEffect(), nullptr);
  EXPECT_EQ(g_weatherMgr.HeldEffect()->GetEffectId(), CWeatherMgr::kSnowEffect);
}

TEST_F(WeatherTest, AStoppedWeatherFadesAndRefusesANewStartUntilItIsGone) {
  g_weatherMgr.StartSnow();
  const auto snow = Watch(g_weatherMgr.HeldEffect());
  ASSERT_NE(snow, nullptr);
  snow->m_frame = 5000;
  g_weatherMgr.StopWeather();
  EXPECT_EQ(snow->m_duration, 5300);
  g_weatherMgr.StartSnow();  // during the fade-out: refused
  EXPECT_EQ(PlayerEffects(), std::vector<int>{CWeatherMgr::kSnowEffect});
  g_weatherMgr.StartWeatherKind(6);  // no effect for kind 6
  EXPECT_EQ(PlayerEffects().size(), 1u);
  // Gone from its owner, the held weather is dropped by the next light update.
  snow->m_duration = snow->m_frame + 1;
  Step();
  EXPECT_FALSE(Alive(snow));
  g_weatherMgr.UpdateLight();
  EXPECT_EQ(g_weatherMgr.m_weatherEffect, nullptr);
  g_weatherMgr.StartWeatherKind(5);
  EXPECT_EQ(PlayerEffects(), std::vector<int>{592});
  // A new stay's player: the old pointers are not followed.
  m_world.ClearAll();
  EXPECT_FALSE(g_weatherMgr.HasWeather());
  g_weatherMgr.StopWeather();
}

TEST_F(WeatherTest, SnowFallsAroundThePlayerUntilItsLastFrames) {
  g_weatherMgr.StartSnow();
  CEffect* snow = g_weatherMgr.HeldEffect();
  ASSERT_NE(snow, nullptr);
  Step();
  EXPECT_EQ(snow->m_primList.size(), 2u);  // two flakes a frame
  Step(9);
  EXPECT_EQ(snow->m_primList.size(), 20u);
  for (CEffectPrimitive* flake : snow->m_primList) {
    EXPECT_EQ(flake->m_primId, 21);
    EXPECT_EQ(flake->m_duration, 320);
  }
  const CEffectPrimitive* first = snow->m_primList.front();
  const float y = first->m_pos.y;
  Step();
  EXPECT_GT(first->m_pos.y, y);  // falling: y grows downward
  // Stopped, it spawns no more once 160 frames or fewer are left.
  g_weatherMgr.StopWeather();
  snow->m_duration = snow->m_frame + 160;
  const size_t flakes = snow->m_primList.size();
  Step();
  EXPECT_EQ(snow->m_primList.size(), flakes);
}

}  // namespace
