// The item records of the zone packets: list entries of every size and the pick-up record, read
// bounds-checked.
#include "game/packets/ItemRecords.h"

#include "app/ErrorMsg.h"
#include "net/PacketReader.h"

#include <utility>

namespace {

// Packet bytes at fixed offsets become an ItemInfo. A larger layout extends the smaller one, so
// comparing the entry size is enough to pick the extra fields. The two entry readers test the
// reader at the end and write to the caller's item only on success. ReadPickupRecord returns its
// item untested, so the caller must check Ok() before using it.
void ReadCards(PacketReader& in, size_t offset, ItemInfo* out) {
  for (int i = 0; i < 4; ++i) out->m_slot[i] = in.U16(offset + 2 * static_cast<size_t>(i));
}

}  // namespace

bool ReadStackableEntry(PacketReader& in, size_t offset, size_t size, ItemInfo* out) {
  ItemInfo item;
  item.m_itemIndex = in.U16(offset);
  item.SetItemId(in.U16(offset + 2));
  item.m_itemType = in.U8(offset + 4);
  item.m_isIdentified = in.U8(offset + 5);
  item.m_num = static_cast<int16_t>(in.U16(offset + 6));
  item.m_location = in.U16(offset + 8);
  // The four cards take 2 bytes each, so they fill 10 to 17 and the extra value follows at 18.
  if (size >= kStackableCards) ReadCards(in, offset + 10, &item);
  if (size >= kStackableValue) item.m_extraValue = in.U32(offset + 18);
  if (!in.Ok()) return false;
  if (item.m_num < 0) {
    DebugTrace("item list: count %d of item %d at index %d; dropped", item.m_num, item.GetItemId(),
               item.m_itemIndex);
    return false;
  }
  *out = std::move(item);
  return true;
}

bool ReadEquipmentEntry(PacketReader& in, size_t offset, size_t size, ItemInfo* out) {
  ItemInfo item;
  item.m_itemIndex = in.U16(offset);
  item.SetItemId(in.U16(offset + 2));
  item.m_itemType = in.U8(offset + 4);
  item.m_isIdentified = in.U8(offset + 5);
  item.m_wearableLocation = in.U16(offset + 6);
  item.m_location = in.U16(offset + 8);
  item.m_isDamaged = in.U8(offset + 10);
  item.m_refiningLevel = in.U8(offset + 11);
  ReadCards(in, offset + 12, &item);
  if (size >= kEquipmentValue) item.m_extraValue = in.U32(offset + 20);
  if (size >= kEquipmentColor) item.m_bindKind = in.U16(offset + 24);
  // The entry carries no count; a piece of equipment is always one.
  item.m_num = 1;
  if (!in.Ok()) return false;
  *out = std::move(item);
  return true;
}

ItemInfo ReadPickupRecord(PacketReader& in) {
  ItemInfo item;
  item.m_itemIndex = in.U16(2);
  item.m_num = in.U16(4);
  item.SetItemId(in.U16(6));
  item.m_isIdentified = in.U8(8);
  item.m_isDamaged = in.U8(9);
  item.m_refiningLevel = in.U8(10);
  ReadCards(in, 11, &item);
  item.m_wearableLocation = in.U16(19);
  item.m_itemType = in.U8(21);
  // The size is asked first because a read past the end would fail the whole reader, and the
  // 23-byte answer is valid without these fields. They need 23 + 4 = 27 and 27 + 2 = 29 bytes.
  if (in.Size() >= 27) item.m_extraValue = in.U32(23);
  if (in.Size() >= 29) item.m_bindKind = static_cast<uint16_t>(in.U16(27));
  return item;
}
