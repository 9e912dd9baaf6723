// The diagnostic channel: levels, the threshold and the replaceable sink.
#include "platform/Log.h"
#include "support/ScopedGlobals.h"

#include <gtest/gtest.h>

namespace {

// Sends messages through the log functions while a capture object collects the lines, and moves
// the process-wide threshold during the capture to see which lines still arrive. The parser is
// tested apart from the channel, with names and the level each one stands for. The last test reads
// the threshold without setting it, so it needs the default to be in force again after the first
// test, which ends at Debug.
TEST(Log, ThresholdLetsThroughOnlyLevelsAtOrAboveIt) {
  qeltest::LogCapture capture(plat::LogLevel::Warning);
  plat::LogError("e %d", 1);
  plat::LogWarning("w %s", "two");
  plat::LogInfo("i");
  plat::LogDebug("d");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "e 1");
  EXPECT_EQ(capture.lines()[1], "w two");

  // Silent stops even errors, so the count stays at the two lines from before.
  plat::SetLogLevel(plat::LogLevel::Silent);
  plat::LogError("not shown");
  EXPECT_EQ(capture.lines().size(), 2u);

  plat::SetLogLevel(plat::LogLevel::Debug);
  plat::LogDebug("trailing newlines go\n\n");
  EXPECT_EQ(capture.lines().back(), "trailing newlines go");
}

TEST(Log, ParsesTheEnvironmentNames) {
  const struct {
    const char* text;
    plat::LogLevel level;
  } kCases[] = {{"silent", plat::LogLevel::Silent},   {"error", plat::LogLevel::Error},
                {"warning", plat::LogLevel::Warning}, {"info", plat::LogLevel::Info},
                {"debug", plat::LogLevel::Debug},     {"verbose", plat::LogLevel::Debug}};
  for (const auto& c : kCases) {
    plat::LogLevel level = plat::LogLevel::Error;
    EXPECT_TRUE(plat::ParseLogLevel(c.text, level)) << c.text;
    EXPECT_EQ(level, c.level) << c.text;
  }
  // A failed parse must leave the caller's level alone, and a null name is a failure and not a
  // crash.
  plat::LogLevel level = plat::LogLevel::Info;
  EXPECT_FALSE(plat::ParseLogLevel("loud", level));
  EXPECT_FALSE(plat::ParseLogLevel(nullptr, level));
  EXPECT_EQ(level, plat::LogLevel::Info);
}

TEST(Log, DefaultThresholdPrintsWarningsButNotDebugTraces) {
  // The test binaries run without QEL_LOG, as a player's client does.
  EXPECT_EQ(plat::GetLogLevel(), plat::LogLevel::Warning);
}

}  // namespace
