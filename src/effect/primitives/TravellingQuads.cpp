// Travelling quads: flat spinning squares that fly to a point, circle onto an actor or home onto it with a
// short trail, an upright disc that rolls to a point, and a diamond that grows and flashes once.
#include "effect/primitives/TravellingQuads.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"
#include "world/GameActor.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr int kSpin = 30;  // degrees a frame
// Homing modes of flag[1].
constexpr uint8_t kSteering = 0;
constexpr uint8_t kFading = 10;
constexpr uint8_t kReturning = 20;

int16_t Alpha(int a) { return static_cast<int16_t>(a); }

// Every third head frame the trail moves up by one element and dims to 0.8 of the one before it.
void ShiftTrail(CEffectPrimitive& p) {
  if (p.m_element[0].frame % 3 != 0) return;
  for (int k = 3; k >= 1; --k) {
    PrimElement& e = p.m_element[k];
    const PrimElement& before = p.m_element[k - 1];
    e.pos = before.pos;
    e.tilt = before.tilt;
    e.alpha = Alpha(static_cast<int>(static_cast<float>(before.alpha) * 0.8f));
  }
}

void MoveHead(PrimElement& e) {
  e.pos.x += TableCos(e.angle) * e.value[1];
  e.pos.z += TableSin(e.angle) * e.value[1];
}

// One turn toward the other side: by degrees to the right for side 0, to the left otherwise.
void Turn(PrimElement& e, int degrees) {
  e.angle = WrapDegrees(e.angle + (e.flag[2] == 0 ? -degrees : degrees));
}

// Steers the head toward the heading h; within 3 degrees (no wrap) it holds its course.
bool TurnToward(PrimElement& e, int h) {
  if (e.angle >= h - 3 && e.angle <= h + 3) return true;
  Turn(e, 5);
  return false;
}

// Every element fades by 5 and ends at 0; the head keeps curving by a degree.
void FadeAll(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    e.alpha = Alpha(e.alpha - 5);
    if (e.alpha < 0) {
      e.alpha = 0;
      e.active = 0;
    }
  }
  Turn(p.m_element[0], 1);
}

// The head's frame; false while it waits or is gone.
bool CountHead(PrimElement& e) {
  if (e.active != 1) return false;
  ++e.frame;
  return e.frame > 0;
}

// The straight flight of 119 and the rolling disc of 126: gain up to frame 10, then a slow fade.
void FlyStraight(CEffectPrimitive& p, int gain, int most, int loss) {
  PrimElement& e = p.m_element[0];
  if (!CountHead(e)) return;
  e.tilt = WrapDegrees(e.tilt + kSpin);
  if (e.frame == 1) {
    e.angle = static_cast<int16_t>(HeadingOf(p.m_offset.x - p.m_pos.x, p.m_offset.z - p.m_pos.z));
  } else if (e.frame <= 10) {
    e.alpha = Alpha(std::min(e.alpha + gain, most));
    e.value[1] *= 1.02f;
  } else {
    e.alpha = Alpha(e.alpha - loss);
    e.value[1] *= 1.04f;
    if (e.alpha < 0) {
      e.alpha = 0;
      e.active = 0;  // the head stops; the trail keeps its last state
    }
  }
  MoveHead(e);
  ShiftTrail(p);
}

struct Rgb {
  int32_t red, green, blue;
};

}  // namespace

bool ProcessFlyingGroundQuad(CEffectPrimitive& p) {
  FlyStraight(p, 25, 250, 5);
  return true;
}

bool ProcessRollingDisc(CEffectPrimitive& p) {
  FlyStraight(p, 6, 60, 3);
  return true;
}

bool ProcessHomingQuad(CEffectPrimitive& p) {
  PrimElement& e = p.m_element[0];
  if (!CountHead(e)) return true;
  const CGameActor* target = TargetActorOf(p.m_offset.y);
  if (!target) {
    e.flag[1] = kFading;
    if (e.frame == 1) return true;
  }
  e.tilt = WrapDegrees(e.tilt + kSpin);
  if (e.frame == 1) {
    const int off = 25 + plat::Rand() % 21;
    const int h = HeadingOf(target->m_pos.x - p.m_pos.x, target->m_pos.z - p.m_pos.z);
    e.angle = WrapDegrees(e.flag[2] == 0 ? h + off : h - off);
  } else if (e.frame <= 20) {
    e.alpha = Alpha(std::min(e.alpha + 8, 120));
  } else {
    e.flag[1] = kFading;
  }
  if (e.frame > 5) {
    if (e.flag[1] == kSteering && target) {
      if (TurnToward(e, HeadingOf(target->m_pos.x - e.pos.x, target->m_pos.z - e.pos.z))) e.flag[1] = kFading;
    } else if (e.flag[1] == kFading) {
      FadeAll(p);
    }
  }
  MoveHead(e);
  ShiftTrail(p);
  return true;
}

bool ProcessBoomerangQuad(CEffectPrimitive& p) {
  PrimElement& e = p.m_element[0];
  if (!CountHead(e)) return true;
  const CGameActor* target = TargetActorOf(p.m_offset.y);
  if (!target) {
    // Without its target it flies home, unless it is fading already.
    if (e.flag[1] < kFading) e.flag[1] = kReturning;
    if (e.frame == 1) return true;
  }
  e.tilt = WrapDegrees(e.tilt + kSpin);
  if (e.frame == 1) {
    const int h = HeadingOf(target->m_pos.x - p.m_pos.x, target->m_pos.z - p.m_pos.z);
    e.angle = WrapDegrees(e.flag[2] == 0 ? h + 90 : h - 90);
  } else if (e.frame <= 20) {
    e.alpha = Alpha(std::min(e.alpha + 15, 250));
  }
  if (e.frame > 140 || (e.frame > 90 && e.flag[4] == 1)) e.flag[1] = kFading;
  if (e.frame > 5) {
    if (e.flag[1] == kSteering && target) {
      TurnToward(e, HeadingOf(target->m_pos.x - e.pos.x, target->m_pos.z - e.pos.z));
    } else if (e.flag[1] == kFading) {
      FadeAll(p);
    } else if (e.flag[1] == kReturning) {
      TurnToward(e, HeadingOf(p.m_pos.x - e.pos.x, p.m_pos.z - e.pos.z));
      if (e.frame > 50) e.flag[1] = kFading;
    }
  }
  MoveHead(e);
  ShiftTrail(p);
  return true;
}

bool ProcessShockDiamond(CEffectPrimitive& p) {
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  if (e.frame < 50) e.radius += 0.1f;
  if (e.frame <= 5)
    e.alpha = Alpha(e.alpha + 50);
  else
    e.alpha = Alpha(std::max(e.alpha - 3, 0));
  return true;
}

void RenderGroundQuads(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    int16_t blend = kBlendAdd;
    Rgb c{80, 80, 255};
    if (e.flag[3] == 1) {
      c = {80, 255, 80};
    } else if (e.flag[3] == 2) {
      blend = kBlendAlpha;
      c = {255, 255, 255};
    } else if (e.flag[3] != 0) {
      continue;
    }
    vector3d q[4];
    for (int k = 0; k < 4; ++k) {
      const int a = WrapDegrees(e.tilt + 90 * (k + 1));
      q[k] = {e.pos.x + e.radius * TableCos(a), e.pos.y, e.pos.z + e.radius * TableSin(a)};
    }
    p.EmitTriangle(count, e.alpha, q[0], q[1], q[2], q[3], view, blend, 0, 1, c.red, c.green, c.blue, 0, 1, 0,
                   1, 0);
  }
}

void RenderRollingDiscs(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    vector3d q[4];
    for (int k = 0; k < 4; ++k) {
      const int b = WrapDegrees(e.tilt + 90 * (k + 1));
      const float h = TableCos(b) * e.radius;
      q[k] = {e.pos.x + h * TableCos(e.angle), e.pos.y + TableSin(b) * e.radius,
              e.pos.z + h * TableSin(e.angle)};
    }
    p.EmitTriangle(count, e.alpha, q[0], q[1], q[2], q[3], view, kBlendAdd, 0, 1, 80, 255, 80, 0, 1, 0, 1, 0);
  }
}

void RenderShockDiamond(CEffectPrimitive& p, const C3dMatrix& view) {
  static constexpr int kCorner[4] = {90, 180, 270, 0};
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    vector3d q[4];
    for (int k = 0; k < 4; ++k) {
      const float c = e.radius * TableCos(kCorner[k]);
      q[k] = {e.pos.x + c * TableCos(e.tilt), e.pos.y + e.radius * TableSin(kCorner[k]),
              e.pos.z + c * TableSin(e.tilt)};
    }
    p.EmitTriangle(count, e.alpha, q[0], q[1], q[2], q[3], view, kBlendAdd, 0, 1, 60, 60, 255, 0, 1, 0, 1, 0);
  }
}
