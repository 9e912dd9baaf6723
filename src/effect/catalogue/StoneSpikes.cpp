// Ice and stone spikes: walls of blades, bursts of spikes with a camera shake, a line of shards running to a
// target point, slabs in a triangle, a field of spikes and ice shards inside a storm animation. Every piece
// is a pointed piece of kind 9 that pushes out of the ground along its direction.
#include "effect/catalogue/StoneSpikes.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"

#include <cstdio>

namespace {

// Each setup here is a per-frame handler that the row table ties to an effect id. Most act on
// frame 0 alone: they play a sound, fill a Piece with random size, heading and pitch, hand it to
// SpawnPiece, and then set alpha and timing on the primitive that comes back. The trail and the
// storm also spawn on later frames; the trail keeps its progress in the effect's own m_vec2,
// m_vec3 and m_state. When a spawn fails, the handlers stop adding pieces where they loop, and
// still report the effect as running.
constexpr int kPyramidKind = 9;
constexpr uint32_t kStops = 0x1;      // stops moving at its change interval
constexpr uint32_t kSinksBack = 0x2;  // keeps its alpha and sinks back at the end
constexpr int32_t kOwnBlendPair = 0x200;
constexpr int32_t kWallLife = 9999;
constexpr float kTrailReach = 2.5f;
constexpr int kLongShake = 0;
constexpr int kShortShake = 1;

// The top value is excluded and span must not be zero: (300, 50) gives 3.00 to 3.49.
float Hundredths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.01f; }

// The pieces' set-up in its order; the caller fills in what each piece has of its own after it.
struct Piece {
  int32_t life;
  uint32_t flags;
  vector3d offset;
  float size, height, heading, pitch, speed, accel;
  const char* texture;
};

// Gives the fields common to all pieces and returns null when no primitive could be spawned, so
// callers test the result before adding alpha, change and fade values. The flags are OR-ed in,
// which keeps those the spawn itself may have set. A null texture leaves the slot unloaded.
CEffectPrimitive* SpawnPiece(CEffect& e, const Piece& s) {
  CEffectPrimitive* p = e.SpawnPrimitive(kPyramidKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = s.life;
  p->m_flags |= s.flags;
  p->m_anchorOffset = s.offset;
  p->m_scale = s.size;
  p->m_heightSize = s.height;
  p->m_heading = s.heading;
  p->m_pitch = s.pitch;
  // Pitch is applied before heading, so the piece tilts first and the tilt is then turned about
  // the vertical axis. Swapping the two would lean the pieces another way. Both matrices start out
  // equal.
  p->m_matrix.MakeXRotation(RadDeg(p->m_pitch));
  p->m_matrix.AppendYRotation(RadDeg(p->m_heading));
  p->m_matrix2 = p->m_matrix;
  p->m_speed = s.speed;
  p->m_accel = s.accel;
  p->SetTextureSlots(1);
  if (s.texture) p->LoadTexture(0, s.texture);
  return p;
}

// A strong shake whose amplitudes the burst chooses.
void ShakeWithAmplitudes() {
  // Static because the message carries the addresses of these floats, which then stay valid after
  // this function returns.
  static const float kAmplitudes[3] = {1.0f, 0.24f, 0.2f};
  ShakeCamera(kShortShake);
  if (CMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(MM_VIEW_EFFECT_PARAMS, reinterpret_cast<intptr_t>(&kAmplitudes[0]),
                  reinterpret_cast<intptr_t>(&kAmplitudes[1]), reinterpret_cast<intptr_t>(&kAmplitudes[2]));
}

// Three blades standing in a row across the owner, for good.
bool WallCase(CEffect& e, const char* texture) {
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\feleku_icewall.wav");
  e.m_duration = kWallLife;
  for (int i = -2; i <= 2; i += 2) {
    const int a = RandomIn(0, 359);
    // The angle is drawn anew for each blade and scales its z offset. The middle blade (i = 0)
    // stays at the centre, while an outer one lands anywhere from -2 to 2 along z; x stays 0.
    Piece s{kWallLife, kStops, {0, 30, -static_cast<float>(i) * GetCos(a)}, 2.5f, 0, 0, 0, 3.0f, 0, texture};
    s.height = static_cast<float>(300 + plat::Rand() % 100) * 0.1f;
    s.heading = static_cast<float>(RandomIn(0, 359));
    s.pitch = static_cast<float>(RandomIn(87, 92));
    // 3.0 * 0.025 * -2 = -0.15, so twenty steps use up the speed of 3.0, which matches the change
    // interval of 20 below. Change the speed, factor and interval together.
    s.accel = s.speed * 0.025f * -2.0f;
    CEffectPrimitive* p = SpawnPiece(e, s);
    if (!p) return true;
    p->m_changeInterval = 20;
    p->m_alpha = 200;
    p->m_fadeOutFrame = p->m_duration - 10;
  }
  return true;
}

}  // namespace

bool SetupIceWall(CEffect& e) { return WallCase(e, "effect\\ice.tga"); }

bool SetupStoneWall(CEffect& e) { return WallCase(e, "effect\\stone.bmp"); }

// Kind 0 and kind 2 differ in sound and texture; another kind would spawn the same shapes with no
// sound and no texture. One centre spike that rises and sinks again is followed by six that lean
// outward around it.
bool SetupTapafAgerp(CEffect& e, uint8_t kind) {
  if (e.m_frame != 0) return true;
  const char* texture = nullptr;
  if (kind == 0) {
    PlaySoundAtEffect(e, "effect\\feleku_tapafagerp.wav");
    texture = "effect\\stone.bmp";
  } else if (kind == 2) {
    char name[48];
    std::snprintf(name, sizeof name, "effect\\EF_IceArrow%d.wav", 1 + plat::Rand() % 3);
    PlaySoundAtEffect(e, name);
    texture = "effect\\ice.tga";
  }
  ShakeWithAmplitudes();
  Piece centre{240, kStops | kSinksBack, {0, 10, 0}, 0, 18, 0, 0, 1.0f, 0.01f, texture};
  centre.size = Hundredths(300, 50);
  centre.heading = static_cast<float>(RandomIn(0, 359));
  centre.pitch = static_cast<float>(RandomIn(80, 99));
  if (CEffectPrimitive* p = SpawnPiece(e, centre)) {
    p->m_alpha = 250;
    // The centre piece takes its second speed, -1.2, from change frame 12 on, so it reverses after
    // coming up. The six outer pieces lack the sink flag and get no such values.
    p->m_changeInterval = 15;
    p->m_changeFrame = 12;
    p->m_nextSpeed = -1.2f;
    p->m_nextAccel = 0;
    p->m_fadeOutFrame = p->m_duration - 10;
  }
  for (int b = 60; b <= 360; b += 60) {
    // The random part grows with b, so later sectors are wider and overlap: b = 60 gives 0 to 59,
    // b = 120 gives 60 to 179, and b = 360 gives 300 to 659 before the cap at 360.
    int heading = b - 60 + plat::Rand() % b;
    if (heading > 360) heading = 360;
    const int r = RandomIn(0, 359);
    Piece s{
        240, kStops, {GetSin(r) * 3.5f, 20, GetCos(r) * -3.5f}, 0, 20, static_cast<float>(heading), 100, 1.5f,
        0,   texture};
    s.size = Hundredths(400, 100);
    CEffectPrimitive* p = SpawnPiece(e, s);
    if (!p) return true;
    p->m_alpha = 250;
    p->m_changeInterval = 2;
    p->m_fadeOutFrame = p->m_duration - 10;
  }
  return true;
}

// Runs on each frame. m_vec3 is the head of the line as an offset from the effect's position, and
// m_vec2 is the step subtracted from it per frame. The direction is fixed on frame 0, while the
// target is read again on each call for the reach test.
bool SetupStoneTrail(CEffect& e) {
  const float tx = e.m_launchOffset.x, tz = e.m_launchOffset.z;
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_FifozAmesa.wav");
    // The turn has to come first, as the matrix is built from m_roty. The matrix's third row,
    // doubled, makes a step of 2 units.
    e.FaceTo(tx, tz);
    C3dMatrix m;
    m.MakeYRotation(RadDeg(-e.m_roty));
    e.m_vec2 = {2 * m.m31, 2 * m.m32, 2 * m.m33};
    e.m_vec3 = {e.m_vec3.x - e.m_vec2.x, e.m_vec3.y - e.m_vec2.y, e.m_vec3.z - e.m_vec2.z};
  }
  if (e.m_state != 0) return true;
  // The head moves 2 units a frame and drops a shard each third frame, so shards stand 6 units
  // apart. The reach test sits in this branch too; when it succeeds, this last shard still spawns
  // and then m_state ends the line.
  if (e.m_frame % 3 == 0) {
    const float hx = e.m_pos.x + e.m_vec3.x, hz = e.m_pos.z + e.m_vec3.z;
    const float dx = tx - hx, dz = tz - hz;
    if (dx * dx + dz * dz <= kTrailReach * kTrailReach) e.m_state = 1;
    Piece s{40, kStops, {e.m_vec3.x, 20 + e.m_vec3.y, e.m_vec3.z}, 0, 10, 0, 0, 3.0f, 0, "effect\\stone.bmp"};
    s.size = Hundredths(60, 40);
    s.heading = static_cast<float>(RandomIn(0, 359));
    s.pitch = static_cast<float>(RandomIn(75, 104));
    // -(3.0 / 40) * 2 = -0.15 per step. Over the change interval of 6 that takes off 0.9, so a
    // shard is still at speed 2.1 when it stops.
    s.accel = -(s.speed / static_cast<float>(s.life)) * 2.0f;
    if (CEffectPrimitive* p = SpawnPiece(e, s)) {
      p->m_changeInterval = 6;
      p->m_fadeOutFrame = p->m_duration - 10;
    }
  }
  if (e.m_state != 0) return true;
  e.m_vec3 = {e.m_vec3.x - e.m_vec2.x, e.m_vec3.y - e.m_vec2.y, e.m_vec3.z - e.m_vec2.z};
  return true;
}

bool SetupStoneSlabs(CEffect& e) {
  if (e.m_frame != 0) return true;
  constexpr vector3d kCorners[3] = {{0, 40, -12}, {12, 40, 6}, {-12, 40, 6}};
  for (int i = 0; i < 3; ++i) {
    e.m_duration = 1000;
    // The headings come to 720, 600 and 480 degrees, which equal 0, 240 and 120: one slab for each
    // third of the circle.
    const Piece s{1000, kStops, kCorners[i],        0.9f, 25, static_cast<float>((6 - i) * 120), 75,
                  3.5f, 0.001f, "effect\\stone.bmp"};
    CEffectPrimitive* p = SpawnPiece(e, s);
    if (!p) return true;
    p->m_renderFlag |= kOwnBlendPair;
    p->m_changeInterval = 10;
    p->m_fadeOutFrame = p->m_duration - 10;
  }
  return true;
}

bool SetupSpikeField(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\feleku_tapafagerp.wav");
  ShakeCamera(kLongShake);
  // Must stay behind the frame test, or the effect would grow longer on each call. The spikes'
  // lives below are taken from the extended value.
  e.m_duration += 50;
  for (int z = -10; z <= 10; z += 5)
    for (int x = -10; x <= 10; x += 5) {
      Piece s{
          0,     kStops | kSinksBack, {static_cast<float>(x), 10, static_cast<float>(z)}, 0, 0, 0, 0, 1.0f,
          0.01f, "effect\\stone.bmp"};
      // Lives run from 10 frames shorter than the effect to 19 longer, so the 25 spikes do not
      // vanish together.
      s.life = e.m_duration - 10 + plat::Rand() % 30;
      // The results are dropped, but the calls advance the random sequence; without them all later
      // draws would change.
      for (int unused = 0; unused < 3; ++unused) plat::Rand();
      s.size = Hundredths(300, 50);
      s.height = 9.0f + static_cast<float>(1 + plat::Rand() % 60) * 0.1f;
      s.heading = static_cast<float>(RandomIn(0, 359));
      s.pitch = static_cast<float>(RandomIn(80, 99));
      CEffectPrimitive* p = SpawnPiece(e, s);
      if (!p) return true;
      p->m_nextVelocity.y = -1.0f;
      p->m_nextAcceleration.y = -0.01f;
      p->m_changeFrame = 11;
      p->m_nextSpeed = -1.2f;
      p->m_nextAccel = 0;
      p->m_changeInterval = 14;
    }
  return true;
}

bool SetupKililBono(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\feleku_kililbono.wav");
  // True on frames 58, 87, 116 and 145, with two shards each time. With reduced effects the shards
  // are left out, but the sound and the animation remain.
  if (!ReducedEffects() && e.m_frame % 29 == 0 && e.m_frame > 30 && e.m_frame <= 150) {
    for (int i = 0; i < 2; ++i) {
      const int heading = RandomIn(0, 359);
      const auto d = static_cast<float>(3 + plat::Rand() % 25);
      const int r = RandomIn(0, 359);
      // The life shrinks as the effect ages: 157 at frame 58 and 70 at frame 145, so all shards
      // end around frame 215.
      Piece s{215 - e.m_frame,
              kStops,
              {GetSin(r) * d, 20, -GetCos(r) * d},
              0,
              20,
              static_cast<float>(heading),
              100,
              1.5f,
              0,
              "effect\\ice.tga"};
      s.size = Hundredths(400, 100);
      CEffectPrimitive* p = SpawnPiece(e, s);
      // Leaves the loop instead of returning, because the animation below still has to advance and
      // its result decides whether the effect goes on.
      if (!p) break;
      p->m_alpha = 250;
      p->m_changeInterval = 3;
      p->m_fadeOutFrame = p->m_duration - 10;
    }
  }
  return e.UpdateAniClip(0, -80, 0);
}

namespace {
constexpr EffectSetupRow kRows[] = {
    {74, {&SetupIceWall, kLivesItsLife}},
    {732, {&SetupStoneWall, kLivesItsLife}},
    {79, {[](CEffect& e) { return SetupTapafAgerp(e, 0); }, kLivesItsLife}},
    {619, {[](CEffect& e) { return SetupTapafAgerp(e, 2); }, kLivesItsLife}},
    {123, {&SetupStoneTrail, kLivesItsLife}},
    {132, {&SetupStoneSlabs, kLivesItsLife}},
    {142, {&SetupSpikeField, kLivesItsLife}},
    {89, {&SetupKililBono, kEndsOnFalse}},
};
}  // namespace

std::span<const EffectSetupRow> StoneSpikeSetupRows() { return kRows; }
