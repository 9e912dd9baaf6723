// The error box: caption, text and the number form; the debug trace.
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "support/ScopedGlobals.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorMsg, ShowsTextInABoxTitledError) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  qeltest::ScopedMessageBoxes useBoxes(boxes);
  ErrorMsg("Audio System Init Failed");
  ErrorMsgInt(-42);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, "Error");
  EXPECT_EQ(boxes.shown[0].text, "Audio System Init Failed");
  EXPECT_EQ(boxes.shown[1].text, "-42\n");
}

TEST(ErrorMsg, DebugTraceReachesTheLogOnlyAtTheDebugLevel) {
  qeltest::LogCapture capture(plat::LogLevel::Warning);
  DebugTrace("hidden %d", 1);
  EXPECT_TRUE(capture.lines().empty());
  plat::SetLogLevel(plat::LogLevel::Debug);
  DebugTrace("packet 0x%04x dropped", 0x69);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "packet 0x0069 dropped");
}

}  // namespace
