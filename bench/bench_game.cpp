// The game mode's cost of a typed line: classifying it and building its zone request.
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Setup() {
  static bool ready = [] {
    InitPacketLengthTable();
    InitMsgStringTable();
    InitChatCommandTable();
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", "Bench");
    return true;
  }();
  (void)ready;
}

// One typed line, parsed and run to its request; the request is recorded
// (not sent) so that the socket does not enter the measure. Lines differ so
// that the repeat rules never refuse them.
void TypedLine(benchmark::State& state, const char* base) {
  Setup();
  plat::ScriptedClock clock(100000);
  plat::SetClock(&clock);
  CGameMode mode;
  std::vector<std::vector<uint8_t>> requests;
  requests.reserve(4);
  CGameMode::SetRequestTrace(&requests);
  std::string line;
  int n = 0;
  for (auto _ : state) {
    line = base;
    line += std::to_string(n++ % 1000);
    clock.Advance(40000);  // outside every flood window
    mode.SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line.c_str()), 0);
    benchmark::DoNotOptimize(requests.data());
    requests.clear();
  }
  CGameMode::SetRequestTrace(nullptr);
  plat::SetClock(nullptr);
}

void BM_PublicChatLine(benchmark::State& state) { TypedLine(state, "hello everybody, line "); }
void BM_WhisperBlockCommand(benchmark::State& state) { TypedLine(state, "/ex Somebody"); }
void BM_BroadcastCommand(benchmark::State& state) { TypedLine(state, "/b news of the day "); }
void BM_UnknownWordLookup(benchmark::State& state) { TypedLine(state, "/zzzz"); }

}  // namespace

BENCHMARK(BM_PublicChatLine);
BENCHMARK(BM_WhisperBlockCommand);
BENCHMARK(BM_BroadcastCommand);
BENCHMARK(BM_UnknownWordLookup);
BENCHMARK_MAIN();
