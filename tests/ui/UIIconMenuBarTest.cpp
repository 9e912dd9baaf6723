// The icon strip: the cell under the mouse, disabled cells, and a pick that reports to the owner and closes
// the menu window.
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "ui/UIIconMenuBar.h"

namespace {

using UIIconMenuBarTest = UITest;

TEST_F(UIIconMenuBarTest, APickReportsTheCellAndClosesTheMenuUnlessTheCellIsDisabled) {
  auto* owner = OpenAs(13, 50, 50, new ReportWindow);
  auto* menu = OpenAs(122, 200, 60, new LogWindow);
  auto* bar = new UIIconMenuBar;
  bar->Init(120, 30, 1, 4, "auction_menu");
  menu->AddChild(bar);
  bar->SendMsg(nullptr, UM_MENU_SETOWNER, 13, 0, 0, 0);
  bar->SendMsg(nullptr, UM_ICONBAR_SETID, 77, 0, 0, 0);
  bar->SendMsg(nullptr, UM_ICONBAR_DISABLE, 3, 1, 0, 0);  // cells count from 1 here
  EXPECT_EQ(bar->GetWidth(), 123);

  bar->OnMouseMove(35, 10);
  EXPECT_EQ(bar->GetHovered(), 1);
  bar->OnMouseMove(0, 10);  // the border is no cell
  EXPECT_EQ(bar->GetHovered(), -1);

  bar->OnLBtnUp(65, 10);  // cell 2 is disabled
  EXPECT_TRUE(owner->reports.empty());
  EXPECT_NE(g_windowMgr.FindWindow(122), nullptr);
  bar->OnDraw();
  EXPECT_EQ(bar->GetPixelRef(122, 31), 0x0099A8ACu);

  bar->OnLBtnUp(95, 10);
  ASSERT_EQ(owner->reports.size(), 1u);
  EXPECT_EQ(owner->reports[0].message, UM_MENU_SELECTED);
  EXPECT_EQ(owner->reports[0].v1, 3);
  EXPECT_EQ(owner->reports[0].v2, 77);
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(122), nullptr);
}

}  // namespace
