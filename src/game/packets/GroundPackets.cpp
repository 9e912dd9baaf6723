// The zone packets of ground items, skill units and ground text, the chat-room and shop titles over actors,
// and the server's progress bar.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "ui/UITitleBalloon.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The longest chat-room title a balloon keeps.
constexpr size_t kRoomTitleMax = 60;
// Kinds below this are no skill units.
constexpr int kFirstUnitKind = 45;
// A progress bar of more seconds than this is shown as this long (the server's value is not trusted).
constexpr uint32_t kMaxProgressSeconds = 24 * 60 * 60;

// With no world, or a world without attribute data, every cell passes, so a packet is refused for
// its cell only when there is a grid to test it against.
bool CellOnMap(const CWorld* world, int x, int y) {
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  return !attr || CellGrid::Of(attr).IsValid(x, y);
}

// Chat text of a variable packet: the bytes from offset to the end, up to the first zero.
std::string PacketText(PacketReader& in, size_t offset) {
  // An offset at or past the end gives an empty text. The test also keeps the unsigned subtraction
  // below from wrapping round to a huge length.
  if (in.Size() <= offset) return {};
  return in.Text(offset, in.Size() - offset);
}

}  // namespace

// True means the id belongs to this group, even when the handler then dropped the packet as too
// short or off the map. False leaves the id to the caller.
bool CGameMode::DispatchGroundPacket(uint16_t id, const uint8_t* packet, size_t length) {
  switch (id) {
    case PACKET_ZC_GROUND_ITEM_ENTRY:
      Zc_GroundItemEntry(packet, length, false);
      return true;
    case PACKET_ZC_ITEM_FALL_ENTRY:
      Zc_GroundItemEntry(packet, length, true);
      return true;
    case PACKET_ZC_GROUND_ITEM_VANISH:
      Zc_GroundItemVanish(packet, length);
      return true;
    case PACKET_ZC_SKILL_UNIT_ENTRY:
      Zc_SkillUnitEntry(packet, length);
      return true;
    case PACKET_ZC_SKILL_UNIT_MESSAGE_ENTRY:
      Zc_SkillUnitMessageEntry(packet, length);
      return true;
    case PACKET_ZC_SKILL_UNIT_VANISH:
      Zc_SkillUnitVanish(packet, length);
      return true;
    case PACKET_ZC_TRAP_TRIGGER:
      Zc_TrapTrigger(packet, length);
      return true;
    case PACKET_ZC_ACTOR_CHAT:
      Zc_ActorChat(packet, length);
      return true;
    case PACKET_ZC_OWN_CHAT:
      Zc_OwnChat(packet, length);
      return true;
    case PACKET_ZC_CHATROOM_ENTRY:
      Zc_ChatroomEntry(packet, length);
      return true;
    case PACKET_ZC_CHATROOM_DESTROY:
      Zc_ChatroomDestroy(packet, length);
      return true;
    case PACKET_ZC_VENDING_SIGN_SHOW:
    case PACKET_ZC_VENDING_SIGN_HIDE:
      // Both sign ids share one handler, and the flag tells it which one came, because only the
      // show packet has a title to read.
      Zc_VendingSign(packet, length, id == PACKET_ZC_VENDING_SIGN_SHOW);
      return true;
    case PACKET_ZC_PROGRESS_BAR:
    case PACKET_ZC_PROGRESS_CANCEL:
      Zc_ProgressBar(packet, length, id == PACKET_ZC_PROGRESS_BAR);
      return true;
    default:
      return false;
  }
}

// The two packets agree up to byte 12 and then differ in order: a falling item has its sub-cell at
// 13 and 14 and its count at 15, a lying one has its count at 13 and its sub-cell at 15 and 16.
void CGameMode::Zc_GroundItemEntry(const uint8_t* packet, size_t length, bool falling) {
  PacketReader in(packet, length);
  GroundItemEntry entry;
  entry.objectId = in.U32(2);
  const uint16_t itemId = in.U16(6);
  entry.identified = in.U8(8);
  // The cast restores the sign: the bytes FF FF give -1 here, not 65535, and the map check below
  // sees the signed value.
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
  if (!CellOnMap(m_world.get(), entry.cellX, entry.cellY)) {
    DebugTrace("ground item %u dropped: cell %d,%d is off the map", entry.objectId, entry.cellX, entry.cellY);
    return;
  }
  // A sub-cell lies inside its cell.
  entry.subX = std::min(entry.subX, 15);
  // Only the upper bound needs a clamp, since a value read from one unsigned byte cannot be
  // negative: 200 becomes 15, and 7 stays 7.
  entry.subY = std::min(entry.subY, 15);
  entry.dropped = falling ? 1 : 0;
  std::snprintf(entry.idText, sizeof entry.idText, "%u", itemId);
  // An id that is already known keeps its object and gets the new entry, so a repeated
  // announcement does not put a second item on the map.
  CGroundItem* item = m_world->GetGroundItemById(entry.objectId);
  if (!item) {
    item = new CGroundItem;
    m_world->AddGroundItem(item);
  }
  // The entry lives on this function's stack and is passed by address, so the item must take what
  // it needs during the call and must not keep the pointer.
  item->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
}

void CGameMode::Zc_GroundItemVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  if (!m_world->RemoveGroundItem(id)) DebugTrace("ground item %u vanished but was never seen", id);
}

void CGameMode::Zc_SkillUnitEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  SkillUnitEntry entry;
  entry.unitId = in.U32(2);
  entry.creatorAid = in.U32(6);
  entry.cellX = static_cast<int16_t>(in.U16(10));
  entry.cellY = static_cast<int16_t>(in.U16(12));
  entry.kind = in.U8(14);
  if (!in.Ok() || !m_world) return;
  if (!CellOnMap(m_world.get(), entry.cellX, entry.cellY)) {
    DebugTrace("skill unit %u dropped: cell %d,%d is off the map", entry.unitId, entry.cellX, entry.cellY);
    return;
  }
  entry.visible = 1;
  // Ids are remembered across packets and toggle for other players' units. If unit 7 of another
  // player is announced three times, it is first added and shown, then erased and hidden, then
  // added and shown again. A unit whose creator is the own account is shown at each announcement.
  auto seen = std::find(m_seenUnits.begin(), m_seenUnits.end(), entry.unitId);
  if (entry.creatorAid != g_session.m_accountId && seen != m_seenUnits.end()) {
    // The second announcement of another's unit hides it.
    m_seenUnits.erase(seen);
    entry.visible = 0;
  } else {
    m_seenUnits.push_back(entry.unitId);
  }
  CSkillUnit* unit = m_world->GetSkillUnitById(entry.unitId);
  if (!unit) {
    // The kind is tested only when an object would have to be created: an unknown id of kind 44
    // ends here, one of kind 45 gets a unit. A unit already on the map receives its entry whatever
    // the kind.
    if (entry.kind < kFirstUnitKind) return;
    unit = new CSkillUnit;
    m_world->AddSkillUnit(unit);
  }
  unit->SendMsg(nullptr, AM_UNIT_ENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
}

void CGameMode::Zc_SkillUnitMessageEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t unitId = in.U32(2);
  const int cellX = static_cast<int16_t>(in.U16(10)), cellY = static_cast<int16_t>(in.U16(12));
  const uint8_t hasMessage = in.U8(16);
  const std::string text = in.Text(17, 80);
  if (!in.Ok() || !m_world) return;
  // Without a message the same bytes go to the plain entry handler. That works because the id and
  // the cell sit at the same offsets in both packets; the handler repeats the map check itself.
  if (hasMessage != 1) {
    Zc_SkillUnitEntry(packet, length);
    return;
  }
  if (!CellOnMap(m_world.get(), cellX, cellY)) {
    DebugTrace("ground text %u dropped: cell %d,%d is off the map", unitId, cellX, cellY);
    return;
  }
  // An id in use is refused here, unlike in Zc_SkillUnitEntry, where it updates the existing unit.
  // This keeps two units from sharing one id, which lookup and removal depend on.
  if (m_world->GetSkillUnitById(unitId)) {
    DebugTrace("ground text %u dropped: the id is already on the map", unitId);
    return;
  }
  auto* unit = new CSkillUnit2;
  m_world->AddSkillUnit(unit);
  unit->SendMsg(nullptr, AM_SET_KIND, static_cast<intptr_t>(unitId), 0, 0);
  // The text pointer belongs to the local string and dies with this call, so the unit has to copy
  // the text if it wants to keep it.
  unit->SendMsg(nullptr, AM_PACKET_117, reinterpret_cast<intptr_t>(text.c_str()), cellX, cellY);
}

void CGameMode::Zc_SkillUnitVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  // Removal goes by id alone and covers plain units and ground texts alike, as both are added
  // through AddSkillUnit. An unknown id is only traced.
  if (!m_world->RemoveSkillUnit(id)) DebugTrace("skill unit %u vanished but was never seen", id);
}

void CGameMode::Zc_TrapTrigger(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  CSkillUnit* unit = m_world->GetSkillUnitById(id);
  if (!unit) return;
  const int job = unit->GetEffectiveJob();
  // Both bounds are included: jobs 139 and 153 react, 138 and 154 do not. A trigger for any other
  // job has no effect.
  if (job >= 139 && job <= 153) unit->SendMsg(nullptr, AM_UNIT_SHOW, 0, 0, 0);
}

void CGameMode::Zc_ChatroomEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t owner = in.U32(4);
  ChatRoomTitleInfo room;
  room.roomId = in.I32(8);
  room.memberLimit = static_cast<int16_t>(in.U16(12));
  room.memberCount = static_cast<int16_t>(in.U16(14));
  room.type = in.U8(16);
  room.title = PacketText(in, 17);
  if (!in.Ok()) return;
  // The cut counts bytes, so a title of 61 bytes loses its last one. The test is needed because
  // resize would pad a shorter title with zero bytes.
  if (room.title.size() > kRoomTitleMax) room.title.resize(kRoomTitleMax);
  // The owner is stored even when no such actor is found, because the destroy packet names only
  // the room and must get from it to the actor. A repeated room id replaces the earlier owner.
  m_chatRoomOwners[room.roomId] = owner;
  if (CGameActor* actor = FindActor(owner))
    actor->SendMsg(nullptr, AM_ROOM_TITLE, reinterpret_cast<intptr_t>(&room), 0, 0);
}

void CGameMode::Zc_ChatroomDestroy(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t roomId = in.I32(2);
  if (!in.Ok()) return;
  auto it = m_chatRoomOwners.find(roomId);
  if (it == m_chatRoomOwners.end()) return;
  if (CGameActor* actor = FindActor(it->second)) actor->SendMsg(nullptr, AM_ROOM_TITLE_OFF, 0, 0, 0);
  // The entry goes even when the owner's actor is no longer there, so the map does not gather
  // closed rooms.
  m_chatRoomOwners.erase(it);
}

void CGameMode::Zc_VendingSign(const uint8_t* packet, size_t length, bool show) {
  PacketReader in(packet, length);
  const uint32_t vendor = in.U32(2);
  const std::string title = show ? in.Text(6, 80) : std::string();
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(vendor);
  if (!actor) return;
  if (show)
    actor->SendMsg(nullptr, AM_SHOP_TITLE, reinterpret_cast<intptr_t>(title.c_str()), 0, 0);
  else
    actor->SendMsg(nullptr, AM_SHOP_TITLE_OFF, 0, 0, 0);
}

void CGameMode::Zc_ProgressBar(const uint8_t* packet, size_t length, bool start) {
  PacketReader in(packet, length);
  const uint32_t seconds = start ? in.U32(6) : 0;
  if (!in.Ok() || !m_world) return;
  CGameActor* player = static_cast<CGameActor*>(m_world->GetPlayer());
  if (!player) return;
  if (!start) {
    player->SendMsg(nullptr, AM_CASTBAR_END, 0, 0, 0);
    return;
  }
  // The limit is applied before the multiplication to milliseconds. The largest result is 86400 *
  // 1000 = 86,400,000, which fits 32 bits, while an unlimited value above 4,294,967 seconds would
  // wrap to a short bar. Five seconds become 5000.
  player->SendMsg(nullptr, AM_CASTBAR, static_cast<intptr_t>(std::min(seconds, kMaxProgressSeconds) * 1000u),
                  0, 0);
  g_session.m_progressPending = 1;
}
