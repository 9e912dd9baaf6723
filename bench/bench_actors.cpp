// Actor benchmarks: path searches on a large grid with scattered blocked cells, frames of 500 busy
// actors, and 200 dressed player characters drawn.
#include "AllocationCounter.h"
#include "CharacterArt.h"
#include "gfx/3dDevice.h"
#include "gfx/3dMatrix.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"
#include "res/Res.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/PathFinder.h"
#include "world/Pc.h"
#include "world/Scene.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kGrid = 400;

// Runs frame once per iteration and reports the heap allocations per frame.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame& frame) {
  uint64_t frames = 0, allocations = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    frame();
    allocations += g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
constexpr int kPaths = 1000;

// A 400 x 400 grid with 30 % of the cells blocked, and 1,000 start and goal
// pairs up to 30 cells apart on free cells, all from a fixed seed.
struct PathFixture {
  CPathFinder finder;
  std::vector<int> pairs;

  PathFixture() {
    std::mt19937 rng(1234);
    std::vector<uint8_t> walkable(kGrid * kGrid);
    for (auto& cell : walkable) cell = rng() % 100 < 30 ? 0 : 1;
    finder.SetGrid(kGrid, kGrid, walkable);
    auto freeCell = [&](int x, int y) { return finder.IsWalkable(x, y); };
    while (pairs.size() < kPaths * 4) {
      const int x0 = 30 + static_cast<int>(rng() % (kGrid - 60)),
                y0 = 30 + static_cast<int>(rng() % (kGrid - 60));
      const int x1 = x0 + static_cast<int>(rng() % 61) - 30, y1 = y0 + static_cast<int>(rng() % 61) - 30;
      if (!freeCell(x0, y0) || !freeCell(x1, y1) || (x0 == x1 && y0 == y1)) continue;
      pairs.insert(pairs.end(), {x0, y0, x1, y1});
    }
  }
};

void BM_FindPath1000(benchmark::State& state) {
  static PathFixture fixture;
  CPathInfo path;
  path.m_steps.reserve(CPathFinder::kMaxNodes);
  int found = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < fixture.pairs.size(); i += 4) {
      const int* p = &fixture.pairs[i];
      found += fixture.finder.FindPath(1000, p[0], p[1], 8, 8, p[2], p[3], 150, &path) ? 1 : 0;
    }
    benchmark::DoNotOptimize(path);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["us_per_path"] =
      benchmark::Counter(static_cast<double>(kPaths) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindPath1000)->Unit(benchmark::kMicrosecond);

// 500 monsters that walk back and forth and hit each other: one frame's
// logic step and draw calls, with the heap allocations per frame.
void BM_ActorFrame500(benchmark::State& state) {
  constexpr int kActors = 500;
  static CPathFinder& finder = g_pathFinder;
  finder.SetGrid(kGrid, kGrid, std::vector<uint8_t>(kGrid * kGrid, 1));
  plat::ScriptedClock clock(100000);
  plat::SetClock(&clock);
  g_isEffectOn = 0;  // effects are objects of their own, counted by their benchmarks
  CWorld world;
  SetScene(&world, nullptr);
  std::vector<CGameActor*> actors;
  for (int i = 0; i < kActors; ++i) {
    auto* actor = new CGameActor;
    world.AddActor(actor);
    const int32_t entry[27] = {1000 + i, 1002, 0, 20 + (i % 40) * 8, 20 + (i / 40) * 8, 0, 150};
    actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(entry), 0, 0);
    actors.push_back(actor);
  }
  C3dMatrix view;
  view.MakeIdentity();
  int turn = 0;
  auto frame = [&] {
    // A thirtieth of the actors get a new walk or attack each frame.
    for (int i = turn % 30; i < kActors; i += 30) {
      CGameActor* a = actors[static_cast<size_t>(i)];
      const int x = 20 + (i % 40) * 8, y = 20 + (i / 40) * 8;
      if ((turn / 30) % 2 == 0) {
        const int32_t move[7] = {static_cast<int32_t>(g_session.GetServerTime()),
                                 a->m_cellX,
                                 a->m_cellY,
                                 8,
                                 8,
                                 a->m_cellX == x ? x + 4 : x,
                                 y};
        a->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(move), 0, 0);
      } else {
        const int32_t hit[10] = {30, 0, 8, 1000 + (i + 1) % kActors, 0, 3, -1, -1, 432, 288};
        a->SendMsg(nullptr, AM_ACTION, reinterpret_cast<intptr_t>(hit), 0, 0);
      }
    }
    ++turn;
    clock.Advance(16);
    world.Process();
    world.RenderObjects(view);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm up every actor's path and queue
  TimeFrames(state, frame);
  world.ClearAll();
  SetScene(nullptr, nullptr);
  plat::SetClock(nullptr);
  finder.SetGrid(0, 0, {});
}
BENCHMARK(BM_ActorFrame500)->Unit(benchmark::kMicrosecond);

// 200 player characters with body, head, three headgears, weapon, glow and shield in the ready pose,
// spread over an 800 x 600 screen: the CPU time of queueing one frame's layers, with the allocations.
void BM_PcDraw200(benchmark::State& state) {
  constexpr int kPcs = 200;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_pc_" + std::to_string(std::random_device{}()));
  for (const loginart::ArtFile& f : loginart::CharacterFiles({0, 1})) {
    std::string path = f.path;
    for (char& c : path)
      if (c == '\\') c = '/';
    const fs::path file = dir / "data" / fs::u8path(path);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << f.bytes;
  }
  const fs::path oldDir = fs::current_path();
  fs::current_path(dir);
  plat::NativeWindow* window = plat::CreateHiddenGlWindow(800, 600);
  if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) {
    state.SkipWithError("no GL window");
    fs::current_path(oldDir);
    return;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  std::vector<std::unique_ptr<CPc>> pcs;
  for (int i = 0; i < kPcs; ++i) {
    auto pc = std::make_unique<CPc>();
    pc->SetAppearance(i % 2, (i / 2) % 2, i % 28, 2, 1, 2, 3, 1, 1 + i % 8, i % 5);
    pc->m_pos = {static_cast<float>((i % 20) * 30 - 285), static_cast<float>((i / 20) * 40 - 160), 0};
    pc->SetAction(32, 0, CRenderObject::kMotionLoop);
    pc->m_curAction = 32 + i % 8;
    pcs.push_back(std::move(pc));
  }
  C3dMatrix view;
  view.MakeIdentity();
  view.m43 = 600.0f;
  auto frame = [&] {
    g_renderer->ClearRenderLists();
    for (const auto& pc : pcs) pc->Render(view);
  };
  frame();  // warm-up: every image put into the sprite cache
  TimeFrames(state, frame);
  pcs.clear();
  g_renderer->ClearRenderLists();
  CResMgr::GetInstance().UnloadAll();
  g_textureMgr.ReleaseAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Destroy();
  plat::DestroyGlWindow(window);
  fs::current_path(oldDir);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_PcDraw200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
