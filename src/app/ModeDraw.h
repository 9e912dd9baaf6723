// Drawing services of the modes: textured rectangles and the fade-in and fade-out.
#pragma once

#include <cstdint>

#include "gfx/Renderer.h"

class CTexture;

// CMode::DrawImage: a rectangle turned by whole degrees about its centre.
int DrawImage(const ImageRect& rect, int angle, float oow, uint32_t color, CTexture* texture, float uLeft, float vTop,
              float uRight, float vBottom);

// The fade state a mode keeps; CMode forwards its DrawFade and FadeOut here.
class CModeFade {
 public:
  // Called by a mode that wants its picture to come into view.
  void RequestFadeIn() { m_fadeInRequest = true; }
  bool IsFadeInRequested() const { return m_fadeInRequest; }
  // Every frame after everything else is queued: a black box whose alpha
  // falls from 255 to 0 over 255 ms. Returns true when a fade-in started.
  bool DrawFade();
  // Blocks for 255 ms drawing the saved frame darkening to black.
  void FadeOut();

 private:
  bool m_fadeInRequest = false;
  uint32_t m_fadeStart = 0;
};
