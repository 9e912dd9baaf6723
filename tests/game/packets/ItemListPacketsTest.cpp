// The later item packets: equipment lists with the extra value and the name colour for the inventory, the
// cart and the storage, the longer pick-up answers, items of limited time, bound and damaged items, another
// player's equipment and the cash shop.
#include "PacketEffectFixture.h"
#include "app/MsgFormat.h"
#include "session/ItemInfo.h"

namespace {

namespace rp = testserver::reply;
using testserver::ZoneItem;

using ItemListPacketTest = PacketEffectTest;

// Plays server packets built by testserver::reply and checks what they leave in g_session, in the
// window manager and in the chat. Lines() hands over the chat lines gathered since it was last
// asked, so a bare call drops those a later check must not see. Several cases play one item under
// two packet ids, or one packet before and after a session change, so that the id or the state
// alone explains the difference. The session and the windows are global, which makes the order of
// steps matter within a case.
TEST_F(ItemListPacketTest, LaterEquipmentListsKeepTheExtraValueAndTheNameColour) {
  // The arguments run: inventory index, item id, type, count, wearable places and, where given,
  // worn places.
  ZoneItem suit = Item(11, 2305, 5, 1, 16);
  suit.extra = 1800000000;
  suit.colorKind = 2;
  Play(rp::EquipmentList(0x0295, {suit}));
  EXPECT_EQ(g_session.GetInventoryItem(11).m_extraValue, 1800000000u);
  EXPECT_EQ(g_session.GetInventoryItem(11).m_bindKind, 0) << "24-byte entries carry no colour";
  Play(rp::EquipmentList(0x02d0, {suit}));
  EXPECT_EQ(g_session.GetInventoryItem(11).m_bindKind, 2);
  EXPECT_EQ(CSession::GetItemTextColor(g_session.GetInventoryItem(11)), 0xFFFFFF00u) << "drawn in yellow";
  // Cart and storage lists add to their containers; the storage list opens the storage.
  Play(rp::EquipmentList(0x0297, {suit}));
  // The first cart list brought index 11 and this one brings 12, so a count of 2 shows that the
  // second list added to the cart and did not replace it.
  Play(rp::EquipmentList(0x02d2, {Item(12, 1101, 4, 1, 2)}));
  EXPECT_EQ(g_session.GetCartItemCount(), 2);
  EXPECT_EQ(g_session.GetCartItem(11).m_extraValue, 1800000000u);
  // Checked before any storage list is played: it shows that cart lists leave the storage window
  // closed, and that the next list is what opens it.
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
  Play(rp::EquipmentList(0x02d1, {suit}));
  EXPECT_EQ(g_session.GetStorageItem(11).m_bindKind, 2);
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
}

TEST_F(ItemListPacketTest, LongerPickUpAnswersCarryTheirValuesAndTheLastKnowsResultSeven) {
  ZoneItem potion = Item(2, 545, 0, 3);
  potion.extra = 42;
  potion.colorKind = 2;
  Play(rp::ItemPickup(0x029a, potion, 0));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_extraValue, 42u);
  Play(rp::ItemPickup(0x02d4, Item(3, 545, 0, 1), 0));
  // Drops the lines of the accepted pick-ups, so the next check sees only the refusal.
  Lines();
  Play(rp::ItemPickup(0x029a, Item(4, 545, 0, 1), 7));
  EXPECT_TRUE(Lines().empty()) << "beyond the shorter answer's results";
  Play(rp::ItemPickup(0x02d4, Item(4, 545, 0, 1), 7));
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(1418)}));
  // The refused answer carries a complete item at index 4, yet nothing of it may enter the
  // inventory.
  EXPECT_FALSE(g_session.HasInventoryItem(4));
}

TEST_F(ItemListPacketTest, TimedItemsWarnInTheChatAndTheBattleChat) {
  Play(rp::ItemTimeLeft(545, 90));
  // 90 seconds are told as 1 whole minute (90 / 60), with a second line beside it. Below a minute,
  // as with 59, a single line gives the seconds.
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(1256), {"Ember Potion", 1}),
                                               FormatMsg(MsgStr(1257), {"Ember Potion"})}));
  Play(rp::ItemTimeLeft(545, 59));
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(1270), {"Ember Potion", 59})}));
  // Two are carried so that the expiry, which takes one, leaves one at index 2 for the bound-item
  // answer further down.
  Carry(Item(2, 545, 0, 2));
  Play(rp::ItemTimeExpired(2, 545));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(1258), {"Ember Potion"})}));
  Play(rp::ItemBound(9));
  EXPECT_TRUE(Lines().empty()) << "not held";
  Play(rp::ItemBound(2));
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(1328), {"Ember Potion"})}));
}

TEST_F(ItemListPacketTest, DamageIsToldForTheOwnEquipmentAndForPartyMembersOnly) {
  // Worn at place 16, the suit goes to its equipment slot, where the damage answer for place 16
  // finds its name.
  Play(rp::EquipmentList(0x00a4, {Item(10, 2305, 5, 1, 16, 16)}));
  Lines();
  Play(rp::EquipDamaged(0, g_session.m_accountId));
  EXPECT_TRUE(Lines().empty());
  Play(rp::EquipDamaged(16, g_session.m_accountId));
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(1300), {"Wayfarer Suit"})}));
  // The same packet is played before and after account 555 joins the party, so membership alone
  // decides whether the line appears.
  Play(rp::EquipDamaged(2, 555));
  EXPECT_TRUE(Lines().empty()) << "a stranger";
  PartyMemberInfo member;
  member.m_isValid = 1, member.m_aid = 555, member.m_characterName = "Ann";
  g_session.UpdatePartyMember(member);
  Play(rp::EquipDamaged(2, 555));
  // For a party member the line names the place (message 1302 for place 2) and not the item, which
  // the packet does not carry.
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(1301), {"Ann", MsgStr(1302)})}));
  g_session.ClearPartyList();
}

TEST_F(ItemListPacketTest, AnotherPlayersEquipmentOpensTheViewAndASecondViewClosesIt) {
  // The first value comes back as the job and the third as accessory[0].
  const int16_t look[7] = {7, 3, 5, 0, 0, 2, 1};
  ZoneItem worn = Item(1, 2305, 5, 1, 16, 16);
  Play(rp::EquipView("Ann", look, 1, {worn, Item(2, 1101, 4, 1, 2, 0)}));
  EXPECT_STREQ(g_session.m_viewedLook.name, "Ann");
  EXPECT_EQ(g_session.m_viewedLook.job, 7);
  EXPECT_EQ(g_session.m_viewedLook.accessory[0], 5);
  // Place 16 is 1 << 4, hence slot 4. The second item could be worn at place 2, slot 1, but its
  // worn place is 0.
  EXPECT_EQ(g_session.GetViewedEquipItem(4).GetItemId(), 2305);
  EXPECT_TRUE(g_session.GetViewedEquipItem(1).m_itemName.empty()) << "not worn: skipped";
  EXPECT_NE(g_windowMgr.FindWindow(WID_EQUIP_SECOND), nullptr);
  // The view is still open from the first packet, and that makes this one close it.
  Play(rp::EquipView("Ann", look, 1, {worn}));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_EQUIP_SECOND), nullptr);
}

TEST_F(ItemListPacketTest, TheCashShopListsEveryEntryOrRefusesPortalAccounts) {
  // A coin account is not a portal account: its shop opens.
  g_session.m_accountKind = 1;
  Play(rp::CashShopList(500, 100, {{100, 90, 0, 545}}));
  EXPECT_TRUE(Lines().empty());
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
  g_session.m_accountKind = 0;
  // Both windows are removed first, so finding no shop after the next list means that the refusal
  // opened none.
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  g_windowMgr.DeleteWindow(WID_ITEM_PURCHASE);
  g_session.m_isPortalAccount = 1;
  Play(rp::CashShopList(500, 100, {{100, 90, 0, 545}}));
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
  g_session.m_isPortalAccount = 0;
  Play(rp::CashShopList(500, 100, {{100, 90, 0, 545}, {300, 300, 5, 2305}, {7, 7, 0, 512}}));
  ASSERT_EQ(g_session.GetShopItemCount(), 3);
  // Entries keep the order of the packet: position 1 holds the second one, item 2305.
  EXPECT_EQ(g_session.GetShopItemAt(1).GetItemId(), 2305);
  EXPECT_EQ(g_session.GetShopItemAt(1).m_price, 300);
  EXPECT_EQ(g_session.m_cashPoint, 500);
  EXPECT_EQ(g_session.m_freeCashPoint, 100);
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_PURCHASE), nullptr);
  struct Case {
    int16_t result;
    int msg;
  };
  // A msg of 0 means that no line is expected, as for result 7. Result 0 is the accepted purchase
  // and prints message 54.
  for (Case c : {Case{1, 1227}, Case{2, 1228}, Case{3, 56}, Case{4, 1229}, Case{5, 1230}, Case{6, 1254},
                 Case{7, 0}, Case{0, 54}}) {
    Play(rp::CashBuyResult(400, 90, c.result));
    EXPECT_EQ(Lines(), c.msg ? std::vector<std::string>{MsgStr(c.msg)} : std::vector<std::string>{})
        << c.result;
  }
  EXPECT_EQ(g_session.m_cashPoint, 400) << "only the accepted purchase sets the balance";
}

}  // namespace
