// The ".str" animation player of an effect: key frames of every layer stepped per logic frame, and each
// shown layer drawn as one textured screen quad over the owner.
#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/EffectHolder.h"
#include "world/Scene.h"
#include "world/View.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The clip's frame of reference: a 640 x 480 screen centred on the anchor.
constexpr float kClipCentreX = 320.0f, kClipCentreY = 240.0f;
// Every layer quad lies just in front of the scene.
constexpr float kLayerZ = 3.102122e-05f;
constexpr float kPi = 3.141592f;

enum TextureMode : int32_t {
  kTexStill = 0,
  kTexAdd = 1,
  kTexClamp = 2,
  kTexWrap = 3,
  kTexBackWrap = 4,
  kTexPingPong = 5
};

// The low 8 bits of a truncated channel value.
uint32_t Channel(float v) { return static_cast<uint32_t>(TruncToInt(v)) & 0xFFu; }

// The state's values that a delta key adds every frame: x to corner y 3.
constexpr size_t kDeltaFloats = 18;

float NextTextureIndex(const StrKey& key, float index, int32_t d, int32_t textures) {
  const float n = static_cast<float>(textures);
  switch (key.textureIndexMode) {
    case kTexAdd:
      return index + key.textureIndex;
    case kTexClamp:
      index += key.textureIndexStep;
      return index >= n ? n - 1 : index;
    case kTexWrap:
      index += key.textureIndexStep;
      if (index >= n && textures > 0) index -= n * static_cast<float>(TruncToInt(index / n));
      return index;
    case kTexBackWrap:
      index -= key.textureIndexStep;
      if (index < 0 && textures > 0) {
        // Added n as often as needed, in one step.
        index = std::fmod(index, n);
        if (index < 0) index += n;
      }
      return index;
    case kTexPingPong: {
      // Back and forth over textures 0 to n - 1; a layer of fewer than two
      // textures stays on its first.
      const int64_t m = textures - 1;
      if (m <= 0) return 0;
      const int64_t t = TruncToInt(index + static_cast<float>(d) * key.textureIndexStep);
      const int64_t q = t / m;
      return static_cast<float>(q % 2 != 0 ? m * (q + 1) - t : t - q * m);
    }
    default:
      return index;
  }
}

}  // namespace

void CEffect::SetAniClip(CStrRes* clip) {
  ReleaseAniClip();
  if (!clip) return;
  clip->Lock();
  m_aniRes = clip;
  m_aniLayerCount = std::clamp<int32_t>(clip->GetClipHeader().layerCount, 0, kMaxAniLayers);
  ReserveAniLayers(m_aniLayerCount);
  // The pictures of the drawn layers now, as the clip starts, rather than one by one mid-run as each layer
  // first shows.
  clip->LoadTextures(1);
  RewindLayers();
  std::fill_n(m_aniLayerShown, m_aniLayerCapacity, 0);
}

void CEffect::RewindLayers() {
  m_aniLayersDone = 0;
  m_aniLayersToFinish = LayersToFinish();
  std::fill_n(m_aniKeyIndex, m_aniLayerCapacity, 0);
}

void CEffect::RewindAniClip() {
  RewindLayers();
  m_frame = 0;
}

bool CEffect::UpdateAniClip(float dx, float dy, float dz) {
  if (!m_aniRes || m_aniLayersDone >= m_aniLayersToFinish) return false;
  const CView* view = GetSceneView();
  if (m_owner && view && g_renderer) {
    ScreenVertex anchor{};
    g_renderer->ProjectPoint(m_owner->m_pos, view->m_viewMatrix, &anchor);
    m_screenPos = {anchor.x + dx, anchor.y + dy, anchor.z + dz};
  }
  for (int i = 0; i < m_aniLayerCount; ++i) StepAniLayer(i);
  return true;
}

void CEffect::StepAniLayer(int i) {
  m_aniLayerShown[i] = 0;
  const StrLayer* layer = m_aniRes->GetLayer(i);
  const int32_t k = m_aniKeyIndex[i];
  if (!layer || k < 0 || k >= layer->keyCount) return;
  const int32_t d = m_frame - layer->KeyFrame(k);
  if (d < 0) return;  // not started yet
  int32_t applied = k;
  if (d > 0 && k < layer->keyCount - 1 && layer->KeyFrame(k + 1) == m_frame) {
    // The next key takes over in its own frame; the last key is applied
    // once and the layer is gone from the frame after.
    applied = k + 1;
    if (applied >= layer->keyCount - 1) {
      m_aniKeyIndex[i] = -1;
      ++m_aniLayersDone;
    } else {
      m_aniKeyIndex[i] = applied;
    }
  }
  // Only the key that applies is read whole, straight from the clip.
  const uint8_t* bytes = layer->Key(applied);
  StrKey& state = m_aniLayerState[i];
  int32_t kind;
  std::memcpy(&kind, bytes + offsetof(StrKey, kind), sizeof kind);
  if (kind == 0) {
    // An absolute key is the state itself: read straight from the clip into it.
    std::memcpy(&state.x, bytes + offsetof(StrKey, x), sizeof(StrKey) - offsetof(StrKey, x));
    // A key of the same frame after it takes over from the next frame.
    if (m_aniKeyIndex[i] != -1 && applied < layer->keyCount - 1 &&
        layer->KeyFrame(applied + 1) == layer->KeyFrame(applied))
      m_aniKeyIndex[i] = applied + 1;
  } else {
    StrKey key;
    std::memcpy(&key, bytes, sizeof key);
    float* s = &state.x;
    const float* add = &key.x;
    for (size_t f = 0; f < kDeltaFloats; ++f) s[f] += add[f];
    for (int c = 0; c < 4; ++c) state.color[c] += key.color[c];
    state.angle += key.angle;
    state.textureIndex = NextTextureIndex(key, state.textureIndex, d, layer->textureCount);
  }
  m_aniLayerShown[i] = 1;
}

void BuildAniClipQuad(const StrKey& s, const AniQuadPlace& place, ScreenVertex* out) {
  // Strip order: bottom left (corner 3), top left (0), bottom right (2), top right (1).
  enum { kBL = 0, kTL = 1, kBR = 2, kTR = 3 };
  float x[4], y[4], u[4], v[4];
  const float u0 = s.texLeft * place.uScale, u1 = (s.texLeft + s.texWidth) * place.uScale;
  const float v0 = s.texTop * place.vScale, v1 = (s.texTop + s.texHeight) * place.vScale;
  if (s.cornerX[0] < s.cornerX[1]) {
    x[kTL] = s.cornerX[0], x[kTR] = s.cornerX[1], x[kBL] = s.cornerX[3], x[kBR] = s.cornerX[2];
    u[kTL] = u[kBL] = u0, u[kTR] = u[kBR] = u1;
  } else {  // mirrored left to right
    x[kTL] = s.cornerX[1], x[kTR] = s.cornerX[0], x[kBL] = s.cornerX[2], x[kBR] = s.cornerX[3];
    u[kTL] = u[kBL] = u1, u[kTR] = u[kBR] = u0;
  }
  if (s.cornerY[1] < s.cornerY[2]) {
    y[kTL] = s.cornerY[0], y[kTR] = s.cornerY[1], y[kBR] = s.cornerY[2], y[kBL] = s.cornerY[3];
    v[kTL] = v[kTR] = v0, v[kBL] = v[kBR] = v1;
  } else {  // mirrored top to bottom
    y[kTL] = s.cornerY[3], y[kTR] = s.cornerY[2], y[kBR] = s.cornerY[1], y[kBL] = s.cornerY[0];
    v[kTL] = v[kTR] = v1, v[kBL] = v[kBR] = v0;
  }
  // The angle is in 1/1024 of a turn.
  const float a = s.angle * 360.0f / 1024.0f * kPi / 180.0f;
  const float cs = std::cos(a), sn = std::sin(a);
  const uint32_t color =
      Channel(s.color[3]) << 24 | Channel(s.color[0]) << 16 | Channel(s.color[1]) << 8 | Channel(s.color[2]);
  for (int i = 0; i < 4; ++i) {
    ScreenVertex& o = out[i];
    o.x = (x[i] * cs - y[i] * sn + (s.x - kClipCentreX)) * place.scale + place.anchorX;
    o.y = (y[i] * cs + x[i] * sn + (s.y - kClipCentreY)) * place.scale + place.anchorY;
    o.z = kLayerZ;
    o.oow = place.oow;
    o.color = color;
    o.specular = 0xFFFFFFFFu;
    o.tu = u[i];
    o.tv = v[i];
  }
}

void CEffect::RenderAniClipLayer(int layer, const StrKey& state, const C3dMatrix& view) {
  if (!g_renderer || !m_aniRes) return;
  AniQuadPlace place;
  float sx = 0, sy = 0;
  g_renderer->ProjectVertex(m_pos, view, &sx, &sy, &place.oow);
  place.scale = g_renderer->GetScreenScale(place.oow);
  place.anchorX = m_screenPos.x;
  place.anchorY = m_screenPos.y;
  const int32_t index = TruncToInt(state.textureIndex);
  CTexture* texture = m_aniRes->GetTexture(layer, index > 0 ? index : 0);
  // Surfaces are rounded up in size: the image covers part of them.
  if (texture && texture->GetWidth() > 0 && texture->GetHeight() > 0) {
    place.uScale = static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth());
    place.vScale = static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight());
  }
  RenderQuad* quad = g_renderer->AllocQuad();
  BuildAniClipQuad(state, place, quad->quad);
  quad->texture = texture;
  quad->srcBlend = static_cast<uint32_t>(state.srcBlend);
  quad->destBlend = static_cast<uint32_t>(state.destBlend);
  quad->blendKind = static_cast<uint32_t>(state.renderSetting);
  g_renderer->AddPrimitive(quad, kPrimBlended | kPrimCustomBlend);
}
