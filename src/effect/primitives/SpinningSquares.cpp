// Spinning squares: a slash that orbits its effect on a growing sphere while it spins, a firework spark that
// rises, bursts and sparkles with three fading copies behind it, and the dark frame of a finishing strike.
#include "effect/primitives/SpinningSquares.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdint>

namespace {

// Process functions move, spin and fade the elements once a frame, and Render functions turn the
// stored angles and sizes into square corners and pass them to Emit. Slash and spark treat frame
// as a clock that may start below zero, which delays an element's motion. The spark also keeps
// three past positions in its element, which its render function reads as the trail. Flat shapes
// are turned by the modes of elements 0 and 1, whichever element is being drawn.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr int kSparkCycle = 2000;
constexpr int kFlatSlash = 2;   // lies flat and faces the camera
constexpr int kOnTopSlash = 6;  // drawn in front of everything

struct Rgb {
  int32_t red, green, blue;
};

// Returns false for a kind outside 0 to 6 and leaves c as it was; the caller then skips the
// element.
bool SlashColour(int kind, Rgb& c) {
  static constexpr Rgb kColours[7] = {{100, 150, 255}, {250, 250, 155}, {250, 100, 100}, {50, 50, 255},
                                      {255, 50, 50},   {50, 255, 50},   {250, 100, 100}};
  if (kind < 0 || kind > 6) return false;
  c = kColours[kind];
  return true;
}

// Kinds without a case of their own share the last colour.
Rgb SparkColour(int kind) {
  switch (kind) {
    case 0:
      return {70, 70, 255};
    case 1:
      return {255, 70, 70};
    case 2:
      return {70, 255, 70};
    case 3:
      return {255, 255, 90};
    default:
      return {255, 70, 255};
  }
}

// The clamp protects the narrowing to 16 bits; it does not limit alpha to 255.
void Emit(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&c)[4], int alpha,
          int16_t blend, int slot, uint8_t absolute, const Rgb& rgb, uint8_t onTop) {
  p.EmitTriangle(count, static_cast<int16_t>(std::clamp(alpha, 0, static_cast<int>(INT16_MAX))), c[0], c[1],
                 c[2], c[3], view, blend, static_cast<int8_t>(slot), absolute, rgb.red, rgb.green, rgb.blue,
                 0, 1, 0, 1, onTop);
}

}  // namespace

void RenderOrbitSlash(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    Rgb colour{};
    const int kind = e.flag[0];
    if (e.active != 1 || e.alpha <= 0 || !SlashColour(kind, colour)) continue;
    const float r = e.radius, ce = TableCos(e.arc);
    // The centre lies on a sphere around the element's position, with arc as latitude, tilt as
    // longitude and the growing radius.
    const vector3d o{e.pos.x + r * ce * TableCos(e.tilt), e.pos.y + r * TableSin(e.arc),
                     e.pos.z + r * ce * TableSin(e.tilt)};
    const float w = e.value[1];
    const int rho = TruncToInt(e.value[2]);
    vector3d c[4];
    for (int k = 0; k < 4; ++k) {
      // Corners 90 degrees apart on a circle make a square, so w is half its diagonal.
      const int a = WrapDegrees(e.angle + 90 * k);
      if (kind == kFlatSlash)
        c[k] = {TableCos(a) * w, 0, TableSin(a) * w};
      else
        c[k] = {TableCos(rho) * TableCos(a) * w, TableSin(a) * w, TableSin(rho) * TableCos(a) * w};
    }
    // Must come before the centre is added, or the slash would swing around the origin instead of
    // turning in place.
    if (kind == kFlatSlash) CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
    for (vector3d& v : c) v = {v.x + o.x, v.y + o.y, v.z + o.z};
    Emit(p, count, view, c, e.alpha, kBlendAdd, 0, 1, colour, kind == kOnTopSlash ? 1 : 0);
  }
}

bool ProcessOrbitSlash(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int before = e.frame++;
    // The radius waits until the count has reached zero.
    if (before >= 0) e.radius += e.value[0];
    const int kind = e.flag[0];
    // Ten frames add 250, or 150 for kind 0. The fade of 7 a frame from frame 26 then takes 36 or
    // 22 frames.
    if (e.frame >= 1 && e.frame <= 10) e.alpha = static_cast<int16_t>(e.alpha + (kind != 0 ? 25 : 15));
    if (e.frame > 25) e.alpha = static_cast<int16_t>(std::max(e.alpha - 7, 0));
    e.angle = WrapDegrees(e.angle + (kind == kFlatSlash ? 3 : 0));
    // The flat kind spins by its corner angle; for the others this value turns the upright plane.
    e.value[2] = WrapDegrees(e.value[2] + (kind == kFlatSlash ? 3.0f : 5.0f));
  }
  return true;
}

void RenderSpark(CEffectPrimitive& p, const C3dMatrix& view) {
  // Copies get smaller and fainter with age: alpha 250 is drawn as 250, 125, 83 and 62.
  static constexpr float kShrink[4] = {0, 0.5f, 0.75f, 1.0f};
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const Rgb colour = SparkColour(e.flag[0]);
    // Newest first: the slots are filled in the order 1, 0, 2 by ProcessSpark.
    const vector3d places[4] = {e.pos, e.aux[1], e.aux[0], e.aux[2]};
    const bool sparkles = e.flag[3] != 0;
    for (int k = 0; k < 4; ++k) {
      const float f = e.width - kShrink[k];
      vector3d c[4];
      for (int i = 0; i < 4; ++i) {
        const int a = WrapDegrees(e.angle + 90 * i);
        c[i] = {TableCos(a) * f, 0, TableSin(a) * f};
      }
      TurnToCamera(p, c, places[k]);
      int alpha = e.alpha / (k + 1);
      // A sparkle is white, uses its own picture and has a quarter of the alpha.
      if (sparkles) alpha /= 4;
      Emit(p, count, view, c, alpha, kBlendAdd, e.flag[3], 1, sparkles ? Rgb{255, 255, 255} : colour, 0);
    }
  }
}

bool ProcessSpark(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int before = e.frame++;
    if (before < 0) continue;
    const int f = e.frame;
    // Oldest first, or the new position would overwrite the whole history. It is stored before
    // this frame's move, so the newest copy trails by 1 to 3 frames, the next by 4 to 6 and the
    // last by 7 to 9.
    if (f % 3 == 0) {
      e.aux[2] = e.aux[0];
      e.aux[0] = e.aux[1];
      e.aux[1] = e.pos;
    }
    // The flag is read as signed and can bring the sparkle forward: 246 counts as -10 and gives
    // frame 150.
    const int start = 160 + static_cast<int8_t>(e.flag[2]);
    uint8_t sparkle = 0;
    if (f >= start && f <= start + 20) {
      // With a start of 160 the spark flashes at frames 175, 177 and 179, the middle one with
      // picture 2.
      const int rem = f % 20;
      sparkle = (rem == 15 || rem == 19) ? 1 : (rem == 17 ? 2 : 0);
    }
    e.flag[3] = sparkle;
    e.angle = WrapDegrees(e.angle + 5);
    if (e.flag[1] == 0) {  // rising
      e.pos.y -= 0.25f;
      // The burst begins at frame 155, after a rise of 38.75 units counted from frame 0.
      if (f > 154) {
        e.flag[1] = 1;
        e.alpha = 250;
      }
    } else {  // bursting
      const float v = e.radius, ce = TableCos(e.arc);
      e.pos.y += v * TableSin(e.arc) + 0.02f;
      e.pos.x += v * ce * TableCos(e.tilt);
      e.pos.z += v * ce * TableSin(e.tilt);
      // Each step is 2 percent shorter, so the flight nears a limit of 50 times the first speed:
      // 0.5 carries it about 25 units, besides the steady sinking.
      e.radius = v * 0.98f;
      // Loses 1 or 2 a frame at random, so sparks that burst together go out at different times,
      // after 125 to 250 frames.
      int alpha = e.alpha - 1;
      if (plat::Rand() % 2 == 0) --alpha;
      e.alpha = static_cast<int16_t>(std::max(alpha, 0));
    }
    if (f > kSparkCycle) {  // a new rise from beside the effect
      e.frame = 0;
      e.flag[1] = 0;
      e.tilt = static_cast<int16_t>(plat::Rand() % 360);
      e.pos = {p.m_pos.x - 15.0f, p.m_pos.y, p.m_pos.z};
      // The next burst speed lies between 0.4 and 0.796.
      e.radius = static_cast<float>(plat::Rand() % 100) * 0.004f + 0.4f;
    }
  }
  return true;
}

void RenderStrikeFrame(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float s = e.radius, b = s + 50.0f;
    const Rgb colour = e.flag[0] == 1 ? Rgb{30, 30, 30} : Rgb{10, 10, 10};
    // Each strip is 50 wide and 2s + 50 long, and starts where its neighbour ends, so the four
    // close the ring without overlapping. With s = 30 the first covers x from 30 to 80 and z from
    // -30 to 80.
    const vector3d quads[8][4] = {
        // The picture mirrored into four quarters around the centre.
        {{0, 0, 0}, {0, 0, s}, {s, 0, s}, {s, 0, 0}},
        {{0, 0, 0}, {0, 0, -s}, {s, 0, -s}, {s, 0, 0}},
        {{0, 0, 0}, {0, 0, s}, {-s, 0, s}, {-s, 0, 0}},
        {{0, 0, 0}, {0, 0, -s}, {-s, 0, -s}, {-s, 0, 0}},
        // The pinwheel of strips around it.
        {{s, 0, -s}, {b, 0, -s}, {b, 0, b}, {s, 0, b}},
        {{s, 0, s}, {s, 0, b}, {-b, 0, b}, {-b, 0, s}},
        {{-s, 0, s}, {-b, 0, s}, {-b, 0, -b}, {-s, 0, -b}},
        {{-s, 0, -s}, {-s, 0, -b}, {b, 0, -b}, {b, 0, -s}},
    };
    for (int q = 0; q < 8; ++q) {
      // A copy, because the rotation changes the corners in place and the table is constant.
      vector3d c[4] = {quads[q][0], quads[q][1], quads[q][2], quads[q][3]};
      CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
      // The corners are centred on zero and go with absolute 0; slash and spark corners already
      // contain their place and go with 1.
      Emit(p, count, view, c, e.alpha, kBlendAlpha, q < 4 ? 0 : 1, 0, colour, 0);
    }
  }
}

bool ProcessStrikeFrame(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // From 0 the frame needs 255 frames to darken fully; nothing here fades it out again.
    if (e.alpha < 255) e.alpha = static_cast<int16_t>(e.alpha + 1);
  }
  return true;
}
