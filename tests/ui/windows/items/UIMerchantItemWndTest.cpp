// The cart and its copy beside the vending set-up: the status line, the resize steps, the drops each takes
// and the items taken back from the set-up.
#include "DealWndFixture.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/items/UIMerchantItemWnd.h"

namespace {

// Opens the cart window and its copy over a cart filled in the global session, then checks text,
// sizes and drops. The cart reads its counts and weights from the session when it opens and again
// on UM_ITEMCOUNT. An accepted drop shows as a count window in the mode of its target, a refused
// one as a cancelled drag. The cart must therefore be filled before the copy is opened.
class UIMerchantItemWndTest : public DealWndTest {};

TEST_F(UIMerchantItemWndTest, TheStatusLineFollowsTheCartsValuesAndTheGridItsSize) {
  g_session.m_cartItems.push_back(Listed(501, 2, 0, 40));
  g_session.m_cartCount = 1, g_session.m_cartMaxCount = 100;
  g_session.m_cartWeight = 280, g_session.m_cartMaxWeight = 8000;
  auto* w = Open<UIMerchantItemWnd>(WID_MERCHANT_ITEM);
  EXPECT_EQ(w->GetStatusText(), "Num: 1/100 Weight: 280/8000");
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_MERCHANTITEM)->show, 1);
  g_session.m_cartCount = 2;
  w->SendMsg(nullptr, UM_ITEMCOUNT, 0, 0, 0, 0);
  EXPECT_EQ(w->GetStatusText(), "Num: 2/100 Weight: 280/8000");
  EXPECT_EQ(HoverAt(w, 50, 30).lines,
            std::vector<std::string>{"Ember Potion 40 " + std::string(MsgStr(588))});
  struct Case {
    int w, h, wantW, wantH, columns, rows;
  };
  // Sizes start at 248 by 120 and grow in steps of 32. 300 by 200 falls back to 280 by 184, with
  // (280 - 40) / 32 = 7 columns; 200 by 100 is raised to the smallest size and 999 is cut to 216.
  for (Case c :
       {Case{300, 200, 280, 184, 7, 4}, Case{200, 100, 248, 120, 6, 2}, Case{320, 999, 312, 216, 8, 5}}) {
    w->SendMsg(nullptr, UM_RESIZE, 7, c.w, c.h, 0);
    EXPECT_EQ(w->GetWidth(), c.wantW);
    EXPECT_EQ(w->GetHeight(), c.wantH);
    EXPECT_EQ(w->GetColumns(), c.columns);
    EXPECT_EQ(w->GetRows(), c.rows);
  }
  Draw(w);
  EXPECT_GT(Count(w, dealart::kPotion, 44, 21, 68, 45), 500);
  // The session outlives the test, so its cart values go back to zero.
  g_session.m_cartCount = g_session.m_cartMaxCount = g_session.m_cartWeight = g_session.m_cartMaxWeight = 0;
}

TEST_F(UIMerchantItemWndTest, AStoredWidthUnder280IsReplacedByTheDefault) {
  UIWndInfo* record = g_windowMgr.GetWndInfo(WI_MERCHANTITEM);
  // 248 is a width the resize itself can give, yet as a stored width it is refused, and the stored
  // place and height are dropped with it.
  record->x = 10, record->y = 10, record->w = 248, record->h = 152;
  auto* w = Open<UIMerchantItemWnd>(WID_MERCHANT_ITEM);
  EXPECT_EQ(w->GetX(), 200);
  EXPECT_EQ(w->GetWidth(), 280);
  EXPECT_EQ(w->GetHeight(), 120);
}

TEST_F(UIMerchantItemWndTest, TheCartTakesInventoryAndStorageItemsUnlessATradeOrDialogueIsOpen) {
  auto* w = Open<UIMerchantItemWnd>(WID_MERCHANT_ITEM);
  DropOn(w, DRAG_INVENTORY, 5);
  EXPECT_EQ(CountMode(), ICM_CART);
  HideCount();
  DropOn(w, DRAG_STORAGE, 5);
  EXPECT_EQ(CountMode(), ICM_CART);
  HideCount();
  EXPECT_EQ(Of(DropOn(w, DRAG_CART, 5), MM_CANCEL_DRAG).size(), 1u);
  // The same inventory drop was accepted above, so the open window is what refuses it here. Each
  // window is deleted before the next is made, so that one alone is tested.
  for (int other : {WID_EXCHANGE, WID_SAY_DIALOG, WID_CHOOSE}) {
    g_windowMgr.MakeWindow(other);
    EXPECT_EQ(Of(DropOn(w, DRAG_INVENTORY, 5), MM_CANCEL_DRAG).size(), 1u) << other;
    EXPECT_EQ(CountMode(), -1) << other;
    g_windowMgr.DeleteWindow(other);
    g_windowMgr.ProcessInput();
  }
  Sent sent = InMode([&](RecordingMode&) { Press(w, UIDealListWnd::kCloseButton); });
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM), nullptr);
}

TEST_F(UIMerchantItemWndTest, TheCopyIsTakenFromTheCartAndTakesOnlyTheSetUpsItems) {
  g_session.m_cartItems.push_back(Listed(501, 2, 0, 40));
  auto* w = Open<UIMerchantMirrorItemWnd>(WID_MERCHANT_MIRROR_ITEM);
  ASSERT_EQ(w->GetItems().size(), 1u);
  EXPECT_EQ(w->GetItems()[0].m_num, 40);
  DropOn(w, DRAG_VENDING_SETUP, 5);
  EXPECT_EQ(CountMode(), ICM_VENDING_CART);
  HideCount();
  EXPECT_EQ(Of(DropOn(w, DRAG_INVENTORY, 5), MM_CANCEL_DRAG).size(), 1u);
  // The press lands on the first cell, and the drag message names the item by its index, 2.
  Sent sent = InMode([&](RecordingMode&) { w->OnLBtnDown(50, 30); });
  ASSERT_EQ(Of(sent, MM_DRAG_ITEMLIST42_ITEM).size(), 1u);
  EXPECT_EQ(Of(sent, MM_DRAG_ITEMLIST42_ITEM)[0][1], 2);
}

}  // namespace
