// The scheduler: only the first entry is looked at; run-once, repeat and random re-arm.
#include "app/Scheduler.h"
#include "platform/Clock.h"
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives a CScheduler by hand: the tests add callbacks with an interval in seconds, move a
// scripted clock and call Tick, and each callback that runs leaves its letter in log. Entries are
// ordered by interval, not by due time, and a tick looks only at the front one, which runs once
// now is later than start plus interval. The start is read from the clock, so the clock must be
// installed before entries are added.
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    // A fixed seed makes the random interval predictable for the random repeat test.
    plat::SRand(1);
  }
  void TearDown() override { plat::SetClock(nullptr); }
  void AdvanceSeconds(int s) { clock.SetSeconds(clock.NowSeconds() + s); }

  plat::ScriptedClock clock{0, 5000};
  CScheduler scheduler;
  std::string log;
};

TEST_F(SchedulerTest, OnlyTheFirstEntryIsLookedAt) {
  scheduler.Add(60, CScheduler::kRunOnce, [this] { log += "L"; });
  AdvanceSeconds(100);  // the 60-second entry is overdue
  // Counting from the start of the test, the clock stands at 100 and the first entry has been due
  // since 60. This one is not due until after 110, yet its shorter interval puts it in front.
  scheduler.Add(10, CScheduler::kRunOnce, [this] { log += "S"; });
  scheduler.Tick();
  EXPECT_EQ(log, "") << "the fresh 10-second entry comes first and holds the overdue one back";
  AdvanceSeconds(10);
  scheduler.Tick();
  EXPECT_EQ(log, "") << "start + interval equal to now is not yet due";
  AdvanceSeconds(1);
  scheduler.Tick();
  EXPECT_EQ(log, "S") << "one entry per tick";
  scheduler.Tick();
  EXPECT_EQ(log, "SL");
  EXPECT_EQ(scheduler.GetCount(), 0u);
}

TEST_F(SchedulerTest, EqualIntervalsRunInTheOrderAdded) {
  scheduler.Add(5, CScheduler::kRunOnce, [this] { log += "1"; });
  scheduler.Add(5, CScheduler::kRunOnce, [this] { log += "2"; });
  // Added last, but 3 is shorter than 5, so it goes ahead of the two equal entries.
  scheduler.Add(3, CScheduler::kRunOnce, [this] { log += "0"; });
  AdvanceSeconds(6);
  for (int i = 0; i < 3; ++i) scheduler.Tick();
  EXPECT_EQ(log, "012");
}

TEST_F(SchedulerTest, RepeatModesReArmFromTheTimeTheyRan) {
  scheduler.Add(20, CScheduler::kRepeat, [this] { log += "R"; });
  // The entry runs at 21 and counts again from there, so at 41 it is not yet due and at 42 it is.
  AdvanceSeconds(21);
  scheduler.Tick();
  EXPECT_EQ(log, "R");
  ASSERT_EQ(scheduler.GetCount(), 1u);
  AdvanceSeconds(20);
  scheduler.Tick();
  EXPECT_EQ(log, "R") << "re-armed with start = the time it ran";
  AdvanceSeconds(1);
  scheduler.Tick();
  EXPECT_EQ(log, "RR");

  // Mode 2: the first value of the generator from seed 1 is 41, so the new
  // interval is 41 / 32767 * 300 + 30, truncated to 30 seconds.
  CScheduler random;
  random.Add(1, CScheduler::kRandomRepeat, [this] { log += "X"; });
  AdvanceSeconds(2);
  random.Tick();
  EXPECT_EQ(log, "RRX");
  AdvanceSeconds(30);
  random.Tick();
  EXPECT_EQ(log, "RRX");
  AdvanceSeconds(1);
  random.Tick();
  EXPECT_EQ(log, "RRXX");
}

TEST_F(SchedulerTest, PausedAndClearedSchedulersRunNothing) {
  scheduler.Add(1, CScheduler::kRepeat, [this] { log += "A"; });
  scheduler.SetPaused(true);
  AdvanceSeconds(5);
  scheduler.Tick();
  EXPECT_EQ(log, "");
  // The pause has to be lifted before the tick below, or that tick would run nothing whether Clear
  // had worked or not.
  scheduler.SetPaused(false);
  scheduler.Clear();
  scheduler.Tick();
  EXPECT_EQ(log, "");
  EXPECT_EQ(scheduler.GetCount(), 0u);
}

TEST_F(SchedulerTest, CallbacksMayClearOrAddWhileRunning) {
  scheduler.Add(1, CScheduler::kRepeat, [this] {
    log += "C";
    // This empties the list while Tick is still running one of its entries, so Tick cannot count
    // on the entry being there afterwards.
    scheduler.Clear();
  });
  scheduler.Add(2, CScheduler::kRepeat, [this] { log += "never"; });
  AdvanceSeconds(5);
  scheduler.Tick();
  EXPECT_EQ(log, "C");
  EXPECT_EQ(scheduler.GetCount(), 0u) << "a cleared repeating entry is not re-armed";

  scheduler.Add(1, CScheduler::kRunOnce,
                [this] { scheduler.Add(1, CScheduler::kRunOnce, [this] { log += "N"; }); });
  AdvanceSeconds(2);
  scheduler.Tick();
  // The one entry left is the inner one, since the outer one ran once and is gone.
  ASSERT_EQ(scheduler.GetCount(), 1u);
  AdvanceSeconds(2);
  scheduler.Tick();
  EXPECT_EQ(log, "CN");
}

}  // namespace
