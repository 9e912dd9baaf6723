// The draw modifiers that effects set on their owner: scale, squash, spin, bob and additive colour layers.
#include "gfx/3dMatrix.h"
#include "world/RenderObject.h"
#include "world/SpriteDraw.h"

#include <cstdlib>

namespace {

// Turns effect flags, frame counters and levels on a render object into changes of its sprite:
// scale, edge positions, rotation, offsets and extra additive quads. Each modifier checks its own
// bits in m_effectState, and several read m_effectFrame as their time. They leave that state alone
// except for the bob, which advances its own angle and amplitude with every call.
float Sin(int degrees) { return GetSin(degrees); }
float Cos(int degrees) { return GetCos(degrees); }

// An additive copy of quad in colour, count times.
void DrawColorLayer(const SpriteQuad& quad, const uint32_t* palette, uint32_t color, int count) {
  SpriteQuad c = quad;
  c.color = color;
  for (int i = 0; i < count; ++i) DrawSpriteQuad(c, palette, kSpriteAdditive);
}

// The alpha of the blue and red layers at level b.
int LayerAlpha(int b) {
  // Rises to 150 at level 10, holds 160 up to 20, then falls from 150 at 21 to 5 at 50.
  if (b <= 10) return 15 * b;
  if (b <= 20) return 0xa0;
  return (51 - b) * 5;
}

}  // namespace

float EffectScaleFactor(const CRenderObject& o) {
  // Along a cosine curve: full size at level 0, half (shrink) or one and a half (grow) from level 45.
  float scale = 1.0f;
  if (o.m_effectState & kEffShrink) {
    // Level 30 gives 210 degrees, sine -0.5 and a scale of 0.625. The cut at 270 stops the curve
    // from swinging back.
    const int j = 90 + 4 * o.m_shrinkLevel;
    scale *= j >= 270 ? 0.5f : (Sin(j) + 1.0f) * 0.25f + 0.5f;
  }
  if (o.m_effectState & kEffGrow) {
    const int j = 90 + 4 * o.m_growLevel;
    scale *= j >= 270 ? 1.5f : 1.5f - (Sin(j) + 1.0f) * 0.25f;
  }
  return scale;
}

void CRenderObject::ScaleByEffect(float& scale) { scale *= EffectScaleFactor(*this); }

void CRenderObject::SquashByEffect(float& top, float& bottom) const {
  const int e = m_effectFrame;
  if (m_effectState & kEffHop) {
    float f = 0;
    // The hop peaks at 0.3 of the height on frame 18, holds to 20 and is back to 0 at 23. Both
    // edges move by the same lift, so the size is kept.
    if (e <= 18)
      f = Sin(5 * e) * 0.3f;
    else if (e <= 20)
      f = 0.3f;
    else if (e <= 23)
      f = static_cast<float>(23 - e) * 0.1f;
    const float lift = (bottom - top) * f;
    top -= lift;
    bottom -= lift;
  }
  if (m_effectState & kEffCrouch) {
    float f = 1.0f;
    if (e <= 3)
      f = static_cast<float>(100 - 20 * e) * 0.01f;
    else if (e <= 33)
      f = 0.4f - static_cast<float>(std::rand() % 6) * 0.01f;
    // Moving the top edge alone keeps the feet in place: at f = 0.4 a sprite 100 high loses 60
    // from its top.
    top += (bottom - top) * (1.0f - f);
  }
}

float CRenderObject::GetSpinAngle(float angle) const {
  if (!(m_effectState & kEffSpin)) return angle;
  const int e = m_effectFrame;
  if (e > 36) return 0;
  // One turn over 36 frames, slow at both ends: 0 at frame 0, 180 at frame 18, and 360 folded to 0
  // at frame 36.
  float a = 180.0f - Cos(5 * e) * 180.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

void CRenderObject::SpinOffset(int kind, int& x, int& y, int* outX, int* outY) const {
  if (!(m_effectState & kEffSpin) || kind == 0) return;
  const int g = static_cast<int>(GetSpinAngle(0));
  const float r = kind == 1 ? 40.0f : 10.0f;
  x = static_cast<int>(static_cast<float>(x) + Sin(g) * r);
  // No shift at 0 degrees; at 180 with radius 40, y grows by 80.
  y = static_cast<int>(static_cast<float>(y) - (Cos(g) * r - r));
  if (kind == 1) {
    if (outX) *outX = x;
    if (outY) *outY = y;
  }
}

int CRenderObject::GetBobOffset() {
  m_bobAngle = static_cast<uint16_t>((m_bobAngle + 2) % 360);
  // Starting from an even angle, one call in 15 lands on a multiple of 30, which slows the change
  // toward a target. The fade in the last branch below runs on each call instead.
  const bool step = m_bobAngle % 30 == 0;
  auto toward = [&](int target) {
    if (!step) return;
    if (m_bobAmplitude < target)
      ++m_bobAmplitude;
    else if (m_bobAmplitude > target)
      --m_bobAmplitude;
  };
  if (m_stateId == 0 || m_stateId == 1 || (m_effectState & kEffRedLayer))
    toward(20);
  else if (m_stateId == 6)
    toward(100);
  else if (m_bobAmplitude > 0)
    --m_bobAmplitude;
  const int pixels = static_cast<int>(
      EffectSizeUnit() * static_cast<float>(static_cast<int>(Sin(m_bobAngle) * 4.0f + m_bobAmplitude)));
  return pixels < 0 ? 0 : pixels;
}

void CRenderObject::DrawEffectColorLayers(SpriteQuad quad, const uint32_t* palette) {
  const int e = m_effectFrame;
  if ((m_effectState & kEffWhiteFlash) && e <= 11) {
    // Alpha climbs to 250 at frame 5, stays 255 for frames 6 to 8, then drops through 175 and 95
    // to 15 at frame 11.
    const int alpha = e <= 5 ? 50 * e : (e <= 8 ? 255 : (895 - 80 * e) & 0xff);
    DrawColorLayer(quad, palette, (static_cast<uint32_t>(alpha) << 24) | 0xffffffu, 1);
  }
  const int b = m_colorLayerLevel;
  if (b > 50) return;
  const uint32_t alpha = static_cast<uint32_t>(LayerAlpha(b) & 0xff) << 24;
  if (m_effectState & kEffBlueLayer) DrawColorLayer(quad, palette, alpha | 0x0505ffu, 2);
  if (m_effectState & kEffRedLayer) DrawColorLayer(quad, palette, alpha | 0xff0505u, 2);
}
