// Map benchmarks: loading a large generated map through the resource manager, and attribute-grid height
// queries.
#include "MapWriter.h"
#include "ModelWriter.h"
#include "SampleMaps.h"
#include "platform/MessageBox.h"
#include "res/3dAttr.h"
#include "res/3dWorldRes.h"
#include "res/GndRes.h"
#include "res/Res.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace mw = mapwriter;

constexpr int kMapCells = 400;
constexpr int kInstances = 1000;
constexpr int kDistinctModels = 50;

// The generated map's files in a data folder of their own, which becomes
// the working folder for the run.
struct Fixture {
  std::string folder;
  size_t fileBytes = 0;

  Fixture() {
    char tmpl[] = "/tmp/qel_bench_map.XXXXXX";
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    const mw::MapSet map = mw::MakeLargeMap("bench", kMapCells, kInstances, kDistinctModels);
    Write("bench.rsw", mw::WriteRsw(map.rsw));
    Write("bench.gnd", mw::WriteGnd(map.gnd));
    Write("bench.gat", mw::WriteGat(map.gat));
    // The models the map places, so that a load finds every one.
    for (const auto& [name, bytes] : modelwriter::GeneratedModelFiles(kDistinctModels)) Write(name, bytes);
    if (chdir(folder.c_str()) != 0) std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
    static plat::ScriptedMessageBoxes boxes;
    plat::SetMessageBoxBackend(&boxes);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void Write(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::path(folder) / "data" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fileBytes += bytes.size();
  }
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
