// The cost of each effect id on its own: the id launched once on each of 100 actors at the same moment, on
// the generated sample data, stepped and emitted until every effect has ended (the endless ones are cut
// after kFrames). Each id runs twice, each frame counting the lesser of its two runs (its files loaded, so
// the figures are the routines' own; QEL_EFFECT_IDS_COLD=1 measures one run, loads and all), and its
// textures, sprites and resources are let go after it, so no id runs on another's. Per id: the CPU of the
// launches, the peak and mean CPU of one frame's step and emission after them, the allocations per frame
// after the launches and the heap left behind once all have ended and the resources are unloaded. Prints the
// 30 worst ids by peak frame and by allocations (all of them, sorted by peak, into the file named by
// QEL_EFFECT_ID_TABLE when set); QEL_EFFECT_IDS="first-last" limits the ids.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "effect/Effect.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"
#include "platform/Rand.h"
#include "res/Res.h"
#include "world/GameActor.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern int g_frameTicks;

namespace {

namespace fs = std::filesystem;

constexpr int kActors = 100;
constexpr int kFrames = 900;
constexpr float kDepth = 300.0f;

using benchsupport::ThreadCpuMs;

struct Device {
  plat::NativeWindow* window = nullptr;
  std::unique_ptr<CWorld> idleWorld;
  std::unique_ptr<CView> idleView;

  bool Open() {
    if (!benchsupport::OpenHiddenDevice(window)) return false;
    char dir[] = "/tmp/bench_effect_ids.XXXXXX";
    if (!mkdtemp(dir)) return false;
    const fs::path data = fs::path(dir) / "samples";
    if (!benchsupport::WriteSampleData(data.string()) || chdir(data.c_str()) != 0) return false;
    idleWorld = std::make_unique<CWorld>();
    idleView = std::make_unique<CView>(idleWorld.get());
    g_frameTicks = 1;
    g_isEffectOn = 1;
    return true;
  }
};

// Kept to the end of the process: the run ends without tearing the device down.
Device* TheDevice() {
  static Device* device = new Device;
  static bool ok = device->Open();
  if (!ok) std::fprintf(stderr, "bench_effect_ids: no GL window or no sample data\n");
  return ok ? device : nullptr;
}

struct IdCost {
  int id = 0;
  double launchMs = 0;
  double peakMs = 0;
  double meanMs = 0;
  int peakFrame = 0;
  int frames = 0;  // frames until the last effect ended (kFrames: cut)
  uint64_t launchAllocs = 0;
  uint64_t allocs = 0;  // over the frames after the launches
  long heapLeftKb = 0;

  double AllocsPerFrame() const { return frames > 1 ? static_cast<double>(allocs) / (frames - 1) : 0; }
};

// One run of the id: its figures, and each frame's CPU in `frameMs` (kFrames long).
IdCost Run(int id, std::vector<double>& frameMs) {
  IdCost cost;
  cost.id = id;
  CWorld world;
  CView view(&world);
  view.m_viewMatrix.MakeIdentity();
  SetScene(&world, &view);
  plat::SRand(1);
  std::vector<CGameActor*> actors;
  for (int i = 0; i < kActors; ++i) {
    auto* actor = new CGameActor;
    actor->m_pos = {static_cast<float>(i % 10) * 7.0f - 32, static_cast<float>(i / 10) * 5.0f - 22, kDepth};
    world.AddActor(actor);
    actors.push_back(actor);
  }
  frameMs.assign(kFrames, 0.0);
  double start = ThreadCpuMs();
  uint64_t before = g_allocations.load();
  for (CGameActor* actor : actors) actor->LaunchEffect(id, 0, 0, 0, 0);
  cost.launchMs = ThreadCpuMs() - start;
  cost.launchAllocs = g_allocations.load() - before;
  int frame = 0;
  for (; frame < kFrames && world.GetObjects().size() > static_cast<size_t>(kActors); ++frame) {
    start = ThreadCpuMs();
    before = g_allocations.load();
    world.Process();
    world.RenderObjects(view.m_viewMatrix);
    frameMs[static_cast<size_t>(frame)] = ThreadCpuMs() - start;
    if (frame > 0) cost.allocs += g_allocations.load() - before;
    g_renderer->ClearRenderLists();
  }
  cost.frames = frame;
  world.ClearAll();
  return cost;
}

// Everything the id loaded let go, so the next id starts from the same state.
void LetGo() {
  CResMgr::GetInstance().UnloadAll();
  g_textureMgr.PurgeUnused();
  g_renderer->PurgeSpriteCache();
}

// Warm: the id runs twice and each frame counts the lesser of its two runs (the first run's loads and the
// shared machine's stray stalls filtered out; the runs are alike, the generator seeded the same). Cold:
// one run.
IdCost Measure(int id, bool cold) {
  static std::vector<double> first, second;
  const size_t heapBefore = mallinfo2().uordblks;
  IdCost cost = Run(id, first);
  if (!cold) {
    cost = Run(id, second);
    for (size_t f = 0; f < first.size(); ++f) first[f] = std::min(first[f], second[f]);
  }
  LetGo();
  cost.heapLeftKb = (static_cast<long>(mallinfo2().uordblks) - static_cast<long>(heapBefore)) / 1024;
  double total = 0;
  for (int f = 0; f < cost.frames; ++f) {
    const double ms = first[static_cast<size_t>(f)];
    total += ms;
    if (ms > cost.peakMs) cost.peakMs = ms, cost.peakFrame = f;
  }
  cost.meanMs = cost.frames > 0 ? total / cost.frames : 0;
  return cost;
}

void PrintLine(std::FILE* out, const IdCost& c) {
  std::fprintf(out, "%4d %9.3f %6d %8.3f %8.3f %7d %11.1f %9llu %9ld\n", c.id, c.peakMs, c.peakFrame,
               c.meanMs, c.launchMs, c.frames, c.AllocsPerFrame(),
               static_cast<unsigned long long>(c.launchAllocs), c.heapLeftKb);
}

void PrintHeader(std::FILE* out) {
  std::fprintf(out,
               "  id   peak_ms  @frame  mean_ms launch_ms  frames allocs/frame launch_al heap_left_kb\n");
}

void BM_EachEffectIdOn100Actors(benchmark::State& state) {
  Device* device = TheDevice();
  if (!device) {
    state.SkipWithError("no device");
    return;
  }
  int first = 0, last = CEffect::kLastEffectId - 1;
  if (const char* range = std::getenv("QEL_EFFECT_IDS")) std::sscanf(range, "%d-%d", &first, &last);
  const bool cold = std::getenv("QEL_EFFECT_IDS_COLD") != nullptr;
  std::vector<IdCost> costs;
  for (auto _ : state) {
    costs.clear();
    for (int id = first; id <= last; ++id) costs.push_back(Measure(id, cold));
  }
  SetScene(device->idleWorld.get(), device->idleView.get());

  std::sort(costs.begin(), costs.end(), [](const IdCost& a, const IdCost& b) { return a.peakMs > b.peakMs; });
  if (const char* path = std::getenv("QEL_EFFECT_ID_TABLE"))
    if (std::FILE* out = std::fopen(path, "w")) {
      PrintHeader(out);
      for (const IdCost& c : costs) PrintLine(out, c);
      std::fclose(out);
    }
  const size_t shown = std::min<size_t>(30, costs.size());
  std::printf("The %zu ids with the highest peak frame (100 actors each):\n", shown);
  PrintHeader(stdout);
  for (size_t i = 0; i < shown; ++i) PrintLine(stdout, costs[i]);
  std::vector<IdCost> byAllocs = costs;
  std::sort(byAllocs.begin(), byAllocs.end(),
            [](const IdCost& a, const IdCost& b) { return a.AllocsPerFrame() > b.AllocsPerFrame(); });
  std::printf("The %zu ids with the most allocations per frame after the launches:\n", shown);
  PrintHeader(stdout);
  for (size_t i = 0; i < shown && byAllocs[i].allocs > 0; ++i) PrintLine(stdout, byAllocs[i]);

  size_t allocating = 0, leaving = 0;
  double sumPeak = 0;
  for (const IdCost& c : costs) {
    allocating += c.allocs > 0;
    leaving += c.heapLeftKb > 0;
    sumPeak += c.peakMs;
  }
  state.counters["ids"] = static_cast<double>(costs.size());
  state.counters["worst_peak_ms"] = costs.empty() ? 0 : costs.front().peakMs;
  state.counters["sum_peak_ms"] = sumPeak;
  state.counters["ids_allocating"] = static_cast<double>(allocating);
  state.counters["worst_allocs_per_frame"] = byAllocs.empty() ? 0 : byAllocs.front().AllocsPerFrame();
  state.counters["ids_leaving_heap"] = static_cast<double>(leaving);
}
BENCHMARK(BM_EachEffectIdOn100Actors)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
