// Partner link: an invisible point circling above its owner that, in every drawn frame while the link
// lasts, launches the partner's effect on the partner actor with the point's position. Element 0: value[10]
// the partner's account id, aux[0].x the orbit radius, aux[1] the orbit point, radius the test quad's size.
#include "effect/primitives/PartnerLink.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

constexpr int kPartner = 10;
constexpr float kOrbitGrowth = 0.05f;
constexpr int kOrbitFrames = 60, kOrbitStep = 6;
constexpr float kOrbitHeight = -25;
constexpr int kLinkFrames = 300;
constexpr int kCornerAngles[4] = {45, 135, 225, 315};

CEffectHolder* FindPartner(float aid) {
  const CWorld* world = GetSceneWorld();
  if (!world) return nullptr;
  if (aid == static_cast<float>(g_session.m_accountId)) return world->GetPlayer();
  // An id outside the account range names nobody.
  if (!(aid >= 0.0f && aid < 4294967296.0f)) return nullptr;
  return world->GetActorByAid(static_cast<uint32_t>(aid));
}

}  // namespace

bool ProcessPartnerLink(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    e.aux[0].x += kOrbitGrowth;
    const int a = kOrbitStep * (((e.frame % kOrbitFrames) + kOrbitFrames) % kOrbitFrames);
    const auto r = static_cast<float>(TruncToInt(e.aux[0].x));
    e.aux[1] = {r * TableSin(a), kOrbitHeight, r * TableCos(a)};
  }
  return true;
}

void RenderPartnerLink(CEffectPrimitive& p, const C3dMatrix&) {
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    vector3d c[4];
    for (int i = 0; i < 4; ++i)
      c[i] = {e.radius * TableCos(kCornerAngles[i]), 0, e.radius * TableSin(kCornerAngles[i])};
    TurnToCamera(p, c, e.aux[1]);
    if (c[0].y > 0 || e.frame >= kLinkFrames) continue;
    CEffectHolder* partner = FindPartner(e.value[kPartner]);
    if (!partner) continue;
    CEffect* effect = partner->LaunchEffect(kPartnerEffectId, 0, 0, 0, 0);
    if (!effect) continue;
    const float point[3] = {e.aux[1].x, e.aux[1].y, e.aux[1].z};
    effect->SendMsg(nullptr, AM_EFFECT_SETVECTORS, reinterpret_cast<intptr_t>(point), 0, 0);
  }
}
