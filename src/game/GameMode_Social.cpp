// Game mode: chat-room, party, guild, friend and family requests.
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/Clock.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <cstring>
#include <utility>

namespace {

// How long an unanswered enter request blocks the next one.
constexpr uint32_t kChatRoomEnterMs = 1000;
constexpr uint32_t kNoticeColour = 0x6E96FF;
constexpr uint32_t kGuildLoginColour = 0xFFFF00;

// A name request with a value: id; value uint32; name in a 24-byte field (at most 23 bytes and the NUL).
void SendName(uint16_t id, const char* name, uint32_t value) {
  SendNameRequest(id, {{4, value}}, name, kNameField - 1);
}

// A guild text: with the language flag on, the charset tag and the text cut to leave room for it.
void PutGuildText(PacketWriter& p, size_t offset, size_t plainMax, size_t taggedMax, const char* text) {
  // Both the flag and the language object are needed; otherwise the text goes out untagged with
  // the larger limit.
  if (g_languageFlag && g_language) {
    const char* tag = g_language->GetCharsetTag(true);
    const size_t tagLength = std::strlen(tag);
    // The tag is written whole, and taggedMax limits the text behind it alone. The callers' limits
    // differ by 3 (59 and 56, 119 and 116, 39 and 36), so a tag of up to 3 bytes keeps the sum
    // within the plain limit.
    p.Bytes(offset, tag, tagLength);
    PutRequestText(p, offset + tagLength, taggedMax, text);
  } else {
    PutRequestText(p, offset, plainMax, text);
  }
}

// The refusal of a guild name holding '#': service 12's own message table gives message 1124 this meaning,
// while the other services' tables hold a billing text under that number.
const char* NumberSignRefusal() { return MsgStr(1124); }

}  // namespace

// Checks the local conditions of a social request, such as being party leader or guild master, and
// then sends it or hands it to a helper below. It returns 0 for sent, refused and unknown messages
// alike; a refusal shows at most a notice. Depending on the message, an argument is a number, a
// text pointer or the address of a ChatRoomInfo or GuildMemberRef, which has to stay valid during
// the call.
intptr_t CGameMode::OnSocialMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  const auto v1 = static_cast<int32_t>(val1), v2 = static_cast<int32_t>(val2),
             v3 = static_cast<int32_t>(val3);
  // These are 32-bit copies for packet fields; pointers are taken from val1 to val3, which keep
  // their full width.
  const auto u1 = static_cast<uint32_t>(v1), u2 = static_cast<uint32_t>(v2), u3 = static_cast<uint32_t>(v3);
  switch (message) {
    case MM_REQ_CREATE_CHATROOM:
      SendChatRoom(PACKET_CZ_CREATE_CHATROOM, reinterpret_cast<const ChatRoomInfo*>(val1));
      return 0;
    case MM_REQ_CHANGE_CHATROOM:
      // A room can be changed only while its window is open.
      if (g_windowMgr.FindWindow(WID_CHAT_ROOM))
        SendChatRoom(PACKET_CZ_CHANGE_CHATROOM, reinterpret_cast<const ChatRoomInfo*>(val1));
      return 0;
    case MM_REQ_ENTER_CHATROOM: {
      const uint32_t now = plat::TimeMs();
      // A pending request expires after more than 1000 ms. If one went out at 5000 and is still
      // pending, a second at 5400 or 6000 is dropped and one at 6001 passes. The unsigned
      // subtraction stays correct when the clock wraps.
      if (now - m_lastChatRoomEnterTime > kChatRoomEnterMs) m_chatRoomEnterPending = 0;
      if (g_windowMgr.FindWindow(WID_CHAT_ROOM) || m_chatRoomEnterPending) return 0;
      // Set before sending, so a second click finds the request pending.
      m_chatRoomEnterPending = 1;
      m_lastChatRoomEnterTime = now;
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_ENTER_ROOM);
      p.U32(2, u1);
      PutRequestText(p, 6, 8, reinterpret_cast<const char*>(val2));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_00E0:
      SendName(PACKET_CZ_REQ_ROLE_CHANGE, TextArg(val1), u2);
      return 0;
    case MM_REQ_00E2:
      SendNameRequest(PACKET_CZ_REQ_EXPEL_MEMBER, TextArg(val1));
      return 0;
    case MM_REQ_LEAVE_CHATROOM:
      if (g_windowMgr.FindWindow(WID_CHAT_ROOM)) SendFields(PACKET_CZ_EXIT_ROOM, {});
      return 0;
    case MM_OPEN_PARTY_CREATE:
      OpenPartyCreate(TextArg(val1));
      return 0;
    case MM_REQ_CREATE_PARTY: {
      PacketWriter p = MakeRequest(PACKET_CZ_MAKE_GROUP2);
      // The name comes from the session, where OpenPartyCreate left it, and val1 is not read. At
      // most 23 bytes from offset 2 leave byte 25 free before the options at 26.
      PutRequestText(p, 2, kNameField - 1, g_session.m_newPartyName.c_str());
      p.U8(26, static_cast<uint8_t>(v2));
      p.U8(27, static_cast<uint8_t>(v3));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_PARTY_INVITE:
      // The field holds 24 bytes including the NUL: a name of 23 bytes passes, while one of 24 is
      // refused with a box instead of being cut to a different name.
      if (std::strlen(TextArg(val1)) >= kNameField) {
        BoxNotice(MsgStr(531));
        return 0;
      }
      SendNameRequest(PACKET_CZ_PARTY_JOIN_REQ, TextArg(val1));
      return 0;
    case MM_REPLY_PARTY_INVITE: {
      PacketWriter p = MakeRequest(PACKET_CZ_PARTY_JOIN_REQ_ACK);
      p.U32(2, u1);
      p.U8(6, v2 ? 1 : 0);
      // The local side acts before the reply goes out: accepting opens the group window, refusing
      // clears the party name.
      if (v2)
        g_windowMgr.MakeWindow(WID_MESSENGER_GROUP);
      else
        g_session.m_partyName.clear();
      SendRequest(p);
      return 0;
    }
    case MM_REQ_LEAVE_PARTY:
      SendFields(PACKET_CZ_REQ_LEAVE_GROUP, {});
      return 0;
    case MM_REQ_EXPEL_PARTY_MEMBER: {
      // Without party leadership the request is dropped with no notice.
      if (!g_session.m_isPartyLeader) return 0;
      // The caller supplies just the name, but the packet also carries the account id, so that is
      // looked up among the party members.
      const PartyMemberInfo member = g_session.GetPartyMemberByName(TextArg(val1));
      SendName(PACKET_CZ_REQ_EXPEL_GROUP_MEMBER, TextArg(val1), member.m_aid);
      return 0;
    }
    case MM_REQ_CHANGE_PARTY_OPTIONS:
      SendFields(PACKET_CZ_CHANGE_GROUPEXPOPTION, {{4, u1}});
      return 0;
    case MM_REQ_01E7:
      SendFields(PACKET_CZ_REQ_01E7, {});
      return 0;
    case MM_MEMBER_MARK_SET:
      // A mark that finds no room is left out, yet the flag is still synchronised so that it
      // follows the map. The colour is taken from the party member when the mark is set.
      if (HasRoomFor(m_memberMarks, u1, kMaxMemberMarks))
        m_memberMarks[u1] = MinimapMark{v2, v3, g_session.GetPartyMemberByAid(u1).m_color};
      SyncMemberMarkFlag(u1);
      return 0;
    case MM_MEMBER_MARK_REMOVE:
      // Erased first, so the synchronisation runs against the map without this mark.
      m_memberMarks.erase(u1);
      SyncMemberMarkFlag(u1);
      return 0;
    case MM_MEMBER_MARK_CLEAR: {
      // The marks move to a local map so that the member is already empty while the flags are
      // synchronised, and the ids are still there to walk through. The explicit clear is needed
      // because a moved-from container is not guaranteed to be empty.
      const auto marks = std::move(m_memberMarks);
      m_memberMarks.clear();
      for (const auto& [aid, mark] : marks) SyncMemberMarkFlag(aid);
      return 0;
    }
    case MM_REQ_GUILD_014D:
      SendFields(PACKET_CZ_REQ_GUILD_MENUINTERFACE, {});
      return 0;
    case MM_REQ_GUILD_INFO:
      SendFields(PACKET_CZ_REQ_GUILD_MENU, {{4, u1}});
      return 0;
    case MM_REQ_GUILD_0151:
      // Guild id 0 means no guild, so there is no emblem to ask for.
      if (v1 == 0) return 0;
      // The id leaves the queue even when emblems are switched off and no request follows.
      std::erase(m_emblemQueue, u1);
      if (g_session.m_isGuildEmblemOn) SendFields(PACKET_CZ_REQ_GUILD_EMBLEM_IMG, {{4, u1}});
      return 0;
    case MM_REQ_GUILD_0157:
      SendFields(PACKET_CZ_REQ_0157, {{4, u1}});
      return 0;
    case MM_REQ_GUILD_0153: {
      const auto* data = reinterpret_cast<const uint8_t*>(val1);
      // The sign test must come before the size test: -1 as a size_t plus 4 wraps round to 3 and
      // would pass the limit.
      if (!g_guildInfo.m_isMaster || !data || v2 < 0 || 4 + static_cast<size_t>(v2) > kMaxListRequest)
        return 0;
      PacketWriter p = MakeVariableRequest(PACKET_CZ_REGISTER_GUILD_EMBLEM_IMG, 4 + static_cast<size_t>(v2));
      p.Bytes(4, data, static_cast<size_t>(v2));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_GUILD_POSITIONS:
    case MM_REQ_GUILD_POSITION_INFO:
      if (g_guildInfo.m_isMaster) SendGuildList(message == MM_REQ_GUILD_POSITIONS);
      return 0;
    case MM_REQ_GUILD_015D: {
      if (!g_guildInfo.m_isMaster) return 0;
      // The typed name must equal the guild's name exactly, as a confirmation before the guild is
      // dissolved.
      if (g_guildInfo.m_name != TextArg(val1)) {
        ChatNotice(MsgStr(366), kRefusalColour);
        return 0;
      }
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_DISORGANIZE_GUILD);
      PutRequestText(p, 2, 39, TextArg(val1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_GUILD_0159:
      SendGuildReason(PACKET_CZ_REQ_LEAVE_GUILD, g_guildInfo.m_guildId, g_session.m_accountId,
                      g_session.m_charId, TextArg(val1));
      return 0;
    case MM_REQ_GUILD_015B: {
      const auto* member = reinterpret_cast<const GuildMemberRef*>(val1);
      // Expelling takes the master or a member whose position grants that right; others are
      // refused silently.
      if (!member || !(g_guildInfo.m_isMaster || g_guildInfo.m_canExpel)) return 0;
      SendGuildReason(PACKET_CZ_REQ_BAN_GUILD, member->guildId, member->aid, member->gid, TextArg(val2));
      return 0;
    }
    case MM_REQ_CREATE_GUILD:
      CreateGuild(TextArg(val1));
      return 0;
    case MM_REQ_016B:
      SendFields(PACKET_CZ_JOIN_GUILD, {{4, u1}, {4, u2}});
      return 0;
    case MM_REQ_0168:
      // The caller supplies the target's id; the requester's account and character ids come from
      // the session.
      SendFields(PACKET_CZ_REQ_JOIN_GUILD, {{4, u1}, {4, g_session.m_accountId}, {4, g_session.m_charId}});
      return 0;
    case MM_REQ_016E: {
      PacketWriter p = MakeRequest(PACKET_CZ_GUILD_NOTICE);
      p.U32(2, u1);
      // The two texts have fields of 60 and 120 bytes: 6 + 60 = 66 is where the second starts. The
      // limits 59 and 119 leave the last byte of each free.
      PutGuildText(p, 6, 59, 56, TextArg(val2));
      PutGuildText(p, 66, 119, 116, TextArg(val3));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_0170:
      SendFields(PACKET_CZ_REQ_ALLY_GUILD, {{4, u1}, {4, g_session.m_accountId}, {4, g_session.m_charId}});
      return 0;
    case MM_REQ_0172:
      SendFields(PACKET_CZ_ALLY_GUILD, {{4, u1}, {4, u2}});
      return 0;
    case MM_REQ_0183:
      SendFields(PACKET_CZ_REQ_DELETE_RELATED_GUILD, {{4, u1}, {4, u2}});
      return 0;
    case MM_GUILD_MEMBER_LOGIN_NOTICE: {
      // Shown only when the setting is exactly 1, and only for the states 0 and 1.
      if (g_session.m_isShowLogInOut != 1 || (v2 != 0 && v2 != 1)) return 0;
      // State 1 picks message 485 and state 0 picks 486; the member's name is filled into the
      // text.
      const std::string line = FormatMsg(MsgStr(v2 == 1 ? 485 : 486), {TextArg(val1)});
      ChatNotice(line.c_str(), kGuildLoginColour);
      return 0;
    }
    case MM_REQ_01DF:
      SendFields(PACKET_CZ_REQ_ACCOUNTNAME, {{4, u1}});
      return 0;
    case MM_REQ_01E3:
    case MM_REQ_01F7:
      // Both answers share one layout. The requester's ids are the ones this mode has kept, so
      // val1 is not read and val2 alone carries the answer.
      SendFields(
          message == MM_REQ_01E3 ? PACKET_CZ_PROPOSAL_ANSWER : PACKET_CZ_ADOPTION_ANSWER,
          {{4, static_cast<uint32_t>(m_requesterAid)}, {4, static_cast<uint32_t>(m_requesterGid)}, {4, u2}});
      return 0;
    case MM_REQ_0208:
      // Accepting opens the group window and sends it command 149 before the answer goes out. If
      // no window can be made, the answer is still sent.
      if (v3) {
        if (UIWindow* group = g_windowMgr.MakeWindow(WID_MESSENGER_GROUP))
          group->SendMsg(nullptr, UM_COMMAND, 149, 1, 0, 0);
      }
      SendFields(PACKET_CZ_ACK_REQ_ADD_FRIENDS, {{4, u1}, {4, u2}, {4, u3}});
      return 0;
    case MM_REQ_0203:
      SendFields(PACKET_CZ_REQ_DELETE_FRIENDS, {{4, u1}, {4, u2}});
      return 0;
    case MM_REQ_01F9:
      SendFields(PACKET_CZ_REQ_ADOPTION, {{4, u1}});
      return 0;
    default:
      return 0;
  }
}

// Sends a create or change request, depending on the id, and records the room as the current one.
// Null info does nothing; a null title or password counts as empty.
void CGameMode::SendChatRoom(uint16_t id, const ChatRoomInfo* info) {
  if (!info) return;
  const char* title = info->title ? info->title : "";
  const char* password = info->password ? info->password : "";
  // The room is recorded as asked for, before the server replies. The cuts below apply to the
  // packet and not to this record.
  m_curChatRoom.title = title;
  m_curChatRoom.password = password;
  m_curChatRoom.type = info->publicFlag;
  m_curChatRoom.memberCount = info->value2;
  m_curChatRoom.memberLimit = info->memberLimit;
  m_curChatRoom.roomId = info->roomId;
  // The length field is 16 bits: a longer title is cut where it still fits.
  const size_t n = CutToCharBoundary(title, 0xFFFF - 15).size();
  // The head takes 15 bytes: id 2, length 2, limit 2, type 1, password 8. The title follows
  // without a terminator, its end given by the length field. The longest title is 65535 - 15 =
  // 65520 bytes.
  PacketWriter p = MakeVariableRequest(id, 15 + n);
  p.U16(4, static_cast<uint16_t>(info->memberLimit));
  p.U8(6, static_cast<uint8_t>(info->publicFlag));
  PutRequestText(p, 7, 8, password);
  p.Bytes(15, title, n);
  SendRequest(p);
}

void CGameMode::OpenPartyCreate(const char* name) {
  // The map test comes first, so a player who is already in a party still gets the notice on such
  // a map; elsewhere an existing party ends the call silently.
  if (g_session.m_isNoPartyMap) {
    ChatNotice(MsgStr(1387), kNoticeColour);
    return;
  }
  if (g_session.GetPartyMemberCount() > 0) return;
  if (std::strlen(name) >= kNameField) {
    BoxNotice(MsgStr(531));
    return;
  }
  // Deleting the window first makes the setting window start afresh if it was open.
  g_windowMgr.DeleteWindow(WID_PARTY_SETTING);
  g_windowMgr.MakeWindow(WID_PARTY_SETTING);
  // Kept for MM_REQ_CREATE_PARTY, which reads the name from here when the player confirms.
  g_session.m_newPartyName = name;
}

void CGameMode::CreateGuild(const char* name) {
  const size_t length = std::strlen(name);
  // A full-width space is the byte pair 0xA1 0xA1. The casts matter because a signed char holding
  // 0xA1 is -95 and would not equal 0xA1.
  auto fullWidthSpaceAt = [name](size_t at) {
    return static_cast<uint8_t>(name[at]) == 0xA1 && static_cast<uint8_t>(name[at + 1]) == 0xA1;
  };
  // The length test must come first: for shorter names length - 2 would wrap round. Only the first
  // and last two bytes are looked at, so a full-width space inside the name passes.
  if (length >= 2 && (fullWidthSpaceAt(0) || fullWidthSpaceAt(length - 2))) {
    ChatNotice("Can NOT use space in Guild Name !!", kNoticeColour);
    return;
  }
  // The '#' rule applies to service type 12 alone, and its refusal text has the right meaning only
  // in that service's table.
  if (g_serviceType == 12 && std::strchr(name, '#')) {
    BoxNotice(NumberSignRefusal());
    return;
  }
  // A name of 24 bytes or more would not fit the field with its NUL, so it is refused and not cut.
  if (length >= kNameField) {
    BoxNotice(MsgStr(531));
    return;
  }
  SendName(PACKET_CZ_REQ_MAKE_GUILD, name, g_session.m_charId);
}

void CGameMode::SendGuildList(bool positions) {
  // Entry sizes follow the writes below: three 32-bit values make 12 bytes, and four of them plus
  // a 24-byte title make 40. Changing a layout means changing its size here too.
  const size_t entry = positions ? 12 : 40;
  const size_t n =
      positions ? g_guildInfo.m_pendingMemberPositions.size() : g_guildInfo.m_pendingPositions.size();
  // A list that is too long is not sent, and its edits stay pending. An empty list passes and goes
  // out as the bare 4-byte head; three member positions make 4 + 12 * 3 = 40 bytes.
  if (4 + entry * n > kMaxListRequest) return;
  PacketWriter p = MakeVariableRequest(
      positions ? PACKET_CZ_REQ_CHANGE_MEMBERPOS : PACKET_CZ_REG_CHANGE_GUILD_POSITIONINFO, 4 + entry * n);
  size_t at = 4;
  if (positions) {
    for (const auto& [aid, edit] : g_guildInfo.m_pendingMemberPositions) {
      p.U32(at, edit.m_aid);
      p.U32(at + 4, edit.m_gid);
      p.U32(at + 8, static_cast<uint32_t>(edit.m_positionId));
      at += entry;
    }
    // The packet already holds copies, so the edits can be dropped; a later call would otherwise
    // send them again. Nothing here restores them if the server refuses.
    g_guildInfo.m_pendingMemberPositions.clear();
  } else {
    for (const auto& [id, position] : g_guildInfo.m_pendingPositions) {
      p.U32(at, static_cast<uint32_t>(position.m_positionId));
      // The rights share one value: invite is 0x01, expel is 0x10, and both together are 0x11.
      p.U32(at + 4, (position.m_canInvite ? 0x01u : 0u) | (position.m_canExpel ? 0x10u : 0u));
      p.U32(at + 8, static_cast<uint32_t>(position.m_index));
      p.U32(at + 12, static_cast<uint32_t>(position.m_tax));
      // The title starts 16 bytes into the entry, and 23 bytes of text leave the last of the 40
      // free.
      PutRequestText(p, at + 16, kNameField - 1, position.m_title.c_str());
      at += entry;
    }
    g_guildInfo.m_pendingPositions.clear();
  }
  SendRequest(p);
}

// Serves both leaving and expelling: the first passes the player's own ids, the second those of
// the chosen member.
void CGameMode::SendGuildReason(uint16_t id, int32_t guildId, uint32_t aid, uint32_t gid,
                                const char* reason) {
  PacketWriter p = MakeRequest(id);
  p.U32(2, static_cast<uint32_t>(guildId));
  p.U32(6, aid);
  p.U32(10, gid);
  // The reason starts behind the three ids, at 2 + 3 * 4 = 14.
  PutGuildText(p, 14, 39, 36, reason);
  SendRequest(p);
}
