// The zone side's party, guild and friend packets: the writers of every party, MVP, boss, guild, friend,
// family, PvP, ranking and manner-point packet, and one sample packet of each id for scripted plays and
// seeds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// A party member as the list and the member record carry it.
struct PartyMember {
  uint32_t aid = 0;
  std::string name, map;
  uint8_t role = 1;   // 0 leader
  uint8_t state = 0;  // 1 not connected
};

// A guild member entry (104 bytes).
struct GuildMember {
  uint32_t aid = 0, gid = 0;
  int16_t hairStyle = 1, hairColor = 0, sex = 0, job = 0, level = 1;
  uint32_t exp = 0, online = 1, positionId = 0;
  std::string memo, name;
};

// A guild position entry (16 bytes; 40 with its title).
struct GuildPosition {
  uint32_t positionId = 0, rights = 0, index = 0, tax = 0;
  std::string title;
};

namespace reply {
// Party, MVP and boss notices.
std::vector<uint8_t> PartyCreateResult(uint8_t result);  // 0x00fa
std::vector<uint8_t> PartyMemberList(const std::string& party,
                                     const std::vector<PartyMember>& members);      // 0x00fb
std::vector<uint8_t> PartyInviteResult(const std::string& name, uint8_t result);    // 0x00fd
std::vector<uint8_t> PartyInviteResult2(const std::string& name, uint32_t result);  // 0x02c5
std::vector<uint8_t> PartyInvitation(uint32_t partyId, const std::string& party,
                                     bool second = false);  // 0x00fe/0x02c6
std::vector<uint8_t> GroupinfoChange(uint32_t option);      // 0x0101
// 0x0104, or 0x01e9 with the two item options when withItems.
std::vector<uint8_t> PartyMemberInfo(const std::string& party, const PartyMember& m, bool withItems = false,
                                     uint8_t pickup = 0, uint8_t share = 0);
std::vector<uint8_t> PartyMemberLeft(uint32_t aid, const std::string& name, uint8_t reason);  // 0x0105
std::vector<uint8_t> PartyMemberHp(uint32_t aid, int16_t hp, int16_t maxHp);                  // 0x0106
std::vector<uint8_t> PartyMemberPos(uint32_t aid, int16_t x, int16_t y);                      // 0x0107
std::vector<uint8_t> PartyChat(uint32_t aid, const std::string& text);                        // 0x0109
std::vector<uint8_t> PartyItemPickup(uint32_t aid, uint16_t itemId, uint8_t type);            // 0x02b8
std::vector<uint8_t> PartyInviteRefusal(uint8_t refuse);                                      // 0x02c9
std::vector<uint8_t> MessageById(uint16_t msg);                                               // 0x0291
std::vector<uint8_t> BossInfo(uint8_t kind, uint32_t x, uint32_t y, uint16_t hours, uint16_t minutes,
                              const std::string& name);  // 0x0293
std::vector<uint8_t> MvpItem(uint16_t itemId);           // 0x010a
std::vector<uint8_t> MvpExp(uint32_t exp);               // 0x010b
std::vector<uint8_t> MvpEffect(uint32_t aid);            // 0x010c
std::vector<uint8_t> MvpItemOverweight();                // 0x010d
// Guild summary, money result and partner name.
struct GuildSummary {
  uint32_t guildId = 0, level = 1, members = 0, maxMembers = 16, averageLevel = 1, exp = 0, nextExp = 100,
           tax = 0, emblemVersion = 0;
  int32_t tendencyX = 0, tendencyY = 0;
  std::string name, master, territory;
};
std::vector<uint8_t> GuildInfo(const GuildSummary& g, bool longer = false);  // 0x0150, 0x01b6 when longer
std::vector<uint8_t> GuildMoneyResult(uint8_t result);                       // 0x01b8
std::vector<uint8_t> PartnerName(const std::string& name);                   // 0x01e6
// Guild records.
std::vector<uint8_t> GuildRightsWord(uint32_t value);  // 0x014e
std::vector<uint8_t> MyGuildInfo(uint32_t guildId, uint32_t version, uint32_t rights,
                                 uint8_t master);  // 0x016c
std::vector<uint8_t> GuildEmblem(uint32_t guildId, uint32_t version,
                                 const std::vector<uint8_t>& file);             // 0x0152
std::vector<uint8_t> GuildMemberList(const std::vector<GuildMember>& members);  // 0x0154
std::vector<uint8_t> GuildMemberAdded(const GuildMember& member);               // 0x0182
// 0x0156: account id, character id, position id of each member.
std::vector<uint8_t> GuildMemberPositions(const std::vector<std::vector<uint32_t>>& entries);
std::vector<uint8_t> GuildMemberOnline(uint32_t aid, uint32_t gid, uint32_t online);  // 0x016d
std::vector<uint8_t> GuildMemberOnline2(uint32_t aid, uint32_t gid, uint32_t online, int16_t sex,
                                        int16_t hairStyle,
                                        int16_t hairColor);                               // 0x01f2
std::vector<uint8_t> GuildPositionTitles(const std::vector<GuildPosition>& positions);    // 0x0166
std::vector<uint8_t> GuildPositionList(const std::vector<GuildPosition>& positions);      // 0x0160
std::vector<uint8_t> GuildPositionsChanged(const std::vector<GuildPosition>& positions);  // 0x0174
// 0x0163: character name, account name, reason of each expelled member.
std::vector<uint8_t> GuildBanList(const std::vector<std::vector<std::string>>& bans);
// 0x0162: the points and each skill's id, level and upgradable flag.
struct GuildSkill {
  uint16_t id = 0;
  int16_t level = 0;
  uint8_t upgradable = 0;
};
std::vector<uint8_t> GuildSkillList(uint16_t points, const std::vector<GuildSkill>& skills);
std::vector<uint8_t> GuildNotice(const std::string& subject, const std::string& text);  // 0x016f
std::vector<uint8_t> GuildChat(const std::string& text);                                // 0x017f
std::vector<uint8_t> GuildMemberPos(uint32_t aid, int16_t x, int16_t y);                // 0x01eb
std::vector<uint8_t> GuildMemberMap(uint32_t aid, const std::string& map);              // 0x01ec
std::vector<uint8_t> GuildIgnored(uint16_t id);                                         // 0x0158, 0x0164
// Guild membership and relations.
std::vector<uint8_t> GuildCreateResult(uint8_t result);                                    // 0x0167
std::vector<uint8_t> GuildInvitation(uint32_t guildId, const std::string& name);           // 0x016a
std::vector<uint8_t> GuildInviteResult(uint8_t result);                                    // 0x0169
std::vector<uint8_t> GuildMemberLeft(const std::string& name, const std::string& reason);  // 0x015a
std::vector<uint8_t> GuildMemberExpelled(const std::string& name, const std::string& reason,
                                         const std::string& account);                // 0x015c
std::vector<uint8_t> GuildDisbandResult(uint32_t result);                            // 0x015e
std::vector<uint8_t> GuildDisbandReason(const std::string& reason);                  // 0x015f
std::vector<uint8_t> GuildAllyRequest(uint32_t requester, const std::string& name);  // 0x0171
std::vector<uint8_t> GuildAllyResult(uint8_t result);                                // 0x0173
std::vector<uint8_t> GuildHostilityResult(uint8_t result);                           // 0x0181
// 0x014c: relation kind, guild id and name of each related guild.
struct GuildRelation {
  uint32_t kind = 0, guildId = 0;
  std::string name;
};
std::vector<uint8_t> GuildRelationList(const std::vector<GuildRelation>& relations);
std::vector<uint8_t> GuildRelationRemoved(uint32_t guildId, uint32_t kind);  // 0x0184
std::vector<uint8_t> GuildRelationAdded(const GuildRelation& relation);      // 0x0185
// Friends, family, PvP, rankings and manner points.
struct Friend {
  uint32_t aid = 0, gid = 0;
  std::string name;
};
std::vector<uint8_t> FriendList(const std::vector<Friend>& friends);          // 0x0201
std::vector<uint8_t> FriendAddResult(uint16_t result, const Friend& f);       // 0x0209
std::vector<uint8_t> FriendRequest(const Friend& f);                          // 0x0207
std::vector<uint8_t> FriendRemoved(uint32_t aid, uint32_t gid);               // 0x020a
std::vector<uint8_t> FriendState(uint32_t aid, uint32_t gid, uint8_t state);  // 0x0206
std::vector<uint8_t> FamilyInfo(uint32_t first, uint32_t second, const std::string& firstName,
                                const std::string& secondName, uint64_t fileTime);  // 0x021f
std::vector<uint8_t> Divorce(const std::string& partner);                           // 0x0205
std::vector<uint8_t> PvpRank(uint32_t aid, uint32_t rank, uint32_t players);        // 0x019a
std::vector<uint8_t> PvpRecord(uint32_t wins, uint32_t losses, uint32_t points);    // 0x0210
std::vector<uint8_t> Ignored0227();                                                 // 0x0227
// A ranking table (0x0219, 0x021a, 0x0226, 0x0238; 0x0282 with the job) of ten names and points.
std::vector<uint8_t> RankTable(uint16_t id, const std::vector<std::pair<std::string, uint32_t>>& ranks,
                               int16_t job = 0);
// A point gain (0x021b, 0x021c, 0x0224, 0x0236; 0x0280 with the job).
std::vector<uint8_t> RankPoint(uint16_t id, uint32_t gained, uint32_t total, int16_t job = 0);
std::vector<uint8_t> HuntingList(const std::string& text);                      // 0x027a
std::vector<uint8_t> MannerPointResult(uint32_t result);                        // 0x014a
std::vector<uint8_t> MannerPointGiven(uint8_t kind, const std::string& giver);  // 0x014b
}  // namespace reply

struct ClientPacket;
struct ZoneEvent;

// The second player's side of the party, guild and friend dealings: the invitations and the friend request
// he sends on commands, and the zone's answers to the player's replies and requests (each recorded as an
// event "social WORD").
class ZoneSocialDesk {
 public:
  using Packets = std::vector<std::vector<uint8_t>>;
  static constexpr uint32_t kMate = 2000101, kMateChar = 150101, kPartyId = 9, kGuildId = 77;
  static constexpr const char* kMateName = "Town Swordsman";

  // What the command of that word sends ("party-invite", "guild-invite", "ally-request", "friend-request",
  // "social": every other packet of the families once); empty for an unknown word.
  static Packets Command(const std::string& word, uint32_t accountId, const std::string& charName);
  // The answers to one request of the player; the requests met are added to the events.
  Packets Answer(const ClientPacket& p, uint32_t accountId, const std::string& charName,
                 std::vector<ZoneEvent>* events);
};

// A small emblem file (a 24 x 24 picture, bottom-up rows, magenta background) for the guild's emblem packet.
std::vector<uint8_t> SampleEmblemFile();

// One well-formed packet of every party, guild, friend, PvP and ranking id, in id order, addressed to the
// player of the account id; the scripted plays and the fuzz seeds use them.
std::vector<std::vector<uint8_t>> SampleSocialPackets(uint32_t accountId, const std::string& charName);

}  // namespace testserver
