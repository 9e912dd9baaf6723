// The zone side of the sample character: where it stands, the items on the ground and the answers to its
// walk, attack and pick-up requests.
#include "ZonePlayer.h"

#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneScene.h"

#include <algorithm>
#include <string>

namespace testserver {
namespace reply {

// The six bytes of PackMove follow the id and the time. Unlike reply::ActorMove, the packet names
// no actor, so it can only tell the receiving player about its own walk.
std::vector<uint8_t> PlayerMove(uint32_t time, int x0, int y0, int x1, int y1) {
  return Wire().U16(0x0087).U32(time).Raw(PackMove(x0, y0, x1, y1)).Bytes();
}

std::vector<uint8_t> GroundItemEntry(const ZoneGroundItem& item) {
  return GroundItemEntry(item.objectId, item.itemId, true, item.x, item.y, item.count, 8, 8, false);
}

// A refusal uses the same layout as a success and differs by result. Answer then passes a default
// item, which gives index 0, count 1 and item id 0.
std::vector<uint8_t> ItemPickupAck(uint16_t index, const ZoneGroundItem& item, uint8_t result) {
  Wire w;
  w.U16(0x00a0).U16(index).U16(static_cast<uint16_t>(item.count)).U16(item.itemId);
  w.U8(1).U8(0).U8(0).Zeros(8).U16(0).U8(3).U8(result);  // identified, not damaged, unrefined, no cards
  return w.Bytes();
}

}  // namespace reply

std::string ZoneEvent::Line() const {
  switch (kind) {
    case Kind::Walk:
      return "walk " + std::to_string(fromX) + "," + std::to_string(fromY) + " -> " + std::to_string(toX) +
             "," + std::to_string(toY);
    case Kind::Attack:
      return "attack " + std::to_string(target);
    case Kind::PickUp:
      return "pickup " + std::to_string(target) + (granted ? " granted" : " refused");
    case Kind::Skill:
      // Rebuilds the skill's own record so that its wording lives in one place; granted stands for
      // "known" and toX, toY hold the cell.
      return SkillUse{skill, target, toX, toY, granted}.Line();
    case Kind::Chat:
      return "chat " + text;
    case Kind::Whisper:
      return "whisper " + text + (granted ? " delivered" : " refused");
    case Kind::Item:
      return request + " " + std::to_string(target) + (granted ? " granted" : " refused");
    case Kind::Deal:
      // A zero target is left out, so a dealing without a number logs just its request, as in
      // "deal sell".
      return "deal " + request + (target ? " " + std::to_string(target) : "");
    case Kind::Social:
      return "social " + request;
    case Kind::Companion:
      return "companion " + request + (target ? " " + std::to_string(target) : "");
  }
  return {};
}

namespace {

// The action types of the action packet.
constexpr uint8_t kActionHit = 0, kActionPickUp = 1, kActionSit = 2, kActionStand = 3;

}  // namespace

void ZonePlayer::AddGroundItem(const ZoneGroundItem& item) {
  // Removing the old entry first keeps object ids unique in m_items, so the search in Answer has
  // at most one match.
  m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                               [&item](const ZoneGroundItem& old) { return old.objectId == item.objectId; }),
                m_items.end());
  m_items.push_back(item);
}

std::vector<std::vector<uint8_t>> ZonePlayer::Answer(const ClientPacket& p, uint32_t accountId,
                                                     uint32_t now) {
  switch (p.id) {
    case 0x00a7: {
      // The destination packed as 10-bit x, 10-bit y and a direction.
      const int x = static_cast<int>((p.U8(5) << 2) | (p.U8(6) >> 6));
      const int y = static_cast<int>(((p.U8(6) & 0x3f) << 4) | (p.U8(7) >> 4));
      // The old cell is kept because both the event and the reply need it. The position then jumps
      // straight to the destination, so a second walk starts there even if the first would still
      // be under way.
      const int x0 = m_x, y0 = m_y;
      m_x = x;
      m_y = y;
      m_events.push_back({ZoneEvent::Kind::Walk, x0, y0, x, y});
      return {reply::PlayerMove(now, x0, y0, x, y)};
    }
    case 0x0437: {
      const uint32_t target = p.U32(2);
      switch (p.U8(6)) {
        case 0:
        case 7:
          // Both action values are logged and answered alike, with a single hit of kAttackDamage.
          // Sitting and standing below are answered without an event.
          m_events.push_back({ZoneEvent::Kind::Attack, 0, 0, 0, 0, target});
          return {reply::ActorAction(accountId, target, now, 400, 300, kAttackDamage, 1, kActionHit)};
        case 2:
          return {reply::ActorAction(accountId, 0, now, 0, 0, 0, 0, kActionSit)};
        case 3:
          return {reply::ActorAction(accountId, 0, now, 0, 0, 0, 0, kActionStand)};
        default:
          return {};
      }
    }
    case 0x00f5: {
      const uint32_t objectId = p.U32(4);
      auto it = std::find_if(m_items.begin(), m_items.end(),
                             [objectId](const ZoneGroundItem& item) { return item.objectId == objectId; });
      if (it == m_items.end()) {
        // An unknown id, such as an item already taken, is logged as refused and gets the
        // acknowledgement alone, with result 1.
        m_events.push_back({ZoneEvent::Kind::PickUp, 0, 0, 0, 0, objectId, false});
        return {reply::ItemPickupAck(0, ZoneGroundItem(), 1)};
      }
      m_events.push_back({ZoneEvent::Kind::PickUp, 0, 0, 0, 0, objectId, true});
      // Copied before the erase, which invalidates the iterator while the acknowledgement still
      // needs the item.
      const ZoneGroundItem item = *it;
      m_items.erase(it);
      // Each granted pick-up takes the next inventory index, starting at 2; a refused one uses
      // none up.
      return {reply::ActorAction(accountId, 0, now, 0, 0, 0, 0, kActionPickUp),
              reply::ItemPickupAck(m_nextIndex++, item, 0), reply::GroundItemVanish(objectId)};
    }
    case 0x0438:
    case 0x0113: {
      // Must run before Uses().back() is read, since the event is built from the newest recorded
      // use.
      std::vector<std::vector<uint8_t>> answers = m_skills.Answer(p, accountId, now);
      const SkillUse& use = m_skills.Uses().back();
      ZoneEvent e{ZoneEvent::Kind::Skill, 0, 0, use.x, use.y, use.target, use.known};
      e.skill = use.skill;
      m_events.push_back(e);
      return answers;
    }
    case 0x02ba:
      m_skills.ChangeShortcut(p);
      return {};
    default:
      return {};
  }
}

}  // namespace testserver
