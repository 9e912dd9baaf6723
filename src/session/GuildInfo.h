// The character's guild: figures, members, positions, relations, bans and pending edits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

struct GuildMemberInfo {
  uint32_t m_aid = 0;
  uint32_t m_gid = 0;
  std::string m_name;
  int32_t m_hairStyle = 0;
  int32_t m_hairColor = 0;
  int32_t m_job = 0;
  int32_t m_sex = 0;
  int32_t m_positionId = 0;
  std::string m_positionTitle;
  int32_t m_level = 0;
  std::string m_memo;
  float m_share = 0.0f;
  int32_t m_contributedExp = 0;
  int32_t m_online = 0;
};

struct GuildPositionInfo {
  int32_t m_index = 0;
  int32_t m_positionId = 0;
  std::string m_title;
  int32_t m_canInvite = 0;
  int32_t m_canExpel = 0;
  int32_t m_tax = 0;
};

struct GuildRelationInfo {
  int32_t m_guildId = 0;
  int32_t m_kind = 0;
  std::string m_guildName;
};

struct GuildBanInfo {
  std::string m_charName;
  std::string m_accountName;
  std::string m_reason;
};

// The pages of guild data a guild tab asks the server for; the relations come with the information page.
enum GuildDataPage {
  kGuildPageInfo = 0,
  kGuildPageMembers,
  kGuildPagePositions,
  kGuildPageSkills,
  kGuildPageBans
};

struct GuildMemberPositionEdit {
  uint32_t m_aid = 0;
  uint32_t m_gid = 0;
  int32_t m_positionId = 0;
};

class CGuildInfo {
 public:
  CGuildInfo() { Reset(); }

  void Reset();
  void ClearMembers() { m_members.clear(); }
  // The lists the packets add to, one entry or a whole list at a time, hold at most their caps, far above a
  // guild's size: an entry past the cap is not kept.
  static constexpr size_t kMaxMembers = 512, kMaxRelations = 256, kMaxBans = 256;
  // A guild names a couple of dozen positions; the member tab's drop-down lists one row per title.
  static constexpr size_t kMaxPositionTitles = 256;
  // Replaces the member of the same account and character, else appends the member.
  void AddMember(const GuildMemberInfo& member);
  void RecalcMemberShares();
  void SetMemberOnline(uint32_t aid, int32_t online);
  void UpdateMemberLook(uint32_t aid, int32_t online, uint32_t gid, int16_t sex, int16_t hairStyle,
                        int16_t hairColor);
  void SetMemberPosition(uint32_t aid, uint32_t gid, int32_t positionId);
  bool RemoveMemberByName(const std::string& name);
  // Replaces the ban of the same character and account, else appends the ban; AddBan refreshes the guild
  // windows, KeepBan (for the list of bans) does not.
  void AddBan(const GuildBanInfo& ban);
  void KeepBan(const GuildBanInfo& ban);
  // The title of a position id, empty when none was named; a lookup adds nothing.
  const std::string& PositionTitle(int32_t positionId) const;
  // Replaces the title of the id, else adds it while there is room.
  void SetPositionTitle(int32_t positionId, const std::string& title);
  void UpdatePositionInfo(const GuildPositionInfo& position);
  // Replaces the relation with the same guild and kind, else appends the relation.
  void AddRelation(const GuildRelationInfo& relation);
  void RemoveRelation(int32_t guildId, int32_t kind);
  int CountRelations(int32_t kind) const;
  // Guild information packet (110 bytes basic, 114 extended); false and no
  // change when the packet is shorter than the basic form.
  bool ApplyInfoPacket(const uint8_t* packet, size_t length, const std::string& ownCharName);

  std::string m_name;
  std::string m_masterName;
  std::string m_noticeSubject;
  std::string m_notice;
  int32_t m_level = 0;
  int32_t m_memberCount = 0;
  int32_t m_infoMemberCount = 0;
  int32_t m_maxMembers = 0;
  int32_t m_averageLevel = 0;
  std::string m_manageLand;
  int32_t m_exp = 0;
  int32_t m_point = 0;
  int32_t m_honor = 0;
  int32_t m_virtue = 0;
  int32_t m_menuFlags = -1;  // the server's guild menu mask: which tabs open; -1 until it came
  int32_t m_guildId = 0;
  int32_t m_emblemVersion = 0;
  int32_t m_canInvite = 0;
  int32_t m_canExpel = 0;
  int32_t m_isMaster = 0;
  // Set when a guild tab asked for that page (GuildDataPage): additions and changes to a list that arrive
  // before its page was asked for are dropped.
  int32_t m_requestedPages[5] = {};
  std::list<GuildPositionInfo> m_positions;
  std::list<GuildMemberInfo> m_members;
  std::list<GuildRelationInfo> m_relations;
  std::list<GuildBanInfo> m_bans;
  std::list<CGuildInfo> m_otherGuilds;
  std::map<int32_t, std::string> m_positionTitles;
  std::map<uint32_t, GuildMemberPositionEdit> m_pendingMemberPositions;
  std::map<int32_t, GuildPositionInfo> m_pendingPositions;
};

extern CGuildInfo g_guildInfo;
