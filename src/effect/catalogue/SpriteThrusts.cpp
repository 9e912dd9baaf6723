// Sprite effects and thunder bolts: the thrusting sprites (kind 46) face the way they travel on screen, the
// standing sprites (kind 51) stay at or follow the effect, and the bolts (kind 32) stand around the owner.
#include "effect/catalogue/SpriteThrusts.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/GroundAngles.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"

#include <string>

namespace {

constexpr int kThrustKind = 46;
constexpr int kStandingKind = 51;
constexpr int kBoltKind = 32;
constexpr uint32_t kActColours = 0x200;
constexpr uint32_t kHoldLastFrame = 0x800;
constexpr int32_t kBoltRender = 5;
// Five bolts at 72 degrees fill the circle exactly, so this limit and the 72 in SetupThunderBolt
// belong together.
constexpr int kMaxBolts = 5;
// SetAction's motion modes.
constexpr int kActionLoop = 0;
constexpr int kActionOnce = 1;

// These sprites use element 0 alone, so the other three are switched off.
void InactiveBeyondFirst(CEffectPrimitive& p) {
  for (int i = 1; i < 4; ++i) p.m_element[i].active = 0;
}

// The sprite at the effect's position (lifted by lift), layer 0 on at its first frame.
CEffectPrimitive* SpawnStanding(CEffect& e, float lift) {
  CEffectPrimitive* p = e.SpawnPrimitive(kStandingKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = e.m_duration;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.width = 0;
  // The position is copied at spawn time. Callers then set flag[4] to choose whether the sprite
  // stays at this point or follows the effect.
  el.aux[1] = {e.m_pos.x, e.m_pos.y - lift, e.m_pos.z};
  return p;
}

// The picture sprites standing at one point: the demonstration and the unused ring.
void StandingPicture(CEffect& e, float size, float lift, float alpha, const char* stem) {
  if (e.m_frame != 0) return;
  // Runs once, on frame 0, before SpawnStanding copies the position. SetupStopSprite, whose sprite
  // follows, calls it on every frame instead.
  FollowOwner(e);
  CEffectPrimitive* p = SpawnStanding(e, lift);
  if (!p) return;
  p->m_scale = size;
  p->m_element[0].flag[4] = 0;  // stays at its point
  p->m_alpha = alpha;
  SetSpriteFiles(*p, stem);
  p->m_texFrameInterval = 4;
  p->SetAction(0, 16, kActionLoop);
  p->ResetTrail();
  InactiveBeyondFirst(*p);
}

// The action that shows the sprite moving the way d (the view-relative heading) points.
int ThrustAction(int d) {
  if (d >= 180 && d <= 269) return 0;
  if (d >= 90 && d <= 179) return 1;
  if (d <= 89) return 2;
  return 3;
}

bool ThrustCase(CEffect& e, int kind) {
  SetupSpriteThrust(e, kind);
  return true;
}

bool HundredSpearCase(CEffect& e) {
  FollowOwner(e);
  PlaySoundAtEffect(e, "hundred.wav");
  SetupSpriteThrust(e, 12);
  return true;
}

// Most setups here return nothing, so the lambdas fix the kind and report true for them. The kinds
// do not follow the order of the ids: 606 is kind 2 and 607 is kind 1.
constexpr EffectSetupRow kRows[] = {
    {267, {[](CEffect& e) { return ThrustCase(e, 0); }, kLivesItsLife}},
    {606, {[](CEffect& e) { return ThrustCase(e, 2); }, kLivesItsLife}},
    {607, {[](CEffect& e) { return ThrustCase(e, 1); }, kLivesItsLife}},
    {723, {&HundredSpearCase, kLivesItsLife}},
    {302,
     {[](CEffect& e) {
        SetupDemonstrationSprite(e);
        return true;
      },
      kLivesItsLife}},
    {453,
     {[](CEffect& e) {
        SetupStopSprite(e, 0);
        return true;
      },
      kLivesItsLife}},
    {604,
     {[](CEffect& e) {
        SetupStopSprite(e, 2);
        return true;
      },
      kLivesItsLife}},
    {228,
     {[](CEffect& e) {
        SetupThunderBolt(e, 0);
        return true;
      },
      kLivesItsLife}},
    {504,
     {[](CEffect& e) {
        SetupThunderBolt(e, 1);
        return true;
      },
      kLivesItsLife}},
    {629,
     {[](CEffect& e) {
        SetupThunderBolt(e, 3);
        return true;
      },
      kLivesItsLife}},
    {735,
     {[](CEffect& e) {
        SetupThunderBolt(e, 10);
        return true;
      },
      kLivesItsLife}},
    {736,
     {[](CEffect& e) {
        SetupThunderBolt(e, 11);
        return true;
      },
      kLivesItsLife}},
    {737,
     {[](CEffect& e) {
        SetupThunderBolt(e, 12);
        return true;
      },
      kLivesItsLife}},
    {738,
     {[](CEffect& e) {
        SetupThunderBolt(e, 13);
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> SpriteThrustSetupRows() { return kRows; }

// Spawns one sprite on frame 0; on later frames it only follows the owner. The launch offset is
// read as the point the thrust comes from, and it decides which of the four actions is shown.
void SetupSpriteThrust(CEffect& e, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // This name contains Korean letters and goes through EffectFileName, as the sprite paths do.
  if (kind == 0) PlaySoundAtEffect(e, EffectFileName("effect\\mon_토쿤반.wav"));
  CEffectPrimitive* p = e.SpawnPrimitive(kThrustKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = e.m_duration;
  p->m_element[0].active = 1;
  p->m_element[0].width = 0;
  p->m_element[0].aux[1] = e.m_launchOffset;
  const char* stem = nullptr;
  switch (kind) {
    case 0:
      stem = "이팩트\\토쿤반_";
      p->m_alpha = 200.0f;
      p->m_texFrameInterval = 2;
      p->m_scale = 2.5f;
      break;
    case 1:
      stem = "이팩트\\wink";
      break;
    case 2:
      stem = "이팩트\\fvoice";
      break;
    case 12:
      stem = "이팩트\\젠퀸토젤노엘티";
      break;
    case 13:
      stem = "이팩트\\젤벤바움";
      break;
    // An unknown kind leaves the stem null, so the primitive is still spawned but no sprite files
    // are set.
    default:
      break;
  }
  // Kind 0 has already set its own timing and scale and keeps its looping default. The other known
  // kinds share these values.
  if (kind != 0 && stem) {
    p->m_texFrameInterval = 6;
    p->m_scale = 1.0f;
    p->m_isLoop = false;
    p->m_flags |= kActColours;
  }
  if (stem) SetSpriteFiles(*p, stem);
  // From the source point through the effect, turned by the camera.
  const int d = ViewRelativeHeading(e.m_pos.x - e.m_launchOffset.x, e.m_pos.z - e.m_launchOffset.z);
  p->m_renderFlag = kLayeredActColours;
  p->SetAction(ThrustAction(d), 16, kActionOnce);
  p->ResetTrail();
  InactiveBeyondFirst(*p);
}

void SetupDemonstrationSprite(CEffect& e) {
  StandingPicture(e, 1.2f, 1.0f, 200.0f, "이팩트\\데몬스트레이션");
}

void SetupRingSprite(CEffect& e) { StandingPicture(e, 1.5f, 5.0f, 250.0f, "이팩트\\ring"); }

// Kind 2 is the cage, set at the effect's own height and played without looping; every other kind
// gets the looping sprite, lifted by 7. Both are spawned on frame 0.
void SetupStopSprite(CEffect& e, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  const bool cage = kind == 2;
  CEffectPrimitive* p = SpawnStanding(e, cage ? 0.0f : 7.0f);
  if (!p) return;
  p->m_renderFlag = kLayeredActColours;
  p->m_scale = 1.0f;
  p->m_element[0].flag[4] = 1;  // follows the effect
  if (cage) {
    p->m_alpha = 100.0f;
    SetSpriteFiles(*p, "이팩트\\cconfine");
    p->m_texFrameInterval = 12;
    p->m_isLoop = false;
    // Assigned, not combined, so flags the primitive already had are dropped. SetupSpriteThrust
    // adds its flag to them instead.
    p->m_flags = kHoldLastFrame;
  } else {
    p->m_alpha = 200.0f;
    SetSpriteFiles(*p, "이팩트\\스톱");
    p->m_texFrameInterval = 4;
    p->SetAction(0, 16, kActionLoop);
  }
  p->ResetTrail();
  InactiveBeyondFirst(*p);
}

// For these effects the launch offset's x is not a coordinate but the number of bolts, cut to a
// whole number and limited to five. Below 1 nothing is spawned.
void SetupThunderBolt(CEffect& e, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  const float launch = e.m_launchOffset.x;
  int n = static_cast<int>(launch);
  if (n > kMaxBolts) n = kMaxBolts;
  for (int i = 0; i < n; ++i) {
    CEffectPrimitive* p = e.SpawnPrimitive(kBoltKind, 0, 0, 0);
    // Bolts spawned before a failure stay.
    if (!p) return;
    p->m_renderFlag = kBoltRender;
    p->m_duration = e.m_duration;
    PrimElement& el = p->m_element[0];
    el.active = 1;
    // Drawn anew for each bolt, so that bolts created on the same frame differ.
    for (int k = 0; k <= 5; ++k) el.value[k] = static_cast<float>(RandomIn(0, 359));
    const auto fi = static_cast<float>(i);
    switch (kind) {
      case 1:
        el.value[6] = 72.0f * fi;
        el.value[7] = -14.0f;
        el.radius = 1.3f;
        el.value[10] = 1.0f;
        el.flag[0] = 0;
        break;
      case 3:
        // Up to five bolts share the circle evenly: 3 gives 0, 120 and 240 degrees. The loop runs
        // only when launch is at least 1, so the division cannot meet 0.
        el.value[6] = launch > 5.0f ? 72.0f * fi : 360.0f * fi / launch;
        el.value[7] = -15.0f;
        // A count above five widens bolts instead of adding more. For 8, the differences 8, 7 and
        // 6 give three bolts of radius 2, and the remaining two keep 1.
        el.radius = launch > 5.0f && launch - fi >= 6.0f ? 2.0f : 1.0f;
        el.value[10] = 0;
        el.flag[0] = 1;
        break;
      default:
        el.value[6] = 72.0f * fi;
        el.value[7] = -15.0f;
        el.radius = 2.0f;
        el.value[10] = 0;
        el.flag[0] = 0;
        if (kind > 9) {
          el.value[6] += static_cast<float>(RandomIn(0, 359));
          // One subtraction is enough, since the largest sum is 288 + 359 = 647, which becomes
          // 287. The turn is drawn per bolt, so kinds above 9 are not evenly spaced.
          if (el.value[6] >= 360.0f) el.value[6] -= 360.0f;
          // Kinds above 9 hand their own number on in the flag, where the other kinds store 0 or
          // 1.
          el.flag[0] = static_cast<uint8_t>(kind);
        }
        break;
    }
    el.value[8] = static_cast<float>(RandomIn(0, 359));
    el.alpha = 0;
    el.frame = 0;
    p->SetTextureSlots(1);
    p->LoadTexture(0, "effect\\thunder_center.bmp");
  }
}
