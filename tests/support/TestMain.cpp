// Test entry: message boxes are headless in every test, and every test starts
// as a fresh run of the program as far as its once-per-run boxes go. Clocks,
// settings and other globals are each test's own business (see
// support/ScopedGlobals.h).
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "support/MusicFades.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A box shown once per cause in the run: a test that meets a cause an earlier test met sees its box too.
class FreshBoxesListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { ResetErrorMsgs(); }
};

}  // namespace

int main(int argc, char** argv) {
  // The system's dialog runs in this program started again (the tests of the real box).
  if (const int box = plat::RunSystemBox(argc, argv); box >= 0) return box;
  // Message boxes go to stderr, never to a dialog on the test display.
  setenv("QEL_HEADLESS_BOXES", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new qeltest::MusicFadeListener);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshBoxesListener);
  return RUN_ALL_TESTS();
}
