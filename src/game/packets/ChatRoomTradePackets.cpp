// Chat-room and trade packets: room balloons over their owners, the chat-room window and its members, the
// trade request box, the trade window and the session's trade slots.
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UITitleBalloon.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIChatRoomWnd.h"
#include "ui/windows/items/UIExchangeWnd.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The longest chat-room title a balloon or the room window keeps.
constexpr size_t kRoomTitleMax = 60;
// Sizes in bytes on the wire. A member-list entry is a 4-byte role followed by a 24-byte name, 28
// in total; the other name fields read here are 24 bytes as well.
constexpr size_t kMemberEntry = 28, kNameField = 24;
// The role given to someone who walks into the room. The member-list and role-change packets carry
// their own role values instead.
constexpr int kMemberRole = 1;
constexpr uint32_t kDoneColor = 0xFFFF00, kRefusalColor = 0x0000FF;
constexpr uint32_t kEnterColor = 0x808000, kLeaveColor = 0x000080;
// Answer codes of a trade request. ExchangeRequested sends the refusal by itself, and
// ExchangeStarted opens a trade only when the server's result equals the acceptance.
constexpr int kAcceptTrade = 3, kRefuseTrade = 4;

// With make false the window is only looked up, so a handler that closes or leaves a room does not
// open one by doing so. The dynamic_cast turns both a missing window and a window of another class
// into null, so callers must expect null; ToRoom accepts it.
UIChatRoomWnd* RoomWindow(bool make) {
  UIWindow* w = make ? g_windowMgr.MakeWindow(WID_CHAT_ROOM) : g_windowMgr.FindWindow(WID_CHAT_ROOM);
  return dynamic_cast<UIChatRoomWnd*>(w);
}

// Pointers travel to the window as intptr_t, so the caller's object must stay alive for the whole
// call. A null room is skipped, which lets callers pass RoomWindow's result straight in.
void ToRoom(UIWindow* room, int message, intptr_t v1 = 0, intptr_t v2 = 0) {
  if (room) room->SendMsg(nullptr, message, v1, v2, 0, 0);
}

// A room line: "(" name ")" and the notice of the message id.
std::string RoomNotice(int msgId, const std::string& name) { return FormatMsg(MsgStr(msgId), {name}); }

// The room record of an announcement (0x00d7 and 0x00df share the layout); false for a short packet.
bool ReadRoomAnnouncement(const uint8_t* packet, size_t length, uint32_t* owner, ChatRoomTitleInfo* room) {
  // The fields are written before the length check at the end. After a false return they may hold
  // values from a short packet, so the caller must drop both outputs.
  PacketReader in(packet, length);
  *owner = in.U32(4);
  room->roomId = in.I32(8);
  // The cast keeps the sign of the 16-bit field: 0xFFFF arrives as -1, not as 65535.
  room->memberLimit = static_cast<int16_t>(in.U16(12));
  room->memberCount = static_cast<int16_t>(in.U16(14));
  room->type = in.U8(16);
  room->title = in.TextToEnd(17);
  // The announcement carries no password, so the field is emptied rather than left with whatever
  // the caller's record held.
  room->password.clear();
  if (!in.Ok()) return false;
  // The cut never splits a two-byte character.
  room->title.resize(CutToCharBoundary(room->title, kRoomTitleMax).size());
  return true;
}

}  // namespace

// Answer to the player's own request to create a room: 0 opens the room window, 1 and 2 print a
// refusal, and other values end without a notice. The room's title, type and limit are not in this
// packet; they are shown from m_curChatRoom as it stands.
void CGameMode::Zc_AckCreateChatroom(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  // Cleared for refusals as well as for success, since either one answers the request.
  // Zc_ChatroomEnterFail and Zc_ChatroomMemberList clear the same flag.
  m_chatRoomEnterPending = 0;
  if (result == 1 || result == 2) ChatNotice(MsgStr(result == 1 ? 65 : 66), kRefusalColor, true);
  if (result != 0) return;
  ChatNotice(MsgStr(64), kDoneColor, true);
  UIChatRoomWnd* room = RoomWindow(true);
  // The creator is the first and so far the sole member, so the count is set before the record
  // goes to the window. The member list is then emptied before the player is added as owner, or
  // names from an earlier room could stay in it.
  m_curChatRoom.memberCount = 1;
  ToRoom(room, UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&m_curChatRoom));
  ToRoom(room, UIChatRoomWnd::UM_CHATROOM_CLEARMEMBERS);
  ToRoom(room, UIChatRoomWnd::UM_CHATROOM_ADDMEMBER, reinterpret_cast<intptr_t>(g_session.GetCharName()),
         UIChatRoomWnd::kOwnerRole);
}

// Puts or updates the balloon over the room's owner. The owner is recorded even when the actor is
// not in sight, because Zc_ChatroomDestroy and Zc_ChatroomMemberList know only the room id and
// find the actor through this map.
void CGameMode::Zc_ChatroomEntry(const uint8_t* packet, size_t length) {
  uint32_t owner = 0;
  ChatRoomTitleInfo room;
  if (!ReadRoomAnnouncement(packet, length, &owner, &room)) return;
  m_chatRoomOwners[room.roomId] = owner;
  if (CGameActor* actor = FindActor(owner))
    actor->SendMsg(nullptr, AM_ROOM_TITLE, reinterpret_cast<intptr_t>(&room), 0, 0);
}

// Takes the same record as Zc_ChatroomEntry but hands it to the room window instead of to the
// owner's balloon.
void CGameMode::Zc_ChatroomChange(const uint8_t* packet, size_t length) {
  uint32_t owner = 0;
  ChatRoomTitleInfo room;
  if (!ReadRoomAnnouncement(packet, length, &owner, &room)) return;
  m_chatRoomOwners[room.roomId] = owner;
  ToRoom(RoomWindow(true), UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room));
}

void CGameMode::Zc_ChatroomDestroy(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t roomId = in.I32(2);
  if (!in.Ok()) return;
  auto it = m_chatRoomOwners.find(roomId);
  // The balloon is switched off while the map entry still exists, because the owner's id is read
  // from it. An unknown room id skips this step but still reaches the window check below.
  if (it != m_chatRoomOwners.end()) {
    if (CGameActor* actor = FindActor(it->second)) actor->SendMsg(nullptr, AM_ROOM_TITLE_OFF, 0, 0, 0);
    // A destroyed room is announced no more: its owner goes with it.
    m_chatRoomOwners.erase(it);
  }
  const UIChatRoomWnd* room = RoomWindow(false);
  // Rooms of other players end too, so the window closes only when it shows this very room. The
  // change dialog goes with it, as it has no room left to act on.
  if (room && room->GetRoom().roomId == roomId) {
    g_windowMgr.DeleteWindow(WID_CHAT_ROOM);
    g_windowMgr.DeleteWindow(WID_CHAT_ROOM_CHANGE);
  }
}

void CGameMode::Zc_ChatroomEnterFail(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t reason = in.U8(2);
  if (!in.Ok()) return;
  m_chatRoomEnterPending = 0;
  // Reason 3 has no notice.
  static constexpr int kReasonMsgs[] = {67, 7, 68, 0, 55, 432, 433, 434};
  // The reason is an index into the table: 0 gives message 67 and 7 gives message 434. Reasons
  // from 8 up fall outside the table and print nothing.
  if (reason < std::size(kReasonMsgs) && kReasonMsgs[reason] != 0)
    ChatNotice(MsgStr(kReasonMsgs[reason]), kRefusalColor, true);
}

// The server's list of members, which arrives when the player gets into a room. It holds no title,
// type or limit, so those are taken from the balloon over the owner, and the result becomes
// m_curChatRoom.
void CGameMode::Zc_ChatroomMemberList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t roomId = in.I32(4);
  if (!in.Ok()) return;
  m_chatRoomEnterPending = 0;
  const auto owner = m_chatRoomOwners.find(roomId);
  // Two lookups can fail here: the room may have no recorded owner, or the owner's actor may be
  // absent. Both end as a null actor and are handled together.
  CGameActor* actor = owner == m_chatRoomOwners.end() ? nullptr : FindActor(owner->second);
  if (!actor) {
    DebugTrace("chat-room members of room %d: its owner is not in sight", roomId);
    return;
  }
  const auto* balloon = dynamic_cast<const UIChatRoomTitleBalloon*>(actor->m_roomBalloon);
  // The record is copied out of the balloon before the next message switches the balloon off, so
  // nothing below depends on the balloon still being there.
  ChatRoomTitleInfo room = balloon ? balloon->GetRoom() : ChatRoomTitleInfo();
  // The balloon must show the room named in the packet. If it shows another one, it is still
  // switched off but no window is opened with the wrong title.
  const bool entered = balloon && room.roomId == roomId;
  actor->SendMsg(nullptr, AM_ROOM_TITLE_OFF, 0, 0, 0);
  if (!entered) return;
  std::vector<std::pair<std::string, int>> members;
  // Entries start at 8, and a cut-off last entry is left out. With 64 bytes, the entries at 8 and
  // 36 fit, since 36 + 28 = 64, and the loop stops with two members.
  for (size_t at = 8; at + kMemberEntry <= in.Size(); at += kMemberEntry)
    members.emplace_back(in.Text(at + 4, kNameField), in.I32(at));
  UIChatRoomWnd* w = RoomWindow(true);
  ToRoom(w, UIChatRoomWnd::UM_CHATROOM_CLEARMEMBERS);
  // The count of names received replaces the balloon's count, so the window's figure agrees with
  // the list it shows.
  room.memberCount = static_cast<int32_t>(members.size());
  ToRoom(w, UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room));
  for (const auto& [name, role] : members)
    ToRoom(w, UIChatRoomWnd::UM_CHATROOM_ADDMEMBER, reinterpret_cast<intptr_t>(name.c_str()), role);
  // Stored last, so the current room keeps the corrected member count.
  m_curChatRoom = room;
}

void CGameMode::Zc_ChatroomMemberEnter(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t count = in.U16(2);
  const std::string name = in.Text(4, kNameField);
  if (!in.Ok()) return;
  UIChatRoomWnd* w = RoomWindow(true);
  if (!w) return;
  // The packet brings just the new count. The window's own record is copied and sent back with
  // that one field changed, which keeps the title, type and limit.
  ChatRoomTitleInfo room = w->GetRoom();
  room.memberCount = count;
  ToRoom(w, UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room));
  ToRoom(w, UIChatRoomWnd::UM_CHATROOM_ADDMEMBER, reinterpret_cast<intptr_t>(name.c_str()), kMemberRole);
  const std::string line = RoomNotice(179, name);
  g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>(line.c_str()), kEnterColor, 0, 0);
}

void CGameMode::Zc_ChatroomMemberLeave(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t count = in.U16(2);
  const std::string name = in.Text(4, kNameField);
  const uint8_t kind = in.U8(28);
  if (!in.Ok()) return;
  // The player's own name means the player is the one who left or was put out, so the windows
  // close and no line is printed.
  if (name == g_session.GetCharName()) {
    g_windowMgr.DeleteWindow(WID_CHAT_ROOM);
    g_windowMgr.DeleteWindow(WID_CHAT_ROOM_CHANGE);
    return;
  }
  UIChatRoomWnd* w = RoomWindow(false);
  if (!w) {
    DebugTrace("chat-room member %s left a room the player is not in", name.c_str());
    return;
  }
  ChatRoomTitleInfo room = w->GetRoom();
  room.memberCount = count;
  ToRoom(w, UIChatRoomWnd::UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room));
  ToRoom(w, UIChatRoomWnd::UM_CHATROOM_REMOVEMEMBER, reinterpret_cast<intptr_t>(name.c_str()));
  // The member is already removed by now; an unknown kind merely goes without a line. Kind 0
  // prints message 180 and kind 1 prints message 181.
  if (kind > 1) return;
  const std::string line = RoomNotice(kind == 0 ? 180 : 181, name);
  g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>(line.c_str()), kLeaveColor, 0, 0);
}

void CGameMode::Zc_ChatroomRoleChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t role = in.I32(2);
  const std::string name = in.Text(6, kNameField);
  if (!in.Ok()) return;
  ToRoom(RoomWindow(true), UIChatRoomWnd::UM_CHATROOM_SETROLE, reinterpret_cast<intptr_t>(name.c_str()),
         role);
}

// Shared end of both request packets. The shorter one has no character id or level and passes 0
// for both.
void CGameMode::ExchangeRequested(const std::string& name, uint32_t charId, int level) {
  if (g_session.m_isNoTrade) {
    // Refused unseen: the NPC dialogue and shop windows the player has open stay, as the server still
    // holds them open.
    PacketWriter p = MakeRequest(PACKET_CZ_ACK_EXCHANGE_ITEM);
    p.U8(2, kRefuseTrade);
    SendRequest(p);
    return;
  }
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_EXCHANGE_ACCEPT))
    w->SendMsg(nullptr, UIExchangeWnd::UM_EXCHANGE_SETPARTNER, reinterpret_cast<intptr_t>(name.c_str()),
               charId, level, 0);
  // Kept because the start-result packets carry no name: ExchangeStarted reads it from here to
  // label the trade window.
  m_exchangePartnerName = name;
}

void CGameMode::Zc_ExchangeRequest(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, kNameField);
  if (!in.Ok()) return;
  ExchangeRequested(name, 0, 0);
}

void CGameMode::Zc_ExchangeRequest2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, kNameField);
  const uint32_t charId = in.U32(26);
  const uint16_t level = in.U16(30);
  if (!in.Ok()) return;
  ExchangeRequested(name, charId, level);
}

// Shared end of both start-result packets. Results 0, 1, 2 and 4 print a refusal; for example, 4
// gives message 69. The table's zero at index 3 lets acceptance fall through to the code below,
// and from 5 up the result is ignored.
void CGameMode::ExchangeStarted(uint8_t result, uint32_t charId, int level) {
  static constexpr int kRefusalMsgs[] = {70, 71, 72, 0, 69};
  if (result < std::size(kRefusalMsgs) && kRefusalMsgs[result] != 0) {
    ChatNotice(MsgStr(kRefusalMsgs[result]), kRefusalColor, true);
    return;
  }
  if (result != kAcceptTrade) return;
  SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
  m_isExchanging = 1;
  m_exchangeAddPending = 0;
  // Both sides' slots are emptied and an earlier trade window is removed before the new one is
  // made, so nothing from a previous trade shows up in this one.
  g_session.ClearTradeSlots();
  g_session.ClearPartnerTradeSlots();
  g_windowMgr.DeleteWindow(WID_EXCHANGE);
  if (UIWindow* w = g_windowMgr.MakeWindow(WID_EXCHANGE))
    w->SendMsg(nullptr, UIExchangeWnd::UM_EXCHANGE_SETPARTNER,
               reinterpret_cast<intptr_t>(m_exchangePartnerName.c_str()), charId, level, 0);
}

void CGameMode::Zc_ExchangeStartResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  ExchangeStarted(result, 0, 0);
}

void CGameMode::Zc_ExchangeStartResult2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  const uint32_t charId = in.U32(3);
  const uint16_t level = in.U16(7);
  if (!in.Ok()) return;
  ExchangeStarted(result, charId, level);
}

// The partner put something into the trade. An item id of 0 means the amount is money; otherwise
// the amount is the number of pieces. The four slot values sit at 11, 13, 15 and 17.
void CGameMode::Zc_ExchangePartnerItem(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t amount = in.I32(2);
  ItemInfo item;
  const uint16_t itemId = in.U16(6);
  item.m_isIdentified = in.U8(8);
  item.m_isDamaged = in.U8(9);
  item.m_refiningLevel = in.U8(10);
  for (int i = 0; i < 4; ++i) item.m_slot[i] = in.U16(11 + 2 * static_cast<size_t>(i));
  if (!in.Ok()) return;
  if (!m_isExchanging) {
    DebugTrace("trade: the partner's offer of item %u came with no trade open", itemId);
    return;
  }
  // A negative offer makes no sense: the client ends the trade.
  if (amount < 0) SendMsg(MM_REQ_EXCHANGE_CANCEL, 0, 0, 0);
  if (itemId == 0) {
    g_session.SetPartnerTradeMoney(amount);
    return;
  }
  // The partner's item has no place in the player's inventory. It gets -1 rather than 0, because
  // an index of 0 marks a missing item in the inventory lookup.
  item.m_itemIndex = -1;
  item.m_num = amount;
  item.SetItemId(itemId);
  item.SetTypeFromItemId();
  g_session.AddPartnerTradeItem(item);
}

// The server's answer to the player's own offer. The packet does not repeat the amount, so
// m_exchangeAddCount must still hold what was offered when the answer arrives.
void CGameMode::Zc_ExchangeAddItemResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t index = in.U16(2);
  const uint8_t result = in.U8(4);
  if (!in.Ok()) return;
  // Whatever the answer, the next offer may go out.
  m_exchangeAddPending = 0;
  if (!m_isExchanging) {
    DebugTrace("trade: the answer to an offer of index %u came with no trade open", index);
    return;
  }
  if (result == 1) ChatNotice(MsgStr(73), kRefusalColor, true);
  if (result != 0) return;
  if (index == 0) {
    // Index 0 stands for money. With 500 held, 100 already in the trade and 200 offered, the
    // player is left with 300 and the trade shows 300. The 64-bit sums avoid overflow, and the
    // results are held between 0 and INT32_MAX.
    const int64_t money = std::max<int64_t>(static_cast<int64_t>(g_session.m_money) - m_exchangeAddCount, 0);
    g_session.m_money = static_cast<int32_t>(money);
    g_session.RefreshAllWindows();
    const int64_t offered = static_cast<int64_t>(m_exchangeAddCount) + g_session.m_tradeMoney;
    g_session.SetTradeMoney(static_cast<int32_t>(std::min<int64_t>(offered, INT32_MAX)));
    return;
  }
  ItemInfo item = g_session.GetInventoryItem(index);
  if (item.m_itemIndex == 0) {
    DebugTrace("trade: offered index %u is not in the inventory", index);
    return;
  }
  // The item is a copy of the inventory record, so this changes only the trade slot's count: 3
  // pieces offered out of a stack of 10 show as 3.
  item.m_num = m_exchangeAddCount;
  g_session.AddTradeItem(item);
}

void CGameMode::Zc_ExchangeConfirm(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t side = in.U8(2);
  if (!in.Ok()) return;
  UIWindow* w = g_windowMgr.FindWindow(WID_EXCHANGE);
  // Side 0 locks the player's half and side 1 the partner's. Other values are dropped here so that
  // the choice below cannot take them for the partner.
  if (!w || side > 1) return;
  w->SendMsg(nullptr, side == 0 ? UIExchangeWnd::UM_EXCHANGE_MYLOCK : UIExchangeWnd::UM_EXCHANGE_PARTNERLOCK,
             0, 0, 0, 0);
}

void CGameMode::Zc_ExchangeCancelled(const uint8_t*, size_t) {
  m_exchangeAddPending = 0;
  SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  g_windowMgr.DeleteWindow(WID_EXCHANGE);
  m_isExchanging = 0;
  // The trade flag is already down and the window gone when the offered items and money go back to
  // the player.
  g_session.RestoreTradeItemsAndRefresh();
  ChatNotice(MsgStr(74), kRefusalColor, true);
}

void CGameMode::Zc_ExchangeResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  m_exchangeAddPending = 0;  // the trade is over: an offer left unanswered must not hold back the next trade
  g_windowMgr.DeleteWindow(WID_EXCHANGE);
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  if (result == 0) ChatNotice(MsgStr(75), kDoneColor);
  // Only a failed trade gives the offers back here. Zc_ExchangeEnd and Zc_ExchangeCancelled are
  // the other places in this file that lower the trade flag.
  if (result == 1) {
    m_isExchanging = 0;
    g_session.RestoreTradeItemsAndRefresh();
    ChatNotice(MsgStr(76), kRefusalColor);
  }
}

void CGameMode::Zc_ExchangeEnd(const uint8_t*, size_t) {
  m_isExchanging = 0;
  m_exchangeAddPending = 0;
  g_session.RestoreTradeItems();
}
