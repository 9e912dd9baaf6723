// Skill list, casting, skill failure and skill-unit packets: the units on the ground, their texts and traps.
#include "app/ErrorMsg.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace {

// Kinds below this are no skill units.
constexpr int kFirstUnitKind = 45;

}  // namespace

void CGameMode::Zc_SkillUnitEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  SkillUnitEntry entry;
  entry.unitId = in.U32(2);
  entry.creatorAid = in.U32(6);
  entry.cellX = static_cast<int16_t>(in.U16(10));
  entry.cellY = static_cast<int16_t>(in.U16(12));
  entry.kind = in.U8(14);
  if (!in.Ok() || !m_world) return;
  if (!IsCellOnMap(entry.cellX, entry.cellY)) {
    DebugTrace("skill unit %u dropped: cell %d,%d is off the map", entry.unitId, entry.cellX, entry.cellY);
    return;
  }
  entry.visible = 1;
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
  if (hasMessage != 1) {
    Zc_SkillUnitEntry(packet, length);
    return;
  }
  if (!IsCellOnMap(cellX, cellY)) {
    DebugTrace("ground text %u dropped: cell %d,%d is off the map", unitId, cellX, cellY);
    return;
  }
  if (m_world->GetSkillUnitById(unitId)) {
    DebugTrace("ground text %u dropped: the id is already on the map", unitId);
    return;
  }
  auto* unit = new CSkillUnit2;
  m_world->AddSkillUnit(unit);
  unit->SendMsg(nullptr, AM_SET_KIND, static_cast<intptr_t>(unitId), 0, 0);
  unit->SendMsg(nullptr, AM_PACKET_117, reinterpret_cast<intptr_t>(text.c_str()), cellX, cellY);
}

void CGameMode::Zc_SkillUnitVanish(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  if (!m_world->RemoveSkillUnit(id)) DebugTrace("skill unit %u vanished but was never seen", id);
}

void CGameMode::Zc_TrapTrigger(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t id = in.U32(2);
  if (!in.Ok() || !m_world) return;
  CSkillUnit* unit = m_world->GetSkillUnitById(id);
  if (!unit) return;
  const int job = unit->GetEffectiveJob();
  if (job >= 139 && job <= 153) unit->SendMsg(nullptr, AM_UNIT_SHOW, 0, 0, 0);
}
