// Wall panels, portal rings and the lock-on marker: glass panels around the owner, the teleport column, the
// rings of a warp portal and the turning target marker on the ground.
#include "effect/catalogue/WallPanels.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "res/3dAttr.h"
#include "world/EffectHolder.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// Spawns textured rings, columns and planes and lets the primitives animate themselves through
// speeds, alpha limits and fade frames. The handlers run each frame: one-time pieces are guarded
// by frame 0, portal rings repeat at a fixed interval, and most handlers first move the effect to
// its owner. Spawn creates and textures a primitive; PortalRing and Column build on it for the
// portal and teleport effects. The wall panels are the one case whose animation decides when the
// effect ends.
constexpr int kRingKind = 12;
constexpr int kColumnKind = 13;
constexpr int kPlaneKind = 15;
constexpr uint32_t kUncapped = 0x1;
constexpr uint32_t kJitters = 0x8;
constexpr uint32_t kPulsesHeight = 0x20;
constexpr uint32_t kColourWraps = 0x800;
constexpr int32_t kRingEvery = 14;

// Returns null if the primitive cannot be made, in which case callers skip that piece.
CEffectPrimitive* Spawn(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  return p;
}

// A blue portal ring widening flat on the ground and fading over its second half.
void PortalRing(CEffect& e) {
  CEffectPrimitive* p = Spawn(e, kRingKind, "effect\\ring_blue.tga");
  if (!p) return;
  p->m_duration = 30;
  p->m_anchorOffset.y = -1;
  p->m_outerRadius = 8;
  p->m_pitch = 90;
  // The matrix is built for the same 90 degrees as m_pitch, so the two need to be changed
  // together.
  p->m_matrix.MakeXRotation(GetRadian(90));
  p->m_radiusSpeed = 1;
  // -(1 / 30) * 0.5 is about -0.017 per step, so over its 30 frames the ring slows from 1 to about
  // 0.5 and never stops widening.
  p->m_radiusAccel = -(p->m_radiusSpeed / static_cast<float>(p->m_duration)) * 0.5f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
  p->ResetTrail();
}

// A column of light turning around the owner.
CEffectPrimitive* Column(CEffect& e, int32_t life, float size, float turn) {
  CEffectPrimitive* p = Spawn(e, kColumnKind, "effect\\ring_blue.tga");
  if (!p) return nullptr;
  p->m_duration = life;
  p->m_innerRadius = p->m_outerRadius = size;
  p->m_headingSpeed = turn;
  return p;
}

// Turns the owner's rotation into whole degrees from 0 to 359, given a rotation from 0 to below
// 360: 90 gives 90, and 270 gives -90, which wraps to 270. Without an owner the result is 180.
int OwnerFacing(const CEffect& e) {
  const int f = 180 - TruncToInt(e.m_owner ? e.m_owner->m_roty : 0.0f);
  return f < 0 ? f + 360 : f;
}

constexpr EffectSetupRow kRows[] = {
    {13, {&SetupWallPanels, kEndsOnFalse}},    {34, {&SetupTeleportFlash, kLivesItsLife}},
    {35, {&SetupPortalCharge, kLivesItsLife}}, {36, {&SetupPortalColumn, kLivesItsLife}},
    {60, {&SetupLockOnMarker, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> WallPanelSetupRows() { return kRows; }

bool SetupWallPanels(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_GlassWall.wav");
    const int f = OwnerFacing(e);
    C3dMatrix m;
    m.MakeYRotation(GetRadian(f));
    // Two sides with two panels each. A failed spawn leaves the inner loop only, so the other side
    // is still tried.
    for (float s : {1.0f, -1.0f}) {
      for (int panel = 0; panel < 2; ++panel) {
        CEffectPrimitive* p = Spawn(e, kPlaneKind, "effect\\ring_blue.tga");
        if (!p) break;
        p->m_duration = e.m_duration;
        // Assigned rather than OR-ed, so these two flags replace whatever the spawn had set.
        p->m_flags = kJitters | kPulsesHeight;
        p->m_heightFlipInterval = 50;
        p->m_heightSize = 40;
        p->m_heightSpeed = 0.25f;
        p->m_alpha = 0;
        p->m_maxAlpha = 180;
        // 180 / 6 = 30 per step, so the panels reach full alpha in six steps; the fade-out begins
        // six frames before the end to match.
        p->m_alphaSpeed = p->m_maxAlpha / 6;
        p->m_fadeOutFrame = p->m_duration - 6;
        if (panel == 0) {
          // This pair stands 2.6 from the centre along the matrix's third row and is 3 wide; the
          // other pair stands 3 away along the first row and is 2.6 wide. Each width equals the
          // other pair's distance, so change them together to keep the box closed.
          const float k = s * 2.6f;
          p->m_anchorOffset = {k * m.m31, k * m.m32, k * m.m33};
          p->m_heading = static_cast<float>(f + 90);
          p->m_widthSize = 3;
        } else {
          const float k = s * 3;
          p->m_anchorOffset = {k * m.m11, k * m.m12, k * m.m13};
          p->m_heading = static_cast<float>(f);
          p->m_widthSize = 2.6f;
        }
      }
    }
  }
  // Has to run on each frame, since it advances the animation as well as giving the result.
  return e.UpdateAniClip(0, -80, 0);
}

bool SetupTeleportFlash(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_Teleportation.wav");
  CEffectPrimitive* p = Column(e, 60, 4, 2);
  if (!p) return true;
  p->m_flags |= kUncapped;
  p->m_heightSpeed = 5;
  p->m_heightAccel = 0.25f;
  // Fading starts at once and so takes up the whole life of 60 frames, while the column grows
  // faster and faster.
  p->m_fadeOutFrame = 0;
  return true;
}

bool SetupPortalCharge(CEffect& e) {
  // True on frames 0, 14, 28 and so on. A ring lives 30 frames, so up to three are visible
  // together, each with its own sound at the start.
  if (e.m_frame % kRingEvery != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_ReadyPortal.wav");
  PortalRing(e);
  return true;
}

bool SetupPortalColumn(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    // Two nested columns; the outer one is taller and turns faster, so they slide against each
    // other.
    const struct { float size, turn, height; } columns[2] = {{3.5f, 4, 40}, {4, 5, 50}};
    for (const auto& c : columns) {
      CEffectPrimitive* p = Column(e, e.m_duration, c.size, c.turn);
      if (!p) break;
      p->m_arcAngle = 36;
      p->m_alpha = 0;
      p->m_maxAlpha = 128;
      p->m_alphaSpeed = p->m_maxAlpha / 6;
      p->m_fadeOutFrame = p->m_duration - 6;
      p->m_heightSize = c.height;
    }
  }
  // Outside the frame 0 block, so rings keep coming even if a column could not be spawned. Unlike
  // SetupPortalCharge, this plays no sound.
  if (e.m_frame % kRingEvery == 0) PortalRing(e);
  return true;
}

bool SetupLockOnMarker(CEffect& e) {
  FollowOwner(e);
  // Done on each frame after following the owner, because the ground height depends on the new x
  // and z. With no world or no height data, y stays as it was.
  const CWorld* world = GetSceneWorld();
  if (const C3dAttr* attr = world ? world->GetAttr() : nullptr)
    e.m_pos.y = attr->GetHeight(e.m_pos.x, e.m_pos.z) - 2;
  if (e.m_frame != 0) return true;
  // Two copies of the same plane, 45 degrees apart and turning at the same speed, so they keep
  // that angle between them.
  for (float angle : {0.0f, 45.0f}) {
    CEffectPrimitive* p = Spawn(e, kPlaneKind, "effect\\LockOn128.tga");
    if (!p) break;
    p->m_duration = e.m_duration;
    p->m_flags |= kColourWraps;
    p->m_headingSpeed = 4.5f;
    p->m_rotation = 90;
    p->m_widthSize = p->m_heightSize = 30;
    // From 30, one unit less per step gives 10 at change frame 20, where the next speeds and
    // accelerations of zero hold the size.
    p->m_widthSpeed = p->m_heightSpeed = -1;
    p->m_changeFrame = 20;
    p->m_nextWidthSpeed = p->m_nextHeightSpeed = 0;
    p->m_nextWidthAccel = p->m_nextHeightAccel = 0;
    p->m_colorHold = 20;
    p->m_red = 250;
    p->m_green = 150;
    p->m_blue = 150;
    p->m_greenSpeed = p->m_blueSpeed = -15;
    p->m_heading = angle;
  }
  return true;
}
