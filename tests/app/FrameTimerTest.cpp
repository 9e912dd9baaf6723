// Frame timer: whole ticks with the remainder carried, and the frame-skip switch.
#include "ShellFixture.h"
#include "app/FrameTimer.h"

namespace {

using FrameTimerTest = ShellTest;

TEST_F(FrameTimerTest, CountsWholeTicksAndCarriesTheRest) {
  SetFrameRate(60);
  EXPECT_EQ(GetTickLength(), 16u);
  clock.Advance(50);
  EXPECT_EQ(GetElapsedTicks(), 3u);
  clock.Advance(13);  // 2 ms kept from before + 13 = 15: not yet a tick
  EXPECT_EQ(GetElapsedTicks(), 0u);
  clock.Advance(1);
  EXPECT_EQ(GetElapsedTicks(), 1u);
}

TEST_F(FrameTimerTest, WithoutFrameSkipOneTickPerFrameButTheClockMoves) {
  SetFrameRate(60);
  g_frameSkip = 0;
  clock.Advance(10000);
  EXPECT_EQ(GetElapsedTicks(), 1u);
  EXPECT_EQ(GetElapsedTicks(), 1u);  // same millisecond
  g_frameSkip = 1;
  EXPECT_EQ(GetElapsedTicks(), 0u);  // the long pause was consumed
}

TEST_F(FrameTimerTest, SurvivesTheClockWrapAndBadRates) {
  clock.Set(0xFFFFFFF0u);
  SetFrameRate(60);
  clock.Advance(48);  // wraps past zero
  EXPECT_EQ(GetElapsedTicks(), 3u);
  SetFrameRate(0);  // would divide by zero
  clock.Advance(2500);
  EXPECT_EQ(GetElapsedTicks(), 2u);
  SetFrameRate(5000);  // a tick below 1 ms
  clock.Advance(3);
  EXPECT_EQ(GetElapsedTicks(), 3u);
  ResetFrameTimer();
  EXPECT_EQ(IsRenderFrame(), 1);
}

}  // namespace
