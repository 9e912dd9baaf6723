// Shields, wings and waterfalls: a guard shield of tiles on a sphere in front of the owner, a pair of
// flapping wings behind the local player and a waterfall whose texture flows down an upright strip.
#include "effect/primitives/ShieldWings.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>

namespace {

// Each effect splits its work in two: a Process function advances the counters, angles and alpha
// of the elements, and a Render function rebuilds the corners from them and sends them out through
// Quad. Shield and wings keep their swelling, fading and flapping in the elements, while the
// waterfall stores nothing but its frame number and derives the whole flow from it. Shield and
// wings also write to their elements while drawing, so those render functions take them as
// mutable. One running count spans all the quads of a render call.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr int kSegments = 5;

struct Rgb {
  int32_t red, green, blue;
};

vector3d Add(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vector3d Scale(const vector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// Alpha is narrowed to 16 bits without a clamp, so callers must pass a value that fits. The
// default texture range covers the full height; the waterfall passes a shorter one for its cut
// segments.
void Quad(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&c)[4], int alpha,
          int16_t blend, int slot, const Rgb& rgb, float vBottom = 0, float vTop = 1) {
  p.EmitTriangle(count, static_cast<int16_t>(alpha), c[0], c[1], c[2], c[3], view, blend,
                 static_cast<int8_t>(slot), 0, rgb.red, rgb.green, rgb.blue, vBottom, vTop, 0, 1, 0);
}

// A shield tile of half size b on a sphere of radius rho lowered by q, at latitude lat and longitude lon.
void ShieldTile(float rho, float q, int lat, int lon, float b, vector3d (&c)[4]) {
  // The centre's y is q less than on the sphere, which puts it higher, since y grows downward.
  const vector3d s{rho * TableCos(lat) * TableCos(lon), rho * TableSin(lat) - q,
                   rho * TableCos(lat) * TableSin(lon)};
  // h runs along the circle of latitude and v along the meridian, so the tile touches the sphere
  // flat. At lat 0 and lon 0 the centre points along x, h is (0, 0, -1) and v is (0, 1, 0).
  const vector3d h{TableCos(lon - 90), 0, TableSin(lon - 90)};
  const vector3d v{-TableSin(lon - 90) * TableCos(lat + 90), TableSin(lat + 90),
                   TableCos(lon - 90) * TableCos(lat + 90)};
  const vector3d bh = Scale(h, b), bv = Scale(v, b);
  c[0] = Add(Add(s, bh), bv);
  c[1] = Add(Add(s, Scale(bh, -1)), bv);
  c[2] = Add(Add(s, Scale(bh, -1)), Scale(bv, -1));
  c[3] = Add(Add(s, bh), Scale(bv, -1));
}

}  // namespace

// Draws 3 rows of 5 columns in 3 layers, 45 quads for an active element.
void RenderGuardShield(CEffectPrimitive& p, const C3dMatrix& view) {
  static constexpr int kLatitudes[3] = {-45, 0, 45};
  static constexpr int kColumns[5] = {-90, -45, 0, 45, 90};
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const bool orange = e.flag[0] == 2;
    const Rgb inner = orange ? Rgb{255, 155, 0} : Rgb{205, 255, 205};
    const Rgb middle = orange ? Rgb{255, 155, 0} : Rgb{155, 255, 155};
    const Rgb outer = orange ? Rgb{255, 155, 0} : Rgb{225, 255, 225};
    const float r = e.width;
    for (int row = 0; row < 3; ++row) {
      // The rows get half sizes 2, 3 and 2, so the middle row is the largest.
      e.radius = static_cast<float>(3 - std::abs(row - 1));
      for (int column : kColumns) {
        // The columns span the half circle around the element's angle; the sum can fall below 0 or
        // pass 359, hence the wrap.
        const int lon = WrapDegrees(e.angle + column);
        vector3d c[4];
        ShieldTile(r, r + 2, kLatitudes[row], lon, e.radius, c);
        Quad(p, count, view, c, e.alpha, kBlendAdd, 0, inner);
        ShieldTile(r + 0.2f, r, kLatitudes[row], lon, e.radius, c);
        Quad(p, count, view, c, e.alpha, kBlendAdd, 0, middle);
        // The extra 0.2 and 0.4 keep the layers apart, and value[0] pushes this one further out
        // during the fade.
        ShieldTile(r + e.value[0] + 0.4f, r, kLatitudes[row], lon, e.radius, c);
        Quad(p, count, view, c, e.alpha, kBlendAlpha, 1, outer);
      }
    }
  }
}

bool ProcessGuardShield(CEffectPrimitive& p) {
  FollowEffect(p);
  // Without an owner the shield keeps a fixed angle of 270.
  const CEffectHolder* owner = p.m_ownerEffect ? p.m_ownerEffect->GetOwner() : nullptr;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // Frame 1 still takes the owner's direction, so the spin starts from where the owner faces.
    if (e.flag[0] == 1 && e.frame >= 2)
      e.angle = static_cast<int16_t>(e.angle + 10);  // spins
    else
      e.angle = static_cast<int16_t>(TruncToInt((owner ? owner->m_roty : 0.0f) + 270.0f));
    // One subtraction is enough for a facing below 360: 180 + 270 = 450 becomes 90.
    if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
    if (e.frame < 10 && e.alpha < 100) e.alpha = static_cast<int16_t>(e.alpha + 20);
    // From alpha 100 the fade takes 17 frames, in which value[0] grows by 1.7.
    if (e.frame > 26) {
      e.value[0] += 0.1f;  // the outer layer swells
      e.alpha = static_cast<int16_t>(std::max(e.alpha - 6, 0));
    }
  }
  return true;
}

void RenderWings(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (int k = 0; k < 2; ++k) {  // elements 2 and 3 are never drawn
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    const int g = e.angle;
    const float f = e.radius, h = e.value[0];
    // a and b are the two ends of the wing's root, 65 degrees to either side of its direction;
    // disp leads from there to the outer edge.
    const vector3d a{f * TableCos(g - 65), h, f * TableSin(g - 65)},
        b{f * TableCos(g + 65), h, f * TableSin(g + 65)};
    for (int j = 0; j < 10; ++j) {
      const int d = j % 5;
      // The first five copies bend with the flap, from arc to arc + 12 degrees. The other five
      // hold 45 to 57 degrees and pulse in length by 0 to 1 instead.
      const int bend = j < 5 ? e.arc + 3 * j : 3 * j + 30;
      const float u = j < 5 ? e.width : e.width + 0.5f * TableSin(e.tilt) + 0.5f;
      const vector3d disp{TableCos(g) * u * TableCos(bend), -u * TableSin(bend),
                          TableSin(g) * u * TableCos(bend)};
      e.pos.x = disp.x, e.pos.z = disp.z;
      vector3d c[4] = {b, Add(b, disp), Add(a, disp), a};
      // The second wing runs through the same four points from the other end of the root, which
      // mirrors its picture.
      if (k == 1) c[0] = a, c[1] = Add(a, disp), c[2] = Add(b, disp), c[3] = b;
      if (d == 4) {
        Quad(p, count, view, c, e.alpha, kBlendAlpha, 0, {205, 205, 255});
      } else {
        int alpha = e.alpha;  // the after-images fade by 0.7 each
        // Truncated at each step: 255 gives 178, 124, 86 and 60 for d = 3, 2, 1 and 0.
        for (int n = 0; n < 4 - d; ++n) alpha = static_cast<int>(static_cast<float>(alpha) * 0.7f);
        Quad(p, count, view, c, alpha, kBlendAdd, 0, {105, 105, 255});
      }
    }
  }
}

bool ProcessWings(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  const CWorld* world = GetSceneWorld();
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  const float facing = player ? player->m_roty : 0.0f;
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    ++e.frame;
    e.tilt = WrapDegrees(e.tilt + 1);
    // Higher on the back when the camera looks down more steeply.
    e.value[0] = -9.0f - static_cast<float>(p.m_element[1].mode - 115) * 0.17f;
    // Swings between 0 and 40 degrees; at one degree of tilt a frame, a full flap takes 360
    // frames.
    e.arc = static_cast<int16_t>(TruncToInt((TableSin(e.tilt) + 1.0f) * 20.0f));
    // The two wings lie 45 degrees to either side of facing + 90.
    e.angle = static_cast<int16_t>(TruncToInt(facing + (k % 2 == 0 ? 135.0f : 45.0f)));
  }
  return true;
}

void RenderWaterfall(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const int n = TruncToInt(e.width);
    const int kind = e.flag[1];
    const bool reverse = kind == 1 || kind == 10;
    int phase = 0;
    float o = 40.0f;
    if (n > 0) {
      const int f = std::max(e.frame, 0);
      // n is the number of frames per 40 units of flow, and three such steps make a full cycle of
      // the pictures. With n = 10, frame 23 gives phase 23, o = 12 and shift 2.
      phase = f % (3 * n);
      o = static_cast<float>(f % n) * 40.0f / static_cast<float>(n);
    }
    if (reverse) o = 40.0f - o;
    const float part = o / 40.0f;
    const int segments = n > 0 ? kSegments : 1;
    // Values above 10 shrink the heights: 20 halves them.
    const float scale = e.flag[2] > 10 ? 10.0f / static_cast<float>(e.flag[2]) : 1.0f;
    const float w = e.radius / 2, z = e.pos.z;
    const Rgb rgb = kind == 1 ? Rgb{55, 55, 255} : (kind == 10 ? Rgb{255, 55, 255} : Rgb{255, 255, 255});
    const int16_t blend = reverse ? kBlendAdd : kBlendAlpha;
    const int shift = n > 0 ? phase / n : 0;
    for (int j = 0; j < segments; ++j) {
      float y1 = (o - e.value[j + 1]) * scale, y0 = (o - e.value[j]) * scale;
      float vBottom = 0, vTop = 1;
      if (j == 0) {  // cut at its lower edge
        // With segment bounds 40 apart this holds the strip's end still while the rest moves. For
        // bounds 0 and 40 and o = 12, y1 is -28 and y0 goes from 12 back to 0.
        y0 += part * (y1 - y0);
        vBottom = part;
      } else if (j == kSegments - 1) {  // cut at its upper edge
        y1 += (1.0f - part) * (y0 - y1);
        vTop = part;
      }
      vector3d c[4] = {{-w, y1, z}, {w, y1, z}, {w, y0, z}, {-w, y0, z}};
      // Swaps x and z, so the strip stands across the other axis.
      if (e.flag[0] == 1) c[0] = {z, y1, -w}, c[1] = {z, y1, w}, c[2] = {z, y0, w}, c[3] = {z, y0, -w};
      // When o starts over, the segments jump by one place; the shift moves the pictures by one as
      // well, so each picture appears to flow on without a break.
      int slot = reverse ? (j % 3 - shift) % 3 : j % 3 + shift;
      // The remainder of a negative number is negative in C++: (0 - 2) % 3 is -2, which becomes 1.
      if (slot < 0) slot += 3;
      while (slot > 2) slot -= 3;
      Quad(p, count, view, c, e.alpha, blend, slot, rgb, vBottom, vTop);
    }
  }
}

bool ProcessWaterfall(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element)
    if (e.active != 0) ++e.frame;
  return true;
}
