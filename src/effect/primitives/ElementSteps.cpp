// The steps that the element-based primitive kinds share: whole-degree wrap, facing the camera, following
// the effect, the wander of an angle pair, the heading of a horizontal vector and quads turned to the camera.
#include "effect/primitives/ElementSteps.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "platform/Rand.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <cmath>

namespace {

// The camera that FaceCamera assumes when the scene has no view. With these numbers it stores a
// yaw of 360 - 0 = 360 and a pitch of 450 + 45 = 495, less one turn, 135.
constexpr float kDefaultLatitude = -45.0f;
constexpr float kDefaultAngle = 0.0f;

int WrapWhole(int angle) {
  // Values from files or long sums may be far out: bring them in fully.
  angle %= 360;
  // The remainder keeps the sign of its dividend, so -730 leaves -10 and needs one more turn to
  // become 350.
  return angle < 0 ? angle + 360 : angle;
}

}  // namespace

// One turn up or down settles the usual small steps, so 370 gives 10 and -5 gives 355. Only values
// farther out reach the division: 800 drops to 440 and then wraps to 80.
int16_t WrapDegrees(int angle) {
  if (angle >= 360) angle -= 360;
  if (angle < 0) angle += 360;
  if (angle < 0 || angle >= 360) angle = WrapWhole(angle);
  return static_cast<int16_t>(angle);
}

float WrapDegrees(float angle) {
  if (angle >= 360.0f) angle -= 360.0f;
  if (angle < 0.0f) angle += 360.0f;
  // Written as a negated range so that NaN fails it too and ends as 0. It also catches a tiny
  // negative angle, whose sum with 360 can round to exactly 360 and must become 0.
  if (!(angle >= 0.0f && angle < 360.0f))
    angle = angle == angle ? std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f) : 0.0f;
  return angle;
}

void FaceCamera(CEffectPrimitive& p) {
  const CView* view = GetSceneView();
  const float angle = view ? view->m_angle : kDefaultAngle;
  const float latitude = view ? view->m_latitude : kDefaultLatitude;
  // The yaw lies in 1 to 360 (the table covers 360 itself).
  int yaw = 360 - WrapWhole(static_cast<int>(angle));
  int pitch = 450 - static_cast<int>(latitude);
  if (pitch >= 360) pitch -= 360;
  // The modes of elements 0 and 1 carry the two angles, which TurnToCamera reads back, so a kind
  // that calls this cannot keep anything else in them. The yaw may be 360, unlike the pitch, which
  // is wrapped below that.
  p.m_element[0].mode = static_cast<int16_t>(yaw);
  p.m_element[1].mode = WrapDegrees(pitch);
}

void FollowEffect(CEffectPrimitive& p) {
  // Without an owner effect the primitive stays where it is.
  if (p.m_ownerEffect) p.m_pos = p.m_ownerEffect->m_pos;
}

void WanderAngle(float& cur, float& target, float up, float down) {
  // The angle climbs until it passes the target, then takes a target below itself; it falls until
  // it reaches that one, then takes a target counted down from 359. Turning at 101 picks 0 to 100,
  // and turning at 40 on the way down picks 320 to 359.
  if (target > cur) {
    cur = std::min(cur + up, 359.0f);
    if (cur > target) {
      const int n = static_cast<int>(cur);
      // Below 1 degree n is 0, and the test keeps the remainder from dividing by zero.
      target = n > 0 ? static_cast<float>(plat::Rand() % n) : 0.0f;
    }
  } else {
    cur = std::max(cur - down, 0.0f);
    if (cur <= target) {
      const int n = static_cast<int>(cur);
      target = 359.0f - (n > 0 ? static_cast<float>(plat::Rand() % n) : 0.0f);
    }
  }
}

int HeadingOf(float dx, float dz) {
  const float l = std::sqrt(dx * dx + dz * dz);
  // The negated test also sends a NaN length to the fallback heading.
  if (!(l > 0.0f)) return 180;
  const float nx = dx / l, nz = dz / l;
  // The cosine falls from 0 to 180 degrees, so the first entry not above nx gives the angle, and
  // the sign of nz picks the half circle. For (0, -5) the scan stops near 90 and the result is
  // near 270. A slightly negative nz with i at 0 gives 360, so callers wrap the result.
  for (int i = 0; i <= 180; ++i)
    if (nx >= TableCos(i)) return nz < 0 ? 360 - i : i;
  return 180;
}

void TurnToCamera(const CEffectPrimitive& p, vector3d (&c)[4], const vector3d& at) {
  // The corners turn about the origin and move afterwards; moved first, they would swing around
  // the origin. FaceCamera must have stored the angles before this.
  CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
  for (vector3d& v : c) v = {v.x + at.x, v.y + at.y, v.z + at.z};
}

CGameActor* TargetActorOf(float id) {
  CWorld* world = GetSceneWorld();
  if (!world) return nullptr;
  // The account id is cast to float so that it rounds the same way as the id the kind keeps.
  if (id == static_cast<float>(g_session.m_accountId)) return world->GetPlayer();
  // Ids from the server are whole and positive; anything else names no actor.
  if (!(id >= 1.0f && id < 4294967296.0f)) return nullptr;
  // The range test before this keeps the cast defined, since negative values, NaN and anything
  // from 2 to the 32nd up have already returned.
  return world->GetActorByAid(static_cast<uint32_t>(id));
}

// The steps add up along the circle, and corners 1 and 3 always end 180 degrees apart, as do 2 and
// 4, which makes the shape a rectangle. Shape 1.0 from 0 gives 0, -60, -180 and -240.
bool ShapeSteps(float shape, int (&steps)[3]) {
  if (shape == 0.0f) {
    steps[0] = -90, steps[1] = -90, steps[2] = -90;
  } else if (shape == 1.0f) {
    steps[0] = -60, steps[1] = -120, steps[2] = -60;
  } else if (shape == 2.0f) {
    steps[0] = -130, steps[1] = -50, steps[2] = -130;
  } else {
    // The steps are left unwritten here, so the caller must test the result before using them.
    return false;
  }
  return true;
}

float GroundHeightAt(float x, float z) {
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  return attr ? attr->GetHeight(x, z) : 0.0f;
}

vector3d PlaceByRows(const C3dMatrix& m, const vector3d& p, const vector3d& at) {
  return {p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41 + at.x,
          p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42 + at.y,
          p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43 + at.z};
}

void QueueWorldTriangle(const vector3d (&corners)[3], const float (&uv)[6], uint32_t color, CTexture* texture,
                        const C3dMatrix& view, uint32_t flags, uint32_t destBlend) {
  if (!g_renderer) return;
  // The callback holds the arguments by reference, so it is valid only until this function
  // returns.
  g_renderer->QueueTriangles(1, texture, plat::kBlendSrcAlpha, destBlend, flags, [&](int, ScreenVertex* v) {
    for (int i = 0; i < 3; ++i) {
      g_renderer->ProjectPoint(corners[i], view, &v[i]);
      v[i].color = color;
      v[i].specular = 0xFF000000u;
      v[i].tu = uv[2 * i];
      v[i].tv = uv[2 * i + 1];
    }
  });
}

void QueueWorldQuad(const vector3d (&corners)[4], const float (&uvA)[6], const float (&uvB)[6],
                    uint32_t color, CTexture* texture, const C3dMatrix& view, uint32_t flags,
                    uint32_t destBlend) {
  if (!g_renderer) return;
  ScreenVertex s[4];
  g_renderer->ProjectFour(corners, view, s);
  QueueProjectedWorldQuad(s[0], s[1], s[2], s[3], uvA, uvB, color, texture, flags, destBlend);
}

void QueueProjectedWorldQuad(const ScreenVertex& c0, const ScreenVertex& c1, const ScreenVertex& c2,
                             const ScreenVertex& c3, const float (&uvA)[6], const float (&uvB)[6],
                             uint32_t color, CTexture* texture, uint32_t flags, uint32_t destBlend) {
  if (!g_renderer) return;
  // Both triangles share the edge from c1 to c2. Starting the second at c3 and going back through
  // c2 keeps the same winding as the first, and uvB must list its pairs in that order.
  const ScreenVertex* const corners[2][3] = {{&c0, &c1, &c2}, {&c3, &c2, &c1}};
  const float* const uvs[2] = {uvA, uvB};
  g_renderer->QueueTriangles(2, texture, plat::kBlendSrcAlpha, destBlend, flags, [&](int t, ScreenVertex* v) {
    for (int i = 0; i < 3; ++i) {
      const ScreenVertex& c = *corners[t][i];
      v[i] = {c.x, c.y, c.z, c.oow, color, 0xFF000000u, uvs[t][2 * i], uvs[t][2 * i + 1]};
    }
  });
}
