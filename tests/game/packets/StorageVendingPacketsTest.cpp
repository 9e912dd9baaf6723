// Storage, cart and vending packets from the test server: items added and taken, the counts, closing, the
// vending set-up's slots and its refusal beside a chat room, another's shop, purchase results and sales.
#include "DealFixture.h"
#include "app/MsgStr.h"

#include <string>

namespace {

using namespace dealtest;
namespace reply = testserver::reply;

// Plays server packets into a running game stay and checks what they leave behind in the session's
// item lists, the open windows, the printed notices and the requests sent back. Each test does its
// work in the function given to Stay, where Play delivers a packet built by the reply helpers. The
// lists live in the global session, so the steps of a test build on each other and their order
// matters. Request and Drain read what the client sent, so a request taken by one is not counted
// by the next.
constexpr uint32_t kVendor = 2000060;

class StorageVendingPacketsTest : public DealTest {
 protected:
  // The session is global and keeps its lists between tests. Without this clearing, counts left by
  // an earlier test would add to the ones checked here.
  void SetUp() override {
    DealTest::SetUp();
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearMyShopItems();
    g_session.ClearMyVendingItems();
  }
  // Fills only the four common fields; a test that needs a type, refine level, cards or extra
  // value sets them on the returned item.
  static testserver::ListedItem Listed(int16_t index, uint16_t id, int32_t count, int32_t price = 0) {
    testserver::ListedItem item;
    item.index = index;
    item.itemId = id;
    item.count = count;
    item.price = price;
    return item;
  }
};

TEST_F(StorageVendingPacketsTest, AddedItemsTakeTheirTypeByFormAndRemovalsTakeTheirCount) {
  Stay([&] {
    testserver::ListedItem sword = Listed(3, 1201, 1);
    sword.type = 8;
    sword.refine = 7;
    // The type 8 set above must show up in neither list after the short forms: storage ends with
    // 5, the cart with 0.
    Play(reply::ItemAdded(0x00f4, sword));
    Play(reply::ItemAdded(0x0124, sword));
    EXPECT_EQ(g_session.GetStorageItem(3).m_itemType, 5) << "the storage's short form takes the table's type";
    EXPECT_EQ(g_session.GetStorageItem(3).m_refiningLevel, 7);
    EXPECT_EQ(g_session.GetCartItem(3).m_itemType, 0) << "the cart's short form keeps none";
    Play(reply::ItemAdded(0x01c4, Listed(4, 501, 30)));
    Play(reply::ItemAdded(0x01c4, Listed(4, 501, 5)));
    // The cart already holds one sword at index 3 from the short form, so this second one makes 1
    // + 1 = 2.
    Play(reply::ItemAdded(0x01c5, sword));
    EXPECT_EQ(g_session.GetStorageItemNum(4), 35) << "the same index grows";
    EXPECT_EQ(g_session.GetCartItem(3).m_num, 2);
    Play(reply::ItemAdded(0x00f4, Listed(5, 501, -3)));
    EXPECT_EQ(g_session.GetStorageItemNum(5), 0) << "a negative count is no item";
    Play(reply::ItemRemoved(0x00f6, 4, 10));
    EXPECT_EQ(g_session.GetStorageItemNum(4), 25);
    // Takes exactly what is left, 35 - 10 - 25 = 0, so the entry itself goes. Looking up an index
    // that is not held gives an item whose own index is 0.
    Play(reply::ItemRemoved(0x00f6, 4, 25));
    EXPECT_EQ(g_session.GetStorageItem(4).m_itemIndex, 0);
    Play(reply::ItemRemoved(0x0125, 3, 1));
    EXPECT_EQ(g_session.GetCartItemNum(3), 1);
  });
}

TEST_F(StorageVendingPacketsTest, TheStorageCountOpensTheWindowAndClosingEmptiesTheStorage) {
  Stay([&] {
    Play(reply::StorageCount(120, 300));
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
    // Gives the storage something to lose, so the zero count after closing means the list was
    // really emptied.
    Play(reply::ItemAdded(0x01c4, Listed(4, 501, 30)));
    Play(reply::StorageClosed());
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
    EXPECT_EQ(g_session.GetStorageItemCount(), 0);
  });
}

TEST_F(StorageVendingPacketsTest, TheCartStatusKeepsWeightsInWholeUnitsAndTheCartCanGo) {
  Stay([&] {
    // Weights arrive in tenths: 15309 becomes 1530 with the remainder dropped, and 80000 becomes
    // 8000.
    Play(reply::CartStatus(12, 100, 15309, 80000));
    EXPECT_EQ(g_session.m_cartCount, 12);
    EXPECT_EQ(g_session.m_cartMaxCount, 100);
    EXPECT_EQ(g_session.m_cartWeight, 1530);
    EXPECT_EQ(g_session.m_cartMaxWeight, 8000);
    // A negative weight tells the two ways of rounding apart: -25 / 10 gives -2 here, while
    // rounding down would give -3.
    Play(reply::CartStatus(1, 1, -25, 10));
    EXPECT_EQ(g_session.m_cartWeight, -2) << "the server's weight, divided toward zero";
    Play(reply::ItemAdded(0x01c5, Listed(2, 501, 3)));
    // Opened by hand so that there is a cart window for the next packet to close.
    g_windowMgr.MakeWindow(WID_MERCHANT_ITEM);
    Play(reply::CartGone());
    EXPECT_EQ(g_session.GetCartItemCount(), 0);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM), nullptr);
    // Three reasons go in and two lines come out, so one of them prints nothing.
    for (uint8_t reason : {0, 1, 2}) Play(reply::CartAddFail(reason));
    EXPECT_EQ(notices, (std::vector<std::string>{MsgStr(56), MsgStr(221)}));
  });
}

TEST_F(StorageVendingPacketsTest,
       TheVendingSetUpGetsItsSlotsWithinTheirLimitsUnlessAChatRoomIsOpenWhichRefusesItInABoxOnce) {
  Stay([&] {
    // The count is held between 3 and 13. The -5 also shows that it is read as signed: taken as
    // unsigned it would be 65531 and end at 13, not 3.
    for (auto [sent, kept] : {std::pair{1, 3}, {20, 13}, {7, 7}, {-5, 3}}) {
      Play(reply::OpenVendingSetup(static_cast<int16_t>(sent)));
      EXPECT_EQ(g_session.m_vendingSlotCount, kept) << sent;
    }
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_MIRROR_ITEM), nullptr) << "the cart copy beside it";
    // Removes the window left by the accepted set-ups; otherwise the checks below could not tell a
    // refusal from an old window.
    g_windowMgr.DeleteWindow(WID_MERCHANT_SHOP_MAKE);
    g_windowMgr.MakeWindow(WID_CHAT_ROOM);
    notices.clear();
    Play(reply::OpenVendingSetup(5));
    EXPECT_EQ(boxTexts, std::vector<std::string>{MsgStr(587)});
    EXPECT_EQ(Request(), (Fields{{"id", "012e"}}));
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
    // A server that opens the set-up again and again is asked each time to close it, but the box shows once
    // in the stay: the later refusals are chat lines.
    Play(reply::OpenVendingSetup(5));
    Play(reply::OpenVendingSetup(5));
    EXPECT_EQ(boxTexts, std::vector<std::string>{MsgStr(587)});
    // The first refusal prints its line as well as showing the box, which makes three lines for
    // three refusals.
    EXPECT_EQ(notices, std::vector<std::string>(3, MsgStr(587)));
    // Request above already took the first refusal's answer, so only the two later ones remain.
    EXPECT_EQ(Drain().size(), 2u);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_SHOP_MAKE), nullptr);
  });
}

TEST_F(StorageVendingPacketsTest, AVendorsListOpensHisShopAndThePurchaseResultsNameTheItem) {
  Stay([&] {
    // Three entries cover the price rule: 100 is kept, -7 is dropped and 0 is kept, which leaves
    // two.
    Play(reply::VendorItemList(kVendor,
                               {Listed(2, 501, 5, 100), Listed(3, 1201, 1, -7), Listed(4, 502, 9, 0)}));
    ASSERT_EQ(g_session.GetVendorItemCount(), 2) << "a negative price is dropped";
    EXPECT_EQ(g_session.GetVendorItemAt(0).m_realPrice, 100);
    EXPECT_EQ(g_session.GetVendorItemAt(0).m_num, 5);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_SHOP), nullptr);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_PURCHASE), nullptr);
    EXPECT_EQ(mode->m_npcBusy1, 1);
    // Also empties the sent requests, so that the Request below sees the purchase alone.
    const auto asked = Drain();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].id, 0x008c) << "the shop's title asks for the vendor's name";
    // Buying sends the basket and keeps what was sent for the answers.
    ItemInfo potions = g_session.GetVendorItemAt(0);
    // Changes a copy, so the basket asks for 3 of the 5 on offer. The request lists the amount
    // before the shop index, hence "3,2".
    potions.m_num = 3;
    g_session.AddMerchantPurchaseItem(potions);
    mode->SendMsg(MM_REQ_BUY_FROM_VENDOR, kVendor, 0, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "0134"}, {"vendor", std::to_string(kVendor)}, {"items", "3,2"}}));
    // Six results for the item bought give four lines, as two of them are silent. Index 9 below
    // was never in the basket.
    for (uint8_t result : {0, 1, 2, 4, 5, 6}) Play(reply::PurchaseResultFromVendor(2, 1, result));
    Play(reply::PurchaseResultFromVendor(9, 1, 1));
    ASSERT_EQ(notices.size(), 4u) << "bought, unknown results and unknown indexes print nothing";
    EXPECT_NE(notices[0].find(MsgStr(55)), std::string::npos);
    EXPECT_NE(notices[1].find(MsgStr(56)), std::string::npos);
    EXPECT_EQ(notices[3], MsgStr(281));
  });
}

TEST_F(StorageVendingPacketsTest, SalesDrainTheOwnShopAndTheLastOneClosesIt) {
  Stay([&] {
    Play(reply::MyShopItemList({Listed(2, 501, 5, 100), Listed(3, 1201, 1, 9000)}));
    ASSERT_EQ(g_session.GetMyShopItemCount(), 2);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_ITEM_MY_SHOP), nullptr);
    Play(reply::MyShopItemSold(2, 2));
    EXPECT_EQ(g_session.GetMyShopItemAt(0).m_num, 3);
    // The shop has no index 7, so the notice count stays at the one line from the sale before.
    Play(reply::MyShopItemSold(7, 1));
    EXPECT_EQ(notices.size(), 1u) << "an index the shop does not hold";
    // Sells the remaining 5 - 2 = 3, then the single item at index 3. The four notices are one for
    // each of the three sales and the closing line.
    Play(reply::MyShopItemSold(2, 3));
    Play(reply::MyShopItemSold(3, 1));
    EXPECT_EQ(g_session.GetMyShopItemCount(), 0);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices.back(), MsgStr(311));
  });
}

TEST_F(StorageVendingPacketsTest, ListsOfEveryEntrySizeAddTheirItemsAndIgnoreWhatIsLeftOver) {
  Stay([&] {
    // Every optional field gets a value of its own, and the two items use different card slots, so
    // a field read at the wrong offset or with the wrong entry size shows up.
    testserver::ListedItem knife = Listed(7, 1201, 1);
    knife.type = 4;
    knife.location = 2;
    knife.refine = 5;
    knife.cards[0] = 4001;
    knife.extra = 77;
    testserver::ListedItem potions = Listed(8, 501, 40);
    potions.cards[1] = 12;
    potions.extra = 99;
    // One list packet: whether it fills the storage or the cart, whether it holds equipment or
    // stacks, and whether its entries carry cards and the extra value. Fields an entry does not
    // carry must read as zero.
    struct Case {
      uint16_t id;
      bool storage, equipment, cards, extra;
    } cases[] = {{0x00a5, true, false, false, false}, {0x01f0, true, false, true, false},
                 {0x02ea, true, false, true, true},   {0x00a6, true, true, true, false},
                 {0x0296, true, true, true, true},    {0x0123, false, false, false, false},
                 {0x01ef, false, false, true, false}, {0x02e9, false, false, true, true},
                 {0x0122, false, true, true, false}};
    for (const Case& c : cases) {
      // Lists add to what is held, so without clearing, the second stack list for the storage
      // would give 80 instead of 40.
      g_session.ClearStorageItems();
      g_session.ClearCartItems();
      const testserver::ListedItem& sent = c.equipment ? knife : potions;
      Play(c.equipment ? reply::EquipList(c.id, {sent}) : reply::StackList(c.id, {sent}));
      const ItemInfo got =
          c.storage ? g_session.GetStorageItem(sent.index) : g_session.GetCartItem(sent.index);
      EXPECT_EQ(got.m_itemName, std::to_string(sent.itemId)) << std::hex << c.id;
      EXPECT_EQ(got.m_num, c.equipment ? 1 : 40);
      EXPECT_EQ(got.m_slot[c.equipment ? 0 : 1], c.cards ? sent.cards[c.equipment ? 0 : 1] : 0u)
          << std::hex << c.id;
      EXPECT_EQ(got.m_extraValue, c.extra ? sent.extra : 0u) << std::hex << c.id;
      if (c.equipment) {
        EXPECT_EQ(got.m_refiningLevel, 5);
      }
      EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_STORE) != nullptr, c.storage)
          << "storage lists open the storage";
      // Removed so that a following cart list can prove it opens no storage window.
      g_windowMgr.DeleteWindow(WID_ITEM_STORE);
      g_windowMgr.ProcessInput();
    }
    // A list adds to what is held; an empty one still opens the window; odd bytes at the end are left.
    g_session.ClearStorageItems();
    Play(reply::StackList(0x00a5, {potions}));
    std::vector<uint8_t> odd = reply::StackList(0x00a5, {potions});
    odd.insert(odd.end(), {1, 2, 3});
    // The length must cover the three extra bytes, or they would be taken for the next packet.
    // Setting the low byte alone is enough while the packet is shorter than 256 bytes.
    odd[2] = static_cast<uint8_t>(odd.size());
    Play(odd);
    // The same list played twice gives 40 + 40; the odd bytes add nothing.
    EXPECT_EQ(g_session.GetStorageItemNum(8), 80);
    g_windowMgr.DeleteWindow(WID_ITEM_STORE);
    g_windowMgr.ProcessInput();
    Play(reply::StackList(0x00a5, {}));
    EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_STORE), nullptr);
    Play(reply::StackList(0x00a5, {Listed(9, 501, -4)}));
    EXPECT_EQ(g_session.GetStorageItem(9).m_itemIndex, 0) << "a negative count is dropped";
  });
}

}  // namespace
