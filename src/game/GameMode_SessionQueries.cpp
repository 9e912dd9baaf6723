// The game mode's world as the session asks about it: an actor by account id and the local player.
#include "game/GameMode.h"
#include "session/SessionServices.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

namespace {

const CGameMode* s_queryMode = nullptr;  // the stay whose world answers; null between stays

void Describe(const CGameActor& actor, WorldActorInfo& out) {
  out.aid = actor.m_aid;
  out.pos[0] = actor.m_pos.x;
  out.pos[1] = actor.m_pos.y;
  out.pos[2] = actor.m_pos.z;
  out.option = static_cast<uint32_t>(actor.m_option);
  out.screenX = actor.m_screenX;
  out.screenY = actor.m_screenY;
  out.sizeFactor = actor.m_zoom;
  out.stateId = actor.m_stateId;
  out.bodyState = actor.m_bodyState;
}

const CWorld* QueryWorld() { return s_queryMode ? s_queryMode->GetWorld() : nullptr; }

bool FindWorldActor(uint32_t aid, WorldActorInfo& out) {
  const CWorld* world = QueryWorld();
  const CGameActor* actor = world ? world->GetActorByAid(aid) : nullptr;
  if (!actor) return false;
  Describe(*actor, out);
  return true;
}

bool FindWorldPlayer(WorldActorInfo& out) {
  const CWorld* world = QueryWorld();
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  if (!player) return false;
  Describe(*player, out);
  return true;
}

}  // namespace

void CGameMode::InstallSessionQueries(bool on) {
  if (!on && s_queryMode != this) return;  // another stay answers now
  s_queryMode = on ? this : nullptr;
  g_sessionServices.findActor = on ? FindWorldActor : nullptr;
  g_sessionServices.findLocalPlayer = on ? FindWorldPlayer : nullptr;
}
