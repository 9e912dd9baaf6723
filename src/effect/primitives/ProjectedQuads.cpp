// Projected quads, pyramids and streaks: world-space pieces that fly along their matrix, turn, grow,
// scroll their texture, home onto the effect's target point or stop on the ground.
#include "effect/primitives/ProjectedQuads.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"
#include "platform/Rand.h"
#include "world/Scene.h"
#include "world/View.h"

#include <algorithm>
#include <cmath>

namespace {

// Flags of the flying quads.
constexpr uint32_t kScrollTexture = 0x2;
// Cleared by FlyQuad at the first ground contact, so the stop fires once per primitive.
constexpr uint32_t kStopOnGround = 0x4;
constexpr uint32_t kUpperHalf = 0x8;
constexpr uint32_t kTargetFollows = 0x10;
constexpr uint32_t kHeightFlips = 0x20;
constexpr uint32_t kFaceCamera = 0x40;
constexpr uint32_t kOnItsPoint = 0x80;
// Lets m_velocity build up from m_acceleration. Without it, or with kHoming set, FlyQuad
// overwrites the velocity from m_speed and the flight matrix every frame.
constexpr uint32_t kKeepVelocity = 0x100;
constexpr uint32_t kTurnWithCamera = 0x200;
constexpr uint32_t kHoming = 0x400;
constexpr uint32_t kColourRests = 0x800;
// Flags of the pyramids.
constexpr uint32_t kStopAtInterval = 0x1;
// Same bit as kScrollTexture: the meaning of a flag depends on the kind, so pyramids and flying
// quads must not share flag tests.
constexpr uint32_t kLateSpeed = 0x2;

constexpr float kHomingReach = 3.0f;
constexpr int kGroundStopFrames = 25;
constexpr int kPulseEndFrame = 550;
constexpr uint8_t kBluishMark = 3;
constexpr uint32_t kFlagBlended = 1;
constexpr uint32_t kFlagCustomBlend = 5;

// kKeep marks a field that has no new value at the change frame. Zero is a real value and does
// replace the old one.
void Take(float next, float& value) {
  if (next != CEffectPrimitive::kKeep) value = next;
}

vector3d Row3(const C3dMatrix& m) { return {m.m31, m.m32, m.m33}; }
// The translation row serves as a constant drift, added to the velocity on top of speed times
// direction, so a piece with speed 0 can still move.
vector3d Row4(const C3dMatrix& m) { return {m.m41, m.m42, m.m43}; }

float CameraLatitude() {
  const CView* view = GetSceneView();
  return view ? view->m_latitude : -45.0f;
}
float CameraAngle() {
  const CView* view = GetSceneView();
  return view ? view->m_angle : 0.0f;
}

// Builds m_matrix2, which turns the drawn shape only; the flight direction comes from m_matrix and
// is not touched here. kTurnWithCamera wins over kFaceCamera. The camera-facing case overwrites
// m_heading and m_rotation, so a heading speed added just before has no visible effect, while the
// pitch still counts.
void BuildOrientation(CEffectPrimitive& p) {
  C3dMatrix& m = p.m_matrix2;
  if (p.m_flags & kTurnWithCamera) {
    m.MakeZRotation(RadDeg(CameraLatitude()));
    m.AppendYRotation(RadDeg(p.m_roty));
  } else if (p.m_flags & kFaceCamera) {
    p.m_heading = CameraAngle() + 90.0f;
    p.m_rotation = CameraLatitude();
    m.MakeXRotation(RadDeg(p.m_pitch));
    m.AppendZRotation(RadDeg(p.m_rotation));
    m.AppendYRotation(RadDeg(p.m_heading));
  } else {
    m.MakeZRotation(RadDeg(p.m_rotation));
    m.AppendXRotation(RadDeg(p.m_pitch));
    m.AppendYRotation(RadDeg(p.m_heading));
  }
}

// A jump, not a modulo: with top 255, 260 becomes 0 rather than 5, and -3 becomes 255.
int32_t WrapChannel(int32_t c, int32_t top) { return c > top ? 0 : (c < 0 ? top : c); }

// With kColourRests, all three channels pause while one of them is exactly 254. For m_colorHold 3,
// the count goes 1, 2 without a step, then 3 lets the step through and resets. A hold of 0 leaves
// the count at 0 and steps at once. A channel that jumps past 254 wraps to 0 and causes no rest.
void CycleColour(CEffectPrimitive& p) {
  if (p.m_flags & kColourRests) {
    constexpr int32_t kRest = 254;
    bool add = true;
    if (p.m_red == kRest || p.m_green == kRest || p.m_blue == kRest) {
      if (p.m_colorHold != 0) ++p.m_colorHoldCount;
      add = p.m_colorHoldCount == p.m_colorHold;
      if (add) p.m_colorHoldCount = 0;
    }
    if (add) p.m_red += p.m_redSpeed, p.m_green += p.m_greenSpeed, p.m_blue += p.m_blueSpeed;
    p.m_red = WrapChannel(p.m_red, kRest);
    p.m_green = WrapChannel(p.m_green, kRest);
    p.m_blue = WrapChannel(p.m_blue, kRest);
  } else {
    // Only red wraps in the plain mode; green and blue stop at 0 or 255.
    p.m_red = WrapChannel(p.m_red + p.m_redSpeed, 255);
    p.m_green = std::clamp(p.m_green + p.m_greenSpeed, 0, 255);
    p.m_blue = std::clamp(p.m_blue + p.m_blueSpeed, 0, 255);
  }
}

// The step of the flying quads; fixedStart: kind 22, whose starting point
// stays where it was spawned. False once a homing quad has reached its
// target or a non-looping flip-book has ended.
bool FlyQuad(CEffectPrimitive& p, bool fixedStart) {
  CEffect& e = *p.m_ownerEffect;
  if (!fixedStart)
    p.m_origin = {e.m_pos.x + p.m_anchorOffset.x, e.m_pos.y + p.m_anchorOffset.y,
                  e.m_pos.z + p.m_anchorOffset.z};
  // The new values must be in place before the accelerations are added below: a next speed of 2
  // with an acceleration of 0.5 already flies at 2.5 in this frame.
  if (p.m_frame == p.m_changeFrame) {
    Take(p.m_nextWidthSpeed, p.m_widthSpeed);
    Take(p.m_nextHeightSpeed, p.m_heightSpeed);
    Take(p.m_nextSpeed, p.m_speed);
    Take(p.m_nextWidthAccel, p.m_widthAccel);
    Take(p.m_nextHeightAccel, p.m_heightAccel);
    Take(p.m_nextAccel, p.m_accel);
    Take(p.m_nextVelocity.x, p.m_velocity.x);
    Take(p.m_nextVelocity.y, p.m_velocity.y);
    Take(p.m_nextVelocity.z, p.m_velocity.z);
    if (fixedStart) {
      Take(p.m_nextAcceleration.x, p.m_acceleration.x);
      Take(p.m_nextAcceleration.y, p.m_acceleration.y);
      Take(p.m_nextAcceleration.z, p.m_acceleration.z);
    }
  }
  p.m_velocity = {p.m_velocity.x + p.m_acceleration.x, p.m_velocity.y + p.m_acceleration.y,
                  p.m_velocity.z + p.m_acceleration.z};
  p.m_widthSpeed += p.m_widthAccel;
  p.m_heightSpeed += p.m_heightAccel;
  p.m_headingSpeed += p.m_headingAccel;
  p.m_pitchSpeed += p.m_pitchAccel;
  p.m_speed += p.m_accel;
  if (!(p.m_flags & kKeepVelocity) || (p.m_flags & kHoming)) {
    const vector3d dir = Row3(p.m_matrix), drift = Row4(p.m_matrix);
    p.m_velocity = {p.m_speed * dir.x + drift.x, p.m_speed * dir.y + drift.y, p.m_speed * dir.z + drift.z};
  }
  p.m_offset = {p.m_offset.x + p.m_velocity.x, p.m_offset.y + p.m_velocity.y, p.m_offset.z + p.m_velocity.z};
  // m_pos still holds last frame's position here, and height is ignored: a gap of 2 by 2 (about
  // 2.83) has arrived, 3 by 1 (about 3.16) has not. Returning early skips the position, size,
  // colour and alpha updates. Kind 22 ends on this result; kinds 15 and 16 ignore it and stay
  // alive.
  if (p.m_flags & kHoming) {
    const float dx = e.m_launchOffset.x - p.m_pos.x, dz = e.m_launchOffset.z - p.m_pos.z;
    if (std::sqrt(dx * dx + dz * dz) <= kHomingReach) return false;  // arrived: held where it is
    p.m_heading = p.m_roty;
  }
  // For the moving start, m_origin already contains the anchor offset, so it is added only for the
  // fixed start.
  const vector3d base = fixedStart
                            ? vector3d{p.m_origin.x + p.m_anchorOffset.x, p.m_origin.y + p.m_anchorOffset.y,
                                       p.m_origin.z + p.m_anchorOffset.z}
                            : p.m_origin;
  p.m_pos = {base.x + p.m_offset.x, base.y + p.m_offset.y, base.z + p.m_offset.z};
  p.m_widthSize += p.m_widthSpeed;
  p.m_heightSize += p.m_heightSpeed;
  p.m_heading += p.m_headingSpeed;
  p.m_pitch += p.m_pitchSpeed;
  // The size is not clamped: it keeps the small overshoot and merely stops growing. The width has
  // no such limit.
  if (p.m_heightSize > p.m_maxHeight) p.m_heightSpeed = 0, p.m_heightAccel = 0;
  BuildOrientation(p);
  // m_changeInterval is used as the scroll counter here. It runs 0 to 9, giving V from 0 to 0.9,
  // so ten frames cover one texture height and the return to 0 continues the motion of a repeating
  // texture.
  if (p.m_flags & kScrollTexture) {
    const int t = p.m_changeInterval;
    p.m_changeInterval = t + 1 >= 10 ? 0 : t + 1;
    p.m_texV0 = static_cast<float>(t) * 0.1f;
    p.m_texV1 = static_cast<float>(t) * 0.1f + 1.0f;
  }
  if (p.m_flags & kTargetFollows)
    e.m_launchOffset = {p.m_offset.x + p.m_anchorOffset.x, p.m_offset.y + p.m_anchorOffset.y,
                        p.m_offset.z + p.m_anchorOffset.z};
  // World y grows downward, so a y above the ground height means the quad has reached the ground.
  // The frame counter jumps to leave 25 frames: with a duration of 100 it becomes 75. The flag
  // must be cleared, or each later frame would set the counter back and the quad would not run
  // out.
  if ((p.m_flags & kStopOnGround) && GroundHeightAt(p.m_pos.x, p.m_pos.z) < p.m_pos.y) {
    p.m_flags &= ~kStopOnGround;
    p.m_speed = 0;
    p.m_frame = p.m_duration - kGroundStopFrames;
    e.m_state = 1;
  }
  // The test for a positive interval also guards the modulo against division by zero. The size was
  // already changed above, so the reversed speed shows from the next frame.
  if ((p.m_flags & kHeightFlips) && p.m_heightFlipInterval > 0 && p.m_frame % p.m_heightFlipInterval == 0)
    p.m_heightSpeed = -p.m_heightSpeed;
  CycleColour(p);
  p.UpdateAlpha();
  return p.AdvanceTextureFrame();
}

// Steps 3 to 5 of the pyramids, after their own change of speed.
bool FlyPyramid(CEffectPrimitive& p, bool honourFlags) {
  p.m_speed += p.m_accel;
  const vector3d dir = Row3(p.m_matrix), drift = Row4(p.m_matrix);
  p.m_velocity = {p.m_speed * dir.x + drift.x, p.m_speed * dir.y + drift.y, p.m_speed * dir.z + drift.z};
  p.m_offset = {p.m_offset.x + p.m_velocity.x, p.m_offset.y + p.m_velocity.y, p.m_offset.z + p.m_velocity.z};
  p.m_pos = {p.m_origin.x + p.m_offset.x, p.m_origin.y + p.m_offset.y, p.m_origin.z + p.m_offset.z};
  // This comes after the move, so the pyramid still travels at full speed in this frame and rests
  // from the next, apart from the matrix drift.
  if (honourFlags && (p.m_flags & kStopAtInterval) && p.m_frame == p.m_changeInterval)
    p.m_speed = 0, p.m_accel = 0;
  if (honourFlags && (p.m_flags & kLateSpeed)) {
    // The y parts of the next velocity and acceleration carry the scalar late speed and its
    // acceleration. With a duration of 200 they are taken at frame 170 and first move the pyramid
    // at 171.
    if (p.m_frame == p.m_duration - 30) p.m_speed = p.m_nextVelocity.y, p.m_accel = p.m_nextAcceleration.y;
    return true;  // the colour stays as spawned
  }
  p.UpdateAlpha();
  return true;
}

// The origin is rebuilt each frame while m_offset holds the distance flown, so the piece follows a
// moving effect without losing its own path.
void FollowAnchor(CEffectPrimitive& p) {
  const CEffect& e = *p.m_ownerEffect;
  p.m_origin = {e.m_pos.x + p.m_anchorOffset.x, e.m_pos.y + p.m_anchorOffset.y,
                e.m_pos.z + p.m_anchorOffset.z};
}

}  // namespace

bool ProcessPyramid(CEffectPrimitive& p) {
  FollowAnchor(p);
  if (p.m_frame == p.m_changeFrame) p.m_speed = p.m_nextSpeed, p.m_accel = p.m_nextAccel;
  return FlyPyramid(p, true);
}

bool ProcessPulsePyramid(CEffectPrimitive& p) {
  FollowAnchor(p);
  // The two remainders together mean every third frame. Since FlyPyramid adds the acceleration
  // before moving, the speed runs 1.19, 1.20, 1.21 and then falls back to 1.19.
  if (p.m_frame < kPulseEndFrame && (p.m_frame % 6 == 2 || p.m_frame % 6 == 5)) {
    p.m_speed = 1.18f;
    p.m_accel = 0.01f;
  } else if (p.m_frame == kPulseEndFrame) {
    p.m_speed = p.m_nextSpeed;
    p.m_accel = p.m_nextAccel;
  }
  // The flags are not honoured here, so neither stop bit applies and the alpha is updated each
  // frame.
  return FlyPyramid(p, false);
}

bool ProcessFlyingQuad(CEffectPrimitive& p) { return FlyQuad(p, false); }

bool ProcessFacingQuad(CEffectPrimitive& p) { return FlyQuad(p, true); }

bool ProcessStreak(CEffectPrimitive& p) {
  // Positive y is down, so the streak falls 5 units a frame.
  p.m_pos.y += 5.0f;
  return true;
}

void RenderPyramid(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  uint32_t flags = kFlagBlended;
  uint32_t dest = plat::kBlendInvSrcAlpha;
  // The tint is drawn anew on each render, with red and green each from 40 to 50 under full blue.
  // It replaces the whole m_argb, alpha included, and is added to the picture behind.
  if (p.m_element[0].flag[0] == kBluishMark) {
    const int r1 = plat::Rand() % 11, r2 = plat::Rand() % 11;
    p.m_argb = 0xFF0000FFu | static_cast<uint32_t>(40 + r1) << 16 | static_cast<uint32_t>(40 + r2) << 8;
    flags = kFlagCustomBlend;
    dest = plat::kBlendOne;
  }
  const float s = p.m_scale, h = p.m_heightSize;
  const vector3d apex{0, 0, h};
  const vector3d faces[4][2] = {
      {{-s, -s, 0}, {s, -s, 0}}, {{-s, -s, 0}, {-s, s, 0}}, {{-s, s, 0}, {s, s, 0}}, {{s, s, 0}, {s, -s, 0}}};
  CTexture* texture = p.GetTexture(0);
  for (int i = 0; i < 4; ++i) {
    // Each side takes its own fifth of the texture, from 0 to 0.2 up to 0.6 to 0.8; the base
    // square is not drawn.
    const float u = 0.2f * static_cast<float>(i);
    const vector3d pts[3] = {PlaceByRows(p.m_matrix2, faces[i][0], p.m_pos),
                             PlaceByRows(p.m_matrix2, apex, p.m_pos),
                             PlaceByRows(p.m_matrix2, faces[i][1], p.m_pos)};
    QueueWorldTriangle(pts, {u, 1, u, 0, u + 0.2f, 1}, p.m_argb, texture, view, flags, dest);
  }
}

void RenderFlyingQuad(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  const float w = p.m_widthSize, h = p.m_heightSize;
  // The quad lies in its local YZ plane, with negative y as up. For a height size of 10 it spans
  // -10 to 10, with kUpperHalf -10 to 0, and with kOnItsPoint, which wins over it, -20 to 0.
  float top = -h, bottom = h;
  if (p.m_flags & kOnItsPoint)
    top = -2 * h, bottom = 0;
  else if (p.m_flags & kUpperHalf)
    bottom = 0;
  const vector3d c[4] = {
      PlaceByRows(p.m_matrix2, {0, top, w}, p.m_pos), PlaceByRows(p.m_matrix2, {0, top, -w}, p.m_pos),
      PlaceByRows(p.m_matrix2, {0, bottom, w}, p.m_pos), PlaceByRows(p.m_matrix2, {0, bottom, -w}, p.m_pos)};
  CTexture* texture = p.GetTexture(p.m_curMotion);
  const auto flags = static_cast<uint32_t>(p.m_renderFlag);
  const float v0 = p.m_texV0, v1 = p.m_texV1;
  QueueWorldQuad(c, {0, v0, 1, v0, 0, v1}, {1, v1, 0, v1, 1, v0}, p.m_argb, texture, view, flags,
                 plat::kBlendInvSrcAlpha);
}

void RenderCrossedQuad(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  const float w = p.m_widthSize, h = p.m_heightSize;
  const vector3d quads[2][4] = {{{-h, 0, w}, {-h, 0, -w}, {h, 0, w}, {h, 0, -w}},
                                {{0, -h, w}, {0, -h, -w}, {0, h, w}, {0, h, -w}}};
  CTexture* texture = p.GetTexture(p.m_curMotion);
  for (const auto& q : quads) {
    vector3d c[4];
    // Placed by the flight matrix, not m_matrix2, so both quads share the flight direction as
    // their long axis and the turning done in BuildOrientation does not show.
    for (int i = 0; i < 4; ++i) c[i] = PlaceByRows(p.m_matrix, q[i], p.m_pos);
    QueueWorldQuad(c, {0, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 1, 1}, p.m_argb, texture, view, kFlagBlended,
                   plat::kBlendInvSrcAlpha);
  }
}

void RenderFacingQuad(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  float sx = 0, sy = 0, oow = 0;
  g_renderer->ProjectVertex(p.m_pos, view, &sx, &sy, &oow);
  const float g = g_renderer->GetScreenScale(oow);
  const float w = g * p.m_widthSize, h = g * p.m_heightSize;
  auto corner = [&](float x, float y, float u, float v) {
    return ScreenVertex{x, y, 0.8f, 1.0f, p.m_argb, 0xFF000000u, u, v};
  };
  // The projected point is the lower left corner, not the centre: at (100, 200) with a scaled size
  // of 20 by 30 the quad covers x 100 to 120 and y 170 to 200. Its depth is a fixed 0.8, whatever
  // the distance.
  const ScreenVertex a = corner(sx, sy, 0, 0), b = corner(sx + w, sy, 1, 0), c = corner(sx, sy - h, 0, 1),
                     d = corner(sx + w, sy - h, 1, 1);
  CTexture* texture = p.GetTexture(p.m_curMotion);
  const ScreenVertex tris[2][3] = {{a, b, c}, {b, c, d}};
  for (const auto& tri : tris) {
    RenderTriangle t;  // the default blend pair
    for (int i = 0; i < 3; ++i) t.v[i] = tri[i];
    t.texture = texture;
    g_renderer->AddTriangle(t, static_cast<uint32_t>(p.m_renderFlag));
  }
}

void RenderStreak(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  ScreenVertex s0{}, s1{};
  g_renderer->ProjectPoint(p.m_pos, view, &s0);
  // The tip lies 10 units above the position, the length of two frames of fall, and the triangle
  // narrows to it from a base one pixel wide.
  g_renderer->ProjectPoint({p.m_pos.x, p.m_pos.y - 10.0f, p.m_pos.z}, view, &s1);
  RenderTriangle t;
  t.v[0] = {s0.x, s0.y, s0.z, 0.999999f, 0x9CFFFFFFu, 0xFF000000u, 0, 0};
  t.v[1] = {s0.x + 1.0f, s0.y, s0.z, 0.999999f, 0x9BFFFFFFu, 0xFF000000u, 0, 0};
  t.v[2] = {s1.x, s1.y, s1.z, 0.999999f, 0x9BFFFFFFu, 0xFF000000u, 0, 0};
  t.texture = nullptr;
  // No routine sets this record's pair: the one of the other additive pieces.
  t.srcBlend = plat::kBlendSrcAlpha;
  t.destBlend = plat::kBlendOne;
  g_renderer->AddTriangle(t, kFlagCustomBlend);
}
