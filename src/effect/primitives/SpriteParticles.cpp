// Sprite particles: effect primitives drawn as animated sprites in the world at every record of their
// trail, moving by steered flight, a thrown bounce, a spiral or a swinging drift.
#include "effect/primitives/SpriteParticles.h"

#include "app/Sound.h"
#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "platform/Rand.h"
#include "res/3dAttr.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Flags of m_flags for the steered kinds.
constexpr uint32_t kMovesAtOnce = 0x1;
// The wobble, random turn and small turn flags all share m_changeInterval.
constexpr uint32_t kWobbles = 0x2;
constexpr uint32_t kRandomTurns = 0x4;
constexpr uint32_t kSmallTurns = 0x8;
constexpr uint32_t kFacesOwnerWay = 0x20;
// Tested by ProcessSteeredSprite alone.
constexpr uint32_t kHoming = 0x100;
constexpr uint32_t kClipColours = 0x200;
// Takes precedence over the motion along the matrix, and ignores the start frame.
constexpr uint32_t kVelocityMotion = 0x400;
// A homing particle ends this close to its target point (ground plane).
constexpr float kHomingReach = 3.0f;
// Sprites lean back with their height so that they sort like upright objects.
constexpr float kLean = 0.16f;
constexpr float kDepthLift = 0.0001f;

// The rotation about Y by whole degrees read from the degree tables: the
// values MakeYRotation gives for that angle, without its trigonometry.
void MakeYTurn(C3dMatrix& m, float degrees) {
  // Fractions of a degree are dropped. Row 3 becomes the direction (sin, 0, cos), and row 4 stays
  // zero.
  const int d = TruncToInt(degrees);
  const float c = TableCos(d), s = TableSin(d);
  m.MakeIdentity();
  m.m11 = c, m.m13 = -s, m.m31 = s, m.m33 = c;
}

vector3d Add(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vector3d Scaled(const vector3d& v, float k) { return {v.x * k, v.y * k, v.z * k}; }
vector3d Row2(const C3dMatrix& m) { return {m.m21, m.m22, m.m23}; }
vector3d Row3(const C3dMatrix& m) { return {m.m31, m.m32, m.m33}; }
vector3d Row4(const C3dMatrix& m) { return {m.m41, m.m42, m.m43}; }

// The interval is tested first, which avoids a division by zero. Changes fall on multiples of the
// current interval, not a fixed time after the last one: at frame 24 a new interval of 15 brings
// the next change at frame 30.
bool IsChangeFrame(const CEffectPrimitive& p) {
  return p.m_changeInterval > 0 && p.m_frame % p.m_changeInterval == 0;
}

// The steps shared by kinds 5 and 21 between the origin and the position.
void Steer(CEffectPrimitive& p) {
  // Switched before the motion below, so the new values already count in this frame.
  if (p.m_frame == p.m_changeFrame) {
    p.m_velocity = p.m_nextVelocity;
    p.m_acceleration = p.m_nextAcceleration;
  }
  // Speeds build up even while the particle still waits for its start frame.
  p.m_speed += p.m_accel;
  p.m_scaleSpeed += p.m_scaleAccel;
  bool moved = false;
  if (p.m_flags & kVelocityMotion) {
    p.m_velocity = Add(p.m_velocity, p.m_acceleration);
    p.m_offset = Add(p.m_offset, p.m_velocity);
    moved = true;
  } else if ((p.m_flags & kMovesAtOnce) || p.m_frame > p.m_moveStartFrame) {
    // Flies along row 3 of the matrix, which the turns further down replace; a turn therefore
    // shows from the next frame on.
    p.m_velocity = Add(Scaled(Row3(p.m_matrix), p.m_speed), Row4(p.m_matrix));
    p.m_offset = Add(p.m_offset, p.m_velocity);
    moved = true;
  }
  // Spin and growth stand still until the particle moves.
  if (moved) {
    p.m_rotation += p.m_rotationSpeed;
    p.m_scale += p.m_scaleSpeed;
  }
  if (p.m_flags & kWobbles) {
    if (IsChangeFrame(p)) {
      // Holds a drift of 0.05 to 0.09 to either side for an interval of 12 to 19. With a turn flag
      // also set, the tests below already see this new interval.
      p.m_changeInterval = plat::Rand() % 8 + 12;
      p.m_wobble.x = static_cast<float>(plat::Rand() % 5 + 5) * 0.01f;
      p.m_wobble.z = static_cast<float>(plat::Rand() % 5 + 5) * 0.01f;
      if (plat::Rand() % 2 == 0) p.m_wobble.x = -p.m_wobble.x;
      if (plat::Rand() % 2 == 0) p.m_wobble.z = -p.m_wobble.z;
    }
    p.m_offset.x += p.m_wobble.x;
  }
  if ((p.m_flags & kRandomTurns) && IsChangeFrame(p)) {
    // Picks a speed of 0.15 to 0.49 and turns both angles by -40 to 39 degrees.
    p.m_speed = static_cast<float>(plat::Rand() % 35 + 15) * 0.01f;
    p.m_heading += static_cast<float>(plat::Rand() % 80 - 40);
    p.m_pitch += static_cast<float>(plat::Rand() % 80 - 40);
    p.m_matrix.MakeYRotation(RadDeg(p.m_heading));
    p.m_matrix.AppendXRotation(RadDeg(p.m_pitch));
    p.m_changeInterval = plat::Rand() % 10 + 5;
  }
  if ((p.m_flags & kSmallTurns) && IsChangeFrame(p)) {
    p.m_heading += static_cast<float>(plat::Rand() % 10 - 5);
    p.m_pitch += static_cast<float>(plat::Rand() % 10 - 5);
    // Pitch first, then heading, the reverse of the order above; the same angles give another
    // direction, so the two are not interchangeable.
    p.m_matrix.MakeXRotation(RadDeg(p.m_pitch));
    p.m_matrix.AppendYRotation(RadDeg(p.m_heading));
    p.m_changeInterval = plat::Rand() % 15 + 5;
  }
}

// The last steps of every sprite kind.
bool Finish(CEffectPrimitive& p) {
  p.UpdateAlpha();
  p.PushTrail();
  return p.AdvanceSpriteFrame();
}

}  // namespace

// Needs an owner effect. The origin is read anew each frame, so the particle travels with the
// effect while m_offset holds its own path.
bool ProcessSteeredSprite(CEffectPrimitive& p) {
  const CEffect& e = *p.m_ownerEffect;
  p.m_origin = Add(e.m_pos, p.m_anchorOffset);
  Steer(p);
  p.m_pos = Add(p.m_origin, p.m_offset);
  if (p.m_flags & kHoming) {
    const float dx = p.m_pos.x - e.m_launchOffset.x, dz = p.m_pos.z - e.m_launchOffset.z;
    // Height is ignored: 1 by 2 units away is 2.24 and ends it, 2 by 3 is 3.6 and does not.
    // Leaving here skips the trail and alpha steps.
    if (std::sqrt(dx * dx + dz * dz) <= kHomingReach) return false;
  }
  // Replaces the spin that Steer has added.
  if (p.m_flags & kFacesOwnerWay) p.m_rotation = p.m_roty - GetCameraAngle();
  return Finish(p);
}

// Unlike the steered kind it leaves the origin alone, so it does not follow a moving effect.
bool ProcessPlacedSprite(CEffectPrimitive& p) {
  Steer(p);
  p.m_pos = Add(Add(p.m_origin, p.m_anchorOffset), p.m_offset);
  if (p.m_flags & kFacesOwnerWay) p.m_rotation = p.m_roty - GetCameraAngle();
  return Finish(p);
}

bool ProcessCoinSprite(CEffectPrimitive& p) {
  p.m_origin = Add(p.m_ownerEffect->m_pos, p.m_anchorOffset);
  p.m_speed += p.m_accel;
  // Braking stops the coin instead of sending it backwards.
  if (p.m_speed < 0) p.m_speed = 0;
  p.m_fallSpeed += p.m_fallAccel;
  p.m_velocity = Add(Scaled(Row3(p.m_matrix), p.m_speed), Row4(p.m_matrix));
  p.m_offset.x += p.m_velocity.x;
  // Height comes from the fall speed alone; the matrix direction supplies only x and z.
  p.m_offset.y += p.m_fallSpeed;
  p.m_offset.z += p.m_velocity.z;
  p.m_pos = Add(p.m_origin, p.m_offset);
  p.m_scale += p.m_scaleSpeed;
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  // y grows downward: a coin below the ground bounces back up, not lifted.
  if (p.m_fallSpeed > 0 && attr && attr->GetHeight(p.m_pos.x, p.m_pos.z) < p.m_pos.y) {
    // Keeps two thirds of the speed: 0.9 becomes -0.6.
    p.m_fallSpeed = p.m_fallSpeed * -2.0f / 3.0f;
    if (p.m_bounceSound == 1) {
      char name[32];
      std::snprintf(name, sizeof name, "effect\\EF_Coin%d.wav", plat::Rand() % 3 + 1);
      const CLocalPlayer* player = world->GetPlayer();
      // The sound is placed relative to the player; without one the distance is 0. The world is
      // known to exist here, since the ground was read from it.
      const float px = player ? player->m_pos.x : p.m_pos.x, pz = player ? player->m_pos.z : p.m_pos.z;
      PlayWave(name, p.m_pos.x - px, 0, p.m_pos.z - pz, 250, 40, 1.0f);
    }
  }
  return Finish(p);
}

bool ProcessSpiralSprite(CEffectPrimitive& p) {
  p.m_origin = p.m_ownerEffect->m_pos;
  p.m_radiusSpeed += p.m_radiusAccel;
  p.m_fallSpeed += p.m_fallAccel;
  p.m_headingSpeed += p.m_headingAccel;
  p.m_radius += p.m_radiusSpeed;
  p.m_heading += p.m_headingSpeed;
  // The fall accumulates in the anchor offset, because the origin is taken afresh from the effect
  // every frame.
  p.m_anchorOffset.y += p.m_fallSpeed;
  p.m_origin = Add(p.m_origin, p.m_anchorOffset);
  p.m_rotation += p.m_rotationSpeed;
  // Comes after this frame's fall, so the new speed acts from the next frame.
  if (p.m_frame == p.m_changeFrame) {
    p.m_fallSpeed = p.m_nextSpeed;
    p.m_fallAccel = p.m_nextAccel;
  }
  // The alpha key lists serve here as radius keys: frame, radius speed and its acceleration. Keys
  // must be in rising frame order, because one whose frame has passed never matches and holds up
  // those behind it.
  if (p.m_isRadiusKey && p.m_alphaKeyIndex >= 0) {
    const auto i = static_cast<size_t>(p.m_alphaKeyIndex);
    if (i < p.m_alphaKeyFrame.size() && i < p.m_alphaKeyValue.size() && i < p.m_alphaKeyMax.size() &&
        p.m_alphaKeyFrame[i] == static_cast<float>(p.m_frame)) {
      p.m_radiusSpeed = p.m_alphaKeyValue[i];
      p.m_radiusAccel = p.m_alphaKeyMax[i];
      ++p.m_alphaKeyIndex;
    }
  }
  // Heading and radius must be up to date first. A heading of 90 with radius 10 gives the offset
  // (10, 0, 0).
  MakeYTurn(p.m_matrix, p.m_heading);
  p.m_offset = Add(Scaled(Row3(p.m_matrix), p.m_radius), Row4(p.m_matrix));
  p.m_pos = Add(p.m_origin, p.m_offset);
  p.m_scale += p.m_scaleSpeed;
  return Finish(p);
}

bool ProcessSwingSprite(CEffectPrimitive& p) {
  p.m_origin = Add(p.m_ownerEffect->m_pos, p.m_anchorOffset);
  p.m_speed += p.m_accel;
  p.m_pitch += p.m_pitchSpeed;
  p.m_pitchSpeed += p.m_pitchAccel;
  p.m_fallSpeed += p.m_fallAccel;
  p.m_velocity = Add(Scaled(Row3(p.m_matrix), p.m_speed - p.m_fallSpeed), Row4(p.m_matrix));
  p.m_matrix2.MakeAxisRotation(p.m_rotAxis, RadDeg(p.m_rotation));
  // The pitch serves as a distance along the second row here. The swing is computed afresh and
  // added to the position, not to the offset, so it does not accumulate.
  p.m_wobble = Add(Scaled(Row2(p.m_matrix2), p.m_pitch), Row4(p.m_matrix2));
  p.m_scale += p.m_scaleSpeed;
  // Subtracted, so the particle moves against row 3 while its speed exceeds the fall speed.
  p.m_offset = {p.m_offset.x - p.m_velocity.x, p.m_offset.y - p.m_velocity.y, p.m_offset.z - p.m_velocity.z};
  p.m_pos = Add(Add(p.m_origin, p.m_offset), p.m_wobble);
  return Finish(p);
}

void RenderSpriteParticle(CEffectPrimitive& p, const C3dMatrix& view) {
  const CSprRes* spr = p.GetSpr();
  const CActRes* act = p.GetAct();
  if (!spr || !act || !g_renderer) return;
  const CMotion& motion = act->GetMotion(p.m_curAction, p.m_curMotion);
  const auto width = static_cast<float>(g_renderer->m_width),
             height = static_cast<float>(g_renderer->m_height);
  // At least one record is drawn, even with a trail length of 0.
  const int trail = std::clamp(p.m_numTrail, 1, CEffectPrimitive::kMaxTrail);
  const int clips = static_cast<int>(motion.clips.size());
  for (int t = 0; t < trail; ++t) {
    const TrailRecord& rec = std::as_const(p.m_trail)[t];
    SpriteAnchor a;
    if (!ProjectSpriteAnchor(view, rec.pos, a)) continue;
    const float k = rec.scale * a.s;
    for (int c = 0; c < clips; ++c) {
      const CSprClip& clip = motion.GetClip(c);
      const SprImage* img = spr->GetImage(clip.sprKind, clip.sprIndex);
      if (!img) continue;
      // The half flags double the size, so a picture stored at half resolution covers its full
      // area.
      const auto w = static_cast<float>(img->width * (1 + img->halfWidth));
      const auto h = static_cast<float>(img->height * (1 + img->halfHeight));
      const auto cx = static_cast<float>(clip.x), cy = static_cast<float>(clip.y);
      SpriteQuad q;
      q.top = a.sy + cy * k * clip.zoomY;
      q.bottom = a.sy + (cy + h) * k * clip.zoomY;
      // Skips clips wholly above or below the screen; the sides follow below, before mirroring
      // swaps left and right.
      if (q.top >= height || q.bottom <= 0) continue;
      const float left = a.sx + cx * k * clip.zoomX, right = a.sx + (cx + w) * k * clip.zoomX;
      if (left >= width || right <= 0) continue;
      const bool mirrored = (clip.mirror & 1) != 0;
      q.left = mirrored ? right : left;
      q.right = mirrored ? left : right;
      // Depth changes with the distance from the anchor: at a.zv = 200, an edge 50 pixels below it
      // gets 208 and one 100 above gets 184, before the reciprocal.
      q.bottomOow = 1.0f / ((q.bottom - a.sy) * kLean + a.zv) + kDepthLift;
      q.topOow = 1.0f / ((q.top - a.sy) * kLean + a.zv) + kDepthLift;
      // Packed as alpha, red, green, blue from the top byte. Clip colours replace the record's
      // colour, and with it the alpha stored there.
      q.color = (p.m_flags & kClipColours) ? static_cast<uint32_t>(clip.color[3]) << 24 |
                                                 static_cast<uint32_t>(clip.color[0]) << 16 |
                                                 static_cast<uint32_t>(clip.color[1]) << 8 | clip.color[2]
                                           : rec.argb;
      // The rotation is the current one for the whole trail, whereas position, scale and colour
      // come from the record.
      q.angle = static_cast<float>(clip.angle) + p.m_rotation;
      q.image = img;
      DrawSpriteQuad(q, spr->m_pal, static_cast<uint32_t>(p.m_renderFlag));
    }
  }
}
