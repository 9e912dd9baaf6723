// Cloud puffs rising from the owner, cloud and light swirls linking the owner to another actor, and the
// pese-telrig rise of thin light bands around a blinking owner.
#include "effect/catalogue/CloudPuffs.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "session/Session.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// Puffs and swirls spawn one primitive on frame 0 and leave a start point in aux[0] and an end
// point in aux[2] of its layers, while the rise spawns a new short-lived band on every even frame.
// The layers receive copies of e.m_pos, so FollowOwner has to run before they are filled. When a
// spawn fails the routine just returns, and the effect carries on without that primitive. The rows
// at the end of the unnamed namespace tie effect ids to these routines and choose the variant by a
// kind number.
constexpr int kBandKind = 16;
constexpr int kLinkKind = 38;
constexpr int kPuffKind = 66;
constexpr int kUpperPuffKind = 129;
constexpr int32_t kBlended = 5;
constexpr int32_t kBandLife = 50;

bool InTriple(uint8_t kind, uint8_t a, uint8_t b, uint8_t c) { return kind == a || kind == b || kind == c; }

// The swirl's look: 0 cloud, 4 the second cloud, 2 short light, 3 long light.
void SetupSwirl(CEffect& e, uint8_t look, const char* texture, int16_t alpha, float width) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kLinkKind, texture);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.alpha = alpha;
  el.radius = 0;
  el.width = width;
  el.value[4] = look;
  el.aux[0] = e.m_pos;
  el.value[0] = e.m_launchOffset.y;
  const float id = el.value[0];
  const CGameActor* linked = nullptr;
  const CWorld* world = GetSceneWorld();
  // An id of zero or below means that no actor was named, and without a world there is nobody to
  // look up.
  if (id > 0 && world) {
    const auto aid = static_cast<uint32_t>(TruncToInt(id));
    // The local player's own account id is answered by GetPlayer; other ids go through the actor
    // lookup.
    linked = aid == g_session.m_accountId ? world->GetPlayer() : world->GetActorByAid(aid);
  }
  if (linked)
    el.aux[2] = linked->m_pos;
  else
    el.active = 0;
}

// The owner blinks blue on even frames while it glows.
void BlinkOwner(CEffect& e, uint32_t bits, int red, int green, int blue) {
  // Odd frames put the colour back to white, which makes the tint flicker; the glow bit is set on
  // both.
  if (!e.m_owner) return;
  e.m_owner->m_effectState |= kEffGlow;
  if (e.m_frame % 2 == 0) {
    e.m_owner->m_effectState |= bits;
    e.m_owner->SetArgb(-1, red, green, blue);
  } else {
    e.m_owner->SetArgb(-1, 255, 255, 255);
  }
}

bool PuffCase(CEffect& e, uint8_t kind) {
  SetupCloudPuff(e, "effect\\cloud11.tga", kind);
  return true;
}

bool LightSwirlCase(CEffect& e, bool longer) {
  // The sound plays at the effect's position, so the owner has to be followed first; SetupSwirl
  // does that too, but too late for the sound.
  if (e.m_frame == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\살타 노미휼.wav"));
  }
  if (longer)
    SetupLongLightSwirl(e);
  else
    SetupLightSwirl(e);
  return true;
}

// The blink stops after frame 60, while the bands go on for as long as the effect is stepped.
bool RiseCase(CEffect& e, uint8_t kind) {
  if (e.m_frame <= 60) BlinkOwner(e, kEffAdditive, 155, 155, 255);
  SetupPeseTelrigRise(e, kind);
  return true;
}

// An id may appear once across all families: the setup table keeps the first row it meets and
// lists later ones as doubled. The void routines use the comma operator to hand back true.
constexpr EffectSetupRow kRows[] = {
    {232, {[](CEffect& e) { return SetupCloudSwirl(e, 0), true; }, kLivesItsLife}},
    {307, {[](CEffect& e) { return PuffCase(e, 0); }, kLivesItsLife}},
    {322, {[](CEffect& e) { return PuffCase(e, 1); }, kLivesItsLife}},
    {323, {[](CEffect& e) { return PuffCase(e, 2); }, kLivesItsLife}},
    {324, {[](CEffect& e) { return PuffCase(e, 10); }, kLivesItsLife}},
    {384, {[](CEffect& e) { return LightSwirlCase(e, false); }, kLivesItsLife}},
    {395, {[](CEffect& e) { return LightSwirlCase(e, true); }, kLivesItsLife}},
    {456, {[](CEffect& e) { return SetupPeseTelrigRise(e, 0), true; }, kLivesItsLife}},
    {581, {[](CEffect& e) { return PuffCase(e, 11); }, kLivesItsLife}},
    {719, {[](CEffect& e) { return PuffCase(e, 12); }, kLivesItsLife}},
    {777, {[](CEffect& e) { return RiseCase(e, 2); }, kLivesItsLife}},
    {779, {[](CEffect& e) { return RiseCase(e, 3); }, kLivesItsLife}},
    {819, {[](CEffect& e) { return SetupCloudSwirl(e, 2), true; }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> CloudPuffSetupRows() { return kRows; }

void SetupCloudPuff(CEffect& e, const char* texture, uint8_t kind) {
  // This return comes before FollowOwner, so later frames leave the effect's position alone,
  // unlike the swirls.
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnBlendedForLife(e, kPuffKind, texture);
  if (!p) return;
  const bool wide = kind == 1 || kind == 11;
  const bool thin = InTriple(kind, 2, 12, 13);
  const float d = kind == 10 ? 15.0f : 70.0f, h = kind == 10 ? 60.0f : 300.0f;
  // Up is negative y. Kind 10 ends 60 units up and 15 aside on x and z, the other kinds 300 up and
  // 70 aside.
  const vector3d end{e.m_pos.x - d, e.m_pos.y - h, e.m_pos.z - d};
  // From here on the launch offset holds an absolute end position, no longer the value given at
  // launch.
  e.m_launchOffset = end;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    el.active = 1;
    el.frame = 0;
    // Kinds 2, 12 and 13 start at alpha 30, kind 10 at 25, kind 11 at 0, and kinds 0 and 1 at 40.
    el.alpha = thin ? 30 : kind == 10 ? 25 : kind == 11 ? 0 : 40;
    el.radius = 0;
    if (i < 3) {
      // Starting widths of the first three puffs: 4, 6, 8 when wide; 1, 1.5, 2 when thin; 2, 3, 4
      // otherwise.
      el.width = wide ? 4 + 2 * fi : thin ? 1 + 0.5f * fi : 2 + fi;
    } else {
      // The last puff starts its clock later, at the first one's size.
      el.frame = 180;
      el.width = wide ? 4.0f : thin ? 1.0f : 2.0f;
    }
    // Keeps the starting width beside the current one.
    el.value[0] = el.width;
    el.angle = static_cast<int16_t>(25 * i);
    el.aux[0] = e.m_pos;
    el.aux[2] = end;
    el.flag[0] = kind;
  }
}

void SetupUpperPuff(CEffect& e, const char* texture, uint8_t kind) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnBlendedForLife(e, kUpperPuffKind, texture);
  if (!p) return;
  const vector3d end{e.m_pos.x, e.m_pos.y - 40, e.m_pos.z};
  e.m_launchOffset = end;
  // Three layers are filled here, not four as in SetupCloudPuff, with widths 3, 3.5 and 4 at
  // angles 0, 25 and 50.
  for (int i = 0; i < 3; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.alpha = 30;
    el.radius = 0;
    el.width = 3 + 0.5f * static_cast<float>(i);
    el.value[0] = el.width;
    el.angle = static_cast<int16_t>(25 * i);
    el.aux[0] = e.m_pos;
    el.aux[2] = end;
    el.flag[0] = kind;
  }
}

void SetupCloudSwirl(CEffect& e, uint8_t kind) {
  // The kind is not the look: kind 2 becomes look 4, because look 2 is the short light swirl.
  SetupSwirl(e, kind == 2 ? 4 : 0, "effect\\cloud11.tga", 45, 0.4f);
}

void SetupLightSwirl(CEffect& e) { SetupSwirl(e, 2, "effect\\alpha_center.tga", 0, 0.2f); }

void SetupLongLightSwirl(CEffect& e) { SetupSwirl(e, 3, "effect\\alpha_center.tga", 0, 0.7f); }

void SetupPeseTelrigRise(CEffect& e, uint8_t kind) {
  UpdateScreenAnchor(e);
  FollowOwner(e);
  if (e.m_frame == 0)
    PlaySoundAtEffect(e, kind == 3 ? EffectFileName("effect\\살타 노미휼.wav") : "effect\\EF_NemOmerete.wav");
  // A band every second frame with a life of 50 frames means about 25 alive at once.
  if (e.m_frame % 2 != 0) return;
  CEffectPrimitive* p = e.SpawnPrimitive(kBandKind, 0, 0, 0);
  if (!p) return;
  p->m_renderFlag = kBlended;
  p->m_duration = kBandLife;
  const int a = RandomIn(0, 359);
  const auto d = static_cast<float>(2 + RandomIn(0, 6));
  C3dMatrix& m = p->m_matrix;
  m.MakeYRotation(GetRadian(a));
  // Places the band 2 to 8 units out along the random heading, using the matrix's third row plus
  // its translation. This must be read before the matrix is rebuilt below, which drops the heading
  // and gives all bands the same orientation.
  p->m_anchorOffset = {d * m.m31 + m.m41, d * m.m32 + m.m42, d * m.m33 + m.m43};
  m.MakeXRotation(GetRadian(90));
  // Kinds 2 and 3 get speeds of 0.40 to 0.89 and widths of 4 to 13.9; the lower kinds get 0.20 to
  // 0.69 and 2 to 11.9.
  if (kind >= 2) {
    p->m_speed = static_cast<float>(40 + RandomIn(0, 49)) * 0.01f;
    p->m_widthSize = static_cast<float>(40 + RandomIn(0, 99)) * 0.1f;
    p->m_heightSize = 0.1f + static_cast<float>(RandomIn(0, 5)) * 0.05f;
  } else {
    p->m_speed = static_cast<float>(20 + RandomIn(0, 49)) * 0.01f;
    p->m_widthSize = static_cast<float>(20 + RandomIn(0, 99)) * 0.1f;
    p->m_heightSize = 0.1f + static_cast<float>(RandomIn(0, 3)) * 0.1f;
  }
  p->m_alpha = 0;
  p->m_maxAlpha = 60;
  // That is 3 a step, so 20 steps bring alpha to 60; the fade-out mark is frame 30, 20 before the
  // end.
  p->m_alphaSpeed = p->m_maxAlpha * 0.05f;
  p->m_fadeOutFrame = p->m_duration - 20;
  p->SetTextureSlots(1);
  p->LoadTexture(0, "effect\\ac_center2.tga");
}
