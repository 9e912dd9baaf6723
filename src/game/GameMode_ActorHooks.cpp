// The game mode's factory as the actors see it: marks, digits, message sprites, projectiles and ground
// effects.
#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "world/ActorFactory.h"
#include "world/AttachedSprite.h"
#include "world/GameActor.h"

namespace {

// Effects left on the ground last their own life and this many ticks more;
// without a table of effect lifetimes the life is this default.
constexpr int kGroundEffectTicks = 60 + 10;

CGameMode* Mode() { return static_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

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

void GroundEffect(float x, float y, float z, int effectId) {
  const vector3d pos{x, y, z};
  if (CGameMode* mode = Mode()) mode->AddGroundObj(&pos, effectId, kGroundEffectTicks, 0);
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
  g_actorFactory.pcStood = PcStood;
}
