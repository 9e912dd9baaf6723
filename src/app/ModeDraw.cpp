// Drawing services of the modes: sprite frames, textured rectangles, the cursor frame and
// the fades.
#include "app/ModeDraw.h"

#include "gfx/3dDevice.h"
#include "gfx/3dMatrix.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteCache.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

#include <algorithm>

namespace {
// Queues sprite layers, textured rectangles and black boxes for the global renderer, and picks
// cursor frames from elapsed time. The two fades share m_fadeStart: DrawFade only adds a box to
// the frame being built, while FadeOut runs its own draw-and-flip loop until the time is up.
// CursorFrame keeps no state and hands a restart back through its out parameter.
constexpr uint32_t kFadeMs = 255;
}

int DrawImage(const ImageRect& rect, int angle, float oow, uint32_t color, CTexture* texture, float uLeft,
              float vTop, float uRight, float vBottom) {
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
  // One millisecond is one alpha step: 55 ms in, the box has alpha 200. The limit also keeps the
  // unsigned subtraction from wrapping.
  if (elapsed < kFadeMs)
    DrawColorBox(0, 0, static_cast<int>(g_3dDevice.m_width), static_cast<int>(g_3dDevice.m_height),
                 (255 - elapsed) << 24);
  return started;
}

void CModeFade::FadeOut(void (*overlay)()) {
  if (!g_renderer) return;
  m_fadeStart = plat::TimeMs();
  g_renderer->SaveBackBuffer();
  for (;;) {
    const uint32_t elapsed = plat::TimeMs() - m_fadeStart;
    if (elapsed >= kFadeMs) break;
    DrawColorBox(0, 0, static_cast<int>(g_3dDevice.m_width), static_cast<int>(g_3dDevice.m_height),
                 elapsed << 24);
    if (overlay) overlay();
    if (g_renderer->DrawScene()) g_renderer->Flip(true);
    // Puts the saved picture back so that the next, darker box covers the original image;
    // otherwise the boxes would pile up and the screen would blacken too soon.
    g_renderer->RestoreBackBuffer();
    plat::SleepMs(1);  // one frame step; a scripted clock moves with it
  }
}

// ---- Sprite frames

int DrawActFrame(float x, float y, const CActRes* act, const CSprRes* spr, int action, int frame, float scale,
                 float rot, uint32_t color) {
  if (!g_renderer || !act || !spr) return 0;
  const CMotion& motion = act->GetMotion(action, frame);
  int drawn = 0;
  for (const CSprClip& clip : motion.clips) {
    const SprImage* img = spr->GetImage(clip.sprKind, clip.sprIndex);
    if (!img) continue;
    SpriteUV uv;
    CTexture* texture = nullptr;
    if (clip.sprKind == CSprRes::kPalette) {
      texture = g_renderer->FindSpriteTexture(img, spr->m_pal, &uv);
      if (!texture) texture = g_renderer->AddSpriteTexture(img, spr->m_pal, &uv);
    } else {
      texture = GetRgbaSpriteTexture(img, &uv);
    }
    // A halfWidth of 1 doubles the width: 32 counts as 64, so with clip.x -32 and no scaling the
    // layer spans -32 to 31.
    const float dw = static_cast<float>(img->width * (1 + img->halfWidth));
    const float dh = static_cast<float>(img->height * (1 + img->halfHeight));
    float left = clip.x * scale * clip.zoomX, right = (clip.x + dw - 1) * scale * clip.zoomX;
    const float top = clip.y * scale * clip.zoomY, bottom = (clip.y + dh - 1) * scale * clip.zoomY;
    // Swapping the edges while the texture coordinates stay put flips the layer inside its own
    // rectangle.
    if (clip.mirror & 1) std::swap(left, right);
    RenderQuad* q = g_renderer->AllocQuad();
    q->texture = texture;
    q->SetQuad(x + 0.5f + left, y + 0.5f + top, x + 0.5f + right, y + 0.5f + bottom, 0.000001f, 0.999999f,
               color, uv.left, uv.top, uv.right, uv.bottom);
    // The corners turn about (x, y), not the layer's own centre, so the layers of a motion keep
    // their arrangement. The fraction of rot is dropped.
    if (rot != 0.0f) {
      const int a = static_cast<int>(rot);
      const float c = GetCos(a), s = GetSin(a);
      const float px[4] = {left, right, left, right}, py[4] = {top, top, bottom, bottom};
      for (int i = 0; i < 4; ++i) {
        q->quad[i].x = x + c * px[i] - s * py[i] + 0.5f;
        q->quad[i].y = y + s * px[i] + c * py[i] + 0.5f;
      }
    }
    g_renderer->AddPrimitive(q, kPrim2D | kPrimBlended);
    ++drawn;
  }
  return drawn;
}

// ---- Cursor

int CursorFrameDelay(int kind) {
  switch (kind) {
    case 5:
      return 20;
    case 7:
      return 10;
    case 9:
      return 1;
    case 10:
      return 6;
    case 11:
      return 3;
    default:
      return 4;
  }
}

int CursorFrame(int kind, uint32_t elapsedMs, int frameCount, int firstCount, bool primaryDown,
                bool* restart) {
  *restart = false;
  // Kind 7 has delay 10, so a frame lasts 240 ms and 500 ms gives 500 / 24 / 10 = step 2.
  const uint32_t step = elapsedMs / 24 / static_cast<uint32_t>(CursorFrameDelay(kind));
  // Both counts are divisors below, so a count of zero is taken as one frame.
  frameCount = std::max(frameCount, 1);
  firstCount = std::max(firstCount, 1);
  if (kind == 1 || ((kind == 2 || kind == 9) && primaryDown)) {
    const int loopCount = kind == 1 ? firstCount : frameCount;
    if (step >= static_cast<uint32_t>(frameCount)) return frameCount - 1;  // played once: hold the last frame
    return static_cast<int>(step % static_cast<uint32_t>(loopCount));
  }
  if (kind == 2 || kind == 9) {
    *restart = true;
    return 0;
  }
  return static_cast<int>(step % static_cast<uint32_t>(frameCount));
}
