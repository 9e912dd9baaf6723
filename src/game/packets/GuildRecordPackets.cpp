// Guild record packets: the guild's summary and the player's rights, the member list with the members'
// online state, look and position, the position titles and rights, the expelled members, the guild skills,
// the emblem, the notice, guild chat and the members' minimap marks.
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "game/packets/SocialLines.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <string>

namespace {

// Each size must match the offsets its reader uses. A member ends with a 24-byte name at offset
// 80, which makes 104; a position is four 32-bit values, which makes 16.
constexpr size_t kMemberEntry = 104, kPositionsEntry = 12, kTitleEntry = 28, kPositionEntry = 16;
constexpr size_t kChangedEntry = 40, kBanEntry = 88, kSkillEntry = 37;
constexpr uint32_t kGuildNoticeColor = 0x80FFFF, kGuildChatColor = 0xB4FFB4;
constexpr int kGuildChatKind = 4;
constexpr size_t kNoticeSubjectMax = 59, kNoticeTextMax = 119, kGuildChatMax = 2051;
constexpr int32_t kFirstGuildSkill = 10000, kLastGuildSkill = 10015;

// The number of fixed-size entries from offset to the packet's end.
size_t EntryCount(size_t length, size_t offset, size_t entry) {
  // A remainder is dropped: 220 bytes from offset 4 with entries of 104 give 216 / 104 = 2. A
  // length at or below the offset gives 0 where the subtraction would wrap.
  return length > offset ? (length - offset) / entry : 0;
}

// All offsets are relative to the entry's start, so the list and the single-member packet can
// share this. A short read shows only in the reader's Ok(), which the caller must test where the
// length has not already bounded the entry.
GuildMemberInfo ReadMember(PacketReader& in, size_t at) {
  GuildMemberInfo m;
  m.m_aid = in.U32(at);
  m.m_gid = in.U32(at + 4);
  m.m_hairStyle = static_cast<int16_t>(in.U16(at + 8));
  m.m_hairColor = static_cast<int16_t>(in.U16(at + 10));
  m.m_sex = static_cast<int16_t>(in.U16(at + 12));
  m.m_job = static_cast<int16_t>(in.U16(at + 14));
  m.m_level = static_cast<int16_t>(in.U16(at + 16));
  m.m_contributedExp = in.I32(at + 18);
  m.m_online = in.I32(at + 22);
  m.m_positionId = in.I32(at + 26);
  m.m_memo = in.Text(at + 30, 50);
  m.m_name = in.Text(at + 80, 24);
  return m;
}

GuildPositionInfo ReadPosition(PacketReader& in, size_t at) {
  GuildPositionInfo p;
  p.m_positionId = in.I32(at);
  const uint32_t rights = in.U32(at + 4);
  p.m_index = in.I32(at + 8);
  p.m_tax = in.I32(at + 12);
  // Bit 0 is the right to invite and bit 4 the right to expel: 0x11 grants both, 0x10 only
  // expelling. The other bits are ignored. The title is not part of these 16 bytes, so the caller
  // fills it in.
  p.m_canInvite = static_cast<int32_t>(rights & 1);
  p.m_canExpel = static_cast<int32_t>((rights >> 4) & 1);
  return p;
}

std::string CutAt(std::string text, size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// Map names compared without their extension, so that "x.gat" names the map "x".
std::string MapStem(const std::string& name) {
  // The last dot counts, so "a.b.gat" becomes "a.b", and a name without a dot is returned whole.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void CGameMode::Zc_GuildInfo(const uint8_t* packet, size_t length) {
  // The character name goes along with the raw packet, and when the packet is not applied the
  // windows are left as they are.
  if (!g_guildInfo.ApplyInfoPacket(packet, length, g_session.GetCharName())) return;
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildRightsWord(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t value = in.I32(2);
  if (!in.Ok()) return;
  g_guildInfo.m_menuFlags = value;
}

void CGameMode::Zc_MyGuildInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t guildId = in.I32(2), version = in.I32(6);
  const uint32_t rights = in.U32(10);
  const uint8_t master = in.U8(14);
  if (!in.Ok()) return;
  g_guildInfo.m_guildId = guildId;
  // These are the same two bits that ReadPosition takes from a position's rights, so both places
  // must change together.
  g_guildInfo.m_canInvite = static_cast<int32_t>(rights & 1);
  g_guildInfo.m_canExpel = static_cast<int32_t>((rights >> 4) & 1);
  g_guildInfo.m_isMaster = master;
  // Kept for the player placed at the next map entry, before the server sends this again.
  g_playerGuildId = guildId;
  g_playerEmblemVersion = version;
  // Ids below 1 are stored above but are not passed on to the actor on the map.
  if (guildId >= 1)
    if (CGameActor* player = LocalPlayerActor()) player->SetGuild(guildId, version);
}

void CGameMode::Zc_GuildEmblem(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t guildId = in.I32(4), version = in.I32(8);
  if (!in.Ok()) return;
  // The Ok() test has to come first: reading up to byte 11 proves that length is at least 12, so
  // length - 12 cannot wrap. The file is saved for any guild, and before SetGuild, so that the new
  // version is on disk when the own actor is told of it.
  g_session.SaveEmblemFile(packet + 12, length - 12, guildId, version);
  if (guildId != g_guildInfo.m_guildId) return;
  g_playerEmblemVersion = version;
  if (CGameActor* player = LocalPlayerActor()) player->SetGuild(guildId, version);
  if (UIWindow* info = g_windowMgr.FindWindow(WID_GUILD_INFO)) info->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

void CGameMode::Zc_GuildMemberList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const size_t n = EntryCount(length, 4, kMemberEntry);
  g_guildInfo.m_memberCount = static_cast<int32_t>(n);
  g_guildInfo.ClearMembers();
  for (size_t i = 0; i < n; ++i) g_guildInfo.AddMember(ReadMember(in, 4 + i * kMemberEntry));
  // The shares are worked out once, after the last member is in, because the list is rebuilt from
  // empty and is incomplete until then.
  g_guildInfo.RecalcMemberShares();
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildMemberAdded(const uint8_t* packet, size_t length) {
  // Before the member page has been requested the newcomer is skipped, as a later full list
  // replaces the members anyway.
  if (!g_guildInfo.m_requestedPages[kGuildPageMembers]) return;
  PacketReader in(packet, length);
  // This packet holds one member straight after the two-byte id; the list packet has its entries
  // from byte 4.
  const GuildMemberInfo member = ReadMember(in, 2);
  if (!in.Ok()) return;
  g_guildInfo.AddMember(member);
  g_guildInfo.RecalcMemberShares();
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildMemberPositions(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  for (size_t i = 0, n = EntryCount(length, 4, kPositionsEntry); i < n; ++i) {
    const size_t at = 4 + i * kPositionsEntry;
    // An entry is 12 bytes: account id, character id and new position. EntryCount keeps each read
    // inside the packet, so no Ok() test is needed.
    g_guildInfo.SetMemberPosition(in.U32(at), in.U32(at + 4), in.I32(at + 8));
  }
}

void CGameMode::Zc_GuildMemberOnline(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2), gid = in.U32(6);
  const int32_t online = in.I32(10);
  if (!in.Ok()) return;
  // Both online packets arrive here and agree up to byte 13, so the id at the start tells whether
  // the look fields follow. They get their own Ok() test before anything is stored.
  if (in.U16(0) == PACKET_ZC_GUILD_MEMBER_ONLINE2) {
    const auto sex = static_cast<int16_t>(in.U16(14)), hairStyle = static_cast<int16_t>(in.U16(16)),
               hairColor = static_cast<int16_t>(in.U16(18));
    if (!in.Ok()) return;
    g_guildInfo.UpdateMemberLook(aid, online, gid, sex, hairStyle, hairColor);
  } else {
    g_guildInfo.SetMemberOnline(aid, online);
  }
  // The name is looked up by character id, while the member record is updated by account id. If
  // the name is not known yet, the notice is queued with the character id and the state in place
  // of being shown without a name.
  const ActorNameRecord& record = LookupNameThrottled(gid);
  if (!record.name.empty())
    SendMsg(MM_GUILD_MEMBER_LOGIN_NOTICE, reinterpret_cast<intptr_t>(record.name.c_str()), online, 0);
  else
    QueueGuildNotice(gid, online);
  // A member who went offline also loses the cell set by Zc_GuildMemberPos, which uses the same
  // account id.
  if (online == 0) SendMsg(MM_ACTOR_CELL_REMOVE2, aid, 0, 0);
}

void CGameMode::Zc_GuildMemberOnline2(const uint8_t* packet, size_t length) {
  Zc_GuildMemberOnline(packet, length);
}

void CGameMode::Zc_GuildPositionTitles(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  for (size_t i = 0, n = EntryCount(length, 4, kTitleEntry); i < n; ++i) {
    const size_t at = 4 + i * kTitleEntry;
    // Titles are kept by position id apart from m_positions, so they can arrive before the
    // positions they belong to.
    g_guildInfo.SetPositionTitle(in.I32(at), in.Text(at + 4, 24));
  }
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildPositionList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  g_guildInfo.m_positions.clear();
  for (size_t i = 0, n = EntryCount(length, 4, kPositionEntry); i < n; ++i) {
    GuildPositionInfo position = ReadPosition(in, 4 + i * kPositionEntry);
    // This packet has no titles, so each one comes from those stored by Zc_GuildPositionTitles or
    // Zc_GuildPositionsChanged.
    position.m_title = g_guildInfo.PositionTitle(position.m_positionId);
    g_guildInfo.m_positions.push_back(position);
  }
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildPositionsChanged(const uint8_t* packet, size_t length) {
  if (!g_guildInfo.m_requestedPages[kGuildPagePositions]) return;
  PacketReader in(packet, length);
  for (size_t i = 0, n = EntryCount(length, 4, kChangedEntry); i < n; ++i) {
    const size_t at = 4 + i * kChangedEntry;
    GuildPositionInfo position = ReadPosition(in, at);
    position.m_title = in.Text(at + 16, 24);
    // The title is stored in both places: in the position itself, and by id, so that a later
    // Zc_GuildPositionList, which rebuilds the positions, finds the new title and not the old one.
    g_guildInfo.SetPositionTitle(position.m_positionId, position.m_title);
    g_guildInfo.UpdatePositionInfo(position);
  }
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildBanList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  g_guildInfo.m_bans.clear();
  for (size_t i = 0, n = EntryCount(length, 4, kBanEntry); i < n; ++i) {
    const size_t at = 4 + i * kBanEntry;
    // The fields are already in the record's order: name, account, reason. The list was emptied
    // above, so the packet replaces the earlier bans.
    g_guildInfo.KeepBan({in.Text(at, 24), in.Text(at + 24, 24), in.Text(at + 48, 40)});
  }
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildSkillList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int points = in.U16(4);
  // The test stands before the clear, so a packet too short to hold the points leaves the old
  // skills in place.
  if (!in.Ok()) return;
  g_session.m_guildSkills.clear();
  for (size_t i = 0, n = EntryCount(length, 6, kSkillEntry); i < n; ++i) {
    const size_t at = 6 + i * kSkillEntry;
    SkillInfo skill;
    skill.m_isValid = 1;
    skill.m_skillId = in.U16(at);
    skill.m_targetKind = in.U32(at + 2);
    skill.m_level = static_cast<int16_t>(in.U16(at + 6));
    skill.m_spCost = static_cast<int16_t>(in.U16(at + 8));
    // The flag is the last byte of the 37-byte entry. Bytes 10 to 35 are not read; the skill's id
    // name is looked up from its number.
    skill.m_upgradable = in.U8(at + 36);
    skill.m_idName = GetSkillIdName(skill.m_skillId);
    // Ids 10000 to 10015 are accepted, both ends included. An entry outside is dropped alone and
    // the rest of the list is still read.
    if (skill.m_skillId >= kFirstGuildSkill && skill.m_skillId <= kLastGuildSkill)
      g_session.UpdateGuildSkill(skill);
    else
      DebugTrace("guild skill list: skill id %d is no guild skill; dropped", skill.m_skillId);
  }
  g_session.m_guildSkillPoints = points;
  g_session.RefreshAllWindows();
  if (UIWindow* skills = g_windowMgr.FindWindow(WID_GUILD_SKILL))
    skills->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

void CGameMode::Zc_GuildNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // The limit is one below the field's 60 bytes, so a subject that fills the whole field loses its
  // last byte.
  const std::string subject = CutAt(in.Text(2, 60), kNoticeSubjectMax);
  const std::string text = CutAt(in.Text(62, 120), kNoticeTextMax);
  if (!in.Ok()) return;
  g_guildInfo.m_noticeSubject = subject;
  g_guildInfo.m_notice = text;
  // The notice is stored before this setting is looked at; the setting decides only whether it is
  // also printed in the chat.
  if (g_session.m_isShowLogInOut != 1) return;
  if (!subject.empty()) social::Line("[ " + subject + " ]", kGuildNoticeColor);
  if (!text.empty()) social::Line("[ " + text + " ]", kGuildNoticeColor);
}

void CGameMode::Zc_GuildChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string text = CutAt(in.TextToEnd(4), kGuildChatMax);
  // With m_isNoTalkMsg2 set the text is neither shown nor written to the chat log.
  if (!in.Ok() || g_session.m_isNoTalkMsg2) return;
  social::Line(text, kGuildChatColor, kGuildChatKind);
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}

void CGameMode::Zc_GuildMemberPos(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int x = static_cast<int16_t>(in.U16(6)), y = static_cast<int16_t>(in.U16(8));
  // The own account is left out, so only other members get a cell from this packet.
  if (!in.Ok() || aid == g_session.m_accountId) return;
  SendMsg(MM_ACTOR_CELL_SET2, aid, x, y);
}

void CGameMode::Zc_GuildMemberMap(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(6);
  const std::string map = in.Text(10, 16);
  if (!in.Ok()) return;
  // On the same map nothing is sent, and the member's cell stays as Zc_GuildMemberPos last set it.
  const bool elsewhere = MapStem(map) != MapStem(g_session.m_curMap);
  if (elsewhere) SendMsg(MM_ACTOR_CELL_REMOVE2, aid, 0, 0);
}

// The packet is accepted and has no effect; the same holds for the handler below.
void CGameMode::Zc_GuildIgnored0158(const uint8_t*, size_t) {}

void CGameMode::Zc_GuildIgnored0164(const uint8_t*, size_t) {}
