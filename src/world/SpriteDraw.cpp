// Sprite drawing: sprite quads, the body of a render object, its shadow and the effect modifiers.
#include "world/SpriteDraw.h"

#include "world/RenderObject.h"

void ScreenBox::Extend(const SpriteQuad& quad) {
  const float lo = quad.left < quad.right ? quad.left : quad.right;
  const float hi = quad.left < quad.right ? quad.right : quad.left;
  if (lo < minX) minX = lo;
  if (hi > maxX) maxX = hi;
  if (quad.top < minY) minY = quad.top;
  if (quad.bottom > maxY) maxY = quad.bottom;
}

void DrawSpriteQuad(const SpriteQuad&, const uint32_t*, uint32_t) {}
void CRenderObject::RenderBody(const C3dMatrix&, int) { m_isDrawn = 1; }
void CRenderObject::RenderMercenary(const C3dMatrix&, int) { m_isDrawn = 1; }
void CRenderObject::RenderShadow(const C3dMatrix&, float) {}
void CRenderObject::ScaleByEffect(float&) {}
void CRenderObject::SquashByEffect(float&, float&) const {}
float CRenderObject::GetSpinAngle(float angle) const { return angle; }
void CRenderObject::SpinOffset(int, int&, int&, int*, int*) const {}
int CRenderObject::GetBobOffset() { return 0; }
void CRenderObject::DrawEffectColorLayers(SpriteQuad, const uint32_t*) {}
