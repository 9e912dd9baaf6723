// Item requests, their throttles and one-shot flags, and the drag record with drops on the world.
#include "RequestFixture.h"
#include "ui/WindowIds.h"

namespace {

// These tests post item messages to the game mode and check the request that leaves for the
// server, or that none does. They share one inventory: a stack of 5 at index 2, a single item at
// index 3 and a worn item at index 7. Sending a request leaves a throttle or pending flag behind,
// so a test advances the clock or clears the flag before it expects the next one. The later tests
// follow the drag record, which holds the picked-up item until a drop, a refusal or a cancel
// empties it.
ItemInfo MakeItem(int32_t index, int32_t id, int32_t count) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_itemName = std::to_string(id);
  item.m_num = count;
  item.m_isIdentified = 1;
  return item;
}

// Equips index 7 directly in the session rather than through a request, so no throttle has started
// when a test begins. Location 0x0010 is bit 4, which is why the take-off tests ask for slot 4.
class ItemRequestTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    g_session.AddInventoryItem(MakeItem(2, 501, 5));
    g_session.AddInventoryItem(MakeItem(3, 1201, 1));
    ItemInfo worn = MakeItem(7, 2301, 1);
    worn.m_location = 0x0010;  // slot 4
    g_session.SetEquippedItem(worn);
  }
  // Lets every equip throttle run out.
  void Wait() { clock.Advance(2000); }
  // Opens a window out of the way of the drop point.
  void OpenAt(int id) {
    if (UIWindow* w = g_windowMgr.MakeWindow(id)) w->Move(0, 0);
  }
  static constexpr int kDropX = 635, kDropY = 475;
};

TEST_F(ItemRequestTest, EachItemMessageSendsItsRequest) {
  const uint32_t aid = g_session.m_accountId;
  // The number pairs in a row are the half-open byte spans of its zero filler. In the drop packet
  // the id fills bytes 0-1, filler 2-4, the index 5-6, filler 7 and the count 8-9, giving {2, 5}
  // and {7, 8}. The storage count of 70000 does not fit 16 bits, so it shows that this field is
  // sent with 32.
  RunTable({
      {"drop",
       MM_REQ_DROP_ITEM,
       2,
       3,
       0,
       Wire().U16(0x0116).Zeros(3).U16(2).Zeros(1).U16(3).Bytes(),
       {{2, 5}, {7, 8}}},
      {"wear", MM_REQ_EQUIP_ITEM, 3, 0x0002, 0, Wire().U16(0x00a9).U16(3).U16(2).Bytes()},
      {"use", MM_REQ_USE_ITEM, 2, 0, 0, Wire().U16(0x0439).U16(2).U32(aid).Bytes()},
      {"put",
       MM_REQ_STORAGE_PUT,
       2,
       70000,
       0,
       Wire().U16(0x0094).Zeros(5).U16(2).Zeros(1).U32(70000).Bytes(),
       {{2, 7}, {9, 10}}},
      {"get",
       MM_REQ_STORAGE_GET,
       4,
       6,
       0,
       Wire().U16(0x00f7).Zeros(12).U16(4).Zeros(2).U32(6).Bytes(),
       {{2, 14}, {16, 18}}},
      {"close", MM_REQ_STORAGE_CLOSE, 0, 0, 0, Wire().U16(0x0193).Bytes()},
      {"to cart", MM_REQ_MOVE_TO_CART, 2, 9, 0, Wire().U16(0x0126).U16(2).U32(9).Bytes()},
      {"from cart", MM_REQ_MOVE_FROM_CART, 5, 1, 0, Wire().U16(0x0127).U16(5).U32(1).Bytes()},
      {"storage to cart", MM_REQ_0128, 6, 2, 0, Wire().U16(0x0128).U16(6).U32(2).Bytes()},
      {"cart to storage", MM_REQ_0129, 8, 3, 0, Wire().U16(0x0129).U16(8).U32(3).Bytes()},
  });
  // Wearing holds back ammunition for 2000 ms, so the wear row above must run out first. The
  // take-off that follows does not delay the ammunition request after it.
  Wait();
  EXPECT_EQ(Msg(MM_REQ_TAKEOFF_EQUIP, 4), 1);
  // The message names slot 4, but the packet carries the inventory index of the item worn there,
  // 7.
  ExpectRequest(Next(), {"take off", 0, 0, 0, 0, Wire().U16(0x00ab).U16(7).Bytes()});
  Msg(MM_WEAR_EQUIP_ARROW, 2, 0x8000);
  ExpectRequest(Next(), {"ammunition", 0, 0, 0, 0, Wire().U16(0x00a9).U16(2).U16(0x8000).Bytes()});
}

TEST_F(ItemRequestTest, EquipThrottlesAndPendingFlagsHoldBackRequests) {
  Wait();
  Msg(MM_REQ_EQUIP_ITEM, 3, 2);
  EXPECT_EQ(Next().id, 0x00a9);
  // A drop, a second wear or ammunition within 2000 ms of wearing is ignored.
  Msg(MM_REQ_DROP_ITEM, 2, 1);
  Msg(MM_REQ_EQUIP_ITEM, 3, 2);
  Msg(MM_WEAR_EQUIP_ARROW, 2, 0x8000);
  EXPECT_TRUE(SentNothing());
  // 1999 ms is still too early and one more is enough: the wait ends at exactly 2000 ms.
  clock.Advance(1999);
  Msg(MM_REQ_DROP_ITEM, 2, 1);
  EXPECT_TRUE(SentNothing());
  clock.Advance(1);
  Msg(MM_REQ_DROP_ITEM, 2, 1);
  EXPECT_EQ(Next().id, 0x0116);
  // The drop waits for its answer: no second drop, no use.
  Msg(MM_REQ_DROP_ITEM, 2, 1);
  Msg(MM_REQ_USE_ITEM, 2);
  EXPECT_TRUE(SentNothing());
  // Stands in for the server's answer, since nothing else in the test clears the flag.
  mode.m_dropPending = 0;
  Msg(MM_REQ_USE_ITEM, 2);
  EXPECT_EQ(Next().id, 0x0439);
  // The use just sent set its own pending flag, which blocks a drop as well as a second use.
  Msg(MM_REQ_USE_ITEM, 2);
  Msg(MM_REQ_DROP_ITEM, 2, 1);
  EXPECT_TRUE(SentNothing());
  // Index 0 is never dropped or used.
  mode.m_itemUsePending = 0;
  Msg(MM_REQ_DROP_ITEM, 0, 1);
  Msg(MM_REQ_USE_ITEM, 0);
  EXPECT_TRUE(SentNothing());
  // Take-off answers 1 only when the request left.
  EXPECT_EQ(Msg(MM_REQ_TAKEOFF_EQUIP, 4), 1);
  EXPECT_EQ(Next().id, 0x00ab);
  EXPECT_EQ(Msg(MM_REQ_TAKEOFF_EQUIP, 4), 0);
  // With the throttle run out, the 0 below can only come from the empty slot.
  Wait();
  EXPECT_EQ(Msg(MM_REQ_TAKEOFF_EQUIP, 3), 0);  // nothing worn there
  EXPECT_TRUE(SentNothing());
}

TEST_F(ItemRequestTest, ADeadPlayerSendsNoItemRequest) {
  // Without this wait a throttle could cause the silence, and the test would prove nothing about
  // the dead flag.
  Wait();
  mode.m_isPlayerDead = 1;
  Msg(MM_REQ_DROP_ITEM, 2, 1);
  Msg(MM_REQ_EQUIP_ITEM, 3, 2);
  Msg(MM_WEAR_EQUIP_ARROW, 2, 0x8000);
  Msg(MM_REQ_USE_ITEM, 2);
  EXPECT_EQ(Msg(MM_REQ_TAKEOFF_EQUIP, 4), 0);
  EXPECT_TRUE(SentNothing());
}

TEST_F(ItemRequestTest, UseAndWearRefusalsShowTheirTexts) {
  Wait();
  // Static, so the lambda can read it without a capture and sees each later change to the state.
  // The reset below clears what an earlier run in the same process left.
  static WorldActorInfo s_player;
  s_player = WorldActorInfo();
  s_player.stateId = 6;
  g_sessionServices.findLocalPlayer = [](WorldActorInfo& out) {
    out = s_player;
    return true;
  };
  g_session.AddInventoryItem(MakeItem(9, 601, 1));
  Msg(MM_REQ_USE_ITEM, 9);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], MsgStr(663));
  Msg(MM_REQ_USE_ITEM, 2);  // another item is used while seated
  EXPECT_EQ(Next().id, 0x0439);
  // A use still pending would silence the next requests by itself and hide the checks on option
  // and body state.
  mode.m_itemUsePending = 0;
  s_player.option = 0x2;  // hidden
  Msg(MM_REQ_USE_ITEM, 2);
  s_player.option = 0;
  s_player.bodyState = 4;
  Msg(MM_REQ_USE_ITEM, 2);
  EXPECT_TRUE(SentNothing());

  // Wearing over a damaged item and a bind-on-equip item send nothing.
  ItemInfo damaged = MakeItem(8, 2101, 1);
  damaged.m_location = 0x0020;
  damaged.m_isDamaged = 1;
  g_session.SetEquippedItem(damaged);
  // The refusal looks at the item already worn at the requested location, not at index 3, which is
  // undamaged.
  Msg(MM_REQ_EQUIP_ITEM, 3, 0x0020);
  EXPECT_EQ(notices.back(), MsgStr(699));
  ItemInfo bound = MakeItem(10, 2302, 1);
  bound.m_bindKind = 1;
  g_session.AddInventoryItem(bound);
  Msg(MM_REQ_EQUIP_ITEM, 10, 0x0002);
  EXPECT_NE(g_windowMgr.FindWindow(WID_BIND_ON_EQUIP_CONFIRM), nullptr);
  EXPECT_TRUE(SentNothing());
  Msg(MM_REQ_EQUIP_ITEM, 3, 0x0002);  // the confirmation counts as an equip
  EXPECT_TRUE(SentNothing());
}

TEST_F(ItemRequestTest, DragRecordsTakeTheirItemAndCancelEmptiesThem) {
  ItemInfo entry = MakeItem(2, 501, 30);
  entry.m_price = 50;
  entry.m_realPrice = 45;
  entry.m_slot[0] = 4001;
  entry.m_refiningLevel = 3;
  Msg(MM_DRAG_SHOP_ITEM, Ptr(&entry));
  // A reference, so the checks below see what each later message writes to the record.
  const DragRecord& d = mode.GetDragRecord();
  EXPECT_EQ(d.m_dragSource, DRAG_NPC_SHOP);
  EXPECT_EQ(d.m_dragIndex, 2);
  EXPECT_EQ(d.m_dragCount, 30);  // the inventory holds index 2
  EXPECT_EQ(d.m_dragPrice1, 50);
  EXPECT_EQ(d.m_dragPrice2, 45);
  EXPECT_EQ(d.m_dragCards[0], 4001u);
  EXPECT_EQ(d.m_dragRefine, 3);
  EXPECT_EQ(d.m_dragName, "501");
  EXPECT_EQ(d.m_dragSlot, -1);
  // Index 40 is not in the inventory, so the count falls to 1 although the entry still says 30.
  entry.m_itemIndex = 40;
  Msg(MM_DRAG_SHOP_ITEM, Ptr(&entry));
  EXPECT_EQ(d.m_dragCount, 1);

  // The message takes a location mask; the record keeps both the item's index, 7, and the slot
  // number, as 0x0010 is 1 << 4.
  Msg(MM_DRAG_EQUIP_ITEM, 0x0010);
  EXPECT_EQ(d.m_dragSource, DRAG_EQUIPMENT);
  EXPECT_EQ(d.m_dragIndex, 7);
  EXPECT_EQ(d.m_dragSlot, 4);
  Msg(MM_DRAG_INVENTORY_ITEM, 99, 1);  // not in the inventory
  EXPECT_EQ(d.m_dragSource, DRAG_NONE);
  Msg(MM_DRAG_SKILL2, 8001, Ptr("HLIF_HEAL"), 5);
  EXPECT_EQ(d.m_dragSource, DRAG_HOMUN_SKILL);
  EXPECT_EQ(d.m_dragIndex, 8001);
  EXPECT_EQ(d.m_dragSkillName, "HLIF_HEAL");
  EXPECT_EQ(d.m_dragSkillLevel, 5);
  EXPECT_NE(d.m_dragSpritePath.find("HLIF_HEAL"), std::string::npos);
  Msg(MM_DRAG_INVENTORY_ITEM, 2, 4);
  EXPECT_EQ(d.m_dragCount, 4);
  g_windowMgr.MakeWindow(WID_ITEM_DROP_CNT);
  Msg(MM_CANCEL_DRAG);
  EXPECT_EQ(d.m_dragSource, DRAG_NONE);
  EXPECT_EQ(d.m_dragCount, 0);
  ASSERT_NE(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT), nullptr);  // kept, only hidden
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT)->GetShow(), 0);
}

TEST_F(ItemRequestTest, DropsOnTheWorldAskForACountSendAtOnceOrRefuse) {
  Wait();
  OpenAt(WID_ITEM);
  // A stack opens the count dialog; its answer drops that many.
  Msg(MM_DRAG_INVENTORY_ITEM, 2, 5);
  Msg(MM_DROP_DRAGGED_ITEM, kDropX, kDropY);
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_DROP_CNT), nullptr);
  EXPECT_TRUE(SentNothing());
  // The message brings only the count; the index, 2, comes from the drag record, which is emptied
  // once the request is sent.
  Msg(MM_DROP_ITEM_COUNT, 3);
  ExpectRequest(
      Next(),
      {"counted", 0, 0, 0, 0, Wire().U16(0x0116).Zeros(3).U16(2).Zeros(1).U16(3).Bytes(), {{2, 5}, {7, 8}}});
  EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE);
  mode.m_dropPending = 0;
  // A single item leaves at once.
  Msg(MM_DRAG_INVENTORY_ITEM, 3, 1);
  Msg(MM_DROP_DRAGGED_ITEM, kDropX, kDropY);
  // Offset 5 is the index field of the drop packet.
  EXPECT_EQ(Next().U16(5), 3u);
  mode.m_dropPending = 0;
  // The equipped ammunition stays.
  g_session.m_ammoIndex = 3;
  Msg(MM_DRAG_INVENTORY_ITEM, 3, 1);
  Msg(MM_DROP_DRAGGED_ITEM, kDropX, kDropY);
  EXPECT_EQ(notices.back(), MsgStr(657));
  EXPECT_TRUE(SentNothing());
  // Cleared so that the next refusal comes from the equipment window and not from the ammunition
  // check.
  g_session.m_ammoIndex = 0;
  // With the equipment window open the drop is refused with a hint.
  OpenAt(WID_EQUIP);
  Msg(MM_DRAG_INVENTORY_ITEM, 3, 1);
  Msg(MM_DROP_DRAGGED_ITEM, kDropX, kDropY);
  EXPECT_EQ(notices.back(), MsgStr(189));
  EXPECT_EQ(mode.GetDragRecord().m_dragSource, DRAG_NONE);
  EXPECT_TRUE(SentNothing());
  // Without the inventory window the item is not dropped.
  g_windowMgr.DeleteWindow(WID_CHAT);
  // Left open, this window would bring its own hint, 189, instead of the 690 expected below.
  g_windowMgr.DeleteWindow(WID_EQUIP);
  g_windowMgr.DeleteWindow(WID_ITEM);
  Msg(MM_DRAG_INVENTORY_ITEM, 3, 1);
  Msg(MM_DROP_DRAGGED_ITEM, kDropX, kDropY);
  EXPECT_EQ(notices.back(), MsgStr(690));
  EXPECT_TRUE(SentNothing());
}

}  // namespace
