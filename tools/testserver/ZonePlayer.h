// The zone side of the sample character: where it stands, the items on the ground and the answers to its
// walk, attack, pick-up and skill-use requests.
#pragma once

#include "ZoneSkills.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

struct ClientPacket;

// An item lying on a cell, as the ground-item entry packet carries it.
struct ZoneGroundItem {
  uint32_t objectId = 0;
  uint16_t itemId = 0;
  int x = 0, y = 0;
  int16_t count = 1;
};

namespace reply {
std::vector<uint8_t> PlayerMove(uint32_t time, int x0, int y0, int x1, int y1);  // 0x0087
std::vector<uint8_t> GroundItemEntry(const ZoneGroundItem& item);                // 0x009d
// 0x00a0: the item added at the inventory index, or refused with result.
std::vector<uint8_t> ItemPickupAck(uint16_t index, const ZoneGroundItem& item, uint8_t result);
}  // namespace reply

// One request of the sample character the zone side answered, for the smoke test's checks.
struct ZoneEvent {
  enum class Kind : uint8_t { Walk, Attack, PickUp, Skill, Chat, Whisper, Item, Deal, Social, Companion };
  Kind kind = Kind::Walk;
  int fromX = 0, fromY = 0, toX = 0, toY = 0;  // a walk's cells
  // the attacked actor, the picked-up item, a skill's target, an item's index or the money offered to a trade
  uint32_t target = 0;
  // A pick-up of an item that lay there, a known skill used, a whisper delivered, an item request met.
  bool granted = true;
  uint16_t skill = 0;  // a skill use's skill; its cell in toX, toY
  std::string text;    // a chat line, or a whisper's partner " : " text
  // an item request: "use", "wear", "takeoff", "drop", "raise"; a dealing: "buy", "sell", "store", "take",
  // "close" (storage), "money" (offered to a trade)
  std::string request;
  // The event's log line in its stable format: "walk 40,40 -> 43,40", "attack 120002",
  // "pickup 130010 granted" (or "refused"), "skill 19 on 120002" ("at 43,40" for a cell, "refused"),
  // "chat Hero : hi", "whisper Ann : hi delivered" (or "refused"), "wear 103 granted" (the index; a raise
  // names its variable).
  std::string Line() const;
};

class ZonePlayer {
 public:
  // Damage every attack of the sample character deals.
  static constexpr int16_t kAttackDamage = 12;

  void Place(int x, int y) {
    m_x = x;
    m_y = y;
  }
  int X() const { return m_x; }
  int Y() const { return m_y; }
  // Puts the item on the ground, in place of one of the same object id.
  void AddGroundItem(const ZoneGroundItem& item);
  // The packets that answer a walk (0x00a7), an action (0x0437), a pick-up (0x00f5) or a skill use
  // (0x0438, 0x0113) request at server time now; none for other requests (a shortcut slot's change,
  // 0x02ba, is kept unanswered).
  std::vector<std::vector<uint8_t>> Answer(const ClientPacket& p, uint32_t accountId, uint32_t now);
  // The character's skills and its shortcut bar.
  const ZoneSkillBook& Skills() const { return m_skills; }
  // Every request answered so far, in order.
  const std::vector<ZoneEvent>& Events() const { return m_events; }
  // Adds a request another part of the zone side answered.
  void Record(ZoneEvent event) { m_events.push_back(std::move(event)); }

 private:
  std::vector<ZoneEvent> m_events;
  ZoneSkillBook m_skills;
  int m_x = 0, m_y = 0;
  uint16_t m_nextIndex = 2;
  std::vector<ZoneGroundItem> m_items;
};

}  // namespace testserver
