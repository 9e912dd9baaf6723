// Map weather and light columns: drifting clouds and ground fog around the local player, fireworks over
// him, rising light columns and the crosses of short rays.
#include "effect/catalogue/WeatherClouds.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "res/3dAttr.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <initializer_list>

namespace {

// Fills in the primitives behind map weather, fireworks, light columns and ray crosses. The kRows
// table ties an effect number to a step; the step calls a setup function, and m_frame decides what
// that call does, mostly spawning on one chosen frame and only following a position on the others.
// Spawn creates the primitive with its textures, then the setup writes the start state of the
// elements. Clouds and fireworks take their place from the local player, columns and rays use
// FollowOwner.
constexpr int kCloudKind = 33;
constexpr int kColumnKind = 41;
constexpr int kRocketKind = 52;
constexpr int kRayKind = 75;
constexpr int32_t kBlended = 5;
constexpr uint8_t kFog = 3;
// The firework sound's first frame, and the frame after which it comes round again.
constexpr int32_t kBangFrame = 300;
constexpr int32_t kBangRepeat = 2300;

// Gives null when no primitive could be spawned, so callers test the result before touching
// elements. The lifetime is read from the effect here; a setup that changes e.m_duration must do
// so first.
CEffectPrimitive* Spawn(CEffect& e, int kind, std::initializer_list<const char*> textures) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  const int n = static_cast<int>(textures.size());
  p->SetTextureSlots(n);
  p->m_numTexture = n;
  int k = 0;
  for (const char* t : textures) p->LoadTexture(k++, t);
  return p;
}

// Without a local player the effect keeps the position it had.
void FollowPlayer(CEffect& e) {
  if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
}

// Falls back to height 0 when there is no world or no attribute data; fog then lies at -20 to -24.
float GroundHeight(float x, float z) {
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  return attr ? attr->GetHeight(x, z) : 0.0f;
}

// Whole units from -150 to 149.
float Spread() { return static_cast<float>(RandomIn(0, 299) - 150); }

// 25 to 224 units off, on either side.
float FarSpread() {
  // Used for x and z alike, so a cloud placed with it is at least 25 units from the effect on both
  // axes.
  const auto d = static_cast<float>(25 + RandomIn(0, 199));
  return RandomIn(0, 1) == 0 ? -d : d;
}

// Wipes mode, values and flags, so it has to run before a caller sets any of these;
// SetupLowLightColumn writes mode 1 after it.
void ClearedBand(PrimElement& el) {
  el.pos.y = 0;
  el.mode = 0;
  for (float& v : el.value) v = 0;
  for (uint8_t& f : el.flag) f = 0;
}

// One call makes a cross of four rays, and a second call turned by 45 fills the gaps: 0, 90, 180,
// 270, then 45, 135, 225, 315. There is no frame test here, so the caller must pick the frame or
// each call spawns another cross.
void Rays(CEffect& e, const char* texture, float preset, float width, uint8_t mode, int a) {
  CEffectPrimitive* p = Spawn(e, kRayKind, {texture});
  if (!p) return;
  p->m_scale = preset;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.width = width;
    el.angle = static_cast<int16_t>(a + 90 * i);
    el.alpha = 0;
    el.radius = 2;
    el.value[0] = 1;
    el.flag[0] = mode;
  }
}

// Each call spawns one primitive on frame 0, so Clouds<0, 40> asks for 40 primitives of four
// clouds, 160 in all. On a restart the first call puts m_frame back to 0, and the other 39 see
// that 0 and spawn as well.
template <uint8_t Kind, int Calls>
bool Clouds(CEffect& e) {
  for (int i = 0; i < Calls; ++i) SetupCloudsFog(e, Kind);
  return true;
}

bool ColumnCase(CEffect& e, const char* texture, uint8_t kind) {
  SetupLightColumn(e, texture, kind);
  return true;
}

bool Case248(CEffect& e) {
  SetupLowLightColumn(e, "effect\\ring_yellow.tga", 0);
  // The clip update decides the step's result, as in Case246; the steps marked kLivesItsLife
  // return true instead.
  return e.UpdateAniClip(0, -80, 0);
}

bool Case246(CEffect& e) { return e.UpdateAniClip(0, 0, 0); }

bool GreenRayCase(CEffect& e) {
  // Only the call with angle 0 updates the clip, so the pair advances it once per step, not twice.
  SetupGreenRays(e, 0);
  SetupGreenRays(e, 45);
  return true;
}

bool Case590(CEffect& e) {
  // SetupBlueRays spawns on every call, so this test is what limits the effect to one pair of
  // crosses.
  if (e.m_frame == 15) {
    SetupBlueRays(e, 0);
    SetupBlueRays(e, 45);
  }
  return true;
}

bool Case444(CEffect& e) {
  if (e.m_frame == 0) {
    // SetupBlueRayCross follows the owner too, but only after the sound, so the position is
    // brought up to date here first.
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\T_효과음1.wav"));
  }
  SetupBlueRayCross(e, 0);
  SetupBlueRayCross(e, 45);
  return true;
}

// The setups return void, so some lambdas add true with a comma to give the step a result. Cloud
// kinds 0 to 5, 7 and 8 have rows; 6 has none.
constexpr EffectSetupRow kRows[] = {
    {229, {&Clouds<0, 40>, kLivesItsLife}},
    {230, {&Clouds<1, 60>, kLivesItsLife}},
    {231, {[](CEffect& e) { return ColumnCase(e, "effect\\ring_blue.tga", 0); }, kLivesItsLife}},
    {233, {&Clouds<2, 40>, kLivesItsLife}},
    {246, {&Case246, kEndsOnFalse}},
    {247, {[](CEffect& e) { return ColumnCase(e, "effect\\ring_blue.tga", 1); }, kLivesItsLife}},
    {248, {&Case248, kEndsOnFalse}},
    {259, {[](CEffect& e) { return ColumnCase(e, "effect\\magic_green.tga", 2); }, kLivesItsLife}},
    {260, {[](CEffect& e) { return ColumnCase(e, "effect\\ring_red.tga", 3); }, kLivesItsLife}},
    {297, {[](CEffect& e) { return SetupFireworks(e), true; }, kLivesItsLife}},
    {301, {[](CEffect& e) { return SetupFireworkSound(e), true; }, kLivesItsLife}},
    {337, {&GreenRayCase, kLivesItsLife}},
    {444, {&Case444, kLivesItsLife}},
    {515, {&Clouds<3, 80>, kLivesItsLife}},
    {516, {&Clouds<4, 80>, kLivesItsLife}},
    {590, {&Case590, kLivesItsLife}},
    {592, {&Clouds<5, 80>, kLivesItsLife}},
    {697, {&Clouds<7, 80>, kLivesItsLife}},
    {698, {&Clouds<8, 80>, kLivesItsLife}},
    {834, {&GreenRayCase, kLivesItsLife}},
};

}  // namespace

// The span stays valid for the whole run because kRows has static storage.
std::span<const EffectSetupRow> WeatherCloudSetupRows() { return kRows; }

void SetupCloudsFog(CEffect& e, uint8_t kind) {
  FollowPlayer(e);
  // The marker becomes frame 0 within the same call, so the test below lets it spawn at once. The
  // duration is set before Spawn, which hands it to the primitive.
  if (e.m_frame == CEffect::kRestartFrame) {
    e.m_frame = 0;
    e.m_duration = CEffect::kUntilStopped;
  }
  if (e.m_frame != 0) return;
  // One draw per call: the four clouds of a primitive share a picture, and variety comes from the
  // repeated calls.
  const int r = RandomIn(0, 2);
  const char* fog[3] = {"effect\\fog1.tga", "effect\\fog2.tga", "effect\\fog3.tga"};
  const char* cloud[3] = {"effect\\cloud4.tga", "effect\\cloud1.tga", "effect\\cloud2.tga"};
  CEffectPrimitive* p = Spawn(e, kCloudKind, {kind == kFog ? fog[r] : cloud[r]});
  if (!p) return;
  // The slot count the clouds were made with; only the first slot holds a picture.
  p->m_numTexture = 3;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    el.value[7] = kind;
    el.arc = 45;
    if (kind == 0) {
      el.value[6] = -152;
      // Elements of kind 0 start at frame 300 instead of 0 when the effect's y is above the same
      // -152 that is stored in value[6].
      if (e.m_pos.y > -152) el.frame = 300;
    }
    el.alpha = 0;
    el.flag[0] = 0;
    el.angle = static_cast<int16_t>(300 + RandomIn(0, 199));
    vector3d at;
    switch (kind) {
      case 0:
        at = {Spread(), static_cast<float>(RandomIn(0, 9) - 125), Spread()};
        break;
      case 2:
        at = {Spread(), static_cast<float>(RandomIn(0, 9)), Spread()};
        break;
      case kFog: {
        at.x = Spread();
        at.z = Spread();
        // The ground is sampled under the cloud's own spot, not under the player, so x and z must
        // be drawn before y.
        at.y = GroundHeight(e.m_pos.x + at.x, e.m_pos.z + at.z) - 20 - static_cast<float>(RandomIn(0, 4));
        break;
      }
      case 5:
        at = {Spread(), static_cast<float>(20 + RandomIn(0, 9)), Spread()};
        break;
      default:
        at.x = FarSpread();
        at.y = static_cast<float>(40 + RandomIn(0, 9));
        at.z = FarSpread();
        break;
    }
    // Only x and z are relative to the effect; at.y is already a world height.
    el.pos = {e.m_pos.x + at.x, at.y, e.m_pos.z + at.z};
    for (int k = 0; k < 4; ++k) el.value[k] = static_cast<float>(RandomIn(0, 359));
    el.radius = kind == kFog ? 35.0f + static_cast<float>(RandomIn(0, 9))
                             : 30.0f + static_cast<float>(RandomIn(0, 19));
    el.value[8] = static_cast<float>(RandomIn(0, 359));
    el.flag[2] = kind == kFog ? 12 : kind == 5 ? 14 : kind == 7 ? 16 : kind == 8 ? 17 : 0;
  }
}

void SetupFireworks(CEffect& e) {
  FollowPlayer(e);
  if (e.m_frame != 0) return;
  // The shift reaches the rockets through the positions stored below. With a local player, the
  // next call's FollowPlayer sets m_pos back to him.
  e.m_pos.x -= 15;
  CEffectPrimitive* p = Spawn(e, kRocketKind, {"effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga"});
  if (!p) return;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    // A separate draw per rocket, from -300 to -349, keeps them from sharing one start count.
    el.frame = -300 - RandomIn(0, 49);
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.pos = el.aux[0] = el.aux[1] = el.aux[2] = e.m_pos;
    el.alpha = 0;
    el.width = 2;
    el.flag[0] = static_cast<uint8_t>(RandomIn(0, 4));
    el.flag[1] = el.flag[3] = 0;
    el.flag[2] = static_cast<uint8_t>(20 * RandomIn(0, 3));
    el.radius = 0.4f + static_cast<float>(RandomIn(0, 99)) * 0.004f;
    el.arc = static_cast<int16_t>(RandomIn(0, 359));
    el.tilt = static_cast<int16_t>(RandomIn(0, 359));
  }
}

void SetupFireworkSound(CEffect& e) {
  // Frame 2301 is set back to 299 and stays silent; the next frame, 300, plays the sound. From 300
  // that is 2001 steps up and one more after the reset, 2002 in all.
  if (e.m_frame > kBangRepeat) e.m_frame = kBangFrame - 1;
  if (e.m_frame != kBangFrame) return;
  // At the listener itself.
  const vector3d at = e.m_pos;
  if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
  PlaySoundAtEffect(e, EffectFileName("effect\\폭죽.wav"));
  // The position was only borrowed for the sound; unlike the clouds, this effect does not move to
  // the player.
  e.m_pos = at;
}

void SetupLightColumn(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kColumnKind, {texture});
  if (!p) return;
  p->m_scale = kind <= 1 ? 4.0f : kind == 2 ? 7.0f : 6.0f;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    ClearedBand(el);
    el.active = 1;
    // Start counts 0, 30, 60 and 90 set the rings 30 frames apart.
    el.frame = 30 * i;
    el.arc = 360;
    el.width = 120;
    el.angle = static_cast<int16_t>(90 * i);
    el.alpha = kind == 1 ? 70 : 50;
    el.radius = (kind == 1 ? 11.0f : 2.0f) + 0.5f * fi;
    el.tilt = 89;
  }
}

void SetupLowLightColumn(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kColumnKind, {texture});
  if (!p) return;
  p->m_scale = 5;
  if (kind != 0) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    ClearedBand(el);
    el.active = 1;
    el.frame = 200;
    el.arc = 360;
    el.width = 120;
    el.angle = static_cast<int16_t>(90 * i);
    el.alpha = 40;
    el.radius = 6 + 0.5f * static_cast<float>(i);
    // Tilt falls as the radius grows: 83, 82, 81, 80 on radii 6, 6.5, 7, 7.5.
    el.tilt = static_cast<int16_t>(83 - i);
    el.mode = 1;
  }
}

void SetupGreenRays(CEffect& e, int startAngle) {
  FollowOwner(e);
  if (e.m_frame == 5) Rays(e, "effect\\magic_green.tga", 9, 2, 0, startAngle);
  if (startAngle == 0) e.UpdateAniClip(0, 0, 0);
}

void SetupBlueRays(CEffect& e, int startAngle) {
  FollowOwner(e);
  Rays(e, "effect\\magic_blue.tga", 4, 1.5f, 0, startAngle);
}

void SetupBlueRayCross(CEffect& e, int startAngle) {
  FollowOwner(e);
  if (e.m_frame == 0) Rays(e, "effect\\magic_blue.tga", 4, 0, 1, startAngle);
}
