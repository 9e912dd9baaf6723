// CPU use of the idle login screen: processor time per second of wall time at 60 frames per second.
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "net/LoginMode.h"
#include "platform/Events.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

// Processor time of the whole process.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One iteration is one second of the login mode's frames (headless: no
// window, no events). The counter "cpu_share" is the fraction of one core
// used; the target is below 0.05.
void BM_LoginModeIdle(benchmark::State& state) {
  plat::ScriptedEvents noEvents;
  plat::SetEventSource(&noEvents);
  SetFrameRate(60);
  CLoginMode login;
  login.OnInit("login.rsw");
  double cpu = 0, wall = 0;
  long frames = 0;
  for (auto _ : state) {
    double c0 = CpuSeconds(), w0 = WallSeconds();
    while (WallSeconds() - w0 < 1.0) {
      login.OnUpdate();
      ++frames;
    }
    cpu += CpuSeconds() - c0;
    wall += WallSeconds() - w0;
  }
  state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
  state.counters["frames_per_second"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
  plat::SetEventSource(nullptr);
}
BENCHMARK(BM_LoginModeIdle)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
