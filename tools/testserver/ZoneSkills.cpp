// The zone side's skill packets: skill lists and their changes, casting, failures, skill-use notices,
// status changes and the effect, orb, look and sound notices on actors; and the sample character's skills.
#include "ZoneSkills.h"

#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneScene.h"

#include <algorithm>

namespace testserver {
namespace reply {

namespace {
// Writes the 37-byte record that SkillList repeats and SkillAdd sends once: id 2, target 4, level
// 2, sp 2, range 2, name 24, upgradable 1. A field changed here changes the layout of both
// packets, so keep the order and widths.
void SkillEntry(Wire& w, const ZoneSkill& s) {
  w.U16(s.id).U32(s.target).U16(s.level).U16(s.sp).U16(s.range).Text(s.name, 24).U8(s.upgradable);
}
// A cell goes out as two 16-bit words. The casts keep the low 16 bits, so -1 becomes 0xFFFF, which
// Answer's int16_t casts turn back into -1. The Wire comes back so that a chain can go on after
// the cell. It is taken by non-const reference, which is why callers hold a named Wire instead of
// chaining from a temporary.
Wire& Pos(Wire& w, int x, int y) { return w.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)); }
}  // namespace

std::vector<uint8_t> SkillList(uint16_t id, const std::vector<ZoneSkill>& skills, size_t junk) {
  Wire w;
  // The zero word holds the place of the packet length, which PatchLength fills in. That call has
  // to follow the last write, junk included, or the length would miss bytes. The four sample
  // skills give 4 + 4 * 37 = 152 bytes.
  w.U16(id).U16(0);
  for (const ZoneSkill& s : skills) SkillEntry(w, s);
  return w.Zeros(junk).PatchLength().Bytes();
}

std::vector<uint8_t> SkillUpdate(uint16_t id, const ZoneSkill& s) {
  // Eleven bytes without target kind or name, so an update can't change either of them; SkillAdd
  // carries the full record.
  return Wire().U16(id).U16(s.id).U16(s.level).U16(s.sp).U16(s.range).U8(s.upgradable).Bytes();
}

std::vector<uint8_t> SkillAdd(uint16_t id, const ZoneSkill& s) {
  Wire w;
  w.U16(id);
  SkillEntry(w, s);
  return w.Bytes();
}

// The meaning of detail depends on the failure, and it is sent as the raw 32 bits. AllPackets
// shows a packed case: (501 << 16) | 2 puts 501 in the upper half and 2 in the lower.
std::vector<uint8_t> SkillFailure(uint16_t skill, int32_t detail, uint8_t success, uint8_t cause) {
  return Wire().U16(0x0110).U16(skill).U32(static_cast<uint32_t>(detail)).U8(success).U8(cause).Bytes();
}

std::vector<uint8_t> SkillCasting(uint32_t caster, uint32_t target, int x, int y, uint16_t skill,
                                  uint32_t element, uint32_t castMs) {
  Wire w;
  w.U16(0x013e).U32(caster).U32(target);
  return Pos(w, x, y).U16(skill).U32(element).U32(castMs).Bytes();
}

std::vector<uint8_t> CastingCancel(uint32_t caster) { return Wire().U16(0x01b9).U32(caster).Bytes(); }

std::vector<uint8_t> WarpList(uint16_t skill, const std::vector<std::string>& maps) {
  Wire w;
  w.U16(0x011c).U16(skill);
  // The layout has exactly four 16-byte names and no count or length. Missing maps are written as
  // empty names and a fifth or later map is dropped, so the size stays at 68 bytes.
  for (size_t i = 0; i < 4; ++i) w.Text(i < maps.size() ? maps[i] : std::string(), 16);
  return w.Bytes();
}

std::vector<uint8_t> MemoResult(uint8_t result) { return Wire().U16(0x011e).U8(result).Bytes(); }

std::vector<uint8_t> SpellList(const std::vector<uint32_t>& skills) {
  Wire w;
  w.U16(0x01cd);
  // Seven 32-bit slots are written whatever the input: {19, 21} gives 19, 21 and five zeros, and
  // entries past the seventh are ignored. SpellListKind differs in that it has a length, 16-bit
  // ids and no limit of its own.
  for (size_t i = 0; i < 7; ++i) w.U32(i < skills.size() ? skills[i] : 0);
  return w.Bytes();
}

std::vector<uint8_t> SpellListKind(uint32_t kind, const std::vector<uint16_t>& skills) {
  Wire w;
  // The length word comes before the kind, so the ids start at byte 8. Two ids make a packet of 12
  // bytes, and an empty list leaves just the 8-byte head.
  w.U16(0x0442).U16(0).U32(kind);
  for (uint16_t s : skills) w.U16(s);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ItemListChoice(const std::vector<uint16_t>& items) {
  Wire w;
  w.U16(0x01ad).U16(0);
  for (uint16_t i : items) w.U16(i);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ItemListChoiceKind(uint16_t kind, const std::vector<uint16_t>& items) {
  Wire w;
  // The kind is 16 bits here, against 32 in SpellListKind, so the item ids start at byte 6.
  w.U16(0x025a).U16(0).U16(kind);
  for (uint16_t i : items) w.U16(i);
  return w.PatchLength().Bytes();
}

// Signed values are cast to unsigned of the same width, which keeps their bits, so a negative
// damage or count reaches the wire in two's complement. Damage is limited to the int16_t range;
// SkillDamageWide takes larger values.
std::vector<uint8_t> SkillDamage(uint16_t skill, uint32_t source, uint32_t target, uint32_t time,
                                 int32_t attackMotion, int32_t attackedMotion, int16_t damage, uint16_t level,
                                 int16_t count, uint8_t type) {
  return Wire()
      .U16(0x0114)
      .U16(skill)
      .U32(source)
      .U32(target)
      .U32(time)
      .U32(static_cast<uint32_t>(attackMotion))
      .U32(static_cast<uint32_t>(attackedMotion))
      .U16(static_cast<uint16_t>(damage))
      .U16(level)
      .U16(static_cast<uint16_t>(count))
      .U8(type)
      .Bytes();
}

std::vector<uint8_t> SkillDamagePos(uint16_t skill, uint32_t source, uint32_t target, uint32_t time,
                                    int32_t attackMotion, int32_t attackedMotion, int x, int y,
                                    int16_t damage, uint16_t level, int16_t count, uint8_t type) {
  Wire w;
  w.U16(0x0115).U16(skill).U32(source).U32(target).U32(time);
  w.U32(static_cast<uint32_t>(attackMotion)).U32(static_cast<uint32_t>(attackedMotion));
  // The cell sits between the motions and the damage, which moves damage, level, count and type
  // four bytes on from their places in SkillDamage.
  Pos(w, x, y).U16(static_cast<uint16_t>(damage)).U16(level).U16(static_cast<uint16_t>(count)).U8(type);
  return w.Bytes();
}

// Same field order as SkillDamage, but damage takes four bytes, so level, count and type lie two
// bytes further on. This is the layout Answer uses for a hit.
std::vector<uint8_t> SkillDamageWide(uint16_t skill, uint32_t source, uint32_t target, uint32_t time,
                                     int32_t attackMotion, int32_t attackedMotion, int32_t damage,
                                     int16_t level, int16_t count, uint8_t type) {
  return Wire()
      .U16(0x01de)
      .U16(skill)
      .U32(source)
      .U32(target)
      .U32(time)
      .U32(static_cast<uint32_t>(attackMotion))
      .U32(static_cast<uint32_t>(attackedMotion))
      .U32(static_cast<uint32_t>(damage))
      .U16(static_cast<uint16_t>(level))
      .U16(static_cast<uint16_t>(count))
      .U8(type)
      .Bytes();
}

std::vector<uint8_t> GroundSkill(uint16_t skill, uint32_t source, uint16_t level, int x, int y,
                                 uint32_t time) {
  Wire w;
  w.U16(0x0117).U16(skill).U32(source).U16(level);
  // The level comes before the cell and the time comes last, unlike the damage packets, where the
  // time follows the two actors.
  return Pos(w, x, y).U32(time).Bytes();
}

// Target comes before source, the reverse of the damage packets. Both are uint32_t, so a swapped
// call compiles without complaint. Answer passes the skill level as the amount.
std::vector<uint8_t> SkillNoDamage(uint16_t skill, int16_t amount, uint32_t target, uint32_t source,
                                   uint8_t success) {
  return Wire()
      .U16(0x011a)
      .U16(skill)
      .U16(static_cast<uint16_t>(amount))
      .U32(target)
      .U32(source)
      .U8(success)
      .Bytes();
}

std::vector<uint8_t> StatusChange(int16_t status, uint32_t aid, uint8_t state) {
  return Wire().U16(0x0196).U16(static_cast<uint16_t>(status)).U32(aid).U8(state).Bytes();
}

// The state byte is followed by the remaining time and three 32-bit values. Callers can set just
// the first of those; the other two are fixed at zero but must be written to fill the 25-byte
// layout.
std::vector<uint8_t> StatusChangeTimed(int16_t status, uint32_t aid, uint8_t state, uint32_t remainingMs,
                                       int32_t value) {
  return Wire()
      .U16(0x043f)
      .U16(static_cast<uint16_t>(status))
      .U32(aid)
      .U8(state)
      .U32(remainingMs)
      .U32(static_cast<uint32_t>(value))
      .U32(0)
      .U32(0)
      .Bytes();
}

std::vector<uint8_t> ActorStateBits(uint32_t aid, uint32_t option, uint32_t level, uint32_t flags) {
  return Wire().U16(0x028a).U32(aid).U32(option).U32(level).U32(flags).Bytes();
}

// Only option grows to 32 bits in this layout. Body and health stay 16 bits wide, so the packet is
// 15 bytes long.
std::vector<uint8_t> ChangeOptionWide(uint32_t aid, int16_t body, int16_t health, uint32_t option,
                                      uint8_t flag) {
  return Wire()
      .U16(0x0229)
      .U32(aid)
      .U16(static_cast<uint16_t>(body))
      .U16(static_cast<uint16_t>(health))
      .U32(option)
      .U8(flag)
      .Bytes();
}

std::vector<uint8_t> ActorEffectKind(uint32_t aid, uint32_t kind) {
  return Wire().U16(0x019b).U32(aid).U32(kind).Bytes();
}

std::vector<uint8_t> ActorEffect(uint32_t aid, int32_t effect) {
  return Wire().U16(0x01f3).U32(aid).U32(static_cast<uint32_t>(effect)).Bytes();
}

std::vector<uint8_t> ActorEffectNumber(uint32_t aid, int32_t effect, int32_t number) {
  return Wire()
      .U16(0x0284)
      .U32(aid)
      .U32(static_cast<uint32_t>(effect))
      .U32(static_cast<uint32_t>(number))
      .Bytes();
}

// The two packet ids share one layout, so the caller picks between them; the id is written as
// given, without a check.
std::vector<uint8_t> ActorOrbCount(uint16_t id, uint32_t aid, int16_t count) {
  return Wire().U16(id).U32(aid).U16(static_cast<uint16_t>(count)).Bytes();
}

std::vector<uint8_t> ActorOrbCountFlag(uint32_t aid, int16_t count, uint16_t flag) {
  return Wire().U16(0x0440).U32(aid).U16(static_cast<uint16_t>(count)).U16(flag).Bytes();
}

std::vector<uint8_t> ActorLinks(uint32_t aid, const std::vector<uint32_t>& linked) {
  Wire w;
  w.U16(0x01cf).U32(aid);
  // All five slots go out each time. An empty list therefore sends five zeros, as the second
  // ActorLinks call in AllPackets does, and ids past the fifth are dropped.
  for (size_t i = 0; i < 5; ++i) w.U32(i < linked.size() ? linked[i] : 0);
  w.U16(0);  // the layout's two last bytes, unused
  return w.Bytes();
}

std::vector<uint8_t> ActorWhiteEffect(uint32_t aid) { return Wire().U16(0x01ea).U32(aid).Bytes(); }

std::vector<uint8_t> ActorChangeJob(uint32_t aid, uint32_t job) {
  // A fixed zero byte stands between the actor and the 32-bit job; without it the job would start
  // one byte early.
  return Wire().U16(0x01b0).U32(aid).U8(0).U32(job).Bytes();
}

std::vector<uint8_t> ActorValueChange(uint32_t aid, uint16_t type, int32_t value) {
  return Wire().U16(0x01ab).U32(aid).U16(type).U32(static_cast<uint32_t>(value)).Bytes();
}

std::vector<uint8_t> ActorGuildChange(uint32_t aid, uint32_t guildId, int16_t version) {
  return Wire().U16(0x01b4).U32(aid).U32(guildId).U16(static_cast<uint16_t>(version)).Bytes();
}

std::vector<uint8_t> CaptureResult(uint8_t result) { return Wire().U16(0x01a0).U8(result).Bytes(); }

std::vector<uint8_t> Sound(const std::string& name, uint8_t action, uint32_t intervalMs, uint32_t aid) {
  return Wire().U16(0x01d3).Text(name, 24).U8(action).U32(intervalMs).U32(aid).Bytes();
}

}  // namespace reply

// The order matters. SampleShortcuts puts the first three entries on the bar, and AllPackets takes
// entries 0 and 2 by index. The passive skill stays last, off the bar, and Answer refuses it
// because its target is 0. Each call builds a new vector, so a pointer into the result lives only
// as long as the caller keeps that vector.
std::vector<ZoneSkill> SampleSkills() {
  // Names as the packets carry them; the client names skills by id.
  // SP costs as the sample data's table gives them for these levels, within the character's 11 SP.
  return {{19, 1, 3, 6, 7, 1, "FN_KIREZIBO"},
          {21, 2, 2, 9, 9, 1, "FN_KELOGABOSATE"},
          {29, 4, 2, 7, 1, 1, "JB_ILADOL"},
          {1, 0, 9, 0, 1, 0, "ZJ_GONOR"}};
}

// The result is 2 + 27 * 7 = 191 bytes: the packet id, then one record per slot made of a kind
// byte, a 32-bit id and a 16-bit level. ChangeShortcut writes into these bytes by offset, so the
// slot count and record size must match its constants.
std::vector<uint8_t> SampleShortcuts() {
  Wire w;
  w.U16(0x02b9);
  const std::vector<ZoneSkill> skills = SampleSkills();
  for (size_t slot = 0; slot < 27; ++slot) {
    // Indexing skills by slot relies on SampleSkills returning at least three entries. The other
    // 24 slots are written as zeros to keep the fixed size.
    if (slot < 3)
      w.U8(1).U32(skills[slot].id).U16(skills[slot].level);
    else
      w.U8(0).U32(0).U16(0);
  }
  return w.Bytes();
}

}  // namespace testserver

namespace testserver {

namespace {
// This time is only announced in the casting packet. Answer returns the cast and its outcome in
// one batch and does not wait in between.
constexpr uint32_t kCastMs = 700;
constexpr uint8_t kSkillHit = 6;
constexpr int32_t kSkillDamage = 33;
constexpr uint8_t kFireWallUnit = 127;

// Returns a pointer into the caller's vector, so that vector must outlive it; passing a temporary
// SampleSkills() would leave it dangling. An id that isn't there and a skill at level 0 both give
// null, so a non-null result has a level of at least 1.
const ZoneSkill* FindSample(const std::vector<ZoneSkill>& skills, uint16_t id) {
  for (const ZoneSkill& s : skills)
    if (s.id == id && s.level > 0) return &s;
  return nullptr;
}
}  // namespace

std::string SkillUse::Line() const {
  // Refusal is tested first because a refused use can also have target 0 and would otherwise read
  // as a ground skill.
  if (!known) return "skill " + std::to_string(skill) + " refused";
  if (target == 0)
    return "skill " + std::to_string(skill) + " at " + std::to_string(x) + "," + std::to_string(y);
  return "skill " + std::to_string(skill) + " on " + std::to_string(target);
}

std::vector<std::vector<uint8_t>> ZoneSkillBook::EntryPackets() const {
  // The skill list is built afresh, while the bar is the stored packet with the client's changes
  // in it. Nothing is modified, so this can be called at each map entry.
  return {reply::SkillList(0x010f, SampleSkills()), m_shortcuts};
}

void ZoneSkillBook::ChangeShortcut(const ClientPacket& p) {
  constexpr size_t kSlots = 27, kRecord = 7;
  const size_t slot = p.U16(2);
  // The slot limit keeps the copy below inside the packet: slot 26 is the last, ending at byte 190
  // of 191. Other packet ids and larger slots leave the bar as it was.
  if (p.id != 0x02ba || slot >= kSlots) return;
  const std::vector<uint8_t> record = p.Raw(4, kRecord);
  // A request with fewer than 7 bytes after the slot is dropped whole, so a record is never half
  // overwritten.
  if (record.size() != kRecord) return;
  // The 2 skips the packet id at the front of the stored packet. Slot 3 covers bytes 2 + 3 * 7 =
  // 23 to 29. The bytes are copied as they came, without checking that the skill or its level
  // exists, and the packet keeps its size.
  std::copy(record.begin(), record.end(), m_shortcuts.begin() + static_cast<long>(2 + slot * kRecord));
}

std::vector<std::vector<uint8_t>> ZoneSkillBook::Answer(const ClientPacket& p, uint32_t accountId,
                                                        uint32_t now) {
  // Other packets get an empty answer and are not recorded in m_uses.
  if (p.id != 0x0438 && p.id != 0x0113) return {};
  SkillUse use;
  uint16_t level = 0;
  if (p.id == 0x0438) {
    level = static_cast<uint16_t>(p.U16(2));
    use.skill = static_cast<uint16_t>(p.U16(4));
    use.target = p.U32(6);
  } else {
    // In the cell request the fields are not adjacent: level at 5, skill at 9, x at 12 and y at
    // 20, with bytes between them that are not read. The target stays 0, which is what marks a
    // cell in SkillUse.
    level = static_cast<uint16_t>(p.U16(5));
    use.skill = static_cast<uint16_t>(p.U16(9));
    use.x = static_cast<int16_t>(p.U16(12));
    use.y = static_cast<int16_t>(p.U16(20));
  }
  // This local copy has to stay alive to the end of the method, because known points into it.
  const std::vector<ZoneSkill> skills = SampleSkills();
  const ZoneSkill* known = FindSample(skills, use.skill);
  std::vector<std::vector<uint8_t>> out;
  // Skills the character lacks and passive ones, such as skill 1, take the same path: the use is
  // recorded as refused and a single failure packet is the whole answer.
  if (!known || known->target == 0) {
    use.known = false;
    m_uses.push_back(use);
    out.push_back(reply::SkillFailure(use.skill, 0, 0, 0));
    return out;
  }
  // A level of 0 or above the learned one becomes the learned level. For skill 19 at level 3,
  // requests for 0 and 9 both give 3, while 2 stays 2.
  if (level == 0 || level > known->level) level = known->level;
  m_uses.push_back(use);
  // The skill's own target kind picks the answer, not the id of the request packet.
  switch (known->target) {
    case 2:  // a cell: the circle, the landing and a unit on the cell
      out.push_back(reply::SkillCasting(accountId, 0, use.x, use.y, use.skill, 0, kCastMs));
      out.push_back(reply::GroundSkill(use.skill, accountId, level, use.x, use.y, now));
      // Each ground skill takes a new unit id, 140001 and then 140002, so units already placed
      // keep ids of their own. The counter belongs to the book and is not reset here.
      out.push_back(reply::SkillUnitEntry(m_nextUnit++, accountId, use.x, use.y, kFireWallUnit));
      break;
    case 4:  // the user: the notice and the status it gives
      // The player is both target and source, and no casting packet comes first. The notice
      // reports the use; the status packet after it carries the effect and its 60 seconds.
      out.push_back(reply::SkillNoDamage(use.skill, static_cast<int16_t>(level), accountId, accountId, 1));
      out.push_back(reply::StatusChangeTimed(kBuffStatus, accountId, 1, kBuffMs, 0));
      break;
    default:  // an actor: the cast, then the hit
      // Target kinds without a case of their own land here. The zero cell goes with a non-zero
      // target, the reverse of the ground case. The hit carries the same damage at every level;
      // only the level field varies.
      out.push_back(reply::SkillCasting(accountId, use.target, 0, 0, use.skill, 0, kCastMs));
      out.push_back(reply::SkillDamageWide(use.skill, accountId, use.target, now, 400, 300, kSkillDamage,
                                           static_cast<int16_t>(level), 1, kSkillHit));
      break;
  }
  return out;
}

// Static, so it neither records uses nor takes ids from m_nextUnit. Its units are kFirstUnit + 100
// and + 101, that is 140101 and 140102, which Answer would reach only after a hundred ground
// skills.
std::vector<std::vector<uint8_t>> ZoneSkillBook::AllPackets(uint32_t accountId, uint32_t other, int x, int y,
                                                            uint32_t now) {
  namespace r = reply;
  // These two and the one below are not in SampleSkills, so Answer would refuse them; they exist
  // to fill the list, update and add packets.
  const ZoneSkill homun{8001, 4, 1, 15, 1, 1, "HOVO"}, merc{8201, 1, 1, 20, 1, 0, "MERC"};
  const ZoneSkill extra{28, 16, 1, 10, 9, 1, "JB_LOLE"};
  // The order is part of the script. Units enter before they are triggered or vanish, status 2 on
  // the player is set before it is cleared, and the repeating sound starts before action 2 stops
  // it. The three damage layouts carry 21, 22 and 23, so the number shown tells which one arrived.
  // New packets should go after those they depend on.
  return {
      // The lists, their changes, the item skill and the failures.
      r::SkillList(0x010f, SampleSkills()),
      r::SkillList(0x0235, {homun}),
      r::SkillList(0x029d, {merc}),
      r::SkillUpdate(0x010e, SampleSkills()[0]),
      r::SkillUpdate(0x0239, homun),
      r::SkillUpdate(0x029e, merc),
      r::SkillAdd(0x0111, extra),
      r::SkillFailure(19, 0, 0, 1),
      r::SkillFailure(1, 2, 0, 0),
      r::SkillFailure(19, (501 << 16) | 2, 0, 71),
      // Casting on the other actor and on a cell, and the cancel.
      r::SkillCasting(accountId, other, 0, 0, 19, 0, kCastMs),
      r::CastingCancel(accountId),
      r::SkillCasting(accountId, 0, x + 2, y, 21, 0, kCastMs),
      // Skill units, a trap that goes off and a ground text.
      r::SkillUnitEntry(kFirstUnit + 100, accountId, x + 2, y + 2, kFireWallUnit),
      r::SkillUnitMessageEntry(kFirstUnit + 101, accountId, x - 2, y + 2, 176, true, "Skills"),
      r::TrapTrigger(kFirstUnit + 100),
      r::SkillUnitVanish(kFirstUnit + 100),
      r::SkillUnitVanish(kFirstUnit + 101),
      // Skill uses of every layout.
      r::SkillDamage(19, accountId, other, now, 400, 300, 21, 3, 1, kSkillHit),
      r::SkillDamagePos(19, accountId, other, now, 400, 300, x + 1, y, 22, 3, 1, kSkillHit),
      r::SkillDamageWide(19, accountId, other, now, 400, 300, 23, 3, 2, 8),
      r::GroundSkill(21, accountId, 2, x + 2, y, now),
      r::SkillNoDamage(29, 2, accountId, accountId, 1),
      r::SkillNoDamage(2013, 1, accountId, accountId, 1),
      // Statuses: both layouts, state bits, an option change of the same look and a delay.
      r::StatusChange(2, accountId, 1),
      r::StatusChangeTimed(12, accountId, 1, 30000, 0),
      r::StatusChange(2, accountId, 0),
      r::StatusChangeTimed(46, accountId, 1, 1500, 0),
      r::StatusChange(2, other, 1),
      r::ActorStateBits(other, 0, 1, 0),
      r::ChangeOption(other, 0, 0, 0),
      r::ChangeOptionWide(other, 0, 0, 0, 0),
      r::ActorDelay(other, 500),
      // Effects, orbs, links, looks and sounds.
      r::ActorEffectKind(other, 0),
      r::ActorEffect(accountId, 90),
      r::ActorEffectNumber(accountId, 331, 10),
      r::ActorOrbCount(0x01d0, accountId, 3),
      r::ActorOrbCount(0x01e1, accountId, 3),
      r::ActorOrbCountFlag(accountId, 0, 0),
      r::ActorLinks(accountId, {other}),
      r::ActorLinks(accountId, {}),
      r::ActorWhiteEffect(accountId),
      r::ActorChangeJob(other, 1002),
      r::ActorValueChange(other, 4, 0),
      r::ActorGuildChange(other, 0, 0),
      r::CaptureResult(0),
      r::Sound("effect\\skill_bell.wav", 0, 0, 0),
      r::Sound("effect\\skill_bell.wav", 1, 2000, 0),
      r::Sound("effect\\skill_bell.wav", 2, 0, 0),
      // The dialogs' packets and the targeting modes, then back to no mode.
      r::MemoResult(0),
      r::SpellList({19, 21}),
      r::SpellListKind(1, {19, 21}),
      r::WarpList(27, {"sample_town.gat"}),
      r::ItemListChoice({501}),
      r::ItemListChoiceKind(1, {501}),
      r::IdOnly(0x019e, 2),
      r::IdOnly(0x01e4, 2),
      r::IdOnly(0x01f8, 2),
      r::SkillAdd(0x0147, SampleSkills()[2]),
  };
}

}  // namespace testserver
