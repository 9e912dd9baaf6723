// Item making, repair, refining, identification and card composition packets: the candidate lists open
// their list windows, the results print their lines, play their effects and change the inventory records.
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <string>

namespace {

constexpr int kEffectSuccess = 154, kEffectFailure = 155;
constexpr int kEffectMakeSuccess2 = 305, kEffectMakeFailure2 = 306;
// The list windows' messages: add a row, empty the list, the card to compose.
constexpr int kListAddRow = UM_MENU_ADDITEM, kListClear = 75, kListCard = 77;
constexpr int kMsgNothingToMake = 424;
constexpr uint32_t kYellow = 0xFFFF00, kRed = 0x0000FF, kDarkYellow = 0xCDCD00, kPale = 0xC8C8FF;
// The entry sizes of the candidate lists.
constexpr size_t kMakeEntry = 8, kServiceEntry = 13, kIndexEntry = 2;
constexpr size_t kListHeader = 4;

void Line(const char* text, uint32_t color) { CGameMode::ShowChatLine(text, color); }

std::string Format(int msgId, const std::string& name) { return FormatMsg(MsgStr(msgId), {name}); }

// The display name of an identified item of the id.
std::string ItemName(int32_t itemId) {
  ItemInfo item;
  item.SetItemId(itemId);
  item.m_isIdentified = 1;
  return item.GetDisplayName();
}

size_t EntryCount(size_t length, size_t entry) {
  return length > kListHeader ? (length - kListHeader) / entry : 0;
}

// A list window of the candidate rows, fresh or reused; an empty list says that nothing can be made instead
// (in a box once a stay: a server may send empty lists one after the other).
UIWindow* OpenCandidateList(CGameMode& mode, int windowId, size_t count, bool fresh) {
  if (count == 0) {
    mode.StayBoxNotice(MsgStr(kMsgNothingToMake), kRed);
    return nullptr;
  }
  if (fresh) g_windowMgr.DeleteWindow(windowId);
  return g_windowMgr.MakeWindow(windowId);
}

// The identify and composition lists: a row with the item's name and index for each index the inventory
// holds.
void AddInventoryRows(UIWindow* window, PacketReader& in, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int32_t index = in.U16(kListHeader + i * kIndexEntry);
    const ItemInfo item = g_session.GetInventoryItem(index);
    if (item.m_itemName.empty()) continue;
    window->SendMsg(nullptr, kListAddRow, reinterpret_cast<intptr_t>(item.m_itemName.c_str()), index, 0, 0);
  }
}

}  // namespace

void CGameMode::Zc_MakableItemList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const size_t count = EntryCount(length, kMakeEntry);
  UIWindow* window = OpenCandidateList(*this, WID_MAKE_ITEM_LIST, count, true);
  if (!window) return;
  for (size_t i = 0; i < count; ++i)
    window->SendMsg(nullptr, kListAddRow, in.U16(kListHeader + i * kMakeEntry), 0, 0, 0);
}

void CGameMode::Zc_MakeItemResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(2));
  const int32_t itemId = in.U16(4);
  if (!in.Ok()) return;
  const bool success = result == 0 || result == 2;
  // The result text is formatted for the trace only: the effect is what the player sees.
  DebugTrace("%s", Format(success ? 431 : 430, ItemName(itemId)).c_str());
  if (result == 0 || result == 1) {
    LaunchOnPlayer(result == 0 ? kEffectSuccess : kEffectFailure);
    return;
  }
  const int effect = result == 2 ? kEffectMakeSuccess2 : kEffectMakeFailure2;
  if (CGameActor* player = LocalPlayerActor()) {
    if (player->HasEffect(effect)) player->SendMsg(nullptr, AM_EFFECT_STOP_ID, effect, 0, 0);
  }
  LaunchOnPlayer(effect);
}

void CGameMode::Zc_RepairableItemList(const uint8_t* packet, size_t length) {
  const size_t count = EntryCount(length, kServiceEntry);
  UIWindow* window = OpenCandidateList(*this, WID_REPAIR_ITEM_LIST, count, true);
  if (!window) return;
  // Each row is the whole 13-byte entry: the window keeps what it needs of it.
  for (size_t i = 0; i < count; ++i)
    window->SendMsg(nullptr, kListAddRow,
                    reinterpret_cast<intptr_t>(packet + kListHeader + i * kServiceEntry), 0, 0, 0);
}

void CGameMode::Zc_RepairResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(4);
  if (!in.Ok()) return;
  if (result == 0) Line(MsgStr(813), kYellow);
  if (result == 1) Line(MsgStr(814), kRed);
}

void CGameMode::Zc_RefinableItemList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const size_t count = EntryCount(length, kServiceEntry);
  UIWindow* window = OpenCandidateList(*this, WID_REFINE_ITEM_LIST, count, false);
  if (!window) return;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kListHeader + i * kServiceEntry;
    const int32_t index = in.U16(at), itemId = in.U16(at + 2);
    window->SendMsg(nullptr, kListAddRow, itemId, index, 0, 0);
  }
}

void CGameMode::Zc_WeaponRefineResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t result = in.U32(2);
  const int32_t itemId = in.U16(6);
  if (!in.Ok() || result > 3) return;
  static constexpr uint32_t kColors[] = {kYellow, kDarkYellow, kPale, kPale};
  Line(Format(911 + static_cast<int>(result), ItemName(itemId)).c_str(), kColors[result]);
}

void CGameMode::Zc_RefineResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(2));
  const int32_t index = in.U16(4), level = in.U16(6);
  if (!in.Ok()) return;
  if (result == 0) {
    LaunchOnPlayer(kEffectSuccess);
    Line(MsgStr(498), kYellow);
  } else if (result == 1 || result == 2) {
    LaunchOnPlayer(kEffectFailure);
    Line(MsgStr(result == 1 ? 499 : 1537), kYellow);
  }
  ItemInfo item = g_session.GetInventoryItem(index);
  if (item.m_itemName.empty()) return;
  item.m_refiningLevel = level;
  g_session.UpdateInventoryItem(item);
}

void CGameMode::Zc_IdentifyList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  UIWindow* window = g_windowMgr.MakeWindow(WID_ITEM_IDENTIFY);
  if (!window) return;
  window->SendMsg(nullptr, kListClear, 0, 0, 0, 0);
  AddInventoryRows(window, in, EntryCount(length, kIndexEntry));
  window->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

void CGameMode::Zc_IdentifyResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t index = in.U16(2);
  const uint8_t result = in.U8(4);
  if (!in.Ok()) return;
  if (result == 1) {
    Line(MsgStr(492), kRed);
    return;
  }
  if (result != 0) return;
  Line(MsgStr(491), kYellow);
  ItemInfo item = g_session.GetInventoryItem(index);
  if (!item.m_itemName.empty()) {
    item.m_isIdentified = 1;
    g_session.UpdateInventoryItem(item);
  }
  g_windowMgr.RefreshItemWnds();
}

void CGameMode::Zc_CompositionList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  UIWindow* window = g_windowMgr.MakeWindow(WID_ITEM_COMPOSITION);
  if (!window) return;
  window->SendMsg(nullptr, kListClear, 0, 0, 0, 0);
  window->SendMsg(nullptr, kListCard, m_kept017aValue, 0, 0, 0);
  AddInventoryRows(window, in, EntryCount(length, kIndexEntry));
  window->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

void CGameMode::Zc_CompositionResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t equipIndex = in.U16(2), cardIndex = in.U16(4);
  const uint8_t result = in.U8(6);
  if (!in.Ok()) return;
  if (result == 1) Line(MsgStr(494), kRed);
  if (result != 0) return;
  Line(MsgStr(493), kYellow);
  const ItemInfo card = g_session.GetInventoryItem(cardIndex);
  ItemInfo equip = g_session.GetInventoryItem(equipIndex);
  if (card.m_itemName.empty() || equip.m_itemName.empty()) return;
  for (uint32_t& slot : equip.m_slot) {
    if (slot != 0) continue;
    slot = static_cast<uint32_t>(card.GetItemId());
    break;
  }
  g_session.DecItem(cardIndex, 1);
  g_session.UpdateInventoryItem(equip);
}
