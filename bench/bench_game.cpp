// The game mode's cost of a typed line: classifying it and building its zone request; of an inventory list
// packet of the largest size, read and applied to the session.
#include "ZoneItems.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "session/ItemTable.h"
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

// A list packet of 65,535 bytes at most, as many entries as fit, each an item of its own index; applied
// over the same list each time (a list replaces its kind of items).
template <typename Encode>
std::vector<uint8_t> LargestList(size_t entrySize, uint8_t type, Encode encode) {
  std::vector<testserver::ZoneItem> items((65535 - 4) / entrySize);
  for (size_t i = 0; i < items.size(); ++i) {
    testserver::ZoneItem& item = items[i];
    item.index = static_cast<uint16_t>(2 + i);
    item.itemId = static_cast<uint16_t>(500 + i % 2000);
    item.type = type;
    item.count = static_cast<int16_t>(1 + i % 30000);
    item.wearMask = type == 4 ? 2 : 0;
    item.cards[0] = 4001;
  }
  return encode(items);
}

// Through the game mode's dispatch, as the packet loop hands it on.
void ListPacket(benchmark::State& state, uint16_t id, size_t entrySize, bool equipment) {
  Setup();
  LoadItemTables();
  CGameMode mode;
  const std::vector<uint8_t> packet =
      LargestList(entrySize, equipment ? 4 : 0, [&](const std::vector<testserver::ZoneItem>& items) {
        return equipment ? testserver::reply::EquipmentList(id, items)
                         : testserver::reply::StackableList(id, items);
      });
  mode.DispatchPacket(packet.data(), packet.size());
  for (auto _ : state) {
    mode.DispatchPacket(packet.data(), packet.size());
    benchmark::DoNotOptimize(g_session.GetInventoryItemCount());
  }
  state.counters["entries"] = static_cast<double>((packet.size() - 4) / entrySize);
  state.counters["bytes"] = static_cast<double>(packet.size());
  g_session.ClearInventory();
}

void BM_StackableListPacketLargest(benchmark::State& state) { ListPacket(state, 0x00a3, 10, false); }
void BM_StackableValueListPacketLargest(benchmark::State& state) { ListPacket(state, 0x02e8, 22, false); }
void BM_EquipmentListPacketLargest(benchmark::State& state) { ListPacket(state, 0x00a4, 20, true); }

}  // namespace

BENCHMARK(BM_StackableListPacketLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StackableValueListPacketLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EquipmentListPacketLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PublicChatLine);
BENCHMARK(BM_WhisperBlockCommand);
BENCHMARK(BM_BroadcastCommand);
BENCHMARK(BM_UnknownWordLookup);
BENCHMARK_MAIN();
