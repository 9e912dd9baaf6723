// The catalogue fixture itself, on effects whose routines stand: it sees what they spawn and sound.
#include "CatalogueFixture.h"

TEST_F(CatalogueTest, RecordsTheCastCirclesBandAndSound) {
  const EffectRun run = Run(54, 3);
  EXPECT_EQ(run.Spawned(23), 1);
  ASSERT_FALSE(run.sounds.empty());
  EXPECT_EQ(run.sounds.front().first, 0);
  EXPECT_EQ(run.endedAfterStep, -1);
}

TEST_F(CatalogueTest, AnEmptyIdEndsAfterItsFirstFrame) {
  const EffectRun run = Run(161, 5);
  EXPECT_EQ(run.SpawnedTotal(), 0);
  EXPECT_EQ(run.endedAfterStep, 1);
}
