// Swept bands, spheres and emitters: strips of quads swept around an axis (a sphere beside the owner, a
// side cone, a scanning band, a rainbow, a ring wall, a cone of light) and an invisible emitter that
// travels to a point and launches ring-wall effects on its way.
#include "effect/primitives/SweptBands.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
// The last point index of a sweep; the strip textures hold 21 columns or rows.
constexpr int kLastPoint = 20;
// Effects the emitter launches: a ring wall every eighth frame, or a trail in every drawn frame.
constexpr int kRingWallEffect = 552;
constexpr int kTrailEffect = 556;

struct Rgb {
  int32_t red, green, blue;
};

int16_t Alpha(int a) { return static_cast<int16_t>(a); }

// Calls point(i, longitude) for every step of a sweep of arc degrees from start, n steps in all; the index
// stops at 20. A full circle closes exactly on its start. An arc below n has no step and draws nothing.
template <class Point>
void Sweep(int start, int arc, int n, Point point) {
  const int step = arc / n;
  if (step < 1) return;
  int i = 0;
  for (int a = 0; a <= arc; a += step) {
    int lon = start + a;
    if (lon >= 360) lon -= 360;
    if (arc == 360 && a == 360) lon = start;
    point(i, lon);
    if (i < kLastPoint) ++i;
  }
}

// The owner's facing turned half round, as the kinds beside the owner keep it; false without an owner.
bool BehindOwner(const CEffectPrimitive& p, int& f) {
  const CEffectHolder* owner = p.m_ownerEffect ? p.m_ownerEffect->GetOwner() : nullptr;
  if (!owner) return false;
  f = TruncToInt(owner->m_roty + 180.0f);
  if (f >= 360) f -= 360;
  return true;
}

// The side the kinds beside the owner sit on: a unit (or longer) step across the owner's back.
void FaceAway(const CEffectPrimitive& p, PrimElement& e, float sideStep) {
  int f = 0;
  if (!BehindOwner(p, f)) return;  // an owner gone leaves the last facing
  e.angle = static_cast<int16_t>(f);
  int b = f + 90;
  if (b >= 360) b -= 360;
  e.aux[0].x = sideStep * TableCos(b);
  e.aux[0].z = sideStep * TableSin(b);
}

}  // namespace

bool ProcessSideSphere(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    FaceAway(p, e, 5);
    if (e.frame <= 50 && e.alpha < 120) e.alpha = Alpha(e.alpha + 5);
  }
  return true;
}

void RenderSideSphere(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    for (int b = 0; b < 180; b += 18) {  // latitude 0 is the bottom of the sphere
      auto at = [&](int lat, int lon) {
        return vector3d{e.radius * TableSin(lat) * TableCos(lon) + e.aux[0].x,
                        e.radius * TableCos(lat) - e.width,
                        e.radius * TableSin(lat) * TableSin(lon) + e.aux[0].z};
      };
      vector3d prevL{}, prevU{};
      Sweep(e.angle, e.arc, 10, [&](int i, int lon) {
        const vector3d l = at(b, lon), u = at(b + 18, lon);
        if (i > 0)
          p.EmitTriangle(count, e.alpha, prevL, l, u, prevU, view, kBlendAlpha, 0, 0, 250, 250, 255, 0, 1, 0,
                         1, 0);
        prevL = l, prevU = u;
      });
    }
  }
}

bool ProcessSideCone(CEffectPrimitive& p) {
  FollowEffect(p);
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (k < 2) e.tilt = static_cast<int16_t>(e.tilt + 1);
    e.tilt = WrapDegrees(e.tilt);
    FaceAway(p, e, 5);
    if (e.alpha < 40) e.alpha = Alpha(e.alpha + 5);
  }
  return true;
}

void RenderSideCone(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const int t = e.angle;
    const float r = e.radius, k = e.value[0], r2 = r + r * k * 0.1f;
    vector3d prevI{}, prevO{};
    Sweep(e.tilt, e.arc, 20, [&](int i, int lon) {
      const float s = TableSin(lon), c = TableCos(lon);
      const vector3d in{r * s * TableCos(t) + e.aux[0].x, r * c - e.width, r * s * TableSin(t) + e.aux[0].z};
      const vector3d out{r2 * s * TableCos(t) - k * e.aux[0].x, r2 * c - e.width,
                         r2 * s * TableSin(t) - k * e.aux[0].z};
      if (i > 0) p.EmitPresetTriangle(count, i - 1, e.alpha, prevI, in, out, prevO, view, 0);
      prevI = in, prevO = out;
    });
  }
}

bool ProcessScanSphere(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.value[1] < 90) {
      e.value[1] += 1;
      e.alpha = Alpha(std::min(e.alpha + 10, 60));
    } else {  // the scan starts again at the pole
      e.alpha = 10;
      e.value[1] = 0;
    }
    if (e.frame > 30) {  // dark for good from frame 45
      const int most = (45 - e.frame) * 4;
      if (e.alpha >= most) e.alpha = Alpha(std::max(most, 0));
    }
    e.tilt = WrapDegrees(e.tilt + 1);
    FaceAway(p, e, 1);
  }
  return true;
}

void RenderScanSphere(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const int t = e.angle;
    const int lat = TruncToInt(e.value[1]), lat2 = std::min(TruncToInt(e.value[1] + 10), 90);
    auto at = [&](int q, int lon) {
      const float ring = TableSin(q) * e.radius, side = 3 + e.width * TableCos(q);
      return vector3d{ring * TableSin(lon) * TableCos(t) + side * e.aux[0].x, ring * TableCos(lon) - e.width,
                      ring * TableSin(lon) * TableSin(t) + side * e.aux[0].z};
    };
    vector3d prevL{}, prevU{};
    Sweep(e.tilt, e.arc, 20, [&](int i, int lon) {
      const vector3d l = at(lat, lon), u = at(lat2, lon);
      if (i > 0) {
        for (int twice = 0; twice < 2; ++twice)  // the band is drawn double
          p.EmitPresetTriangle(count, i - 1, e.alpha, prevL, l, u, prevU, view, 0);
      }
      prevL = l, prevU = u;
    });
  }
}

bool ProcessRainbow(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active == 0) continue;
    ++e.frame;
    if (e.frame <= 180) {
      e.alpha = Alpha(e.alpha + 1);
      e.angle = static_cast<int16_t>(e.angle + 1);
    } else if (e.frame <= 360) {
      e.alpha = Alpha(e.alpha - 1);
      e.angle = static_cast<int16_t>(e.angle + 1);
    }
    e.alpha = Alpha(std::clamp<int>(e.alpha, 0, 250));
    e.tilt = WrapDegrees(e.tilt);
  }
  return true;
}

void RenderRainbow(CEffectPrimitive& p, const C3dMatrix& view) {
  // Red outermost to violet innermost.
  static constexpr Rgb kBands[7] = {{255, 0, 0}, {255, 126, 0},  {255, 255, 0}, {0, 255, 0},
                                    {0, 0, 255}, {115, 50, 200}, {255, 0, 255}};
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const int step = e.arc / 20;
    if (step < 1) continue;
    const float ct = TableCos(e.tilt), st = TableSin(e.tilt);
    auto at = [&](int lon, float s) {
      const float h = TableCos(lon) * e.radius * s;
      return vector3d{h * ct, 2 * TableSin(lon) * e.radius * s, h * st};
    };
    for (int b = 0; b < 7; ++b) {
      const float s0 = 1 - 0.05f * static_cast<float>(b), s1 = 1 - 0.05f * static_cast<float>(b + 1);
      int i = 0;
      for (int a = 0; a <= e.arc; a += step) {
        int lon = e.angle + a;
        if (lon >= 360) lon -= 360;
        int lon2 = lon + step;
        if (lon2 >= 360) lon2 -= 360;
        p.EmitRowTriangle(count, i, e.alpha, at(lon2, s0), at(lon2, s1), at(lon, s1), at(lon, s0), view, 0,
                          kBands[b].red, kBands[b].green, kBands[b].blue);
        if (i < kLastPoint) ++i;
      }
    }
  }
}

bool ProcessEffectEmitter(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame == 1)
      e.angle = static_cast<int16_t>(HeadingOf(p.m_offset.x - p.m_pos.x, p.m_offset.z - p.m_pos.z));
    e.pos.x += TableCos(e.angle) * e.value[1];
    e.pos.z += TableSin(e.angle) * e.value[1];
  }
  return true;
}

void RenderEffectEmitter(CEffectPrimitive& p, const C3dMatrix&) {
  // Launched in the drawing path: a frame not drawn launches nothing, several drawn frames launch several.
  const PrimElement& e = p.m_element[0];
  if (e.active != 1) return;
  const bool rings = e.flag[0] == 0;
  if (!rings && e.flag[0] != 1) return;
  if (rings && e.frame % 8 != 0) return;
  CWorld* world = GetSceneWorld();
  CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  if (!player) return;
  CEffect* launched = player->LaunchEffect(rings ? kRingWallEffect : kTrailEffect, 0, 0, 0, 0);
  if (!launched) return;                            // effects off and the id not always shown
  const float at[3] = {e.pos.x, e.pos.y, e.pos.z};  // read at once by the effect
  if (rings) {
    // The ring wall learns the emitter's frame, and whether it is an odd one of the eight-frame beat.
    const float beat[3] = {static_cast<float>(e.frame), e.frame % 16 != 0 ? 1.0f : 0.0f, 0};
    launched->SendMsg(&p, AM_EFFECT_SETVECTORS, reinterpret_cast<intptr_t>(at),
                      reinterpret_cast<intptr_t>(beat), 0);
  } else {
    launched->SendMsg(&p, AM_EFFECT_SETVECTORS, reinterpret_cast<intptr_t>(at), 0, 0);
  }
}

bool ProcessRingWall(CEffectPrimitive& p) {
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    ++e.frame;
    e.angle = WrapDegrees(e.angle + k + 3);
    if (e.frame >= p.m_duration - 40)
      e.alpha = Alpha(std::max(e.alpha - 5, 0));
    else if (e.frame < 40)
      e.alpha = Alpha(std::min(e.alpha + 5, 180));
    if (p.m_anchorOffset.x > 50) {  // the farther from its emitter's start, the fainter
      const int most = TruncToInt(200 - (p.m_anchorOffset.x - 50) * 5);
      e.alpha = Alpha(std::max(std::min<int>(e.alpha, most), 0));
    }
    if (e.frame <= 90) {  // the profile rises as a half sine, then stays
      for (int i = 0; i <= kLastPoint; ++i) {
        const float top = e.width * TableSin(9 * i);
        const float h = TableSin(e.frame) * top;
        e.value[i] = std::clamp(h, std::min(0.0f, top), std::max(0.0f, top));
      }
    }
  }
  return true;
}

void RenderRingWall(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  const vector3d& m = p.m_offset;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const float r = e.radius, ct = TableCos(e.tilt), st = TableSin(e.tilt);
    vector3d prevI{}, prevO{};
    Sweep(e.angle, e.arc, 20, [&](int i, int lon) {
      const float h = e.value[i], c = TableCos(lon), s = TableSin(lon);
      const vector3d in{m.x + c * r, m.y, m.z + s * r};
      const vector3d out{m.x + c * (r + ct * h), m.y - st * h, m.z + s * (r + ct * h)};
      if (i > 0) {
        // A 21st of the texture per segment.
        const float u0 = static_cast<float>(i - 1) / 21.0f, u1 = static_cast<float>(i) / 21.0f;
        p.EmitTriangle(count, e.alpha, prevI, in, out, prevO, view, kBlendAdd, 0, 1, 90, 90, 255, 0, 1, u0,
                       u1, 0);
      }
      prevI = in, prevO = out;
    });
  }
}

bool ProcessLightCone(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active == 0) continue;
    ++e.frame;
    if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
    if (e.flag[0] == 11) {
      int alpha = e.alpha;
      if (e.frame <= 40) alpha += 1;
      if (e.frame > 140) alpha -= 1;
      e.alpha = Alpha(std::max(alpha, 0));
    }
    e.width = e.value[0] + TableSin(e.frame % 360) * 0.1f;
  }
  return true;
}

void RenderLightCone(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float w = e.width, wide = 4 * w;
    vector3d prevO{}, prevI{};
    for (int i = 0; i <= 10; ++i) {
      int a = 36 * i + e.angle;
      if (a >= 360) a -= 360;
      const vector3d out{e.aux[0].x + wide * TableCos(a), e.aux[0].y, e.aux[0].z + wide * TableSin(a)};
      const vector3d in{e.aux[2].x + w * TableCos(a), e.aux[2].y, e.aux[2].z + w * TableSin(a)};
      if (i > 0)
        p.EmitTriangle(count, e.alpha, prevO, out, in, prevI, view, kBlendAdd, 0, 1, 230, 255, 230, 0, 1, 0,
                       1, 0);
      prevO = out, prevI = in;
    }
  }
}
