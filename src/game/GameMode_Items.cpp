// Game mode: the drag record and the item requests (drop, wear, take off, use, storage and cart moves).
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

namespace {

// Keeps the one drag record, m_drag, and turns item actions into request packets. A drag message
// clears the record through BeginDrag and fills it from the session's item lists; when the mouse
// is released, DropDraggedItem offers it to the windows first and only then considers a drop on
// the ground. Wearing, taking off, dropping and using are held back by shared state: time stamps
// that enforce a two second gap, and pending flags that block use and drop while an answer is
// awaited. Storage and cart moves are sent without these checks.
constexpr uint32_t kEquipThrottleMs = 2000;

// A gap of exactly ms counts as elapsed: with 2000, a request made at 5000 blocks until 6999 and
// no longer blocks at 7000.
bool Elapsed(uint32_t since, uint32_t ms) { return plat::TimeMs() - since >= ms; }

// An item record with an empty name stands for "no item", which is how the callers notice a failed
// lookup.
bool HasItem(const ItemInfo& item) { return !item.m_itemName.empty(); }

// Index and count requests of the storage and cart moves: id; index uint16; count uint32.
void SendMove(uint16_t id, int32_t index, int32_t count) {
  PacketWriter p = CGameMode::MakeRequest(id);
  p.U16(2, static_cast<uint16_t>(index));
  p.U32(4, static_cast<uint32_t>(count));
  CGameMode::SendRequest(p);
}

// Potions that cannot be used while seated.
bool IsSeatedForbiddenItem(int32_t id) {
  return id == 601 || id == 602 || id == 611 || id == 605 || id == 606;
}

}  // namespace

intptr_t CGameMode::OnItemMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  // The narrowed copies serve indices, counts and prices. Cases that receive a pointer must read
  // val1 or val2 itself, because 32 bits cannot hold a 64-bit address.
  const auto v1 = static_cast<int32_t>(val1), v2 = static_cast<int32_t>(val2),
             v3 = static_cast<int32_t>(val3);
  switch (message) {
    case MM_DRAG_INVENTORY_ITEM:
    case MM_DRAG_STORAGE_ITEM: {
      const bool inventory = message == MM_DRAG_INVENTORY_ITEM;
      // The old drag is cleared before the lookup, so an item that is not found leaves no earlier
      // drag behind.
      BeginDrag();
      ItemInfo item = inventory ? g_session.GetInventoryItem(v1) : g_session.GetStorageItem(v1);
      if (!HasItem(item)) return 0;
      FillDragFromItem(inventory ? DRAG_INVENTORY : DRAG_STORAGE, item);
      // The message's count replaces the full stack count that FillDragFromItem has just stored,
      // so this line must come after it.
      m_drag.m_dragCount = v2;
      return 0;
    }
    case MM_DRAG_EQUIP_ITEM: {
      BeginDrag();
      int32_t slots[3];
      CSession::GetSlotsFromLocation(v1, slots);
      ItemInfo item = g_session.GetEquipSlotItem(slots[0]);
      if (slots[0] < 0 || !HasItem(item)) return 0;
      FillDragFromItem(DRAG_EQUIPMENT, item);
      m_drag.m_dragSlot = slots[0];
      return 0;
    }
    case MM_DRAG_SHOP_ITEM:
    case MM_DRAG_VENDOR_ITEM: {
      const bool npcShop = message == MM_DRAG_SHOP_ITEM;
      BeginDrag();
      // Here val1 carries the address of an ItemInfo, which the sender must keep valid for the
      // length of this call.
      const auto* entry = reinterpret_cast<const ItemInfo*>(val1);
      if (!entry || !HasItem(*entry)) return 0;
      FillDragFromItem(npcShop ? DRAG_NPC_SHOP : DRAG_VENDOR_SHOP, *entry);
      m_drag.m_dragPrice1 = entry->m_price;
      m_drag.m_dragPrice2 = entry->m_realPrice;
      // An NPC shop entry keeps its own count only if the inventory holds an item with the entry's
      // index. Otherwise, and for a vendor, the count is 1, so an entry of 30 that is not in the
      // inventory drags as 1.
      m_drag.m_dragCount = npcShop && g_session.HasInventoryItem(entry->m_itemIndex) ? entry->m_num : 1;
      return 0;
    }
    case MM_DRAG_PURCHASE_ITEM:
    case MM_DRAG_SELL_ITEM: {
      const bool purchase = message == MM_DRAG_PURCHASE_ITEM;
      BeginDrag();
      ItemInfo item = purchase ? g_session.GetPurchaseItemByName(TextArg(val1)) : g_session.GetSellItem(v3);
      if (!HasItem(item)) return 0;
      // A sale item is found by its index, but its name comes from the message. The name must be
      // replaced before FillDragFromItem, which derives both the drag name and the sprite path
      // from it.
      if (!purchase) item.m_itemName = TextArg(val1);
      FillDragFromItem(purchase ? DRAG_PURCHASE : DRAG_SELL, item);
      m_drag.m_dragIndex = v3;
      m_drag.m_dragPrice1 = v2;
      m_drag.m_dragPrice2 = item.m_realPrice;
      return 0;
    }
    case MM_DRAG_SHORTCUT_ITEM:
    case MM_DRAG_CART_ITEM:
    case MM_DRAG_ITEMLIST42_ITEM:
    case MM_DRAG_VENDING_ITEM:
    case MM_DRAG_VENDOR_PURCHASE_ITEM:
    case MM_DRAG_MAIL_ITEM: {
      // The message picks the source here and the source picks the item list below. Both chains
      // end in a catch-all for mail, so a further message needs its own branch in each.
      const int32_t source = message == MM_DRAG_SHORTCUT_ITEM          ? DRAG_SHORTCUT
                             : message == MM_DRAG_CART_ITEM            ? DRAG_CART
                             : message == MM_DRAG_ITEMLIST42_ITEM      ? DRAG_VENDING_CART
                             : message == MM_DRAG_VENDING_ITEM         ? DRAG_VENDING_SETUP
                             : message == MM_DRAG_VENDOR_PURCHASE_ITEM ? DRAG_VENDOR_PURCHASE
                                                                       : DRAG_MAIL;
      BeginDrag();
      ItemInfo item;
      if (source == DRAG_SHORTCUT)
        item = g_session.GetInventoryItem(v1);
      else if (source == DRAG_CART)
        item = g_session.GetCartItem(v1);
      else if (source == DRAG_VENDING_CART)
        item = g_session.GetMirrorItem(v1);
      else if (source == DRAG_VENDING_SETUP)
        item = g_session.GetMyVendingItem(v1);
      else if (source == DRAG_VENDOR_PURCHASE) {
        // The pressed row is the one its index names: two rows may hold the same item id.
        for (const ItemInfo& row : g_session.m_merchantPurchaseItems)
          if (row.m_itemIndex == v3) item = row;
      } else
        item = g_session.m_mailAttachment;
      if (!HasItem(item)) return 0;
      FillDragFromItem(source, item);
      if (source == DRAG_VENDOR_PURCHASE) {
        m_drag.m_dragPrice1 = item.m_price;
        m_drag.m_dragPrice2 = item.m_realPrice;
      }
      return 0;
    }
    case MM_DRAG_DIALOG_ITEM:
      BeginDrag();
      m_drag.m_dragSource = DRAG_MAKING_DIALOG;
      m_drag.m_dragName = TextArg(val1);
      // Only a name comes with this message, so the sprite is looked up as for an identified item.
      m_drag.m_dragSpritePath = CSession::GetItemSpritePath(m_drag.m_dragName.c_str(), true);
      return 0;
    case MM_DRAG_SKILL:
    case MM_DRAG_SKILL2:
    case MM_DRAG_SKILL3: {
      const int32_t source = message == MM_DRAG_SKILL    ? DRAG_SKILL
                             : message == MM_DRAG_SKILL2 ? DRAG_HOMUN_SKILL
                                                         : DRAG_MERC_SKILL;
      BeginDrag();
      char icon[256];
      m_drag.m_dragSource = source;
      m_drag.m_dragIndex = v1;
      m_drag.m_dragSpritePath = CSession::GetItemBmpPath(TextArg(val2), icon, sizeof icon);
      m_drag.m_dragName = m_drag.m_dragSkillName = TextArg(val2);
      m_drag.m_dragSkillLevel = v3;
      m_drag.m_dragIdentified = 0;
      return 0;
    }
    case MM_CANCEL_DRAG:
      // Only the source, index and count are reset; the name, sprite and cards keep their old
      // values. Test the source to learn whether a drag is active.
      m_drag.m_dragSource = DRAG_NONE;
      m_drag.m_dragIndex = 0;
      m_drag.m_dragCount = 0;
      HideCountDialog();
      return 0;
    case MM_DROP_DRAGGED_ITEM:
      DropDraggedItem(v1, v2);
      return 0;
    case MM_DROP_ITEM_COUNT:
      SendMsg(MM_REQ_DROP_ITEM, m_drag.m_dragIndex, v1, 0);
      return 0;
    case MM_REQ_DROP_ITEM:
      SendDropItem(v1, v2);
      return 0;
    case MM_REQ_EQUIP_ITEM:
      WearItem(v1, v2);
      return 0;
    case MM_REQ_TAKEOFF_EQUIP:
      return TakeOffEquip(v1);
    case MM_WEAR_EQUIP_ARROW: {
      // This shares its time stamp with WearItem, so either request delays the other, and
      // SendDropItem waits for it too.
      if (!Elapsed(m_lastEquipTime, kEquipThrottleMs) || m_isPlayerDead) return 0;
      m_lastEquipTime = plat::TimeMs();
      DebugTrace("MM_WEAR_EQUIP_ARROW1");
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_WEAR_EQUIP);
      p.U16(2, static_cast<uint16_t>(v1));
      p.U16(4, static_cast<uint16_t>(v2));
      DebugTrace("MM_WEAR_EQUIP_ARROW2");
      SendRequest(p);
      return 0;
    }
    case MM_REQ_USE_ITEM:
      UseItem(v1);
      return 0;
    case MM_REQ_STORAGE_PUT: {
      PacketWriter p = MakeRequest(PACKET_CZ_MOVE_ITEM_TO_STORE);
      // Bytes 2 to 6 and byte 9 belong to no field. The filler covers them so that the index sits
      // at 7 and the count at 10.
      WriteFiller(p.Buffer().data() + 2, 5);
      p.U16(7, static_cast<uint16_t>(v1));
      WriteFiller(p.Buffer().data() + 9, 1);
      p.U32(10, static_cast<uint32_t>(v2));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_STORAGE_GET: {
      PacketWriter p = MakeRequest(PACKET_CZ_MOVE_ITEM_FROM_STORE);
      // The layout differs from the put request: filler takes bytes 2 to 13 and 16 to 17, with the
      // index at 14 and the count at 18.
      WriteFiller(p.Buffer().data() + 2, 12);
      p.U16(14, static_cast<uint16_t>(v1));
      WriteFiller(p.Buffer().data() + 16, 2);
      p.U32(18, static_cast<uint32_t>(v2));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_STORAGE_CLOSE: {
      PacketWriter p = MakeRequest(PACKET_CZ_CLOSE_STORE);
      SendRequest(p);
      return 0;
    }
    case MM_REQ_MOVE_TO_CART:
      SendMove(PACKET_CZ_MOVE_ITEM_TO_CART, v1, v2);
      return 0;
    case MM_REQ_MOVE_FROM_CART:
      SendMove(PACKET_CZ_MOVE_ITEM_FROM_CART, v1, v2);
      return 0;
    case MM_REQ_0128:
      SendMove(PACKET_CZ_MOVE_ITEM_STORE_TO_CART, v1, v2);
      return 0;
    case MM_REQ_0129:
      SendMove(PACKET_CZ_MOVE_ITEM_CART_TO_STORE, v1, v2);
      return 0;
    default:
      return 0;
  }
}

void CGameMode::HideCountDialog() {
  // The dialog is made once and kept; a drag only hides it.
  if (g_windowMgr.FindWindow(WID_ITEM_DROP_CNT)) g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 0);
}

void CGameMode::BeginDrag() {
  HideCountDialog();
  ClearDragRecord();
}

// Lets go of a pending flag once kPendingAnswerMs has passed, so an answer that never comes cannot
// block the player for good. Nothing here runs on a timer: call it before testing the flags, as
// SendDropItem and UseItem do.
void CGameMode::ExpirePendingAnswers() {
  const uint32_t now = plat::TimeMs();
  if (m_itemUsePending && now - m_itemUsePendingTime >= kPendingAnswerMs) m_itemUsePending = 0;
  if (m_dropPending && now - m_dropPendingTime >= kPendingAnswerMs) m_dropPending = 0;
  if (m_statRaisePending && now - m_statRaisePendingTime >= kPendingAnswerMs) m_statRaisePending = 0;
}

// Sets the fields that drags of listed items have in common and resets the slot to -1. Callers
// write a special count, slot or index after this call, or it would be overwritten; prices are not
// touched here.
void CGameMode::FillDragFromItem(int32_t source, const ItemInfo& item) {
  m_drag.m_dragSource = source;
  m_drag.m_dragIndex = item.m_itemIndex;
  m_drag.m_dragCount = item.m_num;
  m_drag.m_dragIdentified = item.m_isIdentified;
  m_drag.m_dragSpritePath = CSession::GetItemSpritePath(item.m_itemName.c_str(), item.m_isIdentified != 0);
  m_drag.m_dragName = item.m_itemName;
  m_drag.m_dragItemType = item.m_itemType;
  m_drag.m_dragRefine = item.m_refiningLevel;
  for (int i = 0; i < 4; ++i) m_drag.m_dragCards[i] = item.m_slot[i];
  m_drag.m_dragSlot = -1;
}

void CGameMode::DropDraggedItem(int x, int y) {
  const int32_t source = m_drag.m_dragSource;
  const int32_t index = m_drag.m_dragIndex;
  if (source == DRAG_NONE) return;
  // The inventory may have changed during the drag, so the index is checked again. A recent wear
  // request also voids the drop; both cases end silently.
  if (source == DRAG_INVENTORY &&
      (!g_session.HasInventoryItem(index) || !Elapsed(m_lastEquipTime, kEquipThrottleMs))) {
    m_drag.m_dragSource = DRAG_NONE;
    return;
  }
  if (source == DRAG_EQUIPMENT && !g_session.IsEquippedIndex(index)) {
    m_drag.m_dragSource = DRAG_NONE;
    return;
  }
  // A window that takes the drag ends the matter here. The ground rules below apply only to a
  // release that no window accepted.
  if (g_windowMgr.DropItemAt(x, y, &m_drag)) return;
  // Without the WID_ITEM window open, an inventory item is not thrown on the ground; the player
  // gets a notice and the drag ends.
  if (source == DRAG_INVENTORY && !g_windowMgr.FindWindow(WID_ITEM)) {
    ChatNotice(MsgStr(690), kRefusalColour);
    SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
    return;
  }
  auto open = [](int id) { return g_windowMgr.FindWindow(id) != nullptr; };
  // While one of these windows is open, a release that misses them cancels the drag instead of
  // throwing the item away.
  const bool otherOpen = open(WID_EXCHANGE) || open(WID_EQUIP) || open(WID_ITEM_STORE) ||
                         open(WID_MAIL_WRITE) || open(WID_MAIL_READ) || open(WID_AUCTION);
  if (!otherOpen && !m_npcBusy1) {
    // Only inventory items can go to the ground; a skill, worn item or cart item released there
    // just ends its drag.
    if (source != DRAG_INVENTORY) {
      SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
    } else if (index == g_session.m_ammoIndex && g_session.HasInventoryItem(index)) {
      SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
      BoxNotice(MsgStr(657));
    } else if (m_drag.m_dragCount == 1) {
      SendMsg(MM_REQ_DROP_ITEM, index, 1, 0);
    } else {
      // A count other than 1, such as a stack of 20, needs a number from the player first. The
      // drag is not cancelled here, because MM_DROP_ITEM_COUNT later takes the item's index from
      // the record.
      g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 1);
      if (UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT))
        count->SendMsg(nullptr, UM_SETSTATE, 0, 0, 0, 0);
    }
    return;
  }
  SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  // The refusal appears only when WID_EQUIP is the sole open window of this group; other
  // combinations, or a busy NPC with none open, cancel silently.
  if (!open(WID_EXCHANGE) && open(WID_EQUIP) && !open(WID_ITEM_STORE) && !open(WID_MAIL_WRITE) &&
      !open(WID_MAIL_READ) && !open(WID_AUCTION)) {
    RefuseNotice(189);
  }
}

void CGameMode::SendDropItem(int32_t index, int32_t count) {
  ExpirePendingAnswers();
  // Use and drop block each other while either awaits its answer, and index 0 is never sent.
  if (Elapsed(m_lastEquipTime, kEquipThrottleMs) && !m_itemUsePending && !m_dropPending && index != 0 &&
      !m_isPlayerDead) {
    m_dropPending = 1;
    m_dropPendingTime = plat::TimeMs();
    PacketWriter p = MakeRequest(PACKET_CZ_ITEM_THROW);
    WriteFiller(p.Buffer().data() + 2, 3);
    p.U16(5, static_cast<uint16_t>(index));
    WriteFiller(p.Buffer().data() + 7, 1);
    p.U16(8, static_cast<uint16_t>(count));
    SendRequest(p);
  }
  // This runs whether or not the request went out, so a refused drop ends the drag as well.
  SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
}

void CGameMode::WearItem(int32_t index, int32_t mask) {
  if (!Elapsed(m_lastEquipTime, kEquipThrottleMs) || m_isPlayerDead) return;
  int32_t slots[3];
  CSession::GetSlotsFromLocation(mask, slots);
  // The test looks at what is already worn in the first target slot, not at the new item, so a
  // damaged worn piece blocks the swap.
  if (g_session.GetEquipSlotItem(slots[0]).m_isDamaged) {
    ChatNotice(MsgStr(699), kRefusalColour);
    return;
  }
  const ItemInfo item = g_session.GetInventoryItem(index);
  if (item.m_bindKind == 1) {
    // The confirmation window asks the player and sends the request itself.
    UIWindow* confirm = g_windowMgr.MakeWindow(WID_BIND_ON_EQUIP_CONFIRM);
    // The gap starts when the window opens, although no packet has left yet, so a repeated request
    // within two seconds does not ask again.
    m_lastEquipTime = plat::TimeMs();
    if (confirm) confirm->SendMsg(nullptr, 91, index, mask, 0, 0);
    return;
  }
  m_lastEquipTime = plat::TimeMs();
  PacketWriter p = MakeRequest(PACKET_CZ_REQ_WEAR_EQUIP);
  p.U16(2, static_cast<uint16_t>(index));
  p.U16(4, static_cast<uint16_t>(mask));
  SendRequest(p);
}

// Returns 1 only if a request was sent. It keeps its own time stamp, so taking off an item does
// not delay wearing one.
intptr_t CGameMode::TakeOffEquip(int32_t slot) {
  if (!Elapsed(m_lastTakeOffTime, kEquipThrottleMs) || m_isPlayerDead) return 0;
  const ItemInfo item = g_session.GetEquipSlotItem(slot);
  if (!HasItem(item) || item.m_num <= 0) return 0;
  m_lastTakeOffTime = plat::TimeMs();
  PacketWriter p = MakeRequest(PACKET_CZ_REQ_TAKEOFF_EQUIP);
  // The packet names the item by its index, not by the slot the caller passed.
  p.U16(2, static_cast<uint16_t>(item.m_itemIndex));
  SendRequest(p);
  return 1;
}

void CGameMode::UseItem(int32_t index) {
  ExpirePendingAnswers();
  if (m_itemUsePending || m_dropPending || index == 0 || m_isPlayerDead) return;
  WorldActorInfo player;
  // The state checks need the local player's world record. If there is none they are skipped and
  // the request still goes out.
  if (g_session.GetLocalPlayerInWorld(player)) {
    if ((player.option & 0x2) || player.bodyState == 1 || player.bodyState == 4) return;
    if (player.stateId == 6 && IsSeatedForbiddenItem(g_session.GetInventoryItem(index).GetItemId())) {
      ChatNotice(MsgStr(663), kRefusalColour);
      return;
    }
  }
  // From here further use and drop requests are refused until the flag is cleared, at which point
  // ExpirePendingAnswers serves as the fallback.
  m_itemUsePending = 1;
  m_itemUsePendingTime = plat::TimeMs();
  PacketWriter p = MakeRequest(PACKET_CZ_USE_ITEM);
  p.U16(2, static_cast<uint16_t>(index));
  p.U32(4, g_session.m_accountId);
  SendRequest(p);
}
