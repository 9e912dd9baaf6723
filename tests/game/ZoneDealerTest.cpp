// The sample zone's dealings as the sample run meets them: the innkeeper's two pages, menu and number entry,
// his shop and the storage behind him, the vendor's shop sign and trade, and the novice's chat room, each
// step a real request of the client answered by the test server's dealer.
#include "ZoneGround.h"
#include "packets/DealFixture.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UIChatRoomWnd.h"
#include "ui/windows/general/UIChooseWnd.h"
#include "ui/windows/general/UINpcInputNumberWnd.h"
#include "ui/windows/general/UISayDialogWnd.h"
#include "ui/windows/items/UIExchangeWnd.h"

#include <cstring>
#include <string>

namespace {

using namespace dealtest;
namespace ts = testserver;

// Each step of a test has two halves: a mode message or window command makes the client send
// requests, then Converse hands them to the dealer and plays the answers back into the client.
// Windows and session lists are therefore checked after Converse. GoogleTest builds a new fixture
// for each test, so the dealer's state does not carry over.
class ZoneDealerTest : public DealTest {
 protected:
  void SetUp() override {
    DealTest::SetUp();
    // The same name is passed to dealer.Answer, so client and dealer agree on who the player is.
    std::strcpy(g_session.m_charName, "Hero");
    // The storage test expects exactly 3 items, so none may be left in the global session by an
    // earlier test.
    g_session.ClearStorageItems();
  }
  // Every request the client sent since the last call goes to the dealer; its answers come back.
  int Converse() {
    // Counts answer packets, not requests: a request that the dealer answers with nothing adds 0.
    int answered = 0;
    // Drain is called once per Converse, so whatever the client sends while an answer is being
    // played waits for the next call.
    for (const ts::ClientPacket& p : Drain())
      for (const auto& packet : dealer.Answer(p, kPlayer, "Hero")) {
        Play(packet);
        ++answered;
      }
    return answered;
  }
  // The map is loaded: the innkeeper, the vendor and the novice stand there.
  void Arrive() {
    EnterActor(ts::kDealInnkeeper, 53);
    EnterActor(ts::kDealVendor, 1);
    EnterActor(ts::kDealRoomOwner, 0);
    // Built by hand instead of drained from the client; the id repeats the first two bytes, low
    // byte first (0x7d, 0x00 gives 0x007d).
    ts::ClientPacket loaded;
    loaded.id = 0x007d;
    loaded.bytes = {0x7d, 0x00};
    for (const auto& packet : dealer.Answer(loaded, kPlayer, "Hero")) Play(packet);
  }
  void TalkToInnkeeper() {
    // Passed by address, so it has to stay alive through SendMsg; 53 matches the value the
    // innkeeper entered with.
    NpcContactInfo npc{ts::kDealInnkeeper, 53, 1};
    mode->SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&npc), 0, 0);
    Converse();
  }
  void Next() {
    // Two presses in a row thus never fall on the same clock time.
    clock.Advance(1000);
    Command(WID_SAY_DIALOG, 152);
    Converse();
  }
  // Rows count from 0: here 0 leads to the number entry, 1 to the shop and 2 to the storage. A
  // failed ASSERT leaves only this helper, and the calling test carries on.
  void Choose(int row) {
    auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.FindWindow(WID_CHOOSE));
    ASSERT_NE(menu, nullptr);
    menu->GetList()->SendMsg(nullptr, UM_LIST_SELECTROW, row, 0, 0, 0);
    clock.Advance(1000);
    Command(WID_CHOOSE, ID_OK);
    Converse();
  }
  // Looked up afresh on each call, so it turns null once the dialog has closed.
  UISayDialogWnd* Say() const {
    return dynamic_cast<UISayDialogWnd*>(g_windowMgr.FindWindow(WID_SAY_DIALOG));
  }

  ts::ZoneDealer dealer;
};

TEST_F(ZoneDealerTest, TheInnkeeperTalksTwoPagesOffersHisMenuAndAsksForANumber) {
  Stay([&] {
    Arrive();
    TalkToInnkeeper();
    ASSERT_NE(Say(), nullptr);
    EXPECT_EQ(Say()->GetViewer()->GetCount(), 2);
    Next();
    // The front row would still be the first page's if the new text had been appended.
    EXPECT_EQ(Say()->GetViewer()->m_rows.front(), "Rooms are cheap and the beds are ") << "a fresh page";
    Next();
    auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.FindWindow(WID_CHOOSE));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetList()->GetCount(), 4);
    Choose(0);
    auto* number = dynamic_cast<UINpcInputNumberWnd*>(g_windowMgr.FindWindow(WID_NPC_INPUT_NUMBER));
    ASSERT_NE(number, nullptr);
    number->GetEdit()->SetText("3");
    Command(WID_NPC_INPUT_NUMBER, ID_OK);
    Converse();
    EXPECT_EQ(Say()->GetViewer()->m_rows.back(), "3 nights it is.");
    // The button now ends the talk instead of asking for another page.
    EXPECT_EQ(Say()->GetReplyMessage(), MM_REQ_NPC_CLOSE);
    clock.Advance(1000);
    // Pressed directly instead of through Next, because the test needs Converse's count: closing
    // brings no answer.
    Command(WID_SAY_DIALOG, 152);
    EXPECT_EQ(Converse(), 0);
    EXPECT_EQ(Say(), nullptr);
    EXPECT_EQ(mode->m_npcBusy1, 0);
  });
}

TEST_F(ZoneDealerTest, TheInnkeepersMenuOpensHisShopAndTheStorage) {
  Stay([&] {
    Arrive();
    TalkToInnkeeper();
    Next();
    Next();
    Choose(1);
    ASSERT_NE(g_windowMgr.FindWindow(WID_BUY_SELL_SELECT), nullptr);
    Command(WID_BUY_SELL_SELECT, 158);
    Converse();
    EXPECT_EQ(g_session.GetShopItemCount(), 4);
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
    mode->SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
    // A new talk starts at the first page again, hence the two Next calls before the menu.
    TalkToInnkeeper();
    Next();
    Next();
    Choose(2);
    EXPECT_EQ(g_session.GetStorageItemCount(), 3);
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
    mode->SendMsg(MM_REQ_STORAGE_CLOSE, 0, 0, 0);
    Converse();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
  });
}

TEST_F(ZoneDealerTest, TheVendorShowsHisShopAndTradesWhenHeOffers) {
  Stay([&] {
    Arrive();
    CGameActor* vendor = mode->GetWorld()->GetActorByAid(ts::kDealVendor);
    ASSERT_NE(vendor, nullptr);
    EXPECT_NE(vendor->m_shopBalloon, nullptr) << "his shop sign";
    mode->SendMsg(MM_REQ_0130, ts::kDealVendor, 0, 0);
    Converse();
    EXPECT_EQ(g_session.GetVendorItemCount(), 3);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_SHOP), nullptr);
    mode->SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
    std::string error;
    // The offer starts on the dealer's side with no client request behind it, so its packets are
    // played directly.
    for (const auto& packet : dealer.Play({"trade-offer"}, &error)) Play(packet);
    ASSERT_NE(g_windowMgr.FindWindow(WID_EXCHANGE_ACCEPT), nullptr);
    Command(WID_EXCHANGE_ACCEPT, ID_OK);
    Converse();
    auto* trade = dynamic_cast<UIExchangeWnd*>(g_windowMgr.FindWindow(WID_EXCHANGE));
    ASSERT_NE(trade, nullptr);
    // OK locks the player's side, and after the dealer's answers the partner's side is locked too;
    // only then is the exchange itself pressed.
    Command(WID_EXCHANGE, ID_OK);
    Converse();
    EXPECT_EQ(trade->IsOwnLocked(), 1);
    EXPECT_EQ(trade->IsPartnerLocked(), 1);
    Command(WID_EXCHANGE, UIExchangeWnd::ID_EXCHANGE);
    Converse();
    // Found by id again, since the trade pointer must not be used once the window is gone.
    EXPECT_EQ(g_windowMgr.FindWindow(WID_EXCHANGE), nullptr);
    EXPECT_EQ(mode->m_isExchanging, 0);
  });
}

TEST_F(ZoneDealerTest, TheNovicesRoomTakesThePlayerInAndLetsHimLeave) {
  Stay([&] {
    Arrive();
    mode->SendMsg(MM_REQ_ENTER_CHATROOM, ts::kDealRoom, reinterpret_cast<intptr_t>(""), 0);
    Converse();
    auto* room = dynamic_cast<UIChatRoomWnd*>(g_windowMgr.FindWindow(WID_CHAT_ROOM));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetRoom().title, ts::kDealRoomTitle);
    // Read before the leave request, because the window that room points to is closed by it.
    EXPECT_EQ(room->GetMembers().size(), 2u);
    mode->SendMsg(MM_REQ_LEAVE_CHATROOM, 0, 0, 0);
    Converse();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_ROOM), nullptr);
  });
}

TEST_F(ZoneDealerTest, EveryPlayWordMakesItsPacketsAndAnUnknownWordSaysSo) {
  // One dealer plays all the words in turn, so each must also work on the state the earlier ones
  // left.
  for (const std::string& word : ts::ZoneDealer::PlayWords()) {
    std::string error;
    EXPECT_FALSE(dealer.Play({word}, &error).empty()) << word;
    EXPECT_TRUE(error.empty()) << word;
  }
  std::string error;
  EXPECT_TRUE(dealer.Play({"no-such-play"}, &error).empty());
  EXPECT_EQ(error, "no play no-such-play");
}

}  // namespace
