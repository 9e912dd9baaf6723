// Inventory, ground item and equipment packets: items that lie on the ground, fall there and go; the lists
// of the inventory and the equipment at map entry, items picked up or gained, used, thrown, equipped and
// taken off, and the equipped ammunition.
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/packets/ItemRecords.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Handlers apply the server's answers to the session's inventory, the world's ground items and the
// chat. Packet versions share one worker each: the lists go to ApplyStackableList or
// ApplyEquipmentList, pick-ups to OnItemPickup, uses to ApplyUseResult and ground items to
// PlaceGroundItem. The inventory changes when the answer arrives, which also clears the pending
// flag or resets the time stamp of the request. An exchange in progress is undone before a thrown
// item or an updated stack is booked.
constexpr uint32_t kRefusalColor = 255;        // red
constexpr uint32_t kAcquiredColor = 0xffff00;  // cyan
constexpr int kEquipLineKind = 6, kAcquiredLineKind = 5;
constexpr uint32_t kEquipGuardMs = 2000;
// The acquired-item notice's messages: identified flag, notice, item.
constexpr int kNoticeIdentified = 76, kNoticeText = 36, kNoticeItem = 34;

void RefusalLine(int msg) { ShowChatNotice(MsgStr(msg), kRefusalColor); }

}  // namespace

// Result 0 adds a new item, 3 replaces the entry at an index already in use, and the rest are
// refusals. lastResult is the highest result the packet version knows; anything above it is
// ignored. The item is taken by value because its locations are adjusted before it is stored.
void CGameMode::OnItemPickup(ItemInfo item, int result, int lastResult) {
  m_idList.clear();
  // Entries 0 and 3 are fillers for the two successes; results 1 and 6 share message 53.
  static const int kRefusals[] = {0, 53, 52, 0, 220, 279, 53, 1418};
  if (result < 0 || result > lastResult) return;
  if (result != 0 && result != 3) {
    if (result == 7) {
      ShowChatNotice(MsgStr(kRefusals[7]), 0x0000ff);
    } else {
      RefusalLine(kRefusals[result]);
    }
    return;
  }
  // Ammunition is worn only when the player wears it: a new stack comes in unworn (or a double click and
  // the shortcut bar would take it for worn), a topped-up stack stays as it was.
  if (IsAmmunitionItemType(item.m_itemType) && result == 3)
    item.m_location = g_session.GetInventoryItem(item.m_itemIndex).m_location;
  // On an update the wearable location survives only for base equipment types other than 6, 7 and
  // 10.
  if (result == 3 && (!IsBaseEquipType(item.m_itemType) || item.m_itemType == 6 || item.m_itemType == 7 ||
                      item.m_itemType == 10))
    item.m_wearableLocation = 0;
  // In an update m_num is the new total, while the player is told the gain: 15 in the packet with
  // 12 held shows 3. This has to be worked out before the inventory is updated, or the difference
  // would be 0. With nothing held at the index the total is shown.
  int32_t shown = item.m_num;
  if (result == 3) {
    const ItemInfo held = g_session.GetInventoryItem(item.m_itemIndex);
    if (!held.m_itemName.empty()) shown = item.m_num - held.m_num;
  }
  const std::string line = FormatMsg(MsgStr(153), {item.GetDisplayName(), shown});
  AddChatLine(line.c_str(), kAcquiredColor, kAcquiredLineKind);
  if (UIWindow* notice = g_windowMgr.MakeWindow(WID_ACQUIRE_ITEM)) {
    notice->SendMsg(nullptr, kNoticeIdentified, item.m_isIdentified, 0, 0, 0);
    // The name and the item are passed as addresses inside this function's own copy, which ends
    // with the call, so the window must copy whatever it wants to keep.
    notice->SendMsg(nullptr, kNoticeText, 0, shown, reinterpret_cast<intptr_t>(item.m_itemName.c_str()), 0);
    notice->SendMsg(nullptr, kNoticeItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
  }
  if (result == 0) {
    g_session.AddInventoryItem(item);
    return;
  }
  // The trade items go back before the update, so the total from the packet is written last.
  if (m_isExchanging) {
    g_session.RestoreTradeItems();
    m_isExchanging = 0;
  }
  g_session.UpdateInventoryItem(item);
}

void CGameMode::Zc_ItemPickupAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const ItemInfo item = ReadPickupRecord(in);
  const uint8_t result = in.U8(22);
  if (!in.Ok()) return;
  OnItemPickup(item, result, 6);
}

void CGameMode::ApplyStackableList(const uint8_t* packet, size_t length, size_t entrySize) {
  PacketReader in(packet, length);
  if (!in.Ok() || length < 4) return;
  // The list replaces the stackable items as a whole, so one with no entries empties them. The
  // length test comes first, so that a packet without a full header leaves the inventory alone.
  g_session.ClearStackableItems();
  const size_t count = (length - 4) / entrySize;
  std::vector<ItemInfo> items;
  items.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    ItemInfo item;
    // An entry that is refused is left out by itself; those after it are still read, since each
    // offset comes from the entry's number.
    if (ReadStackableEntry(in, 4 + i * entrySize, entrySize, &item)) items.push_back(std::move(item));
  }
  g_session.UpdateInventoryItems(std::move(items));
}

void CGameMode::Zc_StackableItemList(const uint8_t* packet, size_t length) {
  ApplyStackableList(packet, length, kStackableShort);
}
void CGameMode::Zc_StackableItemListCards(const uint8_t* packet, size_t length) {
  ApplyStackableList(packet, length, kStackableCards);
}
void CGameMode::Zc_StackableItemListValue(const uint8_t* packet, size_t length) {
  ApplyStackableList(packet, length, kStackableValue);
}

void CGameMode::ApplyEquipmentList(const uint8_t* packet, size_t length, size_t entrySize) {
  PacketReader in(packet, length);
  if (!in.Ok() || length < 4) return;
  // Carried and worn equipment are both cleared, because the one list brings both and the location
  // tells them apart.
  g_session.ClearEquipmentItems();
  g_session.ClearEquippedItems();
  const size_t count = (length - 4) / entrySize;
  // Items not worn join the inventory as one batch (an add then an update of the same index leaves the
  // update).
  std::vector<ItemInfo> carried;
  for (size_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (!ReadEquipmentEntry(in, 4 + i * entrySize, entrySize, &item)) continue;
    // The test comes before the split into worn and carried, so it sees both kinds; if several
    // items pass, the last index stands.
    if (CSession::IsIdIn9001To9099(item.GetItemId()) && item.m_isDamaged)
      g_session.m_petEggIndex = item.m_itemIndex;
    if (item.m_location != 0) {
      int32_t slots[3];
      CSession::GetSlotsFromLocation(item.m_location, slots);
      // A negative first slot means the location fits no equipment slot. The item is then dropped
      // entirely, not moved to the carried ones.
      if (slots[0] < 0) {
        DebugTrace("equipment list: item %d worn at 0x%x, no slot of the window; dropped", item.GetItemId(),
                   item.m_location);
        continue;
      }
      g_session.SetEquippedItem(item);
    } else {
      carried.push_back(std::move(item));
    }
  }
  g_session.UpdateInventoryItems(std::move(carried));
}

void CGameMode::Zc_EquipmentItemList(const uint8_t* packet, size_t length) {
  ApplyEquipmentList(packet, length, kEquipmentEntry);
}

// The packet tells how many are left, whereas DecItem wants how many to take: with 10 held and 7
// remaining it takes 3.
void CGameMode::ApplyUseResult(int32_t index, int32_t remaining, bool success) {
  if (!success) return;
  const ItemInfo held = g_session.GetInventoryItem(index);
  if (held.m_itemName.empty()) return;
  // A remainder above the held count would make the decrease negative (10 held, 12 left gives -2),
  // so it is traced and ignored.
  if (remaining < 0 || remaining > held.m_num) {
    DebugTrace("use result: %d left of %d at index %d; ignored", remaining, held.m_num, index);
    return;
  }
  g_session.DecItem(index, held.m_num - remaining);
}

void CGameMode::Zc_UseItemAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2), remaining = in.U16(4);
  const bool success = in.U8(6) != 0;
  if (!in.Ok()) return;
  // The id is fetched before the result is applied, because using the last piece can remove the
  // entry it is read from.
  const int32_t itemId = g_session.GetInventoryItem(index).GetItemId();
  ApplyUseResult(index, remaining, success);
  if (success && itemId >= 501 && itemId <= 599)
    if (CGameActor* player = LocalPlayerActor()) player->SendMsg(nullptr, AM_ITEM_EFFECT, 0, 0, 0);
  // Cleared after a failed use as well, or the player would stay waiting for an answer that has
  // already come.
  m_itemUsePending = 0;
}

void CGameMode::Zc_UseItemAckActor(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2), itemId = in.U16(4);
  const uint32_t aid = in.U32(6);
  // Read as signed, so 0xFFFF becomes -1 and is turned down by the range test in ApplyUseResult.
  const int32_t remaining = static_cast<int16_t>(in.U16(10));
  const bool success = in.U8(12) != 0;
  if (!in.Ok()) return;
  // Only the player's own use touches the inventory and the pending flag; the effect is shown for
  // whichever actor succeeded.
  if (aid == g_session.m_accountId) {
    m_itemUsePending = 0;
    DebugTrace("Can UseItemAck");
    ApplyUseResult(index, remaining, success);
  }
  if (success) ShowItemUseEffect(itemId, aid);
}

void CGameMode::Zc_EquipAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2), location = in.U16(4);
  const uint8_t result = in.U8(6);
  if (!in.Ok()) return;
  // The stamp is set 2000 ms into the past, so a wait of that length counted from it is already
  // over once the answer is here. This happens for refusals too.
  m_lastEquipTime = plat::TimeMs() - kEquipGuardMs;
  if (result == 1) {
    ItemInfo item = g_session.GetInventoryItem(index);
    if (item.m_itemName.empty()) return;
    // The location comes from the answer, not from the item, so the server decides where it is
    // worn.
    item.m_location = location;
    g_session.WearItem(item);
  } else if (result == 0 || result == 2) {
    AddChatLine(MsgStr(372), kRefusalColor, kEquipLineKind);
  }
}

void CGameMode::Zc_TakeoffAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t location = in.U16(4);
  const uint8_t result = in.U8(6);
  if (!in.Ok()) return;
  m_lastTakeOffTime = plat::TimeMs() - kEquipGuardMs;
  if (result != 0 && location != 0) g_session.TakeOffItem(location);
}

void CGameMode::Zc_ItemThrowAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2), count = in.U16(4);
  if (!in.Ok()) return;
  // The trade is undone first, so the thrown count is taken from the inventory after its trade
  // items have returned.
  if (m_isExchanging) {
    g_session.RestoreTradeItems();
    m_isExchanging = 0;
  }
  g_session.DecItem(index, count);
  m_dropPending = 0;
  DebugTrace("PACKET_ZC_ITEM_THROW_ACK - index==%d, count==%d", index, count);
}

void CGameMode::Zc_EquipArrowIndex(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2);
  if (!in.Ok()) return;
  g_session.SetEquippedArrowIndex(index);
  m_lastEquipTime = plat::TimeMs() - kEquipGuardMs;
}

void CGameMode::Zc_GroundItemEntry(const uint8_t* packet, size_t length) {
  PlaceGroundItem(packet, length, false);
}

void CGameMode::Zc_ItemFallEntry(const uint8_t* packet, size_t length) {
  PlaceGroundItem(packet, length, true);
}

void CGameMode::PlaceGroundItem(const uint8_t* packet, size_t length, bool falling) {
  PacketReader in(packet, length);
  GroundItemEntry entry;
  entry.objectId = in.U32(2);
  const uint16_t itemId = in.U16(6);
  entry.identified = in.U8(8);
  entry.cellX = static_cast<int16_t>(in.U16(9));
  entry.cellY = static_cast<int16_t>(in.U16(11));
  // Both layouts end at byte 17 but order the tail differently: a falling item has its sub-cell at
  // 13 and 14 and the count at 15, a lying one the count at 13 and the sub-cell at 15 and 16.
  if (falling) {
    entry.subX = in.U8(13);
    entry.subY = in.U8(14);
    entry.count = static_cast<int16_t>(in.U16(15));
  } else {
    entry.count = static_cast<int16_t>(in.U16(13));
    entry.subX = in.U8(15);
    entry.subY = in.U8(16);
  }
  if (!in.Ok() || !m_world) return;
  if (!IsCellOnMap(entry.cellX, entry.cellY)) {
    DebugTrace("ground item %u dropped: cell %d,%d is off the map", entry.objectId, entry.cellX, entry.cellY);
    return;
  }
  // A sub-cell lies inside its cell.
  entry.subX = std::min(entry.subX, 15);
  entry.subY = std::min(entry.subY, 15);
  entry.dropped = falling ? 1 : 0;
  std::snprintf(entry.idText, sizeof entry.idText, "%u", itemId);
  // An id the world already knows is updated in place, so a repeated entry makes no second object.
  CGroundItem* item = m_world->GetGroundItemById(entry.objectId);
  if (!item) {
    // At the limit the item is given up only if no room can be made for it.
    if (!m_world->HasRoomForGroundItem() &&
        !MakeRoomForGroundItem(entry.objectId, entry.cellX, entry.cellY)) {
      DebugTrace("ground item %u dropped: the world holds its most ground items", entry.objectId);
      return;
    }
    item = new CGroundItem;
    m_world->AddGroundItem(item);
  }
  // The entry is a local variable, so its address is valid only during this call.
  item->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
}

void CGameMode::Zc_GroundItemVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  // A pick-up of it can no longer be answered, and a later item may come with the same id.
  RemoveId(id);
  // An unknown id can be ordinary: PlaceGroundItem leaves out items that are off the map or beyond
  // the world's limit.
  if (!m_world->RemoveGroundItem(id)) DebugTrace("ground item %u vanished but was never seen", id);
}
