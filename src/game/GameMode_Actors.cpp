// Game mode: the factory of NPC, monster and companion actors, the fading models they leave, companion
// orders.
#include "game/GameMode.h"
#include "session/Session.h"
#include "world/3dActor.h"
#include "world/3dModelObject.h"
#include "world/AiHost.h"
#include "world/Npc.h"
#include "world/World.h"

#include <cstring>

namespace {

// The command a companion's script reads as "stand by".
constexpr int32_t kStandbyCommand = 9;

}  // namespace

CGameActor* CGameMode::CreateActor(int job) {
  const char* name = g_session.GetJobDisplayName(job);
  CGameActor* actor =
      name && std::strstr(name, ".gr2") ? static_cast<CGameActor*>(new C3dActor(name)) : new CNpc;
  actor->m_job = job;
  return actor;
}

void CGameMode::MakeModelObject(float x, float y, float z, float facing, const char* modelName) {
  if (!m_world || !modelName) return;
  auto* object = new C3dModelObject(modelName);
  object->m_pos = {x, y, z};
  object->m_modelFacing = facing;
  m_world->AddObject(object);
}

void CGameMode::SendCompanionStandby(int kind) {
  const int32_t aid = kind == 1 ? g_session.m_mercId : g_session.m_homunId;
  CGameActor* actor = m_world && aid ? m_world->GetActorByAid(static_cast<uint32_t>(aid)) : nullptr;
  const CAiHost* host = actor ? actor->m_aiHost[kind & 1] : nullptr;
  if (!host || !host->IsLoaded()) return;
  AiCommand command;
  command.word[0] = kStandbyCommand;
  uint8_t record[sizeof command.word];
  std::memcpy(record, command.word, sizeof record);
  actor->SetAiCommand(record, kind & 1);
}
