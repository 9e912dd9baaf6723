// Sprite frames through the sprite-texture cache: 500 different actor frames queued per frame after warm-up.
#include "AllocationCounter.h"
#include "app/ModeDraw.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "platform/GpuDevice.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kFrames = 500;

struct Actors {
  plat::NativeWindow* window = nullptr;
  CSprRes spr;
  CActRes act;

  // Returns false before g_renderer is assigned if the window or device fails, which is why the
  // benchmark tests g_renderer.
  bool Open() {
    window = plat::CreateHiddenGlWindow(800, 600);
    if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) return false;
    g_renderer = g_3dDevice.CreateRenderer();
    for (int i = 1; i < 256; ++i) spr.m_pal[i] = 0x8000u | static_cast<uint32_t>(i * 0x0421);
    // Actor-sized frames of a few common sizes, each a different image.
    static const int kSizes[4][2] = {{40, 80}, {30, 60}, {60, 100}, {24, 30}};
    act.m_actions.resize(1);
    for (int i = 0; i < kFrames; ++i) {
      SprImage img;
      img.width = static_cast<int16_t>(kSizes[i % 4][0]);
      img.height = static_cast<int16_t>(kSizes[i % 4][1]);
      std::vector<uint8_t> pixels(static_cast<size_t>(img.width) * img.height);
      // Every seventh pixel is 0 and the rest cycle through 1 to 200, within the palette entries
      // set above. In frame 3, pixel 8 gets 1 + 11 = 12.
      for (size_t p = 0; p < pixels.size(); ++p)
        pixels[p] = (p % 7 == 0) ? 0 : static_cast<uint8_t>(1 + (i + p) % 200);
      EncodeZeroRun(pixels.data(), pixels.size(), img.data);
      spr.m_sprites[0].push_back(std::move(img));
      CMotion m;
      m.clips.resize(1);
      // Motion i has a single clip that shows sprite i, so drawing motions 0 to 499 asks for each
      // of the 500 sprites once.
      m.clips[0].sprIndex = i;
      // The offsets are minus half the width and minus the full height: -20 and -80 for a 40 by 80
      // frame.
      m.clips[0].x = -kSizes[i % 4][0] / 2;
      m.clips[0].y = -kSizes[i % 4][1];
      act.m_actions[0].push_back(std::move(m));
    }
    return true;
  }
  // Spreads the positions over x 20 to 779 and y 100 to 579, inside the 800 by 600 window. Frame
  // 30 lands at 370, 250.
  void QueueFrame() {
    for (int i = 0; i < kFrames; ++i)
      DrawActFrame(static_cast<float>((i * 37) % 760 + 20), static_cast<float>((i * 53) % 480 + 100), &act,
                   &spr, 0, i, 1.0f, 0.0f, 0xFFFFFFFF);
  }
};

Actors& TheActors() {
  static Actors actors;
  // Also static, so Open runs once and a failure is not retried.
  static bool ok = actors.Open();
  if (!ok) std::fprintf(stderr, "bench_sprite: no GL window\n");
  return actors;
}

void BM_SpriteFramesThroughCache(benchmark::State& state) {
  Actors& a = TheActors();
  if (!g_renderer) {
    state.SkipWithError("no device");
    return;
  }
  a.QueueFrame();  // warm-up: every frame put into its cell
  g_renderer->ClearRenderLists();
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    a.QueueFrame();
    // Empties the lists without drawing them, so they do not grow from one iteration to the next
    // and the figures cover queueing and clearing, not the draw.
    g_renderer->ClearRenderLists();
    allocs += g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_SpriteFramesThroughCache)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
