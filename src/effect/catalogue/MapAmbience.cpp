// Map ambience effects: the falling snow around the player and the torch flame of map effect sources.
#include "effect/catalogue/MapAmbience.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "res/3dAttr.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <bit>
#include <cstdint>

namespace {

// Sets up map ambience as short-lived primitives on a CEffect. The setups are written to be called
// again on successive frames: they read m_frame or the life left to decide whether to spawn, fill
// in the new primitive's fields, and leave its motion and fading to those fields. The ones that
// track an owner, the player or the screen move the effect before any early return, so it keeps up
// on frames that spawn nothing. SpawnPrimitive may give null, which ends or skips the spawning,
// and the setup still returns true.
constexpr int kScreenQuadKind = 0;
constexpr int kSteeredSpriteKind = 5;
constexpr int kTrailRingKind = 12;
constexpr int kFlyingQuadKind = 15;
constexpr uint32_t kRandomTurns = 0x4;
constexpr uint32_t kWanders = 0x8;
constexpr uint32_t kAlphaSwings = 0x80;
constexpr uint32_t kWaterFlag = 0x2;
constexpr int kPlacedSpriteKind = 21;
constexpr uint32_t kClipColours = 0x200;
// Snow: two flakes a frame while more than this many frames are left.
constexpr int32_t kSnowStopLeft = 160;
constexpr int32_t kFlakeLife = 320;
// Subtracted from the ground height, because a smaller y is higher here; the negative y offsets
// further down lift things the same way.
constexpr float kSnowHeight = 100.0f;

// Reads the stored bits as a float; the integer value is not converted.
float ExtParam(const CEffect& e, int i) { return std::bit_cast<float>(e.m_extParam[i]); }

// The source's frame interval: its second value, 1 below 1.
int32_t SourcePace(const CEffect& e) {
  // The fraction is dropped, so 2.9 gives 2. Values of 1000 and up, and NaN, also fall back to 1,
  // which keeps the cast in range.
  const float pace = ExtParam(e, 1);
  return pace >= 1 && pace < 1000 ? static_cast<int32_t>(pace) : 1;
}

// The span itself is not reached: low 15 and span 35 give 0.15 to 0.49. The span must not be 0, as
// it divides.
float Hundredths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.01f; }

void Sprite(CEffectPrimitive& p, const char* spr, const char* act) {
  p.SetSpr(EffectFileName(spr));
  p.SetAct(EffectFileName(act));
}

void Texture(CEffectPrimitive& p, const char* name) {
  p.SetTextureSlots(1);
  p.LoadTexture(0, name);
}

// Row 3 is where the matrix takes the z axis, so for a pure rotation this is a point k units away
// in the turned direction.
vector3d Row3(const C3dMatrix& m, float k) { return {m.m31 * k, m.m32 * k, m.m33 * k}; }

}  // namespace

bool SetupSnowfall(CEffect& e) {
  if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
  // With a life of 1000 the last flakes come on frame 839, when 161 frames are left.
  if (e.m_duration - e.m_frame <= kSnowStopLeft) return true;
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  // The height is sampled once, under the effect's centre, and serves both flakes wherever they
  // land around it. Without a world or its attributes the ground counts as 0.
  const float ground = attr ? attr->GetHeight(e.m_pos.x, e.m_pos.z) : 0.0f;
  for (int flake = 0; flake < 2; ++flake) {
    CEffectPrimitive* p = e.SpawnPrimitive(kPlacedSpriteKind, 0, 0, 0);
    if (!p) return true;
    p->m_origin = e.m_pos;
    p->m_duration = kFlakeLife;
    // A point up to 300 units away in a random direction, 100 units up.
    C3dMatrix& m = p->m_matrix;
    m.MakeYRotation(GetRadian(RandomIn(0, 359)));
    // The negative distance only flips the direction, and the random turn covers the full circle
    // anyway.
    const auto d = static_cast<float>(RandomIn(-300, -1));
    const float h = ground - kSnowHeight;
    // Row 2 of a Y rotation is (0, 1, 0), so h goes into y alone and d into x and z. A ground
    // height of -20 gives a y offset of -120.
    p->m_offset = {d * m.m31 + h * m.m21, d * m.m32 + h * m.m22, d * m.m33 + h * m.m23};
    // The matrix is reused here for the flake's own orientation. This overwrites the random turn,
    // so it has to come after m_offset is worked out.
    m.MakeXRotation(GetRadian(90));
    p->m_speed = -0.5f;
    p->m_accel = 0;
    // Gives a scale from 0.5 to 0.78.
    p->m_scale = static_cast<float>(25 + RandomIn(0, 14)) * 0.02f;
    p->m_rotationSpeed = 0;
    p->m_alpha = 0;
    // The flake starts invisible and gains a tenth of its maximum alpha per step, using the
    // maximum that the spawned primitive already has.
    p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
    // Fading covers the last fifth of the life: 320 - 64 puts its start at frame 256.
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
    p->SetSpr(EffectFileName("이팩트\\ef_snow.spr"));
    p->SetAct(EffectFileName("이팩트\\ef_snow.act"));
    p->ResetTrail();
  }
  return true;
}

bool SetupTorchFlame(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  const float size = ExtParam(e, 0);
  // The flag is added to those the spawned primitive already has; a plain assignment would drop
  // them.
  p->m_flags |= kClipColours;
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = -10;
  // A size that is zero, negative or NaN falls back to normal scale.
  p->m_scale = size > 0 ? size : 1.0f;
  p->m_texFrameInterval = SourcePace(e);
  p->SetSpr(EffectFileName("이팩트\\torch_01.spr"));
  p->SetAct(EffectFileName("이팩트\\torch_01.act"));
  p->ResetTrail();
  return true;
}

bool SetupChimneySmoke(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  const int puffs = 1 + plat::Rand() % 4;
  for (int i = 0; i < puffs; ++i) {
    CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
    if (!p) return true;
    p->m_duration = e.m_duration;
    p->m_matrix.MakeXRotation(GetRadian(RandomIn(75, 104)));
    // Appended after a tilt within 15 degrees of a quarter turn, so it swings the tilted direction
    // to a random bearing. A Make call here would discard the tilt.
    p->m_matrix.AppendYRotation(GetRadian(RandomIn(0, 359)));
    p->m_anchorOffset.y = -9;
    p->m_rotationSpeed = 0.75f;
    p->m_speed = static_cast<float>(3 + plat::Rand() % 3) * 0.1f;
    p->m_scale = 1.5f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    Sprite(*p, "이팩트\\굴뚝연기.spr", "이팩트\\굴뚝연기.act");
    p->ResetTrail();
  }
  return true;
}

bool SetupDriftingGlow(CEffect& e) {
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  p->m_flags |= kRandomTurns | kAlphaSwings;
  p->m_duration = 140;
  // The effect's own life is set to match the glow's, whatever it was before.
  e.m_duration = 140;
  p->m_speed = Hundredths(15, 35);
  p->m_heading = static_cast<float>(RandomIn(0, 359));
  p->m_pitch = static_cast<float>(RandomIn(0, 359));
  // The matrix is built from the same degrees that m_heading and m_pitch keep, so the stored
  // angles and the starting direction agree.
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  p->m_matrix.AppendXRotation(RadDeg(p->m_pitch));
  // The glow starts 2 to 14 units out along its first direction, and the next line lifts it by 10.
  p->m_anchorOffset = Row3(p->m_matrix, static_cast<float>(RandomIn(2, 14)));
  p->m_anchorOffset.y -= 10;
  p->m_changeInterval = RandomIn(5, 29);
  p->m_scale = Hundredths(30, 70);
  p->m_alpha = 0;
  p->m_maxAlpha = 80;
  p->m_alphaSpeed = p->m_maxAlpha * 2.0f / 3.0f;
  // It swells at frame 40 and dies down at frame 100.
  p->m_isAlphaKey = 1;
  p->m_alphaKeyIndex = 0;
  // The three key arrays run in step: entry 0 is frame 40 with value 120 and maximum 200, entry 1
  // is frame 100 with value 0 and maximum 80.
  p->m_alphaKeyFrame = {40, 100};
  p->m_alphaKeyValue = {120, 0};
  p->m_alphaKeyMax = {200, 80};
  Sprite(*p, "이팩트\\particle1.spr", "이팩트\\particle1.act");
  p->ResetTrail();
  return true;
}

bool SetupSandDrift(CEffect& e) {
  UpdateScreenAnchor(e);
  // Spawns on even frames 0 to 58, one grain each.
  if (e.m_frame >= 60 || e.m_frame % 2 != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
  if (!p) return true;
  p->m_flags = kWanders;
  // Takes up to 99 frames off so the grains do not end together; the effect's life must be at
  // least 100 for this to stay positive.
  p->m_duration = e.m_duration - plat::Rand() % 100;
  p->m_speed = Hundredths(260, 300);
  p->m_heading = static_cast<float>(RandomIn(130, 144));
  p->m_widthSize = p->m_heightSize = 30;
  p->m_anchorOffset.x = static_cast<float>(RandomIn(-500, 139));
  p->m_anchorOffset.y = static_cast<float>(RandomIn(-240, -191));
  p->m_changeInterval = RandomIn(10, 19);
  p->m_alpha = 128;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  Texture(*p, "effect\\sand1.bmp");
  return true;
}

bool SetupPondRipples(CEffect& e) {
  for (int b = 0; b < 360; b += 45) {
    // The cast drops the half degree from both angles, so across stays exactly 90 degrees past
    // turn: 22 and 112 for the first piece, 67 and 157 for the second. Turn places a piece on the
    // circle and across orients it.
    const int turn = static_cast<int>(static_cast<float>(b) + 22.5f);
    const int across = static_cast<int>(static_cast<float>(b) + 112.5f);
    if (e.m_frame == 0) {
      if (CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0)) {
        p->m_flags = kWaterFlag;
        p->m_duration = 130;
        p->m_matrix.MakeYRotation(GetRadian(turn));
        p->m_anchorOffset = Row3(p->m_matrix, 12.2f);
        p->m_anchorOffset.y -= 2;
        p->m_matrix2.MakeYRotation(GetRadian(across));
        p->m_alpha = 120;
        p->m_widthSize = 5;
        p->m_heightSize = 2.7f;
        Texture(*p, "effect\\pond_water.bmp");
      }
    }
    // A set of eight lives 30 frames and a new one comes every 10, so about three sets overlap.
    if (e.m_frame % 10 == 0) {
      if (CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0)) {
        p->m_duration = 30;
        p->m_matrix.MakeYRotation(GetRadian(turn));
        p->m_anchorOffset = Row3(p->m_matrix, 13.8f);
        p->m_matrix2.MakeZRotation(GetRadian(90));
        p->m_matrix2.AppendYRotation(GetRadian(across));
        p->m_alpha = 100;
        p->m_fadeOutFrame = 0;
        p->m_widthSize = 5.5f;
        p->m_heightSize = 1;
        Texture(*p, "effect\\alpha_down.tga");
      }
    }
  }
  if (e.m_frame % 20 != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 25;
  p->m_radius = 13;
  p->m_radiusSpeed = 0.25f;
  // Cancels the growth speed over the ring's life: -0.25 / 25 is -0.01 a frame, so the radius
  // eases from 13 to about 16. Duration and speed must be set before this line.
  p->m_radiusAccel = -p->m_radiusSpeed / static_cast<float>(p->m_duration);
  p->m_arcAngle = 10;
  p->m_scale = 1.25f;
  p->m_pitch = 90;
  p->m_matrix.MakeXRotation(GetRadian(90));
  p->m_alpha = 100;
  p->m_fadeOutFrame = 0;
  p->ResetTrail();
  Texture(*p, "effect\\alpha_center.tga");
  return true;
}

bool SetupChristmasSprite(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  p->m_flags |= kClipColours;
  p->m_duration = 125;
  p->m_anchorOffset.y = -10;
  p->m_texFrameInterval = SourcePace(e);
  Sprite(*p, "이팩트\\크리스마스.spr", "이팩트\\크리스마스.act");
  // One roll picks both the scale and the action, so they are linked: 1, 4 and 7 hide the sprite,
  // which can only happen to actions 0, 2 and 3.
  const int r = RandomIn(0, 9);
  // Three times in ten the sprite is all but invisible.
  p->m_scale = r % 3 == 1 ? 0.01f : 1.0f;
  // Halving 0 to 9 gives actions 0 to 4, two rolls each.
  p->SetAction(r / 2, 1, 1);
  p->ResetTrail();
  return true;
}

namespace {
constexpr EffectSetupRow kAmbienceRows[] = {
    {44, {&SetupChimneySmoke, kLivesItsLife}},     {45, {&SetupDriftingGlow, kLivesItsLife}},
    {46, {&SetupSandDrift, kLivesItsLife}},        {48, {&SetupPondRipples, kLivesItsLife}},
    {165, {&SetupChristmasSprite, kLivesItsLife}},
};
}  // namespace

// The span refers to a static table, so it stays valid for the whole run.
std::span<const EffectSetupRow> MapAmbienceSetupRows() { return kAmbienceRows; }
