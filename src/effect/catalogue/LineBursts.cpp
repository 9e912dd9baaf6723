// Line bursts, beams and standing rings. Each routine spawns one primitive on its spawn frame and fills the
// layers it uses; the line burst's cases call it eight times a frame for a spray of 32 lines.
#include "effect/catalogue/LineBursts.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/GroundAngles.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

#include <initializer_list>

namespace {

// Sets up the starting layers of several one-time effects and maps effect numbers to them. A table
// row points to a handler that runs the matching setup routine and returns true; some handlers add
// a sound, a camera shake or an owner tint. The setup routines test m_frame themselves, so
// handlers can call them on every frame. Spawning goes through SpawnLayered, which clears the
// layers and can return null, and the calls that place the effect are ordered around it.
constexpr int kLineKind = 56;
constexpr int kWarpKind = 57;
constexpr int kStrikeKind = 71;
constexpr int kBeamKind = 72;
constexpr int kGlowRingKind = 74;
constexpr int kTargetKind = 112;
constexpr int kArcsKind = 113;
constexpr int kDelayedFrame = 100;

// The size of 1.0 is a default; the spiral and warp rings replace it through m_scale.
CEffectPrimitive* Spawn(CEffect& e, int kind, std::initializer_list<const char*> textures,
                        int32_t renderFlag = kLayeredAdditive) {
  return SpawnLayered(e, kind, textures, 1.0f, renderFlag);
}

// The case of the line bursts: eight calls a frame, alternating the two sides of a kind pair.
void Bursts(CEffect& e, int left, int right) {
  // SetupLineBurst spawns only on frame 0, so the eight primitives appear once and later calls
  // just follow the owner.
  for (int i = 0; i < 4; ++i) {
    SetupLineBurst(e, left);
    SetupLineBurst(e, right);
  }
}

// The double-slash look of the yellow bursts: a camera shake on frame 44, the owner glowing yellow.
void YellowGlow(CEffect& e, bool withSound) {
  const int f = e.m_frame;
  if (f == 44) {
    ShakeCamera(0);
    if (withSound) {
      FollowOwner(e);
      PlaySoundAtEffect(e, EffectFileName("effect\\게항겐품.wav"));
    }
  }
  // Both ends count, which makes 81 frames. The tint is written on each of them, whether or not
  // AddOwnerDrawBit found the bit clear.
  if (f >= 20 && f <= 100) {
    AddOwnerDrawBit(e, kEffGlow);
    TintOwner(e, 255, 255, 150);
  }
}

bool AdolCase(CEffect& e, int strength) {
  SetupAdolFutulu(e, strength);
  return true;
}

bool BeamCase(CEffect& e, int kind) {
  SetupPoisonBeam(e, kind);
  return true;
}

bool WideBeam(CEffect& e) {
  if (e.m_frame == 1) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\wideb.wav");
  }
  SetupPoisonBeam(e, 1);
  // Steps the animation beside the beam; nothing from this call reaches the return value, which
  // stays true.
  e.UpdateAniClip(0, -80, 0);
  return true;
}

// Making the strength a template argument gives each one its own plain function, which a constexpr
// row can point to with no captured state.
template <int Strength>
bool Adol(CEffect& e) {
  return AdolCase(e, Strength);
}

// Numbers 475 to 484 carry strengths 1 to 10, the number minus 474, while strength 0 sits apart at
// 334.
constexpr EffectSetupRow kRows[] = {
    {439,
     {[](CEffect& e) {
        Bursts(e, 0, 1);
        return true;
      },
      kLivesItsLife}},
    {512,
     {[](CEffect& e) {
        Bursts(e, 10, 11);
        YellowGlow(e, true);
        return true;
      },
      kLivesItsLife}},
    {623,
     {[](CEffect& e) {
        if (e.m_frame == 28) {
          FollowOwner(e);
          PlaySoundAtEffect(e, EffectFileName("effect\\켄륨을크.wav"));
        }
        Bursts(e, 20, 21);
        return true;
      },
      kLivesItsLife}},
    {835,
     {[](CEffect& e) {
        Bursts(e, 10, 11);
        YellowGlow(e, false);
        return true;
      },
      kLivesItsLife}},
    {513,
     {[](CEffect& e) {
        SetupMagicTarget(e);
        return true;
      },
      kLivesItsLife}},
    {514,
     {[](CEffect& e) {
        SetupSpiralRings(e, "effect\\ring_blue.tga");
        return true;
      },
      kLivesItsLife}},
    {340,
     {[](CEffect& e) {
        SetupDelayedRing(e, "effect\\white02.bmp");
        return true;
      },
      kLivesItsLife}},
    {334, {&Adol<0>, kLivesItsLife}},
    {475, {&Adol<1>, kLivesItsLife}},
    {476, {&Adol<2>, kLivesItsLife}},
    {477, {&Adol<3>, kLivesItsLife}},
    {478, {&Adol<4>, kLivesItsLife}},
    {479, {&Adol<5>, kLivesItsLife}},
    {480, {&Adol<6>, kLivesItsLife}},
    {481, {&Adol<7>, kLivesItsLife}},
    {482, {&Adol<8>, kLivesItsLife}},
    {483, {&Adol<9>, kLivesItsLife}},
    {484, {&Adol<10>, kLivesItsLife}},
    {335, {[](CEffect& e) { return BeamCase(e, 0); }, kLivesItsLife}},
    {673, {[](CEffect& e) { return BeamCase(e, 2); }, kLivesItsLife}},
    {669, {&WideBeam, kLivesItsLife}},
    {304,
     {[](CEffect& e) {
        SetupWarpRings(e, "effect\\Magic_Violet.tga", 0);
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> LineBurstSetupRows() { return kRows; }

// The kind packs two choices. Its last digit picks the side, 0 for a negative value[0] and 1 for a
// positive one, and its tens pick the ranges and the texture. Kind 21, for example, gives 15 to 25
// in value[0] and 20 to 22 in flag[0].
void SetupLineBurst(CEffect& e, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p =
      Spawn(e, kLineKind, {kind < 10 ? "effect\\line3.tga" : "effect\\line3y.tga"}, kLayeredActColours);
  if (!p) return;
  // FollowOwner has already run, so the direction is measured from the position it set towards the
  // launch point. All four lines share this angle through tilt.
  const int toward = AngleFromVector(e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.z - e.m_pos.z);
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    el.radius = 100.0f;
    if (kind % 10 == 0) el.value[0] = -15.0f - static_cast<float>(RandomIn(0, 10));
    if (kind % 10 == 1) el.value[0] = 15.0f + static_cast<float>(RandomIn(0, 10));
    el.value[1] = static_cast<float>(RandomIn(0, 199));
    if (kind < 10) {
      el.width = 0.3f + 0.1f * static_cast<float>(RandomIn(0, 3));
      el.value[2] = static_cast<float>(20 + RandomIn(0, 30));
      // The tens of the kind are carried into flag[0], which keeps the groups apart as 0 to 2, 10
      // to 12 and 20 to 22.
      el.flag[0] = static_cast<uint8_t>(RandomIn(0, 2));
      el.value[3] = 1.5f + 0.1f * static_cast<float>(RandomIn(0, 20));
    } else if (kind < 20) {
      el.width = 0.5f + 0.1f * static_cast<float>(RandomIn(0, 5));
      el.value[2] = static_cast<float>(40 + RandomIn(0, 30));
      el.flag[0] = static_cast<uint8_t>(10 + RandomIn(0, 2));
      el.value[3] = 1.0f + 0.1f * static_cast<float>(RandomIn(0, 10));
    } else {
      el.width = 0.4f + 0.1f * static_cast<float>(RandomIn(0, 3));
      el.value[2] = static_cast<float>(30 + RandomIn(0, 30));
      el.flag[0] = static_cast<uint8_t>(20 + RandomIn(0, 2));
      el.value[3] = 1.5f + 0.1f * static_cast<float>(RandomIn(0, 20));
    }
    el.tilt = static_cast<int16_t>(toward);
    el.alpha = 0;
  }
}

void SetupMagicTarget(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kTargetKind, {"effect\\magic_target.tga"});
  if (!p) return;
  // Only layer 0 is switched on; the other three stay off from the reset in SpawnLayered.
  p->m_element[0].active = 1;
  p->m_element[0].angle = 0;
}

void SetupSpiralRings(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kArcsKind, {texture});
  if (!p) return;
  p->m_scale = 4.0f;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    // An arc of 315 leaves a gap of 45 degrees, and the random start angle puts that gap in a
    // different place on each ring.
    el.arc = 315;
    el.width = 15.0f;
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.alpha = 0;
    // The radii run 20, 19.5, 19 and 18.5, which nests the four rings.
    el.radius = 20.0f - 0.5f * static_cast<float>(i);
    el.tilt = 50;
    el.pos.y = 0;
  }
}

void SetupDelayedRing(CEffect& e, const char* texture) {
  // The test comes before FollowOwner, so on all frames but 100 the routine leaves the effect
  // where it is.
  if (e.m_frame != kDelayedFrame) return;
  FollowOwner(e);
  CEffectPrimitive* p = Spawn(e, kGlowRingKind, {texture});
  // Lowering has to come after FollowOwner, which would otherwise set the height again. It happens
  // even when the spawn returned null.
  LowerUnderOwner(e, 10.0f);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 8.0f;
  el.alpha = 0;
  el.arc = 360;
}

void SetupAdolFutulu(CEffect& e, int strength) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p =
      Spawn(e, kStrikeKind, {"effect\\fullb.tga", "effect\\white02.bmp"}, kLayeredActColours);
  LowerUnderOwner(e, 9.0f);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  // Strength 1 gives 130 and strength 10 gives 40, so the radius shrinks as strength grows.
  // Strength 0 is a case of its own with 50, told apart by flag[0].
  el.radius = strength == 0 ? 50.0f : 140.0f - 10.0f * static_cast<float>(strength);
  el.flag[0] = strength == 0 ? 0 : 1;
  el.alpha = 0;
}

void SetupPoisonBeam(CEffect& e, int kind) {
  // The frame is reset before the test below so that a restart spawns a new beam. The duration
  // must also be in place before Spawn, because SpawnLayered copies it into the primitive.
  if (e.m_frame == CEffect::kRestartFrame) {
    e.m_frame = 0;
    e.m_duration = CEffect::kUntilStopped;
  }
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p =
      Spawn(e, kBeamKind, {kind == 0 ? "effect\\poison_f.bmp" : "effect\\white02.bmp"}, kLayeredActColours);
  LowerUnderOwner(e, 9.0f);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 30.0f;
  el.width = 0;
  el.alpha = 0;
  // The kind chooses between two textures above and is also handed on in this mark, so kinds 1 and
  // 2 share a texture but stay distinguishable.
  el.flag[10] = static_cast<uint8_t>(kind);
}

void SetupWarpRings(CEffect& e, const char* texture, int spread) {
  // Tested before FollowOwner, so the effect is placed once and this routine does not move it
  // afterwards.
  if (e.m_frame != 0) return;
  FollowOwner(e);
  PlaySoundAtEffect(e, "effect\\EF_Teleportation.wav");
  CEffectPrimitive* p = Spawn(e, kWarpKind, {texture});
  if (!p) return;
  p->m_scale = 4.0f;
  struct Ring {
    float width;
    int16_t startAngle, alpha;
    float radius;
    int16_t tilt;
  };
  const auto s = static_cast<float>(spread);
  // At spread 0 the widths are 100, 70, 40 and 15 and the radii 1.5, 3, 4 and 5, so the innermost
  // ring is the widest and has the highest alpha. Each unit of spread adds 60 to the widths and
  // takes 2 off the radii.
  const Ring rings[4] = {{60 * s + 100, 180, 100, 1.5f - 2 * s, 90},
                         {60 * s + 70, 270, 80, 3.0f - 2 * s, 89},
                         {60 * s + 40, 0, 60, 4.0f - 2 * s, 88},
                         {60 * s + 15, 90, 40, 5.0f - 2 * s, 87}};
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.arc = 360;
    el.pos.y = 0;
    el.width = rings[i].width;
    el.angle = rings[i].startAngle;
    el.alpha = rings[i].alpha;
    el.radius = rings[i].radius;
    el.tilt = rings[i].tilt;
    // A byte holds the width only up to 255: spread 2 still fits with 220, while spread 3 would
    // turn 280 into 24.
    el.flag[1] = static_cast<uint8_t>(static_cast<int>(rings[i].width));
  }
}
