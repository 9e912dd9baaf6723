// A hidden GL window with the device and the renderer for the UI tests that read back drawn pixels.
#pragma once

#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

struct HeadlessFrame {
  void Open(int width, int height) {
    window = plat::CreateHiddenGlWindow(width, height);
    ASSERT_NE(window, nullptr) << "no display for the GL window";
    ASSERT_EQ(g_3dDevice.Create(window, nullptr, kDeviceBackBuffer), kD3dOk);
    g_renderer = g_3dDevice.CreateRenderer();
  }
  void Close() {
    g_textureMgr.ReleaseAll();  // textures go before the device
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(window);
    window = nullptr;
  }
  // The frame pixel as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const {
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    uint32_t p = f ? f[static_cast<size_t>(y) * g_3dDevice.m_width + x] & 0xFFFFFF : 0xDEADBEEF;
    g_3dDevice.UnlockBackBuffer(false);
    return p;
  }
  plat::NativeWindow* window = nullptr;
};
