// The zone side of the sample character's things: its items and numbers, the item and status packets that
// carry them, and the answers to its use, wear, take-off, drop and parameter-raise requests.
#include "ZoneItems.h"

#include "TestServer.h"
#include "ZoneGround.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace testserver {
namespace reply {

namespace {

// Writes the card words, zeros included, to keep entries at a fixed size, and hands the Wire back
// so that callers can chain the fields that follow.
Wire& Cards(Wire& w, const ZoneItem& item) {
  for (uint16_t c : item.cards) w.U16(c);
  return w;
}

// The size of one list entry by packet id, which the list writers use to decide how many trailing
// fields to add. An id that is not named falls through to the longest layout, here 22 bytes and
// for equipment 26, so a new short layout must be named explicitly.
size_t StackableSize(uint16_t id) { return id == 0x00a3 ? 10 : id == 0x01ee ? 18 : 22; }
size_t EquipmentSize(uint16_t id) {
  if (id == 0x00a4) return 20;
  if (id == 0x0295 || id == 0x0297) return 24;
  return 26;
}

}  // namespace

std::vector<uint8_t> StatusValue(uint16_t var, int32_t value) {
  return Wire().U16(0x00b0).U16(var).U32(static_cast<uint32_t>(value)).Bytes();
}
std::vector<uint8_t> ExpMoneyValue(uint16_t var, int32_t value) {
  return Wire().U16(0x00b1).U16(var).U32(static_cast<uint32_t>(value)).Bytes();
}
std::vector<uint8_t> StatusRaiseResult(uint16_t var, uint8_t success, uint8_t value) {
  return Wire().U16(0x00bc).U16(var).U8(success).U8(value).Bytes();
}
std::vector<uint8_t> StatusBlock(const ZoneStats& s) {
  Wire w;
  w.U16(0x00bd).U16(static_cast<uint16_t>(s.points));
  // Each parameter goes out as a pair, its value and then the points its next raise costs. Answer
  // keeps both arrays in step when a parameter is raised.
  for (int k = 0; k < 6; ++k) w.U8(s.stats[k]).U8(s.costs[k]);
  for (int16_t v : s.derived) w.U16(static_cast<uint16_t>(v));
  return w.Bytes();
}
std::vector<uint8_t> StatusRaiseCost(uint16_t var, uint8_t cost) {
  return Wire().U16(0x00be).U16(var).U8(cost).Bytes();
}
std::vector<uint8_t> StatWithBonus(uint32_t var, int32_t base, int32_t bonus) {
  return Wire()
      .U16(0x0141)
      .U32(var)
      .U32(static_cast<uint32_t>(base))
      .U32(static_cast<uint32_t>(bonus))
      .Bytes();
}
std::vector<uint8_t> Recovery(int16_t var, int16_t amount) {
  return Wire().U16(0x013d).U16(static_cast<uint16_t>(var)).U16(static_cast<uint16_t>(amount)).Bytes();
}
std::vector<uint8_t> StatusDebug(const ZoneStats& s) {
  Wire w;
  w.U16(0x0214);
  // The value is sent twice for each parameter, so both bytes of a pair are the same.
  for (int k = 0; k < 6; ++k) w.U8(s.stats[k]).U8(s.stats[k]);
  // attPower .. plusAvoid, one unread word, ASPD, plusASPD
  for (int i = 0; i < 11; ++i) w.U16(static_cast<uint16_t>(s.derived[i]));
  // The zero stands in the place of derived[11], which is left out; the loop above ends at
  // derived[10] and the last two words are derived[12] and derived[13]. The packet is 42 bytes in
  // all.
  w.U16(0).U16(static_cast<uint16_t>(s.derived[12])).U16(static_cast<uint16_t>(s.derived[13]));
  return w.Bytes();
}

std::vector<uint8_t> StackableList(uint16_t id, const std::vector<ZoneItem>& items) {
  const size_t size = StackableSize(id);
  Wire w;
  w.U16(id).U16(0);
  for (const ZoneItem& item : items) {
    w.U16(item.index).U16(item.itemId).U8(item.type).U8(item.identified);
    w.U16(static_cast<uint16_t>(item.count)).U16(item.worn);
    // The base entry is 10 bytes; cards bring it to 18 and the extra field to 22. The tests run
    // from small to large, so a 22-byte entry gets both additions, in that order.
    if (size >= 18) Cards(w, item);
    if (size >= 22) w.U32(item.extra);
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> EquipmentList(uint16_t id, const std::vector<ZoneItem>& items) {
  const size_t size = EquipmentSize(id);
  Wire w;
  w.U16(id).U16(0);
  for (const ZoneItem& item : items) {
    w.U16(item.index).U16(item.itemId).U8(item.type).U8(item.identified).U16(item.wearMask).U16(item.worn);
    w.U8(item.damaged).U8(item.refine);
    Cards(w, item);
    // With its cards an entry is already 20 bytes long. The 24-byte layouts add the extra field,
    // and the 26-byte ones add the colour word after it.
    if (size >= 24) w.U32(item.extra);
    if (size >= 26) w.U16(static_cast<uint16_t>(item.colorKind));
  }
  return w.PatchLength().Bytes();
}

// KeepPickedUp reads this layout back by fixed offsets: count at 4, item id at 6, type at 21 and
// result at 22, 23 bytes in all for 0x00a0. Moving a field here means changing those offsets too.
// The longer forms append their fields after the result, giving 27 bytes for 0x029a and 29 for
// 0x02d4.
std::vector<uint8_t> ItemPickup(uint16_t id, const ZoneItem& item, uint8_t result) {
  Wire w;
  w.U16(id).U16(item.index).U16(static_cast<uint16_t>(item.count)).U16(item.itemId);
  w.U8(item.identified).U8(item.damaged).U8(item.refine);
  Cards(w, item).U16(item.wearMask).U8(item.type).U8(result);
  if (id == 0x029a || id == 0x02d4) w.U32(item.extra);
  if (id == 0x02d4) w.U16(static_cast<uint16_t>(item.colorKind));
  return w.Bytes();
}

std::vector<uint8_t> UseItemAck(uint16_t index, uint16_t remaining, uint8_t success) {
  return Wire().U16(0x00a8).U16(index).U16(remaining).U8(success).Bytes();
}
std::vector<uint8_t> UseItemAckActor(uint16_t index, uint16_t itemId, uint32_t aid, int16_t remaining,
                                     uint8_t success) {
  return Wire()
      .U16(0x01c8)
      .U16(index)
      .U16(itemId)
      .U32(aid)
      .U16(static_cast<uint16_t>(remaining))
      .U8(success)
      .Bytes();
}
std::vector<uint8_t> EquipAck(uint16_t index, uint16_t location, uint8_t result) {
  return Wire().U16(0x00aa).U16(index).U16(location).U8(result).Bytes();
}
std::vector<uint8_t> TakeoffAck(uint16_t index, uint16_t location, uint8_t result) {
  return Wire().U16(0x00ac).U16(index).U16(location).U8(result).Bytes();
}
std::vector<uint8_t> ItemThrowAck(uint16_t index, uint16_t count) {
  return Wire().U16(0x00af).U16(index).U16(count).Bytes();
}
std::vector<uint8_t> EquipArrowIndex(uint16_t index) { return Wire().U16(0x013c).U16(index).Bytes(); }
std::vector<uint8_t> ItemTimeLeft(uint16_t itemId, uint32_t seconds) {
  return Wire().U16(0x0298).U16(itemId).U32(seconds).Bytes();
}
std::vector<uint8_t> ItemTimeExpired(uint16_t index, uint16_t itemId) {
  return Wire().U16(0x0299).U16(index).U16(itemId).Bytes();
}
std::vector<uint8_t> ItemBound(uint16_t index) { return Wire().U16(0x02d3).U16(index).Bytes(); }
std::vector<uint8_t> EquipDamaged(uint16_t location, uint32_t aid) {
  return Wire().U16(0x02bb).U16(location).U32(aid).Bytes();
}

// Unlike EquipmentList this has one layout: a head of 43 bytes, then entries of 26 bytes with the
// extra field and colour word included. The look array must have seven values, because the loop
// reads that many.
std::vector<uint8_t> EquipView(const std::string& name, const int16_t look[7], uint8_t sex,
                               const std::vector<ZoneItem>& items) {
  Wire w;
  w.U16(0x02d7).U16(0).Text(name, 24);
  for (int i = 0; i < 7; ++i) w.U16(static_cast<uint16_t>(look[i]));
  w.U8(sex);
  for (const ZoneItem& item : items) {
    w.U16(item.index).U16(item.itemId).U8(item.type).U8(item.identified).U16(item.wearMask).U16(item.worn);
    w.U8(item.damaged).U8(item.refine);
    Cards(w, item).U32(item.extra).U16(static_cast<uint16_t>(item.colorKind));
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> CashShopList(uint32_t cash, uint32_t freeCash, const std::vector<CashEntry>& entries) {
  Wire w;
  w.U16(0x0287).U16(0).U32(cash).U32(freeCash);
  // An entry is 11 bytes after a head of 12, so the two sample entries of AllPackets make a packet
  // of 34 bytes.
  for (const CashEntry& e : entries) w.U32(e.price).U32(e.secondPrice).U8(e.type).U16(e.itemId);
  return w.PatchLength().Bytes();
}
std::vector<uint8_t> CashBuyResult(uint32_t cash, uint32_t freeCash, int16_t result) {
  return Wire().U16(0x0289).U32(cash).U32(freeCash).U16(static_cast<uint16_t>(result)).Bytes();
}

}  // namespace reply

namespace {

// Status variables the answers send.
constexpr uint16_t kVarPoints = 9, kVarLevel = 11, kVarSkillPoints = 12, kVarStr = 13, kVarWeight = 24,
                   kVarJobLevel = 55, kVarHp = 5, kVarMaxHp = 6, kVarSp = 7, kVarMaxSp = 8,
                   kVarMaxWeight = 25, kVarExp = 1, kVarJobExp = 2, kVarMoney = 20, kVarNextExp = 22,
                   kVarNextJobExp = 23;
// What a potion gives back.
constexpr int16_t kPotionHeal = 45;

// Sets the fields the sample table varies and leaves the rest at ZoneItem's defaults. The mask
// stays 0 for things that cannot be worn, and the wear request refuses such an item.
ZoneItem Make(uint16_t index, uint16_t itemId, uint8_t type, int16_t count, uint16_t mask = 0) {
  ZoneItem item;
  item.index = index;
  item.itemId = itemId;
  item.type = type;
  item.count = count;
  item.wearMask = mask;
  return item;
}

// Returns copies in inventory order. Together with Equipment it splits the items by the same test,
// so an item lands in exactly one of the two lists the client gets.
std::vector<ZoneItem> Stackables(const std::vector<ZoneItem>& items) {
  std::vector<ZoneItem> out;
  for (const ZoneItem& item : items)
    if (!item.IsEquipment()) out.push_back(item);
  return out;
}

std::vector<ZoneItem> Equipment(const std::vector<ZoneItem>& items) {
  std::vector<ZoneItem> out;
  for (const ZoneItem& item : items)
    if (item.IsEquipment()) out.push_back(item);
  return out;
}

}  // namespace

// Gives the starting items consecutive indexes from kFirstIndex, which the sample packets of
// AllPackets refer to by the same offsets. Keep builds a static inventory with this constructor to
// look up types and masks, so the constructor must not call Keep.
ZoneInventory::ZoneInventory() {
  const uint16_t i = kFirstIndex;
  m_items = {
      Make(i + 0, 545, 0, 25),             // Ember Potion
      Make(i + 1, 512, 0, 8),              // Sunberry
      Make(i + 2, 1101, 4, 1, 2),          // Vale Sword
      Make(i + 3, 2305, 5, 1, 16),         // Wayfarer Suit
      Make(i + 4, 2101, 5, 1, 32),         // Oak Targe
      Make(i + 5, 2220, 5, 1, 256),        // Felt Cap
      Make(i + 6, 4010, 6, 1),             // Mossling Card
      Make(i + 7, 7001, 3, 1),             // Sample Book
      Make(i + 8, 1750, 10, 200, 0x8000),  // Reed Arrow
      Make(i + 9, 909, 3, 15),             // Shiny Bead
      Make(i + 10, 713, 3, 4),             // Dewglass Bottle
      Make(i + 11, 603, 2, 1),             // Old Box
      Make(i + 12, 9001, 7, 1),            // Pet Egg
  };
  // The 2 is a position in the vector, not an item index, so it has to follow the sword if the
  // rows above are reordered.
  m_items[2].cards[0] = 4010;  // the sword carries a card in the first of its slots
}

// Returns a pointer into m_items, or null when no item has the index. Adding or erasing an item
// can move the elements, so whatever is needed afterwards must be copied out first, as the use and
// drop requests do.
ZoneItem* ZoneInventory::Find(uint16_t index) {
  auto it = std::find_if(m_items.begin(), m_items.end(),
                         [index](const ZoneItem& item) { return item.index == index; });
  return it == m_items.end() ? nullptr : &*it;
}

std::vector<std::vector<uint8_t>> ZoneInventory::EntryPackets(int layout) const {
  static const uint16_t kStackIds[3] = {0x00a3, 0x01ee, 0x02e8};
  static const uint16_t kEquipIds[3] = {0x00a4, 0x0295, 0x02d0};
  // The layout picks the same column from both id tables, and values outside 0 to 2 are pulled to
  // the nearest end: 5 gives 0x02e8 with 0x02d0, and -1 gives 0x00a3 with 0x00a4.
  const int l = std::clamp(layout, 0, 2);
  const ZoneStats& s = m_stats;
  // The item lists go first, then the status block and single values, with each maximum ahead of
  // its current value for HP, SP and weight.
  return {reply::StackableList(kStackIds[l], Stackables(m_items)),
          reply::EquipmentList(kEquipIds[l], Equipment(m_items)),
          reply::StatusBlock(s),
          reply::StatusValue(kVarLevel, s.baseLevel),
          reply::StatusValue(kVarJobLevel, s.jobLevel),
          reply::StatusValue(kVarPoints, s.points),
          reply::StatusValue(kVarMaxHp, s.maxHp),
          reply::StatusValue(kVarHp, s.hp),
          reply::StatusValue(kVarMaxSp, s.maxSp),
          reply::StatusValue(kVarSp, s.sp),
          reply::StatusValue(kVarMaxWeight, s.maxWeight),
          reply::StatusValue(kVarWeight, s.weight),
          reply::ExpMoneyValue(kVarExp, s.baseExp),
          reply::ExpMoneyValue(kVarNextExp, s.nextBaseExp),
          reply::ExpMoneyValue(kVarJobExp, s.jobExp),
          reply::ExpMoneyValue(kVarNextJobExp, s.nextJobExp),
          reply::ExpMoneyValue(kVarMoney, s.money)};
}

// Each granted request changes the books first and builds its answer from the new state; a refused
// one changes nothing and still gets an answer, so the client is not left waiting. Note records
// the outcome before any change, because its condition repeats the check that follows and would
// read differently afterwards. An id without a case gives no packets and no event.
std::vector<std::vector<uint8_t>> ZoneInventory::Answer(const ClientPacket& p, uint32_t aid, int cellX,
                                                        int cellY) {
  switch (p.id) {
    case 0x0439: {  // use
      ZoneItem* item = Find(static_cast<uint16_t>(p.U16(2)));
      Note("use", p.U16(2), item && item->count > 0 && p.U32(4) == aid);
      // The account id in the request must be the player's own. A refusal goes out as the short
      // 0x00a8 with success 0, while a granted use is answered with 0x01c8.
      if (!item || item->count <= 0 || p.U32(4) != aid)
        return {reply::UseItemAck(static_cast<uint16_t>(p.U16(2)), 0, 0)};
      --item->count;
      // The values for the answer are copied here because erasing the last of a stack on the next
      // line leaves the item pointer invalid.
      const uint16_t index = item->index, itemId = item->itemId, left = static_cast<uint16_t>(item->count);
      if (item->count == 0) m_items.erase(m_items.begin() + (item - m_items.data()));
      // The gain does not depend on the item id and stops at the maximum: with 80 of 100 HP, 80 +
      // 45 is cut to 100.
      m_stats.hp = std::min(m_stats.maxHp, m_stats.hp + kPotionHeal);
      return {reply::UseItemAckActor(index, itemId, aid, static_cast<int16_t>(left), 1),
              reply::StatusValue(kVarHp, m_stats.hp)};
    }
    case 0x00a9: {  // wear
      ZoneItem* item = Find(static_cast<uint16_t>(p.U16(2)));
      const uint16_t location = static_cast<uint16_t>(p.U16(4));
      Note("wear", p.U16(2), item && (item->wearMask & location) && item->worn == 0);
      // One shared bit between the wanted location and the item's mask is enough. An item with
      // mask 0 never passes, and one already worn is refused.
      if (!item || !(item->wearMask & location) || item->worn != 0)
        return {reply::EquipAck(static_cast<uint16_t>(p.U16(2)), 0, 0)};
      // The whole mask is taken, not just the bits the client asked for, so an item that covers
      // several places occupies them together.
      item->worn = item->wearMask;
      // Arrows, type 10 in the sample table, are answered with their own packet in place of the
      // usual wear answer.
      if (item->type == 10) return {reply::EquipArrowIndex(item->index)};
      return {reply::EquipAck(item->index, item->worn, 1)};
    }
    case 0x00ab: {  // take off
      ZoneItem* item = Find(static_cast<uint16_t>(p.U16(2)));
      Note("takeoff", p.U16(2), item && item->worn != 0);
      if (!item || item->worn == 0) return {reply::TakeoffAck(static_cast<uint16_t>(p.U16(2)), 0, 0)};
      // Kept before the field is cleared, since the answer has to name the places the item has
      // just left.
      const uint16_t location = item->worn;
      item->worn = 0;
      return {reply::TakeoffAck(item->index, location, 1)};
    }
    case 0x0116: {  // drop
      // The index sits at byte 5 and the count at byte 8 of this request, not directly after the
      // id as in the cases above.
      const uint16_t index = static_cast<uint16_t>(p.U16(5)), count = static_cast<uint16_t>(p.U16(8));
      ZoneItem* item = Find(index);
      Note("drop", index, item && count != 0 && count <= item->count && item->worn == 0);
      // A drop is granted whole or not at all: asking for 20 of 15 beads drops none. Worn things
      // must be taken off first. The refusal is a throw answer with count 0.
      if (!item || count == 0 || count > item->count || item->worn != 0)
        return {reply::ItemThrowAck(index, 0)};
      const uint16_t itemId = item->itemId;
      item->count = static_cast<int16_t>(item->count - count);
      if (item->count == 0) m_items.erase(m_items.begin() + (item - m_items.data()));
      // Each drop gets a new ground id. The same id goes into m_dropped and into the packet, so
      // whoever collects the list with TakeDropped can match it to the object the client sees.
      const uint32_t object = m_nextGroundId++;
      m_dropped.push_back({object, itemId, cellX, cellY, static_cast<int16_t>(count)});
      return {reply::ItemThrowAck(index, count),
              reply::GroundItemEntry(object, itemId, true, cellX, cellY, static_cast<int16_t>(count), 4, 4,
                                     true)};
    }
    case 0x00bb: {  // raise a parameter
      const uint16_t var = static_cast<uint16_t>(p.U16(2));
      // The six parameters are the variables 13 to 18. The range check must come before the
      // subtraction below, because k indexes the stats and costs arrays.
      if (var < kVarStr || var > kVarStr + 5) {
        Note("raise", var, false);
        return {reply::StatusRaiseResult(var, 0, 0)};
      }
      const int k = var - kVarStr;
      Note("raise", var, m_stats.costs[k] <= m_stats.points && m_stats.stats[k] < 99);
      // Two limits apply: the points must cover the cost, and a parameter stops at 99. The refusal
      // returns the unchanged value.
      if (m_stats.costs[k] > m_stats.points || m_stats.stats[k] >= 99)
        return {reply::StatusRaiseResult(var, 0, m_stats.stats[k])};
      // The old cost is paid before the new one is worked out from the raised value.
      m_stats.points = static_cast<int16_t>(m_stats.points - m_stats.costs[k]);
      ++m_stats.stats[k];
      // One point more for each full ten: raising 9 to 10 makes the next raise cost 2 + 1 = 3, and
      // reaching 40 makes it 6.
      m_stats.costs[k] = static_cast<uint8_t>(2 + m_stats.stats[k] / 10);
      // The client gets the new value, the points left and the next cost. Cost variables run from
      // 32 in the same order as the parameters, so variable 14 has its cost in 33.
      return {reply::StatusRaiseResult(var, 1, m_stats.stats[k]),
              reply::StatusValue(kVarPoints, m_stats.points),
              reply::StatusRaiseCost(static_cast<uint16_t>(32 + k), m_stats.costs[k])};
    }
    default:
      return {};
  }
}

// Hands over the drops and leaves the list empty, so each drop is delivered once.
std::vector<ZoneGroundItem> ZoneInventory::TakeDropped() {
  std::vector<ZoneGroundItem> out;
  out.swap(m_dropped);
  return out;
}

// Puts gained items into the books and returns a record for the pick-up packet. Its index is the
// one they now have, but its count is the amount gained, not the stack's new total.
ZoneItem ZoneInventory::Keep(uint16_t itemId, uint8_t type, int16_t count) {
  // The type and wear mask the sample table gives the id (the ground and the dealers know none).
  uint16_t wearMask = 0;
  // Built once, on the first call, and never changed, so the lookup still knows an id after the
  // player's own item of that kind is gone. For an id not in the table the caller's type stands
  // and the mask stays 0.
  static const ZoneInventory kSample;
  for (const ZoneItem& known : kSample.Items())
    if (known.itemId == itemId) type = known.type, wearMask = known.wearMask;
  ZoneItem gained = Make(0, itemId, type, count, wearMask);
  // Equipment is never merged: a second sword gets an entry and index of its own, since cards,
  // refine and wear belong to the single piece.
  auto stack = std::find_if(m_items.begin(), m_items.end(), [&](const ZoneItem& item) {
    return item.itemId == itemId && !item.IsEquipment();
  });
  if (stack != m_items.end() && !gained.IsEquipment()) {
    // The sum is taken as int and capped at 30000 before it is narrowed, so it cannot overflow the
    // 16-bit count: 29990 + 25 is stored as 30000.
    stack->count = static_cast<int16_t>(std::min(30000, stack->count + count));
    gained.index = stack->index;
  } else {
    gained.index = m_nextIndex++;
    m_items.push_back(gained);
  }
  return gained;
}

// Goes through answers made elsewhere and books the successful pick-ups among them. Each one is
// rebuilt in place with the index, type and mask this inventory gave the item. The rebuilt packet
// still matches the test, so running the same answers through twice would add the items twice.
void ZoneInventory::KeepPickedUp(std::vector<std::vector<uint8_t>>* answers) {
  constexpr size_t kAckSize = 23, kResult = 22;
  for (std::vector<uint8_t>& bytes : *answers) {
    // The size is tested first, which makes the fixed offsets below valid. Other packets and
    // pick-ups with a non-zero result pass through untouched.
    if (bytes.size() != kAckSize || bytes[0] != 0xa0 || bytes[1] != 0x00 || bytes[kResult] != 0) continue;
    // Words are low byte first: bytes 0xf5 and 0x01 give item id 501.
    const uint16_t count = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
    const uint16_t itemId = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    bytes = reply::ItemPickup(0x00a0, Keep(itemId, bytes[21], static_cast<int16_t>(count)), 0);
  }
}

// The read-only counterpart of Find, null for an unknown index. The pointer holds only until the
// items change, so read what is needed before calling Take, Gain or Keep.
const ZoneItem* ZoneInventory::At(uint16_t index) const {
  for (const ZoneItem& item : m_items)
    if (item.index == index) return &item;
  return nullptr;
}

// Type 0 is a fallback that Keep replaces when the sample table knows the id. The books are
// changed at once, so the returned packet has to be sent for the client to stay in step.
std::vector<uint8_t> ZoneInventory::Gain(uint16_t itemId, int16_t count) {
  return reply::ItemPickup(0x00a0, Keep(itemId, 0, count), 0);
}

// Changes nothing in the books; it shows the client that count pieces of a held item are back, for
// things that never left the inventory here. For an index not held the result is an empty vector,
// which is not a packet to send.
std::vector<uint8_t> ZoneInventory::Return(uint16_t index, int16_t count) const {
  const ZoneItem* held = At(index);
  if (!held) return {};
  ZoneItem back = *held;
  back.count = count;
  return reply::ItemPickup(0x00a0, back, 0);
}

// Takes the full count or nothing, and refuses zero, negative counts and worn items. A stack that
// reaches 0 is erased, and its index is then unknown. No packet or event is made, so the caller
// has to tell the client.
bool ZoneInventory::Take(uint16_t index, int16_t count) {
  ZoneItem* item = Find(index);
  if (!item || count <= 0 || count > item->count || item->worn != 0) return false;
  item->count = static_cast<int16_t>(item->count - count);
  if (item->count == 0) m_items.erase(m_items.begin() + (item - m_items.data()));
  return true;
}

// A negative amount pays and a positive one earns. The sum is formed in 64 bits, so passing the
// 32-bit limit is noticed instead of wrapping: with 100 held, -150 returns false and leaves 100.
// The client learns of a change through MoneyValue.
bool ZoneInventory::ChangeMoney(int64_t amount) {
  const int64_t sum = static_cast<int64_t>(m_stats.money) + amount;
  if (sum < 0 || sum > INT32_MAX) return false;
  m_stats.money = static_cast<int32_t>(sum);
  return true;
}

std::vector<uint8_t> ZoneInventory::MoneyValue() const {
  return reply::ExpMoneyValue(kVarMoney, m_stats.money);
}

// The target is the item index for use, wear, take-off and drop, but the status variable for a
// raise. Events pile up until TakeEvents collects them.
void ZoneInventory::Note(const char* request, uint32_t target, bool granted) {
  ZoneEvent event;
  event.kind = ZoneEvent::Kind::Item;
  event.request = request;
  event.target = target;
  event.granted = granted;
  m_events.push_back(std::move(event));
}

// Returns the events and leaves an empty list in one step, so none is reported twice.
std::vector<ZoneEvent> ZoneInventory::TakeEvents() { return std::exchange(m_events, {}); }

std::vector<std::vector<uint8_t>> ZoneInventory::LevelUp() {
  ++m_stats.baseLevel;
  ++m_stats.jobLevel;
  // Five parameter points come with the level. Base experience starts again at 0, while job
  // experience and both thresholds stay as they were.
  m_stats.points = static_cast<int16_t>(m_stats.points + 5);
  m_stats.baseExp = 0;
  return {reply::StatusValue(kVarLevel, m_stats.baseLevel), reply::StatusValue(kVarPoints, m_stats.points),
          reply::ExpMoneyValue(kVarExp, m_stats.baseExp), reply::StatusValue(kVarJobLevel, m_stats.jobLevel),
          reply::StatusValue(kVarSkillPoints, 1)};
}

// Builds one sample of each item and status packet from the present numbers and some made-up
// values. It is const, so nothing shown here is used up, worn or dropped in the books.
std::vector<std::vector<uint8_t>> ZoneInventory::AllPackets(ListLayout layout, uint32_t aid) const {
  const bool color = layout == ListLayout::Color;
  const ZoneStats& s = m_stats;
  // Lives only in these packets: its index lies past the starting items, and the time-expired
  // sample below names the same index and id.
  ZoneItem gained = Make(kFirstIndex + 40, 512, 0, 2);
  ZoneItem viewed = Make(1, 2305, 5, 1, 16);
  // Marked as worn at its own mask, the state a granted wear request would leave it in.
  viewed.worn = 16;
  const int16_t look[7] = {1, 3, 0, 0, 0, 1, 0};
  std::vector<std::vector<uint8_t>> out = {
      reply::StatusValue(kVarWeight, s.weight),
      reply::ExpMoneyValue(kVarMoney, s.money),
      reply::StatusRaiseResult(kVarStr, 1, s.stats[0]),
      reply::StatusBlock(s),
      reply::StatusRaiseCost(32, s.costs[0]),
      reply::StatWithBonus(kVarStr, s.stats[0], 3),
      reply::Recovery(kVarHp, 10),
      reply::StatusDebug(s),
      reply::ItemPickup(0x00a0, gained, 0),
      reply::StackableList(0x00a3, Stackables(m_items)),
      reply::StackableList(color ? 0x02e8 : 0x01ee, Stackables(m_items)),
      reply::EquipmentList(0x00a4, Equipment(m_items)),
      reply::UseItemAck(kFirstIndex + 1, 7, 1),
      reply::UseItemAckActor(kFirstIndex + 1, 512, aid, 6, 1),
      reply::EquipAck(kFirstIndex + 2, 2, 1),
      reply::TakeoffAck(kFirstIndex + 2, 2, 1),
      reply::ItemThrowAck(kFirstIndex + 9, 1),
      reply::EquipArrowIndex(kFirstIndex + 8),
      reply::EquipmentList(color ? 0x02d0 : 0x0295, Equipment(m_items)),
      reply::EquipmentList(color ? 0x02d2 : 0x0297, Equipment(m_items)),
      reply::ItemPickup(color ? 0x02d4 : 0x029a, gained, 3),
      reply::ItemTimeLeft(512, 90),
      reply::ItemTimeExpired(kFirstIndex + 40, 512),
      reply::ItemBound(kFirstIndex + 3),
      reply::EquipDamaged(16, aid),
      reply::EquipView("Visitor", look, 0, {viewed}),
      reply::CashShopList(500, 100, {{100, 90, 0, 545}, {300, 300, 5, 2220}}),
      reply::CashBuyResult(400, 100, 0),
  };
  // This list has no counterpart in the other layout, so it is added at the end and the packets
  // before it keep the same positions in both.
  if (color) out.push_back(reply::EquipmentList(0x02d1, Equipment(m_items)));
  return out;
}

}  // namespace testserver
