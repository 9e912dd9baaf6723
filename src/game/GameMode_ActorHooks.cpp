// The game mode's factory as the actors see it (marks, digits, message sprites, projectiles and ground
// effects), and the stay's side of the session's per-skill sounds and effects.
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "effect/EffectDuration.h"
#include "game/GameMode.h"
#include "res/3dAttr.h"
#include "session/SkillSounds.h"
#include "world/ActorFactory.h"
#include "world/ActorSkillEffects.h"
#include "world/AttachedSprite.h"
#include "world/FadeOutSprite.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// Effects left on the ground last their own life and this many ticks more.
constexpr int kGroundEffectExtraTicks = 10;

// The running game mode: the mode manager's, else the one whose world is the scene (a stay a tool or test
// runs without the manager).
CGameMode* Mode() {
  // The manager's mode wins; without one, the mode that the scene's world points at is used. The
  // result can still be null, with no scene world or a world without a mode, so each hook here
  // tests it before use.
  if (CMode* mode = g_modeMgr.GetGameMode()) return static_cast<CGameMode*>(mode);
  const CWorld* world = GetSceneWorld();
  return world ? static_cast<CGameMode*>(world->m_mode) : nullptr;
}

// The mode gets the address of the owner's position, not a copy, together with the owner's id.
// Without a running mode the actor gets null back.
CGameObject* Mark(CGameActor& owner, int kind) {
  CGameMode* mode = Mode();
  return mode ? mode->MakeAttachedSprite(kind, &owner.m_pos, owner.m_aid) : nullptr;
}

CGameObject* Emotion(CGameActor& owner, int emotion) {
  CGameMode* mode = Mode();
  return mode ? mode->MakeEmotionSprite(&owner.m_pos, emotion, owner.m_aid) : nullptr;
}

// Needs no running mode: it hands out a bare new sprite that has not been added to any world here,
// so placing it is up to the caller.
CRenderObject* Digit() { return new CAttachedSprite; }

void MessageSprite(CGameActor& owner, uint32_t color) {
  if (CGameMode* mode = Mode()) mode->MakeMessageSprite(&owner.m_pos, color, owner.m_aid);
}

void Projectile(CGameActor& owner, uint32_t target, float delay, int job) {
  if (CGameMode* mode = Mode()) mode->SpawnProjectile(&owner.m_pos, target, delay, job);
}

// The calling actor is ignored; the mode finds its place from the target's id and the job.
void AttackSprite(CGameActor&, uint32_t target, int job) {
  if (CGameMode* mode = Mode()) mode->MakeAttackSprite(target, job, 0.0f);
}

void ModelObject(const vector3d& pos, float facing, const char* modelName) {
  if (CGameMode* mode = Mode()) mode->MakeModelObject(pos.x, pos.y, pos.z, facing, modelName);
}

// The duration is cut to a whole number before the extra ticks are added, so an effect lasting 50
// stays for 60. GroundObject, by contrast, passes on its caller's life unchanged.
void GroundEffect(float x, float y, float z, int effectId) {
  const vector3d pos{x, y, z};
  const int life = static_cast<int>(GetEffectDuration(effectId)) + kGroundEffectExtraTicks;
  if (CGameMode* mode = Mode()) mode->AddGroundObj(&pos, effectId, life, 0);
}

// Passes the pose of this moment by value (place, action, frame and facing), so the copy does not
// follow the actor's later turns or steps.
void FadeOutCopy(CGameActor& owner) {
  if (CGameMode* mode = Mode())
    mode->MakeFadeOutSprite(owner.m_pos, owner.GetActName(), owner.GetSprName(), owner.m_baseAction,
                            owner.m_curMotion, owner.m_roty);
}

void ItemUseOver() {
  if (CGameMode* mode = Mode()) mode->m_itemUsePending = 0;
}

// Hands over the address of the actor's own balloon pointer, so the mode works on that slot
// directly.
void EmblemBalloon(CGameActor& actor) {
  if (CGameMode* mode = Mode())
    mode->AttachActorBalloon(actor.m_aid, static_cast<uint32_t>(actor.m_option), &actor.m_emblemBalloon,
                             actor.m_guildId, actor.m_emblemVersion);
}

// The stay's side of the session's per-skill sounds and effects.
void PlayAtListener(const char* name) { PlayWave(name, 0, 0, 0, 250, 40, 1.0f); }

void Shake() {
  if (CGameMode* mode = Mode()) mode->SendMsg(MM_VIEW_EFFECT_ENABLE, 0, 0, 0);
}

// One static adapter is shared by all calls and aimed anew each time, so it follows a change of
// world or player. A pointer kept from an earlier call refers to whatever player the latest call
// found; ask again rather than store it.
SkillEffectActor* LocalPlayer() {
  static CActorSkillEffects player;
  const CWorld* world = GetSceneWorld();
  player.SetActor(world ? world->GetPlayer() : nullptr);
  return player.GetActor() ? &player : nullptr;
}

void ArrowBetween(const float from[3], const float to[3], float delay) {
  const vector3d start{from[0], from[1], from[2]}, end{to[0], to[1], to[2]};
  if (CGameMode* mode = Mode()) mode->SpawnProjectileAtPoint(&start, &end, delay);
}

// Goes from world position to cell, moves by whole cells, then goes back to world units: dx 1 and
// dy 0 give the next cell along x. The out array is written only when the result is true.
bool NeighbourCellPoint(float x, float z, int dx, int dy, float out[3]) {
  CGameMode* mode = Mode();
  const CWorld* world = GetSceneWorld();
  if (!mode || !world) return false;
  int cellX = 0, cellY = 0;
  mode->WorldToCell(x, z, &cellX, &cellY);
  mode->CellToWorld(cellX + dx, cellY + dy, &out[0], &out[2]);
  // The height is looked up at the new point, so out[0] and out[2] must be filled first. A world
  // without an attribute grid gives height 0.
  out[1] = world->GetAttr() ? world->GetAttr()->GetHeight(out[0], out[2]) : 0.0f;
  return true;
}

void GroundObject(const float pos[3], int32_t effectId, int32_t lifeFrames, int32_t value) {
  const vector3d at{pos[0], pos[1], pos[2]};
  if (CGameMode* mode = Mode()) mode->AddGroundObj(&at, effectId, lifeFrames, value);
}

}  // namespace

// The hooks are plain functions that look up the mode at each call, so the tables hold no pointer
// to this object. Switching off empties both tables, and the actors' side must then cope with
// empty entries.
void CGameMode::InstallActorFactory(bool on) {
  InstallSkillEffectServices(on);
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
  g_actorFactory.itemUseOver = ItemUseOver;
  g_actorFactory.emblemBalloon = EmblemBalloon;
  g_actorFactory.fadeOutCopy = FadeOutCopy;
}

void CGameMode::MakeFadeOutSprite(const vector3d& pos, const char* act, const char* spr, int action,
                                  int frame, float facing) {
  if (!m_world) return;
  auto* sprite = new CFadeOutSprite;
  // The sprite joins the world before its pose is set, so the lines below must all run before the
  // world next handles it.
  AddWorldObject(sprite);
  sprite->m_pos = pos;
  if (act) sprite->SetAct(act);
  if (spr) sprite->SetSpr(spr);
  // Base and current action are set alike so that the copy shows the owner's base action at the
  // given frame.
  sprite->m_baseAction = sprite->m_curAction = action;
  sprite->m_curMotion = frame;
  sprite->m_roty = facing;
}

void CGameMode::InstallSkillEffectServices(bool on) {
  // The whole table is replaced in either case, so nothing from an earlier install survives. The
  // spawnGroundEffect entry leads to ArrowBetween, which launches a projectile between two points;
  // objects on the ground go through addGroundObj.
  g_skillEffectServices = on ? SkillEffectServices{.playWave = PlayAtListener,
                                                   .shakeScreen = Shake,
                                                   .localPlayer = LocalPlayer,
                                                   .spawnGroundEffect = ArrowBetween,
                                                   .neighbourCellPoint = NeighbourCellPoint,
                                                   .addGroundObj = GroundObject}
                             : SkillEffectServices{};
}
