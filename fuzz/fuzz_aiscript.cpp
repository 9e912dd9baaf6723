// Fuzzes the companion AI host with arbitrary scripts and mutations of the sample script: loads, runs, calls
// back.
#include "FakeAiWorld.h"
#include "FuzzSeed.h"
#include "SampleAi.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/AiHost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Writes each input to a script file, which a new host over a small fake world loads and runs
// twice for one companion. The path is relative, so the scratch folder has to be entered before
// the first check.
constexpr uint32_t kPlayer = 2000001, kHomun = 3000001;

// The script folder lives in a scratch working folder for the whole run.
void EnterScratchFolder() {
  static bool entered = false;
  if (entered) return;
  // mkdtemp fills in the X's in place, so this must be a writable array.
  char tmpl[] = "/tmp/qel_fuzz_ai.XXXXXX";
  if (mkdtemp(tmpl) && chdir(tmpl) == 0) mkdir("AI", 0755);
  entered = true;
}

void Check(const std::string& script) {
  // Static, so the pointer stays valid when a failed load returns early; time also carries on from
  // one input to the next.
  static plat::ScriptedClock clock(1000);
  plat::SetClock(&clock);
  FILE* file = std::fopen("AI/AI.lua", "wb");
  if (!file) return;
  std::fwrite(script.data(), 1, script.size(), file);
  std::fclose(file);
  g_session.m_accountId = kPlayer;
  g_session.m_homunId = static_cast<int32_t>(kHomun);
  qeltest::FakeAiWorld world;
  AiActorInfo self;
  self.cellX = 10;
  world.Add(kHomun, self);
  AiActorInfo monster;
  monster.job = 1002;
  monster.targetAid = kHomun;
  world.Add(4000001, monster);
  world.commands[kHomun].word[0] = 1;
  CAiHost host(0, &world);
  if (host.Load("./AI/AI.lua") != 0) return;
  for (int i = 0; i < 2; ++i) {
    // Moves time on before each run, so the two runs see times one period apart.
    clock.Advance(CAiHost::kRunPeriodMs);
    host.Run(kHomun);
  }
  plat::SetClock(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
  static const std::vector<std::string> seeds = {SampleCompanionScript(),
                                                 "function AI(id) Move(id, GetV(1, id)) end"};
  return FuzzReader(data, size, seeds, Check);
}
