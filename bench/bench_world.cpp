// World benchmarks: one frame of world step, camera and render lists on a large generated map with the
// camera moving, the driver's flush timed apart, and map load to the first frame.
#include "AllocationCounter.h"
#include "LargeMapFolder.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"
#include "res/Res.h"
#include "world/Ground.h"
#include "world/View.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMapCells = LargeMapFolder::kMapCells;
constexpr int kInstances = LargeMapFolder::kInstances;

// The map's folder and a hidden window with the renderer.
struct Fixture : LargeMapFolder {
  plat::NativeWindow* window = nullptr;

  Fixture() : LargeMapFolder("qel_bench_world") {
    window = plat::CreateHiddenGlWindow(800, 600);
    if (window && g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) == kD3dOk)
      g_renderer = g_3dDevice.CreateRenderer();
  }
};

Fixture* FixtureOrSkip(benchmark::State& state) {
  static Fixture fixture;
  if (g_renderer) return &fixture;
  state.SkipWithError("no device");
  return nullptr;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One frame as the game mode runs it with one logic tick: world step, water,
// camera, then the view culling the tree and queuing ground and models. The
// flush to the driver is timed apart and reported as the driver's share.
// With argument 0 the lists are dropped unflushed: the same CPU work without
// the (software) rasteriser, for profiling.
void BM_WorldFrame(benchmark::State& state) {
  const bool flush = state.range(0) != 0;
  if (!FixtureOrSkip(state)) return;
  CWorld world;
  CView view(&world);
  view.ResetCamera();
  if (!world.LoadMapAtCell("bench.rsw", kMapCells / 2, kMapCells / 2)) {
    state.SkipWithError("map did not load");
    return;
  }
  // Every model streamed in and filed before timing.
  while (world.IsLoadingModels() && world.GetModelCount() < static_cast<size_t>(kInstances)) {
    world.Process();
    usleep(1000);
  }
  world.Process();
  double driverMs = 0, submitMs = 0, draws = 0, models = 0, stepMs = 0, allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // The camera circles the centre, 300 units out, turning as it goes.
    const float t = static_cast<float>(frames) * 0.01f;
    view.SetFollowPosition({std::cos(t) * 300.0f, 0.0f, std::sin(t) * 300.0f});
    view.AddAngle(0.5f);
    // A new frame number, as the flip of the frame before gives it.
    ++g_renderer->m_frameCounter;
    const uint64_t allocationsBefore = g_allocations.load();
    const auto start = Clock::now();
    world.Process();
    if (world.GetGround()) world.GetGround()->ProcessWater();
    view.UpdateView();
    const auto stepped = Clock::now();
    g_renderer->Clear();
    view.Render();
    const auto built = Clock::now();
    allocations += static_cast<double>(g_allocations.load() - allocationsBefore);
    g_3dDevice.Gpu().ResetStats();
    if (flush) {
      g_renderer->DrawScene();
      g_3dDevice.Gpu().Finish();
    } else {
      g_renderer->ClearRenderLists();
    }
    const auto flushed = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(built - start).count());
    driverMs += Ms(flushed - built);
    submitMs += static_cast<double>(g_3dDevice.Gpu().Stats().submitNs) / 1e6;
    draws += static_cast<double>(g_3dDevice.Gpu().Stats().drawCalls);
    models += view.m_modelsDrawn;
    stepMs += Ms(stepped - start);
    ++frames;
  }
  world.ReleaseMap();
  CResMgr::GetInstance().UnloadAll();
  if (frames == 0) return;
  state.counters["step_ms"] = stepMs / frames;
  state.counters["flush_ms"] = driverMs / frames;
  state.counters["gl_submit_ms"] = submitMs / frames;
  state.counters["draw_calls"] = draws / frames;
  state.counters["models_drawn"] = models / frames;
  // Heap allocations of the step and the lists (the flush apart).
  state.counters["allocs"] = allocations / frames;
}
BENCHMARK(BM_WorldFrame)->ArgName("flush")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// From nothing loaded to the first drawn frame: files, ground with its light
// maps, attribute grid, the near models, the tree, one camera step and one
// flushed frame. The far models keep streaming on the thread afterwards.
void BM_MapLoadToFirstFrame(benchmark::State& state) {
  if (!FixtureOrSkip(state)) return;
  size_t nearModels = 0;
  double loadMs = 0, buildMs = 0, flushMs = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto world = std::make_unique<CWorld>();
    CView view(world.get());
    view.ResetCamera();
    if (!world->LoadMapAtCell("bench.rsw", kMapCells / 2, kMapCells / 2)) {
      state.SkipWithError("map did not load");
      break;
    }
    const auto loaded = Clock::now();
    view.SetFollowPosition(world->GetEntryPos());
    view.UpdateView();
    ++g_renderer->m_frameCounter;
    g_renderer->Clear();
    view.Render();
    const auto built = Clock::now();
    g_renderer->DrawScene();
    g_3dDevice.Gpu().Finish();
    const auto flushed = Clock::now();
    loadMs += Ms(loaded - start);
    buildMs += Ms(built - loaded);
    flushMs += Ms(flushed - built);
    ++rounds;
    state.PauseTiming();
    nearModels = world->GetModelCount();
    world->ReleaseMap();
    world.reset();
    CResMgr::GetInstance().UnloadAll();
    g_textureMgr.PurgeUnused();
    state.ResumeTiming();
  }
  state.counters["near_models"] = static_cast<double>(nearModels);
  if (rounds == 0) return;
  // The load itself, the first frame's lists, and the flush with the
  // driver's (and a software rasteriser's) share.
  state.counters["load_ms"] = loadMs / rounds;
  state.counters["lists_ms"] = buildMs / rounds;
  state.counters["flush_ms"] = flushMs / rounds;
}
BENCHMARK(BM_MapLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
