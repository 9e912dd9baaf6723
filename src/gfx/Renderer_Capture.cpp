// Renderer: projection, picking ray, frame capture to BMP or JPEG, and the HUD overlays.
#include "app/ClientInfo.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "platform/Jpeg.h"
#include "platform/Rand.h"
#include "res/BitmapRes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Turns 3D points into screen positions and screen positions back into view rays, writes the back
// buffer to image files, and puts overlays on the frame. Both screenshot writers take their pixels
// from one shared capture step that also lays the stamp over them. DrawHudOverlays is the entry to
// the overlays: the hourly mark, which is drawn through QueueImage, the team score hook, and the
// row distortion, which keeps its progress in the screen effect globals.
int32_t g_screenEffectCount = 0;
uint8_t g_screenEffectKind = 0;
// Means different things by kind: the wave's start angle in degrees, 0 to 359, for kind 2, and a
// step running from 2 to 16 for the others.
int16_t g_screenEffectPhase = 0;
const int32_t* g_screenEffectOption = nullptr;
void (*g_hudTeamScores)(int width) = nullptr;

void CRenderer::ProjectVertex(const vector3d& p, const C3dMatrix& m, float* x, float* y,
                              float* oowOut) const {
  const float vx = p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41;
  const float vy = p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42;
  const float zv = p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43;
  // The depth must not be zero: nothing is clipped here before the division.
  const float oow = 1.0f / zv;
  *oowOut = oow;
  *x = vx * oow * m_focalX + static_cast<float>(m_centerX);
  *y = vy * m_focalY * oow + static_cast<float>(m_centerY);
}

void CRenderer::GetPickRay(float sx, float sy, const vector3d& origin, const C3dMatrix& m, ray3d* ray) const {
  const float hw = static_cast<float>(m_halfWidth), hh = static_cast<float>(m_halfHeight);
  const float a = sx / hw - 1.0f, b = 1.0f - sy / hh;
  // Undoes the projection at depth 1, taking the half sizes as the centre. On an 800 wide view, sx
  // = 600 gives a = 0.5 and h = 200 / m_focalX.
  const float h = a * hw / m_focalX;
  const float v = -(hh * b / m_focalY);
  // Multiplies (h, v, 1) by the rotation rows of m, so m must go from view to world here. The view
  // centre yields the third row itself; the translation row is not read, as the origin comes
  // separately.
  vector3d d{m.m21 * v + m.m11 * h + m.m31, m.m22 * v + m.m12 * h + m.m32, m.m23 * v + m.m13 * h + m.m33};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len > 0) d = {d.x / len, d.y / len, d.z / len};
  ray->origin = origin;
  ray->dir = d;
}

namespace {

// The frame as blue-green-red rows, top row first, with the stamp over its
// bottom-right corner; false when the frame cannot be read.
bool CaptureFrame(const CBitmapRes* stamp, int* width, int* height, std::vector<uint8_t>* bgr, int* pitch) {
  const int w = static_cast<int>(g_3dDevice.m_width), h = static_cast<int>(g_3dDevice.m_height);
  const uint32_t* frame = g_3dDevice.LockBackBuffer();
  if (!frame || w <= 0 || h <= 0) return false;
  // Rounds each row up to a multiple of 4 bytes, which BMP requires: 101 pixels take 303 bytes and
  // get 304.
  const int rowBytes = (w * 3 + 3) & ~3;
  bgr->assign(static_cast<size_t>(rowBytes) * h, 0);
  const int sw = stamp ? stamp->GetWidth() : 0, sh = stamp ? stamp->GetHeight() : 0;
  for (int y = 0; y < h; ++y) {
    uint8_t* out = bgr->data() + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      uint32_t p = frame[static_cast<size_t>(y) * w + x];
      // Stamp coordinates of this pixel: with a 800 wide frame and a 100 wide stamp, x = 700 is
      // stamp column 0. A stamp larger than the frame loses its left and top parts.
      const int tx = x - (w - sw), ty = y - (h - sh);
      if (stamp && tx >= 0 && ty >= 0 && tx < sw && ty < sh) {
        uint32_t s = stamp->GetPixel(tx, ty);
        // Magenta marks the stamp's transparent pixels; the top byte is ignored in the test.
        if ((s & 0xFFFFFF) != 0xFF00FF) p = s;
      }
      out[x * 3] = p & 255;
      out[x * 3 + 1] = (p >> 8) & 255;
      out[x * 3 + 2] = (p >> 16) & 255;
    }
  }
  g_3dDevice.UnlockBackBuffer(false);
  *width = w;
  *height = h;
  *pitch = rowBytes;
  return true;
}

void Put16(uint8_t* p, uint16_t v) { p[0] = v & 255, p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 255;
}

}  // namespace

int CRenderer::SaveScreenShotBmp(const char* path, const CBitmapRes* stamp) {
  int w = 0, h = 0, pitch = 0;
  std::vector<uint8_t> bgr;
  // Capturing comes before opening, so a failed capture neither creates nor empties the file.
  if (!path || !CaptureFrame(stamp, &w, &h, &bgr, &pitch)) return 0;
  std::FILE* f = std::fopen(plat::HostPath(path).c_str(), "wb");
  if (!f) return 0;
  const uint32_t imageSize = static_cast<uint32_t>(pitch) * h;
  uint8_t header[54] = {'B', 'M'};
  // The pixels follow 14 bytes of file header and 40 of info header. At 800 x 600 that is 54 +
  // 2400 * 600 = 1440054 bytes. Fields not set here stay zero.
  Put32(header + 2, 54 + imageSize);
  Put32(header + 10, 54);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<uint32_t>(w));
  Put32(header + 22, static_cast<uint32_t>(h));
  Put16(header + 26, 1);
  Put16(header + 28, 24);
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
  // A positive height in the header means bottom row first, so the captured rows are written in
  // reverse.
  for (int y = h - 1; y >= 0 && ok; --y)
    ok = std::fwrite(bgr.data() + static_cast<size_t>(y) * pitch, 1, static_cast<size_t>(pitch), f) ==
         static_cast<size_t>(pitch);
  // Closing comes first in the expression so that it happens even after a failed write, and its
  // result counts because it flushes buffered data.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

int CRenderer::SaveScreenShotJpg(const char* path, const CBitmapRes* stamp) {
  int w = 0, h = 0, pitch = 0;
  std::vector<uint8_t> bgr;
  if (!path || !CaptureFrame(stamp, &w, &h, &bgr, &pitch)) return 0;
  return plat::WriteJpegFile(plat::HostPath(path), w, h, bgr.data(), pitch) ? 1 : 0;
}

void QueueImage(const ImageRect& rect, int angle, float oow, uint32_t color, CTexture* texture, float uLeft,
                float vTop, float uRight, float vBottom) {
  if (!g_renderer) return;
  RenderQuad* q = g_renderer->AllocQuad();
  q->texture = texture;
  float su = 1, sv = 1;
  if (texture && texture->GetWidth() > 0 && texture->GetHeight() > 0) {
    // Texture coordinates are given relative to the image, which may fill only part of its
    // texture: a 200 wide image in a 256 wide texture turns uRight = 1 into 0.78125.
    su = static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth());
    sv = static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight());
  }
  q->SetQuad(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
             static_cast<float>(rect.bottom), RhwToZ(oow), oow, color, uLeft * su, vTop * sv, uRight * su,
             vBottom * sv);
  q->quad[0].specular = q->quad[1].specular = q->quad[2].specular = q->quad[3].specular = 0xFF000000u;
  if (angle != 0) {
    const float cx = (rect.left + rect.right) * 0.5f, cy = (rect.top + rect.bottom) * 0.5f;
    const float c = GetCos(angle), s = GetSin(angle);
    for (ScreenVertex& v : q->quad) {
      const float px = v.x - cx, py = v.y - cy;
      v.x = cx + c * px - s * py;
      v.y = cy + s * px + c * py;
    }
  }
  g_renderer->AddPrimitive(q, kPrim2D | kPrimBlended);
}

// State 1 fades in by one alpha step per call up to 220, state 2 fades out, and 0 is hidden. It
// starts only if a call falls in second 0 of the hour, and fading out begins from second 10.
void CRenderer::ApplyAgeMark() {
  const plat::LocalTime now = plat::GetLocalTime();
  if (now.minute == 0) {
    if (now.second == 0 && m_ageState == 0) {
      m_ageState = 1;
      m_ageAlpha = 0;
    } else if (now.second > 9 && m_ageState == 1) {
      m_ageState = 2;
    }
  }
  if (m_ageState == 0) return;
  if (m_ageState == 1) {
    if (m_ageAlpha < 220) ++m_ageAlpha;
  } else if (m_ageAlpha > 0 && --m_ageAlpha == 0) {
    m_ageState = 0;
  }
  CTexture* tex = g_textureMgr.GetTexture(plat::Cp949("유저인터페이스\\t_12세.tga"), false);
  ImageRect r{m_width - static_cast<int>(m_width * 0.23f) - 140, 0, m_width - 140,
              static_cast<int>(m_height * 0.3f)};
  QueueImage(r, 0, 0.0999f, static_cast<uint32_t>(m_ageAlpha) << 24 | 0xFFFFFFu, tex, 0, 0, 1, 1);
}

void CRenderer::ApplyDistortion() {
  // The rows move on the GPU: each frame row is told which row of the frame
  // it shows and how far moved, as copying rows from the bottom up through
  // one row buffer would leave them.
  const int w = m_width, h = m_height;
  if (w <= 0 || h <= 0 || !g_3dDevice.IsOpen()) return;
  std::vector<plat::GpuRowMove> moves(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) moves[static_cast<size_t>(y)].sourceRow = y;
  if (g_screenEffectKind == 2) {
    g_screenEffectPhase = static_cast<int16_t>(g_screenEffectPhase + 7);
    if (g_screenEffectPhase >= 360) g_screenEffectPhase = static_cast<int16_t>(g_screenEffectPhase - 360);
    int angle = g_screenEffectPhase;
    for (int y = h - 1; y >= 0; --y) {
      const int shift = static_cast<int>(w * GetSin(angle) * 0.01f);
      // Row 0 is moved only to the right, and shifts of a full width or more are dropped. A shift
      // of 5 covers columns 5 to w, one of -5 covers 0 to w - 5.
      if (shift != 0 && (y != 0 || shift > 0) && (shift < w && shift > -w)) {
        plat::GpuRowMove& m = moves[static_cast<size_t>(y)];
        m.shift = shift;
        m.from = shift > 0 ? shift : 0;
        m.to = shift > 0 ? w : w + shift;
      }
      angle += 2;
      if (angle >= 360) angle -= 360;
    }
  } else {
    if (g_screenEffectPhase < 2) g_screenEffectPhase = 2;
    // Phases 2, 4 up to 16 give periods 2, 4, 6, 8, 10, 8, 6, 4. The test for a positive period
    // below also covers a larger phase left by the wave.
    const int period = g_screenEffectPhase <= 10 ? g_screenEffectPhase : 20 - g_screenEffectPhase;
    int saved = h - 1;  // the row the buffer holds
    for (int y = h - 1; y >= 0; --y) {
      plat::GpuRowMove& m = moves[static_cast<size_t>(y)];
      // Rows at multiples of the period stay and become the source for the rows above them: with
      // period 4, rows 7, 6 and 5 take row 8.
      if (period > 0 && y % period == 0) {
        saved = y;
      } else if (g_screenEffectKind == 0) {
        m = {saved, 0, 0, w};
      } else if (g_screenEffectKind == 1) {
        // r x 16 bytes: four pixels of the 32-bit frame per step.
        const int r = plat::Rand() % 8, px = r * 4;
        if (px < w) m = {saved, px, px, w};
      }
    }
    g_screenEffectPhase = static_cast<int16_t>(g_screenEffectPhase + 2);
    if (g_screenEffectPhase > 16) {
      g_screenEffectPhase = 2;
      // One count lasts a whole run of phases. The wave branch does not lower the count, so it
      // does not end itself.
      if (g_screenEffectCount > 0) --g_screenEffectCount;
    }
  }
  // No length is passed, so the array must hold one entry for each frame row.
  g_3dDevice.Gpu().RemapRows(moves.data());
}

void CRenderer::DrawHudOverlays() {
  if (g_serviceType == 0) ApplyAgeMark();
  if (g_hudTeamScores) g_hudTeamScores(m_width);
  if (g_screenEffectOption && *g_screenEffectOption && g_screenEffectCount > 0) ApplyDistortion();
}
