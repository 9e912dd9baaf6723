// Orders the mouse gives the homunculus and the mercenary: moves, attacks and skills through their AI hosts.
#include "app/Mouse.h"
#include "game/GameMode.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "world/AiHost.h"
#include "world/GameActor.h"
#include "world/World.h"

#include <cstring>

namespace {

// The command numbers the mouse issues.
constexpr int32_t kCommandMove = 1, kCommandAttack = 3;

}  // namespace

// Builds numbered command records from mouse clicks and hands them to the AI host of the
// homunculus (kind 0) or the mercenary (kind 1). The click handlers fill an AiCommand and pass it
// to GiveCompanionCommand, which asks ActiveCompanion first, so an order needs a present companion
// with an actor in the world and a loaded host. A plain attack takes two clicks on the same actor,
// with m_companionOrders holding the armed target in between. The actor click also sets
// skipGroundClick there, which the cell click consumes, so the actor has to be handled first.
CGameActor* CGameMode::ActiveCompanion(int kind) const {
  const int32_t id = kind == 0 ? g_session.m_homunId : g_session.m_mercId;
  const bool present = kind == 0 ? id != 0 : g_session.m_hasMercenary != 0;
  CGameActor* companion = present && m_world ? m_world->GetActorByAid(static_cast<uint32_t>(id)) : nullptr;
  const CAiHost* host = companion ? companion->m_aiHost[kind] : nullptr;
  return host && host->IsLoaded() ? companion : nullptr;
}

bool CGameMode::GiveCompanionCommand(int kind, const AiCommand& command, bool reserved) {
  CGameActor* companion = ActiveCompanion(kind);
  if (!companion) return false;
  // The records the companion's script reads back (GetMsg, and GetResMsg for one given with Shift).
  uint8_t record[sizeof command.word];
  std::memcpy(record, command.word, sizeof record);
  if (reserved)
    companion->SetAiReservedCommand(record, kind);
  else
    companion->SetAiCommand(record, kind);
  return true;
}

bool CGameMode::CompanionOrderOnActor(uint32_t aid) {
  const bool shift = (g_windowMgr.GetModifiers() & kModShift) != 0;
  bool gave = false;
  for (int kind = 0; kind < 2; ++kind) {
    if (!ActiveCompanion(kind)) continue;
    CompanionOrder& order = m_companionOrders[kind];
    AiCommand attack;
    attack.word[0] = kCommandAttack;
    attack.word[5] = static_cast<int32_t>(aid);
    // Shift sends the attack at once as a reserved command and leaves an armed target as it is.
    if (shift) {
      GiveCompanionCommand(kind, attack, true);
    } else if (order.armed && order.target == aid) {
      GiveCompanionCommand(kind, attack, false);
      order.armed = 0;
      order.target = 0;
    } else {
      // A first click, or one on another actor, only arms: with 7 armed, a click on 9 arms 9 and
      // sends nothing.
      order.armed = 1;
      order.target = aid;
      SetCursor(11);
    }
    order.skipGroundClick = 1;
    gave = true;
  }
  return gave;
}

bool CGameMode::CompanionOrderOnCell(int x, int y) {
  const bool shift = (g_windowMgr.GetModifiers() & kModShift) != 0;
  bool gave = false;
  for (int kind = 0; kind < 2; ++kind) {
    CompanionOrder& order = m_companionOrders[kind];
    // A click that just gave an order on an actor is not also a move.
    if (order.skipGroundClick) {
      order.skipGroundClick = 0;
      gave = true;
      continue;
    }
    AiCommand move;
    move.word[0] = kCommandMove;
    move.word[1] = x;
    move.word[2] = y;
    if (!GiveCompanionCommand(kind, move, shift)) continue;
    if (!shift) {
      // A plain move disarms the attack, so the next click on the old target arms it again instead
      // of attacking.
      order.target = 0;
      order.armed = 0;
    }
    gave = true;
  }
  return gave;
}

bool CGameMode::CompanionSkillOnActor(uint32_t aid, bool decision) {
  const int skill = m_skillSelectId;
  const int kind = skill >= 8000 && skill <= 8016 ? 0 : skill >= 8200 && skill <= 8240 ? 1 : -1;
  // Skill 8016 gives kind 0, 8200 gives kind 1, and 8100 gives -1 and is refused. A mercenary
  // skill also needs decision to be true.
  if (kind < 0 || (kind == 1 && !decision)) return false;
  AiCommand command;
  command.word[0] = 7;
  command.word[3] = m_skillSelectLevel;
  command.word[4] = skill;
  command.word[5] = static_cast<int32_t>(aid);
  return GiveCompanionCommand(kind, command, false);
}
