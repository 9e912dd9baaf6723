// Test entry: message boxes are headless in every test. Clocks, settings and
// other globals are each test's own business (see support/ScopedGlobals.h).
#include "support/MusicFades.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Message boxes go to stderr, never to a dialog on the test display.
  setenv("QEL_HEADLESS_BOXES", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new qeltest::MusicFadeListener);
  return RUN_ALL_TESTS();
}
