// The companions' world as their AI scripts see it: the running stay's actors, the session and the zone
// server.
#include "world/CompanionAi.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "net/Connection.h"
#include "session/Session.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Npc.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// The combat value that holds the attack delay.
constexpr int kAttackDelayValue = 7;

// Looks the scene's world up on every call, so no actor pointer is kept between script calls.
// Callers must handle null.
CGameActor* WorldActor(uint32_t aid) {
  const CWorld* world = GetSceneWorld();
  return world ? world->GetActorByAid(aid) : nullptr;
}

}  // namespace

// The object is built on the first call and lives until the program exits, so the reference may be
// kept.
CCompanionAiWorld& GetCompanionAiWorld() {
  static CCompanionAiWorld s_world;
  return s_world;
}

void CCompanionAiWorld::Describe(const CGameActor& actor, AiActorInfo* out) {
  const CWorld* world = GetSceneWorld();
  // Without a world the default grid is used, so the cell is still filled in, reckoned with an
  // edge of 5 about a grid of size zero.
  CellGrid::Of(world ? world->GetAttr() : nullptr)
      .WorldToCell(actor.m_pos.x, actor.m_pos.z, &out->cellX, &out->cellY);
  out->state = actor.m_stateId;
  out->job = actor.GetEffectiveJob();
  out->targetAid = actor.m_targetAid;
  out->option = static_cast<uint32_t>(actor.m_option);
  out->objectType = actor.m_objectType;
  out->guildId = actor.m_guildId;
  out->isPet = actor.m_kindValue == 100;
  out->isMotionFinished = actor.m_isMotionFinished != 0;
}

// The list is emptied before the world is checked, so with no world the caller gets an empty list
// and not its old ids.
void CCompanionAiWorld::GetActorIds(std::vector<uint32_t>* out) const {
  out->clear();
  if (const CWorld* world = GetSceneWorld())
    for (const CGameActor* actor : world->GetActors()) out->push_back(actor->m_aid);
}

// On false, out is left as it was, so the caller must test the result before reading it.
bool CCompanionAiWorld::FindActor(uint32_t aid, AiActorInfo* out) const {
  const CGameActor* actor = WorldActor(aid);
  if (!actor) return false;
  Describe(*actor, out);
  return true;
}

bool CCompanionAiWorld::GetPlayer(AiActorInfo* out) const {
  const CWorld* world = GetSceneWorld();
  const CGameActor* player = world ? reinterpret_cast<const CGameActor*>(world->GetPlayer()) : nullptr;
  if (!player) return false;
  Describe(*player, out);
  return true;
}

bool CCompanionAiWorld::IsPvpMap() const {
  const CWorld* world = GetSceneWorld();
  return world && world->m_mapTypeFlags.IsPvp();
}

bool CCompanionAiWorld::IsGuildWarMap() const {
  const CWorld* world = GetSceneWorld();
  return world && world->m_mapTypeFlags.IsGuildWar();
}

// Null when the actor is absent or its id maps to no companion kind. The record is reinterpreted
// in place, so its bytes must match the layout of AiCommand and the pointer lasts no longer than
// the record.
AiCommand* CCompanionAiWorld::GetCommand(uint32_t aid, bool reserved) {
  CGameActor* actor = WorldActor(aid);
  const int kind = CNpc::CompanionKindOf(aid);
  if (!actor || kind < 0) return nullptr;
  uint8_t* record = reserved ? actor->GetAiReservedCommand(kind) : actor->GetAiCommand(kind);
  return reinterpret_cast<AiCommand*>(record);
}

void CCompanionAiWorld::SetState(uint32_t aid, int32_t state) {
  if (CGameActor* actor = WorldActor(aid)) actor->SetState(state);
}

void CCompanionAiWorld::PlayAction(uint32_t aid, int32_t action, bool loop) {
  CGameActor* actor = WorldActor(aid);
  if (!actor) return;
  actor->SetAction(action, 0, loop ? CRenderObject::kMotionLoop : CRenderObject::kMotionOnce);
  // Must follow SetAction: the action shown is the base action plus the direction the actor faces,
  // so base 16 and direction 3 give 19.
  actor->m_curAction = actor->GetDirection(actor->m_roty) + actor->m_baseAction;
}

int32_t CCompanionAiWorld::GetAttackRange(int kind) const {
  // The zone server tells the homunculus's range; the mercenary's is not sent.
  return kind == 0 ? g_session.m_homunAttackRange : 0;
}

uint32_t CCompanionAiWorld::GetAttackDelay(int kind) const {
  // Kind 1 reads the mercenary's values; any other kind reads the homunculus's.
  const int32_t delay =
      kind == 1 ? g_session.m_mercCombat[kAttackDelayValue] : g_session.m_homunCombat[kAttackDelayValue];
  // A negative delay would wrap to a huge unsigned number, so it is returned as 0.
  return delay > 0 ? static_cast<uint32_t>(delay) : 0;
}

// Zero is also the answer when no game mode is running, so it doesn't prove that the message was
// handled.
intptr_t CCompanionAiWorld::SendModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  CMode* mode = g_modeMgr.GetGameMode();
  return mode ? mode->SendMsg(message, val1, val2, val3) : 0;
}

// With no connection the request is dropped, not queued, and the caller isn't told.
void CCompanionAiWorld::SendRequest(const uint8_t* data, size_t length) {
  if (CConnection* connection = CConnection::GetInstance()) connection->Send(static_cast<int>(length), data);
}
