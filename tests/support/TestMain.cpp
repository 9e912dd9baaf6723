// Test entry: every test runs with a scripted clock, headless message boxes
// and a settings store that never touches the user's file.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
