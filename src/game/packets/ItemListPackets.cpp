// The zone packets of the later item records: the longer equipment lists of the inventory, cart and storage,
// the longer pick-up answers, items of limited time, bound and damaged items, another player's equipment and
// the cash shop.
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/packets/ItemRecords.h"
#include "net/PacketReader.h"
#include "platform/CodePage.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <cstring>

namespace {

// Zone packets become session changes, chat lines and windows here. Lists are cut into entries of
// a fixed size, and that size also selects the record layout, so the versions of a list differ
// only in the size they pass on. Inventory lists go to ApplyEquipmentList, while cart and storage
// lists go through AddEquipmentEntries and end with one window refresh. Handlers of a single
// record read their fields first and test the reader once afterwards, so a packet that is too
// short changes nothing.
constexpr uint32_t kTimeColor = 0x00ffff;   // yellow
constexpr uint32_t kBoundColor = 0x6effff;  // light yellow
constexpr uint32_t kRed = 0x0000ff;
constexpr int kDamageLineKind = 12;
// The shop windows' message that sets their mode.
constexpr int kShopSetMode = 36;

void ShowChat() { g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0); }

void ChatLine(const std::string& text, uint32_t color, int kind = 0) {
  AddChatLine(text.c_str(), color, kind);
}

// A line for the chat and the battle chat alike.
void ChatAndBattleLine(const std::string& text, uint32_t color) {
  ChatLine(text, color);
  AddBattleLine(text.c_str(), color);
}

// The table may hold a null name, from which a std::string must not be built; such an item gets an
// empty name.
std::string TableName(int32_t itemId) {
  const char* name = GetItemTableEntry(itemId).m_identifiedName;
  return name ? name : "";
}

// Equipment entries of a cart or storage list, added to their container.
template <typename Add>
void AddEquipmentEntries(const uint8_t* packet, size_t length, size_t entrySize, Add add) {
  PacketReader in(packet, length);
  // The length is unsigned: without this test a packet under 4 bytes would wrap length - 4 into a
  // huge count.
  if (length < 4) return;
  // The division drops a partial entry at the end: 60 bytes with entries of 26 give (60 - 4) / 26
  // = 2, and the last 4 bytes are ignored.
  const size_t count = (length - 4) / entrySize;
  for (size_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (ReadEquipmentEntry(in, 4 + i * entrySize, entrySize, &item)) add(item);
  }
}

}  // namespace

void CGameMode::Zc_EquipmentItemList2(const uint8_t* packet, size_t length) {
  ApplyEquipmentList(packet, length, kEquipmentValue);
}
void CGameMode::Zc_EquipmentItemList3(const uint8_t* packet, size_t length) {
  ApplyEquipmentList(packet, length, kEquipmentColor);
}

void CGameMode::Zc_CartEquipList2(const uint8_t* packet, size_t length) {
  // Entries are added to what the cart already holds, as nothing is cleared here; the window is
  // refreshed once, after the last of them.
  AddEquipmentEntries(packet, length, kEquipmentValue,
                      [](const ItemInfo& item) { g_session.AddCartItem(item); });
  g_session.RefreshCartWindow();
}
void CGameMode::Zc_CartEquipList3(const uint8_t* packet, size_t length) {
  AddEquipmentEntries(packet, length, kEquipmentColor,
                      [](const ItemInfo& item) { g_session.AddCartItem(item); });
  g_session.RefreshCartWindow();
}

void CGameMode::Zc_StorageEquipList3(const uint8_t* packet, size_t length) {
  // The window is requested before the entries are read, so an empty list opens the storage too.
  g_windowMgr.MakeWindow(WID_ITEM_STORE);
  AddEquipmentEntries(packet, length, kEquipmentColor,
                      [](const ItemInfo& item) { g_session.AddStorageItem(item); });
  g_session.RefreshStorageWindow();
}

void CGameMode::Zc_ItemPickupAck2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const ItemInfo item = ReadPickupRecord(in);
  const uint8_t result = in.U8(22);
  // The value is dropped, since ReadPickupRecord has already taken it from a packet this long. The
  // read makes Ok() fail when the packet has fewer than 27 bytes.
  in.U32(23);
  if (!in.Ok()) return;
  OnItemPickup(item, result, 6);
}

void CGameMode::Zc_ItemPickupAck3(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const ItemInfo item = ReadPickupRecord(in);
  const uint8_t result = in.U8(22);
  // As above, the read only demands the full layout, here 27 + 2 = 29 bytes. This version also
  // admits result 7.
  in.U16(27);
  if (!in.Ok()) return;
  OnItemPickup(item, result, 7);
}

void CGameMode::Zc_ItemTimeLeft(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t itemId = in.U16(2);
  const uint32_t seconds = in.U32(4);
  if (!in.Ok()) return;
  const std::string name = TableName(itemId);
  // Rounded down: 59 seconds are shown as seconds, 150 as 2 minutes, and 60 to 119 as 1 minute
  // followed by the extra line below.
  const uint32_t minutes = seconds / 60;
  ShowChat();
  if (minutes != 0)
    ChatAndBattleLine(FormatMsg(MsgStr(1256), {name, minutes}), kTimeColor);
  else
    ChatAndBattleLine(FormatMsg(MsgStr(1270), {name, seconds}), kTimeColor);
  if (minutes == 1) ChatAndBattleLine(FormatMsg(MsgStr(1257), {name}), kTimeColor);
}

void CGameMode::Zc_ItemTimeExpired(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2), itemId = in.U16(4);
  if (!in.Ok()) return;
  g_session.DecItem(index, 1);
  ShowChat();
  // The name comes from the id in the packet, so the line does not depend on the inventory entry
  // that was just reduced.
  ChatAndBattleLine(FormatMsg(MsgStr(1258), {TableName(itemId)}), kTimeColor);
}

void CGameMode::Zc_ItemBound(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2);
  if (!in.Ok()) return;
  const ItemInfo item = g_session.GetInventoryItem(index);
  // An empty name means that the inventory has no item at this index, so there is nothing to
  // announce.
  if (item.m_itemName.empty()) return;
  ChatLine(FormatMsg(MsgStr(1328), {item.GetDisplayName()}), kBoundColor);
}

void CGameMode::Zc_EquipDamaged(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t location = in.U16(2);
  const uint32_t aid = in.U32(4);
  if (!in.Ok() || location == 0) return;
  std::string text;
  // The player's own item is looked up by the first slot of the location and named in the line.
  // For someone else only the part can be told, and only when the account belongs to a party
  // member.
  if (aid == g_session.m_accountId) {
    int32_t slots[3];
    CSession::GetSlotsFromLocation(location, slots);
    const ItemInfo item = g_session.GetEquipSlotItem(slots[0]);
    if (!item.m_itemName.empty()) text = FormatMsg(MsgStr(1300), {item.GetDisplayName()});
  } else {
    // Locations 2 and 32 share one part name and 16 has another; any other location leaves the
    // part empty but still gives a line.
    const char* part = (location == 2 || location == 32) ? MsgStr(1302) : location == 16 ? MsgStr(1303) : "";
    const PartyMemberInfo member = g_session.GetPartyMemberByAid(aid);
    if (member.m_isValid) text = FormatMsg(MsgStr(1301), {member.m_characterName, part});
  }
  if (text.empty()) return;
  ShowChat();
  ChatLine(text, kRed, kDamageLineKind);
}

void CGameMode::Zc_EquipView(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  CSession::ViewedLook look;
  const std::string name = in.Text(4, 24);
  look.job = static_cast<int16_t>(in.U16(28));
  look.head = static_cast<int16_t>(in.U16(30));
  for (int i = 0; i < 3; ++i)
    look.accessory[i] = static_cast<int16_t>(in.U16(32 + 2 * static_cast<size_t>(i)));
  look.hairColor = static_cast<int16_t>(in.U16(38));
  look.clothesColor = static_cast<int16_t>(in.U16(40));
  look.sex = in.U8(42);
  if (!in.Ok()) return;
  std::snprintf(look.name, sizeof look.name, "%s", name.c_str());
  // The old view is cleared only after the header has been read in full, so a short packet leaves
  // it as it was.
  g_session.ClearViewedEquipItems();
  // Ok() has shown that byte 42 exists, so the length is at least 43 and the subtraction cannot
  // wrap. A packet of 95 bytes gives (95 - 43) / 26 = 2 entries.
  const size_t count = (length - 43) / kEquipmentColor;
  for (size_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (ReadEquipmentEntry(in, 43 + i * kEquipmentColor, kEquipmentColor, &item) && item.m_location != 0)
      g_session.SetViewedEquipItem(item);
  }
  g_session.m_viewedLook = look;
  // A second view while the window is open closes it.
  if (!g_windowMgr.DeleteWindow(WID_EQUIP_SECOND)) g_windowMgr.MakeWindow(WID_EQUIP_SECOND);
}

void CGameMode::Zc_CashShopList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t cash = in.U32(4), freeCash = in.U32(8);
  if (!in.Ok()) return;
  // The lists are emptied before the account test, so a refused account is left with empty lists,
  // its former points and no new windows.
  g_session.ClearShopLists();
  if (g_session.m_isPortalAccount != 0) {
    ShowChat();
    ChatLine(plat::Cp949("Hollent 유저는 12월 3일부로 유료아이템 구매가 불가능합니다."), kRed);
    return;
  }
  // An entry is 11 bytes: two prices of 4, a type of 1 and an id of 2. A packet of 34 bytes holds
  // (34 - 12) / 11 = 2 entries, at offsets 12 and 23.
  const size_t count = length >= 12 ? (length - 12) / 11 : 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t o = 12 + 11 * i;
    ShopItemRecord record;
    record.index = -1;
    record.price = static_cast<int32_t>(in.U32(o));
    record.realPrice = static_cast<int32_t>(in.U32(o + 4));
    record.type = in.U8(o + 8);
    record.isIdentified = 1;
    // The shop record keeps the id as decimal text, so id 501 becomes "501".
    record.itemName = std::to_string(in.U16(o + 9));
    if (!in.Ok()) break;
    // Every entry is its own (they all carry the list index -1, which a merge by index would fold into one).
    g_session.AddShopEntry(record, false);
  }
  g_session.m_cashPoint = static_cast<int32_t>(cash);
  g_session.m_freeCashPoint = static_cast<int32_t>(freeCash);
  m_npcBusy1 = 1;
  if (UIWindow* shop = g_windowMgr.MakeWindow(WID_ITEM_SHOP)) {
    // The mode goes ahead of the refresh, so that the refresh already runs under it; the shop gets
    // 0, 1 and the basket 1, 0.
    shop->SendMsg(nullptr, kShopSetMode, 0, 1, 0, 0);
    shop->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  }
  if (UIWindow* basket = g_windowMgr.MakeWindow(WID_ITEM_PURCHASE)) {
    basket->SendMsg(nullptr, kShopSetMode, 1, 0, 0, 0);
    basket->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  }
}

void CGameMode::Zc_CashBuyResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t cash = in.U32(2), freeCash = in.U32(6);
  const int16_t result = static_cast<int16_t>(in.U16(10));
  if (!in.Ok()) return;
  // Indexed by the result. Entry 0 is only a filler, because result 0 is the success handled
  // first, and the test for 1 to 6 keeps the index inside the table.
  static const int kRefusals[] = {0, 1227, 1228, 56, 1229, 1230, 1254};
  if (result == 0) {
    g_session.m_cashPoint = static_cast<int32_t>(cash);
    g_session.m_freeCashPoint = static_cast<int32_t>(freeCash);
    if (UIWindow* shop = g_windowMgr.FindWindow(WID_ITEM_SHOP)) shop->Invalidate();
    ChatLine(MsgStr(54), 0xffff00);
  } else if (result >= 1 && result <= 6) {
    // Result 5 prints its line without bringing up the chat.
    if (result != 5) ShowChat();
    ChatLine(MsgStr(kRefusals[result]), kRed);
  }
}
