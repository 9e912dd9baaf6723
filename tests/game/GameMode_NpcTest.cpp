// NPC dialogue, shop, trade, vending, making and repair requests against the test server.
#include "RequestFixture.h"
#include "ui/WindowIds.h"

namespace {

constexpr uint32_t kNpc = 110000001;
constexpr uint32_t kOther = 2000077;

// The item id is stored as decimal text in m_itemName, and the requests turn it back into a
// number: 501 is kept as "501" and goes out as a 16-bit 501.
ItemInfo Entry(int32_t index, int32_t id, int32_t count, int32_t price = 0) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_itemName = std::to_string(id);
  item.m_num = count;
  item.m_realPrice = price;
  return item;
}

class NpcRequestTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    // g_session outlives a single test, so lists left by an earlier one would end up in this
    // test's requests.
    g_session.ClearMyVendingItems();
    g_session.ClearTradeSlots();
    s_actors.clear();
    g_sessionServices.findActor = [](uint32_t aid, WorldActorInfo& out) {
      for (uint32_t a : s_actors)
        if (a == aid) {
          out.aid = aid;
          return true;
        }
      return false;
    };
  }
  static inline std::vector<uint32_t> s_actors;
};

TEST_F(NpcRequestTest, EachNpcAndTradeMessageSendsItsRequest) {
  // The number and text rows need this entry, since those requests are held back for an NPC the
  // world does not hold.
  s_actors = {kNpc};
  NpcContactInfo npc{kNpc, 80, 1};
  // The null third material goes out as id 0, so the request keeps its fixed three slots.
  MakeMaterialRecord materials{{"1010", "1011", nullptr}};
  // The four numbers differ so that a swapped field shows: the request puts the 3 first, then 10,
  // 100 and 120, with zero bytes between them.
  SkillTextRecord talk{10, 100, 120, 3, "hello"};
  RepairEntry repair{7, 0x11223344, 9, 2};
  // Each row gives a label, the message, its three arguments and the exact bytes expected.
  // Argument order is not wire order: compose takes 1, 2 and sends 2 then 1, and the menu row
  // sends the NPC id before the choice. Both repair rows are 15 bytes long, as the -1 case pads
  // its 0xFFFF with zeros.
  RunTable({
      {"contact", MM_CONTACTNPC, Ptr(&npc), 0, 0, Wire().U16(0x0090).U32(kNpc).U8(1).Bytes()},
      {"next", MM_REQ_NPC_NEXT, kNpc, 0, 0, Wire().U16(0x00b9).U32(kNpc).Bytes()},
      {"menu", MM_REQ_NPC_MENU_SELECT, 3, kNpc, 0, Wire().U16(0x00b8).U32(kNpc).U8(3).Bytes()},
      {"close", MM_REQ_NPC_CLOSE, kNpc, 0, 0, Wire().U16(0x0146).U32(kNpc).Bytes()},
      {"number", MM_REQ_0143, kNpc, 777, 0, Wire().U16(0x0143).U32(kNpc).U32(777).Bytes()},
      {"text", MM_REQ_NPC_INPUT_TEXT, kNpc, Ptr("abc"), 0,
       Wire().U16(0x01d5).U16(12).U32(kNpc).Text("abc", 4).Bytes()},
      {"sell", MM_REQ_SHOP_SELL, kNpc, 0, 0, Wire().U16(0x00c5).U32(kNpc).U8(1).Bytes()},
      {"buy", MM_REQ_SHOP_BUY, kNpc, 0, 0, Wire().U16(0x00c5).U32(kNpc).U8(0).Bytes()},
      {"trade answer", MM_ACK_EXCHANGE_REQUEST, 3, 0, 0, Wire().U16(0x00e6).U8(3).Bytes()},
      {"trade add", MM_REQ_EXCHANGE_ADD_ITEM, 5, 10, 0, Wire().U16(0x00e8).U16(5).U32(10).Bytes()},
      {"trade ok", MM_REQ_EXCHANGE_OK, 0, 0, 0, Wire().U16(0x00eb).Bytes()},
      {"trade cancel", MM_REQ_EXCHANGE_CANCEL, 0, 0, 0, Wire().U16(0x00ed).Bytes()},
      {"trade commit", MM_REQ_EXCHANGE_COMMIT, 0, 0, 0, Wire().U16(0x00ef).Bytes()},
      {"actor info", MM_REQ_0130, kOther, 0, 0, Wire().U16(0x0130).U32(kOther).Bytes()},
      {"close shop", MM_REQ_012E, 0, 0, 0, Wire().U16(0x012e).Bytes()},
      {"warp", MM_REQ_011B, Ptr("sample_port.gat"), 7, 0,
       Wire().U16(0x011b).U16(7).Text("sample_port.gat", 16).Bytes()},
      {"013f", MM_REQ_013F, Ptr("Mossling"), 0, 0, Wire().U16(0x013f).Text("Mossling", 24).Bytes()},
      {"identify", MM_REQ_0178, 4, 0, 0, Wire().U16(0x0178).U16(4).Bytes()},
      {"compose", MM_REQ_017C, 1, 2, 0, Wire().U16(0x017c).U16(2).U16(1).Bytes()},
      {"make", MM_REQ_018E, 998, Ptr(&materials), 0,
       Wire().U16(0x018e).U16(998).U16(1010).U16(1011).U16(0).Bytes()},
      {"skill text", MM_REQ_007E, Ptr(&talk), 0, 0,
       Wire()
           .U16(0x007e)
           .Zeros(3)
           .U16(3)
           .Zeros(2)
           .U16(10)
           .Zeros(1)
           .U16(100)
           .Zeros(6)
           .U16(120)
           .Text("hello", 80)
           .Bytes()},
      {"cart", MM_REQ_CHANGE_CART, 3, 0, 0, Wire().U16(0x01af).U16(3).Bytes()},
      {"repair none", MM_REQ_01FD, -1, 0, 0, Wire().U16(0x01fd).U16(0xFFFF).Zeros(11).Bytes()},
      {"repair", MM_REQ_01FD, Ptr(&repair), 0, 0,
       Wire().U16(0x01fd).U32(7).U32(0x11223344).U32(9).U8(2).Bytes()},
      {"refine", MM_REQ_0222, 12, 0, 0, Wire().U16(0x0222).U32(12).Bytes()},
      {"confirm", MM_REQ_0254, 1, 0, 0, Wire().U16(0x0254).U8(1).Bytes()},
  });
}

TEST_F(NpcRequestTest, BasketsAreSentWhole2048BytesAtMostAndThenEmptied) {
  for (int i = 0; i < 2; ++i) g_session.AddPurchaseItem(Entry(0, 501 + i, 3 + i));
  Msg(MM_REQ_BUY_ITEMS);
  // The length 12 is a 4-byte header plus two entries of 4 bytes, each with the count before the
  // item id.
  ExpectRequest(Next(),
                {"purchase", 0, 0, 0, 0, Wire().U16(0x00c8).U16(12).U16(3).U16(501).U16(4).U16(502).Bytes()});
  EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
  // 511 entries fill 2048 bytes; one more sends nothing and keeps the basket.
  for (int i = 0; i < 511; ++i) g_session.AddPurchaseItem(Entry(0, 1000 + i, 1));
  Msg(MM_REQ_BUY_ITEMS);
  testserver::ClientPacket full = Next();
  EXPECT_EQ(full.bytes.size(), 2048u);
  // The last entry starts at 4 + 510 * 4 = 2044, its id follows the 2-byte count, and entry 510
  // has the id 1000 + 510 = 1510.
  EXPECT_EQ(full.U16(2044 + 2), 1510u);
  // The successful send emptied the basket, so these are 512 fresh entries, which would need 4 +
  // 512 * 4 = 2052 bytes.
  for (int i = 0; i < 512; ++i) g_session.AddPurchaseItem(Entry(0, 3000 + i, 1));
  Msg(MM_REQ_BUY_ITEMS);
  EXPECT_TRUE(SentNothing());
  EXPECT_EQ(g_session.GetPurchaseItemCount(), 512);
  // The refused basket is still full and would spoil the steps that follow.
  g_session.ClearShopLists();
  // The sell list carries index and count; an empty one sends nothing but still empties the lists.
  g_session.AddInventoryItem(Entry(6, 909, 5));
  g_session.AddSellItem(Entry(6, 909, 2));
  Msg(MM_REQ_SELL_ITEMS);
  // The entry holds the inventory index 6 and the 2 offered, neither the 5 held nor the item id
  // 909.
  ExpectRequest(Next(), {"sell", 0, 0, 0, 0, Wire().U16(0x00c9).U16(8).U16(6).U16(2).Bytes()});
  // This entry is here only to show that a sell request with no sell items still clears the
  // purchase basket.
  g_session.AddPurchaseItem(Entry(0, 501, 1));
  Msg(MM_REQ_SELL_ITEMS);
  EXPECT_TRUE(SentNothing());
  EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
  // The point shop buys the basket's first entry; it stays open, so its list stays while the basket empties.
  g_session.AddShopItem(Entry(-1, 12000, 0, 500));
  g_session.AddPurchaseItem(Entry(0, 12000, 2));
  Msg(MM_REQ_BUY_ITEMS_POINTS, 300);
  // The 300 from the message is sent as it is, after count and id; the list price of 500 does not
  // appear.
  ExpectRequest(Next(), {"points", 0, 0, 0, 0, Wire().U16(0x0288).U16(2).U16(12000).U32(300).Bytes()});
  EXPECT_EQ(g_session.GetPurchaseItemCount(), 0);
  EXPECT_EQ(g_session.GetShopItemCount(), 1);
  g_session.ClearShopLists();
  // A dead player buys nothing.
  mode.m_isPlayerDead = 1;
  // The basket is filled so that being dead, not an empty basket, is what stops the purchase.
  g_session.AddPurchaseItem(Entry(0, 501, 1));
  Msg(MM_REQ_BUY_ITEMS);
  Msg(MM_REQ_SHOP_BUY, kNpc);
  EXPECT_TRUE(SentNothing());
}

TEST_F(NpcRequestTest, VendingShopsOpenAndBuyWithTheirLists) {
  // No items: 85 bytes with the open flag 0.
  Msg(MM_REQ_OPENSTORE, Ptr("Cheap"), 1);
  // 85 is 2 + 2 + 80 + 1. The message passes 1 here as in the next case, yet the flag goes out as
  // 0 without items.
  ExpectRequest(Next(),
                {"empty shop", 0, 0, 0, 0, Wire().U16(0x01b2).U16(85).Text("Cheap", 80).U8(0).Bytes()});
  g_session.AddMyVendingItem(Entry(4, 501, 10, 25));
  g_session.AddMyVendingItem(Entry(9, 502, 1, 700));
  const std::string longTitle(100, 'x');
  Msg(MM_REQ_OPENSTORE, Ptr(longTitle.c_str()), 1);
  // Two items add 8 bytes each to the 85, giving 101, and carry index, count and price but no item
  // id. The title is cut to 79 characters to leave room for its terminator in the 80-byte field.
  ExpectRequest(Next(), {"shop", 0, 0, 0, 0,
                         Wire()
                             .U16(0x01b2)
                             .U16(101)
                             .Text(std::string(79, 'x'), 80)
                             .U8(1)
                             .U16(4)
                             .U16(10)
                             .U32(25)
                             .U16(9)
                             .U16(1)
                             .U32(700)
                             .Bytes()});
  EXPECT_EQ(g_session.GetMyVendingItemCount(), 0);
  EXPECT_EQ(g_session.m_vendingTitle, std::string(79, 'x'));
  // Buying from another player's shop: nothing for an empty basket.
  Msg(MM_REQ_BUY_FROM_VENDOR, kOther);
  EXPECT_TRUE(SentNothing());
  g_session.AddMerchantPurchaseItem(Entry(11, 601, 2));
  Msg(MM_REQ_BUY_FROM_VENDOR, kOther);
  // The length is an 8-byte header plus 4 for the entry, which names the shop's index 11 after the
  // count, not the item id 601.
  ExpectRequest(Next(),
                {"vendor", 0, 0, 0, 0, Wire().U16(0x0134).U16(12).U32(kOther).U16(2).U16(11).Bytes()});
}

TEST_F(NpcRequestTest, ThrottlesAndRefusalsHoldRequestsBack) {
  // Actor info: never for oneself, at most once a second.
  Msg(MM_REQ_0130, g_session.m_accountId);
  // This goes out at once, so the refused request for the own id did not start the one-second
  // wait.
  Msg(MM_REQ_0130, kOther);
  EXPECT_EQ(Next().id, 0x0130);
  clock.Advance(1000);
  Msg(MM_REQ_0130, kOther);
  EXPECT_TRUE(SentNothing());
  // The wait must be exceeded, not just reached: 1000 ms is still too soon and 1001 ms is enough.
  clock.Advance(1);
  Msg(MM_REQ_0130, kOther);
  EXPECT_EQ(Next().id, 0x0130);
  // A warp portal while walking is blocked is ignored; any other NPC is still contacted.
  NpcContactInfo warp{kNpc, 45, 0}, npc{kNpc + 1, 80, 1};
  Msg(MM_CONTACTNPC, Ptr(&warp));
  EXPECT_EQ(Next().id, 0x0090);
  // The first portal contact itself blocks walking, which is why the identical second one is
  // dropped.
  EXPECT_EQ(mode.m_walkBlocked, 1);
  Msg(MM_CONTACTNPC, Ptr(&warp));
  EXPECT_TRUE(SentNothing());
  Msg(MM_CONTACTNPC, Ptr(&npc));
  EXPECT_EQ(Next().U32(2), kNpc + 1);
  // Number and text input only for an NPC the world holds (text also for id 0).
  Msg(MM_REQ_0143, kNpc, 1);
  // No id was added to s_actors in this test, so kNpc is unknown here.
  Msg(MM_REQ_NPC_INPUT_TEXT, kNpc, Ptr("x"));
  EXPECT_TRUE(SentNothing());
  Msg(MM_REQ_NPC_INPUT_TEXT, 0, Ptr(""));
  ExpectRequest(Next(), {"text to 0", 0, 0, 0, 0, Wire().U16(0x01d5).U16(9).U32(0).U8(0).Bytes()});
  // A text too long for the 16-bit length field is cut where the request still fits.
  const std::string huge(70000, 'z');
  Msg(MM_REQ_NPC_INPUT_TEXT, 0, Ptr(huge.c_str()));
  testserver::ClientPacket cut = Next();
  // 65535 bytes are the 8-byte header, 65526 characters and the terminator, which sits at the last
  // offset, 0xFFFE.
  EXPECT_EQ(cut.bytes.size(), 0xFFFFu);
  EXPECT_EQ(cut.U16(2), 0xFFFFu);
  EXPECT_EQ(cut.U8(0xFFFE), 0u);
  // A trade add of the same index twice shows message 51.
  ItemInfo slot = Entry(5, 501, 1);
  g_session.AddTradeItem(slot);
  Msg(MM_REQ_EXCHANGE_ADD_ITEM, 5, 1);
  EXPECT_EQ(notices.back(), MsgStr(51));
  Msg(MM_REQ_EXCHANGE_ADD_ITEM, 6, 1);
  // The refused duplicate did not count as a pending add, otherwise index 6 would be held back as
  // index 7 is below.
  EXPECT_EQ(Next().id, 0x00e8);
  EXPECT_EQ(mode.m_exchangeAddCount, 1);
  Msg(MM_REQ_EXCHANGE_ADD_ITEM, 7, 1);  // waits for the answer to the last add
  EXPECT_TRUE(SentNothing());
  // A trade request needs the partner's name.
  Msg(MM_REQ_EXCHANGE, kOther);
  EXPECT_TRUE(SentNothing());
  mode.m_actorNames[kOther] = {"Partner"};
  Msg(MM_REQ_EXCHANGE, kOther);
  EXPECT_EQ(Next().U32(2), kOther);
  // The name is taken from the actor-name cache when the request is sent.
  EXPECT_EQ(mode.m_exchangePartnerName, "Partner");
}

}  // namespace
