// Vending shops: another's stock with its price colours and title, the basket with its total, and the own
// shop with its title and Close; the drops each takes and the balloons.
#include "DealWndFixture.h"
#include "ui/windows/items/UIMerchantItemShopWnd.h"

namespace {

// Fills the session's shop lists by hand, opens the vending windows over them and checks what they
// show, send and refuse. Stock and Basket open the buyer's two windows, refresh them from the
// session and give both the same vendor id, which the buy request must carry later. Drops go
// through the fixture's DropOn, and a refusal shows as a cancelled drag. The session is global, so
// the tests rely on the windows emptying its lists when they close.
class UIMerchantItemShopWndTest : public DealWndTest {
 public:
  // Appends its two rows to the session on every call, so a second call in one test gives two rows
  // again only if the vendor list was emptied in between.
  UIMerchantItemShopWnd* Stock() {
    g_session.m_vendorItems.push_back(Listed(501, 2, 0, 5, 15));
    g_session.m_vendorItems.push_back(Listed(1201, 3, 4, 1, 150000000));
    auto* w = Open<UIMerchantItemShopWnd>(WID_MERCHANT_ITEM_SHOP);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_SETNAID, 2000060, 0, 0, 0);
    return w;
  }
  // Shows what the test has already put in the session's purchase list, so the rows must be pushed
  // before the call.
  UIMerchantItemPurchaseWnd* Basket() {
    auto* w = Open<UIMerchantItemPurchaseWnd>(WID_MERCHANT_ITEM_PURCHASE);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_SETNAID, 2000060, 0, 0, 0);
    return w;
  }
};

TEST_F(UIMerchantItemShopWndTest, PricesTakeTheColourOfTheirSize) {
  struct Case {
    int32_t price;
    uint32_t first, second;
  };
  // The cases sit on the lower edge of a colour step or just under one: 1000000 and 999999 differ,
  // and so do 10 and 9. A negative price takes the same pair as 9.
  for (Case c :
       {Case{100000000, 0x64C8C8, 0x000000}, Case{10000000, 0x0000FF, 0xFFFFFFFF},
        Case{1000000, 0x00FF00, 0x000000}, Case{999999, 0xFF0000, 0xFFFFFFFF},
        Case{10000, 0xFF1EFF, 0xFFFFFFFF}, Case{1000, 0x00FFFF, 0x0000FF}, Case{100, 0xFFFF00, 0xFF0000},
        Case{10, 0xC800C8, 0xFF0000}, Case{9, 0xFFFF00, 0x000000}, Case{-5, 0xFFFF00, 0x000000}}) {
    uint32_t first = 0, second = 0;
    UIMerchantItemShopWnd::PriceColors(c.price, &first, &second);
    EXPECT_EQ(first, c.first) << c.price;
    EXPECT_EQ(second, c.second) << c.price;
  }
}

TEST_F(UIMerchantItemShopWndTest, TheStockShowsItsRowsAndTheTitleWaitsForTheVendorsName) {
  UIMerchantItemShopWnd* w = Stock();
  EXPECT_EQ(w->GetHeight(), 312);
  EXPECT_EQ(w->GetVendorId(), 2000060u);
  EXPECT_EQ(w->GetTitle(), MsgStr(227)) << "no game mode knows the name yet";
  Draw(w);
  EXPECT_GT(Count(w, dealart::kPotion, 44, 21, 68, 45), 500);
  // The price of the knife: the first of its two colours.
  EXPECT_GT(Count(w, 0xC8C864, 150, 49, 265, 81), 5);
  EXPECT_EQ(HoverAt(w, 50, 30).lines, std::vector<std::string>{"Ember Potion"});
  Balloon b = HoverAt(w, 150, 62);
  EXPECT_EQ(b.lines, std::vector<std::string>{"Brier Knife"}) << "over the row's text too";
  EXPECT_EQ(b.x, w->GetX() + 70);
  // Rows are 32 pixels high, so y 62 lies in the second row and the balloon stands one row below
  // the first row's 25.
  EXPECT_EQ(b.y, w->GetY() + 25 + 32);
}

TEST_F(UIMerchantItemShopWndTest, TheBasketTotalsItsRowsAndTakesOnlyTheStocksItems) {
  g_session.m_merchantPurchaseItems.push_back(Listed(501, 2, 0, 3, 15));
  g_session.m_merchantPurchaseItems.push_back(Listed(2301, 4, 5, 1, 1500, 1200));
  UIMerchantItemPurchaseWnd* w = Basket();
  EXPECT_EQ(w->GetX(), 280);
  // Three potions at 15 make 45, and the shirt counts with its second price, 1200, instead of
  // 1500.
  EXPECT_EQ(w->GetTotal(), 45 + 1200);
  EXPECT_EQ(w->GetTotalText(), "Total : 1,245 Tibi");
  EXPECT_EQ(HoverAt(w, 50, 30).lines,
            std::vector<std::string>{"Ember Potion 3 " + std::string(MsgStr(588)) + " 15 Tibi"});
  Draw(w);
  EXPECT_GT(Count(w, 0x000000, 150, 61, 262, 75), 10) << "the shirt's two prices";
  // Drops: the stock's potion asks its count, its equipment is taken at once unless the basket holds it.
  DropOn(w, DRAG_VENDOR_SHOP, 1, 0, 2);
  EXPECT_EQ(CountMode(), ICM_VENDOR_PURCHASE);
  // The count window has to go before the next drop, or the -1 expected there would not prove that
  // nothing was asked.
  HideCount();
  Sent sent = DropOn(w, DRAG_VENDOR_SHOP, 1, 5, 4);
  EXPECT_EQ(CountMode(), -1);
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u);
  ASSERT_EQ(chat->lines.size(), 1u) << "the same shirt index again";
  EXPECT_EQ(chat->lines[0].first, MsgStr(119));
  sent = DropOn(w, DRAG_INVENTORY, 1);
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u);
  // The stock takes the basket's items back, a stack through its count.
  UIMerchantItemShopWnd* stock = Stock();
  DropOn(stock, DRAG_VENDOR_PURCHASE, 3);
  EXPECT_EQ(CountMode(), ICM_VENDOR_SHOP);
  HideCount();
  // The stock refuses a drag that started in the stock itself.
  EXPECT_EQ(Of(DropOn(stock, DRAG_VENDOR_SHOP, 3), MM_CANCEL_DRAG).size(), 1u);
}

TEST_F(UIMerchantItemShopWndTest, BuyAndCancelCloseBothWindowsAndBuyNamesTheVendor) {
  for (int button : {UIDealListWnd::kCancelButton, UIDealListWnd::kBuyButton}) {
    // Both lists are filled anew for each button, since closing the shop empties them; the two
    // zero counts at the end of the pass confirm it.
    Stock();
    g_session.m_merchantPurchaseItems.push_back(Listed(501, 2, 0, 3, 15));
    UIMerchantItemPurchaseWnd* w = Basket();
    Sent sent = InMode([&](RecordingMode&) { Press(w, button); });
    const Sent buys = Of(sent, MM_REQ_BUY_FROM_VENDOR);
    ASSERT_EQ(buys.size(), button == UIDealListWnd::kBuyButton ? 1u : 0u);
    if (!buys.empty()) {
      EXPECT_EQ(buys[0][1], 2000060);
    }
    EXPECT_EQ(Of(sent, MM_CLOSE_SHOP_WINDOWS).size(), 1u);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_SHOP), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_PURCHASE), nullptr);
    EXPECT_EQ(g_session.GetMerchantPurchaseItemCount(), 0);
    EXPECT_EQ(g_session.GetVendorItemCount(), 0);
  }
}

TEST_F(UIMerchantItemShopWndTest, TheOwnShopShowsItsTitleAndClosesWithTheRequestFirst) {
  g_session.m_myShopItems.push_back(Listed(501, 2, 0, 5, 15000));
  g_session.m_vendingTitle = "Bargains";
  auto* w = Open<UIMerchantItemMyShopWnd>(WID_MERCHANT_ITEM_MY_SHOP);
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 0, 0, 0);
  EXPECT_EQ(w->GetTitle(), std::string(MsgStr(226)) + " : Bargains");
  EXPECT_EQ(w->GetX(), 200);
  EXPECT_EQ(w->GetColumns(), (280 - 40) / 32);
  EXPECT_EQ(HoverAt(w, 50, 30).lines, std::vector<std::string>{"Ember Potion 15,000 Tibi"});
  Draw(w);
  EXPECT_GT(Count(w, dealart::kPotion, 44, 21, 68, 45), 500);
  // The size snaps to steps of 32: 312 is the last width within 320, and one more row after 216
  // would give 248, past the limit of 240.
  w->SendMsg(nullptr, UM_RESIZE, 7, 320, 300, 0);
  EXPECT_EQ(w->GetHeight(), 216) << "the own shop grows to 240 at most";
  EXPECT_EQ(w->GetColumns(), (312 - 40) / 32);
  EXPECT_EQ(Of(DropOn(w, DRAG_INVENTORY, 1), MM_CANCEL_DRAG).size(), 1u);
  std::vector<int> order;
  // Notes at the moment of the request whether the window can still be found. A single 1 therefore
  // proves both the order and that the request went out once.
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] == MM_REQ_012E) order.push_back(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_MY_SHOP) ? 1 : 0);
  };
  InMode([&](RecordingMode&) { Press(w, UIDealListWnd::kCloseButton); });
  EXPECT_EQ(order, std::vector<int>{1}) << "the close request goes out while the window stands";
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_MY_SHOP), nullptr);
  EXPECT_EQ(g_session.GetMyShopItemCount(), 0);
  g_session.m_vendingTitle.clear();
}

}  // namespace
