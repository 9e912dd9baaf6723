// The music fades a mode starts run on detached threads that sleep on the process clock: a test waits for
// them before its clock goes away, and none is left running into the next test.
#pragma once

#include <gtest/gtest.h>

namespace qeltest {

// Waits, in real time, until no music fade runs; false when one still runs after the bound.
bool AwaitMusicFades();

// Waits for the fades at the end of every test (installed by the test entry).
class MusicFadeListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& info) override;
};

}  // namespace qeltest
