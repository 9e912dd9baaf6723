// Flat quads: one flat textured quad per element record (a grid of them for the poison tiles) that lies on
// the ground, slides, falls or swings: sonic waves, ground slashes, sliding lines, petals and blades.
#include "effect/primitives/FlatQuads.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdint>

namespace {

// Turns the element records of a primitive into quads and steps them frame by frame. A Process
// function advances frame counts, opacities and places; its Render partner reads the same records,
// builds four corners per quad and hands them to Emit, whose count runs on through the whole draw.
// The two share nothing but the primitive and its records, and a flag or value slot means
// something different from pair to pair, so a change of slot must be made on both sides.
// RenderGroundWave serves both users of WaveStep. An alpha of 0 hides a record in most renders,
// while active decides whether it is stepped.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr int kPetalFalls = 3;

struct Rgb {
  int32_t red, green, blue;
};

vector3d Dir(int degrees) { return {TableCos(degrees), 0, TableSin(degrees)}; }
vector3d Add(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vector3d Scale(const vector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

void Emit(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&c)[4], int16_t alpha,
          int16_t blend, int8_t slot, uint8_t absolute, const Rgb& rgb) {
  p.EmitTriangle(count, alpha, c[0], c[1], c[2], c[3], view, blend, slot, absolute, rgb.red, rgb.green,
                 rgb.blue, 0, 1, 0, 1, 0);
}

// Stops at 0, so a spent record stays hidden instead of carrying an ever more negative alpha.
// WaveStep does not use it, because there the drop below 0 is the signal to retire the record.
void SubFloored(PrimElement& e, int by) { e.alpha = static_cast<int16_t>(std::max(e.alpha - by, 0)); }

// The sideways rails of a slash or line of heading a, offset d and half width w.
void Rails(const PrimElement& e, vector3d& r1, vector3d& r2) {
  // Both rails are measured along heading a - 90, at d - w and d + w. With d = 10 and w = 3, r1
  // lies 7 out and r2 lies 13 out, so the strip is 6 wide around the offset.
  const int a = e.tilt;
  const vector3d o = Scale(Dir(a - 90), e.value[0]);
  r1 = Add(o, Scale(Dir(a + 90), e.width));
  r2 = Add(o, Scale(Dir(a - 90), e.width));
}

// Kinds 0 to 2 are bluish, 10 to 12 yellowish and 20 to 22 greenish, and the last digit deepens
// the tint by 20 a step. For another kind c is left alone and false tells RenderSlidingLine to
// draw nothing.
bool LineColour(int kind, Rgb& c) {
  switch (kind) {
    case 0:
      c = {225, 225, 255};
      return true;
    case 1:
      c = {205, 205, 255};
      return true;
    case 2:
      c = {185, 185, 255};
      return true;
    case 10:
      c = {255, 255, 225};
      return true;
    case 11:
      c = {255, 255, 205};
      return true;
    case 12:
      c = {255, 255, 185};
      return true;
    case 20:
      c = {225, 255, 225};
      return true;
    case 21:
      c = {205, 255, 205};
      return true;
    case 22:
      c = {185, 255, 185};
      return true;
    default:
      return false;
  }
}

// The sonic wave and the purple slash: aimed (86) or not, then sliding on while they fade.
void WaveStep(CEffectPrimitive& p, bool aims) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    // The count before this call decides the phase. A record starting at -3 idles for three calls
    // and makes its first move on the fourth, when before is 0.
    const int before = e.frame++;
    if (before < 0) continue;  // still waiting for its start
    if (before == 0) {
      if (aims) {
        // A spread of -5 to 5 degrees for flag[1] == 1, otherwise -15 to 15. The heading is taken
        // once, on the first moving call, so later changes of m_offset do not bend the path.
        const int spread = e.flag[1] == 1 ? plat::Rand() % 11 - 5 : plat::Rand() % 31 - 15;
        e.angle = WrapDegrees(HeadingOf(p.m_offset.x - p.m_pos.x, p.m_offset.z - p.m_pos.z) + spread);
      }
    } else if (e.frame <= 10) {
      // Reached with frame 2 to 10, nine times, so an alpha of 0 climbs to 90. The loss of 5 from
      // frame 11 on then empties it at frame 28, and frame 29 retires the record.
      e.alpha = static_cast<int16_t>(e.alpha + 10);
      e.value[1] *= 1.02f;
    } else {
      e.alpha = static_cast<int16_t>(e.alpha - 5);
      e.value[1] *= 1.04f;
      if (e.alpha < 0) {
        e.alpha = 0;
        e.active = 0;
      }
    }
    e.pos.x += TableCos(e.angle) * e.value[1];
    e.pos.z += TableSin(e.angle) * e.value[1];
  }
}

}  // namespace

void RenderGroundWave(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    vector3d c[4];
    for (int k = 0; k < 4; ++k) {
      // The corners sit on the diagonals, so radius is half the diagonal and a side is about 1.41
      // times radius. They are built around e.pos, which WaveStep moves, and are passed on as
      // absolute.
      const int h = WrapDegrees(e.angle + 45 + 90 * k);
      c[k] = {e.pos.x + e.radius * TableCos(h), e.pos.y, e.pos.z + e.radius * TableSin(h)};
    }
    const bool flips = e.flag[1] == 1;
    // The flipping look shows four pictures for six frames apiece: frame 13 gives slot 2 and frame
    // 24 is back at slot 0. The frame test keeps a negative count from producing a negative slot.
    const auto slot = static_cast<int8_t>(flips && e.frame > 0 ? (e.frame / 6) % 4 : 0);
    Emit(p, count, view, c, e.alpha, kBlendAlpha, slot, 1, flips ? Rgb{205, 205, 255} : Rgb{200, 200, 255});
  }
}

bool ProcessSonicWave(CEffectPrimitive& p) {
  WaveStep(p, true);
  return true;
}

bool ProcessPurpleSlash(CEffectPrimitive& p) {
  WaveStep(p, false);
  return true;
}

void RenderGroundSlash(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    vector3d r1, r2;
    Rails(e, r1, r2);
    // The strip reaches radius both ways along the heading, so its full length is twice radius.
    // The corners run around its edge; swapping two of them would cross the quad.
    const vector3d ahead = Scale(Dir(e.tilt), e.radius), behind = Scale(Dir(e.tilt - 180), e.radius);
    const vector3d c[4] = {Add(r1, ahead), Add(r1, behind), Add(r2, behind), Add(r2, ahead)};
    Emit(p, count, view, c, e.alpha, kBlendAlpha, 0, 0, {255, 255, 255});
  }
}

bool ProcessGroundSlash(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // From alpha 0 this reaches 80 at frame 20, holds to frame 50 and is back at 0 by frame 90.
    // The record stays active; the render leaves it out by its alpha.
    if (e.frame <= 20) e.alpha = static_cast<int16_t>(e.alpha + 4);
    if (e.frame > 50) SubFloored(e, 2);
  }
  return true;
}

void RenderSlidingLine(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    Rgb colour{};
    if (e.active != 1 || e.alpha <= 0 || !LineColour(e.flag[0], colour)) continue;
    vector3d r1, r2;
    Rails(e, r1, r2);
    // value[1] is the distance run, value[2] the length of the line, and radius shifts the track
    // back. With 30, 20 and 100 the tail is at -70 and the head at -50.
    const vector3d tail = Scale(Dir(e.tilt), e.value[1] - e.radius);
    const vector3d head = Scale(Dir(e.tilt), e.value[1] + e.value[2] - e.radius);
    vector3d c[4] = {Add(head, r1), Add(tail, r1), Add(tail, r2), Add(head, r2)};
    for (vector3d& v : c) v.y = -6.0f;
    Emit(p, count, view, c, e.alpha, kBlendAlpha, 0, 0, colour);
  }
}

bool ProcessSlidingLine(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // Kinds from 10 up speed up by 0.05 a frame and climb to 200 in ten frames, then fade out by
    // frame 120. The lower kinds keep their speed, climb to 120 and are gone by frame 50. Both
    // figures assume a start at frame 0 and alpha 0.
    const bool bright = e.flag[0] >= 10;
    if (e.frame <= 10) e.alpha = static_cast<int16_t>(e.alpha + (bright ? 20 : 12));
    if (bright) e.value[3] += 0.05f;
    e.value[1] += e.value[3];
    if (e.value[1] >= 200.0f) e.value[1] -= 200.0f;  // runs along its track again
    if (e.frame > 20) SubFloored(e, bright ? 2 : 4);
  }
  return true;
}

void RenderTileGrid(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float o = e.width, t = e.radius;
    const Rgb colour = (e.flag[10] == 0 || e.flag[10] == 3) ? Rgb{255, 255, 255}
                       : e.flag[10] == 1                    ? Rgb{255, 0, 0}
                                                            : Rgb{0, 0, 255};
    // Seven columns by six rows, 42 quads per record, at a pitch of 30 and shifted both ways by
    // width. A tile's size t is separate from the pitch, so tiles may overlap or leave gaps.
    for (int x = -120; x <= 60; x += 30) {
      for (int z = -90; z <= 60; z += 30) {
        const float fx = static_cast<float>(x) + o, fz = static_cast<float>(z) + o;
        vector3d c[4] = {{fx, -10, fz}, {fx + t, -10, fz}, {fx + t, -10, fz + t}, {fx, -10, fz + t}};
        // The turn comes from the mode fields of elements 0 and 1 whichever record is being drawn,
        // so those two slots matter even to the others.
        CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
        Emit(p, count, view, c, e.alpha, kBlendAlpha, 0, 0, colour);
      }
    }
  }
}

bool ProcessTileGrid(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // The pattern repeats every 30, so taking off one pitch puts the tiles on their neighbours'
    // places: 45 becomes 15.
    if (e.width >= 30.0f) e.width -= 30.0f;
    if (e.flag[10] == 1) {
      // The test comes before the step, so alpha climbs from 0 to 50, not 45. After frame 65 it
      // steps down by 10, and the test against 9 stops it from passing 0.
      if (e.frame < 10 && e.alpha <= 45) e.alpha = static_cast<int16_t>(e.alpha + 10);
      if (e.frame > 65 && e.alpha > 9) e.alpha = static_cast<int16_t>(e.alpha - 10);
    } else if (e.alpha <= 45) {
      e.alpha = static_cast<int16_t>(e.alpha + 5);
    }
  }
  return true;
}

void RenderFallingPetal(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const float w = e.width, ct = TableCos(e.tilt), st = TableSin(e.tilt);
    vector3d c[4];
    for (int k = 0; k < 4; ++k) {
      const int h = WrapDegrees(e.angle + 90 * k);
      // One axis of the square is x and the other turns with tilt: upright at 0, flat at 90. The
      // angle only spins the corners within that plane.
      c[k] = {e.pos.x + w * TableCos(h), e.pos.y + w * TableSin(h) * ct, e.pos.z + w * TableSin(h) * st};
    }
    Emit(p, count, view, c, e.alpha, kBlendAdd, 0, 0,
         {TruncToInt(e.value[0]), TruncToInt(e.value[1]), TruncToInt(e.value[2])});
  }
}

bool ProcessFallingPetal(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    e.tilt = WrapDegrees(e.tilt + 2);
    e.pos.y += e.radius;  // falls (y grows downward)
    if (e.pos.y > -10.0f) {
      e.alpha = static_cast<int16_t>(e.alpha - 10);
      if (e.alpha < 0) {
        // The fall ends when the fade passes 0, not when the petal reaches -10. arc counts
        // finished falls: starting from 0, the first two lead to a new random start 110 to 159 up,
        // and the third leaves the petal spent.
        e.alpha = 0;
        // Counted up to the last fall only, so that the count never wraps into a new one.
        if (e.arc < kPetalFalls) ++e.arc;
        if (e.arc < kPetalFalls) {
          const float x = static_cast<float>(plat::Rand() % 101 - 50);
          const float y = -static_cast<float>(plat::Rand() % 50) - 110.0f;
          const float z = static_cast<float>(plat::Rand() % 101 - 50);
          e.pos = {x, y, z};
          e.frame = 0;
        }
      }
    }
    // This also runs in the call that restarts a fall, so the new fall begins at alpha 5. After
    // the last fall frame is not reset, which keeps the petal from fading in again.
    if (e.frame < 60) e.alpha = static_cast<int16_t>(std::min(e.alpha + 5, 250));
  }
  return true;
}

void RenderSwingBlade(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float ca = TableCos(e.arc), sa = TableSin(e.arc), cb = TableCos(e.tilt), sb = TableSin(e.tilt);
    // The signed cast lets a stored 255 act as -1, which mirrors the picture. With d = 10 and w =
    // 2, the first edge lies at 12 for n = 1 and at 8 for n = -1.
    const float w = e.value[1], n = static_cast<float>(static_cast<int8_t>(e.flag[1])), d = e.radius;
    auto at = [&](float u, float v) {
      // The point is first turned by arc within an upright plane, then that plane is swung about
      // the vertical axis to heading tilt.
      const float turned = ca * u - sa * v;
      return vector3d{turned * cb, sa * u + ca * v, turned * sb};
    };
    const vector3d c[4] = {at(d + n * w, -w), at(d + n * w, w), at(d - n * w, w), at(d - n * w, -w)};
    const int kind = e.flag[0];
    if (kind == 0)
      Emit(p, count, view, c, e.alpha, kBlendAdd, 0, 0, {225, 225, 80});
    else if (kind == 1)
      Emit(p, count, view, c, e.alpha, kBlendAdd, 0, 0, {255, 255, 255});
    else
      Emit(p, count, view, c, e.alpha, kBlendAlpha, 0, 0, {200, 200, 255});
  }
}

bool ProcessSwingBlade(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int before = e.frame++;
    // The blade travels along its fixed arc direction by changing radius. From frame 0 and alpha 0
    // it moves unseen for ten frames, climbs to 150 by frame 20 and is gone by frame 50.
    if (before >= 0) e.radius += e.value[0];
    if (e.frame >= 11 && e.frame <= 20)
      e.alpha = static_cast<int16_t>(e.alpha + 15);
    else
      SubFloored(e, 5);
  }
  return true;
}
