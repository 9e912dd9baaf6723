// Storage, cart and vending packets: the storage and cart contents and their windows, the vending set-up,
// another player's shop and the player's own open shop.
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Bytes in one shop entry: price 4, count and index 2 each, type 1, item id 2, three single-byte
// flags and levels, then four cards of 2, which makes 22. It is both the stride and the bounds
// test of the two shop list loops, so it must match what ReadShopEntry reads.
constexpr size_t kShopEntry = 22;
constexpr int kMinVendingSlots = 3, kMaxVendingSlots = 13;
constexpr uint32_t kRefusalColor = 0x0000FF, kPurchaseColor = 0x6464FF, kSoldColor = 0xFFFF64,
                   kSoldOutColor = 0x00FF00;

// The item of an "item added" packet: index, count and item id, then (in the longer form) the type, then
// identified, damaged, refine level and the four cards.
bool ReadAddedItem(PacketReader& in, bool withType, ItemInfo* out) {
  // Filled locally and copied to out only at the end, so a refused packet leaves the caller's item
  // untouched.
  ItemInfo item;
  item.m_itemIndex = static_cast<int16_t>(in.U16(2));
  item.m_num = in.I32(4);
  item.SetItemId(in.U16(8));
  // The type byte pushes everything behind it back by one: without it the identified flag is at 10
  // and the cards start at 13, with it they are at 11 and 14.
  size_t at = 10;
  if (withType) item.m_itemType = in.U8(at++);
  item.m_isIdentified = in.U8(at);
  item.m_isDamaged = in.U8(at + 1);
  item.m_refiningLevel = in.U8(at + 2);
  for (int i = 0; i < 4; ++i) item.m_slot[i] = in.U16(at + 3 + 2 * static_cast<size_t>(i));
  // One test after the last read stands for all of them; no field may be used before it.
  if (!in.Ok()) return false;
  // An addition of zero is refused as well, unlike in ReadListEntry, which drops only negative
  // counts.
  if (item.m_num <= 0) {
    DebugTrace("item added: count %d of item %d at index %d; dropped", item.m_num, item.GetItemId(),
               item.m_itemIndex);
    return false;
  }
  *out = item;
  return true;
}

// A shop entry of the vendor's list (count before index) or of the own shop's (index before count); false
// beyond the packet or for a price below nothing.
bool ReadShopEntry(PacketReader& in, size_t at, bool countFirst, ItemInfo* out) {
  ItemInfo item;
  const int32_t price = in.I32(at);
  // The packet carries a single price, so both price fields start out equal.
  item.m_price = item.m_realPrice = price;
  // Count and index swap places between the two lists: at offsets 4 and 6 for a vendor's entry, 6
  // and 4 for the own shop's. The wrong flag would still read cleanly, but with the two values
  // exchanged.
  item.m_num = in.U16(at + (countFirst ? 4 : 6));
  item.m_itemIndex = in.U16(at + (countFirst ? 6 : 4));
  item.m_itemType = in.U8(at + 8);
  item.SetItemId(in.U16(at + 9));
  item.m_isIdentified = in.U8(at + 11);
  item.m_isDamaged = in.U8(at + 12);
  item.m_refiningLevel = in.U8(at + 13);
  for (int i = 0; i < 4; ++i) item.m_slot[i] = in.U16(at + 14 + 2 * static_cast<size_t>(i));
  if (!in.Ok()) return false;
  // The price is read as signed, so 0x80000000 and above come out negative and are dropped; a
  // price of zero passes.
  if (price < 0) {
    DebugTrace("shop list: price %d of item %d at index %d; dropped", price, item.GetItemId(),
               item.m_itemIndex);
    return false;
  }
  *out = item;
  return true;
}

// A storage or cart list entry: stackable (10, 18 or 22 bytes, cards from 18, the extra value at 22) or
// equipment (20 or 24 bytes, the extra value at 24); false beyond the packet or for a negative count.
bool ReadListEntry(PacketReader& in, size_t at, size_t size, bool equipment, ItemInfo* out) {
  ItemInfo item;
  item.m_itemIndex = in.U16(at);
  item.SetItemId(in.U16(at + 2));
  item.m_itemType = in.U8(at + 4);
  item.m_isIdentified = in.U8(at + 5);
  // Zero stands for an entry without cards. It cannot clash with a real offset, since the cards
  // always lie behind the entry's own fields.
  size_t cards = 0;
  if (equipment) {
    // Equipment entries carry no count: each is a single piece, and the bytes at 6 hold the
    // wearable location instead.
    item.m_num = 1;
    item.m_wearableLocation = in.U16(at + 6);
    item.m_location = in.U16(at + 8);
    item.m_isDamaged = in.U8(at + 10);
    item.m_refiningLevel = in.U8(at + 11);
    cards = at + 12;
    // The cards fill bytes 12 to 19 of the entry, so the longer form has its extra value at 20.
    if (size >= 24) item.m_extraValue = in.U32(at + 20);
  } else {
    // Read as signed so that 0xFFFF becomes -1 and is caught by the count test below, rather than
    // passing as 65535 pieces.
    item.m_num = static_cast<int16_t>(in.U16(at + 6));
    item.m_location = in.U16(at + 8);
    // The size alone tells the forms apart: 10 bytes end after the location, 18 add the cards at
    // 10 to 17, and 22 add the extra value at 18.
    if (size >= 18) cards = at + 10;
    if (size >= 22) item.m_extraValue = in.U32(at + 18);
  }
  if (cards)
    for (int i = 0; i < 4; ++i) item.m_slot[i] = in.U16(cards + 2 * static_cast<size_t>(i));
  if (!in.Ok()) return false;
  if (item.m_num < 0) {
    DebugTrace("storage or cart list: count %d of item %d at index %d; dropped", item.m_num, item.GetItemId(),
               item.m_itemIndex);
    return false;
  }
  *out = item;
  return true;
}

void ToWindow(int id, int message, intptr_t v1 = 0, intptr_t v2 = 0) {
  // A window that is not open is skipped, not created; handlers that must open one call MakeWindow
  // themselves.
  if (UIWindow* w = g_windowMgr.FindWindow(id)) w->SendMsg(nullptr, message, v1, v2, 0, 0);
}

}  // namespace

void CGameMode::StorageOrCartList(const uint8_t* packet, size_t length, bool storage, size_t entry,
                                  bool equipment) {
  PacketReader in(packet, length);
  // A packet without its full header changes nothing, while one of just 4 bytes is a valid empty
  // list: it still opens the storage window and refreshes.
  if (in.Size() < 4) return;
  if (storage) g_windowMgr.MakeWindow(WID_ITEM_STORE);
  // The lists add to what is held; each entry merges into an entry of its index.
  for (size_t at = 4; at + entry <= in.Size(); at += entry) {
    ItemInfo item;
    // A refused entry costs only itself, as the next position depends on the entry size alone. A
    // tail shorter than an entry is ignored: 30 bytes with entries of 10 give those at 4 and 14,
    // and the last 6 bytes are left.
    if (!ReadListEntry(in, at, entry, equipment, &item)) continue;
    if (storage)
      g_session.AddStorageItem(item, false);
    else
      g_session.AddCartItem(item, false);
  }
  // One refresh after the loop serves the whole list, even when no entry was accepted.
  if (storage)
    g_session.RefreshStorageWindow();
  else
    g_session.RefreshCartWindow();
}

// The size passed here is both the loop's stride and what ReadListEntry uses to decide which
// optional fields exist, so it must be the exact entry size of that packet.
void CGameMode::Zc_StorageStackList(const uint8_t* p, size_t n) { StorageOrCartList(p, n, true, 10, false); }
void CGameMode::Zc_StorageStackList2(const uint8_t* p, size_t n) { StorageOrCartList(p, n, true, 18, false); }
void CGameMode::Zc_StorageStackList3(const uint8_t* p, size_t n) { StorageOrCartList(p, n, true, 22, false); }
void CGameMode::Zc_StorageEquipList(const uint8_t* p, size_t n) { StorageOrCartList(p, n, true, 20, true); }
void CGameMode::Zc_StorageEquipList2(const uint8_t* p, size_t n) { StorageOrCartList(p, n, true, 24, true); }
void CGameMode::Zc_CartStackList(const uint8_t* p, size_t n) { StorageOrCartList(p, n, false, 10, false); }
void CGameMode::Zc_CartStackList2(const uint8_t* p, size_t n) { StorageOrCartList(p, n, false, 18, false); }
void CGameMode::Zc_CartStackList3(const uint8_t* p, size_t n) { StorageOrCartList(p, n, false, 22, false); }
void CGameMode::Zc_CartEquipList(const uint8_t* p, size_t n) { StorageOrCartList(p, n, false, 20, true); }

void CGameMode::Zc_StorageCount(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t count = in.U16(2), capacity = in.U16(4);
  if (!in.Ok()) return;
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_ITEM_STORE))
    w->SendMsg(nullptr, UM_ITEMCOUNT, count, capacity, 0, 0);
}

void CGameMode::StorageOrCartItemAdded(const uint8_t* packet, size_t length, bool storage, bool withType) {
  PacketReader in(packet, length);
  ItemInfo item;
  if (!ReadAddedItem(in, withType, &item)) return;
  // The short storage form names no type: the item table's is taken; the short cart form keeps none.
  if (storage && !withType) item.SetTypeFromItemId();
  if (storage)
    g_session.AddStorageItem(item);
  else
    g_session.AddCartItem(item);
}

void CGameMode::Zc_StorageItemAdded(const uint8_t* packet, size_t length) {
  StorageOrCartItemAdded(packet, length, true, false);
}
void CGameMode::Zc_StorageItemAdded2(const uint8_t* packet, size_t length) {
  StorageOrCartItemAdded(packet, length, true, true);
}
void CGameMode::Zc_CartItemAdded(const uint8_t* packet, size_t length) {
  StorageOrCartItemAdded(packet, length, false, false);
}
void CGameMode::Zc_CartItemAdded2(const uint8_t* packet, size_t length) {
  StorageOrCartItemAdded(packet, length, false, true);
}

void CGameMode::StorageOrCartItemRemoved(const uint8_t* packet, size_t length, bool storage) {
  PacketReader in(packet, length);
  ItemInfo item;
  // Index and count are all the packet names; the other fields of the item keep their defaults.
  item.m_itemIndex = in.U16(2);
  item.m_num = in.I32(4);
  if (!in.Ok()) return;
  if (storage)
    g_session.DecStorageItem(item);
  else
    g_session.DecCartItem(item);
}

void CGameMode::Zc_StorageItemRemoved(const uint8_t* packet, size_t length) {
  StorageOrCartItemRemoved(packet, length, true);
}
void CGameMode::Zc_CartItemRemoved(const uint8_t* packet, size_t length) {
  StorageOrCartItemRemoved(packet, length, false);
}

void CGameMode::Zc_StorageClosed(const uint8_t*, size_t) {
  g_windowMgr.DeleteWindow(WID_ITEM_STORE);
  // The list packets add to what is held, so entries left behind here would still be there when
  // the storage is next opened.
  g_session.ClearStorageItems();
}

void CGameMode::Zc_CartStatus(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t count = in.U16(2), maxCount = in.U16(4);
  const int32_t weight = in.I32(6), maxWeight = in.I32(10);
  if (!in.Ok()) return;
  g_session.m_cartCount = count;
  g_session.m_cartMaxCount = maxCount;
  // Weights arrive in tenths and are kept whole: 80005 becomes 8000, the remainder being cut off.
  g_session.m_cartWeight = weight / 10;
  g_session.m_cartMaxWeight = maxWeight / 10;
  // The message carries no numbers, unlike the storage count's, so the session fields have to be
  // set before it is sent.
  ToWindow(WID_MERCHANT_ITEM, UM_ITEMCOUNT);
}

void CGameMode::Zc_CartGone(const uint8_t*, size_t) {
  g_session.ClearCartItems();
  g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM);
}

void CGameMode::Zc_CartAddFail(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t reason = in.U8(2);
  if (!in.Ok()) return;
  // Any reason other than 0 and 1 passes without a notice.
  if (reason == 0) ChatNotice(MsgStr(56), kRefusalColor, true);
  if (reason == 1) ChatNotice(MsgStr(221), kRefusalColor, true);
}

void CGameMode::Zc_OpenVendingSetup(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t slots = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  // The count is signed before it is clamped, so a negative one ends at 3 and not at the upper
  // bound; 20 ends at 13.
  g_session.m_vendingSlotCount = std::clamp<int>(slots, kMinVendingSlots, kMaxVendingSlots);
  g_session.ClearMyVendingItems();
  if (g_windowMgr.FindWindow(WID_CHAT_ROOM) || g_windowMgr.FindWindow(WID_CHAT_ROOM_MAKE)) {
    // A shop and a chat room cannot be open at once: the server is asked to close the shop again (each time:
    // each packet opened one), and the player told (in a box once a stay).
    StayBoxNotice(MsgStr(587), kRefusalColor);
    SendMsg(MM_REQ_012E, 0, 0, 0);
    return;
  }
  g_windowMgr.MakeWindow(WID_MERCHANT_SHOP_MAKE);
}

void CGameMode::Zc_VendorItemList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t vendor = in.U32(4);
  if (!in.Ok()) return;
  // A shop list replaces the earlier one instead of merging into it, so one vendor's goods never
  // mix with another's. The header check comes first, so a truncated packet leaves the old list
  // standing.
  g_session.ClearVendorItems();
  for (size_t at = 8; at + kShopEntry <= in.Size(); at += kShopEntry) {
    ItemInfo item;
    if (ReadShopEntry(in, at, true, &item)) g_session.AddVendorItem(item);
  }
  for (int id : {WID_MERCHANT_ITEM_SHOP, WID_MERCHANT_ITEM_PURCHASE}) {
    UIWindow* w = g_windowMgr.MakeWindow(id);
    if (!w) continue;
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    // Both windows are given the vendor's id, which the session's item list does not receive here.
    w->SendMsg(nullptr, UM_SETNAID, vendor, 0, 0, 0);
  }
  m_npcBusy1 = 1;
}

void CGameMode::Zc_MyShopItemList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // Nothing in the 8-byte header is read, so its length is tested by hand, before the old list is
  // cleared.
  if (in.Size() < 8) return;
  g_session.ClearMyShopItems();
  for (size_t at = 8; at + kShopEntry <= in.Size(); at += kShopEntry) {
    ItemInfo item;
    if (ReadShopEntry(in, at, false, &item)) g_session.AddMyShopItem(item);
  }
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_MERCHANT_ITEM_MY_SHOP)) {
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 0, 0, 0);
  }
  m_npcBusy1 = 1;
}

void CGameMode::Zc_PcPurchaseResultFrommc(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t index = static_cast<int16_t>(in.U16(2));
  const int16_t left = static_cast<int16_t>(in.U16(4));
  const uint8_t result = in.U8(6);
  if (!in.Ok()) return;
  // The result names only an index; the name comes from the purchase sent earlier. An empty name
  // means that no such purchase is known.
  const ItemInfo item = g_session.GetMerchantPurchaseSentItem(index);
  if (item.m_itemName.empty()) {
    DebugTrace("vendor purchase result %u for index %d, which was not bought", result, index);
    return;
  }
  const std::string name = item.GetDisplayName();
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  char line[256] = {};
  switch (result) {
    case 1:
    case 2:
      FormatMsg(line, sizeof line, MsgStr(229), {name, MsgStr(result == 1 ? 55 : 56)});
      break;
    case 4:
      // The count from the packet is used by this result alone.
      FormatMsg(line, sizeof line, MsgStr(240), {name, left});
      break;
    case 5:
      // The message goes through "%s" so that a percent sign in its text is not taken as a format.
      std::snprintf(line, sizeof line, "%s", MsgStr(281));
      break;
    default:
      // Other results, 0 among them, add no line, though the chat has already been told to show.
      return;
  }
  ChatNotice(line, kPurchaseColor);
}

void CGameMode::Zc_MyShopItemSold(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  ItemInfo sold;
  sold.m_itemIndex = in.U16(2);
  sold.m_num = in.U16(4);
  sold.m_isIdentified = 1;
  if (!in.Ok()) return;
  // The sale fills in the rest of the item from the shop's entry, so the name can be tested and
  // shown only after this call.
  g_session.SellMyShopItem(sold);
  if (sold.m_itemName.empty()) {
    DebugTrace("shop sale of index %d, which the shop does not hold", sold.m_itemIndex);
    return;
  }
  char line[256];
  FormatMsg(line, sizeof line, MsgStr(231), {sold.GetDisplayName(), sold.m_num});
  ChatNotice(line, kSoldColor, true);
  ToWindow(WID_MERCHANT_ITEM, UM_REFRESHITEM);
  // Counted after the sale: while goods remain the shop window is just refreshed, and with the
  // last one gone the player is told and the window gets a close command.
  if (g_session.GetMyShopItemCount() > 0) {
    ToWindow(WID_MERCHANT_ITEM_MY_SHOP, UM_REFRESHITEM);
    return;
  }
  ChatNotice(MsgStr(311), kSoldOutColor);
  ToWindow(WID_MERCHANT_ITEM_MY_SHOP, UM_REFRESHITEM);
  ToWindow(WID_MERCHANT_ITEM_MY_SHOP, UM_COMMAND, ID_CLOSE);
}

void CGameMode::Zc_VendingSignShow(const uint8_t* packet, size_t length) {
  VendingSign(packet, length, true);
}

void CGameMode::Zc_VendingSignHide(const uint8_t* packet, size_t length) {
  VendingSign(packet, length, false);
}

void CGameMode::VendingSign(const uint8_t* packet, size_t length, bool show) {
  PacketReader in(packet, length);
  const uint32_t vendor = in.U32(2);
  // The title is read only for a sign being shown; a hide packet needs nothing beyond the id, and
  // reading on could fail it.
  const std::string title = show ? in.Text(6, 80) : std::string();
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(vendor);
  // A sign for an actor not in the world is dropped; nothing is kept for a later appearance.
  if (!actor) return;
  // The title travels as a bare pointer into the local string, which is valid only until this
  // method returns.
  if (show)
    actor->SendMsg(nullptr, AM_SHOP_TITLE, reinterpret_cast<intptr_t>(title.c_str()), 0, 0);
  else
    actor->SendMsg(nullptr, AM_SHOP_TITLE_OFF, 0, 0, 0);
}
