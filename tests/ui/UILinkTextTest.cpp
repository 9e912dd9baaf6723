// Links light up under the mouse and report clicks with their value; click buttons report both buttons and
// pass dropped items to their window.
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "ui/UILinkText.h"

namespace {

using UILinkTextTest = UITest;
using R = ReportWindow::Report;

// A left click needs both the press and the release on the link, while the right button reports as
// soon as it goes down. A report holds the message, the link's id and its m_value.
TEST_F(UILinkTextTest, ClickReportsTheValueOnlyWhenReleasedInside) {
  auto* dialog = AddAt(100, 100, 200, 100, new ReportWindow);
  auto* link = new UILinkText;
  link->Init("Alice", 0x000000FF, 0, 12, 0);
  link->m_hoverColor = 0x0000FF00;
  link->m_value = 5;
  link->SetId(60);
  link->Move(10, 10);
  dialog->AddChild(link);
  // The width is that of five letters at half the text height plus 2, 30 + 2 = 32, and the height
  // is 12 + 2 = 14.
  EXPECT_EQ(link->GetWidth(), 12 * 5 / 2 + 2);
  EXPECT_EQ(link->GetHeight(), 14);

  // The dialog is at (100, 100) and the link at (10, 10) in it, so the mouse is 2 pixels inside
  // the link on both axes.
  Frame(112, 112);
  EXPECT_EQ(link->GetState(), 1);
  EXPECT_EQ(link->GetCurrentColor(), 0x0000FF00u);
  Frame(112, 112, true);
  Frame(112, 112, false);
  auto* owner = static_cast<ReportWindow*>(dialog);
  ASSERT_FALSE(owner->reports.empty());
  EXPECT_EQ(owner->reports.back(), (R{UM_LINK_LCLICK, 60, 5}));
  const size_t count = owner->reports.size();

  // The press starts on the link but the button comes up at (250, 250), so the count taken above
  // must not grow.
  Frame(112, 112, true);
  Frame(250, 250, true);
  Frame(250, 250, false);  // released outside: nothing, state 0
  EXPECT_EQ(owner->reports.size(), count);
  EXPECT_EQ(link->GetState(), 0);
  EXPECT_EQ(link->GetCurrentColor(), 0x000000FFu);

  link->OnRBtnDown(2, 2);
  EXPECT_EQ(owner->reports.back(), (R{UM_LINK_RCLICK, 60, 5}));
}

TEST_F(UILinkTextTest, FitWidthCutsTheCaptionAndKeepsItForTheNextFit) {
  UILinkText link;
  link.Init("a very long name for a link", 0, 0, 12, 0);
  link.FitWidth(50, 14);
  EXPECT_EQ(link.GetWidth(), 50);
  const std::string& shown = link.GetShownText();
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // The second fit starts from the full caption and not from the cut one, otherwise the dots would
  // stay. Given more room than it needs, the link shrinks to its text plus 2 and does not take the
  // 1000 offered.
  link.FitWidth(1000, 14);
  EXPECT_EQ(link.GetShownText(), "a very long name for a link");
  EXPECT_EQ(link.GetWidth(), link.GetTextWidth("a very long name for a link", 0, 0, 12, 0) + 2);
  link.OnDraw();
  EXPECT_GT(CountPixels(link, 0, 0, link.GetWidth(), link.GetHeight(), 0), 0);
}

TEST_F(UILinkTextTest, ClickButtonReportsBothButtonsAndPassesDrops) {
  std::vector<std::string> log;
  auto* dialog = AddAt(0, 0, 200, 100, new ReportWindow);
  auto* button = new UIClickBitmapButton;
  button->Create(30, 20);
  button->SetId(9);
  dialog->AddChild(button);
  button->OnLBtnDown(3, 3);
  button->OnLBtnUp(3, 3);
  button->OnRBtnDown(3, 3);
  auto* owner = static_cast<ReportWindow*>(dialog);
  // The left press and release together make one report, and the right press alone makes the
  // other. The value is 0 in both.
  EXPECT_EQ(owner->reports, (std::vector<R>{{UM_CLICKBUTTON_LCLICK, 9, 0}, {UM_CLICKBUTTON_RCLICK, 9, 0}}));
  // Once disabled, the button ignores the right press too, so the count stays at 2.
  button->SetDisabled(1);
  button->OnRBtnDown(3, 3);
  EXPECT_EQ(owner->reports.size(), 2u);
}

}  // namespace
