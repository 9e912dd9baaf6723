// The 3D device: opens the GPU frame on the main window, presents, clears and holds the capabilities.
#include "gfx/3dDevice.h"

#include "app/ErrorMsg.h"
#include "app/RegistrySettings.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <cstdio>
#include <string>

// Defined together so that the textures go before the device at exit.
C3dDevice g_3dDevice;
CTexture g_defaultTexture;
CTextureMgr g_textureMgr;
int g_textureDetailDivisor = 1;
// CreateRenderer overwrites this from the blend stage capability.
uint8_t g_twoStageLightMap = 1;

namespace {
// The query's result is ignored: v starts as the fallback and is returned as the query leaves it.
uint32_t CapValue(const char* name, uint32_t fallback) {
  uint32_t v = fallback;
  plat::Settings().QueryDword(kDeviceCapsKey, name, v);
  return v;
}
}  // namespace

C3dDevice::~C3dDevice() { m_gpu.Close(); }

// Runs again on Create, CreateRenderer and UpdateFilterState, so changed settings are picked up
// then and the limits may differ between calls.
void C3dDevice::ReadCapabilities() {
  m_minTexWidth = CapValue("MinTextureWidth", 1);
  m_minTexHeight = CapValue("MinTextureHeight", 1);
  m_maxTexWidth = CapValue("MaxTextureWidth", 2048);
  m_maxTexHeight = CapValue("MaxTextureHeight", 2048);
  m_maxTexAspectRatio = CapValue("MaxTextureAspectRatio", 0);
  m_textureBlendStages = CapValue("TextureBlendStages", 2);
  m_vertexFog = CapValue("VertexFog", 1) != 0;
  m_linearMipLinear = CapValue("LinearMipLinear", 1) != 0;
  // A texture memory limit exists only where a test imitates a small card.
  m_textureMemoryBudget = static_cast<size_t>(CapValue("TextureMemoryMB", 0)) << 20;
  // Minimums are raised to 1 before the maximums are compared with them, giving 1 <= min <= max.
  // FitTextureSize relies on this to avoid dividing by zero. A minimum of 64 with a maximum of 32
  // yields 64 for both.
  if (m_minTexWidth == 0) m_minTexWidth = 1;
  if (m_minTexHeight == 0) m_minTexHeight = 1;
  if (m_maxTexWidth < m_minTexWidth) m_maxTexWidth = m_minTexWidth;
  if (m_maxTexHeight < m_minTexHeight) m_maxTexHeight = m_minTexHeight;
}

int32_t C3dDevice::Create(plat::NativeWindow* nativeWindow, const DisplayModeDesc* mode, uint32_t flags) {
  // A mode is required only for full screen; a windowed device takes its size from the window.
  if (!nativeWindow || ((flags & kDeviceFullScreen) && !mode)) return kD3dErrInvalidArg;
  m_isFullScreen = flags & kDeviceFullScreen;
  int w = 0, h = 0;
  if (m_isFullScreen) {
    plat::SetGlWindowFullScreen(nativeWindow, true);
    w = static_cast<int>(mode->width);
    h = static_cast<int>(mode->height);
  } else {
    plat::GetGlWindowSize(nativeWindow, &w, &h);
  }
  if (w <= 0 || h <= 0) return kD3dErrInvalidArg;
  ReadCapabilities();
  std::string error;
  if (!m_gpu.Open(nativeWindow, w, h, &error)) {
    plat::LogError("3D device: %s", error.c_str());
    return kD3dErrCreateDevice;
  }
  // The size is recorded only once the GPU is open, so a failed Open leaves the former values.
  m_width = static_cast<uint32_t>(w);
  m_height = static_cast<uint32_t>(h);
  m_textureMemoryUsed = 0;
  return kD3dOk;
}

int32_t C3dDevice::Destroy() {
  m_gpu.Close();
  m_width = m_height = 0;
  // The GPU is closed in either case; the code only reports that renderers are still alive.
  return m_renderers > 0 ? kD3dErrStillReferenced : kD3dOk;
}

CRenderer* C3dDevice::CreateRenderer() {
  if (!IsOpen()) return nullptr;
  // The frame is always 32-bit here, so the format checks pass.
  ReadCapabilities();
  // Needs the capabilities just read: two light map stages require at least two blend stages.
  g_twoStageLightMap = m_textureBlendStages >= 2 ? 1 : 0;
  UpdateFilterState();
  CRenderer* r = new CRenderer();
  r->SetSize(static_cast<int>(m_width), static_cast<int>(m_height));
  // Counted for Destroy; renderers must go back through DestroyRenderer to keep the count right.
  ++m_renderers;
  return r;
}

void C3dDevice::DestroyRenderer(CRenderer* renderer) {
  if (!renderer) return;
  delete renderer;
  --m_renderers;
}

int32_t C3dDevice::Present(bool wait) {
  if (!IsOpen()) return kD3dErrNoFront;
  m_gpu.Present(wait);
  return kD3dOk;
}

int32_t C3dDevice::Clear(uint32_t argb) {
  m_gpu.Clear(argb, true, true);
  return kD3dOk;
}

int32_t C3dDevice::ClearZ() {
  m_gpu.Clear(0, false, true);
  return kD3dOk;
}

int32_t C3dDevice::RestoreSurfaces() {
  DebugTrace("HRESULT C3dDevice::RestoreSurfaces()\n");
  return kD3dOk;  // a GL frame is never lost
}

void C3dDevice::SaveBackBuffer() { m_gpu.SaveFrame(); }
void C3dDevice::RestoreBackBuffer() { m_gpu.RestoreFrame(); }

uint32_t* C3dDevice::LockBackBuffer(int x, int y, int width, int height) {
  return m_gpu.LockFrame(x, y, width, height);
}
void C3dDevice::UnlockBackBuffer(bool written) { m_gpu.UnlockFrame(written); }

CSurface* C3dDevice::CreateSurface(int width, int height) {
  // Signs are tested before the casts, which would turn -1 into 4294967295.
  if (width > 0 && height > 0 && m_maxTexWidth >= static_cast<uint32_t>(width) &&
      m_maxTexHeight >= static_cast<uint32_t>(height))
    return CreateTexture(width, height, 0, nullptr);
  return new CSurface(static_cast<int>(m_width), static_cast<int>(m_height));
}

void C3dDevice::UpdateFilterState() {
  ReadCapabilities();
  // Needs both the user's setting and a device that can filter between mip levels.
  m_mipRequest = g_registry.trilinearFilter != 0 && m_linearMipLinear;
}

void C3dDevice::FitTextureSize(uint32_t* width, uint32_t* height) const {
  auto fit = [](uint32_t v, uint32_t lo, uint32_t hi) {
    // Rounds up to a power of two, then clamps: 300 becomes 512, or 256 if that is the maximum.
    // The loop stops at 0x80000000 because one more shift would give 0 and never end.
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    if (p < lo) p = lo;
    if (p > hi) p = hi;
    return p;
  };
  *width = fit(*width, m_minTexWidth, m_maxTexWidth);
  *height = fit(*height, m_minTexHeight, m_maxTexHeight);
  // Zero means no ratio limit. Otherwise the shorter side grows: 1024x64 with a limit of 8 has
  // ratio 16 and becomes 1024x128.
  uint32_t r = m_maxTexAspectRatio;
  if (r != 0) {
    if (*width / *height > r) *height = *width / r;
    if (*height / *width > r) *width = *height / r;
  }
}

// Packs four-byte RGBA pixels into 1-5-5-5 values, one per 32-bit word, ignoring the source alpha.
// 255, 128, 0 becomes 0xFE00.
void C3dDevice::ConvertPixels(uint32_t* dst, const uint8_t* src, int count) {
  for (int i = 0; i < count; ++i, src += 4) {
    uint8_t r = src[0], g = src[1], b = src[2];
    // Near-magenta counts as the colour key and gets a value with the top bit clear; all other
    // pixels have it set.
    if (r >= 254 && g <= 3 && b >= 254)
      dst[i] = 0x0421;
    else
      dst[i] = 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
  }
}

bool C3dDevice::ReserveTextureMemory(size_t bytes) {
  std::lock_guard lock(m_memoryLock);
  // Without a budget the bytes are still counted, so later releases balance.
  if (m_textureMemoryBudget == 0) {
    m_textureMemoryUsed += bytes;
    return true;
  }
  // The first test keeps the subtraction from wrapping. With a budget of 64 MB and 60 in use, a
  // request for 8 fails because 60 exceeds 56.
  if (bytes > m_textureMemoryBudget || m_textureMemoryUsed > m_textureMemoryBudget - bytes) return false;
  m_textureMemoryUsed += bytes;
  return true;
}

void C3dDevice::ReleaseTextureMemory(size_t bytes) {
  std::lock_guard lock(m_memoryLock);
  // Stops at zero: Create resets the counter, so a texture from before may release more than is
  // now counted.
  m_textureMemoryUsed = bytes > m_textureMemoryUsed ? 0 : m_textureMemoryUsed - bytes;
}

void FlipToGdiSurface() {}

CDrawSurface* CreateDibSurface(int width, int height) {
  CDibSurface* s = new CDibSurface(width, height);
  // Opaque magenta, the colour that ConvertPixels treats as the key.
  s->Fill(nullptr, 0xFFFF00FFu);
  return s;
}
