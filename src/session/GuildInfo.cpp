// The character's guild: figures, members, positions, relations, bans and pending edits.
#include "session/GuildInfo.h"

#include "app/ServerCaps.h"
#include "platform/LittleEndian.h"
#include "session/SessionServices.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <cstring>

// One global object holds the guild state, filled from the info packet and by row-wise edits. Rows
// are found by linear search on their ids or names, and adding a known row replaces it. Some edits
// notify the guild windows at once, while AddMember, AddRelation, SetPositionTitle and
// ApplyInfoPacket only store. Members carry their position's title, looked up by id, so titles set
// after the members reach them through RecalcMemberShares or SetMemberPosition.
CGuildInfo g_guildInfo;

namespace {

void RefreshGuildWnds() {
  // Relies on the guild window ids being consecutive: an id placed between these two is notified
  // as well.
  for (int id = WID_GUILD_INFO; id <= WID_GUILD_RELATION; ++id) NotifySessionWindow(id, UM_REFRESH);
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(plat::ReadLe32(p)); }

// Text up to its first zero byte, at most width bytes.
std::string ReadText(const uint8_t* p, size_t width) {
  // The search stops at width, so a field filled to its last byte needs no terminator: 24 non-zero
  // bytes give 24 characters.
  const void* zero = std::memchr(p, 0, width);
  size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : width;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

void CGuildInfo::Reset() {
  m_guildId = m_emblemVersion = m_canInvite = m_canExpel = m_isMaster = 0;
  for (int32_t& page : m_requestedPages) page = 0;
  m_menuFlags = -1;
  m_name.clear();
  m_masterName.clear();
  m_noticeSubject.clear();
  m_notice.clear();
  m_manageLand.clear();
  m_level = m_memberCount = m_maxMembers = m_averageLevel = m_exp = 0;
  m_point = m_honor = m_virtue = 0;
  m_positions.clear();
  m_members.clear();
  m_relations.clear();
  m_bans.clear();
  m_otherGuilds.clear();
  m_positionTitles.clear();
  m_pendingMemberPositions.clear();
  m_pendingPositions.clear();
}

// Turns contributed experience into percentages of the members' total: 30 and 10 sum to 40 and
// give 75 and 25. A zero total gives 0 for everyone instead of dividing by zero. A change to the
// member list leaves the shares as they were until this runs again.
void CGuildInfo::RecalcMemberShares() {
  double sum = 0.0;
  for (const auto& m : m_members) sum += m.m_contributedExp;
  for (auto& m : m_members)
    m.m_share = sum != 0.0 ? static_cast<float>(m.m_contributedExp * 100.0 / sum) : 0.0f;
  for (auto& m : m_members) m.m_positionTitle = PositionTitle(m.m_positionId);
}

void CGuildInfo::SetMemberOnline(uint32_t aid, int32_t online) {
  for (auto& m : m_members) {
    if (m.m_aid == aid) {
      m.m_online = online;
      RefreshGuildWnds();
      return;
    }
  }
}

// The row is found by gid alone; an unknown gid changes nothing and sends no refresh.
void CGuildInfo::UpdateMemberLook(uint32_t, int32_t online, uint32_t gid, int16_t sex, int16_t hairStyle,
                                  int16_t hairColor) {
  for (auto& m : m_members) {
    if (m.m_gid == gid) {
      m.m_online = online;
      m.m_sex = sex;
      m.m_hairStyle = hairStyle;
      m.m_hairColor = hairColor;
      RefreshGuildWnds();
      return;
    }
  }
}

void CGuildInfo::SetMemberPosition(uint32_t aid, uint32_t gid, int32_t positionId) {
  for (auto& m : m_members) {
    if (m.m_aid == aid && m.m_gid == gid) {
      m.m_positionId = positionId;
      m.m_positionTitle = PositionTitle(positionId);
      RefreshGuildWnds();
      return;
    }
  }
}

bool CGuildInfo::RemoveMemberByName(const std::string& name) {
  for (auto it = m_members.begin(); it != m_members.end(); ++it) {
    if (it->m_name == name) {
      // The erase invalidates the iterator, so the loop must end here.
      m_members.erase(it);
      RefreshGuildWnds();
      return true;
    }
  }
  return false;
}

void CGuildInfo::AddMember(const GuildMemberInfo& member) {
  for (GuildMemberInfo& m : m_members)
    if (m.m_aid == member.m_aid && m.m_gid == member.m_gid) {
      m = member;
      return;
    }
  // The cap applies to new rows only: a full list still accepts updates above, but drops a new
  // member silently.
  if (m_members.size() < ServerCap(kMaxMembers)) m_members.push_back(member);
}

void CGuildInfo::AddBan(const GuildBanInfo& ban) {
  KeepBan(ban);
  RefreshGuildWnds();
}

// Stores without notifying, so several bans can be kept without a refresh for each; AddBan adds
// the refresh. A ban is the same only if both character and account name match.
void CGuildInfo::KeepBan(const GuildBanInfo& ban) {
  auto same = std::find_if(m_bans.begin(), m_bans.end(), [&ban](const GuildBanInfo& b) {
    return b.m_charName == ban.m_charName && b.m_accountName == ban.m_accountName;
  });
  if (same != m_bans.end())
    *same = ban;
  else if (m_bans.size() < ServerCap(kMaxBans))
    m_bans.push_back(ban);
}

const std::string& CGuildInfo::PositionTitle(int32_t positionId) const {
  static const std::string kNone;
  // find, unlike operator[], adds no entry for an unknown id. The returned reference points into
  // the map or to the static empty text.
  const auto it = m_positionTitles.find(positionId);
  return it != m_positionTitles.end() ? it->second : kNone;
}

void CGuildInfo::SetPositionTitle(int32_t positionId, const std::string& title) {
  // The second test lets a known position be retitled when the map is full.
  if (m_positionTitles.size() < ServerCap(kMaxPositionTitles) || m_positionTitles.contains(positionId))
    m_positionTitles[positionId] = title;
}

void CGuildInfo::AddRelation(const GuildRelationInfo& relation) {
  for (GuildRelationInfo& r : m_relations)
    if (r.m_guildId == relation.m_guildId && r.m_kind == relation.m_kind) {
      r = relation;
      return;
    }
  if (m_relations.size() < ServerCap(kMaxRelations)) m_relations.push_back(relation);
}

// Replaces a known position only; an unknown id is ignored, not added.
void CGuildInfo::UpdatePositionInfo(const GuildPositionInfo& position) {
  for (auto& p : m_positions) {
    if (p.m_positionId == position.m_positionId) {
      p = position;
      return;
    }
  }
}

void CGuildInfo::RemoveRelation(int32_t guildId, int32_t kind) {
  for (auto it = m_relations.begin(); it != m_relations.end(); ++it) {
    if (it->m_guildId == guildId && it->m_kind == kind) {
      m_relations.erase(it);
      RefreshGuildWnds();
      return;
    }
  }
}

int CGuildInfo::CountRelations(int32_t kind) const {
  int count = 0;
  for (const auto& r : m_relations) count += r.m_kind == kind ? 1 : 0;
  return count;
}

bool CGuildInfo::ApplyInfoPacket(const uint8_t* p, size_t length, const std::string& ownCharName) {
  // The last fixed field ends at 94 + 16 = 110, so this check covers the reads below, and a
  // refused packet changes nothing.
  if (!p || length < 110) return false;
  m_guildId = ReadI32(p + 2);
  m_level = ReadI32(p + 6);
  m_memberCount = ReadI32(p + 10);
  m_maxMembers = ReadI32(p + 14);
  m_averageLevel = ReadI32(p + 18);
  m_exp = ReadI32(p + 22);
  // +26 (the experience the next level needs) and +110 of the extended form (the guild's money) are not
  // shown.
  m_point = ReadI32(p + 30);
  m_honor = ReadI32(p + 34);
  m_virtue = ReadI32(p + 38);
  m_emblemVersion = ReadI32(p + 42);
  m_name = ReadText(p + 46, 24);
  m_masterName = ReadText(p + 70, 24);
  m_manageLand = ReadText(p + 94, 16);
  // Only the extended form, 110 + 4 bytes or more, sets this; a shorter packet leaves the earlier
  // value.
  if (length >= 114) m_infoMemberCount = m_memberCount;
  // Needs m_masterName from this packet, so it must follow the read above.
  m_isMaster = ownCharName == m_masterName ? 1 : 0;
  return true;
}
