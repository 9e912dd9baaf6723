// The error box: caption, text and the number form.
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorMsg, ShowsTextInABoxTitledError) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  plat::SetMessageBoxBackend(&boxes);
  ErrorMsg("Audio System Init Failed");
  ErrorMsgInt(-42);
  plat::SetMessageBoxBackend(nullptr);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, "Error");
  EXPECT_EQ(boxes.shown[0].text, "Audio System Init Failed");
  EXPECT_EQ(boxes.shown[1].text, "-42\n");
}

}  // namespace
