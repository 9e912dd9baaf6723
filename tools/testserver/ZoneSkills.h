// The zone side's skill packets: skill lists and their changes, casting, failures, skill-use notices,
// status changes and the effect, orb, look and sound notices on actors; and the sample character's skills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct ClientPacket;

// One skill as a list carries it.
struct ZoneSkill {
  uint16_t id = 0;
  uint32_t target = 0;  // 0 passive, 1 aimed at an actor, 2 at a cell, 4 used on its user, 16 at players
  uint16_t level = 1, sp = 0, range = 1;
  uint8_t upgradable = 0;
  std::string name;
};

namespace reply {
// 0x010f (player), 0x0235 (homunculus) or 0x029d (mercenary); junk bytes are put after the last whole
// entry.
std::vector<uint8_t> SkillList(uint16_t id, const std::vector<ZoneSkill>& skills, size_t junk = 0);
// 0x010e (player), 0x0239 (homunculus) or 0x029e (mercenary).
std::vector<uint8_t> SkillUpdate(uint16_t id, const ZoneSkill& s);
// 0x0111 (added) or 0x0147 (the item skill).
std::vector<uint8_t> SkillAdd(uint16_t id, const ZoneSkill& s);
std::vector<uint8_t> SkillFailure(uint16_t skill, int32_t detail, uint8_t success, uint8_t cause);  // 0x0110
// 0x013e: target 0 aims at the cell.
std::vector<uint8_t> SkillCasting(uint32_t caster, uint32_t target, int x, int y, uint16_t skill,
                                  uint32_t element, uint32_t castMs);
std::vector<uint8_t> CastingCancel(uint32_t caster);                                  // 0x01b9
std::vector<uint8_t> WarpList(uint16_t skill, const std::vector<std::string>& maps);  // 0x011c
std::vector<uint8_t> MemoResult(uint8_t result);                                      // 0x011e
std::vector<uint8_t> SpellList(const std::vector<uint32_t>& skills);                  // 0x01cd (seven slots)
std::vector<uint8_t> SpellListKind(uint32_t kind, const std::vector<uint16_t>& skills);      // 0x0442
std::vector<uint8_t> ItemListChoice(const std::vector<uint16_t>& items);                     // 0x01ad
std::vector<uint8_t> ItemListChoiceKind(uint16_t kind, const std::vector<uint16_t>& items);  // 0x025a
// 0x0114: the plain layout.
std::vector<uint8_t> SkillDamage(uint16_t skill, uint32_t source, uint32_t target, uint32_t time,
                                 int32_t attackMotion, int32_t attackedMotion, int16_t damage, uint16_t level,
                                 int16_t count, uint8_t type);
// 0x0115: with the cell the target slides to.
std::vector<uint8_t> SkillDamagePos(uint16_t skill, uint32_t source, uint32_t target, uint32_t time,
                                    int32_t attackMotion, int32_t attackedMotion, int x, int y,
                                    int16_t damage, uint16_t level, int16_t count, uint8_t type);
// 0x01de: the 32-bit damage.
std::vector<uint8_t> SkillDamageWide(uint16_t skill, uint32_t source, uint32_t target, uint32_t time,
                                     int32_t attackMotion, int32_t attackedMotion, int32_t damage,
                                     int16_t level, int16_t count, uint8_t type);
std::vector<uint8_t> GroundSkill(uint16_t skill, uint32_t source, uint16_t level, int x, int y,
                                 uint32_t time);  // 0x0117
std::vector<uint8_t> SkillNoDamage(uint16_t skill, int16_t amount, uint32_t target, uint32_t source,
                                   uint8_t success);                             // 0x011a
std::vector<uint8_t> StatusChange(int16_t status, uint32_t aid, uint8_t state);  // 0x0196
std::vector<uint8_t> StatusChangeTimed(int16_t status, uint32_t aid, uint8_t state, uint32_t remainingMs,
                                       int32_t value);                                               // 0x043f
std::vector<uint8_t> ActorStateBits(uint32_t aid, uint32_t option, uint32_t level, uint32_t flags);  // 0x028a
std::vector<uint8_t> ChangeOptionWide(uint32_t aid, int16_t body, int16_t health, uint32_t option,
                                      uint8_t flag);                                   // 0x0229
std::vector<uint8_t> ActorEffectKind(uint32_t aid, uint32_t kind);                     // 0x019b
std::vector<uint8_t> ActorEffect(uint32_t aid, int32_t effect);                        // 0x01f3
std::vector<uint8_t> ActorEffectNumber(uint32_t aid, int32_t effect, int32_t number);  // 0x0284
// 0x01d0, or 0x01e1 (kept while shown).
std::vector<uint8_t> ActorOrbCount(uint16_t id, uint32_t aid, int16_t count);
std::vector<uint8_t> ActorOrbCountFlag(uint32_t aid, int16_t count, uint16_t flag);  // 0x0440
std::vector<uint8_t> ActorLinks(uint32_t aid, const std::vector<uint32_t>& linked);  // 0x01cf (five slots)
std::vector<uint8_t> ActorWhiteEffect(uint32_t aid);                                 // 0x01ea
std::vector<uint8_t> ActorChangeJob(uint32_t aid, uint32_t job);                     // 0x01b0
std::vector<uint8_t> ActorValueChange(uint32_t aid, uint16_t type, int32_t value);   // 0x01ab
std::vector<uint8_t> ActorGuildChange(uint32_t aid, uint32_t guildId, int16_t version);  // 0x01b4
std::vector<uint8_t> CaptureResult(uint8_t result);                                      // 0x01a0
// 0x01d3: action 0 plays once, 1 repeats every interval, 2 stops.
std::vector<uint8_t> Sound(const std::string& name, uint8_t action, uint32_t intervalMs, uint32_t aid);
}  // namespace reply

// The sample character's skills: an attack skill aimed at a monster, a ground skill and a buff on itself,
// with the shortcut bar holding them.
std::vector<ZoneSkill> SampleSkills();
// The shortcut list packet (0x02b9) with the sample skills on the first three slots of page 0.
std::vector<uint8_t> SampleShortcuts();

// A skill use of the sample character the zone answered.
struct SkillUse {
  uint16_t skill = 0;
  uint32_t target = 0;  // the actor, or 0 for a cell
  int x = 0, y = 0;     // the cell of a ground skill
  bool known = true;    // false: answered with a failure
  // "skill 19 on 120002", "skill 21 at 43,40", "skill 7 refused".
  std::string Line() const;
};

// The zone side of the sample character's skills: its list and bar at entry, the answers to its skill
// uses and the scripted round of every skill packet. The bar starts as the sample's and keeps every slot
// the client changes, so that each map brings it back as the player left it.
class ZoneSkillBook {
 public:
  // Ids of the units and the status the answers show.
  static constexpr uint32_t kFirstUnit = 140001;
  static constexpr int16_t kBuffStatus = 12;  // speed raised, with its icon
  static constexpr uint32_t kBuffMs = 60000;

  // The skill list and the shortcut list, sent when the map is loaded.
  std::vector<std::vector<uint8_t>> EntryPackets() const;
  // The answers to a skill use on an actor (0x0438) or a cell (0x0113); none for other requests.
  std::vector<std::vector<uint8_t>> Answer(const ClientPacket& p, uint32_t accountId, uint32_t now);
  // A slot of the bar changed (0x02ba: the slot and its 7 bytes as the list carries them); a slot outside
  // the bar's 27 is dropped.
  void ChangeShortcut(const ClientPacket& p);
  // Every packet of the skill, skill-use, status-change and actor-effect families once, around the player
  // at (x, y) with the actor `other` as the target of the notices.
  static std::vector<std::vector<uint8_t>> AllPackets(uint32_t accountId, uint32_t other, int x, int y,
                                                      uint32_t now);
  const std::vector<SkillUse>& Uses() const { return m_uses; }

 private:
  std::vector<SkillUse> m_uses;
  uint32_t m_nextUnit = kFirstUnit;
  std::vector<uint8_t> m_shortcuts = SampleShortcuts();  // the shortcut list packet
};

}  // namespace testserver
