// The effect preview: every effect 0 to 159 but the skipped ones asked for in order from the worker, again
// after a finished run, never without a launcher, and a stop at the next pause.
#include "platform/Clock.h"
#include "ui/EffectPreview.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

std::mutex g_askedLock;
std::vector<int> g_asked;

void Record(int effectId) {
  std::lock_guard lock(g_askedLock);
  g_asked.push_back(effectId);
}

class EffectPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&m_clock);  // the pauses pass at once
    g_asked.clear();
  }
  void TearDown() override {
    FinishEffectPreview(true);
    SetEffectPreviewLauncher(nullptr);
    plat::SetClock(nullptr);
  }
  plat::ScriptedClock m_clock{1000};
};

TEST_F(EffectPreviewTest, AsksForEveryEffectButTheSkippedOnesInOrderAndRunsAgainWhenDone) {
  EXPECT_FALSE(StartEffectPreview());  // no launcher installed
  SetEffectPreviewLauncher(&Record);
  ASSERT_TRUE(StartEffectPreview());
  FinishEffectPreview(false);
  std::vector<int> expected;
  for (int id = 0; id <= 159; ++id)
    if (id != 19 && id != 61 && id != 113 && id != 145 && id != 156 && id != 157) expected.push_back(id);
  EXPECT_EQ(g_asked, expected);
  EXPECT_GT(m_clock.NowMs(), 1000u + 154 * 500);  // growing pauses of half a second and more
  ASSERT_TRUE(StartEffectPreview());
  FinishEffectPreview(false);
  EXPECT_EQ(g_asked.size(), 2 * expected.size());
}

}  // namespace
