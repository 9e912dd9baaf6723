// Bolts and fireballs: spirit bolts spiralling to a target point, fireballs flying to it, ice and fire
// bolts falling on the owner with their splashes and embers, the explosion flip-books and the fire ring.
#include "effect/catalogue/BoltsFireballs.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kScreenQuadKind = 0;
constexpr int kSteeredSpriteKind = 5;
constexpr int kSwingSpriteKind = 8;
constexpr int kTrailRingKind = 12;
constexpr int kFlyingQuadKind = 16;

// Fireballs end within reach of the target point and face the camera.
constexpr uint32_t kFireballFlags = 0x100 | 0x20;
constexpr uint32_t kFallingBoltFlags = 0x14;
constexpr int32_t kBoltTrail = 12;

// Used as a divisor for speeds and accelerations, so m_duration must already be set and must not
// be 0.
float Life(const CEffectPrimitive& p) { return static_cast<float>(p.m_duration); }
float Hundredths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.01f; }

void Texture(CEffectPrimitive& p, const char* name) {
  p.SetTextureSlots(1);
  p.LoadTexture(0, name);
}

void Sprite(CEffectPrimitive& p, const char* spr, const char* act) {
  p.SetSpr(EffectFileName(spr));
  p.SetAct(EffectFileName(act));
}

// MakeXRotation starts the matrix afresh and the heading is appended to it. Both angles must be
// set before the call, since the matrix does not follow later changes.
void Orient(CEffectPrimitive& p) {
  p.m_matrix.MakeXRotation(RadDeg(p.m_pitch));
  p.m_matrix.AppendYRotation(RadDeg(p.m_heading));
}

// Spirit bolts by level: count, angle step and first angle.
struct BoltFan {
  int count, step, start;
};
// Indexed by level, with a filler row for level 0. Bolt k, counted from 1, gets k * step + start:
// level 3 gives 0, 90 and 180 degrees.
constexpr BoltFan kBoltFans[6] = {{0, 0, 0},    {1, 1, 0},    {2, 180, -90},
                                  {3, 90, -90}, {4, 60, -90}, {5, 45, -90}};

// A fireball flying at the target point, heading turned by `turn` degrees.
CEffectPrimitive* SpawnFireball(CEffect& e, float size, float turn) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = 20;
  p->m_flags |= kFireballFlags;
  p->m_anchorOffset = {0, -15, 0};
  const float tx = e.m_launchOffset.x, tz = e.m_launchOffset.z;
  p->FaceTo(tx, tz);
  if (turn != 0) {
    // Whole degrees, brought back into one turn: a facing of 2 with a turn of -5 gives -3, then
    // 357.
    p->m_roty = static_cast<float>(TruncToInt(p->m_roty + turn));
    if (p->m_roty < 0) p->m_roty += 360;
    if (p->m_roty >= 360) p->m_roty -= 360;
  }
  // Has to be read from m_roty before the next line turns that angle round.
  p->m_heading = -p->m_roty;
  p->m_roty = 180 - p->m_roty;
  if (p->m_roty < 0) p->m_roty += 360;
  // Sized so that one life covers the distance: 100 units over 20 frames gives -5. The duration
  // must therefore be set earlier.
  p->m_speed = -p->GetDistance(tx, tz) / Life(*p);
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  p->m_scale = size;
  p->m_texFrameInterval = 1;
  Sprite(*p, "이팩트\\fireball.spr", "이팩트\\fireball.act");
  return p;
}

void Tint(CEffectPrimitive& p, int red, int green, int blue, float alpha) {
  p.m_red = red, p.m_green = green, p.m_blue = blue;
  p.m_alpha = alpha;
}

struct FallingBolt {
  const char* soundPattern;
  float width, height;
  const char* flipBook;  // with %d from 1 to frames
  int frames;
  const char* splash;
  bool embers;
};
constexpr FallingBolt kIceBolt = {"effect\\EF_IceArrow%d.wav", 11.5f, 3.8f, "effect\\icearrow.tga", 1,
                                  "effect\\ring_blue.tga",     false};
constexpr FallingBolt kFireBolt = {"effect\\EF_FireArrow%d.wav", 14,  3.5f, "effect\\불화살%d.tga", 6,
                                   "effect\\ring_yellow.tga",    true};

constexpr int kFirstBoltFrame = 12;

// Starts the bolt 60 above and to one side of the effect, aims it at a point within about two
// units of the centre, and fills one texture slot per picture.
void SpawnFallingBolt(CEffect& e, const FallingBolt& b) {
  CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = 70;
  p->m_flags = kFallingBoltFlags;
  const auto ox = static_cast<float>(RandomIn(25, 34));
  const auto oz = static_cast<float>(RandomIn(15, 24));
  p->m_anchorOffset = {ox, -60, oz};
  const auto a = static_cast<float>(RandomIn(-2, 1));
  const auto c = static_cast<float>(RandomIn(-2, 1));
  p->m_heading = -GetAngleDegrees(ox, oz, c, a);
  const float d = std::sqrt(ox * ox + oz * oz);
  p->m_pitch = GetAngleDegrees(-std::fabs(p->m_anchorOffset.y), d, 0, 0);
  // Kept on the effect for SpawnEmber, which throws its embers roughly along these angles; each
  // new bolt overwrites them.
  e.m_angle = p->m_heading;
  e.m_pitch = p->m_pitch;
  Orient(*p);
  p->m_speed = -2.75f;
  p->m_widthSize = b.width;
  p->m_heightSize = b.height;
  p->m_fadeOutFrame = p->m_duration - 20;
  p->m_numTexture = b.frames;
  p->SetTextureSlots(b.frames);
  if (b.frames > 1) p->m_texFrameInterval = 1;
  for (int i = 0; i < b.frames; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, b.flipBook, i + 1);
    // Slot i holds picture i + 1. A one-picture bolt has no %d in its name, so that name is loaded
    // as it stands.
    p->LoadTexture(i, b.frames > 1 ? EffectFileName(name) : b.flipBook);
  }
}

void SpawnEmber(CEffect& e) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = RandomIn(6, 29);
  p->m_heading = e.m_angle + static_cast<float>(RandomIn(-20, 19));
  p->m_pitch = e.m_pitch + static_cast<float>(RandomIn(-10, 9));
  Orient(*p);
  p->m_anchorOffset = e.m_launchOffset;
  p->m_speed = Hundredths(60, 90);
  // Over the whole life this adds up to minus two thirds of the speed: 0.9 with a life of 18 gives
  // about -0.033 a frame, -0.6 in all.
  p->m_accel = p->m_speed / Life(*p) * (-2.0f / 3.0f);
  p->m_scale = Hundredths(20, 30);
  p->m_scaleSpeed = -p->m_scale / Life(*p);
  p->m_fadeOutFrame = 0;
  Sprite(*p, "이팩트\\particle4.spr", "이팩트\\particle4.act");
  p->ResetTrail();
}

void SpawnSplash(CEffect& e, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = 30;
  p->m_pitch = 90;
  p->m_radiusSpeed = 1.2f;
  // The extra 40 keeps the ring from shrinking again: 1.2 / 70 * -2 is about -0.034, or -1.03 over
  // 30 frames, so the speed stays above 0.
  p->m_radiusAccel = p->m_radiusSpeed / static_cast<float>(p->m_duration + 40) * -2.0f;
  p->m_outerRadius = 10;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  p->m_fadeOutFrame = p->m_duration - 10;
  p->ResetTrail();
  Texture(*p, texture);
}

// Bolts falling on the owner, one per level ten frames apart, each landing with a splash.
bool FallingBoltCase(CEffect& e, const FallingBolt& b) {
  FollowOwner(e);
  if (e.m_frame == kFirstBoltFrame) {
    char name[64];
    std::snprintf(name, sizeof name, b.soundPattern, RandomIn(1, 3));
    PlaySoundAtEffect(e, name);
    // Turns the level into a span of frames, once and before the test below: level 3 becomes 30,
    // so bolts start on frames 12, 22 and 32. From here on m_level no longer holds the level.
    e.m_level *= 10;
  }
  const int since = e.m_frame - kFirstBoltFrame;
  // The check for since >= 0 matters because -10 % 10 is also 0, which would let a bolt start on
  // frame 2.
  if (since >= 0 && since % 10 == 0 && since < e.m_level) SpawnFallingBolt(e, b);
  // Comes after the bolt, so that on a frame with both, such as 12, the ember takes the new bolt's
  // angles.
  if (b.embers && e.m_frame > 0 && e.m_frame % 4 == 0) SpawnEmber(e);
  if (e.m_state != 0) {
    // Cleared at once so that one hit gives one splash and not one on each later frame.
    e.m_state = 0;
    SpawnSplash(e, b.splash);
  }
  return true;
}

}  // namespace

// Launches a bolt whenever frame + 5 is a multiple of 11: bolt 1 on frame 6, bolt 2 on 17, up to
// bolt 5 on 50. The level check also keeps the index into kBoltFans in range.
bool SetupVasaPuseka(CEffect& e, int spriteFlag) {
  const int t = e.m_frame + 5;
  if (e.m_level < 1 || e.m_level > 5 || t % 11 != 0) return true;
  const BoltFan& fan = kBoltFans[e.m_level];
  const int k = t / 11;
  if (k > fan.count) return true;
  PlaySoundAtEffect(e, "effect\\EF_VasaPuseka.wav");
  CEffectPrimitive* p = e.SpawnPrimitive(kSwingSpriteKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 40;
  p->m_anchorOffset = {0, -10, 0};
  const float tx = e.m_launchOffset.x, tz = e.m_launchOffset.z;
  p->m_radius = p->GetDistance(tx, tz);
  p->FaceTo(tx, tz);
  p->m_heading = -p->m_roty;
  p->m_speed = p->m_radius / Life(*p);
  p->m_fallSpeed = 3.5f;
  // With a life of 40 this is -0.175, or -7 in all, which takes the fall speed from 3.5 to -3.5
  // for an even arc. The pitch speed below swings from -2 to 2 in the same way.
  p->m_fallAccel = p->m_fallSpeed / Life(*p) * -2.0f;
  p->m_pitchSpeed = -2;
  p->m_pitchAccel = p->m_pitchSpeed / Life(*p) * -2.0f;
  p->m_rotation = static_cast<float>(k * fan.step + fan.start);
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  const C3dMatrix& m = p->m_matrix;
  // The point (0, 0, 1) carried through the matrix, which gives the axis along the heading; it has
  // to follow MakeYRotation.
  p->m_rotAxis = {m.m31 + m.m41, m.m32 + m.m42, m.m33 + m.m43};
  p->m_scale = 2.75f;
  if (spriteFlag == 0)
    Sprite(*p, "이팩트\\particle1.spr", "이팩트\\particle1.act");
  else
    Sprite(*p, "이팩트\\particle5.spr", "이팩트\\particle5.act");
  p->m_numTrail = kBoltTrail;
  p->ResetTrail();
  return true;
}

bool SetupFireBall(CEffect& e) {
  // The first fireball in full colour, then three fading copies four frames apart.
  constexpr float kCopyAlpha[4] = {0, 180, 130, 80};
  if (e.m_frame < 20 || e.m_frame > 32 || e.m_frame % 4 != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_FireBall.wav");
  CEffectPrimitive* p = SpawnFireball(e, 1.3f, 0);
  if (!p) return true;
  // Gives 0 to 3 for frames 20, 24, 28 and 32; a longer window would need more entries in
  // kCopyAlpha.
  const int copy = (e.m_frame - 20) / 4;
  if (copy > 0) Tint(*p, 246, 199, 76, kCopyAlpha[copy]);
  p->ResetTrail();
  return true;
}

// Three streams of four fireballs each, on frames 0 to 3, 6 to 9 and 12 to 15. The windows do not
// overlap, so a call spawns at most one. Alpha falls through 200, 160, 120 and 80 within a stream.
bool SetupTripleFireBall(CEffect& e) {
  if (e.m_frame == 5) PlaySoundAtListener(e, "effect\\EF_FireBall.wav");
  struct Stream {
    int first;
    float turn;
    int red, green, blue;
  };
  constexpr Stream kStreams[3] = {{0, 0, 155, 155, 255}, {6, -5, 155, 255, 155}, {12, 5, 255, 155, 155}};
  for (const Stream& s : kStreams) {
    if (e.m_frame < s.first || e.m_frame > s.first + 3) continue;
    CEffectPrimitive* p = SpawnFireball(e, 1.0f, s.turn);
    if (!p) return true;
    Tint(*p, s.red, s.green, s.blue, static_cast<float>((s.first + 5 - e.m_frame) * 40));
    p->ResetTrail();
  }
  return true;
}

bool SetupIceBolt(CEffect& e) { return FallingBoltCase(e, kIceBolt); }

bool SetupFireBolt(CEffect& e) { return FallingBoltCase(e, kFireBolt); }

namespace {

// The bolt's pictures (and the fire bolt's ember sprite) are asked for on every launch, the first ones
// kFirstBoltFrame frames in; the splash waits for a hit that may never come, so it is not loaded early.
void WarmFallingBolt(const FallingBolt& b) {
  // Builds the names exactly as SpawnFallingBolt does; if the two drifted apart, the wrong
  // pictures would be warmed.
  for (int i = 0; i < b.frames; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, b.flipBook, i + 1);
    WarmTexture(b.frames > 1 ? EffectFileName(name) : b.flipBook);
  }
  if (b.embers) {
    WarmFile(EffectFileName("이팩트\\particle4.spr"));
    WarmFile(EffectFileName("이팩트\\particle4.act"));
  }
}

}  // namespace

// Adds one explosion on each of frames 0 to 14, so several run at once in different stages.
bool SetupDokiliFerf(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame >= 15) return true;
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\EF_DokiliFerf.wav");
  CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 30;
  const auto r = static_cast<float>(RandomIn(10, 59));
  const int a = RandomIn(0, 359);
  // A random point around a centre raised by 20, with angle 0 straight up: r = 30 and a = 90 give
  // x 30 and y -20.
  p->m_anchorOffset.x = GetSin(a) * r;
  p->m_anchorOffset.y = -GetCos(a) * r - 20;
  p->m_heightSize = static_cast<float>(RandomIn(20, 59));
  p->m_widthSize = p->m_heightSize;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  p->m_isLoop = false;
  // Eight pictures of 2 frames each take 16 of the 30 frames, so the book runs through within the
  // life without looping.
  p->m_texFrameInterval = 2;
  constexpr int kFrames = 8;
  p->m_numTexture = kFrames;
  p->SetTextureSlots(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "effect\\폭발%d.TGA", i + 1);
    p->LoadTexture(i, EffectFileName(name));
  }
  return true;
}

bool SetupFireRing(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 30;
  p->m_anchorOffset.y = -20;
  p->m_widthSize = p->m_heightSize = 10;
  p->m_widthSpeed = p->m_heightSpeed = 5.7f;
  p->m_rotation = static_cast<float>(RandomIn(0, 359));
  p->m_rotationSpeed = -18;
  // Comes to 0.24 a frame, 7.2 over the life of 30: the spin slows from -18 to -10.8 and does not
  // reverse.
  p->m_rotationAccel = p->m_rotationSpeed / Life(*p) * -0.4f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
  Texture(*p, "effect\\FireRing.tga");
  return true;
}

namespace {
// Only the two falling bolts give a third entry, which warms their files, as their first pictures
// are needed some frames after the start.
constexpr EffectSetupRow kRows[] = {
    {15, {[](CEffect& e) { return SetupVasaPuseka(e, 0); }, kLivesItsLife}},
    {451, {[](CEffect& e) { return SetupVasaPuseka(e, 1); }, kLivesItsLife}},
    {24, {&SetupFireBall, kLivesItsLife}},
    {751, {&SetupTripleFireBall, kLivesItsLife}},
    {26, {&SetupIceBolt, kLivesItsLife, [](const CEffect&) { WarmFallingBolt(kIceBolt); }}},
    {31, {&SetupFireBolt, kLivesItsLife, [](const CEffect&) { WarmFallingBolt(kFireBolt); }}},
    {32, {&SetupDokiliFerf, kLivesItsLife}},
    {50, {&SetupFireRing, kLivesItsLife}},
};
}  // namespace

std::span<const EffectSetupRow> BoltFireballSetupRows() { return kRows; }
