// Partner link: an invisible point circling above its owner that, in every drawn frame while the link
// lasts, launches the partner's effect on the partner actor with the point's position.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessPartnerLink(CEffectPrimitive& prim);  // 151
void RenderPartnerLink(CEffectPrimitive& prim, const C3dMatrix& view);

// The effect id launched on the partner.
constexpr int kPartnerEffectId = 850;
