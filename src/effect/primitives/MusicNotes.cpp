// Musical notes: pairs of notes that weave toward a target, and a note that hovers, bobs and flickers above
// its owner. A flying pair lives in element 0: aux[1] and pos the two notes, value[0..4] and value[5..9] each
// note's aim, heading target, heading, climb target and climb, value[12] and value[13] their alphas.
#include "effect/primitives/MusicNotes.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>

namespace {

constexpr int kCornerAngles[4] = {45, 135, 225, 315};
// Offsets inside one note's block of kNoteAngles values. The second note's block starts at
// value[5], so its heading is value[7].
constexpr int kAim = 0, kHeadingTarget = 1, kHeading = 2, kClimbTarget = 3, kClimb = 4;
constexpr int kNoteAngles = 5;
constexpr int kAlpha1 = 12, kAlpha2 = 13;
constexpr int kRiseFrames = 10, kRise = 25, kHoldLast = 20, kFade = 3;
constexpr float kHeadingStep = 2, kClimbStep = 1;

// Hovering note.
constexpr int kPulseStep = 5;
constexpr float kPulseShare = 0.05f;
constexpr float kHoverHeight = 6, kBob = 3;
constexpr float kGlowShift = 0.2f;
constexpr int kFlicker = 16, kCornerStep = 85;
// The hovering note's own use of value[8]. In a flying pair the same slot holds the second note's
// climb target, so the two layouts must not be mixed.
constexpr int kPulse = 8;

// Draws a heading within 45 degrees either side of the aim. The result may fall outside 0 to 359,
// as aim 20 can give -25, and ProcessFlyingNotes wraps it afterwards.
int PickHeading(int aim) { return aim - 45 + plat::Rand() % 91; }
// Stays within 5 degrees of 180, where the sine is small, so the flight is nearly level. The
// unused parameter lets it share a function pointer type with PickHeading.
int PickClimb(int) { return 175 + plat::Rand() % 11; }

void CameraQuad(const CEffectPrimitive& p, float r, vector3d (&c)[4]) {
  for (int i = 0; i < 4; ++i) c[i] = {r * TableCos(kCornerAngles[i]), 0, r * TableSin(kCornerAngles[i])};
  CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
}

vector3d Moved(const vector3d& v, const vector3d& by) { return {v.x + by.x, v.y + by.y, v.z + by.z}; }

}  // namespace

// Expects both angles in 0 to 359 and may leave them outside it, so the caller has to wrap them
// after each step.
void SteerNoteAngle(float& angle, float& target, float step, int (*pick)(int), int aim) {
  const float d = angle - target;
  if (d >= 0 && d < 180) {
    angle -= step;
    if (angle <= target) target = static_cast<float>(pick(aim));
  } else if (d < -180) {
    // The target lies below across zero, so it is compared one turn lower: from 10 toward 350 the
    // angle falls, and -10 would count as arrival. Once the caller has wrapped -2 to 358, the
    // first branch finishes the turn.
    angle -= step;
    if (angle <= target - 360) target = static_cast<float>(pick(aim));
  } else {
    angle += step;
    if (angle >= target) target = static_cast<float>(pick(aim));
  }
}

bool ProcessFlyingNotes(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    for (int n = 0; n < 2; ++n) {
      float* v = e.value + kNoteAngles * n;
      const int aim = TruncToInt(v[kAim]);
      SteerNoteAngle(v[kHeading], v[kHeadingTarget], kHeadingStep, &PickHeading, aim);
      SteerNoteAngle(v[kClimb], v[kClimbTarget], kClimbStep, &PickClimb, aim);
    }
    // Wraps the aims and the freshly drawn targets as well as the moving angles, since
    // SteerNoteAngle compares raw values on the next step.
    for (int i = 0; i < 2 * kNoteAngles; ++i) e.value[i] = WrapDegrees(e.value[i]);
    for (const int a : {kAlpha1, kAlpha2}) {
      // A pair starting at frame 0 with alpha 0 reaches 225 at frame 9, holds through frame 20,
      // then loses 3 a frame and ends at frame 96. The first alpha to drop below zero ends both
      // notes.
      if (e.frame < kRiseFrames) e.value[a] = std::min(e.value[a] + kRise, 255.0f);
      if (e.frame > kHoldLast) {
        e.value[a] -= kFade;
        if (e.value[a] < 0) {
          e.active = 0;
          e.value[a] = 0;
        }
      }
    }
    const float s = e.width;
    vector3d* notes[2] = {&e.aux[1], &e.pos};
    for (int n = 0; n < 2; ++n) {
      const float* v = e.value + kNoteAngles * n;
      const float climb = s * SinDeg(v[kClimb]);
      notes[n]->x += s * CosDeg(v[kHeading]);
      notes[n]->z += s * SinDeg(v[kHeading]);
      // The same climb angle moves the two notes in opposite vertical directions, which lets them
      // weave past each other.
      notes[n]->y += n == 0 ? -climb : climb;
    }
  }
  return true;
}

void RenderFlyingNotes(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    vector3d quad[4];
    CameraQuad(p, e.radius, quad);
    const bool red = e.flag[0] == 1;
    const vector3d* notes[2] = {&e.aux[1], &e.pos};
    for (int n = 0; n < 2; ++n) {
      const int a = std::max(TruncToInt(e.value[n == 0 ? kAlpha1 : kAlpha2]), 0);
      vector3d c[4];
      for (int i = 0; i < 4; ++i) c[i] = Moved(quad[i], *notes[n]);
      // A faint white blended layer at a third of the alpha lies under the coloured additive one,
      // so the note also shows against bright ground.
      p.EmitTriangle(count, static_cast<int16_t>(a / 3), c[0], c[1], c[2], c[3], view, 1, 0, 0, 255, 255, 255,
                     0, 1, 0, 1, 1);
      p.EmitTriangle(count, static_cast<int16_t>(a), c[0], c[1], c[2], c[3], view, 0, 0, 0, red ? 255 : 50,
                     50, red ? 50 : 255, 0, 1, 0, 1, 1);
    }
  }
}

bool ProcessHoveringNote(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  if (!e.active) return true;
  ++e.frame;
  e.value[kPulse] += kPulseStep;
  if (e.value[kPulse] >= 360) e.value[kPulse] -= 360;
  e.angle = static_cast<int16_t>(e.angle + 1);
  if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
  e.aux[1].y = p.m_pos.y - kHoverHeight;
  // The bob swings 3 units about a point 6 above the owner, so the note stays 3 to 9 above it. At
  // one degree a frame, a full bob takes 360 frames.
  e.pos = {p.m_pos.x, e.aux[1].y + kBob * TableSin(WrapDegrees(static_cast<int>(e.angle))), p.m_pos.z};
  return true;
}

void RenderHoveringNote(CEffectPrimitive& p, const C3dMatrix& view) {
  PrimElement& e = p.m_element[0];
  if (!e.active || e.alpha <= 0) return;
  int count = 0;
  if (e.value[kPulse] < 0 || e.value[kPulse] >= 360) e.value[kPulse] = 0;
  const float s = e.radius + e.radius * kPulseShare * SinDeg(e.value[kPulse]);
  int a[4];
  a[0] = WrapDegrees(static_cast<int>(e.arc));
  // Each corner lies 85 to 100 degrees after the last. The random part is drawn anew on every
  // render, so the outline trembles even between logic frames.
  for (int i = 1; i < 4; ++i) a[i] = WrapDegrees(a[i - 1] + kCornerStep + plat::Rand() % kFlicker);
  vector3d pt[4];
  for (int i = 0; i < 4; ++i) pt[i] = {s * TableCos(a[i]), 0, s * TableSin(a[i])};
  TurnToCamera(p, pt, e.pos);
  const vector3d c[4] = {pt[1], pt[0], pt[3], pt[2]};
  const auto slot = static_cast<int8_t>(e.flag[0]);
  p.EmitTriangle(count, e.alpha, c[0], c[1], c[2], c[3], view, 1, slot, 1, 255, 255, 255, 0, 1, 0, 1, 0);
  const bool blue = e.flag[1] == 1;
  const vector3d shifts[4] = {
      {kGlowShift, 0, 0}, {-kGlowShift, 0, 0}, {0, 0, kGlowShift}, {0, 0, -kGlowShift}};
  // Four half-strength additive copies, shifted along the world axes after the turn to the camera,
  // form a soft halo around the white note.
  for (const vector3d& d : shifts)
    p.EmitTriangle(count, static_cast<int16_t>(e.alpha / 2), Moved(c[0], d), Moved(c[1], d), Moved(c[2], d),
                   Moved(c[3], d), view, 0, slot, 1, blue ? 5 : 255, blue ? 5 : 255, 255, 0, 1, 0, 1, 0);
}
