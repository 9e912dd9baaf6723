// Drawing services of the modes: textured rectangles and the fade-in and fade-out.
#include "app/ModeDraw.h"

#include "gfx/3dDevice.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"

namespace {
constexpr uint32_t kFadeMs = 255;
}

int DrawImage(const ImageRect& rect, int angle, float oow, uint32_t color, CTexture* texture, float uLeft, float vTop,
              float uRight, float vBottom) {
  if (!g_renderer) return 0;
  QueueImage(rect, angle, oow, color, texture, uLeft, vTop, uRight, vBottom);
  return 1;
}

bool CModeFade::DrawFade() {
  bool started = false;
  if (m_fadeInRequest) {
    m_fadeStart = plat::TimeMs();
    m_fadeInRequest = false;
    started = true;
  }
  const uint32_t elapsed = plat::TimeMs() - m_fadeStart;
  if (elapsed < kFadeMs)
    DrawColorBox(0, 0, static_cast<int>(g_3dDevice.m_width), static_cast<int>(g_3dDevice.m_height),
                 (255 - elapsed) << 24);
  return started;
}

void CModeFade::FadeOut() {
  if (!g_renderer) return;
  m_fadeStart = plat::TimeMs();
  g_renderer->SaveBackBuffer();
  for (;;) {
    const uint32_t elapsed = plat::TimeMs() - m_fadeStart;
    if (elapsed >= kFadeMs) break;
    DrawColorBox(0, 0, static_cast<int>(g_3dDevice.m_width), static_cast<int>(g_3dDevice.m_height), elapsed << 24);
    if (g_renderer->DrawScene()) g_renderer->Flip(true);
    g_renderer->RestoreBackBuffer();
    plat::SleepMs(1);  // one frame step; a scripted clock moves with it
  }
}
