// The 3D device: opens the GPU frame on the main window, presents, clears and holds the capabilities.
#pragma once

#include "platform/GpuDevice.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

class CRenderer;
class CSurface;
class CDrawSurface;

// Result codes of the device (negative values are failures).
constexpr int32_t kD3dOk = 0;
constexpr int32_t kD3dErrFail = static_cast<int32_t>(0x82000000u);
constexpr int32_t kD3dErrCreateDevice = static_cast<int32_t>(0x82000004u);
constexpr int32_t kD3dErrStillReferenced = static_cast<int32_t>(0x8200000Bu);
constexpr int32_t kD3dErrNoFront = static_cast<int32_t>(0x8200000Eu);
constexpr int32_t kD3dErrInvalidArg = static_cast<int32_t>(0x80070057u);

// Creation flags.
constexpr uint32_t kDeviceFullScreen = 0x01;
constexpr uint32_t kDeviceBackBuffer = 0x02;

// The display mode asked for at start-up (width and height of the settings).
// The frame is always 32-bit at the display's own refresh rate.
struct DisplayModeDesc {
  uint32_t width = 0, height = 0;
};

class C3dDevice {
 public:
  C3dDevice() = default;
  ~C3dDevice();
  C3dDevice(const C3dDevice&) = delete;
  C3dDevice& operator=(const C3dDevice&) = delete;

  // nativeWindow: the system window made with an OpenGL context attribute.
  int32_t Create(plat::NativeWindow* nativeWindow, const DisplayModeDesc* mode, uint32_t flags);
  int32_t Destroy();
  CRenderer* CreateRenderer();
  void DestroyRenderer(CRenderer* renderer);

  int32_t Present(bool wait);
  int32_t Clear(uint32_t argb);
  int32_t ClearZ();
  int32_t RestoreSurfaces();
  void SaveBackBuffer();
  void RestoreBackBuffer();
  // A texture of that size when it fits the texture limits, else a plain
  // surface of the whole screen. The caller owns it.
  CSurface* CreateSurface(int width, int height);
  void UpdateFilterState();
  void FitTextureSize(uint32_t* width, uint32_t* height) const;
  static void ConvertPixels(uint32_t* dst, const uint8_t* src, int count);

  // The frame as 0xAARRGGBB words, top row first, width words a row; only
  // the rectangle asked for (the whole frame when no size is given) holds
  // the frame's pixels and is written back on unlock.
  uint32_t* LockBackBuffer(int x = 0, int y = 0, int width = -1, int height = -1);
  void UnlockBackBuffer(bool written);

  // Texture memory within the budget of the capabilities; no limit unless
  // the "TextureMemoryMB" capability sets one (tests imitate small cards).
  bool ReserveTextureMemory(size_t bytes);
  void ReleaseTextureMemory(size_t bytes);
  size_t GetTextureMemoryUsed() const { return m_textureMemoryUsed; }

  bool IsOpen() const { return m_gpu.IsOpen(); }
  plat::GpuDevice& Gpu() { return m_gpu; }
  bool HasVertexFog() const { return m_vertexFog; }
  bool HasMipRequest() const { return m_mipRequest; }

  // Read directly by the renderer, the window manager and the modes.
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  uint32_t m_isFullScreen = 0;
  // The frame format: always 32-bit ARGB here.
  static constexpr uint32_t m_bitCount = 32;
  static constexpr uint32_t m_redMask = 0x00FF0000, m_greenMask = 0x0000FF00, m_blueMask = 0x000000FF,
                            m_alphaMask = 0;
  static constexpr int32_t m_redShift = 16, m_redLoss = 0, m_greenShift = 8, m_greenLoss = 0, m_blueShift = 0,
                           m_blueLoss = 0, m_alphaShift = 24, m_alphaLoss = 8;
  uint32_t m_minTexWidth = 1, m_minTexHeight = 1, m_maxTexWidth = 2048, m_maxTexHeight = 2048;
  uint32_t m_maxTexAspectRatio = 0;

 private:
  void ReadCapabilities();

  plat::GpuDevice m_gpu;
  bool m_vertexFog = true;
  bool m_mipRequest = false;
  bool m_linearMipLinear = true;  // the device filters between mip levels
  uint32_t m_textureBlendStages = 2;
  size_t m_textureMemoryBudget = 0;
  size_t m_textureMemoryUsed = 0;
  std::mutex m_memoryLock;  // textures are made on the loading thread too
  int m_renderers = 0;
};

extern C3dDevice g_3dDevice;
// The sub-texel offset at which a texture drawn 1:1 lands exactly on pixels. The GPU device maps pixel
// centres itself (half-pixel offset), so a texel's centre is always half a texel in; nothing to measure.
constexpr float g_texelOffsetU = 0.5f;
constexpr float g_texelOffsetV = 0.5f;
extern uint8_t g_twoStageLightMap;

// Shows the desktop before a message box; nothing to do with a windowed GL frame.
void FlipToGdiSurface();
// A window's 2D surface, filled with the colour key. The caller owns it.
CDrawSurface* CreateDibSurface(int width, int height);

// Settings key of the device capabilities (tests imitate small cards with it).
constexpr const char* kDeviceCapsKey = "Software\\Brisken Soft\\Quelmora\\Device";
