// Text tabs: one tab per label, clicks select and report, the shared seam and the drawn frame.
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "ui/UITextTabCtrl.h"

namespace {

using UITextTabCtrlTest = UITest;

TEST_F(UITextTabCtrlTest, LabelsAreKeptOnceAndClicksSelectOtherTabs) {
  auto* dialog = AddAt(0, 0, 300, 100, new ReportWindow);
  auto* tabs = new UITextTabCtrl;
  tabs->Init(1, 40, 20, 0x00FFFFFF, 0x00404040, 0x00C0C0C0, dialog);
  dialog->AddChild(tabs);
  tabs->AddTab("one");
  tabs->AddTab("two");
  tabs->AddTab("one");
  tabs->AddTab("three");
  EXPECT_EQ(tabs->GetCount(), 3);
  EXPECT_EQ(tabs->GetSelected(), 0);
  const int L = tabs->GetTabLength();
  EXPECT_EQ(tabs->GetWidth(), (L - 1) * 3 + 1);
  EXPECT_EQ(tabs->GetHeight(), 21);

  tabs->OnLBtnDown(5, 10);  // the selected tab: nothing
  auto* owner = static_cast<ReportWindow*>(dialog);
  EXPECT_TRUE(owner->reports.empty());
  tabs->OnLBtnDown(L - 1, 10);  // the seam belongs to the tab that starts there
  EXPECT_EQ(tabs->GetSelected(), 1);
  ASSERT_EQ(owner->reports.size(), 1u);
  EXPECT_EQ(owner->reports[0].message, UM_TAB_SELECTED);
  EXPECT_EQ(owner->reports[0].v1, 1);
  tabs->OnLBtnDown(2 * (L - 1) + 3, 0);  // on the edge across the strip: nothing
  EXPECT_EQ(tabs->GetSelected(), 1);
  tabs->AddTab("four");
  EXPECT_EQ(tabs->GetSelected(), 0);  // a new label resets the selection

  tabs->OnDraw();
  EXPECT_EQ(tabs->GetPixelRef(L - 1, 19), 0x00404040u);         // the base line at a seam
  EXPECT_EQ(tabs->GetPixelRef(L - 1 + L / 2, 3), 0x00C0C0C0u);  // inside an unselected tab
  EXPECT_EQ(tabs->GetPixelRef(L - 1 + L / 2, 0), 0x00FF00FFu);  // above it: a lowered tab
  EXPECT_GT(CountPixels(*tabs, 0, 0, L, 20, 0x00FFFFFF), 0);    // the selected label
}

TEST_F(UITextTabCtrlTest, VerticalTabsStackDownwards) {
  UITextTabCtrl tabs;
  tabs.Init(0, 30, 18, 0, 0x00404040, 0x00C0C0C0, nullptr);
  tabs.AddTab("ab");
  tabs.AddTab("cd");
  EXPECT_EQ(tabs.GetWidth(), 19);
  EXPECT_EQ(tabs.GetHeight(), (tabs.GetTabLength() - 1) * 2 + 1);
  tabs.OnLBtnDown(8, tabs.GetTabLength() + 2);
  EXPECT_EQ(tabs.GetSelected(), 1);
  tabs.OnDraw();
}

}  // namespace
