// The zone side of the sample character's things: its items and numbers, the item and status packets that
// carry them, and the answers to its use, wear, take-off, drop and parameter-raise requests.
#pragma once

#include "ZonePlayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct ClientPacket;

// One item as the zone server keeps it; its list entry follows from it.
struct ZoneItem {
  uint16_t index = 0, itemId = 0;
  uint8_t type = 0, identified = 1;
  int16_t count = 1;
  uint16_t wearMask = 0, worn = 0;
  uint8_t damaged = 0, refine = 0;
  uint16_t cards[4] = {};
  uint32_t extra = 0;
  int16_t colorKind = 0;
  bool IsEquipment() const {
    return type == 4 || type == 5 || (type >= 8 && type <= 9) || (type >= 11 && type <= 15);
  }
};

// The character's numbers the status packets carry.
struct ZoneStats {
  int16_t points = 48;
  uint8_t stats[6] = {5, 5, 5, 5, 5, 5};
  uint8_t costs[6] = {2, 2, 2, 2, 2, 2};
  int16_t derived[14] = {15, 0, 12, 10, 3, 0, 1, 0, 20, 6, 1, 2, 1400, 0};  // variables 41 to 54
  int32_t baseLevel = 10, jobLevel = 5, baseExp = 60, nextBaseExp = 200, jobExp = 10, nextJobExp = 100;
  int32_t hp = 120, maxHp = 150, sp = 30, maxSp = 40, money = 12345, weight = 800, maxWeight = 24000;
};

// The two layouts of the later list packets: 24-byte entries (0x0295, 0x0297) or 26-byte ones (0x02d0,
// 0x02d1, 0x02d2).
enum class ListLayout { Value, Color };

namespace reply {
std::vector<uint8_t> StatusValue(uint16_t var, int32_t value);                         // 0x00b0
std::vector<uint8_t> ExpMoneyValue(uint16_t var, int32_t value);                       // 0x00b1
std::vector<uint8_t> StatusRaiseResult(uint16_t var, uint8_t success, uint8_t value);  // 0x00bc
std::vector<uint8_t> StatusBlock(const ZoneStats& s);                                  // 0x00bd
std::vector<uint8_t> StatusRaiseCost(uint16_t var, uint8_t cost);                      // 0x00be
std::vector<uint8_t> StatWithBonus(uint32_t var, int32_t base, int32_t bonus);         // 0x0141
std::vector<uint8_t> Recovery(int16_t var, int16_t amount);                            // 0x013d
std::vector<uint8_t> StatusDebug(const ZoneStats& s);                                  // 0x0214
// A stackable list: 0x00a3 (10-byte entries), 0x01ee (18) or 0x02e8 (22).
std::vector<uint8_t> StackableList(uint16_t id, const std::vector<ZoneItem>& items);
// An equipment list: 0x00a4 (20-byte entries), 0x0295 and 0x0297 (24), 0x02d0, 0x02d1 and 0x02d2 (26).
std::vector<uint8_t> EquipmentList(uint16_t id, const std::vector<ZoneItem>& items);
// A pick-up answer: 0x00a0, 0x029a (with the extra value) or 0x02d4 (and the name colour).
std::vector<uint8_t> ItemPickup(uint16_t id, const ZoneItem& item, uint8_t result);
std::vector<uint8_t> UseItemAck(uint16_t index, uint16_t remaining, uint8_t success);  // 0x00a8
std::vector<uint8_t> UseItemAckActor(uint16_t index, uint16_t itemId, uint32_t aid, int16_t remaining,
                                     uint8_t success);                               // 0x01c8
std::vector<uint8_t> EquipAck(uint16_t index, uint16_t location, uint8_t result);    // 0x00aa
std::vector<uint8_t> TakeoffAck(uint16_t index, uint16_t location, uint8_t result);  // 0x00ac
std::vector<uint8_t> ItemThrowAck(uint16_t index, uint16_t count);                   // 0x00af
std::vector<uint8_t> EquipArrowIndex(uint16_t index);                                // 0x013c
std::vector<uint8_t> ItemTimeLeft(uint16_t itemId, uint32_t seconds);                // 0x0298
std::vector<uint8_t> ItemTimeExpired(uint16_t index, uint16_t itemId);               // 0x0299
std::vector<uint8_t> ItemBound(uint16_t index);                                      // 0x02d3
std::vector<uint8_t> EquipDamaged(uint16_t location, uint32_t aid);                  // 0x02bb
// Another player's equipment (0x02d7): name, look (job, head, three headgears, hair and clothes colour,
// sex) and the worn items.
std::vector<uint8_t> EquipView(const std::string& name, const int16_t look[7], uint8_t sex,
                               const std::vector<ZoneItem>& items);
struct CashEntry {
  uint32_t price = 0, secondPrice = 0;
  uint8_t type = 0;
  uint16_t itemId = 0;
};
std::vector<uint8_t> CashShopList(uint32_t cash, uint32_t freeCash, const std::vector<CashEntry>& entries);
std::vector<uint8_t> CashBuyResult(uint32_t cash, uint32_t freeCash, int16_t result);  // 0x0289
}  // namespace reply

class ZoneInventory {
 public:
  // Indices of the sample items; picked-up items get indices of their own below these.
  static constexpr uint16_t kFirstIndex = 100;

  ZoneInventory();
  const std::vector<ZoneItem>& Items() const { return m_items; }
  const ZoneStats& Stats() const { return m_stats; }
  // What the server sends when the character's map is loaded: the item lists in the given layout (the
  // first layout is the oldest lists), the stat block and the single values.
  std::vector<std::vector<uint8_t>> EntryPackets(int layout) const;
  // The answers to a use (0x0439), wear (0x00a9), take-off (0x00ab), drop (0x0116) or raise (0x00bb)
  // request; none for other requests. A drop also puts the items on the ground at the cell.
  std::vector<std::vector<uint8_t>> Answer(const ClientPacket& p, uint32_t aid, int cellX, int cellY);
  // The items the drops put on the ground since the last call, for the zone side's ground.
  std::vector<ZoneGroundItem> TakeDropped();
  // The requests answered since the last call, granted or not, for the zone side's events.
  std::vector<ZoneEvent> TakeEvents();
  // Makes the granted pick-up answers (0x00a0) among the answers keep the item: it joins its stack (or
  // takes an index of its own), and the answer carries that index and the item's type.
  void KeepPickedUp(std::vector<std::vector<uint8_t>>* answers);

  // The books the dealings keep: what the character gains, gives and pays.
  // The item at the index, or null.
  const ZoneItem* At(uint16_t index) const;
  int32_t Money() const { return m_stats.money; }
  // Count of the item joins its stack (equipment takes an index of its own); the gain answer (0x00a0) that
  // tells the client, which adds it.
  std::vector<uint8_t> Gain(uint16_t itemId, int16_t count);
  // The gain answer for count of what the index holds, the server's books unchanged: the client gets back
  // what it had set aside (an offer of a trade that did not happen).
  std::vector<uint8_t> Return(uint16_t index, int16_t count) const;
  // Takes count of the item at the index from the books; false (and nothing taken) when the index holds
  // fewer or the item is worn. The client takes it from its own list itself, or by the packet that goes
  // with the take.
  bool Take(uint16_t index, int16_t count);
  // The money changed by amount (negative: paid); false, and nothing changed, when it would fall below
  // nothing or past the largest sum. MoneyValue (0x00b1) tells the client the sum.
  bool ChangeMoney(int64_t amount);
  std::vector<uint8_t> MoneyValue() const;
  // A base and job level gained, with their status points and skill points.
  std::vector<std::vector<uint8_t>> LevelUp();
  // Every packet of the status, inventory and later item-list families once, the lists in the layout.
  std::vector<std::vector<uint8_t>> AllPackets(ListLayout layout, uint32_t aid) const;

 private:
  ZoneItem* Find(uint16_t index);
  // Count of the item joins its stack or takes an index of its own; the item as it came (its index set).
  ZoneItem Keep(uint16_t itemId, uint8_t type, int16_t count);
  void Note(const char* request, uint32_t target, bool granted);

  std::vector<ZoneItem> m_items;
  ZoneStats m_stats;
  uint32_t m_nextGroundId = 190000;
  uint16_t m_nextIndex = kFirstIndex + 20;  // of a picked-up item that does not stack
  std::vector<ZoneGroundItem> m_dropped;
  std::vector<ZoneEvent> m_events;
};

}  // namespace testserver
