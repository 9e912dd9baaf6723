// Tests of the session's item lists: merging, stacking, removal, equipment, baskets, trade and refreshes.
#include "session/Session.h"
#include "session/SessionServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Window id and message of each notification, in the order sent.
std::vector<std::pair<int, int>> g_notes;
int g_allWindows = 0;
std::vector<std::pair<uint32_t, int>> g_chatLines;  // colour, kind

// Builds an item from its slot index, count, id text and type; the remaining fields keep
// ItemInfo's defaults, which the tests also use as the "nothing found" value.
ItemInfo Item(int32_t index, int32_t num, const char* id = "501", int32_t type = 0) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_num = num;
  item.m_itemName = id;
  item.m_itemType = type;
  return item;
}

class ItemListsTest : public ::testing::Test {
 protected:
  // The records are emptied and the hooks installed before the session is made, so whatever it
  // sends is captured from the start and belongs to this test.
  void SetUp() override {
    g_notes.clear();
    g_allWindows = 0;
    g_chatLines.clear();
    g_sessionServices.addChatLine = [](const char*, uint32_t color, int kind) {
      g_chatLines.emplace_back(color, kind);
    };
    g_sessionServices.notifyWindow = [](int id, int msg) { g_notes.emplace_back(id, msg); };
    g_sessionServices.invalidateFrameWnds = [] { ++g_allWindows; };
    m_session = std::make_unique<CSession>();
  }
  void TearDown() override { g_sessionServices = SessionServices(); }
  // Tells whether a message was sent at least once since g_notes was last cleared. Tests that need
  // a particular call's refresh clear the list first.
  static bool Notified(int id, int msg = UM_REFRESHITEM) {
    for (const auto& n : g_notes)
      if (n.first == id && n.second == msg) return true;
    return false;
  }
  std::unique_ptr<CSession> m_session;
};

TEST_F(ItemListsTest, InventoryMergesByIndexAndRefreshes) {
  ItemInfo first = Item(2, 3);
  first.m_refiningLevel = 4;
  // The return value tells a new entry (true) from a merge into an existing index (false): index 2
  // gets 3, then 7 more, and ends as one stack of 10.
  EXPECT_TRUE(m_session->AddInventoryItem(first));
  EXPECT_TRUE(m_session->AddInventoryItem(Item(5, 1, "502")));
  ItemInfo again = Item(2, 7, "999");
  EXPECT_FALSE(m_session->AddInventoryItem(again));
  ASSERT_EQ(m_session->GetInventoryItemCount(), 2);
  // GetInventoryItemAt takes a position in the list, while GetInventoryItem takes the item's own
  // index; the two numbers are unrelated.
  ItemInfo merged = m_session->GetInventoryItemAt(0);
  EXPECT_EQ(merged.m_num, 10);
  EXPECT_EQ(merged.m_itemName, "501");  // other fields stay as stored
  EXPECT_EQ(merged.m_refiningLevel, 4);
  EXPECT_EQ(m_session->GetInventoryItemById(502).m_itemIndex, 5);
  EXPECT_TRUE(Notified(8));
  EXPECT_TRUE(Notified(36));

  // An update sets the count where an add sums it, so zero removes the entry. An index not yet
  // held, like 9 below, is added.
  m_session->UpdateInventoryItem(Item(5, 0));
  EXPECT_FALSE(m_session->HasInventoryItem(5));
  m_session->UpdateInventoryItem(Item(9, 2));
  EXPECT_EQ(m_session->GetInventoryItem(9).m_num, 2);
  // A position outside the list gives a default ItemInfo instead of reading past the end.
  EXPECT_EQ(m_session->GetInventoryItemAt(7), ItemInfo());
  EXPECT_EQ(m_session->GetInventoryItemAt(-1), ItemInfo());
}

TEST_F(ItemListsTest, ABatchUpdateActsAsEachUpdateInOrderWithOneRefresh) {
  m_session->UpdateInventoryItem(Item(4, 1, "909"));
  m_session->UpdateInventoryItem(Item(7, 3, "512"));
  m_session->UpdateInventoryItem(Item(90000, 1, "713"));  // beyond the packets' 16-bit indices
  std::vector<ItemInfo> batch = {
      Item(7, 5, "512"),      // updates the held stack
      Item(4, 0),             // a zero count removes
      Item(12, 2, "545"),     // added
      Item(12, 6, "545"),     // the same index again: the later one stays
      Item(4, 1, "603"),      // added again after its removal
      Item(90000, 9, "713"),  // found outside the table
      Item(-3, 1, "501"),     // a negative index is kept as given
  };
  // The batch is moved into the call further down, so the reference session needs its own copy.
  std::vector<ItemInfo> oneByOne = batch;
  CSession single;
  single.UpdateInventoryItem(Item(4, 1, "909"));
  single.UpdateInventoryItem(Item(7, 3, "512"));
  single.UpdateInventoryItem(Item(90000, 1, "713"));
  for (const ItemInfo& item : oneByOne) single.UpdateInventoryItem(item);
  // The reference session reports through the same global hooks, so its notifications must be
  // dropped before those of the batch are counted.
  g_notes.clear();
  m_session->UpdateInventoryItems(std::move(batch));
  EXPECT_EQ(std::count(g_notes.begin(), g_notes.end(), std::make_pair(8, static_cast<int>(UM_REFRESHITEM))),
            1)
      << "one refresh";
  ASSERT_EQ(m_session->GetInventoryItemCount(), single.GetInventoryItemCount());
  // Compares position by position, so the batch must also leave the items in the same order as the
  // single updates.
  for (int i = 0; i < single.GetInventoryItemCount(); ++i)
    EXPECT_EQ(m_session->GetInventoryItemAt(i), single.GetInventoryItemAt(i)) << i;
  EXPECT_EQ(m_session->GetInventoryItem(7).m_num, 5);
  EXPECT_EQ(m_session->GetInventoryItem(12).m_num, 6);
  EXPECT_EQ(m_session->GetInventoryItem(4).m_itemName, "603");
  EXPECT_EQ(m_session->GetInventoryItem(90000).m_num, 9);
  EXPECT_TRUE(m_session->HasInventoryItem(-3));
}

TEST_F(ItemListsTest, DecItemSubtractsRemovesAndRefusesNegativeCounts) {
  m_session->AddInventoryItem(Item(2, 5));
  m_session->DecItem(2, 2);
  EXPECT_EQ(m_session->GetInventoryItem(2).m_num, 3);
  m_session->DecItem(2, -10);  // would have grown the stack
  EXPECT_EQ(m_session->GetInventoryItem(2).m_num, 3);
  m_session->DecItem(2, 3);
  EXPECT_FALSE(m_session->HasInventoryItem(2));
  // Without this, refreshes from the earlier calls would satisfy the check below.
  g_notes.clear();
  m_session->DecItem(77, 1);
  EXPECT_TRUE(Notified(8));  // a miss still refreshes
}

TEST_F(ItemListsTest, HugeAndNegativeCountsStayInRange) {
  m_session->AddInventoryItem(Item(2, INT32_MAX));
  m_session->AddInventoryItem(Item(2, INT32_MAX));
  // The sum stops at INT32_MAX; a plain 32-bit addition would overflow, which is undefined for
  // signed values.
  EXPECT_EQ(m_session->GetInventoryItem(2).m_num, INT32_MAX);
  EXPECT_FALSE(m_session->AddCartItem(Item(3, -4)));
  EXPECT_EQ(m_session->GetCartItemCount(), 0);
  m_session->AddCartItem(Item(3, 4));
  // Taking more than the 4 held empties the entry and removes it, leaving no negative count.
  EXPECT_TRUE(m_session->DecCartItem(Item(3, INT32_MAX)));
  EXPECT_EQ(m_session->GetCartItemCount(), 0);
}

TEST_F(ItemListsTest, ClearByTypeKeepsTheOtherKind) {
  const int32_t types[] = {4, 5, 8, 9, 11, 12, 13, 14, 15, 20, 0};
  for (int i = 0; i < 11; ++i) m_session->AddInventoryItem(Item(i + 1, 1, "1", types[i]));
  m_session->ClearStackableItems();
  // Two of the eleven types count as stackable here, so nine entries stay. A type 20 item is then
  // put back to show that the equipment clear spares it while the other nine go.
  EXPECT_EQ(m_session->GetInventoryItemCount(), 9);
  m_session->AddInventoryItem(Item(50, 1, "1", 20));
  m_session->ClearEquipmentItems();
  ASSERT_EQ(m_session->GetInventoryItemCount(), 1);
  EXPECT_EQ(m_session->GetInventoryItemAt(0).m_itemType, 20);
}

TEST_F(ItemListsTest, BasketsMergeByItemIdOthersByIndex) {
  m_session->AddPurchaseItem(Item(1, 2, "501"));
  m_session->AddPurchaseItem(Item(9, 3, "501"));
  // Indices 1 and 9 share the id 501, so the basket holds one entry of 2 + 3 = 5, while the
  // storage keeps the two apart.
  EXPECT_EQ(m_session->GetPurchaseItemCount(), 1);
  EXPECT_EQ(m_session->GetPurchaseItemNumByName("501"), 5);
  m_session->AddStorageItem(Item(1, 2, "501"));
  m_session->AddStorageItem(Item(9, 3, "501"));
  EXPECT_EQ(m_session->GetStorageItemCount(), 2);
  EXPECT_TRUE(Notified(33));

  ItemInfo priced = Item(4, 3, "502");
  priced.m_realPrice = 100;
  m_session->AddPurchaseItem(priced);
  // 3 pieces at 100 make 300; the 501 entry has no price set and adds nothing.
  EXPECT_EQ(m_session->GetPurchaseTotal(), 300);
  // Counts and prices at their 32-bit limits make a total beyond 32 bits, never a wrapped one.
  ItemInfo dear = Item(5, 30000, "503");
  dear.m_realPrice = INT32_MAX;
  m_session->AddPurchaseItem(dear);
  // The braces make the product 64-bit on the expected side as well: 30000 times INT32_MAX is
  // about 6.4e13.
  EXPECT_EQ(m_session->GetPurchaseTotal(), 300 + int64_t{30000} * INT32_MAX);
  // Index 0 matches no entry: the basket finds the item by its id, and 3 - 3 leaves nothing.
  m_session->DecPurchaseItem(Item(0, 3, "502"));
  EXPECT_EQ(m_session->GetPurchaseItemNumByName("502"), 0);
}

TEST_F(ItemListsTest, SellBasketNeverExceedsTheInventory) {
  m_session->AddInventoryItem(Item(2, 5));
  m_session->AddSellItem(Item(2, 3));
  m_session->AddSellItem(Item(2, 3));  // 6 > 5: refused
  EXPECT_EQ(m_session->GetSellItemNum(2), 3);
  m_session->AddSellItem(Item(8, 1));  // not in the inventory
  EXPECT_EQ(m_session->GetSellItemCount(), 1);
  EXPECT_TRUE(m_session->IsSellListValid());
  // Leaves 1 in the inventory against 3 in the basket. The basket isn't adjusted when the stock
  // shrinks, so its validity has to be asked for again before a sale.
  m_session->DecItem(2, 4);
  EXPECT_FALSE(m_session->IsSellListValid());
}

TEST_F(ItemListsTest, EquipmentPositionsFromWearMask) {
  int32_t slots[3];
  // Bit n of the mask stands for position n: 0x8000 is bit 15.
  CSession::GetSlotsFromLocation(0x8000, slots);
  EXPECT_EQ(slots[0], 15);
  // Eleven bits are set but the array has room for three, so the lowest positions are reported and
  // the rest must not be written.
  CSession::GetSlotsFromLocation(0x3ff | 0x400, slots);
  EXPECT_EQ(slots[0], 0);
  EXPECT_EQ(slots[2], 2);

  ItemInfo helm = Item(7, 1, "2220", 5);
  // Two bits, so the one item fills positions 1 and 4, and a mask with both bits takes it off
  // again.
  helm.m_location = (1 << 1) | (1 << 4);
  m_session->SetEquippedItem(helm);
  EXPECT_EQ(m_session->GetEquipSlotItem(1).m_itemIndex, 7);
  EXPECT_EQ(m_session->GetEquipSlotItem(4).m_num, 1);
  EXPECT_GT(g_allWindows, 0);
  EXPECT_TRUE(m_session->IsEquippedIndex(7));
  EXPECT_EQ(m_session->GetEquipSlotItem(10), ItemInfo());

  m_session->AddInventoryItem(Item(30, 99, "1750"));
  m_session->SetEquippedArrowIndex(30);
  // Position 15 shows the inventory stack the ammo index points at, hence the count of 99; the
  // viewed equipment is separate and stays empty.
  EXPECT_EQ(m_session->GetEquipSlotItem(15).m_num, 99);
  EXPECT_EQ(m_session->GetViewedEquipItem(15), ItemInfo());
  // Bit 15 alone clears the ammo index and leaves the helm in place.
  m_session->TakeOffItem(0x8000);
  EXPECT_EQ(m_session->m_ammoIndex, 0);
  EXPECT_EQ(m_session->GetEquipSlotItem(1).m_itemIndex, 7);

  g_chatLines.clear();
  m_session->TakeOffItem((1 << 1) | (1 << 4));
  // Taking off shows a red line (COLORREF 0x0000FF) of kind 6.
  EXPECT_EQ(g_chatLines, (std::vector<std::pair<uint32_t, int>>{{0x0000FFu, 6}}));
  EXPECT_EQ(m_session->GetEquipSlotItem(1), ItemInfo());
  EXPECT_EQ(m_session->GetEquipSlotItem(4), ItemInfo());
  EXPECT_EQ(m_session->GetInventoryItem(7).m_location, 0);
  EXPECT_TRUE(Notified(50, UM_REFRESH));
}

TEST_F(ItemListsTest, WearItemBindsAndLeavesTheInventory) {
  ItemInfo sword = Item(3, 1, "1101", 4);
  // Mask 2 is bit 1, so the sword lands in position 1.
  sword.m_location = 2;
  sword.m_bindKind = 1;
  m_session->AddInventoryItem(sword);
  m_session->WearItem(sword);
  // A COLORREF is 0x00BBGGRR, so this is blue C8, green FF and no red. Wearing the item also turns
  // bind kind 1 into 2, as the last check shows.
  EXPECT_EQ(g_chatLines, (std::vector<std::pair<uint32_t, int>>{{0xC8FF00u, 6}}));
  EXPECT_FALSE(m_session->HasInventoryItem(3));
  EXPECT_EQ(m_session->GetEquipSlotItem(1).m_bindKind, 2);
}

TEST_F(ItemListsTest, TradeOfferIsLimitedToTenSlots) {
  for (int i = 1; i <= 11; ++i) m_session->AddInventoryItem(Item(i, 2));
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(m_session->AddTradeItem(Item(i, 1)));
  EXPECT_TRUE(m_session->IsTradeFull());
  // The eleventh offer is refused for lack of a slot, and its inventory stack keeps both pieces.
  EXPECT_FALSE(m_session->AddTradeItem(Item(11, 1)));
  EXPECT_EQ(m_session->GetInventoryItem(11).m_num, 2);
  EXPECT_TRUE(m_session->IsInTrade(4));
  EXPECT_EQ(m_session->GetTradeItemAt(10), ItemInfo());
  m_session->ClearTradeSlots();
  // Must hold before the next offer: with slots free again, the refusal of -5 can only be due to
  // its count.
  EXPECT_FALSE(m_session->IsTradeFull());
  EXPECT_FALSE(m_session->AddTradeItem(Item(11, -5)));
  EXPECT_EQ(m_session->GetInventoryItem(11).m_num, 2);
}

TEST_F(ItemListsTest, VendingShopSaleAndPriceText) {
  m_session->AddMyShopItem(Item(4, 5, "607"));
  ItemInfo sold = Item(4, 2, "");
  // The sale record comes without a name and is filled in from the shop entry. 5 - 2 leaves 3, and
  // the second sale of 3 removes the entry.
  m_session->SellMyShopItem(sold);
  EXPECT_EQ(sold.m_itemName, "607");
  sold.m_num = 3;
  m_session->SellMyShopItem(sold);
  EXPECT_EQ(m_session->GetMyShopItemCount(), 0);

  struct Case {
    const char* in;
    const char* out;
    bool ok;
  };
  // The text is edited in place: dropping the comma from "1,000" shifts the digits left and a
  // space fills the end, so the length stays 5. A null out means that the text left after a
  // refusal isn't checked.
  const Case cases[] = {
      {"1,000", "1000 ", true}, {"1,,00", nullptr, false}, {"12a", nullptr, false}, {"", "", true}};
  for (const Case& c : cases) {
    char text[16];
    std::strcpy(text, c.in);
    EXPECT_EQ(CSession::NormalizePriceText(text), c.ok) << c.in;
    if (c.out) {
      EXPECT_STREQ(text, c.out);
    }
  }
}

TEST_F(ItemListsTest, ShopEntriesFromInventoryOrNew) {
  ItemInfo owned = Item(6, 4, "1201");
  owned.m_refiningLevel = 7;
  m_session->AddInventoryItem(owned);
  ShopItemRecord sell{6, 50, 40, 4, 1, "1201"};
  // With true, the entry is taken from the inventory item at the record's index, which is how
  // refining level 7 gets into the shop list.
  m_session->AddShopEntry(sell, true);
  ShopItemRecord missing{9, 50, 40, 4, 1, "1202"};
  // Index 9 isn't in the inventory, so no entry is made and the count below stays at 2.
  m_session->AddShopEntry(missing, true);
  ShopItemRecord buy{0, 10, 10, 0, 1, "0501"};
  // With false, the item is built from the record alone, and the id "0501" loses its leading zero.
  m_session->AddShopEntry(buy, false);
  ASSERT_EQ(m_session->GetShopItemCount(), 2);
  EXPECT_EQ(m_session->GetShopItemAt(0).m_refiningLevel, 7);
  EXPECT_EQ(m_session->GetShopItemAt(1).m_itemName, "501");
}

}  // namespace
