// Hit sparks: the small bursts of a landed hit (a ring facing the owner's way with sparks, lens flares and
// crossed streaks over the owner on the screen), two spinning blue rings and two short glows with motes.
#include "effect/catalogue/HitSparks.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"

#include <algorithm>

namespace {

// Fills an effect with short-lived primitives and sets their speeds, accelerations, sizes and
// fading frame as it spawns them. The table at the end pairs effect numbers with setup functions,
// which act by m_frame: the hit effects spawn on frame 0 alone, while the two glows add motes on
// later frames too. Setups that use the screen anchor refresh it before testing the frame. Shared
// helpers build the common pieces, with SpawnSpark placing a spark and FinishSpark giving it
// sprite and trail last. A failed spawn only leaves pieces out, and the setup still returns true.
constexpr int kScreenQuadKind = 0;
constexpr int kSteeredSpriteKind = 5;
constexpr int kCoinSpriteKind = 6;
constexpr int kSpiralSpriteKind = 7;
constexpr int kTrailRingKind = 12;
constexpr int kConeBandKind = 13;

// A bit of m_flags, whereas kOwnBlendPair is a bit of m_renderFlag, so the two are not
// interchangeable.
constexpr uint32_t kMovesAtOnce = 0x1;
constexpr int32_t kOwnBlendPair = 0x200;
constexpr int32_t kSparkTrail = 3;
constexpr float kHitRise = -10.0f;
// The dark variant's sparks.
constexpr int32_t kDarkSpark = 20;

// (low + rand() modulo span) x 0.01.
float RandomHundredths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.01f; }

// Needs m_speed and a nonzero m_duration set beforehand. Over the whole life the acceleration adds
// up to minus half the speed: speed 0.7 and 10 frames give -0.035 a frame, or -0.35 in all.
void Decelerate(CEffectPrimitive& p) { p.m_accel = -(p.m_speed / static_cast<float>(p.m_duration)) * 0.5f; }

void Texture(CEffectPrimitive& p, const char* name) {
  p.SetTextureSlots(1);
  p.LoadTexture(0, name);
}

void Particle(CEffectPrimitive& p) {
  p.SetSpr(EffectFileName("이팩트\\particle1.spr"));
  p.SetAct(EffectFileName("이팩트\\particle1.act"));
}

// The third row of a rotation is the turned z axis. It has length one, so multiplying it by a
// distance gives an offset of just that length.
vector3d Row3(const C3dMatrix& m) { return {m.m31, m.m32, m.m33}; }

// Callers fill this by position, so the order of the fields matters. fadeShare is an integer
// divisor and must not be zero.
struct FacingRing {
  int32_t life;
  float upper, lower, height, heightSpeed, heightAccel;
  int fadeShare;  // fades out over the last life / fadeShare frames
  const char* texture;
};

// A cone band facing the owner's way, drifting forward and slowing.
void SpawnFacingRing(CEffect& e, const FacingRing& r) {
  CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
  if (!p) return;
  p->m_heading = static_cast<float>(OwnerFacingAngle(e));
  p->m_pitch = -90;
  // The band is tipped over by the pitch first and turned to the owner's heading second. Swapping
  // the two rotations would give another orientation.
  p->m_matrix.MakeXRotation(RadDeg(p->m_pitch));
  p->m_matrix.AppendYRotation(RadDeg(p->m_heading));
  p->m_anchorOffset = {0, kHitRise, 0};
  p->m_speed = 0.7f;
  p->m_duration = r.life;
  Decelerate(*p);
  p->m_innerRadius = r.upper;
  p->m_outerRadius = r.lower;
  p->m_heightSize = r.height;
  p->m_heightSpeed = r.heightSpeed;
  p->m_heightAccel = r.heightAccel;
  // Integer division: life 10 with share 2 starts fading at frame 5, life 15 with share 3 at frame
  // 10.
  p->m_fadeOutFrame = p->m_duration - p->m_duration / r.fadeShare;
  Texture(*p, r.texture);
}

// A spark flying out of the ring: spread about the facing, random pitch.
CEffectPrimitive* SpawnSpark(CEffect& e, int kind, int spreadLow, int spreadHigh, int speedLow,
                             int speedSpan) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_heading = static_cast<float>(OwnerFacingAngle(e) + RandomIn(spreadLow, spreadHigh));
  p->m_pitch = static_cast<float>(RandomIn(-50, 49));
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  p->m_matrix.AppendXRotation(RadDeg(p->m_pitch));
  const auto d = static_cast<float>(RandomIn(4, 7));
  const vector3d dir = Row3(p->m_matrix);
  // The spark starts 4 to 7 units out along its own direction. The anchor offset repeats this
  // vector with the hit height added to y.
  p->m_wobble = {dir.x * d, dir.y * d, dir.z * d};
  p->m_anchorOffset = {p->m_wobble.x, p->m_wobble.y + kHitRise, p->m_wobble.z};
  p->m_speed = RandomHundredths(speedLow, speedSpan);
  p->m_duration = RandomIn(6, 29);
  Decelerate(*p);
  p->m_scale = RandomHundredths(60, 100);
  // Fading starts at once, so the spark dims over its entire life.
  p->m_fadeOutFrame = 0;
  return p;
}

// Called last, once place, scale and colour are set; the trail length is stored before the trail
// is reset.
void FinishSpark(CEffectPrimitive& p) {
  Particle(p);
  p.m_numTrail = kSparkTrail;
  p.ResetTrail();
}

// A spark of kind 5 that shrinks to nothing over its life.
void SpawnShrinkingSpark(CEffect& e, int speedLow, int speedSpan) {
  CEffectPrimitive* p = SpawnSpark(e, kSteeredSpriteKind, -40, 39, speedLow, speedSpan);
  if (!p) return;
  // Must follow SpawnSpark, which picks both values: scale 1.2 and 24 frames give -0.05 a frame,
  // reaching zero on the last one.
  p->m_scaleSpeed = -p->m_scale / static_cast<float>(p->m_duration);
  FinishSpark(*p);
}

struct CrossFlash {
  const char* sound;
  int widthLow, widthHigh, heightLow, heightHigh;
  float heightSpeed, heightAccel;
};
// Height speed grows by 0.5 a frame, so over 17 frames it goes from 2.5 to 11 here and from 1.7 to
// 10.2 in the small flash.
constexpr CrossFlash kCrossFlash = {"effect\\EF_hit5.wav", 20, 24, 30, 39, 2.5f, 0.5f};
constexpr CrossFlash kCrossFlashSmall = {"effect\\EF_hit6.wav", 10, 14, 15, 19, 1.7f, 0.5f};

// Two streaks at right angles over the owner on the screen, turning, narrowing and stretching.
bool CrossFlashCase(CEffect& e, const CrossFlash& c) {
  // Runs on every call, ahead of the frame test, so that the streaks' anchor is refreshed after
  // frame 0 as well.
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, c.sound);
  // Drawn once for both arms; a separate draw for each would lose the right angle between them.
  const int turn = RandomIn(0, 359);
  for (int arm = 0; arm < 2; ++arm) {
    CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
    if (!p) return true;
    p->m_rotation = static_cast<float>(turn + 90 * arm);
    p->m_duration = 17;
    p->m_anchorOffset.y = -20;
    p->m_rotationSpeed = -5;
    // Opposite in sign to the turning speed, it removes two thirds of it: about +0.196 a frame for
    // 17 frames takes -5 to about -1.67.
    p->m_rotationAccel = p->m_rotationSpeed / static_cast<float>(p->m_duration) * (-2.0f / 3.0f);
    p->m_widthSize = static_cast<float>(RandomIn(c.widthLow, c.widthHigh));
    p->m_heightSize = static_cast<float>(RandomIn(c.heightLow, c.heightHigh));
    p->m_widthSpeed = -p->m_widthSize / static_cast<float>(p->m_duration);
    p->m_heightSpeed = c.heightSpeed;
    p->m_heightAccel = c.heightAccel;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
    Texture(*p, "effect\\lens2.tga");
  }
  return true;
}

}  // namespace

CEffectPrimitive* SpawnRisingMote(CEffect& e, float radius) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSpiralSpriteKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_heading = static_cast<float>(RandomIn(0, 359));
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  p->m_radius = radius;
  const vector3d dir = Row3(p->m_matrix);
  // The matrix only turns about y, so the direction has no y part and the mote starts level with
  // the effect.
  p->m_offset = {dir.x * radius, dir.y * radius, dir.z * radius};
  return p;
}

void SpawnHitSparkBurst(CEffect& e, bool dark) {
  SpawnFacingRing(e, {10, 10, 5, 3.5f, 0, 0, 2, "effect\\ring_blue.tga"});
  // Reduced effects keep the ring and drop the sparks, unless the burst is dark.
  if (ReducedEffects() && !dark) return;
  auto colour = [dark](CEffectPrimitive& p) {
    if (dark) p.m_red = p.m_green = p.m_blue = kDarkSpark;
  };
  for (int i = 0; i < 2; ++i)
    if (CEffectPrimitive* p = SpawnSpark(e, kSteeredSpriteKind, -40, 39, 60, 90)) {
      colour(*p);
      FinishSpark(*p);
    }
  // These two sparks leave backwards, at 140 to 219 degrees from the facing, opposite the first
  // pair.
  for (int i = 0; i < 2; ++i) {
    CEffectPrimitive* p = SpawnSpark(e, kCoinSpriteKind, 140, 219, 60, 90);
    if (!p) return;
    p->m_fallSpeed = -RandomHundredths(30, 90);
    // Twice the fall speed is taken back over the life, so the spark rises, turns at half time and
    // ends with the opposite speed: -0.6 becomes +0.6.
    p->m_fallAccel = -2 * p->m_fallSpeed / static_cast<float>(p->m_duration);
    // Drops the pitch from the matrix and keeps the heading, leaving vertical motion to the fall
    // speed. The start offset was already worked out from the pitched matrix.
    p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
    colour(*p);
    FinishSpark(*p);
  }
}

bool SetupHitSpark(CEffect& e) {
  if (e.m_frame == 0) SpawnHitSparkBurst(e, false);
  return true;
}

bool SetupHitLensBurst(CEffect& e, int tinted) {
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_hit2.wav");
  int n = 0;
  // Steps of 45 degrees give eight quads, and n alternates the two textures between neighbours.
  for (int a = 0; a < 360; a += 45, ++n) {
    CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
    if (!p) return true;
    p->m_flags = kMovesAtOnce;
    p->m_duration = RandomIn(10, 29);
    // Shifts each quad by up to 15 degrees from its step so that the star looks uneven; the
    // heading takes the same angle, so it flies the way it points.
    p->m_rotation = static_cast<float>(a - 15 + RandomIn(0, 29));
    p->m_heading = p->m_rotation;
    p->m_speed = static_cast<float>(5 + plat::Rand() % 45) * 0.1f;
    Decelerate(*p);
    p->m_widthSize = static_cast<float>(RandomIn(5, 19));
    p->m_heightSize = static_cast<float>(RandomIn(20, 39));
    p->m_widthSpeed = -p->m_widthSize / static_cast<float>(p->m_duration);
    p->m_heightSpeed = 1.5f;
    p->m_heightAccel = 0.25f;
    const auto r = static_cast<float>(RandomIn(0, 4));
    p->m_anchorOffset.x = GetSin(a) * r;
    // Angle 0 gives (0, -r - 20) and angle 90 gives (r, -20): a small circle around a point 20
    // above the anchor.
    p->m_anchorOffset.y = -GetCos(a) * r - 20;
    if (tinted) p->m_red = p->m_green = 120;
    p->m_alpha = 0;
    // An eighth of the maximum per frame reaches full opacity in eight frames, within even the
    // shortest life of 10.
    p->m_alphaSpeed = p->m_maxAlpha * 0.125f;
    Texture(*p, n % 2 == 0 ? "effect\\lens1.tga" : "effect\\lens2.tga");
  }
  return true;
}

bool SetupHitSparkLarge(CEffect& e) {
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_hit3.wav");
  // Both rings start with no height and grow ever faster; they differ in upper radius, 1.5 against
  // 4, and in starting height speed.
  SpawnFacingRing(e, {15, 1.5f, 1.5f, 0, 0.5f, 0.2f, 3, "effect\\lens2.tga"});
  SpawnFacingRing(e, {15, 4, 1.5f, 0, 0.25f, 0.2f, 3, "effect\\lens2.tga"});
  for (int i = 0; i < 8; ++i) SpawnShrinkingSpark(e, 80, 120);
  return true;
}

bool SetupHitSparkMedium(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_hit4.wav");
  SpawnFacingRing(e, {15, 4, 0.5f, 0, 0.25f, 0.15f, 3, "effect\\lens2.tga"});
  for (int i = 0; i < 5; ++i) SpawnShrinkingSpark(e, 60, 90);
  return true;
}

bool SetupHitCrossFlash(CEffect& e) { return CrossFlashCase(e, kCrossFlash); }

bool SetupHitCrossFlashSmall(CEffect& e) { return CrossFlashCase(e, kCrossFlashSmall); }

// Two bands spin in opposite directions for 55 frames. The first widens from 6 to about 10.4 at
// the top while its height sinks from 6.5 to about 1.
bool SetupBlueRingSpin(CEffect& e) {
  if (e.m_frame != 0) return true;
  if (CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0)) {
    p->m_duration = 55;
    p->m_accel = -0.00007f;
    p->m_headingSpeed = -10;
    p->m_innerRadius = 6;
    p->m_innerRadiusSpeed = 0.08f;
    p->m_outerRadius = 5;
    p->m_heightSize = 6.5f;
    p->m_heightSpeed = -0.1f;
    p->m_alpha = 5;
    p->m_alphaSpeed = 10;
    p->m_maxAlpha = 245;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
    Texture(*p, "effect\\ring_blue.tga");
  }
  if (CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0)) {
    p->m_duration = 55;
    p->m_arcAngle = 45;
    p->m_headingSpeed = 10;
    p->m_innerRadius = 4.5f;
    p->m_outerRadius = 4.5f;
    p->m_heightSpeed = 2.5f;
    // Minus twice the speed spread over the life: the height speed runs from 2.5 through zero to
    // -2.5, so the band grows up to half time and then sinks back.
    p->m_heightAccel = p->m_heightSpeed / static_cast<float>(p->m_duration) * -2.0f;
    p->m_alpha = 160;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    Texture(*p, "effect\\ring_blue.tga");
  }
  return true;
}

bool SetupHealGlow(CEffect& e) {
  // Called on every frame, not just the first, so that the glow keeps to a moving owner.
  FollowOwner(e);
  if (e.m_frame == 0) {
    e.m_duration = 100;
    if (CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0)) {
      p->m_duration = 100;
      p->m_innerRadius = 4.5f;
      p->m_outerRadius = 4.5f;
      p->m_heightSize = 35;
      p->m_alpha = 0;
      p->m_maxAlpha = 90;
      // 90 / 30 is 3 a frame, so the band is fully visible after 30 frames and begins to fade at
      // frame 80.
      p->m_alphaSpeed = p->m_maxAlpha * (1.0f / 30.0f);
      p->m_fadeOutFrame = p->m_duration - 20;
      Texture(*p, "effect\\alpha_down.tga");
    }
    PlaySoundAtEffect(e, "_heal_effect.wav");
  }
  // Motes come on frames 0, 9, 18 and so on; reduced effects leave just the band.
  if (e.m_frame % 9 != 0 || ReducedEffects()) return true;
  CEffectPrimitive* p = SpawnRisingMote(e, 3);
  if (!p) return true;
  p->m_duration = 50;
  p->m_fallSpeed = -1.2f;
  // Takes away two thirds of the rise, from -1.2 to -0.4 over 50 frames, so a mote slows but does
  // not sink.
  p->m_fallAccel = p->m_fallSpeed / static_cast<float>(p->m_duration) * (-2.0f / 3.0f);
  p->m_scale = 0.55f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  Particle(*p);
  p->ResetTrail();
  return true;
}

bool SetupYellowRingRise(CEffect& e) {
  if (e.m_frame % 20 == 0) {
    if (CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0)) {
      // Each ring gets the effect's full duration, even one spawned on frame 20 or later. The
      // duration is a divisor below and must not be zero.
      p->m_duration = e.m_duration;
      p->m_renderFlag |= kOwnBlendPair;
      p->m_radius = 2;
      p->m_radiusSpeed = 1.25f;
      p->m_radiusAccel = -(p->m_radiusSpeed / static_cast<float>(p->m_duration)) * 0.5f;
      p->m_arcAngle = 22.5f;
      p->m_outerRadius = 10;
      p->m_pitch = 90;
      p->m_matrix.MakeXRotation(RadDeg(90));
      p->m_alpha = 200;
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
      p->ResetTrail();
      Texture(*p, "EFFECT\\RING_YELLOW.TGA");
    }
  }
  if (e.m_frame % 2 != 0) return true;
  // Integer division makes this 0 or 1, choosing between an inner orbit (radius 1, 3 degrees a
  // frame) and an outer one (radius 1.7, 6 degrees).
  const int k = (plat::Rand() % 200) / 100;
  CEffectPrimitive* p = SpawnRisingMote(e, 1 + 0.7f * static_cast<float>(k));
  if (!p) return true;
  p->m_duration = 40;
  p->m_headingSpeed = static_cast<float>(3 + 3 * k);
  // Ranges from 0.60 down to -1.79, so about a quarter of the motes drift down and the others
  // rise.
  p->m_fallSpeed = static_cast<float>(60 - plat::Rand() % 240) * 0.01f;
  p->m_fallAccel = -(p->m_fallSpeed / static_cast<float>(p->m_duration)) * 0.5f;
  p->m_scale = 0.2f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  Particle(*p);
  p->ResetTrail();
  return true;
}

namespace {
// A row takes a function with the effect as its one argument, so the lambda fixes tinted at 0.
constexpr EffectSetupRow kRows[] = {
    {0, {&SetupHitSpark, kLivesItsLife}},
    {1, {[](CEffect& e) { return SetupHitLensBurst(e, 0); }, kLivesItsLife}},
    {2, {&SetupHitSparkLarge, kLivesItsLife}},
    {3, {&SetupHitSparkMedium, kLivesItsLife}},
    {4, {&SetupHitCrossFlash, kLivesItsLife}},
    {5, {&SetupHitCrossFlashSmall, kLivesItsLife}},
    {6, {&SetupBlueRingSpin, kLivesItsLife}},
    {7, {&SetupHealGlow, kLivesItsLife}},
    {8, {&SetupYellowRingRise, kLivesItsLife}},
};
}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const EffectSetupRow> HitSparkSetupRows() { return kRows; }
