// Flying pictures with trails: one camera-facing picture (element 0) that flies out and back, on an arc to a
// target, spins up over its owner or hovers, while elements 1 to 3 follow as fading copies of its places.
#include "effect/primitives/FlyingPictures.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"
#include "world/ActorMsgIds.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>

namespace {

// The effect the ivy leaves behind it, launched on the local player.
constexpr int kIvyTrailEffect = 416;
constexpr int kBoomerangVeers = 1;  // the colour mode whose boomerang veers off instead of turning back

int16_t Floored(int value) { return static_cast<int16_t>(std::max(value, 0)); }

// Element to takes from's place and look, with the given alpha.
void Take(PrimElement& to, const PrimElement& from, int alpha) {
  to.arc = from.arc;
  to.radius = from.radius;
  to.value[8] = from.value[8];
  to.pos = from.pos;
  to.flag[0] = from.flag[0];
  to.alpha = Floored(alpha);
}

// Each copy moves one place up the trail, the last first; loss is element 1's alpha loss.
void ShiftTrail(CEffectPrimitive& p, int loss) {
  PrimElement* e = p.m_element;
  const int f = e[0].frame;
  if (f > 3) Take(e[3], e[2], e[2].alpha - 25);
  if (f > 2) Take(e[2], e[1], e[1].alpha - 25);
  if (f > 1) Take(e[1], e[0], e[0].alpha - loss);
}

void Move(PrimElement& e) {
  e.pos.x += TableCos(e.angle) * e.value[1];
  e.pos.z += TableSin(e.angle) * e.value[1];
}

int HeadingTo(const PrimElement& e, float x, float z) { return HeadingOf(x - e.pos.x, z - e.pos.z); }

// Element 0 when it is live, after the camera facing, the follow and its frame count.
PrimElement* Begin(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return nullptr;
  ++e.frame;
  return &e;
}

// Steps 1 to 4 of the boomerang, shared with the ivy.
void SpinOut(CEffectPrimitive& p, PrimElement& e) {
  const int f = e.frame;
  const bool veers = e.flag[2] == kBoomerangVeers;
  if (veers) {
    if (f <= 10) e.alpha = static_cast<int16_t>(e.alpha + 25);
    e.alpha = static_cast<int16_t>(std::min<int>(e.alpha, 255));
  }
  if (f % (veers ? 1 : 3) == 0) ShiftTrail(p, 150);
  e.arc = WrapDegrees(e.arc - 15);
  if (f == 1) e.angle = static_cast<int16_t>(HeadingTo(e, p.m_offset.x, p.m_offset.z));
}

// Rising pictures (87, 127): trail, fade-in and the spin up over the owner.
void RiseOver(CEffectPrimitive& p, PrimElement& e, bool spins) {
  if (spins) {
    e.arc = WrapDegrees(e.arc - 15);
    e.aux[1].y += e.value[1];
  }
  e.pos = {p.m_pos.x + e.aux[1].x, p.m_pos.y + e.aux[1].y, p.m_pos.z + e.aux[1].z};
}

}  // namespace

bool ProcessBoomerang(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e || e->frame <= 0) return true;
  SpinOut(p, *e);
  switch (e->flag[1]) {
    case 0:
      if (static_cast<float>(e->frame) * e->value[1] > e->width) {
        if (e->flag[2] == kBoomerangVeers) {
          const int side = plat::Rand(), by = plat::Rand() % 45;
          e->flag[1] = 2;
          e->value[1] *= 3;
          e->angle = WrapDegrees(side % 2 ? e->angle - by : e->angle + by);
        } else {
          e->flag[1] = 1;
        }
      }
      e->pos.y += e->value[2];
      break;
    case 1: {
      const int back = HeadingTo(*e, p.m_pos.x, p.m_pos.z);
      const int off = WrapDegrees((e->angle - back) % 360);
      if (off <= 4 || off >= 356)
        e->flag[1] = 2;
      else
        e->angle = WrapDegrees(e->angle + 5);  // swings back 5 degrees a frame
      break;
    }
    default:
      e->alpha = Floored(e->alpha - 12);
      e->pos.y -= e->value[2];
      break;
  }
  Move(*e);
  return true;
}

bool ProcessTrailLauncher(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e || e->frame <= 0) return true;
  SpinOut(p, *e);
  Move(*e);
  if (e->frame % 4 != 0) return true;
  const CWorld* world = GetSceneWorld();
  CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  if (!player) return true;
  if (CEffect* trail = player->LaunchEffect(kIvyTrailEffect, 0, 0, 0, 0)) {
    const float at[3] = {e->pos.x, e->pos.y, e->pos.z};  // read at once by the effect
    trail->SendMsg(&p, AM_EFFECT_SETVECTORS, reinterpret_cast<intptr_t>(at), 0, 0);
  }
  return true;
}

bool ProcessSpinningShot(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e || e->frame <= 0) return true;
  const int f = e->frame;
  if (f % 3 == 0) ShiftTrail(p, 150);
  e->arc = WrapDegrees(e->arc - 15);
  if (f <= 5) e->alpha = static_cast<int16_t>(std::min(e->alpha + 45, 255));
  if (f >= 15) e->alpha = Floored(e->alpha - 10);
  Move(*e);
  return true;
}

bool ProcessThrownItem(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e) return true;
  const int f = e->frame;
  const int mode = e->flag[2];
  if (f % 2 != 0) ShiftTrail(p, 150);
  e->arc = WrapDegrees(e->arc + (mode == 15 ? 45 : 10));
  if (f == 1) e->angle = static_cast<int16_t>(HeadingTo(*e, p.m_offset.x, p.m_offset.z));
  const int flight = static_cast<int8_t>(e->flag[1]);
  const float t = flight != 0 ? static_cast<float>(f) / static_cast<float>(flight) : 0.0f;
  if (flight == 0 || t > 1.05f) {  // the flight is over: it only fades
    e->alpha = Floored(e->alpha - 20);
    return true;
  }
  const int a = static_cast<int>(std::min(t, 1.0f) * 180.0f);
  const float lift = mode == 0 ? 10.0f : (mode == 15 ? 1.0f : 30.0f);
  e->aux[1].y += e->value[2];
  e->pos.y = e->aux[1].y - TableSin(a) * lift;
  Move(*e);
  return true;
}

bool ProcessRisingPicture(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e || e->frame <= 0) return true;
  const int f = e->frame;
  ShiftTrail(p, 100);
  if (f <= 10) e->alpha = static_cast<int16_t>(e->alpha + 20);
  if (f <= 32) {
    RiseOver(p, *e, e->flag[4] == 0 || f <= 24);
    return true;
  }
  if (e->flag[4] == 0 && f == 33) {
    if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_VIEW_EFFECT_ENABLE, 0, 0, 0);
  }
  e->alpha = Floored(e->alpha - 5);  // it stays where it is and fades
  return true;
}

bool ProcessRisingSpark(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e || e->frame <= 0) return true;
  const int f = e->frame;
  ShiftTrail(p, 100);
  if (f <= 10) e->alpha = static_cast<int16_t>(e->alpha + 20);
  if (f < static_cast<int8_t>(e->flag[4]))
    RiseOver(p, *e, true);
  else
    e->alpha = Floored(e->alpha - 10);
  return true;
}

bool ProcessFloatingIcon(CEffectPrimitive& p) {
  PrimElement* e = Begin(p);
  if (!e) return true;
  if (e->frame % 6 == 0) {
    for (int k = 3; k >= 1; --k) {
      PrimElement& ghost = p.m_element[k];
      if (ghost.active == 0) continue;
      const PrimElement& ahead = p.m_element[k - 1];
      Take(ghost, ahead, ahead.alpha - 50);
      ghost.radius = ahead.radius + 0.5f;  // the ghosts grow as they fade
    }
  }
  e->value[8] = WrapDegrees(e->value[8] + 5.0f);
  e->angle = WrapDegrees(e->angle + 1);
  e->pos = {p.m_pos.x, p.m_pos.y - 6.0f + 3.0f * TableSin(e->angle), p.m_pos.z};
  if (e->flag[2] == 7) e->arc = WrapDegrees(e->arc + 10);
  return true;
}
