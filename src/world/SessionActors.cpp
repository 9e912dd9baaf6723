// The session's questions about the running stay's actors, answered from the world they live in.
#include "session/Session.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

bool CSession::IsMonsterActor(const CGameActor* actor) {
  if (!actor || actor->m_objectType == 9) return false;
  const int job = actor->GetEffectiveJob();
  return job > 1000 && job < 4000;
}

bool CSession::IsOwnGuildId(int32_t guildId) {
  const CWorld* world = GetSceneWorld();
  const CGameActor* player = world ? world->GetPlayer() : nullptr;
  return guildId != 0 && player && player->GetGuildId() == guildId;
}

CGameActor* CSession::GetActorByAid(uint32_t aid) {
  const CWorld* world = GetSceneWorld();
  return world ? world->GetActorByAid(aid) : nullptr;
}
