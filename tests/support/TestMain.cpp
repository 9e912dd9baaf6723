// Test entry: every test runs with a scripted clock, headless message boxes
// and a settings store that never touches the user's file.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Message boxes go to stderr, never to a dialog on the test display.
  setenv("QEL_HEADLESS_BOXES", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
