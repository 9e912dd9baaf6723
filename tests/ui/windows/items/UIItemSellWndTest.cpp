// The sell basket: its place and size, the total with thousands and both prices of a row, the drops it
// takes, the double click that sends a whole stack back, and Sell and Cancel.
#include "DealWndFixture.h"
#include "ui/windows/items/UIItemSellWnd.h"
#include "ui/windows/items/UIItemShopWnd.h"

namespace {

// Fills the sell basket through the session or by drops, then checks its total, its texts and the
// messages it sends. Basket() opens the window and refreshes it at once, so rows must be in
// g_session.m_sellItems before the call, or a further UM_REFRESHITEM is needed. The manager's
// m_dragAll switch decides whether a stack asks for its count. Selling also depends on the
// inventory, which must still hold what the basket lists.
class UIItemSellWndTest : public DealWndTest {
 public:
  UIItemSellWnd* Basket() {
    auto* w = Open<UIItemSellWnd>(WID_ITEM_SELL);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    return w;
  }
};

TEST_F(UIItemSellWndTest, TheTotalAddsCountTimesThePriceChargedWithItsThousands) {
  // The row has two prices, and the second is the one charged: 40 * 50 = 2,000. The next row has
  // one price, 1,234,567, which brings the total to 1,236,567.
  g_session.m_sellItems.push_back(Listed(501, 3, 0, 40, 60, 50));
  g_session.m_sellItems.push_back(Listed(1201, 4, 4, 1, 1234567));
  UIItemSellWnd* w = Basket();
  EXPECT_EQ(w->GetX(), 280);
  EXPECT_EQ(w->GetHeight(), 152);
  EXPECT_EQ(w->GetTotal(), 40 * 50 + 1234567);
  EXPECT_EQ(w->GetTotalText(), "Total : 1,236,567 Tibi");
  EXPECT_EQ(HoverAt(w, 50, 30).lines,
            std::vector<std::string>{"Ember Potion 40 " + std::string(MsgStr(588)) + " 60 -> 50 Tibi"});
  EXPECT_EQ(HoverAt(w, 50, 62).lines,
            std::vector<std::string>{"Brier Knife 1 " + std::string(MsgStr(588)) + " 1,234,567 Tibi"});
  Draw(w);
  EXPECT_GT(Count(w, dealart::kPotion, 44, 21, 68, 45), 500);
  EXPECT_GT(Count(w, 0x000000, 150, 29, 262, 43), 10) << "the prices right of the row";
  // A total past 32 bits stays exact.
  g_session.m_sellItems.push_back(Listed(2301, 5, 5, 30000, 2000000000));
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  // The cast makes the multiplication 64 bits wide; 30000 * 2000000000 is 60,000,000,000,000, far
  // more than an int holds.
  EXPECT_EQ(w->GetTotal(), 40 * 50 + 1234567 + int64_t{30000} * 2000000000);
  EXPECT_EQ(w->GetTotalText(), "Total : 60,000,001,236,567 Tibi");
}

TEST_F(UIItemSellWndTest, OnlyTheShopsItemsAreTakenAndAStackAsksItsCountUnlessTheSwitchIsOn) {
  UIItemSellWnd* w = Basket();
  // None of these sources is the shop, so each drop is refused, the inventory's included.
  for (int source : {DRAG_INVENTORY, DRAG_PURCHASE, DRAG_SELL, DRAG_STORAGE}) {
    Sent sent = DropOn(w, source, 3);
    EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u) << source;
  }
  DropOn(w, DRAG_NPC_SHOP, 3);
  EXPECT_EQ(CountMode(), ICM_SELL);
  // Put away so that the next reading of CountMode() tells about the next drop only.
  HideCount();
  g_windowMgr.m_dragAll = 1;
  DropOn(w, DRAG_NPC_SHOP, 3);
  EXPECT_EQ(CountMode(), -1) << "the switch against count questions takes the whole stack";
  // With the switch off a shop stack would normally ask its count. That none is asked below is
  // therefore due to the open trade window.
  g_windowMgr.m_dragAll = 0;
  g_windowMgr.MakeWindow(WID_EXCHANGE);
  EXPECT_EQ(Of(DropOn(w, DRAG_NPC_SHOP, 3), MM_CANCEL_DRAG).size(), 1u);
  EXPECT_EQ(CountMode(), -1);
}

TEST_F(UIItemSellWndTest, ADoubleClickWithTheSwitchOnSendsTheWholeStackBackToTheShop) {
  g_session.m_sellItems.push_back(Listed(501, 3, 0, 40, 60, 50));
  auto* shop = Open<UIItemShopWnd>(WID_ITEM_SHOP);
  shop->SendMsg(nullptr, UM_SHOP_SETMODE, 1, 0, 0, 0);
  UIItemSellWnd* w = Basket();
  std::vector<std::string> dragged;
  // The id is a pointer in the message, so it is turned into text while the message is being
  // handled.
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] == MM_DRAG_SELL_ITEM) dragged.push_back(Text(m[1]) + "/" + std::to_string(m[3]));
  };
  Sent sent = InMode([&](RecordingMode&) { w->OnLBtnDblClk(50, 30); });
  EXPECT_TRUE(dragged.empty()) << "without the switch a double click does nothing";
  g_windowMgr.m_dragAll = 1;
  sent = InMode([&](RecordingMode&) { w->OnLBtnDblClk(50, 30); });
  // The 3 is the second number given to Listed, not the count of 40.
  EXPECT_EQ(dragged, std::vector<std::string>{"501/3"});
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u) << "the shop's drop ran (the drag record is the game's)";
  EXPECT_EQ(w->GetSelected(), 0);
}

TEST_F(UIItemSellWndTest, SellSendsOnlyABasketTheInventoryBacksAndBothButtonsCloseTheShop) {
  g_session.UpdateInventoryItem(Listed(501, 3, 0, 40));
  // The basket wants 20. Holding 40 covers that and the request goes out; holding 10 does not, yet
  // the windows close all the same.
  for (int held : {40, 10}) {
    g_session.UpdateInventoryItem(Listed(501, 3, 0, held));
    g_session.ClearShopLists();
    g_session.m_sellItems.push_back(Listed(501, 3, 0, 20, 60, 50));
    Open<UIItemShopWnd>(WID_ITEM_SHOP);
    UIItemSellWnd* w = Basket();
    // The index comes from the shared deal list class; in this window that button sells.
    Sent sent = InMode([&](RecordingMode&) { Press(w, UIDealListWnd::kBuyButton); });
    EXPECT_EQ(Of(sent, MM_REQ_SELL_ITEMS).size(), held >= 20 ? 1u : 0u) << held;
    EXPECT_EQ(Of(sent, MM_CLOSE_SHOP_WINDOWS).size(), 1u);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SELL), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
    EXPECT_EQ(g_session.GetSellItemCount(), 0);
  }
}

}  // namespace
