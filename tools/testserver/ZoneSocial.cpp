// The zone side's party, guild and friend packets: the writers of every party, MVP, boss, guild, friend,
// family, PvP, ranking and manner-point packet, and one sample packet of each id for scripted plays and
// seeds.
#include "ZoneSocial.h"

#include "TestServer.h"
#include "ZoneNames.h"
#include "ZonePlayer.h"
#include "ZoneScene.h"

#include <zlib.h>

#include <set>

namespace testserver {
namespace reply {

namespace {

// Builds a six-byte packet, the id and one 32-bit value. The writers whose whole body is a single
// word share it, so a change here reaches party, MVP, guild and manner-point packets alike.
std::vector<uint8_t> Word32(uint16_t id, uint32_t v) { return Wire().U16(id).U32(v).Bytes(); }
// The width is the fixed size of the name field, so the packet length doesn't depend on the name:
// a width of 24 gives 26 bytes with the id, a width of 40 gives 42.
std::vector<uint8_t> NameOnly(uint16_t id, const std::string& name, size_t width) {
  return Wire().U16(id).Text(name, width).Bytes();
}

}  // namespace

std::vector<uint8_t> PartyCreateResult(uint8_t result) { return Code8(0x00fa, result); }

// The second word is a placeholder for the length, which PatchLength fills in once all members are
// written; it has to stay directly after the id. The header takes 28 bytes and each member 46, so
// a party of two makes 120 bytes. An empty list still yields the header with the party name.
std::vector<uint8_t> PartyMemberList(const std::string& party, const std::vector<PartyMember>& members) {
  Wire w;
  w.U16(0x00fb).U16(0).Text(party, 24);
  for (const PartyMember& m : members) w.U32(m.aid).Text(m.name, 24).Text(m.map, 16).U8(m.role).U8(m.state);
  return w.PatchLength().Bytes();
}

// Carries the result in one byte, 27 bytes in all, while PartyInviteResult2 has the same fields
// with a 32-bit result and takes 30. The two are not interchangeable under one id.
std::vector<uint8_t> PartyInviteResult(const std::string& name, uint8_t result) {
  return Wire().U16(0x00fd).Text(name, 24).U8(result).Bytes();
}

std::vector<uint8_t> PartyInviteResult2(const std::string& name, uint32_t result) {
  return Wire().U16(0x02c5).Text(name, 24).U32(result).Bytes();
}

// Both ids share one 30-byte layout, so the flag changes nothing but the id.
std::vector<uint8_t> PartyInvitation(uint32_t partyId, const std::string& party, bool second) {
  return Wire().U16(second ? 0x02c6 : 0x00fe).U32(partyId).Text(party, 24).Bytes();
}

std::vector<uint8_t> GroupinfoChange(uint32_t option) { return Word32(0x0101, option); }

// The role goes out as 32 bits here, though PartyMemberList writes it as one byte. The base packet
// takes 79 bytes and the two item options bring it to 81. There is no length word, so the id alone
// tells the two sizes apart, and pickup and share are dropped when withItems is false.
std::vector<uint8_t> PartyMemberInfo(const std::string& party, const PartyMember& m, bool withItems,
                                     uint8_t pickup, uint8_t share) {
  Wire w;
  w.U16(withItems ? 0x01e9 : 0x0104).U32(m.aid).U32(m.role).U16(0).U16(0).U8(m.state);
  w.Text(party, 24).Text(m.name, 24).Text(m.map, 16);
  if (withItems) w.U8(pickup).U8(share);
  return w.Bytes();
}

std::vector<uint8_t> PartyMemberLeft(uint32_t aid, const std::string& name, uint8_t reason) {
  return Wire().U16(0x0105).U32(aid).Text(name, 24).U8(reason).Bytes();
}

// The casts keep the bit pattern of the signed values, so -1 goes out as 0xFFFF. Both values have
// to fit 16 bits before they get here.
std::vector<uint8_t> PartyMemberHp(uint32_t aid, int16_t hp, int16_t maxHp) {
  return Wire().U16(0x0106).U32(aid).U16(static_cast<uint16_t>(hp)).U16(static_cast<uint16_t>(maxHp)).Bytes();
}

std::vector<uint8_t> PartyMemberPos(uint32_t aid, int16_t x, int16_t y) {
  return Wire().U16(0x0107).U32(aid).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Bytes();
}

// The text field is one byte longer than the text, which leaves room for a closing zero. For "hi"
// that gives 2 + 2 + 4 + 3 = 11 bytes. The packet has no name field of its own, so callers put the
// speaker's name into the text, as in "Brisa : hello party".
std::vector<uint8_t> PartyChat(uint32_t aid, const std::string& text) {
  return Wire().U16(0x0109).U16(0).U32(aid).Text(text, text.size() + 1).PatchLength().Bytes();
}

// The account, the item id and the type come from the caller; the fields between them are
// constants that keep the type at its place, the last of 22 bytes.
std::vector<uint8_t> PartyItemPickup(uint32_t aid, uint16_t itemId, uint8_t type) {
  return Wire().U16(0x02b8).U32(aid).U16(itemId).U8(1).U8(0).U8(0).Zeros(8).U16(0).U8(type).Bytes();
}

std::vector<uint8_t> PartyInviteRefusal(uint8_t refuse) { return Code8(0x02c9, refuse); }
std::vector<uint8_t> MessageById(uint16_t msg) { return Wire().U16(0x0291).U16(msg).Bytes(); }

// The name field is 51 bytes wide, unlike the 24 bytes of the other names, and four zero bytes
// come before it. The packet has a fixed size of 70 bytes.
std::vector<uint8_t> BossInfo(uint8_t kind, uint32_t x, uint32_t y, uint16_t hours, uint16_t minutes,
                              const std::string& name) {
  return Wire().U16(0x0293).U8(kind).U32(x).U32(y).U16(hours).U16(minutes).Zeros(4).Text(name, 51).Bytes();
}

std::vector<uint8_t> MvpItem(uint16_t itemId) { return Wire().U16(0x010a).U16(itemId).Bytes(); }
std::vector<uint8_t> MvpExp(uint32_t exp) { return Word32(0x010b, exp); }
std::vector<uint8_t> MvpEffect(uint32_t aid) { return Word32(0x010c, aid); }
std::vector<uint8_t> MvpItemOverweight() { return IdOnly(0x010d, 2); }

// Eleven 32-bit words and three text fields make 110 bytes; the longer form adds one zero word and
// makes 114. The tendencies are signed and keep their bits through the cast. The field order here
// differs from the order in GuildSummary, so a field added to the struct needs its own place in
// this chain.
std::vector<uint8_t> GuildInfo(const GuildSummary& g, bool longer) {
  Wire w;
  w.U16(longer ? 0x01b6 : 0x0150).U32(g.guildId).U32(g.level).U32(g.members).U32(g.maxMembers);
  w.U32(g.averageLevel).U32(g.exp).U32(g.nextExp).U32(g.tax);
  w.U32(static_cast<uint32_t>(g.tendencyX)).U32(static_cast<uint32_t>(g.tendencyY)).U32(g.emblemVersion);
  w.Text(g.name, 24).Text(g.master, 24).Text(g.territory, 16);
  if (longer) w.U32(0);
  return w.Bytes();
}

std::vector<uint8_t> GuildMoneyResult(uint8_t result) { return Code8(0x01b8, result); }
std::vector<uint8_t> PartnerName(const std::string& name) { return NameOnly(0x01e6, name, 24); }
std::vector<uint8_t> GuildRightsWord(uint32_t value) { return Word32(0x014e, value); }

// The 28 zero bytes after the master flag bring the packet to its fixed size of 43 bytes.
std::vector<uint8_t> MyGuildInfo(uint32_t guildId, uint32_t version, uint32_t rights, uint8_t master) {
  return Wire().U16(0x016c).U32(guildId).U32(version).U32(rights).U8(master).Zeros(28).Bytes();
}

// The file follows a 12-byte header and is added as it is, so its size can be told only from the
// length word. An empty file gives a packet of 12 bytes. The length word has 16 bits, so header
// and file together have to stay below 65536 bytes.
std::vector<uint8_t> GuildEmblem(uint32_t guildId, uint32_t version, const std::vector<uint8_t>& file) {
  return Wire().U16(0x0152).U16(0).U32(guildId).U32(version).Raw(file).PatchLength().Bytes();
}

namespace {
// The one place that lays out a member entry, shared by GuildMemberList and GuildMemberAdded so
// that both keep the same 104 bytes. The appearance, job and level fields are 16 bits wide, the
// counters 32.
void PutMember(Wire& w, const GuildMember& m) {
  w.U32(m.aid).U32(m.gid).U16(static_cast<uint16_t>(m.hairStyle)).U16(static_cast<uint16_t>(m.hairColor));
  w.U16(static_cast<uint16_t>(m.sex)).U16(static_cast<uint16_t>(m.job)).U16(static_cast<uint16_t>(m.level));
  w.U32(m.exp).U32(m.online).U32(m.positionId).Text(m.memo, 50).Text(m.name, 24);
}
}  // namespace

// Two members make 4 + 2 * 104 = 212 bytes; the reader gets the member count from the length.
std::vector<uint8_t> GuildMemberList(const std::vector<GuildMember>& members) {
  Wire w;
  w.U16(0x0154).U16(0);
  for (const GuildMember& m : members) PutMember(w, m);
  return w.PatchLength().Bytes();
}

// Holds exactly one entry, so it has a fixed size of 106 bytes and no length word.
std::vector<uint8_t> GuildMemberAdded(const GuildMember& member) {
  Wire w;
  w.U16(0x0182);
  PutMember(w, member);
  return w.Bytes();
}

// Each inner vector needs at least three values: at() throws std::out_of_range on a shorter one,
// and values past the third are ignored. An entry takes 12 bytes.
std::vector<uint8_t> GuildMemberPositions(const std::vector<std::vector<uint32_t>>& entries) {
  Wire w;
  w.U16(0x0156).U16(0);
  for (const auto& e : entries) w.U32(e.at(0)).U32(e.at(1)).U32(e.at(2));
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> GuildMemberOnline(uint32_t aid, uint32_t gid, uint32_t online) {
  return Wire().U16(0x016d).U32(aid).U32(gid).U32(online).Bytes();
}

// The same first three fields as GuildMemberOnline, followed by sex, hair style and hair color,
// for 20 bytes instead of 14. Note the order: GuildMember and its list entry put the sex after the
// hair.
std::vector<uint8_t> GuildMemberOnline2(uint32_t aid, uint32_t gid, uint32_t online, int16_t sex,
                                        int16_t hairStyle, int16_t hairColor) {
  return Wire()
      .U16(0x01f2)
      .U32(aid)
      .U32(gid)
      .U32(online)
      .U16(static_cast<uint16_t>(sex))
      .U16(static_cast<uint16_t>(hairStyle))
      .U16(static_cast<uint16_t>(hairColor))
      .Bytes();
}

// Sends just the id and title of each position; GuildPositionList sends the rights, index and tax.
// GuildPackets passes the same positions to both, so that the position ids in the two packets
// match.
std::vector<uint8_t> GuildPositionTitles(const std::vector<GuildPosition>& positions) {
  Wire w;
  w.U16(0x0166).U16(0);
  for (const GuildPosition& p : positions) w.U32(p.positionId).Text(p.title, 24);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> GuildPositionList(const std::vector<GuildPosition>& positions) {
  Wire w;
  w.U16(0x0160).U16(0);
  for (const GuildPosition& p : positions) w.U32(p.positionId).U32(p.rights).U32(p.index).U32(p.tax);
  return w.PatchLength().Bytes();
}

// Joins the fields of the two packets above in one entry, with the title last.
std::vector<uint8_t> GuildPositionsChanged(const std::vector<GuildPosition>& positions) {
  Wire w;
  w.U16(0x0174).U16(0);
  for (const GuildPosition& p : positions)
    w.U32(p.positionId).U32(p.rights).U32(p.index).U32(p.tax).Text(p.title, 24);
  return w.PatchLength().Bytes();
}

// Each inner vector holds name, account and reason in that order, and at() throws
// std::out_of_range when one is missing. An entry takes 24 + 24 + 40 = 88 bytes.
// GuildMemberExpelled puts the reason before the account, so the two orders must not be mixed up.
std::vector<uint8_t> GuildBanList(const std::vector<std::vector<std::string>>& bans) {
  Wire w;
  w.U16(0x0163).U16(0);
  for (const auto& b : bans) w.Text(b.at(0), 24).Text(b.at(1), 24).Text(b.at(2), 40);
  return w.PatchLength().Bytes();
}

// Each entry takes 37 bytes after a six-byte header. The id, level and upgradable flag come from
// the skill; the other fields are the same constants for each skill and hold the later fields at
// their offsets.
std::vector<uint8_t> GuildSkillList(uint16_t points, const std::vector<GuildSkill>& skills) {
  Wire w;
  w.U16(0x0162).U16(0).U16(points);
  for (const GuildSkill& s : skills)
    w.U16(s.id).U32(0).U16(static_cast<uint16_t>(s.level)).U16(0).U16(1).Text("", 24).U8(s.upgradable);
  return w.PatchLength().Bytes();
}

// Both texts have fixed fields, 60 bytes for the subject and 120 for the body, so the packet is
// 182 bytes whatever they say.
std::vector<uint8_t> GuildNotice(const std::string& subject, const std::string& text) {
  return Wire().U16(0x016f).Text(subject, 60).Text(text, 120).Bytes();
}

// Unlike PartyChat this carries no account id: "hi" makes 2 + 2 + 3 = 7 bytes, and the speaker can
// be named only in the text.
std::vector<uint8_t> GuildChat(const std::string& text) {
  return Wire().U16(0x017f).U16(0).Text(text, text.size() + 1).PatchLength().Bytes();
}

std::vector<uint8_t> GuildMemberPos(uint32_t aid, int16_t x, int16_t y) {
  return Wire().U16(0x01eb).U32(aid).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Bytes();
}

// The word before the account id is written as zero; without it the account id and the map would
// move four bytes forward.
std::vector<uint8_t> GuildMemberMap(uint32_t aid, const std::string& map) {
  return Wire().U16(0x01ec).U32(0).U32(aid).Text(map, 16).Bytes();
}

// Serves several ids with one minimal body: id, length and four zero bytes, so the length comes to
// 8.
std::vector<uint8_t> GuildIgnored(uint16_t id) {
  return Wire().U16(id).U16(0).Zeros(4).PatchLength().Bytes();
}
std::vector<uint8_t> GuildCreateResult(uint8_t result) { return Code8(0x0167, result); }

std::vector<uint8_t> GuildInvitation(uint32_t guildId, const std::string& name) {
  return Wire().U16(0x016a).U32(guildId).Text(name, 24).Bytes();
}

std::vector<uint8_t> GuildInviteResult(uint8_t result) { return Code8(0x0169, result); }

std::vector<uint8_t> GuildMemberLeft(const std::string& name, const std::string& reason) {
  return Wire().U16(0x015a).Text(name, 24).Text(reason, 40).Bytes();
}

// The order is name, reason, account, which differs from the entries of GuildBanList.
std::vector<uint8_t> GuildMemberExpelled(const std::string& name, const std::string& reason,
                                         const std::string& account) {
  return Wire().U16(0x015c).Text(name, 24).Text(reason, 40).Text(account, 24).Bytes();
}

std::vector<uint8_t> GuildDisbandResult(uint32_t result) { return Word32(0x015e, result); }
std::vector<uint8_t> GuildDisbandReason(const std::string& reason) { return NameOnly(0x015f, reason, 40); }

std::vector<uint8_t> GuildAllyRequest(uint32_t requester, const std::string& name) {
  return Wire().U16(0x0171).U32(requester).Text(name, 24).Bytes();
}

std::vector<uint8_t> GuildAllyResult(uint8_t result) { return Code8(0x0173, result); }
std::vector<uint8_t> GuildHostilityResult(uint8_t result) { return Code8(0x0181, result); }

// An entry is kind, guild id, name, 32 bytes in all. GuildRelationAdded sends the same entry
// without a length word, while GuildRelationRemoved puts the guild id before the kind.
std::vector<uint8_t> GuildRelationList(const std::vector<GuildRelation>& relations) {
  Wire w;
  w.U16(0x014c).U16(0);
  for (const GuildRelation& r : relations) w.U32(r.kind).U32(r.guildId).Text(r.name, 24);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> GuildRelationRemoved(uint32_t guildId, uint32_t kind) {
  return Wire().U16(0x0184).U32(guildId).U32(kind).Bytes();
}

std::vector<uint8_t> GuildRelationAdded(const GuildRelation& r) {
  return Wire().U16(0x0185).U32(r.kind).U32(r.guildId).Text(r.name, 24).Bytes();
}

// Each friend takes 32 bytes: account id, character id and a 24-byte name. FriendAddResult and
// FriendRequest write the same three fields for one friend.
std::vector<uint8_t> FriendList(const std::vector<Friend>& friends) {
  Wire w;
  w.U16(0x0201).U16(0);
  for (const Friend& f : friends) w.U32(f.aid).U32(f.gid).Text(f.name, 24);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> FriendAddResult(uint16_t result, const Friend& f) {
  return Wire().U16(0x0209).U16(result).U32(f.aid).U32(f.gid).Text(f.name, 24).Bytes();
}

std::vector<uint8_t> FriendRequest(const Friend& f) {
  return Wire().U16(0x0207).U32(f.aid).U32(f.gid).Text(f.name, 24).Bytes();
}

std::vector<uint8_t> FriendRemoved(uint32_t aid, uint32_t gid) {
  return Wire().U16(0x020a).U32(aid).U32(gid).Bytes();
}

std::vector<uint8_t> FriendState(uint32_t aid, uint32_t gid, uint8_t state) {
  return Wire().U16(0x0206).U32(aid).U32(gid).U8(state).Bytes();
}

// The 64-bit time is split into two words, the low half first: 0x0000000100000002 goes out as 2
// and then 1. The ids and the names are in the same order, first before second.
std::vector<uint8_t> FamilyInfo(uint32_t first, uint32_t second, const std::string& firstName,
                                const std::string& secondName, uint64_t fileTime) {
  return Wire()
      .U16(0x021f)
      .U32(first)
      .U32(second)
      .Text(firstName, 24)
      .Text(secondName, 24)
      .U32(static_cast<uint32_t>(fileTime))
      .U32(static_cast<uint32_t>(fileTime >> 32))
      .Bytes();
}

std::vector<uint8_t> Divorce(const std::string& partner) { return NameOnly(0x0205, partner, 24); }

std::vector<uint8_t> PvpRank(uint32_t aid, uint32_t rank, uint32_t players) {
  return Wire().U16(0x019a).U32(aid).U32(rank).U32(players).Bytes();
}

std::vector<uint8_t> PvpRecord(uint32_t wins, uint32_t losses, uint32_t points) {
  return Wire().U16(0x0210).U32(0).U32(0).U32(wins).U32(losses).U32(points).Bytes();
}

std::vector<uint8_t> Ignored0227() { return IdOnly(0x0227, 18); }

// All ten names come before all ten points, so a name and its points are 240 bytes apart at first.
// Shorter lists are filled up with empty names and zero points, and entries past the tenth are
// dropped. The size is thus fixed at 2 + 240 + 40 = 282 bytes, or 284 for 0x0282, the id that adds
// the job.
std::vector<uint8_t> RankTable(uint16_t id, const std::vector<std::pair<std::string, uint32_t>>& ranks,
                               int16_t job) {
  Wire w;
  w.U16(id);
  for (size_t i = 0; i < 10; ++i) w.Text(i < ranks.size() ? ranks[i].first : "", 24);
  for (size_t i = 0; i < 10; ++i) w.U32(i < ranks.size() ? ranks[i].second : 0);
  if (id == 0x0282) w.U16(static_cast<uint16_t>(job));
  return w.Bytes();
}

// Ten bytes for the plain ids and twelve for 0x0280. For the other ids the job argument is
// ignored.
std::vector<uint8_t> RankPoint(uint16_t id, uint32_t gained, uint32_t total, int16_t job) {
  Wire w;
  w.U16(id).U32(gained).U32(total);
  if (id == 0x0280) w.U16(static_cast<uint16_t>(job));
  return w.Bytes();
}

std::vector<uint8_t> HuntingList(const std::string& text) {
  return Wire().U16(0x027a).U16(0).Text(text, text.size() + 1).PatchLength().Bytes();
}

std::vector<uint8_t> MannerPointResult(uint32_t result) { return Word32(0x014a, result); }

std::vector<uint8_t> MannerPointGiven(uint8_t kind, const std::string& giver) {
  return Wire().U16(0x014b).U8(kind).Text(giver, 24).Bytes();
}

}  // namespace reply

// Builds an uncompressed 24-bit bitmap in memory and returns it packed by zlib. With 24 * 3 = 72
// bytes a row is already a multiple of four, so the rows need no padding; another side length
// could require it. The pixels take 72 * 24 = 1728 bytes and the whole file 1782.
std::vector<uint8_t> SampleEmblemFile() {
  constexpr int kSide = 24;
  constexpr uint32_t kRowBytes = kSide * 3, kPixels = kRowBytes * kSide, kHeader = 54;
  Wire bmp;
  // The file header, 14 bytes: the signature, the file size, a reserved word and the offset of the
  // pixels. With the 40-byte info header below it makes up the 54 of kHeader.
  bmp.U8('B').U8('M').U32(kHeader + kPixels).U32(0).U32(kHeader);
  // The info header. The positive height means that rows are stored from the bottom up.
  bmp.U32(40).U32(kSide).U32(kSide).U16(1).U16(24).U32(0).U32(kPixels).U32(2835).U32(2835).U32(0).U32(0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // A gold lantern on the magenta key colour.
      const bool lantern = x >= 8 && x < 16 && y >= 4 && y < 20;
      // Bitmap pixels are stored as blue, green, red, so the lantern's 20 C0 F0 is red F0, green
      // C0, blue 20. The shape is 8 pixels wide and 16 high, with equal margins above and below,
      // so it looks the same in either row order.
      bmp.U8(lantern ? 0x20 : 0xFF).U8(lantern ? 0xC0 : 0x00).U8(lantern ? 0xF0 : 0xFF);
    }
  const std::vector<uint8_t>& raw = bmp.Bytes();
  // compressBound gives the largest size the packed data can need, so the buffer is big enough
  // before the real size is known.
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf size = static_cast<uLongf>(packed.size());
  // On entry size is the room in the buffer and on return the bytes written, which is why the
  // buffer is cut to it afterwards. If packing fails the result is an empty vector, and
  // GuildEmblem then sends no picture data.
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  packed.resize(size);
  return packed;
}

namespace {

// The ids the commands of their own send: each opens a request box.
const std::set<uint16_t> kBoxOpeners = {0x00fe, 0x02c6, 0x016a, 0x0171, 0x0207};

// The second player as a connected party member. The role is left to the caller; Answer passes 0
// because he leads the party that the player joins.
PartyMember Mate(uint8_t role) {
  return {ZoneSocialDesk::kMate, ZoneSocialDesk::kMateName, "sample_town.gat", role, 0};
}

// The event's kind marks it as social, and the word itself travels in the request field.
ZoneEvent SocialEvent(const std::string& word) {
  ZoneEvent e;
  e.kind = ZoneEvent::Kind::Social;
  e.request = word;
  return e;
}

// The guild as the player finds it on joining: its summary, the player's rights, the members with their
// positions, the titles and rights, the notice, the emblem and the relations.
ZoneSocialDesk::Packets GuildPackets(uint32_t accountId, const std::string& charName) {
  using namespace reply;
  // Fields not set here keep the defaults of GuildSummary, such as 100 for the next level's
  // experience. The member count has to match the two entries of the member list below.
  reply::GuildSummary g;
  g.guildId = ZoneSocialDesk::kGuildId;
  g.members = 2;
  g.maxMembers = 16;
  g.level = 3;
  g.averageLevel = 12;
  g.emblemVersion = 1;
  g.name = "Lanterns";
  g.master = ZoneSocialDesk::kMateName;
  g.territory = "Harbor";
  // Each row is position id, rights, index, tax and title. The members below refer to the first
  // number: the mate holds position 0, "Keeper", and the player position 2, "Wick".
  const std::vector<GuildPosition> positions = {
      {0, 0x11, 0, 10, "Keeper"}, {1, 0x01, 1, 5, "Lamplighter"}, {2, 0, 2, 0, "Wick"}};
  // The values follow the field order of GuildMember, with the memo before the name. A field
  // inserted in the struct would shift the ones after it.
  const GuildMember mate{ZoneSocialDesk::kMate,
                         ZoneSocialDesk::kMateChar,
                         2,
                         1,
                         1,
                         4,
                         kSceneSwordsmanLevel,
                         700,
                         1,
                         0,
                         "founder",
                         ZoneSocialDesk::kMateName};
  const GuildMember self{accountId, 150001, 1, 0, 1, 0, 10, 300, 1, 2, "newcomer", charName};
  // The emblem version 1 appears in three places, the player's guild record, the summary and the
  // emblem packet, and has to be changed in all of them together.
  return {MyGuildInfo(ZoneSocialDesk::kGuildId, 1, 0x01, 0),
          GuildInfo(g, true),
          GuildPositionTitles(positions),
          GuildPositionList(positions),
          GuildMemberList({mate, self}),
          GuildNotice("Welcome", "Lanterns meet at the harbor at dusk"),
          GuildEmblem(ZoneSocialDesk::kGuildId, 1, SampleEmblemFile()),
          GuildRelationList({{0, 78, "Tidewardens"}, {1, 79, "Ashen Hand"}}),
          GuildSkillList(1, {{10000, 1, 1}, {10001, 0, 1}})};
}

}  // namespace

// Works from the word alone and keeps no state, so a command can be repeated and doesn't depend on
// an earlier one. The account id and name matter just for "social", where they are passed on to
// the samples.
ZoneSocialDesk::Packets ZoneSocialDesk::Command(const std::string& word, uint32_t accountId,
                                                const std::string& charName) {
  using namespace reply;
  if (word == "party-invite") return {PartyInvitation(kPartyId, "Wayfarers")};
  if (word == "guild-invite") return {GuildInvitation(kGuildId, "Lanterns")};
  if (word == "ally-request") return {GuildAllyRequest(kMate, "Tidewardens")};
  if (word == "friend-request") return {FriendRequest({kMate, kMateChar, kMateName})};
  if (word == "party-moves")
    return {PartyMemberPos(kMate, 44, 46), PartyMemberHp(kMate, 70, 100), GuildMemberPos(kMate, 44, 46),
            PartyChat(kMate, std::string(kMateName) + " : welcome to the party")};
  if (word != "social") return {};
  Packets all;
  // The sample list is a temporary that lives until the loop ends, so its packets can be moved out
  // instead of copied.
  for (auto& p : SampleSocialPackets(accountId, charName)) {
    // The id is stored low byte first: the bytes FE 00 give 0x00fe. This needs packets of at least
    // two bytes.
    const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
    // Invitations and requests are left out, since each opens a box that would wait for the
    // player; they have commands of their own above. 0x02c6 is left out as well, though
    // "party-invite" sends the 0x00fe form.
    if (!kBoxOpeners.count(id)) all.push_back(std::move(p));
  }
  return all;
}

// Picks the answer by packet id and records one event per known request, before any early return,
// so refusals are recorded too. Offsets count from the start of the packet, with the id in bytes 0
// and 1. Nothing is remembered between calls: party chat, for example, is answered whether or not
// a party was joined. An unknown id gives no packets and no event.
ZoneSocialDesk::Packets ZoneSocialDesk::Answer(const ClientPacket& p, uint32_t accountId,
                                               const std::string& charName, std::vector<ZoneEvent>* events) {
  using namespace reply;
  // A null events pointer turns recording off without changing the answers.
  auto record = [events](const std::string& word) {
    if (events) events->push_back(SocialEvent(word));
  };
  // Role 1 makes the player an ordinary member, as after accepting an invitation; founding a party
  // changes a copy to role 0.
  const PartyMember self{accountId, charName, "sample_town.gat", 1, 0};
  switch (p.id) {
    // The answer byte is at offset 6, behind the id and a 32-bit word. A refusal is recorded but
    // gets no packets. On joining, the member list goes out first, then the option, and then the
    // mate's position and health.
    case 0x02c7:  // the answer to a party invitation
      record(p.U8(6) ? "party-join" : "party-refuse");
      if (!p.U8(6)) return {};
      return {PartyMemberList("Wayfarers", {Mate(0), self}), GroupinfoChange(1),
              PartyMemberPos(kMate, 42, 46), PartyMemberHp(kMate, 90, 100)};
    // The name fills bytes 2 to 25, so the first rule byte is at 26. A nonzero value is reduced to
    // 1 for the option word.
    case 0x01e8: {  // a party founded with its rules
      record("party-create");
      const std::string name = p.Text(2, 24);
      PartyMember leader = self;
      leader.role = 0;
      return {PartyCreateResult(0), PartyMemberList(name, {leader}), GroupinfoChange(p.U8(26) ? 1 : 0)};
    }
    case 0x0102:
      record("party-rule");
      return {GroupinfoChange(p.U32(2) ? 1 : 0)};
    // Replies at once with result 2 and the name from the request; no check is made whether such a
    // player exists.
    case 0x02c4:
      record("party-invite");
      return {PartyInviteResult2(p.Text(2, 24), 2)};
    case 0x0100:
      record("party-leave");
      return {PartyMemberLeft(accountId, charName, 0)};
    // The text starts at offset 4, after the id and length words. The size check matters because
    // the subtraction is unsigned: a three-byte packet would otherwise ask for a huge length. The
    // line is sent back under the player's own account id.
    case 0x0108:
      record("party-chat");
      return {PartyChat(accountId, p.Text(4, p.bytes.size() > 4 ? p.bytes.size() - 4 : 0))};
    // This answer is a 32-bit word, not a byte as in the party case, and follows the id and one
    // word. Accepting sends the whole set from GuildPackets.
    case 0x016b:  // the answer to a guild invitation
      record(p.U32(6) ? "guild-join" : "guild-refuse");
      if (!p.U32(6)) return {};
      return GuildPackets(accountId, charName);
    // The page number becomes part of the event, so a script can tell which page was asked for:
    // page 1 is recorded as "guild-page 1". No packet is sent back.
    case 0x014f:
      record("guild-page " + std::to_string(p.U32(2)));
      return {};
    case 0x0157:  // a member's information, by the member's account id
      record("guild-member " + std::to_string(p.U32(2)));
      return {};
    case 0x017e:
      record("guild-chat");
      return {GuildChat(p.Text(4, p.bytes.size() > 4 ? p.bytes.size() - 4 : 0))};
    // Either choice gets a reply here, 2 when accepted and 1 when refused.
    case 0x0172:
      record(p.U32(6) ? "ally-accept" : "ally-refuse");
      return {GuildAllyResult(p.U32(6) ? 2 : 1)};
    // The reason is read at offset 14, past the id and twelve more bytes, and is repeated in the
    // packet that reports the leaving.
    case 0x0159:
      record("guild-leave");
      return {GuildMemberLeft(charName, p.Text(14, 40))};
    // The answer word is at offset 10, behind the id and two 32-bit words. The friend is added
    // first, and then his state is sent for the same pair of ids.
    case 0x0208:  // the answer to a friend request
      record(p.U32(10) ? "friend-accept" : "friend-refuse");
      if (!p.U32(10)) return {};
      return {FriendAddResult(0, {kMate, kMateChar, kMateName}), FriendState(kMate, kMateChar, 0)};
    // Returns the two ids from the request itself, so whichever friend the player names is the one
    // removed.
    case 0x0203:
      record("friend-remove");
      return {FriendRemoved(p.U32(2), p.U32(6))};
    default:
      return {};
  }
}

// Builds a fresh list on each call. Apart from the account id and name, the values are fixed,
// which keeps scripted plays repeatable.
std::vector<std::vector<uint8_t>> SampleSocialPackets(uint32_t accountId, const std::string& charName) {
  using namespace reply;
  // These repeat the numbers of ZoneSocialDesk, since a free function does not see the class's
  // constants by their bare names. The samples call this same account "Brisa", while the desk's
  // own packets use kMateName.
  constexpr uint32_t kMate = 2000101, kMateChar = 150101, kGuild = 77;
  const PartyMember self{accountId, charName, "sample_port.gat", 0, 0};
  const PartyMember mate{kMate, "Brisa", "sample_port.gat", 1, 0};
  GuildSummary g;
  g.guildId = kGuild;
  g.members = 2;
  g.name = "Lanterns";
  g.master = "Brisa";
  g.territory = "Harbor";
  const GuildMember member{kMate, kMateChar, 2, 1, 1, 4, kSceneSwordsmanLevel, 500, 1, 0, "founder", "Brisa"};
  const GuildPosition position{0, 0x11, 0, 5, "Keeper"};
  const Friend buddy{kMate, kMateChar, "Brisa"};
  // Two entries are enough, as RankTable fills the remaining eight places.
  const std::vector<std::pair<std::string, uint32_t>> ranks = {{"Brisa", 90}, {charName, 40}};
  // Command("social") sends this list after filtering it by id. A new sample that opens a request
  // box must therefore also be added to kBoxOpeners, or the box would appear in the middle of that
  // command. Ids with a second form, such as the longer guild summary or the member record with
  // item options, have an entry for each form.
  std::vector<std::vector<uint8_t>> all = {
      MvpItem(501),
      MvpExp(1000),
      MvpEffect(kMate),
      MvpItemOverweight(),
      PartyCreateResult(0),
      PartyMemberList("Wayfarers", {self, mate}),
      PartyInviteResult("Brisa", 2),
      PartyInvitation(9, "Wayfarers"),
      GroupinfoChange(1),
      PartyMemberInfo("Wayfarers", mate),
      PartyMemberLeft(kMate, "Brisa", 0),
      PartyMemberHp(kMate, 80, 100),
      PartyMemberPos(kMate, 42, 40),
      PartyChat(kMate, "Brisa : hello party"),
      MannerPointResult(0),
      MannerPointGiven(0, "Brisa"),
      GuildRelationList({{0, 78, "Tidewardens"}}),
      // The menu mask of a member who may open the members, positions and expulsion pages.
      GuildRightsWord(0x13),
      GuildInfo(g),
      GuildEmblem(kGuild, 1, SampleEmblemFile()),
      GuildMemberList({member}),
      GuildMemberPositions({{kMate, kMateChar, 0}}),
      GuildIgnored(0x0158),
      GuildMemberLeft("Brisa", "travels"),
      GuildMemberExpelled("Rook", "pranks", "rook01"),
      GuildDisbandResult(2),
      GuildDisbandReason("no reason"),
      GuildPositionList({position}),
      GuildSkillList(1, {{10000, 1, 1}}),
      GuildBanList({{"Rook", "rook01", "pranks"}}),
      GuildIgnored(0x0164),
      GuildPositionTitles({position}),
      GuildCreateResult(0),
      GuildInviteResult(2),
      GuildInvitation(kGuild, "Lanterns"),
      MyGuildInfo(kGuild, 1, 0x11, 0),
      GuildMemberOnline(kMate, kMateChar, 1),
      GuildNotice("Welcome", "Meet at the harbor"),
      GuildAllyRequest(kMate, "Tidewardens"),
      GuildAllyResult(2),
      GuildPositionsChanged({position}),
      GuildChat("Brisa : hello guild"),
      GuildHostilityResult(0),
      GuildMemberAdded(member),
      GuildRelationRemoved(78, 0),
      GuildRelationAdded({0, 78, "Tidewardens"}),
      PvpRank(kMate, 3, 12),
      GuildInfo(g, true),
      GuildMoneyResult(1),
      PartnerName("Brisa"),
      PartyMemberInfo("Wayfarers", mate, true, 1, 0),
      GuildMemberPos(kMate, 41, 40),
      GuildMemberMap(kMate, "sample_port.gat"),
      GuildMemberOnline2(kMate, kMateChar, 1, 1, 2, 1),
      FriendList({buddy}),
      Divorce("Brisa"),
      FriendState(kMate, kMateChar, 0),
      FriendRequest(buddy),
      FriendAddResult(0, buddy),
      FriendRemoved(kMate, kMateChar),
      PvpRecord(3, 1, 20),
      RankTable(0x0219, ranks),
      RankTable(0x021a, ranks),
      RankPoint(0x021b, 1, 41),
      RankPoint(0x021c, 1, 41),
      FamilyInfo(kMate, accountId, "Brisa", charName, 0),
      MarkedId(kMate, 1),
      RankPoint(0x0224, 1, 41),
      RankTable(0x0226, ranks),
      Ignored0227(),
      RankPoint(0x0236, 1, 41),
      RankTable(0x0238, ranks),
      HuntingList("Marsh beetles: 3 of 10"),
      RankPoint(0x0280, 1, 41, 4050),
      RankTable(0x0282, ranks, 4050),
      MessageById(1221),
      BossInfo(3, 0, 0, 0, 5, "Gloomfang"),
      PartyItemPickup(kMate, 501, 0),
      PartyInviteResult2("Brisa", 2),
      PartyInvitation(9, "Wayfarers", true),
      PartyInviteRefusal(0),
  };
  return all;
}

}  // namespace testserver
