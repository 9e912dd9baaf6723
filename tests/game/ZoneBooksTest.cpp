// The sample zone keeps the character's books: what the dealings give and take (trades, the innkeeper's
// and the vendor's shops, the storage, a mail's attachment) reaches the client through the item and money
// packets the server sends after each request, and a map's lists afterwards say the same as the client's
// own. The shortcut bar and the novice's room come back as the player left them.
#include "ZoneItems.h"
#include "ZoneMail.h"
#include "ZonePlayer.h"
#include "packets/DealFixture.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/items/UIExchangeWnd.h"

#include <string>

namespace {

using namespace dealtest;
namespace ts = testserver;

constexpr uint16_t kPotion = ts::ZoneInventory::kFirstIndex, kSunberry = kPotion + 1, kBead = kPotion + 9,
                   kBottle = kPotion + 10;

class ZoneBooksTest : public DealTest {
 protected:
  void SetUp() override {
    DealTest::SetUp();
    // The session's requests reach the running mode, as the shell connects them.
    g_sessionServices.sendModeMsg = [](int32_t message, intptr_t a, intptr_t b, intptr_t c) -> int32_t {
      CMode* running = g_modeMgr.GetCurMode();
      return running ? static_cast<int32_t>(running->SendMsg(message, a, b, c)) : 0;
    };
  }
  void TearDown() override {
    g_sessionServices.sendModeMsg = nullptr;
    DealTest::TearDown();
  }
  // Every request the client sent since the last call goes to the dealer, the mailbox and the skills; their
  // answers come back.
  void Converse() {
    for (const ts::ClientPacket& p : Drain()) {
      for (const auto& packet : dealer.Answer(p, kPlayer, "Hero", &items)) Play(packet);
      for (const auto& packet : mailbox.Answer(p, nullptr, &items)) Play(packet);
      for (const auto& packet : player.Answer(p, kPlayer, 0)) Play(packet);
    }
  }
  // The map is loaded: the townsfolk stand there, and the zone sends the character's items and numbers.
  void Arrive() {
    EnterActor(ts::kDealVendor, 1);
    EnterActor(ts::kDealRoomOwner, 0);
    ts::ClientPacket loaded;
    loaded.id = 0x007d;
    loaded.bytes = {0x7d, 0x00};
    for (const auto& packet : dealer.Answer(loaded, kPlayer, "Hero", &items)) Play(packet);
    for (const auto& packet : items.EntryPackets(0)) Play(packet);
  }
  static int32_t Held(uint16_t index) { return g_session.GetInventoryItem(index).m_num; }
  // The client's inventory and money are the server's.
  void ExpectSameBooks() {
    EXPECT_EQ(g_session.m_money, items.Money());
    EXPECT_EQ(g_session.GetInventoryItemCount(), static_cast<int>(items.Items().size()));
    for (const ts::ZoneItem& item : items.Items()) EXPECT_EQ(Held(item.index), item.count) << item.index;
  }
  // The swordsman's trade, accepted; the player offers potions and, with OK, money.
  void TradeOffering(int32_t potions, const char* money) {
    std::string error;
    for (const auto& packet : dealer.Play({"trade-offer"}, &error)) Play(packet);
    Command(WID_EXCHANGE_ACCEPT, ID_OK);
    Converse();
    auto* trade = dynamic_cast<UIExchangeWnd*>(g_windowMgr.FindWindow(WID_EXCHANGE));
    ASSERT_NE(trade, nullptr);
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, kPotion, potions, 0);
    Converse();
    trade->GetMoneyEdit()->SetText(money);
    Command(WID_EXCHANGE, ID_OK);
    Converse();
    ASSERT_EQ(trade->IsOwnLocked(), 1);
  }

  ts::ZoneInventory items;
  ts::ZoneDealer dealer;
  ts::ZoneMailbox mailbox;
  ts::ZonePlayer player;
};

TEST_F(ZoneBooksTest, ACancelledTradeGivesTheOfferBackAndADoneOneBringsThePartnersGoods) {
  Stay([&] {
    Arrive();
    const int32_t potions = Held(kPotion), bottles = Held(kBottle), money = g_session.m_money;
    TradeOffering(4, "40");
    EXPECT_EQ(Held(kPotion), potions - 4) << "set aside while offered";
    EXPECT_EQ(g_session.m_money, money - 40);
    Command(WID_EXCHANGE, ID_CANCEL);
    Converse();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_EXCHANGE), nullptr);
    EXPECT_EQ(Held(kPotion), potions);
    EXPECT_EQ(g_session.m_money, money);
    ExpectSameBooks();

    TradeOffering(4, "40");
    Command(WID_EXCHANGE, UIExchangeWnd::ID_EXCHANGE);
    Converse();
    EXPECT_EQ(mode->m_isExchanging, 0);
    // His two bottles join their stack, his 100 Tibi the money.
    EXPECT_EQ(Held(kPotion), potions - 4);
    EXPECT_EQ(Held(kBottle), bottles + 2);
    EXPECT_EQ(g_session.m_money, money - 40 + 100);
    ExpectSameBooks();
    // The next map's lists say the same.
    for (const auto& packet : items.EntryPackets(0)) Play(packet);
    EXPECT_EQ(Held(kPotion), potions - 4);
    EXPECT_EQ(Held(kBottle), bottles + 2);
    EXPECT_EQ(g_session.m_money, money + 60);
  });
}

TEST_F(ZoneBooksTest, AnOfferTheCharacterCannotMakeIsRefused) {
  Stay([&] {
    Arrive();
    const int32_t potions = Held(kPotion), money = g_session.m_money;
    std::string error;
    for (const auto& packet : dealer.Play({"trade-offer"}, &error)) Play(packet);
    Command(WID_EXCHANGE_ACCEPT, ID_OK);
    Converse();
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, kPotion, potions + 1, 0);
    Converse();
    mode->SendMsg(MM_REQ_EXCHANGE_ADD_ITEM, 0, money + 1, 0);
    Converse();
    EXPECT_EQ(Held(kPotion), potions);
    EXPECT_EQ(g_session.m_money, money);
    EXPECT_EQ(g_session.GetTradeItemAt(0).m_num, 0);
  });
}

TEST_F(ZoneBooksTest, ShopsTakeTheMoneyAndHandOverTheGoods) {
  Stay([&] {
    Arrive();
    const int32_t potions = Held(kPotion), beads = Held(kBead), money = g_session.m_money;
    // The innkeeper: two potions at 50, then five beads sold at what he gives for them (5 each).
    ItemInfo bought;
    bought.SetItemId(545);
    bought.m_num = 2;
    g_session.AddPurchaseItem(bought);
    mode->SendMsg(MM_REQ_BUY_ITEMS, 0, 0, 0);
    Converse();
    EXPECT_EQ(Held(kPotion), potions + 2);
    EXPECT_EQ(g_session.m_money, money - 100);
    ItemInfo sold = g_session.GetInventoryItem(kBead);
    sold.m_num = 5;
    g_session.AddSellItem(sold);
    mode->SendMsg(MM_REQ_SELL_ITEMS, 0, 0, 0);
    Converse();
    EXPECT_EQ(Held(kBead), beads - 5);
    EXPECT_EQ(g_session.m_money, money - 100 + 5 * 5);
    // The vendor: three potions at 60; then more swords than he has are refused.
    mode->SendMsg(MM_REQ_0130, ts::kDealVendor, 0, 0);
    Converse();
    ItemInfo three = g_session.GetVendorItemAt(0);
    three.m_num = 3;
    g_session.AddMerchantPurchaseItem(three);
    mode->SendMsg(MM_REQ_BUY_FROM_VENDOR, ts::kDealVendor, 0, 0);
    Converse();
    EXPECT_EQ(Held(kPotion), potions + 5);
    EXPECT_EQ(g_session.m_money, money - 100 + 25 - 180);
    ExpectSameBooks();
    // Too dear: the vendor's cap costs more than the character has.
    g_session.ClearVendorLists();
    mode->SendMsg(MM_CLOSE_VENDOR_WINDOWS, 0, 0, 0);
    clock.Advance(10000);
    mode->SendMsg(MM_REQ_0130, ts::kDealVendor, 0, 0);
    Converse();
    EXPECT_EQ(g_session.GetVendorItemAt(0).m_num, 17) << "his stock is three potions fewer";
    ItemInfo cap = g_session.GetVendorItemAt(2);
    cap.m_num = 1;
    g_session.AddMerchantPurchaseItem(cap);
    mode->SendMsg(MM_REQ_BUY_FROM_VENDOR, ts::kDealVendor, 0, 0);
    Converse();
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().find(MsgStr(55)), std::string::npos) << "not enough money";
    ExpectSameBooks();
  });
}

TEST_F(ZoneBooksTest, StoredItemsLeaveTheInventoryAndComeBackFromTheStorage) {
  Stay([&] {
    Arrive();
    const int32_t beads = Held(kBead);
    mode->SendMsg(MM_REQ_STORAGE_PUT, kBead, 5, 0);
    Converse();
    EXPECT_EQ(Held(kBead), beads - 5);
    ItemInfo stored;
    for (int i = 0; i < g_session.GetStorageItemCount(); ++i)
      if (g_session.GetStorageItemAt(i).GetItemId() == 909) stored = g_session.GetStorageItemAt(i);
    EXPECT_EQ(stored.m_num, 5) << "the storage's own beads come with its list, which was not asked for";
    mode->SendMsg(MM_REQ_STORAGE_GET, stored.m_itemIndex, 5, 0);
    Converse();
    EXPECT_EQ(Held(kBead), beads);
    ExpectSameBooks();
  });
}

TEST_F(ZoneBooksTest, AMailsAttachmentArrivesAndOneAttachedToANewMailComesBackWhenTakenBack) {
  Stay([&] {
    Arrive();
    const int32_t berries = Held(kSunberry), money = g_session.m_money;
    mode->SendMsg(MM_REQ_MAIL_0244, 502, 0, 0);
    Converse();
    EXPECT_EQ(Held(kSunberry), berries + 3);
    EXPECT_EQ(g_session.m_money, money + 1500);
    // Two berries and 200 Tibi attached to a new mail leave at once; taken back, they return.
    mode->SendMsg(MM_REQ_MAIL_0247, kSunberry, 2, 0);
    Converse();
    mode->SendMsg(MM_REQ_MAIL_0247, 0, 200, 0);
    Converse();
    EXPECT_EQ(Held(kSunberry), berries + 1);
    EXPECT_EQ(g_session.m_money, money + 1300);
    ExpectSameBooks();
    mode->SendMsg(MM_REQ_MAIL_0246, 0, 0, 0);
    Converse();
    EXPECT_EQ(Held(kSunberry), berries + 3);
    EXPECT_EQ(g_session.m_money, money + 1500);
    ExpectSameBooks();
  });
}

TEST_F(ZoneBooksTest, TheNovicesRoomStandsAgainWhenLeftAndTakesThePlayerInAgain) {
  Stay([&] {
    Arrive();
    for (int visit = 0; visit < 2; ++visit) {
      mode->SendMsg(MM_REQ_ENTER_CHATROOM, ts::kDealRoom, reinterpret_cast<intptr_t>(""), 0);
      Converse();
      ASSERT_NE(g_windowMgr.FindWindow(WID_CHAT_ROOM), nullptr) << "visit " << visit;
      EXPECT_EQ(mode->GetWorld()->GetActorByAid(ts::kDealRoomOwner)->m_roomBalloon, nullptr);
      mode->SendMsg(MM_REQ_LEAVE_CHATROOM, 0, 0, 0);
      Converse();
      EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_ROOM), nullptr);
      EXPECT_NE(mode->GetWorld()->GetActorByAid(ts::kDealRoomOwner)->m_roomBalloon, nullptr) << "its title";
    }
  });
}

TEST_F(ZoneBooksTest, TheShortcutBarComesBackWithTheNextMapAsThePlayerLeftIt) {
  Stay([&] {
    g_session.ClearShortcutRecords();
    g_session.m_shortcutPage = 0;
    for (const auto& packet : player.Skills().EntryPackets()) Play(packet);
    const ShortcutRecord third = g_session.m_shortcutRecords[2];
    ASSERT_EQ(third.m_kind, 1);
    // The third slot's skill moved to the fourth, as a drop on the bar does: both changes reach the server.
    g_session.SetShortcutRecord(third.m_kind, third.m_id, third.m_count, 3);
    Converse();
    g_session.ClearShortcutRecords();
    for (const auto& packet : player.Skills().EntryPackets()) Play(packet);
    EXPECT_EQ(g_session.m_shortcutRecords[2].m_id, 0);
    EXPECT_EQ(g_session.m_shortcutRecords[3].m_kind, 1);
    EXPECT_EQ(g_session.m_shortcutRecords[3].m_id, third.m_id);
    EXPECT_EQ(g_session.m_shortcutRecords[3].m_count, third.m_count);
  });
}

}  // namespace
