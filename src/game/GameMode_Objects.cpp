// The game mode's factory of small world objects: attached sprites, projectiles, attack sprites, ground
// effects and the ground cursor.
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "world/ActorMsgIds.h"
#include "world/AttachedSprite.h"
#include "world/GroundObj.h"
#include "world/MousePointer.h"
#include "world/Projectile.h"
#include "world/World.h"

#include <memory>

namespace {

// An attached-sprite kind: its files (UTF-8), the layer its start message
// carries and the sprite type its owner message carries.
struct AttachedKind {
  const char* spr;
  const char* act;
  int layer;
  int type;
};

// The row number is the kind given to MakeAttachedSprite, so new rows belong at the end: one put
// in the middle would shift each kind after it. Row 15, which kPlainMessageKind names, must stay
// the plain message sprite.
const AttachedKind kAttachedKinds[] = {
    {"이팩트\\mvp.spr", "이팩트\\mvp.act", 0, 2},
    {"이팩트\\손수레.spr", "이팩트\\손수레.act", 0, 3},
    {"이팩트\\emotion.spr", "이팩트\\emotion.act", 8, 4},
    {"이팩트\\얼음땡.spr", "이팩트\\얼음땡.act", 0, 5},
    {"이팩트\\얼음땡.spr", "이팩트\\얼음땡.act", 1, 6},
    {"이팩트\\smoke.spr", "이팩트\\smoke.act", 0, 6},
    {"이팩트\\Status-curse.spr", "이팩트\\Status-curse.act", 0, 7},
    {"이팩트\\Status-sleep.spr", "이팩트\\Status-sleep.act", 0, 8},
    {"이팩트\\Status-stun.spr", "이팩트\\Status-stun.act", 0, 9},
    {"이팩트\\emotion.spr", "이팩트\\emotion.act", 10, 10},
    {"이팩트\\msg.spr", "이팩트\\msg.act", 1, 11},
    {"이팩트\\msg.spr", "이팩트\\msg.act", 2, 12},
    {"이팩트\\msg.spr", "이팩트\\msg.act", 2, 15},
    {"이팩트\\msg.spr", "이팩트\\msg.act", 3, 17},
    {"이팩트\\매.spr", "이팩트\\매.act", 0, 18},
    {"이팩트\\msg.spr", "이팩트\\msg.act", 0, 0},
    {"이팩트\\손수레1.spr", "이팩트\\손수레1.act", 0, 3},
    {"이팩트\\손수레2.spr", "이팩트\\손수레2.act", 0, 3},
    {"이팩트\\손수레3.spr", "이팩트\\손수레3.act", 0, 3},
    {"이팩트\\손수레4.spr", "이팩트\\손수레4.act", 0, 3},
    {"이팩트\\msg.spr", "이팩트\\msg.act", 1, 24},
    {"이팩트\\거츙손수레.spr", "이팩트\\거츙손수레.act", 0, 3},
    {"이팩트\\bluemsg.spr", "이팩트\\msg.act", 2, 25},
    {"이팩트\\매2.spr", "이팩트\\매2.act", 0, 18},
    {"이팩트\\매.spr", "이팩트\\렐큐숭매.act", 0, 18},
    {"이팩트\\손수레.spr", "이팩트\\렐큐숭손수레.act", 0, 3},
    {"이팩트\\손수레1.spr", "이팩트\\렐큐숭손수레1.act", 0, 3},
    {"이팩트\\손수레2.spr", "이팩트\\렐큐숭손수레2.act", 0, 3},
    {"이팩트\\손수레3.spr", "이팩트\\렐큐숭손수레3.act", 0, 3},
    {"이팩트\\손수레4.spr", "이팩트\\렐큐숭손수레4.act", 0, 3},
    {"이팩트\\거츙손수레.spr", "이팩트\\렐큐숭거츙손수레.act", 0, 3},
    {"cursors.spr", "cursors.act", 10, 26},
    {"몬스터\\odara_ririse.spr", "몬스터\\odara_ririse.act", 0, 18},
    {"몬스터\\explosion.spr", "몬스터\\explosion.act", 0, 18},
    {"몬스터\\meni.spr", "몬스터\\meni.act", 0, 18},
    {"몬스터\\트수.spr", "몬스터\\트수.act", 0, 27},
};
// Any kind outside the table is the plain message sprite.
constexpr int kPlainMessageKind = 15;
constexpr int kMessageSpriteType = 13;

intptr_t Ptr(const void* p) { return reinterpret_cast<intptr_t>(p); }

// Appends a new attached sprite, then tells it its owner value and type and starts it.
CAttachedSprite* StartAttached(CWorld* world, const vector3d* pos, uint32_t ownerValue, int type,
                               const char* sprUtf8, const char* actUtf8, int layer) {
  // Without a world nothing is created and the result is null, so callers have to test it before
  // use.
  if (!world) return nullptr;
  auto* sprite = new CAttachedSprite;
  // The world takes the object over here. The pointer returned further down serves to adjust the
  // sprite, not to delete it.
  world->AddObject(sprite);
  sprite->SendMsg(nullptr, AM_SET_KIND, ownerValue, type, 0);
  // A local whose address goes into the message below, so it is good only for the length of that
  // call.
  const SpriteNames names{plat::Cp949(sprUtf8), plat::Cp949(actUtf8)};
  sprite->SendMsg(nullptr, AM_SET_VECTOR, Ptr(pos), Ptr(&names), layer);
  return sprite;
}

}  // namespace

// Maps an emotion number to an action of the emotion sprite. Numbers 1 to 14 go through the table,
// so 4 gives 5 and 14 gives 4; 15 to 33 stay as they are.
int EmotionAction(int emotion) {
  static const int kFirst[15] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 11, 13, 14, 4};
  if (emotion < 0) return 0;
  if (emotion && emotion <= 14) return kFirst[emotion];
  if (emotion <= 33) return emotion;
  if (emotion == 34) return CAttachedSprite::kRedEmotionAction;
  // Number 34 has an action of its own, so those above it move down by one: 35 gives 34 and 80
  // gives 79. From 81 on the result is 0, as for negative numbers.
  if (emotion <= 80) return emotion - 1;
  return 0;
}

// The object is set up while the unique_ptr still owns it and only then released to the world, so
// it is freed if Setup throws.
void CGameMode::AddGroundObj(const vector3d* pos, int effectId, int lifetime, int value) {
  if (!m_world) return;
  auto object = std::make_unique<CGroundObj>();
  object->Setup(nullptr, AM_SET_VECTOR, Ptr(pos), effectId, lifetime, value);
  m_world->AddObject(object.release());
}

CAttachedSprite* CGameMode::MakeAttachedSprite(int kind, const vector3d* pos, uint32_t ownerValue) {
  const int count = static_cast<int>(std::size(kAttachedKinds));
  // The range test guards the table access: kind -1 or one past the last row takes row 15 instead.
  const AttachedKind& k = kAttachedKinds[kind >= 0 && kind < count ? kind : kPlainMessageKind];
  const int type = kind >= 0 && kind < count ? k.type : 0;
  return StartAttached(m_world.get(), pos, ownerValue, type, k.spr, k.act, k.layer);
}

CAttachedSprite* CGameMode::MakeMessageSprite(const vector3d* pos, uint32_t color, uint32_t ownerValue) {
  CAttachedSprite* sprite = StartAttached(m_world.get(), pos, ownerValue, kMessageSpriteType,
                                          "이팩트\\msg.spr", "이팩트\\msg.act", 0);
  // The colour is set on the finished sprite, as the start messages carry none.
  if (sprite) sprite->m_color = color;
  return sprite;
}

CAttachedSprite* CGameMode::MakeEmotionSprite(const vector3d* pos, int emotion, uint32_t ownerValue) {
  // The emotion's action travels in the place where the table kinds pass their layer.
  return StartAttached(m_world.get(), pos, ownerValue, kEmotionSpriteType, "이팩트\\emotion.spr",
                       "이팩트\\emotion.act", EmotionAction(emotion));
}

// Flies to a fixed point, whereas SpawnProjectile names an actor as its target; the message id
// tells Setup which of the two the second value is.
void CGameMode::SpawnProjectileAtPoint(const vector3d* start, const vector3d* target, float delay) {
  if (!m_world) return;
  auto* projectile = new CProjectile;
  m_world->AddObject(projectile);
  // The delay goes by address because a cast to an integer would lose its fraction. It points at
  // this call's own parameter, so it is valid only until Setup returns.
  projectile->Setup(nullptr, AM_SET_DIGIT, Ptr(start), Ptr(target), Ptr(&delay), 0);
}

void CGameMode::SpawnProjectile(const vector3d* start, uint32_t targetAid, float delay, int job) {
  // Target 0 means no actor, so no projectile is made.
  if (!m_world || targetAid == 0) return;
  auto* projectile = new CProjectile;
  m_world->AddObject(projectile);
  projectile->Setup(nullptr, AM_SET_VECTOR, Ptr(start), targetAid, Ptr(&delay), job);
}

void CGameMode::MakeAttackSprite(uint32_t targetAid, int job, float delay) {
  if (!m_world) return;
  auto* sprite = new CAttackSprite;
  m_world->AddObject(sprite);
  sprite->SendMsg(nullptr, AM_SET_VECTOR, targetAid, Ptr(&delay), job);
}

void CGameMode::AddWorldObject(CGameObject* object) {
  if (m_world && object) m_world->AddObject(object);
}

void CGameMode::ClearWorld() {
  // The cursor is one of the world's objects, so the pointer must go before ClearAll, or the
  // cursor methods below could use a deleted object.
  m_mousePointer = nullptr;
  if (m_world) m_world->ClearAll();
}

void CGameMode::MakeGroundCursor() {
  // Drops the pointer without deleting, as the cursor belongs to the world. If there is no world
  // it stays null, and showing or hiding does nothing.
  m_mousePointer = nullptr;
  if (!m_world) return;
  m_mousePointer = new CMousePointer;
  m_world->AddObject(m_mousePointer);
}

void CGameMode::ShowGroundCursor(float x, float z, int colorKind) {
  if (!m_mousePointer) return;
  // Lives for this call only; the pointer in the message must not be kept.
  const float at[2] = {x, z};
  m_mousePointer->SendMsg(nullptr, AM_CURSOR_SHOW, Ptr(at), colorKind, 0);
}

void CGameMode::HideGroundCursor(int delayTicks) {
  if (m_mousePointer) m_mousePointer->SendMsg(nullptr, AM_CURSOR_HIDE, delayTicks, 0, 0);
}
