// The item records of the zone packets: list entries of every size and the pick-up record, read
// bounds-checked.
#pragma once

#include "session/ItemInfo.h"

#include <cstddef>
#include <cstdint>

class PacketReader;

// Entry sizes of the item lists.
constexpr size_t kStackableShort = 10, kStackableCards = 18, kStackableValue = 22;
constexpr size_t kEquipmentEntry = 20, kEquipmentValue = 24, kEquipmentColor = 26;

// Types worn as ammunition.
inline bool IsAmmunitionItemType(int32_t type) {
  return type == 10 || type == 16 || type == 17 || type == 19;
}

// A stackable entry of 10, 18 or 22 bytes at the offset; false when it lies beyond the packet or is no item
// (a negative count, traced).
bool ReadStackableEntry(PacketReader& in, size_t offset, size_t size, ItemInfo* out);
// An equipment entry of 20, 24 or 26 bytes at the offset (count 1); false beyond the packet.
bool ReadEquipmentEntry(PacketReader& in, size_t offset, size_t size, ItemInfo* out);
// The item of a pick-up answer (the 23-byte layout, then the extra value at 23 and the name colour at 27 when
// the packet is that long).
ItemInfo ReadPickupRecord(PacketReader& in);
