// Map benchmarks: loading a large generated map through the resource manager, and attribute-grid height
// queries.
#include "LargeMapFolder.h"
#include "res/3dAttr.h"
#include "res/3dWorldRes.h"
#include "res/GndRes.h"
#include "res/Res.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Fixture : LargeMapFolder {
  Fixture() : LargeMapFolder("qel_bench_map") {}
};

Fixture& F() {
  static Fixture fixture;
  return fixture;
}

// World, ground and attribute grid by name, as the world loads a map; the
// files sit in the page cache after the first round.
void BM_MapLoad(benchmark::State& state) {
  Fixture& f = F();
  CResMgr& mgr = CResMgr::GetInstance();
  size_t models = 0;
  for (auto _ : state) {
    auto* world = static_cast<C3dWorldRes*>(mgr.Get("bench.rsw"));
    auto* ground = world ? static_cast<CGndRes*>(mgr.Get(world->GetGroundName().c_str())) : nullptr;
    auto* attr = world ? static_cast<C3dAttr*>(mgr.Get(world->GetAttrName().c_str())) : nullptr;
    if (!world || !ground || !attr) {
      state.SkipWithError("map did not load");
      break;
    }
    models = world->GetModels().size();
    state.PauseTiming();
    mgr.UnloadAll();
    state.ResumeTiming();
  }
  state.counters["instances"] = static_cast<double>(models);
  state.counters["file_MB"] = static_cast<double>(f.fileBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

// One million height queries per iteration at positions spread over a
// square of the given side in world units around the map's centre: the
// whole map (every query a likely cache miss) and the area a frame's actors
// and effects stand in.
void BM_AttrHeightQueries(benchmark::State& state) {
  F();
  auto* attr = static_cast<C3dAttr*>(CResMgr::GetInstance().Get("bench.gat"));
  if (!attr) {
    state.SkipWithError("grid did not load");
    return;
  }
  const float side = state.range(0) > 0 ? static_cast<float>(state.range(0))
                                        : static_cast<float>(attr->m_width * attr->GetCellSize());
  // The positions are made before timing, so only the queries count.
  std::vector<std::pair<float, float>> positions(1000000);
  uint32_t seed = 1;
  for (auto& [x, z] : positions) {
    seed = seed * 1664525u + 1013904223u;
    x = (static_cast<float>(seed >> 16) * (1.0f / 65536.0f) - 0.5f) * side;
    z = (static_cast<float>(seed & 0xFFFF) * (1.0f / 65536.0f) - 0.5f) * side;
  }
  for (auto _ : state) {
    float sum = 0.0f;
    for (const auto& [x, z] : positions) sum += attr->GetHeight(x, z);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000000);
}
BENCHMARK(BM_AttrHeightQueries)->Arg(0)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
