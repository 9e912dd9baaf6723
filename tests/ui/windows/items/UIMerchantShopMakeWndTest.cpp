// The vending set-up: the price checks and their questions, the sale list in the chat, the refusal beside
// a chat room, scrolling the slots, and Cancel.
#include "../DialogWndFixture.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/items/UIMerchantShopMakeWnd.h"

namespace {

// Puts items on sale in the session, types prices into the set-up window and presses OK or Cancel,
// then looks at the boxes asked, the request sent and the chat. Shop prepares a window that would
// pass the checks, and Try runs one attempt and returns the boxes it raised. A refused attempt
// leaves the window open, so one test can try several prices in turn. The answer to the questions
// comes from g_dialogBoxAnswer, which has to be set before Try.
class UIMerchantShopMakeWndTest : public DialogWndTest {
 public:
  // Five slots are one more than the window shows, which the scrolling test needs, and the money
  // returns in the chat list as 12,345.
  void SetUp() override {
    DialogWndTest::SetUp();
    LoadItems(
        {{501, "Ember_Potion", "ember_potion", 0xD02020}, {1201, "Brier_Knife", "brier_knife", 0x20A0D0}});
    g_session.m_vendingSlotCount = 5;
    g_session.m_money = 12345;
    g_session.ClearMyVendingItems();
  }
  void TearDown() override {
    g_session.ClearMyVendingItems();
    DialogWndTest::TearDown();
  }
  // The set-up window with a potion and a knife on sale.
  UIMerchantShopMakeWnd* Shop(bool identified = true) {
    auto* w = Open<UIMerchantShopMakeWnd>(WID_MERCHANT_SHOP_MAKE);
    ItemInfo potion = Held(501, 3, 20), knife = Held(1201, 4, 1);
    knife.m_isIdentified = identified ? 1 : 0;
    g_session.AddMyVendingItem(potion);
    g_session.AddMyVendingItem(knife);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    w->GetTitleEdit()->SetText("Bargains");
    return w;
  }
  // Types the prices and presses OK; the questions and notices asked.
  std::vector<std::string> Try(UIMerchantShopMakeWnd* w, std::initializer_list<const char*> prices,
                               Sent* sent) {
    boxes.clear();
    int slot = 0;
    // Fields beyond the given prices keep what an earlier attempt typed into them.
    for (const char* price : prices) w->GetPriceEdit(slot++)->SetText(price);
    *sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
    return boxes;
  }
};

TEST_F(UIMerchantShopMakeWndTest, PricesMayCarryCommasButNoOtherSigns) {
  UIMerchantShopMakeWnd* w = Shop();
  EXPECT_EQ(w->GetSlotCount(), 5);
  Sent sent;
  EXPECT_EQ(Try(w, {"1.500", "10"}, &sent), std::vector<std::string>{MsgStr(602)});
  EXPECT_TRUE(Of(sent, MM_REQ_OPENSTORE).empty());
  // Has the fixture keep the text that the request carries as its first value, to be compared with
  // the title below.
  WatchText(MM_REQ_OPENSTORE, 1);
  EXPECT_TRUE(Try(w, {"1,500", "10"}, &sent).empty());
  EXPECT_EQ(Of(sent, MM_REQ_OPENSTORE).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_OPENSTORE)[0][2], 1);
  EXPECT_EQ(texts, std::vector<std::string>{"Bargains"});
  // The comma is dropped when the price is read: "1,500" is stored as 1500.
  EXPECT_EQ(g_session.GetMyVendingItemAt(0).m_realPrice, 1500);
  EXPECT_EQ(g_session.GetMyVendingItemAt(1).m_price, 10);
  // The sale list in the chat window, each price with its commas.
  ASSERT_EQ(chat->lines.size(), 5u);
  EXPECT_NE(chat->lines[1].first.find("1,500  Tibi"), std::string::npos);
  EXPECT_NE(chat->lines[3].first.find("Current Tibi : 12,345 Tibi"), std::string::npos);
}

TEST_F(UIMerchantShopMakeWndTest, ZeroAndTooHighPricesAskFirstAndTheHighOneIsListedAtTheCap) {
  Sent sent;
  UIMerchantShopMakeWnd* w = Shop();
  // Answering No to the question about the zero price must stop the request and leave the window
  // ready for the next attempt.
  g_dialogBoxAnswer = ID_NO;
  EXPECT_EQ(Try(w, {"0", "5"}, &sent), std::vector<std::string>{MsgStr(604)});
  EXPECT_TRUE(Of(sent, MM_REQ_OPENSTORE).empty());
  EXPECT_EQ(Try(w, {"9", "5", "abc"}, &sent), std::vector<std::string>{MsgStr(602)})
      << "an empty slot's price is checked for digits all the same";
  g_dialogBoxAnswer = ID_YES;
  // The empty third price wipes the "abc" left by the attempt before, which would otherwise be
  // refused again. The price over the cap is asked about, and after Yes it is listed as
  // 99,990,000.
  EXPECT_EQ(Try(w, {"100000000", "5", ""}, &sent), std::vector<std::string>{MsgStr(920)});
  EXPECT_EQ(Of(sent, MM_REQ_OPENSTORE).size(), 1u);
  ASSERT_GE(chat->lines.size(), 2u);
  EXPECT_NE(chat->lines[1].first.find("99,990,000  Tibi"), std::string::npos);
}

TEST_F(UIMerchantShopMakeWndTest, UnidentifiedItemsAndAMissingTitleKeepTheWindow) {
  Sent sent;
  UIMerchantShopMakeWnd* w = Shop(false);
  EXPECT_EQ(Try(w, {"5", "5"}, &sent), std::vector<std::string>{MsgStr(603)});
  // A new window is made for the second half, so the missing title is the one fault left.
  g_windowMgr.DeleteWindow(WID_MERCHANT_SHOP_MAKE);
  g_windowMgr.ProcessInput();
  w = Shop();
  w->GetTitleEdit()->SetText("");
  EXPECT_EQ(Try(w, {"5", "5"}, &sent), std::vector<std::string>{MsgStr(225)});
  EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
}

TEST_F(UIMerchantShopMakeWndTest, AChatRoomBesideTheShopClosesTheSetUpWithoutARequest) {
  UIMerchantShopMakeWnd* w = Shop();
  g_windowMgr.MakeWindow(WID_CHAT_ROOM);
  Sent sent;
  EXPECT_EQ(Try(w, {"5", "5"}, &sent), std::vector<std::string>{MsgStr(587)});
  EXPECT_TRUE(Of(sent, MM_REQ_OPENSTORE).empty());
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
}

TEST_F(UIMerchantShopMakeWndTest, TheWheelOverAPriceScrollsTheSlotsAndCancelSendsTheCancelForm) {
  UIMerchantShopMakeWnd* w = Shop();
  // A slot out of view is parked 340 pixels to the right of its column, so its x tells whether it
  // is shown.
  EXPECT_EQ(w->GetPriceEdit(4)->GetX(), 280 - 89 + 340) << "the fifth slot starts out of view";
  Sent sent = InMode([&](RecordingMode&) {
    int x = 10, y = 8;
    w->GetPriceEdit(1)->GetAbsPos(x, y);
    // One wheel notch towards the user, with the pointer over the second price field.
    Frame(x, y, false, false, -120);
  });
  EXPECT_EQ(w->GetFirstRow(), 1) << "one row past the four shown";
  EXPECT_EQ(w->GetPriceEdit(4)->GetX(), 280 - 89);
  // Scrolled by one, the fifth slot takes the fourth place: 54 + 32 * 3 = 150.
  EXPECT_EQ(w->GetPriceEdit(4)->GetY(), 54 + 32 * 3);
  sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  ASSERT_EQ(Of(sent, MM_REQ_OPENSTORE).size(), 1u);
  // Cancel uses the same message as OK, with 0 in place of the 1 that opens the shop.
  EXPECT_EQ(Of(sent, MM_REQ_OPENSTORE)[0][2], 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
}

TEST_F(UIMerchantShopMakeWndTest, APressOnARowDragsTheItemDrawnThere) {
  // A pet egg whose pet is out is drawn nowhere; a damaged piece of pet gear is no egg and keeps its row.
  ItemInfo egg = Held(9001, 2, 1), gear = Held(10001, 3, 1), knife = Held(1201, 4, 1);
  // Both carry the damaged flag, so the flag alone cannot be what hides the egg.
  egg.m_isDamaged = gear.m_isDamaged = 1;
  LoadItems({{10001, "Pet_Collar", "pet_collar", 0x30C060}, {1201, "Brier_Knife", "brier_knife", 0x20A0D0}});
  auto* w = Open<UIMerchantShopMakeWnd>(WID_MERCHANT_SHOP_MAKE);
  for (const ItemInfo& item : {egg, gear, knife}) g_session.AddMyVendingItem(item);
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  // With the window at the origin, the screen points given to Click are also points in the window.
  w->Move(0, 0);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(7 + 5, 48 + 5), Ref(0x30C060)) << "the gear on the first row";
  EXPECT_EQ(w->GetPixelRef(7 + 5, 48 + 32 + 5), Ref(0x20A0D0)) << "the knife on the second";
  const Sent first = InMode([&](RecordingMode&) { Click(10, 50); });
  // The egg still holds the first place in the session's list, so a row is not a list position.
  // The press must find the gear, index 3, on the first row.
  EXPECT_EQ(Of(first, MM_DRAG_VENDING_ITEM), (Sent{{MM_DRAG_VENDING_ITEM, 3, 0, 0}}));
  const Sent second = InMode([&](RecordingMode&) { Click(10, 50 + 32); });
  EXPECT_EQ(Of(second, MM_DRAG_VENDING_ITEM), (Sent{{MM_DRAG_VENDING_ITEM, 4, 0, 0}}));
  const Sent third = InMode([&](RecordingMode&) { Click(10, 50 + 64); });
  EXPECT_TRUE(Of(third, MM_DRAG_VENDING_ITEM).empty()) << "the third row is empty";
}

}  // namespace
