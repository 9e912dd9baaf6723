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
