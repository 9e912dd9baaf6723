// Renderer frame cost on the headless GL device: 20,000 textured quads over 64 textures.
#include "AllocationCounter.h"
#include "app/RegistrySettings.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/SpriteCache.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"
#include "res/SprRes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kQuads = 20000;
constexpr int kTextures = 64;

struct Scene {
  void* window = nullptr;
  std::vector<std::unique_ptr<CTexture>> textures;
  std::vector<ScreenVertex> raw;  // the same vertices, grouped per texture, for the baseline

  bool Open() {
    window = plat::CreateHiddenGlWindow(800, 600);
    if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) return false;
    g_renderer = g_3dDevice.CreateRenderer();
    std::vector<uint32_t> px(64 * 64);
    for (int t = 0; t < kTextures; ++t) {
      for (auto& p : px) p = 0xFF000000u | static_cast<uint32_t>(t * 0x030507);
      textures.emplace_back(CreateTextureFromPixels(64, 64, px.data(), 0, false));
    }
    return true;
  }
  void Close() {
    textures.clear();
    g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(window);
  }
  static void Corners(int i, float* x, float* y) {
    *x = static_cast<float>((i * 37) % 780);
    *y = static_cast<float>((i * 53) % 580);
  }
  // Four lists: opaque, alpha, additive and 2D, a quarter each.
  void QueueFrame() {
    for (int i = 0; i < kQuads; ++i) {
      float x, y;
      Corners(i, &x, &y);
      RenderQuad* q = g_renderer->AllocQuad();
      q->texture = textures[static_cast<size_t>(i % kTextures)].get();
      const float oow = 0.01f + (i % 97) * 0.001f;
      q->SetQuad(x, y, x + 16, y + 16, 0.5f, oow, 0xFFFFFFFF, 0, 0, 1, 1);
      static const uint32_t kFlags[4] = {0, 0x1, 0x3, 0x201};
      g_renderer->AddPrimitive(q, kFlags[i % 4]);
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  static bool ok = scene.Open();
  if (!ok) std::fprintf(stderr, "bench_gfx: no GL window\n");
  return scene;
}

// The scene, or null with the benchmark skipped when there is no device.
Scene* SceneOrSkip(benchmark::State& state) {
  Scene& s = TheScene();
  if (g_renderer) return &s;
  state.SkipWithError("no device");
  return nullptr;
}

void BM_RendererFlush(benchmark::State& state) {
  Scene* scene = SceneOrSkip(state);
  if (!scene) return;
  Scene& s = *scene;
  s.QueueFrame();  // warm the pools and lists
  g_renderer->DrawScene();
  uint64_t allocs = 0, draws = 0, binds = 0, frames = 0, glNs = 0;
  for (auto _ : state) {
    g_3dDevice.Gpu().ResetStats();
    uint64_t before = g_allocations.load();
    g_renderer->ClearEx(true);
    s.QueueFrame();
    g_renderer->DrawScene();
    allocs += g_allocations.load() - before;
    draws += g_3dDevice.Gpu().Stats().drawCalls;
    binds += g_3dDevice.Gpu().Stats().textureBinds;
    glNs += g_3dDevice.Gpu().Stats().submitNs;
    ++frames;
  }
  // Time inside GL (driver) calls of the submit; the rest is our code.
  state.counters["gl_submit_ms"] = static_cast<double>(glNs) / frames / 1e6;
  state.counters["draw_calls"] = static_cast<double>(draws) / frames;
  state.counters["texture_binds"] = static_cast<double>(binds) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
}
BENCHMARK(BM_RendererFlush)->Unit(benchmark::kMillisecond);

void BM_RawDrawBaseline(benchmark::State& state) {
  Scene* scene = SceneOrSkip(state);
  if (!scene) return;
  Scene& s = *scene;
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  // The same quads as triangle lists, grouped by texture: one upload and
  // one draw call per texture.
  std::vector<std::vector<ScreenVertex>> perTexture(kTextures);
  for (int i = 0; i < kQuads; ++i) {
    float x, y;
    Scene::Corners(i, &x, &y);
    const float xs[6] = {x, x + 16, x, x, x + 16, x + 16}, ys[6] = {y, y, y + 16, y + 16, y, y + 16};
    for (int k = 0; k < 6; ++k)
      perTexture[static_cast<size_t>(i % kTextures)].push_back(
          ScreenVertex{xs[k], ys[k], 0.5f, 0.5f, 0xFFFFFFFF, 0xFF000000, 0, 0});
  }
  std::vector<unsigned> ids;
  for (auto& t : s.textures) ids.push_back(t->PrepareForDraw());
  plat::GpuState st;
  uint64_t draws = 0, frames = 0;
  for (auto _ : state) {
    gpu.ResetStats();
    gpu.Clear(0xFF000000, true, true);
    for (int t = 0; t < kTextures; ++t) {
      gpu.SetState(st);
      gpu.SetTexture(0, ids[static_cast<size_t>(t)]);
      auto& v = perTexture[static_cast<size_t>(t)];
      gpu.Draw(plat::kPrimTriangleList, v.data(), static_cast<int>(v.size()), sizeof(ScreenVertex), nullptr,
               0);
      gpu.FlushBatch();
    }
    draws += gpu.Stats().drawCalls;
    ++frames;
  }
  state.counters["draw_calls"] = static_cast<double>(draws) / frames;
}
BENCHMARK(BM_RawDrawBaseline)->Unit(benchmark::kMillisecond);

// Sprite-cache churn: every frame new 32 x 32 images (500, or a few) take
// stale cells and the pages they landed in are made ready for drawing.
void BM_SpriteCacheChurn(benchmark::State& state) {
  if (!SceneOrSkip(state)) return;
  const int kCells = static_cast<int>(state.range(0));
  plat::ScriptedClock clock(100000);
  plat::SetClock(&clock);
  std::vector<SprImage> images(2 * static_cast<size_t>(kCells));
  for (size_t i = 0; i < images.size(); ++i) {
    images[i].width = images[i].height = 32;
    images[i].data.assign(32 * 32, static_cast<uint8_t>(1 + i % 200));
  }
  std::vector<uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = 0x8000u | static_cast<uint32_t>(i * 97);
  g_renderer->ClearSpriteCache();
  int set = 0;
  for (auto _ : state) {
    clock.Advance(CSpriteCache::kCellIdleMs + 1);  // every cell is stale again
    std::vector<CTexture*> pages;
    for (int i = 0; i < kCells; ++i) {
      SpriteUV uv;
      CTexture* t =
          g_renderer->AddSpriteTexture(&images[static_cast<size_t>(set * kCells + i)], palette.data(), &uv);
      if (pages.empty() || pages.back() != t) pages.push_back(t);
    }
    for (CTexture* t : pages) t->PrepareForDraw();
    g_3dDevice.Gpu().Finish();
    set ^= 1;
  }
  g_renderer->ClearSpriteCache();
  plat::SetClock(nullptr);
}
BENCHMARK(BM_SpriteCacheChurn)->Arg(500)->Arg(8)->Unit(benchmark::kMillisecond);

// One frame of the screen distortion (kind 1) on the 800 x 600 frame.
void BM_DistortionFrame(benchmark::State& state) {
  if (!SceneOrSkip(state)) return;
  int32_t effectOn = 1;
  g_screenEffectOption = &effectOn;
  g_screenEffectKind = 1;
  for (auto _ : state) {
    g_screenEffectCount = 1;
    g_renderer->ClearEx(true);  // a drawn frame, as after the scene
    g_renderer->DrawHudOverlays();
    g_3dDevice.Gpu().Finish();
  }
  g_screenEffectCount = 0;
  g_screenEffectOption = nullptr;
}
BENCHMARK(BM_DistortionFrame)->Unit(benchmark::kMillisecond);

// A 256 x 256 texture written and uploaded, with its mip levels (argument 1,
// trilinear on) or without (0).
void BM_TextureUploadWithMips(benchmark::State& state) {
  if (!SceneOrSkip(state)) return;
  g_registry.trilinearFilter = static_cast<uint32_t>(state.range(0));
  g_3dDevice.UpdateFilterState();
  std::vector<uint32_t> px(256 * 256);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  CTexture t;
  t.Create(256, 256, 0);
  for (auto _ : state) {
    t.Update(0, 0, 256, 256, px.data(), false, 0);
    t.PrepareForDraw();
    g_3dDevice.Gpu().Finish();
  }
  g_registry.trilinearFilter = 0;
  g_3dDevice.UpdateFilterState();
}
BENCHMARK(BM_TextureUploadWithMips)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
