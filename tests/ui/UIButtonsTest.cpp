// Buttons: a click needs press and release inside; disabled buttons ignore the mouse; balloons size to their
// lines.
#include "UITestFixture.h"
#include "ui/UIButtons.h"

namespace {

using UIButtonsTest = UITest;

TEST_F(UIButtonsTest, ClickNeedsPressAndReleaseInside) {
  auto* dialog = AddAt(100, 100, 200, 100, new LogWindow);
  auto* button = new UITextButton;
  button->Create(60, 20);
  button->Move(10, 10);
  button->SetId(118);
  dialog->AddChild(button);

  Frame(115, 115);
  Frame(115, 115, true);
  EXPECT_EQ(button->GetState(), 2);
  Frame(250, 180, true);  // out: up look
  EXPECT_EQ(button->GetState(), 0);
  Frame(120, 118, true);  // back in
  EXPECT_EQ(button->GetState(), 2);
  Frame(120, 118, false);
  EXPECT_EQ(dialog->commands, (std::vector<int>{118}));
  EXPECT_EQ(button->GetState(), 1);

  Frame(115, 115, true);
  Frame(250, 180, true);
  Frame(250, 180, false);  // released outside: nothing
  EXPECT_EQ(dialog->commands.size(), 1u);
  EXPECT_EQ(button->GetState(), 0);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);

  button->SetDisabled(1);
  Frame(115, 115);
  Frame(115, 115, true);
  Frame(115, 115, false);
  EXPECT_EQ(dialog->commands.size(), 1u);
  EXPECT_EQ(button->GetState(), 0);
}

// A dialog that notes whether the button still held the capture when its click arrived, and may delete it.
class CaptureNoter : public LogWindow {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    if (message == UM_COMMAND) {
      heldCapture = g_windowMgr.GetCapture() == sender;
      if (deleteSender) DeleteChildren();
    }
    return LogWindow::SendMsg(sender, message, v1, v2, v3, v4);
  }
  bool heldCapture = false, deleteSender = false;
};

TEST_F(UIButtonsTest, ClickIsReportedBeforeTheCaptureIsReleased) {
  auto* dialog = AddAt(100, 100, 200, 100, new CaptureNoter);
  auto* button = new UITextButton;
  button->Create(60, 20);
  button->Move(10, 10);
  dialog->AddChild(button);
  Click(115, 115);
  EXPECT_TRUE(dialog->heldCapture);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
  dialog->deleteSender = true;  // a handler that deletes the button at once
  Click(115, 115);
  EXPECT_TRUE(dialog->GetChildren().empty());
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

TEST_F(UIButtonsTest, BalloonWidthIsMeasuredInTheStyleFontAtTheFontHeight) {
  for (int16_t style : {1, 10}) {  // font kind 21; a style out of range measures in kind 0
    UIBalloonText balloon;
    balloon.Create(8, 8);
    balloon.SetStyle(style);
    balloon.SetFontHeight(24);
    balloon.SetText("abcdefgh", 20);
    const int kind = style == 1 ? 21 : 0;
    EXPECT_EQ(balloon.GetWidth(), balloon.GetTextWidth("abcdefgh", 0, kind, 24, 0) + 12) << style;
  }
  UIBalloonText probe;
  probe.Create(8, 8);
  EXPECT_NE(probe.GetTextWidth("abcdefgh", 0, 0, 24, 0), probe.GetTextWidth("abcdefgh", 0, 0, 12, 0));
}

TEST_F(UIButtonsTest, BalloonIsAsWideAsItsWidestLine) {
  UIBalloonText balloon;
  balloon.Create(8, 8);
  balloon.SetText("ab abcdef", 6);
  ASSERT_EQ(balloon.GetLines().size(), 2u);
  const int wide = balloon.GetTextWidth("abcdef", 0, 0, 12, 0);
  const int lineH = balloon.GetTextHeight("ab", 0, 0, 12, 0);
  EXPECT_EQ(balloon.GetWidth(), wide + 12);
  EXPECT_EQ(balloon.GetHeight(), 4 + 2 * (lineH + 4));
  UIBoxRect box;
  EXPECT_TRUE(balloon.GetBoxRect(&box));
  EXPECT_EQ(box.width, balloon.GetWidth());
  EXPECT_EQ(box.color, 0x66000000u);
  EXPECT_FALSE(balloon.IsHitTestable());
}

}  // namespace
