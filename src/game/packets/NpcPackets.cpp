// NPC dialogue, NPC shop, map-mark and illustration packets: the dialogue windows, the shop lists and
// windows, the server's minimap marks and the illustration picture.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/Language.h"
#include "app/LoginMessages.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "platform/Clock.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIChooseWnd.h"

#include <cstdio>
#include <string>

namespace {

// The dialogue text buffer holds 2048 bytes with the character-set tag and the terminator.
constexpr size_t kDialogueBuffer = 2048;
// A menu answers with one byte, 255 being the cancel: pieces past 254 could never be chosen.
constexpr int kMaxMenuRows = 254;
// A stock entry is price 4, real price 4, type 1 and item id 2 bytes, 11 in all. A sell entry is
// inventory index 2 and the two prices, 10 in all. The loops below step by these sizes, so they
// must match the offsets read there.
constexpr size_t kStockEntry = 11, kSellEntry = 10;
constexpr int kMarkRemove = 2;
// Types other than these two add a mark that is not permanent.
constexpr int kMarkPermanent = 1;
// The service whose NPC texts come in the Turkish character set.
constexpr int kTurkishTextService = 10;
constexpr uint16_t kTurkishLanguageId = 31;

constexpr uint32_t kDealColor = 0xFFFF00, kRefusalColor = 0x0000FF;

// Reaches only a window that is already open, unlike Make, which asks the manager for one. A
// message to a closed window is dropped without a trace.
void ToWindow(int id, int message, intptr_t v1 = 0, intptr_t v2 = 0, intptr_t v3 = 0) {
  if (UIWindow* w = g_windowMgr.FindWindow(id)) w->SendMsg(nullptr, message, v1, v2, v3, 0);
}

UIWindow* Make(int id) { return g_windowMgr.MakeWindow(id); }

}  // namespace

void CGameMode::Zc_NpcSay(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t npc = in.U32(4);
  if (!in.Ok()) return;
  std::string text;
  if (g_serviceType == kTurkishTextService) {
    // Room for the bar, two hex digits and the terminator, with bytes to spare.
    char tag[8];
    std::snprintf(tag, sizeof tag, "|%02x", CharsetFromLangId(kTurkishLanguageId));
    text = tag;
  }
  const std::string said = in.TextToEnd(8);
  // The tag takes its share of the buffer: with a three-byte tag 2048 - 1 - 3 = 2044 bytes are
  // left for the words, without one 2047.
  const size_t room = kDialogueBuffer - 1 - text.size();
  if (said.size() > room) DebugTrace("NPC %u says %zu bytes: cut to %zu", npc, said.size(), room);
  text += CutToCharBoundary(said, room);
  // Set by the packets that open or continue a talk, and cleared by Zc_NpcClose only when no
  // dialogue window is open.
  m_npcBusy1 = 1;
  if (UIWindow* w = Make(WID_SAY_DIALOG))
    w->SendMsg(nullptr, UM_SAY_ADD_TEXT, reinterpret_cast<intptr_t>(text.c_str()), npc, 0, 0);
}

void CGameMode::Zc_NpcNext(const uint8_t* packet, size_t length) {
  // The packet names the NPC: a dialogue it opens (no words came before it) answers that NPC.
  PacketReader in(packet, length);
  const uint32_t npc = in.U32(2);
  if (!in.Ok()) return;
  m_npcBusy1 = 1;
  if (UIWindow* w = Make(WID_SAY_DIALOG)) w->SendMsg(nullptr, UM_SAY_SHOW_NEXT, npc, 0, 0, 0);
}

void CGameMode::Zc_NpcClose(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // The id is not used; reading it makes Ok() fail on a packet too short to hold it.
  in.U32(2);
  if (!in.Ok()) return;
  // With the dialogue open the player ends the talk with its Close button.
  if (g_windowMgr.FindWindow(WID_SAY_DIALOG)) {
    // The old button goes before Close appears. m_npcBusy1 stays set on this path because the talk
    // is not over until the player closes the window.
    ToWindow(WID_SAY_DIALOG, UM_SAY_DROP_BUTTON);
    ToWindow(WID_SAY_DIALOG, UM_SAY_SHOW_CLOSE);
    return;
  }
  m_npcBusy1 = 0;
  g_windowMgr.DeleteWindow(WID_SAY_DIALOG);
  g_windowMgr.DeleteWindow(WID_CHOOSE);
}

void CGameMode::Zc_NpcMenu(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t npc = in.U32(4);
  if (!in.Ok()) return;
  const std::string menu = in.TextToEnd(8);
  m_npcBusy1 = 1;
  // The rows are appended one by one, so an earlier menu's window is removed first and the new one
  // starts without its rows.
  g_windowMgr.DeleteWindow(WID_CHOOSE);
  UIWindow* w = Make(WID_CHOOSE);
  if (!w) return;
  int rows = 0;
  // The last piece has no ':' after it, so end becomes the text's size and start moves one past
  // it, which ends the loop.
  for (size_t start = 0; start <= menu.size();) {
    size_t end = menu.find(':', start);
    if (end == std::string::npos) end = menu.size();
    // Empty pieces give no row and do not count: "Yes::No" makes two rows, and a trailing ':' adds
    // none.
    if (end > start) {
      if (rows == kMaxMenuRows) {
        DebugTrace("NPC %u menu: pieces past %d dropped", npc, kMaxMenuRows);
        break;
      }
      const std::string piece = menu.substr(start, end - start);
      w->SendMsg(nullptr, UIChooseWnd::UM_CHOOSE_ADD_ROW, reinterpret_cast<intptr_t>(piece.c_str()), 0, 0, 0);
      ++rows;
    }
    start = end + 1;
  }
  w->SendMsg(nullptr, UM_SETNAID, npc, 0, 0, 0);
  ToWindow(WID_SAY_DIALOG, UM_SAY_DROP_BUTTON);
}

void CGameMode::Zc_NpcInputNumber(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t npc = in.U32(2);
  // A number is asked for only on behalf of an NPC that is present as an actor.
  if (!in.Ok() || !HasActor(npc)) return;
  if (UIWindow* w = Make(WID_NPC_INPUT_NUMBER)) w->SendMsg(nullptr, UM_SETNAID, npc, 0, 0, 0);
}

void CGameMode::Zc_NpcInputText(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t npc = in.U32(2);
  // Unlike the number input, an id of 0 is accepted here without an actor behind it.
  if (!in.Ok() || (npc != 0 && !HasActor(npc))) return;
  if (UIWindow* w = Make(WID_NPC_INPUT_STRING)) w->SendMsg(nullptr, UM_SETNAID, npc, 0, 0, 0);
}

void CGameMode::Zc_ShopChoice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t npc = in.U32(2);
  if (!in.Ok()) return;
  m_npcBusy1 = 1;
  if (UIWindow* w = Make(WID_BUY_SELL_SELECT)) w->SendMsg(nullptr, UM_SETNAID, npc, 0, 0, 0);
  // Shop windows left from an earlier choice are closed, so the player starts again from the buy
  // or sell question.
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  g_windowMgr.DeleteWindow(WID_ITEM_PURCHASE);
  g_windowMgr.DeleteWindow(WID_ITEM_SELL);
}

void CGameMode::Zc_ShopStock(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  if (in.Size() < 4) return;
  g_session.ClearShopLists();
  // A cut-off last entry is ignored: 30 bytes hold entries at 4 and 15, and the one at 26 would
  // need 37.
  for (size_t at = 4; at + kStockEntry <= in.Size(); at += kStockEntry) {
    ShopItemRecord row;
    // Stock is not in the inventory, so it has no index there; the sell list stores a real one.
    row.index = -1;
    row.price = in.I32(at);
    row.realPrice = in.I32(at + 4);
    row.type = in.U8(at + 8);
    row.isIdentified = 1;
    // The packet's numeric item id is kept as decimal text, because the record identifies the item
    // by its name field.
    row.itemName = std::to_string(in.U16(at + 9));
    g_session.AddShopEntry(row, false);
  }
  for (int id : {WID_ITEM_SHOP, WID_ITEM_PURCHASE}) {
    UIWindow* w = Make(id);
    if (!w) continue;
    // Mode 0 is the buying side and the sell list sets 1. The mode is set before the refresh so
    // that the windows are refreshed in it.
    w->SendMsg(nullptr, UM_SHOP_SETMODE, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  }
}

void CGameMode::Zc_ShopSellList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  if (in.Size() < 4) return;
  g_session.ClearShopLists();
  for (size_t at = 4; at + kSellEntry <= in.Size(); at += kSellEntry) {
    ShopItemRecord row;
    row.index = in.U16(at);
    row.price = in.I32(at + 2);
    row.realPrice = in.I32(at + 6);
    const ItemInfo held = g_session.GetInventoryItem(row.index);
    // The packet gives only an index and prices, so type, identification and name come from the
    // inventory. An index with no item there is skipped and the rest of the list still loads.
    if (held.m_itemIndex == 0) {
      DebugTrace("sell list: index %d is not in the inventory", row.index);
      continue;
    }
    row.type = held.m_itemType;
    row.isIdentified = held.m_isIdentified;
    row.itemName = held.m_itemName;
    g_session.AddShopEntry(row, true);
  }
  if (UIWindow* w = Make(WID_ITEM_SHOP)) {
    w->SendMsg(nullptr, UM_SHOP_SETMODE, 1, 0, 0, 0);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  }
  if (UIWindow* w = Make(WID_ITEM_SELL)) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

void CGameMode::Zc_ShopBuyResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  static constexpr int kResultMsgs[] = {54, 55, 56, 221};
  // Results 0 to 3 index the table; a higher one says nothing, yet the shop windows still close.
  if (result < 4) ChatNotice(MsgStr(kResultMsgs[result]), result == 0 ? kDealColor : kRefusalColor, true);
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  g_windowMgr.DeleteWindow(WID_ITEM_PURCHASE);
}

void CGameMode::Zc_ShopSellResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  if (result == 0) ChatNotice(MsgStr(54), kDealColor, true);
  if (result == 1) ChatNotice(MsgStr(57), kRefusalColor, true);
  // Selling also empties the shop lists, which the buy result leaves alone.
  g_session.ClearShopLists();
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  g_windowMgr.DeleteWindow(WID_ITEM_SELL);
}

void CGameMode::Zc_Compass(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t type = in.I32(6);
  MinimapMark mark;
  mark.x = in.I32(10);
  mark.y = in.I32(14);
  const uint8_t id = in.U8(18);
  // The top byte is forced to full whatever the packet holds: 0x0000FF00 becomes 0xFF00FF00.
  mark.color = in.U32(19) | 0xFF000000u;
  if (!in.Ok()) return;
  DebugTrace("PACKET_ZC_COMPASS");
  if (type == kMarkRemove) {
    RemoveCompassMark(id);
    return;
  }
  mark.permanent = type == kMarkPermanent;
  mark.createdMs = plat::TimeMs();
  // Marks are keyed by id, so a second packet with the same id replaces the first mark and its
  // creation time.
  m_compassMarks[id] = mark;
}

void CGameMode::Zc_Illustration(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 16);
  const uint8_t position = in.U8(18);
  if (!in.Ok()) return;
  // The position is an unsigned byte, so 255 is turned into -1 by hand. The name pointer refers to
  // a local text and ends with this handler.
  SendMsg(MM_SET_ILLUSTRATION, reinterpret_cast<intptr_t>(name.c_str()), position == 255 ? -1 : position, 0);
}

// Differs from the short form only in its 64-byte name, which moves the position byte from 18 to
// 66.
void CGameMode::Zc_IllustrationLong(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 64);
  const uint8_t position = in.U8(66);
  if (!in.Ok()) return;
  SendMsg(MM_SET_ILLUSTRATION, reinterpret_cast<intptr_t>(name.c_str()), position == 255 ? -1 : position, 0);
}
