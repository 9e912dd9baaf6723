// Renderer frame cost on the headless GL device: 20,000 textured quads over 64 textures.
#include "AllocationCounter.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"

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
  plat::NativeWindow* window = nullptr;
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

void BM_RendererFlush(benchmark::State& state) {
  Scene& s = TheScene();
  if (!g_renderer) {
    state.SkipWithError("no device");
    return;
  }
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
  Scene& s = TheScene();
  if (!g_renderer) {
    state.SkipWithError("no device");
    return;
  }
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

}  // namespace

BENCHMARK_MAIN();
