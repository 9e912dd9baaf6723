// The storage: its default height, the tabs, the count line, the drops it takes with the equipped
// ammunition's refusal, and Close asking the server.
#include "DealWndFixture.h"
#include "ui/UIResizeGrip.h"
#include "ui/windows/items/UIItemStoreWnd.h"

namespace {

// Opens the storage window over four stored items and checks it through clicks, messages and
// drops. Storage() fills g_session before the window is made, and Indices() then tells which items
// the current tab lists, by their item index. Items 2, 3 and 4 belong to the first, second and
// third tab. Requests to the server are seen as recorded messages; no answer arrives, so the
// window's state after a request is its waiting state.
class UIItemStoreWndTest : public DealWndTest {
 public:
  UIItemStoreWnd* Storage() {
    g_session.m_storageItems.push_back(Listed(501, 2, 0, 120));
    g_session.m_storageItems.push_back(Listed(1201, 3, 4, 1));
    g_session.m_storageItems.push_back(Listed(1750, 4, 10, 500));
    g_session.m_storageItems.push_back(Listed(2301, 5, 25, 1));  // a type no tab lists
    return Open<UIItemStoreWnd>(WID_ITEM_STORE);
  }
  static std::vector<int> Indices(const UIItemStoreWnd* w) {
    std::vector<int> out;
    for (const ItemInfo& item : w->GetItems()) out.push_back(item.m_itemIndex);
    return out;
  }
};

TEST_F(UIItemStoreWndTest, TheDefaultHeightIsCutToEightRowsAndTheTabsFilterTheList) {
  UIItemStoreWnd* w = Storage();
  EXPECT_EQ(w->GetX(), 360);
  EXPECT_EQ(w->GetHeight(), 312);
  EXPECT_EQ(w->GetRows(), 8);
  EXPECT_EQ(Indices(w), std::vector<int>{2});
  // The tabs are clicked a second apart (no double click).
  for (int tab : {1, 2}) {
    clock.Advance(1000);
    // The tabs are 27 pixels apart below the 17-pixel title, so the clicks land at y 54 and 81.
    InMode([&](RecordingMode&) { ClickAt(w, 10, 17 + 27 * tab + 10); });
  }
  EXPECT_EQ(Indices(w), std::vector<int>{4});
  EXPECT_EQ(w->GetTab(), 2);
  w->SendMsg(nullptr, UM_TAB_SELECTED, 1, 0, 0, 0);
  EXPECT_EQ(Indices(w), std::vector<int>{3});
  w->GetTabCtrl()->SetState(2);
  // 9 names no tab. With the control already set to 2 the window ends on tab 2, and the drawing
  // below finds the arrow in the first row where the knife was listed before.
  w->SendMsg(nullptr, UM_TAB_SELECTED, 9, 0, 0, 0);
  EXPECT_EQ(w->GetTab(), 2);
  Draw(w);
  EXPECT_GT(Count(w, dealart::kArrow, 44, 21, 68, 45), 500);
  Draw(w->GetTabCtrl());
  EXPECT_GT(Count(w->GetTabCtrl(), dealart::kTab + 3, 0, 0, 20, 82), 1000) << "the third tab's picture";
}

TEST_F(UIItemStoreWndTest, TheCountLineJoinsTheTwoNumbersWithASlash) {
  UIItemStoreWnd* w = Storage();
  // Four items are listed, yet the line stays empty: its numbers come from UM_ITEMCOUNT and not
  // from the list.
  EXPECT_EQ(w->GetCountText(), "");
  w->SendMsg(nullptr, UM_ITEMCOUNT, 120, 300, 0, 0);
  EXPECT_EQ(w->GetCountText(), "120/300");
  Draw(w);
  EXPECT_GT(Count(w, 0x000000, 16, 312 - 20, 80, 312 - 7), 10);
}

TEST_F(UIItemStoreWndTest, InventoryAndCartItemsGoInTheEquippedAmmunitionOnlyOneAtATime) {
  UIItemStoreWnd* w = Storage();
  DropOn(w, DRAG_INVENTORY, 30, 0, 7);
  EXPECT_EQ(CountMode(), ICM_STORAGE);
  HideCount();
  DropOn(w, DRAG_CART, 30, 0, 7);
  EXPECT_EQ(CountMode(), ICM_STORAGE);
  HideCount();
  EXPECT_EQ(Of(DropOn(w, DRAG_STORAGE, 3), MM_CANCEL_DRAG).size(), 1u);
  EXPECT_EQ(Of(DropOn(w, DRAG_NPC_SHOP, 3), MM_CANCEL_DRAG).size(), 1u);
  g_session.UpdateInventoryItem(Listed(1750, 7, 10, 300));
  // The refusal depends on the dropped item's index matching this one; the potion dropped above
  // also had index 7, but no ammunition was equipped then.
  g_session.m_ammoIndex = 7;
  Sent sent = DropOn(w, DRAG_INVENTORY, 30, 10, 7);
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u);
  EXPECT_EQ(boxes, std::vector<std::string>{MsgStr(657)});
  EXPECT_EQ(CountMode(), -1);
  sent = DropOn(w, DRAG_INVENTORY, 1, 10, 7);
  // boxes still holds the message of the refused drop, so a size of 1 means that no second one
  // appeared.
  EXPECT_EQ(boxes.size(), 1u) << "a single arrow goes without the check";
  g_session.m_ammoIndex = 0;
}

TEST_F(UIItemStoreWndTest, CloseAsksTheServerAndTheWindowWaitsForItsAnswer) {
  UIItemStoreWnd* w = Storage();
  w->Move(360, 100);  // the default place puts the bottom under a 480-pixel screen
  Sent sent = InMode([&](RecordingMode&) { Press(w, UIDealListWnd::kCloseButton); });
  EXPECT_EQ(Of(sent, MM_REQ_STORAGE_CLOSE).size(), 1u);
  g_windowMgr.ProcessInput();
  // The request alone must not close the window, even after input has been processed.
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
  // Here the bottom grip changes the width as well: 240 is raised to the smallest width, 248, and
  // 200 steps down to 184.
  w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottom, 240, 200, 0);
  EXPECT_EQ(w->GetWidth(), 248);
  EXPECT_EQ(w->GetHeight(), 184);
  EXPECT_EQ(Control(w, UIDealListWnd::kCloseButton)->GetX(), 248 - 61);
}

TEST_F(UIItemStoreWndTest, PressesDragTheIconsItemWithItsCount) {
  UIItemStoreWnd* w = Storage();
  Sent sent = InMode([&](RecordingMode&) { w->OnLBtnDown(50, 30); });
  // Stops the test when no drag was sent, since the next lines read the first record.
  ASSERT_EQ(Of(sent, MM_DRAG_STORAGE_ITEM).size(), 1u);
  EXPECT_EQ(Of(sent, MM_DRAG_STORAGE_ITEM)[0][1], 2);
  EXPECT_EQ(Of(sent, MM_DRAG_STORAGE_ITEM)[0][2], 120);
  sent = InMode([&](RecordingMode&) { w->OnLBtnDown(150, 30); });
  EXPECT_TRUE(Of(sent, MM_DRAG_STORAGE_ITEM).empty()) << "only the icon column";
  EXPECT_EQ(HoverAt(w, 50, 30).lines, std::vector<std::string>{"Ember Potion"});
}

}  // namespace
