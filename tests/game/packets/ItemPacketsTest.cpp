// The inventory and equipment packets: the lists in every entry size (with counts beyond their packet,
// negative counts and worn places no slot has), pick-ups and their notices, use, wear, take-off, throw and
// ammunition answers.
#include "PacketEffectFixture.h"
#include "app/MsgFormat.h"
#include "session/ItemInfo.h"

namespace {

namespace rp = testserver::reply;
using testserver::ZoneItem;

using InventoryPacketTest = PacketEffectTest;

// Plays inventory and equipment answers and checks how they change the items, the worn slots and
// the chat lines. Items move between two places: the inventory, found by index, and the equipment
// slots, found by the bit of the worn place. The answers also reset state kept in mode, such as
// the pending use, the pending drop and the times of the last wear and take-off. Each case
// therefore sets that state before the answer that should change it, and later steps build on what
// earlier ones left behind.
TEST_F(InventoryPacketTest, StackableListsReplaceTheStackablesInEverySize) {
  ZoneItem potion = Item(2, 545, 0, 25);
  potion.cards[1] = 4010;
  potion.extra = 1700000000;
  ItemInfo sword;
  sword.SetItemId(1101), sword.m_itemIndex = 9, sword.m_itemType = 4, sword.m_num = 1;
  for (uint16_t id : {0x00a3, 0x01ee, 0x02e8}) {
    // Each packet id starts from an empty inventory, so items left by the id before cannot satisfy
    // the checks.
    g_session.ClearInventory();
    g_session.UpdateInventoryItem(sword);  // equipment stays through a stackable list
    Carry(Item(3, 512, 0, 8));             // an old stackable goes
    Play(rp::StackableList(id, {potion, Item(4, 909, 3, 15, 0, 0)}));
    // The three are the sword at 9 and the listed stacks at 2 and 4; the old stack at 3 is gone.
    ASSERT_EQ(g_session.GetInventoryItemCount(), 3) << std::hex << id;
    const ItemInfo got = g_session.GetInventoryItem(2);
    EXPECT_EQ(got.GetItemId(), 545);
    EXPECT_EQ(got.m_num, 25);
    // The entries grow with the id: 0x00a3 carries neither cards nor the extra value, 0x01ee adds
    // the cards and 0x02e8 brings both.
    EXPECT_EQ(got.m_slot[1], id == 0x00a3 ? 0u : 4010u);
    EXPECT_EQ(got.m_extraValue, id == 0x02e8 ? 1700000000u : 0u);
    EXPECT_FALSE(g_session.HasInventoryItem(3));
    EXPECT_TRUE(g_session.HasInventoryItem(9));
  }
}

TEST_F(InventoryPacketTest, ListsTakeOnlyWholeEntriesAndDropNegativeCounts) {
  auto packet = rp::StackableList(0x00a3, {Item(2, 545, 0, 25), Item(3, 512, 0, -4), Item(4, 909, 3, 1)});
  packet.resize(packet.size() - 3);  // the last entry cut short
  // Byte 2 is the low byte of the length. Rewriting it keeps the header in step with the shortened
  // packet, so the cut entry is the only irregularity.
  packet[2] = static_cast<uint8_t>(packet.size());
  Play(packet);
  // Of three entries only index 2 stays: index 3 has a count of -4 and index 4 is not whole.
  EXPECT_EQ(g_session.GetInventoryItemCount(), 1);
  EXPECT_TRUE(g_session.HasInventoryItem(2));
  // A length field larger than the bytes received reads nothing beyond them.
  auto lying = rp::StackableList(0x00a3, {Item(5, 545, 0, 1)});
  // Claims 200 bytes for a list of one entry, so a reader going by the field alone would run past
  // the end.
  lying[2] = 200;
  Play(lying);
  EXPECT_EQ(g_session.GetInventoryItemCount(), 1);
}

TEST_F(InventoryPacketTest, TheEquipmentListWearsWhatIsWornAndKeepsTheRest) {
  ZoneItem egg = Item(20, 9001, 7, 1);
  egg.damaged = 1;
  // 0x0400 is bit 10, while the slots run from 0 to 9.
  ZoneItem stray = Item(21, 2305, 5, 1, 16, 0x0400);  // worn where no slot is
  Play(rp::EquipmentList(0x00a4, {Item(10, 1101, 4, 1, 2, 2), Item(11, 2305, 5, 1, 16, 0), egg, stray}));
  // Worn place 2 is 1 << 1, so the sword lands in slot 1 and leaves the inventory; item 11 has
  // worn place 0 and stays there.
  EXPECT_EQ(g_session.GetEquipSlotItem(1).GetItemId(), 1101);
  EXPECT_FALSE(g_session.HasInventoryItem(10));
  EXPECT_TRUE(g_session.HasInventoryItem(11));
  EXPECT_EQ(g_session.GetInventoryItem(11).m_wearableLocation, 16);
  // The egg, of type 7 and with its damaged mark set, is remembered by its inventory index.
  EXPECT_EQ(g_session.m_petEggIndex, 20);
  EXPECT_FALSE(g_session.HasInventoryItem(21));
  for (int slot = 0; slot < 10; ++slot) EXPECT_NE(g_session.GetEquipSlotItem(slot).m_itemIndex, 21);
}

TEST_F(InventoryPacketTest, PickUpsAddOrUpdateAndTellWhatCameOrWhyNot) {
  Play(rp::ItemPickup(0x00a0, Item(2, 545, 0, 5), 0));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 5);
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(153), {"Ember Potion", 5})}));
  EXPECT_NE(g_windowMgr.FindWindow(WID_ACQUIRE_ITEM), nullptr);
  // An update of 8 on a held 5 tells 3.
  Play(rp::ItemPickup(0x00a0, Item(2, 545, 0, 8), 3));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 8);
  EXPECT_EQ(Lines(), (std::vector<std::string>{FormatMsg(MsgStr(153), {"Ember Potion", 3})}));
  // A new stack of ammunition comes in unworn; a topped-up stack stays worn or unworn as it was.
  Play(rp::ItemPickup(0x00a0, Item(3, 1750, 10, 50, 0x8000), 0));
  EXPECT_EQ(g_session.GetInventoryItem(3).m_location, 0);
  Play(rp::ItemPickup(0x00a0, Item(3, 1750, 10, 60, 0x8000), 3));
  EXPECT_EQ(g_session.GetInventoryItem(3).m_location, 0);
  // Put straight into the session as worn, because a picked-up stack comes in unworn and could not
  // show that the worn place is kept.
  ItemInfo worn;
  worn.SetItemId(1751), worn.m_itemIndex = 4, worn.m_itemType = 10, worn.m_num = 20, worn.m_location = 0x8000;
  g_session.UpdateInventoryItem(worn);
  Play(rp::ItemPickup(0x00a0, Item(4, 1751, 10, 30, 0x8000), 3));
  EXPECT_EQ(g_session.GetInventoryItem(4).m_location, 0x8000);
  // The update carries the new total: 30 replaces the 20 held and is not added to it.
  EXPECT_EQ(g_session.GetInventoryItem(4).m_num, 30);
  Lines();
  struct Case {
    uint8_t result;
    int msg;
  };
  for (Case c : {Case{1, 53}, Case{2, 52}, Case{4, 220}, Case{5, 279}, Case{6, 53}, Case{7, 0}, Case{9, 0}}) {
    // The id is added anew each turn, so its absence afterwards is the work of this answer,
    // whatever its result.
    mode.AddId(777);
    Play(rp::ItemPickup(0x00a0, Item(30, 545, 0, 1), c.result));
    EXPECT_FALSE(mode.HasId(777)) << "every answer empties the pending pick-ups";
    EXPECT_FALSE(g_session.HasInventoryItem(30));
    EXPECT_EQ(Lines(), c.msg ? std::vector<std::string>{MsgStr(c.msg)} : std::vector<std::string>{})
        << int(c.result);
  }
}

TEST_F(InventoryPacketTest, UseAnswersTakeWhatWasUsedAndFreeTheNextUse) {
  Carry(Item(2, 545, 0, 25));
  mode.m_itemUsePending = 1;
  // The second value is the count left, not the count used: 24 remain of 25.
  Play(rp::UseItemAck(2, 24, 1));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 24);
  EXPECT_EQ(mode.m_itemUsePending, 0);
  Play(rp::UseItemAck(2, 30, 1));  // more left than held
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 24);
  Play(rp::UseItemAck(2, 20, 0));  // failed
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 24);
  // Set again so that the answer for actor 555 can be seen to leave the player's own pending use
  // alone.
  mode.m_itemUsePending = 1;
  Play(rp::UseItemAckActor(2, 545, 555, 1, 1));  // another actor's use
  EXPECT_EQ(mode.m_itemUsePending, 1);
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 24);
  // With the player's own account and 0 left, the whole stack is removed.
  Play(rp::UseItemAckActor(2, 545, g_session.m_accountId, 0, 1));
  EXPECT_EQ(mode.m_itemUsePending, 0);
  EXPECT_FALSE(g_session.HasInventoryItem(2)) << "the last one used";
}

TEST_F(InventoryPacketTest, WearTakeOffThrowAndAmmunitionAnswers) {
  ZoneItem sword = Item(10, 1101, 4, 1, 2);
  // The worn place is left out, so the sword waits in the inventory at index 10, where the wear
  // answer takes it from.
  Play(rp::EquipmentList(0x00a4, {sword}));
  // Cleared so that the time checked after the answer is one the answer has set: two seconds
  // before now.
  mode.m_lastEquipTime = 0;
  clock.Advance(500);
  Play(rp::EquipAck(10, 2, 1));
  EXPECT_EQ(g_session.GetEquipSlotItem(1).GetItemId(), 1101);
  EXPECT_FALSE(g_session.HasInventoryItem(10));
  EXPECT_EQ(mode.m_lastEquipTime, plat::TimeMs() - 2000) << "the next wear may go at once";
  ASSERT_FALSE(chat->lines.empty());
  EXPECT_EQ(chat->lines.back().color, 0xc8ff00u);
  Lines();
  Play(rp::EquipAck(10, 2, 2));
  EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(372)}));
  Play(rp::EquipAck(10, 2, 3));
  EXPECT_TRUE(Lines().empty());
  // Undoes the wear: the sword returns to its old index 10, and an empty name marks slot 1 as
  // free.
  Play(rp::TakeoffAck(10, 2, 1));
  EXPECT_TRUE(g_session.HasInventoryItem(10));
  EXPECT_TRUE(g_session.GetEquipSlotItem(1).m_itemName.empty());
  EXPECT_EQ(mode.m_lastTakeOffTime, plat::TimeMs() - 2000);
  Carry(Item(2, 545, 0, 25));
  mode.m_dropPending = 1;
  // Here the second value is the amount thrown, unlike in the use answer: 25 - 5 leaves 20.
  Play(rp::ItemThrowAck(2, 5));
  EXPECT_EQ(g_session.GetInventoryItem(2).m_num, 20);
  EXPECT_EQ(mode.m_dropPending, 0);
  Play(rp::EquipArrowIndex(7));
  EXPECT_EQ(g_session.m_ammoIndex, 7);
}

}  // namespace
