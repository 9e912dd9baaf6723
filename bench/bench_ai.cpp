// AI host benchmark: one frame's script step of a homunculus and a mercenary among twenty monsters.
#include "FakeAiWorld.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "session/Session.h"
#include "world/AiHost.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The session, the fake world and the Run calls must all use these same ids.
constexpr uint32_t kPlayer = 2000001, kHomun = 3000001, kMerc = 3000002;

// A script of the usual shape: read the orders, look for an attacker among
// the actors, follow the owner.
constexpr const char* kScript = R"(
function AI(myid)
  local msg = GetMsg(myid)
  if msg[1] == 1 then Move(myid, msg[2], msg[3]) return end
  local owner = GetV(0, myid)
  local actors = GetActors()
  for i = 1, #actors do
    local id = actors[i]
    if id ~= myid and id ~= owner and IsMonster(id) == 1 then
      local target = GetV(5, id)
      local tx, ty = GetV(1, id)
      if target == myid or target == owner then Attack(myid, id) return end
    end
  end
  local x, y = GetV(1, myid)
  local ox, oy = GetV(1, owner)
  if math.abs(x - ox) + math.abs(y - oy) > 3 then MoveToOwner(myid) end
end
)";

void BM_AiStepTwoCompanions(benchmark::State& state) {
  char tmpl[] = "/tmp/qel_bench_ai.XXXXXX";
  const fs::path folder = mkdtemp(tmpl) ? tmpl : "/tmp";
  fs::create_directories(folder / "AI");
  // Both companions run the same script, each from its own file, so the two hosts do like work.
  std::ofstream(folder / "AI" / "AI.lua") << kScript;
  std::ofstream(folder / "AI" / "AI_M.lua") << kScript;
  const fs::path oldCwd = fs::current_path();
  // The scripts are loaded by paths starting with "./AI", so this must come before the loads.
  fs::current_path(folder);

  plat::ScriptedClock clock(1000);
  plat::SetClock(&clock);
  plat::ScriptedMessageBoxes boxes;
  plat::SetMessageBoxBackend(&boxes);
  g_session.m_accountId = kPlayer;
  g_session.m_homunId = static_cast<int32_t>(kHomun);
  g_session.m_mercId = static_cast<int32_t>(kMerc);

  qeltest::FakeAiWorld world;
  AiActorInfo companion;
  companion.cellX = 100;
  companion.cellY = 100;
  world.Add(kHomun, companion);
  world.Add(kMerc, companion);
  for (uint32_t i = 0; i < 20; ++i) {
    AiActorInfo monster;
    monster.job = 1002;
    // The monsters stand in a row from x = 90 to 109, ten cells above the companions' y of 100.
    monster.cellX = static_cast<int32_t>(90 + i);
    monster.cellY = 110;
    world.Add(4000000 + i, monster);
  }
  // One cell from both companions: the script's distance sum is 1, within its limit of 3, so
  // following the owner is not called for.
  world.player.cellX = 101;
  world.player.cellY = 100;
  CAiHost homun(0, &world), merc(1, &world);
  if (homun.Load("./AI/AI.lua") != 0 || merc.Load("./AI/AI_M.lua") != 0)
    state.SkipWithError("script load failed");

  for (auto _ : state) {
    // The scripted clock moves only when told to, so each iteration advances it by one full run
    // period, which both companions' runs then share.
    clock.Advance(CAiHost::kRunPeriodMs);
    benchmark::DoNotOptimize(homun.Run(kHomun));
    benchmark::DoNotOptimize(merc.Run(kMerc));
    // Emptied each time so that the requests of earlier iterations do not pile up and distort the
    // timing.
    world.requests.clear();
  }

  // The message boxes and the clock are locals registered by address, so both are unregistered
  // before the function returns.
  plat::SetMessageBoxBackend(nullptr);
  plat::SetClock(nullptr);
  // The old working folder is restored first, so the process is no longer inside the folder being
  // deleted.
  fs::current_path(oldCwd);
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_AiStepTwoCompanions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
