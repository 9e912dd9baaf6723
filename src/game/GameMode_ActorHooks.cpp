// The game mode's factory as the actors see it: marks, digits, message sprites, projectiles and ground
// effects.
#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "world/ActorFactory.h"
#include "world/AttachedSprite.h"
#include "world/FadeOutSprite.h"
#include "world/GameActor.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// Effects left on the ground last their own life and this many ticks more;
// without a table of effect lifetimes the life is this default.
constexpr int kGroundEffectTicks = 60 + 10;

// The running game mode: the mode manager's, else the one whose world is the scene (a stay a tool or test
// runs without the manager).
CGameMode* Mode() {
  if (CMode* mode = g_modeMgr.GetGameMode()) return static_cast<CGameMode*>(mode);
  const CWorld* world = GetSceneWorld();
  return world ? static_cast<CGameMode*>(world->m_mode) : nullptr;
}

CGameObject* Mark(CGameActor& owner, int kind) {
  CGameMode* mode = Mode();
  return mode ? mode->MakeAttachedSprite(kind, &owner.m_pos, owner.m_aid) : nullptr;
}

CGameObject* Emotion(CGameActor& owner, int emotion) {
  CGameMode* mode = Mode();
  return mode ? mode->MakeEmotionSprite(&owner.m_pos, emotion, owner.m_aid) : nullptr;
}

CRenderObject* Digit() { return new CAttachedSprite; }

void MessageSprite(CGameActor& owner, uint32_t color) {
  if (CGameMode* mode = Mode()) mode->MakeMessageSprite(&owner.m_pos, color, owner.m_aid);
}

void Projectile(CGameActor& owner, uint32_t target, float delay, int job) {
  if (CGameMode* mode = Mode()) mode->SpawnProjectile(&owner.m_pos, target, delay, job);
}

void AttackSprite(CGameActor&, uint32_t target, int job) {
  if (CGameMode* mode = Mode()) mode->MakeAttackSprite(target, job, 0.0f);
}

void ModelObject(const vector3d& pos, float facing, const char* modelName) {
  if (CGameMode* mode = Mode()) mode->MakeModelObject(pos.x, pos.y, pos.z, facing, modelName);
}

void GroundEffect(float x, float y, float z, int effectId) {
  const vector3d pos{x, y, z};
  if (CGameMode* mode = Mode()) mode->AddGroundObj(&pos, effectId, kGroundEffectTicks, 0);
}

void FadeOutCopy(CGameActor& owner) {
  if (CGameMode* mode = Mode())
    mode->MakeFadeOutSprite(owner.m_pos, owner.GetActName(), owner.GetSprName(), owner.m_baseAction,
                            owner.m_curMotion, owner.m_roty);
}

void PcStood() {
  if (CGameMode* mode = Mode()) mode->m_itemUsePending = 0;
}

}  // namespace

void CGameMode::InstallActorFactory(bool on) {
  if (!on) {
    g_actorFactory = {};
    return;
  }
  g_actorFactory.mark = Mark;
  g_actorFactory.emotion = Emotion;
  g_actorFactory.digit = Digit;
  g_actorFactory.messageSprite = MessageSprite;
  g_actorFactory.projectile = Projectile;
  g_actorFactory.attackSprite = AttackSprite;
  g_actorFactory.groundEffect = GroundEffect;
  g_actorFactory.modelObject = ModelObject;
  g_actorFactory.pcStood = PcStood;
  g_actorFactory.fadeOutCopy = FadeOutCopy;
}

void CGameMode::MakeFadeOutSprite(const vector3d& pos, const char* act, const char* spr, int action,
                                  int frame, float facing) {
  if (!m_world) return;
  auto* sprite = new CFadeOutSprite;
  AddWorldObject(sprite);
  sprite->m_pos = pos;
  if (act) sprite->SetAct(act);
  if (spr) sprite->SetSpr(spr);
  sprite->m_baseAction = sprite->m_curAction = action;
  sprite->m_curMotion = frame;
  sprite->m_roty = facing;
}
