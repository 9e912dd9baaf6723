// Actor benchmarks: path searches on a large grid with scattered blocked cells.
#include "world/PathFinder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kGrid = 400;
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
      const int x0 = 30 + static_cast<int>(rng() % (kGrid - 60)), y0 = 30 + static_cast<int>(rng() % (kGrid - 60));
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
  state.counters["us_per_path"] = benchmark::Counter(
      static_cast<double>(kPaths) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindPath1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
