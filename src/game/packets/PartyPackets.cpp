// Party, MVP and boss notices: the party list and its members' records, HP and minimap marks, invitations,
// party chat and options, and the MVP and boss-monster lines.
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/packets/SocialLines.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "session/SocialState.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <string>

using social::Line;
using social::Msg;
using social::ShowChat;

namespace {

// Keeps the party records in g_session in step with the server and reports party, MVP and boss
// news in chat. The full list replaces the stored members; single-member packets then update or
// remove one of them, after which the party window is refreshed. Minimap marks go to the mode as
// messages, health goes to the actor and the group window, and sharing options live in
// g_socialState. Later packets rely on the stored records: leaving looks a member up by name and
// pickups by account id.
constexpr uint32_t kDoneColor = 0xFFFF00, kRefusalColor = 0x0000FF, kOptionColor = 0x00FFFF;
constexpr uint32_t kOwnPartyChatColor = 0x00C8FF, kPartyChatColor = 0xC8C8FF, kWhite = 0xFFFFFF;
constexpr int kOptionKind = 11, kPartyChatKind = 3, kPickupKind = 8;
// The header is 4 bytes plus the 24-byte party name. An entry is id 4, name 24, map 16, role 1 and
// state 1, 46 in all, matching the offsets read in Zc_PartyMemberList.
constexpr size_t kListHeader = 28, kListEntry = 46, kPartyChatMax = 259;
constexpr int kMemberHpMessage = 6, kMemberHpValue = 34;
constexpr int kMvpEffect = 68;

// A map name as the party rules compare it: longer than four characters, its three-letter extension goes
// (the dot stays), so "x.gat" and "x.rsw" match.
std::string MapStem(std::string name) {
  if (name.size() > 4) name.resize(name.size() - 3);
  return name;
}

// The party record of a 0x0104 or 0x01e9 packet, with the party name it carries.
bool ReadMemberInfo(const uint8_t* packet, size_t length, PartyMemberInfo* member, std::string* partyName) {
  PacketReader in(packet, length);
  member->m_aid = in.U32(2);
  member->m_role = in.I32(6);
  member->m_state = in.U8(14);
  *partyName = in.Text(15, 24);
  member->m_characterName = in.Text(39, 24);
  member->m_mapName = in.Text(63, 16);
  member->m_isValid = 1;
  // The fields are filled even when the packet is too short, so a caller must drop both outputs
  // when this is false.
  return in.Ok();
}

}  // namespace

void CGameMode::Zc_PartyCreateResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  ShowChat();
  switch (result) {
    case 0:
      Line(MsgStr(77), kDoneColor);
      // Only a successful creation opens the group window; the refusals just write their line.
      g_windowMgr.MakeWindow(WID_MESSENGER_GROUP);
      break;
    case 1:
      Line(MsgStr(78), kRefusalColor);
      break;
    case 2:
      Line(MsgStr(79), kRefusalColor);
      break;
    case 3:
      Line(MsgStr(1387), kRefusalColor);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_PartyMemberList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // The total length is read as signed: a length below the header gives no entries.
  const int total = static_cast<int16_t>(in.U16(2));
  const std::string name = in.Text(4, 24);
  // The name ends at byte 28, so past this check the packet holds the whole header and length -
  // kListHeader below cannot wrap around.
  if (!in.Ok()) return;
  // The list is a full replacement: members absent from this packet must not survive from the
  // previous one.
  g_session.ClearPartyList();
  g_session.m_partyName = name;
  if (total == static_cast<int>(kListHeader)) return;
  // Entries beyond the bytes that arrived are not read, whatever the length field claims.
  const int claimed = (total - static_cast<int>(kListHeader)) / static_cast<int>(kListEntry);
  const int present = static_cast<int>((length - kListHeader) / kListEntry);
  if (claimed > present) DebugTrace("party list: %d members claimed, %d present", claimed, present);
  // A total of 120 claims (120 - 28) / 46 = 2 members; if only one arrived, one is read. A
  // negative total gives a count of zero or less, so the loop does not run.
  const int count = claimed < present ? claimed : present;
  for (int i = 0; i < count; ++i) {
    const size_t at = kListHeader + static_cast<size_t>(i) * kListEntry;
    PartyMemberInfo member;
    member.m_isValid = 1;
    member.m_aid = in.U32(at);
    member.m_characterName = in.Text(at + 4, 24);
    member.m_mapName = in.Text(at + 28, 16);
    member.m_role = in.U8(at + 44);
    member.m_state = in.U8(at + 45);
    if (!in.Ok()) break;
    // Role 0 marks the leader. The flag is only raised here, for the player's own entry, and never
    // lowered.
    if (member.m_aid == g_session.m_accountId && member.m_role == 0) g_session.m_isPartyLeader = 1;
    g_session.UpdatePartyMember(member);
  }
  g_session.RefreshPartyWindow();
}

void CGameMode::Zc_PartyInviteResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24);
  // Two packets share this handler and differ in the width of the result: 32 bits for
  // PACKET_ZC_PARTY_INVITE_RESULT2, one byte otherwise. The packet number in the first two bytes
  // decides.
  const int32_t result = in.U16(0) == PACKET_ZC_PARTY_INVITE_RESULT2 ? in.I32(26) : in.U8(26);
  if (!in.Ok()) return;
  ShowChat();
  switch (result) {
    case 0:
      Line(MsgStr(80), kRefusalColor);
      break;
    case 1:
      Line(MsgStr(81), kRefusalColor);
      break;
    case 2:
      Line(MsgStr(82), kDoneColor);
      break;
    case 3:
      Line(MsgStr(83), kRefusalColor);
      break;
    case 4:
      Line(MsgStr(608), kRefusalColor);
      break;
    case 5:
      Line(MsgStr(1324), kRefusalColor);
      break;
    case 7:
      Line(MsgStr(71), kRefusalColor);
      break;
    case 8:
      // The only result whose message is given the invited name. A result without a case, such as
      // 6, writes nothing.
      Line(Msg(1388, name.c_str()), kRefusalColor);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_PartyInvitation(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t partyId = in.U32(2);
  const std::string name = in.Text(6, 24);
  if (!in.Ok()) return;
  // The name is stored before the box opens because the message carries a pointer to it. Pointing
  // into the session rather than at the local copy keeps the text in place after this handler
  // returns.
  g_session.m_partyName = name;
  if (UIWindow* box = g_windowMgr.MakeWindow(WID_JOIN_PARTY_ACCEPT))
    box->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_PARTY_INVITE, partyId,
                 reinterpret_cast<intptr_t>(g_session.m_partyName.c_str()), 0, 0);
}

void CGameMode::Zc_GroupinfoChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t option = in.I32(2);
  if (!in.Ok()) return;
  // Stored before the refresh message, so an open settings window can pick up the new value.
  g_socialState.m_partyExpShare = option;
  if (UIWindow* settings = g_windowMgr.FindWindow(WID_PARTY_SETTING))
    settings->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  ShowChat();
  // Options 0 and 1 share one pattern and differ in the last part, 287 or 288. Option 2 has a
  // message of its own, and other values write no line.
  if (option == 0 || option == 1)
    Line(social::Format("%s - %s : %s", MsgStr(291), MsgStr(292), MsgStr(option == 0 ? 287 : 288)),
         kOptionColor, kOptionKind);
  else if (option == 2)
    Line(MsgStr(373), kOptionColor, kOptionKind);
}

void CGameMode::Zc_PartyMemberInfo(const uint8_t* packet, size_t length) {
  PartyMemberInfo member;
  std::string partyName;
  if (!ReadMemberInfo(packet, length, &member, &partyName)) return;
  g_session.m_partyName = partyName;
  if (member.m_aid != g_session.m_accountId) {
    // Another member's minimap mark goes when the state is 1 or the map differs. With m_curMap
    // "prontera", ".rsw" is appended and the stem becomes "prontera.", which equals that of
    // "prontera.gat".
    if (member.m_state == 1 || MapStem(member.m_mapName) != MapStem(std::string(g_session.m_curMap) + ".rsw"))
      SendMsg(MM_MEMBER_MARK_REMOVE, member.m_aid, 0, 0);
  } else if (member.m_role == 0) {
    g_session.m_isPartyLeader = 1;
  }
  // The record is stored before the window is refreshed so that the refresh sees the new state.
  g_session.UpdatePartyMember(member);
  g_session.RefreshPartyWindow();
}

// The longer form of the member packet: the same 79 bytes followed by two sharing flags. It stores
// the flags as booleans and leaves the rest to Zc_PartyMemberInfo, which works because the shared
// offsets are the same.
void CGameMode::Zc_PartyMemberInfo2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t pickup = in.U8(79), share = in.U8(80);
  if (!in.Ok()) return;
  g_socialState.m_partyItemShare = share != 0;
  g_socialState.m_partyItemPickupShare = pickup != 0;
  Zc_PartyMemberInfo(packet, length);
}

void CGameMode::Zc_PartyMemberLeft(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(6, 24);
  const uint8_t reason = in.U8(30);
  if (!in.Ok()) return;
  // The mark is keyed by account id but the packet has only a name, so the lookup must run before
  // the record is removed in the next step.
  SendMsg(MM_MEMBER_MARK_REMOVE, g_session.GetPartyMemberAidByName(name), 0, 0);
  // Other reasons leave the member's record in the list, although the mark is already gone.
  if (reason == 0 || reason == 1) g_session.RemovePartyMemberByName(name);
  // When the name is the player's own, the whole party ends on this client: all records and marks
  // go, along with the settings and memorial windows.
  if (name == g_session.GetCharName()) {
    g_session.ClearPartyList();
    ShowChat();
    Line(MsgStr(84), kDoneColor);
    g_windowMgr.DeleteWindow(WID_PARTY_SETTING);
    SendMsg(MM_MEMBER_MARK_CLEAR, 0, 0, 0);
    if (g_windowMgr.FindWindow(WID_MEMORIAL_DUN)) g_windowMgr.DeleteWindow(WID_MEMORIAL_DUN);
  }
  g_session.RefreshPartyWindow();
}

void CGameMode::Zc_PartyMemberHp(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int hp = static_cast<int16_t>(in.U16(6)), maxHp = static_cast<int16_t>(in.U16(8));
  if (!in.Ok()) return;
  // The player's mercenary can appear under this packet too, and its health is not a member's. The
  // test against 0 keeps an absent mercenary from matching an id of 0.
  if (g_session.m_mercId != 0 && aid == static_cast<uint32_t>(g_session.m_mercId)) return;
  if (m_world)
    if (CGameActor* actor = m_world->GetActorByAid(aid)) actor->SendMsg(nullptr, AM_HP_GAUGE, hp, maxHp, 0);
  // The group window is told even when the member has no actor in the world, so its bars also
  // cover members out of sight.
  if (UIWindow* group = g_windowMgr.FindWindow(WID_MESSENGER_GROUP))
    group->SendMsg(nullptr, kMemberHpMessage, kMemberHpValue, aid, hp, maxHp);
}

void CGameMode::Zc_PartyMemberPos(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int x = static_cast<int16_t>(in.U16(6)), y = static_cast<int16_t>(in.U16(8));
  if (!in.Ok()) return;
  SendMsg(MM_MEMBER_MARK_SET, aid, x, y);
}

void CGameMode::Zc_PartyChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t sender = in.U32(4);
  std::string text = in.TextToEnd(8);
  if (!in.Ok()) return;
  // The line's buffer holds 259 bytes and its terminator: a longer text is cut there.
  if (text.size() > kPartyChatMax) text.resize(kPartyChatMax);
  // The player's own words get their own colour and are spoken by the local player's actor. Only
  // words from others call ShowChat first.
  if (sender == g_session.m_accountId) {
    Line(text, kOwnPartyChatColor, kPartyChatKind);
    if (CGameActor* player = LocalPlayerActor())
      player->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  } else {
    ShowChat();
    Line(text, kPartyChatColor, kPartyChatKind);
    // The line above is written in any case; a sender without an actor here just does not speak
    // it.
    if (m_world)
      if (CGameActor* actor = m_world->GetActorByAid(sender))
        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  }
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}

void CGameMode::Zc_PartyItemPickup(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  ItemInfo item;
  item.m_itemType = in.U8(21);
  item.m_location = in.U16(19);
  item.SetItemId(in.U16(6));
  // The four slots are 16-bit values at 11, 13, 15 and 17, ending just before the location at 19.
  for (int i = 0; i < 4; ++i) item.m_slot[i] = in.U16(11 + 2 * static_cast<size_t>(i));
  item.m_isIdentified = in.U8(8);
  item.m_isDamaged = in.U8(9);
  item.m_refiningLevel = in.U8(10);
  // The player's own pickups are not announced here.
  if (!in.Ok() || aid == g_session.m_accountId) return;
  const PartyMemberInfo member = g_session.GetPartyMemberByAid(aid);
  // An id that is not in the party gives a record that is not valid, and no line is written
  // because there is no name to show.
  if (!member.m_isValid) return;
  Line(Msg(1276, member.m_characterName.c_str(), item.GetDisplayName().c_str()), kDoneColor, kPickupKind);
}

void CGameMode::Zc_PartyInviteRefusal(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t refuse = in.U8(2);
  if (!in.Ok()) return;
  // Any nonzero flag counts as refusing invitations and gives 1325; zero gives 1326.
  Line(MsgStr(refuse ? 1325 : 1326), kNoticeColor);
}

void CGameMode::Zc_MessageById(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int msgId = in.U16(2);
  if (!in.Ok()) return;
  // Two messages are shown in the refusal colour; all others are white.
  const uint32_t color = msgId == 1221 || msgId == 1222 ? kRefusalColor : kWhite;
  ShowChat();
  Line(MsgStr(msgId), color);
  AddBattleLine(MsgStr(msgId), color);
}

void CGameMode::Zc_BossInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t kind = in.U8(2);
  const int32_t x = in.I32(3), y = in.I32(7);
  const int hours = in.U16(11), minutes = in.U16(13);
  const std::string name = in.Text(19, 51);
  if (!in.Ok()) return;
  // Any earlier boss position is forgotten first, so kinds 0 and 3 and unknown kinds leave none.
  // Only 1 and 2 store a new one.
  m_bossX = m_bossY = -1;
  std::string text;
  switch (kind) {
    case 0:
      ShowChat();
      Line(MsgStr(1223), kWhite);
      AddBattleLine(MsgStr(1223), kWhite);
      return;
    case 1:
      // Kind 1 only moves the stored position and writes nothing, while kind 2 also announces the
      // boss.
      m_bossX = x, m_bossY = y;
      return;
    case 2:
      m_bossX = x, m_bossY = y;
      text = Msg(1225, name.c_str());
      break;
    case 3:
      // With exactly one minute left the text is 1261, which takes only the name. Two hours and
      // five minutes use 1224 with 2 and 5.
      text = hours == 0 && minutes == 1 ? Msg(1261, name.c_str()) : Msg(1224, name.c_str(), hours, minutes);
      break;
    default:
      return;
  }
  ShowChat();
  Line(text, kWhite);
  AddBattleLine(text.c_str(), kWhite);
}

void CGameMode::Zc_MvpItem(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int itemId = in.U16(2);
  if (!in.Ok()) return;
  ItemInfo item;
  item.SetItemId(itemId);
  ShowChat();
  // The item name stands between two message halves, so both 143 and 144 must be kept for the
  // sentence to read whole.
  Line(std::string(MsgStr(143)) + item.GetDisplayName() + MsgStr(144), kDoneColor);
}

void CGameMode::Zc_MvpExp(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t exp = in.U32(2);
  if (!in.Ok()) return;
  ShowChat();
  Line(social::Format("%s%d%s", MsgStr(145), static_cast<int>(exp), MsgStr(146)), kDoneColor);
}

void CGameMode::Zc_MvpEffect(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  if (!in.Ok()) return;
  // The effect is shown on the actor alone, so an id without an actor does nothing.
  if (CGameActor* actor = FindActor(aid)) actor->SendMsg(nullptr, AM_MVP_EFFECT, kMvpEffect, 0, 0);
}

// The packet's number is the whole news, so no field is read and the bytes are ignored.
void CGameMode::Zc_MvpItemOverweight(const uint8_t*, size_t) {
  ShowChat();
  Line(MsgStr(147), kRefusalColor);
}
