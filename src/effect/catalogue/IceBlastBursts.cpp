// Ice and blast bursts: ice pieces sprouting along a line to a target point or in a cluster, ice shards
// flying out on the screen with smoke, the fire rings and blast of a break, and the flash and rays of a bash.
#include "effect/catalogue/IceBlastBursts.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"

namespace {

// Builds ice, blast and bash effects from primitives whose motion is worked out from their
// lifetime at the spawn. Most setups spawn on fixed frames, but SetupIceSpikes adds a piece per
// call and carries its progress between calls in the effect's m_vec3, m_vec2 and m_state.
// SpawnIcePiece serves both the spikes and the frost burst, and SpawnBreakRing makes both rings of
// the break. The table at the end ties effect numbers to these setups, which return true even when
// a spawn fails.
constexpr int kScreenQuadKind = 0;
constexpr int kDiamondKind = 2;
constexpr int kWedgeKind = 3;
constexpr int kFlatRingKind = 4;
constexpr int kPyramidKind = 9;
constexpr int kTrailRingKind = 12;
constexpr int kSphereKind = 14;

constexpr uint32_t kMovesAtOnce = 0x1;
constexpr int32_t kOwnBlendPair = 0x200;
// The mark with which kind 9 draws a piece additively.
constexpr uint8_t kAdditive = 3;
// The line of ice stops within this distance of its target point.
constexpr float kLineReach = 2.5f;

// Used as a divisor, so m_duration must be set to a nonzero value first.
float Life(const CEffectPrimitive& p) { return static_cast<float>(p.m_duration); }
// The top value is low + span - 1 tenths: (5, 10) gives 0.5 to 1.4.
float Tenths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.1f; }
float Hundredths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.01f; }

void Texture(CEffectPrimitive& p, const char* name) {
  p.SetTextureSlots(1);
  p.LoadTexture(0, name);
}

// Call it after pitch and heading are set, as later changes to them do not reach the matrices.
// Pitch is applied before heading, and m_matrix2 receives the same rotation.
void Orient(CEffectPrimitive& p) {
  p.m_matrix.MakeXRotation(RadDeg(p.m_pitch));
  p.m_matrix.AppendYRotation(RadDeg(p.m_heading));
  p.m_matrix2 = p.m_matrix;
}

// The random ranges of a piece: size in hundredths, height in tenths, pitch in degrees.
struct IcePiece {
  int sizeLow, sizeSpan, heightLow, heightSpan, pitchLow, pitchHigh;
};
// Scale 0.60 to 0.99, height 15.0 to 17.9, leaning up to about 15 degrees from upright; the burst
// pieces are larger, at 1.00 to 3.49 and 20.0 to 29.9, and lean less.
constexpr IcePiece kSpikePiece = {60, 40, 150, 30, 75, 104};
constexpr IcePiece kBurstPiece = {100, 250, 200, 100, 80, 99};

// A piece of ice shooting up at a random point within the radius and falling back by its end.
CEffectPrimitive* SpawnIcePiece(CEffect& e, float radius, const IcePiece& ice) {
  CEffectPrimitive* p = e.SpawnPrimitive(kPyramidKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = 40;
  p->m_flags |= kMovesAtOnce;
  const int a = RandomIn(0, 359);
  // Positive y is downwards, so the piece starts 30 below the effect and shoots up from there.
  p->m_anchorOffset = {GetSin(a) * radius, 30, -GetCos(a) * radius};
  p->m_scale = Hundredths(ice.sizeLow, ice.sizeSpan);
  p->m_heightSize = Tenths(ice.heightLow, ice.heightSpan);
  p->m_heading = static_cast<float>(RandomIn(0, 359));
  p->m_pitch = static_cast<float>(RandomIn(ice.pitchLow, ice.pitchHigh));
  Orient(*p);
  p->m_speed = 3;
  // -0.15 a frame brings the speed from 3 to zero after 20 of the 40 frames and to -3 at the end,
  // which draws the piece back down.
  p->m_accel = (p->m_speed / Life(*p)) * -2.0f;
  p->m_changeInterval = 20;
  p->m_fadeOutFrame = p->m_duration - 10;
  Texture(*p, "effect\\ice.tga");
  return p;
}

// life is a divisor and must not be zero. The ring takes about 15 frames to appear and 15 to fade,
// so with a life of 30 the fading begins just as it is fully visible.
void SpawnBreakRing(CEffect& e, int32_t life) {
  CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = life;
  p->m_renderFlag |= kOwnBlendPair;
  p->m_pitch = 90;
  p->m_radiusSpeed = 1.75f;
  p->m_radiusAccel = -(p->m_radiusSpeed / Life(*p)) * 0.5f;
  p->m_outerRadius = 12;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_maxAlpha / 15;
  p->m_fadeOutFrame = p->m_duration - 15;
  p->ResetTrail();
  Texture(*p, "effect\\ring_yellow.tga");
}

}  // namespace

bool SetupIceSpikes(CEffect& e, int variant) {
  if (ReducedEffects()) return true;
  const float tx = e.m_launchOffset.x, tz = e.m_launchOffset.z;
  if (e.m_frame == 0) {
    // Has to come before m_roty is read, since the line's direction is taken from the effect's
    // facing.
    e.FaceTo(tx, tz);
    C3dMatrix r;
    r.MakeYRotation(RadDeg(-e.m_roty));
    const vector3d away{r.m31, r.m32, r.m33};
    // The line starts 5 units from the effect, against the away vector, and m_vec2 holds the step
    // of 2 units subtracted on each call: 5, 7, 9 and so on.
    e.m_vec3 = {-5 * away.x, -5 * away.y, -5 * away.z};
    e.m_vec2 = {2 * away.x, 2 * away.y, 2 * away.z};
  }
  if (e.m_state != 0) return true;
  const float cx = e.m_pos.x + e.m_vec3.x, cz = e.m_pos.z + e.m_vec3.z;
  const float dx = tx - cx, dz = tz - cz;
  // Only x and z count. The reach of 2.5 on either side exceeds the step of 2, so a line running
  // through the target cannot jump over it. With a target 12 units off, the distances left are 7,
  // 5, 3 and 1, and the fourth piece ends the line. That piece still spawns, as m_state was tested
  // earlier.
  if (dx * dx + dz * dz <= kLineReach * kLineReach) e.m_state = 1;
  if (CEffectPrimitive* p = SpawnIcePiece(e, Tenths(5, 10), kSpikePiece)) {
    p->m_anchorOffset = {p->m_anchorOffset.x + e.m_vec3.x, p->m_anchorOffset.y + e.m_vec3.y,
                         p->m_anchorOffset.z + e.m_vec3.z};
    p->m_element[0].flag[0] = variant == 3 ? kAdditive : 0;
  }
  // Advances even when the spawn failed, leaving a gap instead of stalling the line.
  e.m_vec3 = {e.m_vec3.x - e.m_vec2.x, e.m_vec3.y - e.m_vec2.y, e.m_vec3.z - e.m_vec2.z};
  return true;
}

bool SetupFrostBurst(CEffect& e) {
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_FifozAmesa2.wav");
  // Radii of 0.1 to 0.4 put the eight pieces almost on one point, so their random heading and
  // pitch spread them into a cluster.
  for (int i = 0; i < 8; ++i)
    if (CEffectPrimitive* p = SpawnIcePiece(e, Tenths(1, 4), kBurstPiece)) p->m_alpha = 200;
  return true;
}

bool SetupIceShatter(CEffect& e) {
  if (e.m_frame == 0) {
    for (int i = 0; i < 9; ++i) {
      const int b = 40 * i;
      CEffectPrimitive* p = e.SpawnPrimitive(kDiamondKind, 0, 0, 0);
      // Leaves only the loop, so the anchor update and the smoke below still run.
      if (!p) break;
      p->m_duration = 15;
      p->m_rotation = static_cast<float>(b - 15 + RandomIn(0, 59));
      p->m_heading = p->m_rotation;
      // Shards 0, 3 and 6 are long and fast, which puts a large one every 120 degrees with two
      // small ones between.
      const bool longShard = i % 3 == 0;
      if (longShard) {
        p->m_heightSize = static_cast<float>(RandomIn(100, 109));
        p->m_widthSize = 10;
        // The inner division is on integers, so the random part is a whole number from 0 to 4 and
        // the speed goes from 12.8 to 16.8.
        p->m_speed = 12.8f + static_cast<float>((plat::Rand() % 45) / 10);
      } else {
        p->m_heightSize = static_cast<float>(RandomIn(45, 49));
        p->m_widthSize = 4;
        p->m_speed = 4.8f + static_cast<float>((plat::Rand() % 45) / 10);
      }
      p->m_accel = -(p->m_speed / Life(*p)) * 2.0f / 3.0f;
      const auto r = static_cast<float>(RandomIn(0, 4));
      p->m_anchorOffset.x = GetSin(b) * r;
      p->m_anchorOffset.y = -GetCos(b) * r - 20;
      Orient(*p);
      p->m_changeInterval = 20;
      p->m_alpha = 200;
      p->m_fadeOutFrame = p->m_duration - 10;
      Texture(*p, "effect\\ice.tga");
    }
  }
  UpdateScreenAnchor(e);
  // A puff of smoke comes on frame 0 and a second on frame 7; the anchor is refreshed on the other
  // frames too.
  if (e.m_frame != 0 && e.m_frame != 7) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 25;
  p->m_speed = 0.85f;
  p->m_heading = static_cast<float>(RandomIn(-20, 19));
  p->m_widthSize = p->m_heightSize = 1;
  // At 6 a frame the puff would grow from 1 to 61 in the ten frames before m_changeFrame; the next
  // speeds are far slower, at 0.5.
  p->m_widthSpeed = p->m_heightSpeed = 6;
  p->m_changeFrame = 10;
  p->m_nextWidthSpeed = p->m_nextHeightSpeed = 0.5f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  Texture(*p, "effect\\smoke.tga");
  return true;
}

bool SetupFeredaBreak(CEffect& e) {
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_FeredaBreak.wav");
  // This ring and the sphere share the effect's duration and 15-frame fades, so they appear and
  // vanish together; the last ring has its own life of 30.
  SpawnBreakRing(e, e.m_duration);
  if (CEffectPrimitive* p = e.SpawnPrimitive(kSphereKind, 0, 0, 0)) {
    p->m_duration = e.m_duration;
    p->m_radiusSpeed = 1.15f;
    p->m_radiusAccel = -(p->m_radiusSpeed / Life(*p)) * 0.5f;
    p->m_headingSpeed = 3;
    p->m_alpha = 0;
    p->m_alphaSpeed = p->m_maxAlpha / 15;
    p->m_fadeOutFrame = p->m_duration - 15;
    Texture(*p, EffectFileName("effect\\대폭발.tga"));
  }
  SpawnBreakRing(e, 30);
  return true;
}

bool SetupBash(CEffect& e) {
  // Stands before everything else, so reduced effects drop the sound as well as the picture.
  if (ReducedEffects()) return true;
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_Bash.wav");
  if (CEffectPrimitive* p = e.SpawnPrimitive(kFlatRingKind, 0, 0, 0)) {
    p->m_duration = 40;
    p->m_flags |= kMovesAtOnce;
    p->m_anchorOffset.y = -40;
    p->m_radius = 100;
    p->m_alpha = 0;
    p->m_maxAlpha = 170;
    p->m_alphaSpeed = p->m_maxAlpha / 6;
    p->m_fadeOutFrame = p->m_duration - 10;
    Texture(*p, "effect\\alpha_down.tga");
  }
  for (int i = 0; i < 20; ++i) {
    CEffectPrimitive* p = e.SpawnPrimitive(kWedgeKind, 0, 0, 0);
    if (!p) return true;
    p->m_duration = 40;
    // The same height as the flat ring, so that the rays spread from its centre.
    p->m_anchorOffset.y = -40;
    p->m_heading = static_cast<float>(RandomIn(0, 359));
    p->m_headingSpeed = Tenths(10, 60);
    // The spin loses two thirds of its speed over the life: 3.0 falls to 1.0 over 40 frames.
    p->m_headingAccel = p->m_headingSpeed / Life(*p) * (-2.0f / 3.0f);
    p->m_arcAngle = Tenths(5, 25);
    p->m_heightSize = static_cast<float>(RandomIn(20, 59));
    p->m_heightSpeed = Tenths(20, 30);
    p->m_alpha = 0;
    p->m_maxAlpha = 200;
    // Full opacity comes after 10 frames, and fading starts at frame 27 (40 - 13).
    p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    Texture(*p, "EFFECT\\alpha_center.tga");
  }
  return true;
}

namespace {
// Numbers 27 and 801 share one setup and differ in the variant alone, 3 giving additive ice. The
// rows are not sorted by number.
constexpr EffectSetupRow kRows[] = {
    {27, {[](CEffect& e) { return SetupIceSpikes(e, 0); }, kLivesItsLife}},
    {801, {[](CEffect& e) { return SetupIceSpikes(e, 3); }, kLivesItsLife}},
    {28, {&SetupFrostBurst, kLivesItsLife}},
    {51, {&SetupIceShatter, kLivesItsLife}},
    {17, {&SetupFeredaBreak, kLivesItsLife}},
    {16, {&SetupBash, kLivesItsLife}},
};
}  // namespace

std::span<const EffectSetupRow> IceBlastSetupRows() { return kRows; }
