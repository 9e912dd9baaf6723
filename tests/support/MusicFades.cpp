// Waiting for the music fades a test left running.
#include "support/MusicFades.h"

#include "app/Sound.h"
#include "support/RealTimeWait.h"

#include <cstdio>

namespace qeltest {

bool AwaitMusicFades() {
  return StepUntil([] {}, [] { return GetFadeCount() == 0; });
}

void MusicFadeListener::OnTestEnd(const ::testing::TestInfo& info) {
  // A fade still running would sleep on (and move) the next test's clock.
  if (!AwaitMusicFades())
    std::fprintf(stderr, "%s.%s left a music fade running\n", info.test_suite_name(), info.name());
}

}  // namespace qeltest
