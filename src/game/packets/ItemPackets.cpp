// Inventory, ground item and equipment packets: items that lie on the ground, fall there and go.
#include "app/ErrorMsg.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "world/ActorMsgIds.h"
#include "world/GroundItem.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>

void CGameMode::Zc_GroundItemEntry(const uint8_t* packet, size_t length) {
  PlaceGroundItem(packet, length, false);
}

void CGameMode::Zc_ItemFallEntry(const uint8_t* packet, size_t length) {
  PlaceGroundItem(packet, length, true);
}

void CGameMode::PlaceGroundItem(const uint8_t* packet, size_t length, bool falling) {
  PacketReader in(packet, length);
  GroundItemEntry entry;
  entry.objectId = in.U32(2);
  const uint16_t itemId = in.U16(6);
  entry.identified = in.U8(8);
  entry.cellX = static_cast<int16_t>(in.U16(9));
  entry.cellY = static_cast<int16_t>(in.U16(11));
  if (falling) {
    entry.subX = in.U8(13);
    entry.subY = in.U8(14);
    entry.count = static_cast<int16_t>(in.U16(15));
  } else {
    entry.count = static_cast<int16_t>(in.U16(13));
    entry.subX = in.U8(15);
    entry.subY = in.U8(16);
  }
  if (!in.Ok() || !m_world) return;
  if (!IsCellOnMap(entry.cellX, entry.cellY)) {
    DebugTrace("ground item %u dropped: cell %d,%d is off the map", entry.objectId, entry.cellX, entry.cellY);
    return;
  }
  // A sub-cell lies inside its cell.
  entry.subX = std::min(entry.subX, 15);
  entry.subY = std::min(entry.subY, 15);
  entry.dropped = falling ? 1 : 0;
  std::snprintf(entry.idText, sizeof entry.idText, "%u", itemId);
  CGroundItem* item = m_world->GetGroundItemById(entry.objectId);
  if (!item) {
    item = new CGroundItem;
    m_world->AddGroundItem(item);
  }
  item->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
}

void CGameMode::Zc_GroundItemVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  if (!m_world->RemoveGroundItem(id)) DebugTrace("ground item %u vanished but was never seen", id);
}
