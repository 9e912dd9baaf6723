// Sprite quads: the one operation that queues a sprite image as a textured screen quad.
#pragma once

#include <cstdint>

class C3dMatrix;
class CRenderObject;
struct CSprClip;
struct SprImage;
struct vector3d;

// Render flags of DrawSpriteQuad: the renderer's list flags.
constexpr uint32_t kSpriteOpaque = 0x101;
constexpr uint32_t kSpriteBlended = 0x1;
constexpr uint32_t kSpriteAdditive = 0x5;
constexpr uint32_t kSpriteShiftedCopy = 0x201;

struct SpriteQuad {
  float top = 0, left = 0, bottom = 0, right = 0;  // screen pixels; left > right mirrors the image
  float bottomOow = 0, topOow = 0;                 // 1/z of the bottom and top edges
  uint32_t color = 0xffffffffu;                    // ARGB
  float angle = 0;                                 // degrees about the centre
  const SprImage* image = nullptr;
};

// Queues one quad on the renderer; palette is the sprite's 256 entries (palette images only).
void DrawSpriteQuad(const SpriteQuad& quad, const uint32_t* palette, uint32_t flags);

// Where an object stands on screen: projected anchor, view depth and screen pixels per sprite pixel.
struct SpriteAnchor {
  float sx = 0, sy = 0, zv = 0, s = 0;
};

// Projects p; false behind the eye, where no sprite is drawn. Needs the renderer.
bool ProjectSpriteAnchor(const C3dMatrix& view, const vector3d& p, SpriteAnchor& a);
// The screen edges of one clip's image at k screen pixels per sprite pixel,
// the clip moved by (ox, oy) sprite pixels; false when it lies wholly off screen.
bool SpriteClipEdges(const CSprClip& clip, const SprImage& img, float k, float ox, float oy,
                     const SpriteAnchor& a, bool mirror, SpriteQuad& q);
// The size unit of effect layers: 400 over the distance the camera moves to.
float EffectSizeUnit();
// The size factor of the owner's shrink (0x10) and grow (0x400) draw modes: 1.0 when neither is on.
float EffectScaleFactor(const CRenderObject& object);
