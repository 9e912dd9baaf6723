// Drawing services of the modes: sprite frames, textured rectangles, the cursor frame, the help balloon and
// the fades.
#pragma once

#include "gfx/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>

class CTexture;
class CActRes;
class CSprRes;
class CDibSurface;

// CMode::DrawActFrame: the layers of one motion of an action as 2D quads at
// (x, y), palette images through the sprite-texture cache. Returns the
// number of layers drawn.
int DrawActFrame(float x, float y, const CActRes* act, const CSprRes* spr, int action, int frame, float scale,
                 float rot, uint32_t color);

// Cursor frames advance every 24 ms times the kind's delay.
int CursorFrameDelay(int kind);
// The cursor frame after elapsedMs of animation. Kind 1 plays action 1 once
// and holds its last frame; kinds 2 and 9 do the same while the primary
// button is down and restart (restart set, frame 0) while it is up; other
// kinds loop. frameCount is the kind's action's motion count, firstCount
// that of action 1.
int CursorFrame(int kind, uint32_t elapsedMs, int frameCount, int firstCount, bool primaryDown,
                bool* restart);

// CMode::DrawImage: a rectangle turned by whole degrees about its centre.
int DrawImage(const ImageRect& rect, int angle, float oow, uint32_t color, CTexture* texture, float uLeft,
              float vTop, float uRight, float vBottom);

// The fade state a mode keeps; CMode forwards its DrawFade and FadeOut here.
class CModeFade {
 public:
  // Called by a mode that wants its picture to come into view.
  void RequestFadeIn() { m_fadeInRequest = true; }
  bool IsFadeInRequested() const { return m_fadeInRequest; }
  // Every frame after everything else is queued: a black box whose alpha
  // falls from 255 to 0 over 255 ms. Returns true when a fade-in started.
  bool DrawFade();
  // Blocks for 255 ms drawing the saved frame darkening to black; overlay
  // (when given) draws over the black box every step.
  void FadeOut(void (*overlay)() = nullptr);

 private:
  bool m_fadeInRequest = false;
  uint32_t m_fadeStart = 0;
};
