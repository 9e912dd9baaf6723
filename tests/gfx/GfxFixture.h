// Test fixture: a hidden GL window, the device and the renderer, with pixel read-back.
#pragma once

#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

// Gives each test its own hidden GL window, device and renderer, and reads the drawn frame back
// pixel by pixel. Open installs the message box recorder and the scripted clock, then creates the
// window, the device and the renderer, each needing the one before; Close undoes this in reverse.
// The device, the renderer and the texture manager are globals, so tests draw through them
// directly and depend on Close to leave them empty.
class GfxTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override { Open(kWidth, kHeight); }
  void TearDown() override { Close(); }

  void Open(int w, int h) {
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
    plat::SetClock(&clock);
    window = plat::CreateHiddenGlWindow(w, h);
    ASSERT_NE(window, nullptr) << "no display for the GL window";
    ASSERT_EQ(g_3dDevice.Create(window, nullptr, kDeviceBackBuffer), kD3dOk);
    g_renderer = g_3dDevice.CreateRenderer();
    ASSERT_NE(g_renderer, nullptr);
    g_isLightMap = 1;
  }

  void Close() {
    g_textureMgr.ReleaseAll();  // textures go before the device
    // The renderer may be null here, since TearDown also runs when an assertion in Open stopped
    // the setup early.
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(window);
    window = nullptr;
    plat::SetClock(nullptr);
    plat::SetMessageBoxBackend(nullptr);
  }

  // The frame pixel as 0xRRGGBB.
  uint32_t Pixel(int x, int y) {
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    // A successful read is masked to 24 bits, so the failure value, with its top byte set, can
    // never equal a real pixel.
    uint32_t p = f ? f[static_cast<size_t>(y) * g_3dDevice.m_width + x] & 0xFFFFFF : 0xDEADBEEF;
    g_3dDevice.UnlockBackBuffer(false);
    return p;
  }

  // A quad from the pool covering the rectangle, in strip order.
  RenderQuad* Quad(float l, float t, float r, float b, uint32_t color, float z = 0.5f, float oow = 0.5f) {
    RenderQuad* q = g_renderer->AllocQuad();
    q->texture = nullptr;
    q->SetQuad(l, t, r, b, z, oow, color, 0, 0, 1, 1);
    q->quad[0].specular = q->quad[1].specular = q->quad[2].specular = q->quad[3].specular = 0xFF000000u;
    return q;
  }

  plat::ScriptedClock clock{100000};
  plat::ScriptedMessageBoxes boxes;
  plat::NativeWindow* window = nullptr;
};

// Channel-wise comparison within a tolerance, for blended colours.
inline ::testing::AssertionResult ColorNear(uint32_t got, uint32_t want, int tol = 3) {
  for (int s = 0; s < 24; s += 8) {
    // Channels are compared as signed ints so that the difference can go negative. With a
    // tolerance of 3, 0x7F matches 0x82 but not 0x83; the top byte is ignored.
    int a = static_cast<int>((got >> s) & 255), b = static_cast<int>((want >> s) & 255);
    if (a - b > tol || b - a > tol) {
      char text[64];
      std::snprintf(text, sizeof text, "got 0x%06X want 0x%06X", got, want);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}
