// The NPC shop's list and purchase basket: their saved places and sizes, the modes, the resize steps, the
// rows drawn with their prices and selection, the balloons, the drops each takes, the count question's
// check box, and Cancel.
#include "../../LabelColumnCheck.h"
#include "DealWndFixture.h"
#include "app/ClientInfo.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/items/UIItemShopWnd.h"

namespace {

// Opens the shop's list and its purchase basket, sends them window messages, clicks and drops, and
// reads back their geometry, text, pixels and the messages they emit. Shop() and Basket() follow
// one order: make the window, set its mode, then send UM_REFRESHITEM, so items meant to show are
// put into g_session before that last step. The tests share the globals g_session, g_windowMgr and
// g_serviceType, and several put changed values back by hand. Positions are relative to the
// window: rows start at y 17 and are 32 pixels high, and the icon cell spans x 40 to 72.
class UIItemShopWndTest : public DealWndTest {
 public:
  // The shop's list with a potion (list price 12, charged 10) and a knife (price 5000) for sale.
  UIItemShopWnd* Shop(int sellMode = 0, int cash = 0) {
    // Shop() appends to the session's list without clearing it, so a second call in the same test
    // adds the two items again.
    g_session.m_shopItems.push_back(Listed(501, -1, 0, 0, 12, 10));
    g_session.m_shopItems.push_back(Listed(1201, -1, 4, 0, 5000));
    auto* w = Open<UIItemShopWnd>(WID_ITEM_SHOP);
    w->SendMsg(nullptr, UM_SHOP_SETMODE, sellMode, cash, 0, 0);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    return w;
  }
  UIItemPurchaseWnd* Basket(int cash = 0) {
    auto* w = Open<UIItemPurchaseWnd>(WID_ITEM_PURCHASE);
    // The basket takes the cash flag as the first value of UM_SHOP_SETMODE, while the shop's list
    // takes the sell mode first and the cash flag second.
    w->SendMsg(nullptr, UM_SHOP_SETMODE, cash, 0, 0, 0);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    return w;
  }
};

TEST_F(UIItemShopWndTest, TheWindowsTakeTheirDefaultPlacesAndTheirRowsFollowTheModes) {
  UIItemShopWnd* shop = Shop();
  EXPECT_EQ(shop->GetX(), 0);
  EXPECT_EQ(shop->GetY(), 120);
  EXPECT_EQ(shop->GetWidth(), 280);
  EXPECT_EQ(shop->GetHeight(), 312);
  // 312 less 29 and 17 leaves 266 pixels, which is 8 whole rows; the remaining 10 pixels make no
  // row.
  EXPECT_EQ(shop->GetRows(), (312 - 29 - 17) / 32);
  EXPECT_EQ(shop->GetColumns(), 1);
  EXPECT_EQ(shop->GetTitle(), MsgStr(186));
  EXPECT_EQ(shop->GetDragAllBox()->GetY(), 312 - 20);
  EXPECT_EQ(shop->GetScrollBar()->GetHeight(), 312 - 29 - 17);
  shop->SendMsg(nullptr, UM_SHOP_SETMODE, 1, 1, 0, 0);
  EXPECT_TRUE(shop->IsSellMode());
  EXPECT_TRUE(shop->IsCashShop());
  EXPECT_EQ(shop->GetTitle(), MsgStr(185));
  // The 20 pixels less leave 246, so one row is lost: 7 instead of 8.
  EXPECT_EQ(shop->GetRows(), (312 - 29 - 20 - 17) / 32) << "the cash shop's totals take 20 pixels";
  EXPECT_EQ(shop->GetScrollBar()->GetHeight(), 312 - 29 - 20 - 17);
  UIItemPurchaseWnd* basket = Basket();
  // The basket starts at the list's right edge (0 + 280), and both end at the same height: 280 +
  // 152 and 120 + 312 are both 432.
  EXPECT_EQ(basket->GetX(), 280);
  EXPECT_EQ(basket->GetY(), 280);
  EXPECT_EQ(basket->GetHeight(), 152);
  EXPECT_EQ(basket->GetRows(), (152 - 38) / 32);
  EXPECT_EQ(basket->GetTotalText(), "Total : 0 Tibi");
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_PARAM_CHANGE_DISPLAY), nullptr) << "the basket brings window 50";
  // The buttons are placed from the basket's right and bottom edges, so a resize has to move them
  // along; the resize test checks that.
  EXPECT_EQ(Control(basket, UIDealListWnd::kBuyButton)->GetX(), 280 - 106);
  EXPECT_EQ(Control(basket, UIDealListWnd::kCancelButton)->GetY(), 152 - 24);
}

TEST_F(UIItemShopWndTest, AStoredPlaceIsKeptAndASizeTheRulesDoNotGiveIsReplaced) {
  UIWndInfo* record = g_windowMgr.GetWndInfo(WI_ITEMSHOP);
  *record = UIWndInfo{};
  record->x = 40, record->y = 50, record->w = 300, record->h = 250;
  UIItemShopWnd* shop = Shop();
  EXPECT_EQ(shop->GetX(), 40);
  EXPECT_EQ(shop->GetWidth(), 280) << "300 steps down to 280";
  // Heights go in steps of 32 from 120: 248 is the fourth step and the next, 280, would exceed the
  // stored 250.
  EXPECT_EQ(shop->GetHeight(), 120 + 32 * 4) << "250 steps down to 248";
  shop->Move(100, 60);
  shop->StoreInfo();
  EXPECT_EQ(record->x, 100);
  EXPECT_EQ(record->h, 248);
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  // The width is changed once the first window is deleted, so the second Shop() is the one that
  // reads it. Resizing by the grip does reach 248, but as a stored width it is refused, and then
  // the stored place and height are dropped with it: x is 0 and not 100, the height 312 and not
  // 248.
  record->w = 248;
  shop = Shop();
  EXPECT_EQ(shop->GetX(), 0) << "a width under 280 is no stored size: the default";
  EXPECT_EQ(shop->GetHeight(), 312);
}

TEST_F(UIItemShopWndTest, ResizingStepsByWholeCellsWithinItsLimits) {
  UIItemShopWnd* shop = Shop();
  struct Case {
    int w, h, wantW, wantH;
  };
  // Heights round down to a step and stay within 120 to 312: 151 is one short of 152 and gives
  // 120, and 336 is held at 312. Widths have three results: 200 is raised to 248, 400 is held at
  // 312, and values between those two give 280, so 249 goes up while 300 goes down.
  for (Case c : {Case{300, 200, 280, 184}, Case{200, 100, 248, 120}, Case{400, 999, 312, 312},
                 Case{312, 151, 312, 120}, Case{249, 336, 280, 312}}) {
    shop->SendMsg(nullptr, UM_RESIZE, 7, c.w, c.h, 0);
    EXPECT_EQ(shop->GetWidth(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(shop->GetHeight(), c.wantH) << c.w << "x" << c.h;
    // 46 is the 29 and 17 pixels of the first test together; a height of 184 leaves 138, which is
    // 4 rows.
    EXPECT_EQ(shop->GetRows(), (c.wantH - 46) / 32);
    EXPECT_EQ(shop->GetDragAllBox()->GetY(), c.wantH - 20);
    EXPECT_EQ(shop->GetResizeGrip()->GetX(), c.wantW - 15);
  }
  // The last case left the list 312 high, so an unchanged 312 shows that this request for 200 had
  // no effect.
  shop->SendMsg(nullptr, UM_RESIZE, 3, 280, 200, 0);
  EXPECT_EQ(shop->GetHeight(), 312) << "only the corner grip resizes the shop's list";
  UIItemPurchaseWnd* basket = Basket();
  // The basket does obey this grip. 230 steps down to 216, which is 64 more than its default 152,
  // and the rows grow from 3 to 5. The width asked for is 300, yet the Cancel button still sits 61
  // pixels from an edge at 280.
  basket->SendMsg(nullptr, UM_RESIZE, 3, 300, 230, 0);
  EXPECT_EQ(basket->GetHeight(), 216);
  EXPECT_EQ(basket->GetRows(), (216 - 38) / 32);
  EXPECT_EQ(Control(basket, UIDealListWnd::kBuyButton)->GetY(), 216 - 24);
  EXPECT_EQ(Control(basket, UIDealListWnd::kCancelButton)->GetX(), 280 - 61);
}

TEST_F(UIItemShopWndTest, RowsShowTheirIconNamePriceAndTheSelectedOne) {
  UIItemShopWnd* shop = Shop();
  Draw(shop);
  EXPECT_GT(Count(shop, dealart::kCell, 40, 17, 72, 17 + 32 * shop->GetRows()), 32 * 32 * 2);
  // The icon lies 4 pixels inside its cell, in a square of 24 by 24 or 576 pixels; asking for more
  // than 500 leaves room for pixels that are not the icon's colour. The second row's icon is 32
  // lower, at y 53.
  EXPECT_GT(Count(shop, dealart::kPotion, 44, 21, 68, 45), 500) << "the potion's icon in the first row";
  EXPECT_GT(Count(shop, dealart::kKnife, 44, 53, 68, 77), 500);
  EXPECT_GT(Count(shop, 0x000000, 200, 29, 262, 43), 10) << "the price right of the row";
  EXPECT_FALSE(Marked(shop, 0));
  // y is 59 here, inside the second row (49 to 81), hence the selected index 1.
  InMode([&](RecordingMode&) { ClickAt(shop, 150, 17 + 32 + 10); });
  EXPECT_EQ(shop->GetSelected(), 1);
  EXPECT_TRUE(Marked(shop, 1));
  EXPECT_FALSE(Marked(shop, 0));
}

TEST_F(UIItemShopWndTest, BalloonsNameThePricesAndTheCurrency) {
  UIItemShopWnd* shop = Shop();
  Balloon b = HoverAt(shop, 50, 30);
  ASSERT_EQ(b.lines.size(), 1u);
  EXPECT_EQ(b.lines[0], "Ember Potion 12 -> 10 Tibi") << "the list price and the price charged";
  // The balloon lines up with the icon cell's left edge and starts 16 pixels above the top of the
  // first row, at 17 - 16 = 1.
  EXPECT_EQ(b.x, shop->GetX() + 40);
  EXPECT_EQ(b.y, shop->GetY() + 1);
  // The knife was listed without a separate charged price, so one price appears and no arrow;
  // thousands are split by a comma.
  EXPECT_EQ(HoverAt(shop, 50, 62).lines, std::vector<std::string>{"Brier Knife 5,000 Tibi"});
  EXPECT_TRUE(HoverAt(shop, 150, 30).lines.empty()) << "only the icon cell shows a balloon";
  shop->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 1, 0, 0);
  EXPECT_EQ(HoverAt(shop, 50, 62).lines,
            std::vector<std::string>{"Brier Knife 5,000 " + std::string(MsgStr(1307))});
  // No refresh is sent between these changes, so the currency word has to follow the service type
  // and account kind at the time of hovering. Either service type 6 or account kind 1 gives the
  // same word.
  g_serviceType = 6;
  EXPECT_EQ(HoverAt(shop, 50, 62).lines, std::vector<std::string>{"Brier Knife 5,000 Korv"});
  g_serviceType = 3;
  EXPECT_EQ(HoverAt(shop, 50, 62).lines, std::vector<std::string>{"Brier Knife 5,000 Point"});
  g_serviceType = 0;
  g_session.m_accountKind = 1;
  EXPECT_EQ(HoverAt(shop, 50, 62).lines, std::vector<std::string>{"Brier Knife 5,000 Korv"});
  g_session.m_accountKind = 0;
  g_session.m_purchaseItems.push_back(Listed(501, -1, 0, 7, 12, 10));
  UIItemPurchaseWnd* basket = Basket();
  EXPECT_EQ(HoverAt(basket, 50, 30).lines,
            std::vector<std::string>{"Ember Potion 7 " + std::string(MsgStr(588)) + " 12 -> 10 Tibi"});
  // The total uses the price charged: 7 times 10 is 70, where the list price would give 84.
  EXPECT_EQ(basket->GetTotalText(), "Total : 70 Tibi");
}

TEST_F(UIItemShopWndTest, EachWindowTakesOnlyItsOwnSourcesAndAsksTheCountOfAStack) {
  UIItemShopWnd* shop = Shop();
  UIItemPurchaseWnd* basket = Basket();
  // The shop's list in buy mode: the basket's items come back; a stack asks its count.
  Sent sent = DropOn(shop, DRAG_PURCHASE, 5);
  EXPECT_TRUE(Of(sent, MM_CANCEL_DRAG).empty());
  EXPECT_EQ(CountMode(), ICM_SHOP_BUY);
  // CountMode() gives -1 when no question is open, so each question is hidden before the next drop
  // is judged.
  HideCount();
  for (int source : {DRAG_SELL, DRAG_INVENTORY, DRAG_NPC_SHOP, DRAG_CART}) {
    sent = DropOn(shop, source, 5);
    EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u) << source;
    EXPECT_EQ(CountMode(), -1) << source;
  }
  // The basket: a stack of the shop's asks its count, equipment comes one at a time without a question.
  sent = DropOn(basket, DRAG_NPC_SHOP, 1, 0);
  EXPECT_EQ(CountMode(), ICM_PURCHASE) << "every potion drop asks its count";
  HideCount();
  // Type 4 is the knife's type. MM_CANCEL_DRAG follows both a drop taken at once and a refused
  // one.
  sent = DropOn(basket, DRAG_NPC_SHOP, 1, 4);
  EXPECT_EQ(CountMode(), -1);
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u) << "taken at once (the drag ends)";
  sent = DropOn(basket, DRAG_PURCHASE, 1);
  EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u);
  // In sell mode the sell basket's items come back, at once with the check box on.
  shop->SendMsg(nullptr, UM_SHOP_SETMODE, 1, 0, 0, 0);
  sent = DropOn(shop, DRAG_SELL, 9);
  EXPECT_EQ(CountMode(), ICM_SHOP_SELL);
  HideCount();
  g_windowMgr.m_dragAll = 1;
  sent = DropOn(shop, DRAG_SELL, 9);
  EXPECT_EQ(CountMode(), -1);
  // Nothing is taken while a trade is open.
  g_windowMgr.MakeWindow(WID_EXCHANGE);
  // With the switch back at 0 a missing count question can't be put down to it; the open trade is
  // the cause. The sources dropped below are ones that each window accepted earlier in this test.
  g_windowMgr.m_dragAll = 0;
  for (UIWindow* w : {static_cast<UIWindow*>(shop), static_cast<UIWindow*>(basket)}) {
    sent = DropOn(w, w == shop ? DRAG_SELL : DRAG_NPC_SHOP, 9);
    EXPECT_EQ(Of(sent, MM_CANCEL_DRAG).size(), 1u);
    EXPECT_EQ(CountMode(), -1);
  }
}

TEST_F(UIItemShopWndTest, TheCheckBoxIsTheSwitchAgainstCountQuestionsAndWorksInSellModeOnly) {
  UIItemShopWnd* shop = Shop();
  UIWindow* box = shop->GetDragAllBox();
  // Clicks a second apart, so none of them is a double click.
  auto click = [&] {
    // The clock must move before each click, or two quick ones could count as a double click and
    // the toggling below would no longer be tested.
    clock.Advance(1000);
    InMode([&](RecordingMode&) { ClickAt(shop, box->GetX() + 4, box->GetY() + 4); });
  };
  click();
  EXPECT_EQ(g_windowMgr.m_dragAll, 0) << "not in buy mode";
  shop->SendMsg(nullptr, UM_SHOP_SETMODE, 1, 0, 0, 0);
  click();
  EXPECT_EQ(g_windowMgr.m_dragAll, 1);
  click();
  EXPECT_EQ(g_windowMgr.m_dragAll, 0);
}

TEST_F(UIItemShopWndTest, PressesDragTheItemAndShowItsDetailARightPressTwiceClosesIt) {
  UIItemShopWnd* shop = Shop();
  std::vector<std::string> dragged;
  // The item's name is copied while the message is being handled, so the test doesn't depend on
  // the ItemInfo pointer afterwards.
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] == MM_DRAG_SHOP_ITEM) dragged.push_back(reinterpret_cast<const ItemInfo*>(m[1])->m_itemName);
  };
  InMode([&](RecordingMode&) { shop->OnLBtnDown(50, 62); });
  EXPECT_EQ(dragged, std::vector<std::string>{"1201"});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_COLLECTION), nullptr) << "the icon starts the drag alone";
  InMode([&](RecordingMode&) { shop->OnLBtnDown(150, 30); });
  // The list keeps the first press's entry, so the second drag is found at index 1.
  EXPECT_EQ(dragged.size(), 2u);
  EXPECT_EQ(dragged[1], "501");
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_COLLECTION), nullptr) << "the row's text shows its detail";
  // The detail window is removed so that the right press below has to open it anew.
  g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
  InMode([&](RecordingMode&) { shop->OnRBtnDown(50, 30); });
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_COLLECTION), nullptr);
  InMode([&](RecordingMode&) { shop->OnRBtnDown(50, 30); });
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_COLLECTION), nullptr);
}

TEST_F(UIItemShopWndTest, CancelClosesBothWindowsAndEmptiesTheShopLists) {
  Shop();
  g_session.m_purchaseItems.push_back(Listed(501, -1, 0, 7, 12, 10));
  UIItemPurchaseWnd* basket = Basket();
  Sent sent = InMode([&](RecordingMode&) { Press(basket, UIDealListWnd::kCancelButton); });
  EXPECT_EQ(Of(sent, MM_CLOSE_SHOP_WINDOWS).size(), 1u);
  // The windows are looked up after one round of input processing, not straight after the press.
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_PURCHASE), nullptr);
  EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
  EXPECT_EQ(g_session.GetShopItemCount(), 0);
}

TEST_F(UIItemShopWndTest, TheCashShopDrawsItsBalancesAndTheFreeCashEntry) {
  g_session.SetCharName("Alice");
  g_session.m_cashPoint = 1200;
  g_session.m_freeCashPoint = 300;
  UIItemShopWnd* shop = Shop(0, 1);
  UIItemPurchaseWnd* basket = Basket(1);
  EXPECT_EQ(basket->GetFreeCashEdit()->GetX(), 110);
  EXPECT_EQ(basket->GetFreeCashEdit()->GetY(), 152 - 50);
  EXPECT_EQ(basket->GetTotalText(), "Total : 0 " + std::string(MsgStr(1307)));
  Draw(shop);
  EXPECT_GT(Count(shop, 0x000000, 12, 312 - 21, 200, 312 - 8), 20) << "the cash line";
  EXPECT_GT(Count(shop, 0x000000, 12, 312 - 50, 200, 312 - 37), 20) << "the free cash line";
  Draw(basket);
  // The box's frame begins one pixel left of and above the entry, at 109 and 101, and measures 66
  // by 18; the next test relies on the same measures.
  EXPECT_GT(Count(basket, 0x8E8E8E, 109, 152 - 51, 175, 152 - 33), 0);
  // Enter in the free-cash entry lowers a typed amount to the balance.
  basket->GetFreeCashEdit()->SetText("99999");
  basket->SendMsg(nullptr, UM_COMMAND, UIItemPurchaseWnd::kFreeCashEnter, 0, 0, 0);
  EXPECT_STREQ(basket->GetFreeCashEdit()->GetText(), "300");
  basket->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 0, 0, 0);
  EXPECT_EQ(basket->GetFreeCashEdit()->GetX(), -100) << "out of sight outside the cash shop";
  // These values live in the shared session, so they are cleared for whatever runs next.
  g_session.SetCharName("");
  g_session.m_cashPoint = g_session.m_freeCashPoint = 0;
}

TEST_F(UIItemShopWndTest, TheFreeCashBoxStartsPastALabelWiderThanItsColumn) {
  const ScopedMessageFile messages(m_dir, {{1306, "Free cash to spend now :"}, {1307, "Cash"}});
  UIItemPurchaseWnd* basket = Basket(1);
  Draw(basket);
  const int labelEnd = 12 + basket->GetTextWidth(MsgStr(1306), 0, 0, 12, 0);
  // Without this guard a narrow label would leave the box in its usual column, and the test would
  // pass over the case it is meant for.
  ASSERT_GT(labelEnd + kLabelGap, 109) << "the fixture's label is wider than the box's column";
  const int boxX = labelEnd + kLabelGap, top = basket->GetHeight() - 51;
  // The box (its first column past the label), the edit one pixel inside it, and the word after the box.
  int first = -1;
  // Scans one-pixel columns from the left until the frame's colour turns up; first stays -1 if it
  // never does, which fails the comparison below.
  for (int x = 0; x < basket->GetWidth() && first < 0; ++x)
    if (Count(basket, 0x8E8E8E, x, top, x + 1, top + 18) > 0) first = x;
  EXPECT_EQ(first, boxX);
  EXPECT_EQ(basket->GetFreeCashEdit()->GetX(), boxX + 1);
  // The word normally starts at 179 with the box at 109, so it keeps a distance of 70: a box at
  // 150 would put it at 220.
  const int wordX = 179 + boxX - 109;
  const int ink = FirstInk(*basket, boxX + 66, wordX + 20, top + 3, 14, top - 6);
  // A letter's first inked column need not fall exactly on the text's start, hence the few pixels
  // of tolerance.
  EXPECT_GE(ink, wordX - 1);
  EXPECT_LE(ink, wordX + 3);
}

}  // namespace
