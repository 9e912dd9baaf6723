// The trade window: its buttons through the lock steps in both orders, the one-shot answers, the offered
// money, the refused drops, and the two columns by pixel.
#include "../DialogWndFixture.h"
#include "game/RequestRecords.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/general/UIItemCollectionWnd.h"
#include "ui/windows/items/UIExchangeWnd.h"

namespace {

// Drives the trade window with messages and mouse input, then checks its buttons, its pixels and
// the requests it sends. Each test opens it through Trade(), which also names the partner, and
// steps the locks with SendMsg. InMode runs some input under a recording mode and returns the
// messages sent meanwhile, and Of picks out one kind of them. Offers and money live in the global
// session, so the slots of both sides are cleared before and after each test.
constexpr uint32_t kPotion = 0xD02020, kKnife = 0x20A0D0;

class UIExchangeWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    // Each item gets an icon of one plain colour, so a single pixel inside an icon tells which
    // item was drawn.
    LoadItems({{501, "Ember_Potion", "ember_potion", kPotion}, {1201, "Brier_Knife", "brier_knife", kKnife}});
    Picture("유저인터페이스/basic_interface/itemwin_mid.bmp", 32, 32, 0x304050);
    g_session.ClearTradeSlots();
    g_session.ClearPartnerTradeSlots();
    // The money held is the base of the ceiling that the money test runs into.
    g_session.m_money = 3000;
  }
  void TearDown() override {
    g_session.ClearTradeSlots();
    g_session.ClearPartnerTradeSlots();
    DialogWndTest::TearDown();
  }
  UIExchangeWnd* Trade() {
    auto* w = Open<UIExchangeWnd>(WID_EXCHANGE);
    // The name travels as a pointer inside an integer argument; a literal outlives the call. The
    // 45 comes back as "Lv45" in PartnerLine().
    w->SendMsg(nullptr, UIExchangeWnd::UM_EXCHANGE_SETPARTNER, reinterpret_cast<intptr_t>("Bob"), 123, 45, 0);
    return w;
  }
  // A button counts as shown when its top lies 23 pixels above the window's bottom edge. The test
  // reads the position because a button that is not on offer still exists but sits elsewhere. The
  // id must be one of the window's buttons, since the result of GetButton is used unchecked.
  static bool Shown(UIExchangeWnd* w, int id) { return w->GetButton(id)->GetY() == w->GetHeight() - 23; }
};

TEST_F(UIExchangeWndTest, OnA640By480ScreenTheTradeLiesWholeOnItAndCancelAnswers) {
  // The layout point (100, 100) would leave the right end of the 560-pixel window, Cancel on it, past the
  // screen.
  UIExchangeWnd* w = Trade();
  EXPECT_TRUE(OnScreen(w)) << w->GetX() << "," << w->GetY();
  for (int id : {ID_OK, ID_CANCEL}) EXPECT_TRUE(OnScreen(w->GetButton(id))) << id;
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_CANCEL).size(), 1u);
}

TEST_F(UIExchangeWndTest, OkAndExchangeFollowTheLocksInEitherOrder) {
  // Each order gets its own window. Whichever side locks first, Exchange may appear only after the
  // second lock.
  for (bool ownFirst : {true, false}) {
    UIExchangeWnd* w = Trade();
    EXPECT_TRUE(Shown(w, ID_OK));
    EXPECT_FALSE(Shown(w, UIExchangeWnd::ID_EXCHANGE));
    const int first = ownFirst ? UIExchangeWnd::UM_EXCHANGE_MYLOCK : UIExchangeWnd::UM_EXCHANGE_PARTNERLOCK;
    const int second = ownFirst ? UIExchangeWnd::UM_EXCHANGE_PARTNERLOCK : UIExchangeWnd::UM_EXCHANGE_MYLOCK;
    w->SendMsg(nullptr, first, 0, 0, 0, 0);
    // Only the own lock takes OK away: with ownFirst true it is gone after the first lock, with
    // false it stays until the second.
    EXPECT_EQ(Shown(w, ID_OK), !ownFirst) << "the partner locking first leaves OK usable";
    EXPECT_FALSE(Shown(w, UIExchangeWnd::ID_EXCHANGE));
    w->SendMsg(nullptr, second, 0, 0, 0, 0);
    EXPECT_FALSE(Shown(w, ID_OK));
    EXPECT_TRUE(Shown(w, UIExchangeWnd::ID_EXCHANGE));
    const Sent sent = InMode([&](RecordingMode&) {
      Press(w, UIExchangeWnd::ID_EXCHANGE);
      // The command is sent straight to the window because the button has gone by now. The single
      // commit counted below shows that the window itself drops the repeat, not just the missing
      // button.
      w->SendMsg(nullptr, UM_COMMAND, UIExchangeWnd::ID_EXCHANGE, 0, 0, 0);
    });
    EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_COMMIT).size(), 1u);
    EXPECT_FALSE(Shown(w, UIExchangeWnd::ID_EXCHANGE)) << "sent once, then gone";
    EXPECT_TRUE(Shown(w, ID_CANCEL));
    // The locked window has to go before the next pass, or the second order would not start from
    // two open sides.
    g_windowMgr.DeleteWindow(WID_EXCHANGE);
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIExchangeWndTest, OkOffersTheTypedMoneyWithinWhatIsHeldAndActsOnce) {
  UIExchangeWnd* w = Trade();
  EXPECT_EQ(g_windowMgr.GetFocus(), w->GetMoneyEdit());
  // The ceiling is the money held plus the money already in the trade. The typed 5000 is therefore
  // cut to 3000 + 100 = 3100, which is the amount expected in the request.
  g_session.m_tradeMoney = 100;
  const Sent sent = InMode([&](RecordingMode&) {
    Type("5000");
    Press(w, ID_OK);
    // The second press of each button must add nothing: one offer, one OK and one Cancel are
    // expected in all.
    Press(w, ID_OK);
    Press(w, ID_CANCEL);
    Press(w, ID_CANCEL);
  });
  EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_ADD_ITEM), (Sent{{MM_REQ_EXCHANGE_ADD_ITEM, 0, 3100, 0}}));
  EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_OK).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_CANCEL).size(), 1u);
  // The own lock takes the money box away and gives the typing back to the chat line.
  w->SendMsg(nullptr, UIExchangeWnd::UM_EXCHANGE_MYLOCK, 0, 0, 0, 0);
  EXPECT_EQ(w->GetMoneyEdit(), nullptr);
  EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
  EXPECT_NE(std::find(chat->messages.begin(), chat->messages.end(), 54), chat->messages.end());
}

TEST_F(UIExchangeWndTest, ReturnInTheMoneyBoxKeepsTheAmountThatOkThenOffers) {
  UIExchangeWnd* w = Trade();
  // With nothing in the trade yet the ceiling is 3000, so 300 goes through uncut.
  g_session.m_tradeMoney = 0;
  const Sent sent = InMode([&](RecordingMode&) {
    Type("300");
    Key(plat::VK_RETURN);
    // OK takes the amount from this box later, so Return must neither empty it nor take the focus
    // from it.
    EXPECT_STREQ(w->GetMoneyEdit()->GetText(), "300");
    EXPECT_EQ(g_windowMgr.GetFocus(), w->GetMoneyEdit());
    Press(w, ID_OK);
  });
  EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_ADD_ITEM), (Sent{{MM_REQ_EXCHANGE_ADD_ITEM, 0, 300, 0}}));
  EXPECT_EQ(Of(sent, MM_REQ_EXCHANGE_OK).size(), 1u) << "Return itself locks nothing";
}

TEST_F(UIExchangeWndTest, DropsAreRefusedOnceLockedOrFromElsewhereAndStacksAskTheirCount) {
  UIExchangeWnd* w = Trade();
  DragRecord drag;
  drag.m_dragSource = DRAG_STORAGE;
  drag.m_dragIndex = 5;
  drag.m_dragCount = 1;
  // A drag from the storage is answered with a cancelled drag and nothing else, even though only
  // one item is dragged.
  Sent sent = InMode([&](RecordingMode&) { w->OnDropItem(10, 40, &drag); });
  EXPECT_EQ(sent, (Sent{{MM_CANCEL_DRAG, 0, 0, 0}}));
  drag.m_dragSource = DRAG_INVENTORY;
  drag.m_dragCount = 7;
  // The same drag record now comes from the inventory with a count of 7. No message goes out yet,
  // because the count window opens first to ask how many.
  sent = InMode([&](RecordingMode&) { w->OnDropItem(10, 40, &drag); });
  EXPECT_TRUE(sent.empty());
  ASSERT_NE(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT), nullptr) << "the count is asked";
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT)->GetShow(), 1);
  w->SendMsg(nullptr, UIExchangeWnd::UM_EXCHANGE_MYLOCK, 0, 0, 0, 0);
  // This drop was accepted a moment ago; the own lock alone turns it into a refusal.
  sent = InMode([&](RecordingMode&) { w->OnDropItem(10, 40, &drag); });
  EXPECT_EQ(sent, (Sent{{MM_CANCEL_DRAG, 0, 0, 0}}));
}

TEST_F(UIExchangeWndTest, TheColumnsShowBothOffersAndTheLockedSideIsShaded) {
  // The two sides offer different items, so a column that read the wrong side's slots would show
  // the wrong colour.
  ItemInfo potion = Held(501, 4, 12), knife = Held(1201, -1, 1);
  g_session.m_tradeItems[0] = potion;
  g_session.m_partnerTradeItems[0] = knife;
  g_session.m_partnerTradeMoney = 1234567;
  UIExchangeWnd* w = Trade();
  EXPECT_EQ(w->PartnerLine(), "Bob  Lv45 (DFH)");
  w->SendMsg(nullptr, UIExchangeWnd::UM_EXCHANGE_PARTNERLOCK, 0, 0, 0, 0);
  Draw(w);
  // The first icons start at x 16 and x 295, both at y 21; the samples lie 5 pixels inside them.
  EXPECT_EQ(w->GetPixelRef(16 + 5, 21 + 5), Ref(kPotion));
  EXPECT_EQ(w->GetPixelRef(295 + 5, 21 + 5), Ref(kKnife));
  EXPECT_EQ(w->GetPixelRef(10, 100), Ref(dialogart::kExchangeBg)) << "the own side is open";
  EXPECT_EQ(w->GetPixelRef(290, 100), Ref(dialogart::kChip)) << "the partner's side is locked";
  // Looks for black text pixels in an 80 by 20 box; more than 20 of them means that the amount was
  // written there.
  EXPECT_GT(Count(w, 0x000000, 420, 330, 500, 350), 20) << "the partner's money";
  ItemInfo hit;
  EXPECT_TRUE(w->HitItem(300, 25, &hit));
  // The item's name field holds its id as text, so it is compared with "1201" and not with the
  // knife's name.
  EXPECT_EQ(hit.m_itemName, "1201");
  EXPECT_FALSE(w->HitItem(300, 55, &hit)) << "below the partner's one item";
}

TEST_F(UIExchangeWndTest, APressOnARowPicksTheItemDrawnTherePastAHiddenPetEgg) {
  // The partner offers a pet egg whose pet is out (drawn nowhere), then a knife: the knife takes the first
  // row, and a right press there shows the knife.
  ItemInfo egg = Held(9001, -1, 1), knife = Held(1201, -1, 1);
  // This flag is what keeps the egg from being drawn; it still occupies slot 0 of the partner's
  // offer.
  egg.m_isDamaged = 1;
  g_session.m_partnerTradeItems[0] = egg;
  g_session.m_partnerTradeItems[1] = knife;
  UIExchangeWnd* w = Trade();
  // With the window at the origin, the screen positions given to Frame equal positions inside the
  // window.
  w->Move(0, 0);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(295 + 5, 21 + 5), Ref(kKnife));
  // The right button goes down in one frame and up in the next, which makes a whole click.
  Frame(300, 25, false, true);
  Frame(300, 25, false, false);
  auto* detail = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.FindWindow(WID_ITEM_COLLECTION));
  ASSERT_NE(detail, nullptr);
  // Taking the row number as a slot number would open the egg, 9001, here. The press has to count
  // drawn rows only.
  EXPECT_EQ(detail->GetItem().m_itemName, "1201");
  ItemInfo hit;
  EXPECT_FALSE(w->HitItem(300, 55, &hit)) << "nothing is drawn on the second row";
}

}  // namespace
