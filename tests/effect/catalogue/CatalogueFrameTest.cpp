// The catalogue's shared frame: the angle of a ground vector, the owner's facing turned to the effect's way
// and the restart of endless effects.
#include "CatalogueFixture.h"
#include "effect/primitives/EffectAngles.h"

#include <cmath>

namespace {

TEST(AngleFromVectorTest, ReadsTheDegreeTablesIncludingTheirRoundedEnds) {
  struct Case {
    float x, z;
    int16_t degrees;
  };
  const Case cases[] = {{1, 0, 0},    {-1, 0, 180}, {0, 0, 180}, {0, 1, 91},
                        {0, -1, 269}, {1, 1, 46},   {5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(AngleFromVector(c.x, c.z), c.degrees) << c.x << ", " << c.z;
}

// The halving search reads the tables as a scan from 0 degrees up would, round the whole turn.
TEST(AngleFromVectorTest, FindsTheFirstDegreeAScanWouldFind) {
  for (int tenth = 0; tenth < 3600; ++tenth) {
    const double r = tenth * 3.14159265358979 / 1800;
    const auto x = static_cast<float>(std::cos(r)), z = static_cast<float>(std::sin(r));
    const float d = std::sqrt(x * x + z * z), cx = x / d, cz = z / d;
    int16_t scanned = 180;
    for (int i = 0; i <= 180; ++i)
      if (cx >= GetCos(i)) {
        scanned = static_cast<int16_t>(cz >= 0 ? i : 360 - i);
        break;
      }
    EXPECT_EQ(AngleFromVector(x, z), scanned) << tenth;
  }
}

TEST_F(CatalogueTest, TheOwnersFacingTurnsToTheEffectsWay) {
  CGameActor* owner = AddOwner();
  CEffect* effect = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  owner->m_roty = 200.5f;
  EXPECT_EQ(OwnerFacingAngle(*effect), 340);
  owner->m_roty = 0;
  EXPECT_EQ(OwnerFacingAngle(*effect), 180);
  owner->m_roty = 90;  // read when asked, not at launch
  EXPECT_EQ(OwnerFacingAngle(*effect), 90);
}

TEST_F(CatalogueTest, AnEndlessEffectStartsOverOnTheFrameBeforeItsEnd) {
  CEffect* effect = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  effect->m_frame = 100;
  EXPECT_FALSE(RestartIfEndless(*effect));
  EXPECT_EQ(effect->m_frame, 100);
  effect->m_frame = CEffect::kRestartFrame;
  effect->m_duration = 5;
  EXPECT_TRUE(RestartIfEndless(*effect));
  EXPECT_EQ(effect->m_frame, 0);
  EXPECT_EQ(effect->m_duration, CEffect::kUntilStopped);
}

TEST_F(CatalogueTest, IdsWithoutStepsLiveTheirLivesOrEndWithAnError) {
  EXPECT_EQ(Run(357, 30).endedAfterStep, -1);
  EXPECT_EQ(Run(865, 30).endedAfterStep, -1);
  const EffectRun invalid = Run(19, 5);
  EXPECT_EQ(invalid.endedAfterStep, 1);
  EXPECT_EQ(invalid.SpawnedTotal(), 0);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "Invalid Effect Id 19");
  EXPECT_EQ(Run(243, 5).endedAfterStep, 1);
  EXPECT_EQ(BoxTexts().back(), "Invalid Effect Id 243");
}

}  // namespace
