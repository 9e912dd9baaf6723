// The shop, basket, storage, cart and vending windows with the game mode and the test server: items
// dragged between the windows through the mode's drag record and the count dialog, the totals with their
// discounts and overcharges, the money, count and stock limits, and the requests read field by field.
#include "DealFixture.h"
#include "ZoneNames.h"
#include "app/Mouse.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "gfx/ImageWriters.h"
#include "platform/CodePage.h"
#include "platform/MouseDevice.h"
#include "platform/Window.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "support/TempDir.h"
#include "ui/TextWatch.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/items/UIItemDropCntWnd.h"
#include "ui/windows/items/UIItemSellWnd.h"
#include "ui/windows/items/UIItemShopWnd.h"
#include "ui/windows/items/UIItemStoreWnd.h"
#include "ui/windows/items/UIMerchantItemShopWnd.h"
#include "ui/windows/items/UIMerchantItemWnd.h"
#include "ui/windows/items/UIMerchantShopMakeWnd.h"

#include <string>

namespace {

using namespace dealtest;
namespace reply = testserver::reply;

constexpr uint32_t kVendor = 2000060;

ItemInfo Carried(int32_t index, int32_t id, int32_t count, int32_t type) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemId(id);
  item.m_num = count;
  item.m_itemType = type;
  item.m_isIdentified = 1;
  return item;
}

class DealWindowsTest : public DealTest {
 protected:
  void SetUp() override {
    DealTest::SetUp();
    g_windowMgr.SetDefaultWndInfo();
    g_windowMgr.m_dragAll = 0;
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearMirrorItems();
    g_session.ClearMyShopItems();
    g_session.ClearMyVendingItems();
    g_session.m_cashPoint = g_session.m_freeCashPoint = 0;
    g_session.m_ammoIndex = 0;
    clock.Advance(5000);
  }
  void TearDown() override {
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearMirrorItems();
    g_session.ClearMyVendingItems();
    g_session.m_cashPoint = g_session.m_freeCashPoint = 0;
    DealTest::TearDown();
  }
  template <typename T>
  static T* Find(int id) {
    return dynamic_cast<T*>(g_windowMgr.FindWindow(id));
  }
  // A press at a point of the window, as the window manager hands it on.
  static void PressOn(UIWindow* w, int x, int y) { w->OnLBtnDown(x, y); }
  // The mode's drop of its drag record at a point of the window, through the window manager's hit test.
  void DropOn(UIWindow* w, int x = 150, int y = 30) {
    g_windowMgr.BringToFront(w);
    mode->SendMsg(MM_DROP_DRAGGED_ITEM, w->GetX() + x, w->GetY() + y, 0);
  }
  // The count dialog's answer: it must be shown; the typed count and OK.
  static void TypeCount(const char* text) {
    auto* count = Find<UIItemDropCntWnd>(WID_ITEM_DROP_CNT);
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->GetShow(), 1) << "the count dialog is asked";
    count->GetEdit()->SetText(text);
    count->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  }
  static bool CountShown() {
    UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT);
    return count && count->GetShow();
  }
  // The chat lines since the last call.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& line : chat->lines) out.push_back(line.text);
    chat->lines.clear();
    return out;
  }
  static int32_t PurchaseNum(int id) { return g_session.GetPurchaseItemNumByName(std::to_string(id)); }
  // The set-up of five slots as the server opens it, with the cart's copy beside it; the two placed apart.
  void OpenSetUp(UIMerchantShopMakeWnd*& setup, UIMerchantMirrorItemWnd*& copy) {
    Play(reply::OpenVendingSetup(5));
    setup = Find<UIMerchantShopMakeWnd>(WID_MERCHANT_SHOP_MAKE);
    copy = Find<UIMerchantMirrorItemWnd>(WID_MERCHANT_MIRROR_ITEM);
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(copy, nullptr);
    setup->Move(300, 100);
    copy->Move(0, 100);
  }
};

// The texts a window draws while it lives.
class DrawnLines : public UITextWatch {
 public:
  DrawnLines() { SetUITextWatch(this); }
  ~DrawnLines() override { SetUITextWatch(nullptr); }
  DrawnLines(const DrawnLines&) = delete;
  DrawnLines& operator=(const DrawnLines&) = delete;
  void OnDrawnText(const UIWindow&, const UITextBox&, const UITextBox&, const UITextInk&, const char* text,
                   size_t length) override {
    texts.emplace_back(text, length);
  }
  void OnLineBreak(const char*, size_t, size_t, size_t) override {}
  bool Holds(const std::string& part) const {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> texts;
};

TEST_F(DealWindowsTest, ShopAndVendorRowsNameTheMoneyAsTheirBasketsDo) {
  Stay([&] {
    Play(reply::ShopStock({{12, 10, 0, 501}}));
    auto* shop = Find<UIItemShopWnd>(WID_ITEM_SHOP);
    ASSERT_NE(shop, nullptr);
    {
      DrawnLines drawn;
      shop->OnDraw();
      EXPECT_TRUE(drawn.Holds(" 12 -> 10 Tibi")) << "the NPC shop's row";
      EXPECT_FALSE(drawn.Holds(" Z")) << "no letter of a currency the game does not have";
    }
    testserver::ListedItem potion;
    potion.index = 2, potion.itemId = 501, potion.count = 5, potion.price = 100;
    Play(reply::VendorItemList(kVendor, {potion}));
    auto* stock = Find<UIMerchantItemShopWnd>(WID_MERCHANT_ITEM_SHOP);
    ASSERT_NE(stock, nullptr);
    DrawnLines drawn;
    stock->OnDraw();
    EXPECT_TRUE(drawn.Holds("Tibi")) << "the vendor's row";
    EXPECT_FALSE(drawn.Holds("Z"));
  });
}

TEST_F(DealWindowsTest, APurchaseAddsUpToTheMoneyHeldTakesEquipmentOnceAndIsSentAsCountsAndIds) {
  Stay([&] {
    g_session.m_money = 1000;
    Play(reply::ShopStock({{12, 10, 0, 501}, {500, 500, 4, 1201}}));
    auto* shop = Find<UIItemShopWnd>(WID_ITEM_SHOP);
    auto* basket = Find<UIItemPurchaseWnd>(WID_ITEM_PURCHASE);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(basket, nullptr);
    ASSERT_EQ(shop->GetItems().size(), 2u);
    // 30 potions at the discounted 10.
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("30");
    EXPECT_EQ(PurchaseNum(501), 30);
    EXPECT_EQ(basket->GetTotal(), 300);
    EXPECT_EQ(basket->GetTotalText(), "Total : 300 Tibi");
    // The knife goes without a count question; a second one is refused.
    PressOn(shop, 50, 62);
    DropOn(basket);
    EXPECT_FALSE(CountShown());
    EXPECT_EQ(PurchaseNum(1201), 1);
    PressOn(shop, 50, 62);
    DropOn(basket);
    EXPECT_EQ(PurchaseNum(1201), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(119)});
    // 30 more potions would cost 1100 of the 1000 held: the basket stays as it was.
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("30");
    EXPECT_EQ(PurchaseNum(501), 30);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(55)});
    // 20 more cost exactly what is left.
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("20");
    EXPECT_EQ(PurchaseNum(501), 50);
    EXPECT_EQ(basket->GetTotal(), 1000);
    // Some go back to the shop's list, through their count.
    PressOn(basket, 50, 30);
    DropOn(shop);
    TypeCount("5");
    EXPECT_EQ(PurchaseNum(501), 45);
    Request();
    Command(WID_ITEM_PURCHASE, UIDealListWnd::kBuyButton);
    Fields f = Request();
    EXPECT_EQ(f["id"], "00c8");
    EXPECT_EQ(f["items"], "45,501,1,1201") << "count and item id of each row";
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_PURCHASE), nullptr);
    EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
  });
}

TEST_F(DealWindowsTest, OneItemIsBoughtUpTo30000AtOnceAndNotBeyond) {
  Stay([&] {
    g_session.m_money = 1000000;
    Play(reply::ShopStock({{1, 1, 0, 501}}));
    auto* shop = Find<UIItemShopWnd>(WID_ITEM_SHOP);
    auto* basket = Find<UIItemPurchaseWnd>(WID_ITEM_PURCHASE);
    ASSERT_NE(basket, nullptr);
    ItemInfo held = g_session.GetShopItemAt(0);
    held.m_num = 29999;
    g_session.AddPurchaseItem(held);
    basket->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("2");
    EXPECT_EQ(PurchaseNum(501), 29999);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(807)});
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("1");
    EXPECT_EQ(PurchaseNum(501), 30000) << "exactly 30000 is taken";
    EXPECT_TRUE(Lines().empty());
  });
}

TEST_F(DealWindowsTest, ASaleMovesCountsBetweenTheListsWithTheOverchargeAndIsSentAsIndicesAndCounts) {
  Stay([&] {
    g_session.UpdateInventoryItem(Carried(2, 501, 40, 0));
    g_session.UpdateInventoryItem(Carried(3, 1201, 1, 4));
    Play(reply::ShopSellList({{2, 20, 24}, {3, 300, 300}}));
    auto* shop = Find<UIItemShopWnd>(WID_ITEM_SHOP);
    auto* basket = Find<UIItemSellWnd>(WID_ITEM_SELL);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(basket, nullptr);
    EXPECT_TRUE(shop->IsSellMode());
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("15");
    EXPECT_EQ(g_session.GetSellItemNum(2), 15);
    EXPECT_EQ(g_session.GetShopItemNum(2), 25);
    EXPECT_EQ(basket->GetTotalText(), "Total : 360 Tibi") << "15 at the overcharged 24";
    // With the switch on, a double click moves the rest of the stack without a question.
    g_windowMgr.m_dragAll = 1;
    shop->OnLBtnDblClk(50, 30);
    EXPECT_FALSE(CountShown());
    EXPECT_EQ(g_session.GetSellItemNum(2), 40);
    EXPECT_EQ(g_session.GetShopItemNum(2), 0);
    // And back from the basket the same way.
    basket->OnLBtnDblClk(50, 30);
    EXPECT_EQ(g_session.GetSellItemNum(2), 0);
    EXPECT_EQ(g_session.GetShopItemNum(2), 40);
    // The potion came back as the list's last row: the knife leads now, and both go.
    shop->OnLBtnDblClk(50, 30);
    shop->OnLBtnDblClk(50, 30);
    EXPECT_EQ(g_session.GetSellItemNum(3), 1);
    EXPECT_EQ(g_session.GetSellItemNum(2), 40);
    EXPECT_EQ(basket->GetTotal(), 40 * 24 + 300);
    Request();
    Command(WID_ITEM_SELL, UIDealListWnd::kBuyButton);
    Fields f = Request();
    EXPECT_EQ(f["id"], "00c9");
    EXPECT_EQ(f["items"], "3,1,2,40") << "index and count of each row";
  });
}

TEST_F(DealWindowsTest, ASaleTheInventoryNoLongerBacksIsNotSent) {
  Stay([&] {
    g_session.UpdateInventoryItem(Carried(2, 501, 40, 0));
    Play(reply::ShopSellList({{2, 20, 20}}));
    g_windowMgr.m_dragAll = 1;
    Find<UIItemShopWnd>(WID_ITEM_SHOP)->OnLBtnDblClk(50, 30);
    EXPECT_EQ(g_session.GetSellItemNum(2), 40);
    g_session.UpdateInventoryItem(Carried(2, 501, 10, 0));
    Request();
    Command(WID_ITEM_SELL, UIDealListWnd::kBuyButton);
    EXPECT_EQ(Request()["count"], "0");
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SELL), nullptr);
  });
}

TEST_F(DealWindowsTest, TheCashShopTakesOneKindAndPaysPartlyWithFreeCashAfterTheQuestion) {
  static int s_answer = ID_YES;
  g_windowMgr.m_modalFrame = [] {
    if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox()))
      if (g_boxTexts) g_boxTexts->push_back(box->GetText());
    g_windowMgr.SetModalResult(s_answer);
  };
  Stay([&] {
    g_session.m_cashPoint = 100;
    g_session.m_freeCashPoint = 50;
    g_session.m_shopItems.push_back(Carried(-1, 501, 0, 0));
    g_session.m_shopItems.back().m_price = g_session.m_shopItems.back().m_realPrice = 120;
    g_session.m_shopItems.push_back(Carried(-1, 2301, 0, 5));
    g_session.m_shopItems.back().m_price = g_session.m_shopItems.back().m_realPrice = 40;
    auto* shop = dynamic_cast<UIItemShopWnd*>(g_windowMgr.MakeWindow(WID_ITEM_SHOP));
    shop->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 1, 0, 0);
    shop->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    auto* basket = dynamic_cast<UIItemPurchaseWnd*>(g_windowMgr.MakeWindow(WID_ITEM_PURCHASE));
    basket->SendMsg(nullptr, UM_SHOP_SETMODE, 1, 0, 0, 0);
    // Two of the 120 potion would need 240 of the 150 held.
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("2");
    EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(1254)});
    PressOn(shop, 50, 62);
    DropOn(basket);
    EXPECT_EQ(PurchaseNum(2301), 1);
    PressOn(shop, 50, 30);
    DropOn(basket);
    TypeCount("1");
    EXPECT_EQ(PurchaseNum(2301), 0) << "one kind at a time: the shirt gives way";
    EXPECT_EQ(PurchaseNum(501), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(1216)});
    EXPECT_EQ(basket->GetTotalText(), "Total : 120 " + std::string(MsgStr(1307)));
    // 100 of cash does not pay 120 alone, and 50 of free cash does not either: the question with 0 free.
    Request();
    boxTexts.clear();
    s_answer = ID_NO;
    Command(WID_ITEM_PURCHASE, UIDealListWnd::kBuyButton);
    ASSERT_EQ(boxTexts.size(), 1u);
    const std::string name = g_session.GetPurchaseItemAt(0).GetDisplayName();
    EXPECT_EQ(boxTexts[0], FormatMsg(MsgStr(1253), {name, 120}));
    EXPECT_EQ(Request()["count"], "0") << "no without a yes";
    // 30 typed for free cash: the question names both parts, and yes buys.
    basket->GetFreeCashEdit()->SetText("30");
    s_answer = ID_YES;
    boxTexts.clear();
    Command(WID_ITEM_PURCHASE, UIDealListWnd::kBuyButton);
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_EQ(boxTexts[0], FormatMsg(MsgStr(1312), {name, 90, 30}));
    Fields f = Request();
    EXPECT_EQ(f["id"], "0288");
    EXPECT_EQ(f["count"], "1");
    EXPECT_EQ(f["item"], "501");
    EXPECT_EQ(f["free"], "30");
    EXPECT_STREQ(basket->GetFreeCashEdit()->GetText(), "0");
    // The shop stays open: the purchase empties the basket, not the list the shop shows.
    EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
    EXPECT_EQ(g_session.GetShopItemCount(), 2);
    shop->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    EXPECT_EQ(shop->GetItems().size(), 2u);
    // With enough free cash but none typed, the player is told to type it.
    // The potion is chosen again.
    ItemInfo potion = Carried(-1, 501, 1, 0);
    potion.m_price = potion.m_realPrice = 120;
    g_session.AddPurchaseItem(potion);
    g_session.m_freeCashPoint = 500;
    boxTexts.clear();
    Command(WID_ITEM_PURCHASE, UIDealListWnd::kBuyButton);
    EXPECT_EQ(boxTexts, std::vector<std::string>{MsgStr(1329)});
    EXPECT_EQ(Request()["count"], "0");
    // A typed amount above the free cash is lowered to the price.
    basket->GetFreeCashEdit()->SetText("999");
    boxTexts.clear();
    Command(WID_ITEM_PURCHASE, UIDealListWnd::kBuyButton);
    EXPECT_EQ(Request()["free"], "120");
  });
}

TEST_F(DealWindowsTest, TheVendorsBasketNeverHoldsMoreThanTheStockAndBuyNamesTheVendor) {
  Stay([&] {
    g_session.m_money = 3000;
    testserver::ListedItem potion, sword;
    potion.index = 2, potion.itemId = 501, potion.count = 5, potion.price = 100;
    sword.index = 3, sword.itemId = 1201, sword.count = 1, sword.price = 2000, sword.type = 4;
    Play(reply::VendorItemList(kVendor, {potion, sword}));
    auto* stock = Find<UIMerchantItemShopWnd>(WID_MERCHANT_ITEM_SHOP);
    auto* basket = Find<UIMerchantItemPurchaseWnd>(WID_MERCHANT_ITEM_PURCHASE);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->GetVendorId(), kVendor);
    // The title waits for the vendor's name, which the window asked for.
    EXPECT_EQ(stock->GetTitle(), MsgStr(227));
    ASSERT_EQ(Drain().size(), 1u);
    Play(reply::ActorName(kVendor, "Merchant"));
    stock->OnProcess();
    EXPECT_EQ(stock->GetTitle(), std::string(MsgStr(227)) + " - Merchant");
    PressOn(stock, 50, 30);
    DropOn(basket);
    TypeCount("3");
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(2), 3);
    PressOn(stock, 50, 30);
    DropOn(basket);
    TypeCount("4");
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(2), 5) << "3 and 4 of 5 leave 5";
    PressOn(stock, 50, 62);
    DropOn(basket);
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(3), 1);
    EXPECT_EQ(basket->GetTotalText(), "Total : 2,500 Tibi");
    PressOn(stock, 50, 62);
    DropOn(basket);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(119)});
    // Back to the stock by the row's index, then more than the money allows.
    PressOn(basket, 50, 30);
    DropOn(stock);
    TypeCount("4");
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(2), 1);
    g_session.m_money = 2150;
    PressOn(stock, 50, 30);
    DropOn(basket);
    TypeCount("2");
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(2), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{MsgStr(55)});
    Request();
    Command(WID_MERCHANT_ITEM_PURCHASE, UIDealListWnd::kBuyButton);
    Fields f = Request();
    EXPECT_EQ(f["id"], "0134");
    EXPECT_EQ(f["vendor"], std::to_string(kVendor));
    EXPECT_EQ(f["items"], "1,2,1,3") << "count and index of each row";
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_SHOP), nullptr);
  });
}

TEST_F(DealWindowsTest, ARowTakenBackFromTheVendorsBasketIsThePressedOneAmongRowsOfOneItem) {
  Stay([&] {
    g_session.m_money = 3000;
    testserver::ListedItem plain, refined;
    plain.index = 2, plain.itemId = 501, plain.count = 5, plain.price = 100;
    refined.index = 4, refined.itemId = 501, refined.count = 5, refined.price = 100;
    Play(reply::VendorItemList(kVendor, {plain, refined}));
    auto* stock = Find<UIMerchantItemShopWnd>(WID_MERCHANT_ITEM_SHOP);
    auto* basket = Find<UIMerchantItemPurchaseWnd>(WID_MERCHANT_ITEM_PURCHASE);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(basket, nullptr);
    PressOn(stock, 50, 30);
    DropOn(basket);
    TypeCount("2");
    PressOn(stock, 50, 62);
    DropOn(basket);
    TypeCount("3");
    ASSERT_EQ(g_session.GetMerchantPurchaseItemNum(2), 2);
    ASSERT_EQ(g_session.GetMerchantPurchaseItemNum(4), 3);
    // The basket's second row goes back whole; the first row of the same item stays.
    PressOn(basket, 50, 62);
    DropOn(stock);
    TypeCount("3");
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(4), 0);
    EXPECT_EQ(g_session.GetMerchantPurchaseItemNum(2), 2);
  });
}

TEST_F(DealWindowsTest, TheOwnShopClosesThroughItsRequest) {
  Stay([&] {
    testserver::ListedItem potion;
    potion.index = 2, potion.itemId = 501, potion.count = 5, potion.price = 100;
    g_session.m_vendingTitle = "Bargains";
    Play(reply::MyShopItemList({potion}));
    auto* own = Find<UIMerchantItemMyShopWnd>(WID_MERCHANT_ITEM_MY_SHOP);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetTitle(), std::string(MsgStr(226)) + " : Bargains");
    Request();
    Command(WID_MERCHANT_ITEM_MY_SHOP, UIDealListWnd::kCloseButton);
    EXPECT_EQ(Request()["id"], "012e");
    g_session.m_vendingTitle.clear();
  });
}

TEST_F(DealWindowsTest, StorageAndCartTakeTheirItemsThroughTheirRequestsAndTheServersAnswers) {
  Stay([&] {
    g_session.UpdateInventoryItem(Carried(2, 501, 40, 0));
    testserver::ListedItem kept;
    kept.index = 5, kept.itemId = 1201, kept.count = 1, kept.type = 4;
    testserver::ListedItem potions;
    potions.index = 6, potions.itemId = 501, potions.count = 70;
    Play(reply::StackList(0x01f0, {potions}));
    Play(reply::StorageCount(2, 600));
    auto* storage = Find<UIItemStoreWnd>(WID_ITEM_STORE);
    ASSERT_NE(storage, nullptr);
    storage->Move(300, 100);
    EXPECT_EQ(storage->GetCountText(), "2/600");
    ASSERT_EQ(storage->GetItems().size(), 1u);
    // Into the storage from the inventory, through the count.
    Request();
    mode->SendMsg(MM_DRAG_INVENTORY_ITEM, 2, 40, 0);
    DropOn(storage);
    TypeCount("25");
    Fields f = Request();
    EXPECT_EQ(f["index"], "2");
    EXPECT_EQ(f["count"], "25");
    // From the storage into the cart.
    g_session.m_cartCount = 3, g_session.m_cartMaxCount = 100;
    auto* cart = dynamic_cast<UIMerchantItemWnd*>(g_windowMgr.MakeWindow(WID_MERCHANT_ITEM));
    ASSERT_NE(cart, nullptr);
    cart->Move(0, 100);
    PressOn(storage, 50, 30);
    DropOn(cart, 150, 40);
    TypeCount("70");
    f = Request();
    EXPECT_EQ(f["id"], "0128");
    EXPECT_EQ(f["index"], "6");
    EXPECT_EQ(f["count"], "70");
    // The server's answers keep both windows current.
    Play(reply::ItemRemoved(0x00f6, 6, 70));
    EXPECT_TRUE(storage->GetItems().empty());
    Play(reply::ItemAdded(0x01c5, potions));
    ASSERT_EQ(cart->GetItems().size(), 1u);
    Play(reply::CartStatus(4, 100, 12340, 80000));
    EXPECT_EQ(cart->GetStatusText(), "Num: 4/100 Weight: 1234/8000");
    // From the cart back into the storage, and then from the inventory into the cart.
    PressOn(cart, 50, 30);
    DropOn(storage);
    TypeCount("10");
    f = Request();
    EXPECT_EQ(f["id"], "0129");
    EXPECT_EQ(f["count"], "10");
    clock.Advance(3000);
    mode->SendMsg(MM_DRAG_INVENTORY_ITEM, 2, 40, 0);
    DropOn(cart, 150, 40);
    TypeCount("40");
    f = Request();
    EXPECT_EQ(f["id"], "0126");
    EXPECT_EQ(f["count"], "40");
    // Close asks; the answer closes.
    Command(WID_ITEM_STORE, UIDealListWnd::kCloseButton);
    EXPECT_EQ(Request()["id"], "0193");
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
    Play(reply::StorageClosed());
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
    g_session.m_cartCount = g_session.m_cartMaxCount = 0;
  });
}

TEST_F(DealWindowsTest, TheVendingSetUpAndTheCartsCopyTradeItemsBothWays) {
  Stay([&] {
    testserver::ListedItem potions;
    potions.index = 6, potions.itemId = 501, potions.count = 70;
    Play(reply::StackList(0x01ef, {potions}));
    UIMerchantShopMakeWnd* setup = nullptr;
    UIMerchantMirrorItemWnd* copy = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSetUp(setup, copy));
    ASSERT_EQ(copy->GetItems().size(), 1u);
    PressOn(copy, 50, 30);
    DropOn(setup, 150, 60);
    TypeCount("30");
    EXPECT_EQ(g_session.GetMyVendingItemNum(6), 30);
    EXPECT_EQ(copy->GetItems()[0].m_num, 40);
    // Back again, merged with the copy's entry.
    PressOn(setup, 10, 50);
    DropOn(copy, 60, 30);
    TypeCount("30");
    EXPECT_EQ(g_session.GetMyVendingItemNum(6), 0);
    ASSERT_EQ(copy->GetItems().size(), 1u);
    EXPECT_EQ(copy->GetItems()[0].m_num, 70);
  });
}

// A cart holding a pet egg whose pet is out: the egg is drawn nowhere beside the set-up and never reaches a
// sale row, and each price typed into the box beside a row goes out with the item drawn on that row.
TEST_F(DealWindowsTest, APriceTypedBesideASaleRowGoesOutWithThatRowsItemPastAnEggWhosePetIsOut) {
  // The set-up's buttons need their pictures to be pressed.
  TempDir dir;
  ScopedChdir in(dir.Path());
  const int oldCodePage = plat::GetCodePage();
  plat::SetCodePage(949);
  CResMgr::GetInstance().RegisterType("bmp", "texture\\", new CBitmapRes());
  for (const char* name : {"btn_ok", "btn_cancel"})
    for (const char* tail : {"", "_a", "_b"})
      dir.Write(std::string("data/texture/유저인터페이스/") + name + tail + ".bmp",
                imgtest::Bmp24(42, 20, std::vector<uint32_t>(42 * 20, 0x10A010)));
  auto device = std::make_unique<plat::ScriptedMouse>();
  plat::ScriptedMouse* mouse = device.get();
  g_mouse.Init(std::move(device));
  // A click at a point of a window, through the window manager.
  const auto click = [&](UIWindow* w, int x, int y) {
    w->GetAbsPos(x, y);
    for (bool left : {true, false}) {
      mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), left, false, 0);
      g_mouse.Update();
      clock.Advance(16);
      g_windowMgr.ProcessInput();
    }
  };
  const auto type = [&](const std::string& text) {
    for (char c : text) Send(plat::WM_CHAR, static_cast<uint8_t>(c));
  };
  Stay([&] {
    g_windowMgr.SetScreenSize(640, 480);
    testserver::ListedItem egg, knife, potions;
    egg.index = 2, egg.itemId = 9001, egg.type = 7, egg.damaged = 1;
    knife.index = 4, knife.itemId = 1201, knife.type = 4, knife.location = 2;
    potions.index = 6, potions.itemId = 501, potions.count = 70;
    Play(reply::EquipList(0x0122, {egg, knife}));
    Play(reply::StackList(0x01ef, {potions}));
    UIMerchantShopMakeWnd* setup = nullptr;
    UIMerchantMirrorItemWnd* copy = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSetUp(setup, copy));
    ASSERT_EQ(copy->GetItems().size(), 3u);
    // The first cell of the copy shows the knife, the egg taking none; once the knife is on sale the first
    // cell shows the potions.
    PressOn(copy, 50, 30);
    DropOn(setup, 150, 60);
    PressOn(copy, 50, 30);
    DropOn(setup, 150, 60);
    TypeCount("30");
    ASSERT_EQ(setup->GetItems().size(), 2u);
    EXPECT_EQ(setup->GetItems()[0].m_itemIndex, 4);
    EXPECT_EQ(setup->GetItems()[1].m_itemIndex, 6);
    // The price box beside each row, then the title, typed; OK opens the shop.
    click(setup, setup->GetWidth() - 80, 54 + 8);
    type("1,500");
    click(setup, setup->GetWidth() - 80, 54 + 32 + 8);
    type("25");
    click(setup, 60, 30);
    type("Odds and ends");
    Drain();  // what the stay's start asked for
    click(setup, setup->GetWidth() - 92 + 20, setup->GetHeight() - 24 + 10);
    // Index, count and price of each sale row.
    EXPECT_EQ(
        Request(),
        (Fields{{"id", "01b2"}, {"title", "Odds and ends"}, {"open", "1"}, {"items", "4:1:1500,6:30:25"}}));
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
  });
  g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
  CResMgr::GetInstance().UnloadAll();
  plat::SetCodePage(oldCodePage);
}

}  // namespace
