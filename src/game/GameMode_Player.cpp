// The least the mode messages need of the local player and other actors, until the actors keep it themselves.
#include "game/GameMode.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "world/World.h"

#include <cmath>

// The actors do not take messages nor keep a state yet: the player counts as
// standing, and messages to actors go nowhere.
int CGameMode::GetPlayerStateId() const { return 0; }

void CGameMode::SendPlayerMsg(int, intptr_t, intptr_t, intptr_t) {}

void CGameMode::SendActorMsg(intptr_t, int, intptr_t, intptr_t, intptr_t) {}

// The map's versus switches come with the per-map options.
bool CGameMode::IsPvpMap() const { return false; }

bool CGameMode::GetPlayerCell(int& x, int& y) const {
  WorldActorInfo player;
  const C3dAttr* attr = m_world ? m_world->GetAttr() : nullptr;
  if (!attr || !g_session.GetLocalPlayerInWorld(player)) return false;
  const float cell = static_cast<float>(attr->GetCellSize());
  x = static_cast<int>(std::floor(player.pos[0] / cell + static_cast<float>(attr->m_width / 2)));
  y = static_cast<int>(std::floor(player.pos[2] / cell + static_cast<float>(attr->m_height / 2)));
  return true;
}

int CGameMode::GetPlayerBodyDir() const { return static_cast<int>((m_playerFacing + 180.0f) / 45.0f) % 8; }

void CGameMode::TurnPlayer(int degrees) {
  m_playerFacing = std::fmod(m_playerFacing + static_cast<float>(degrees) + 360.0f, 360.0f);
}
