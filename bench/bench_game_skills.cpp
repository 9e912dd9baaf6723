// The game mode's cost of a busy fight: 200 monsters each receiving a skill cast, a skill's damage and a
// status change in one frame, through the zone packet loop, with the actors' step that follows.
#include "AllocationCounter.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace reply = testserver::reply;

constexpr int kMonsters = 200;
constexpr uint32_t kPlayer = 2000001, kFirstMonster = 110001;
constexpr int kGrid = 120, kCellX = 60, kCellY = 60;

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet) {
  out.insert(out.end(), packet.begin(), packet.end());
}

// One frame's packets: every monster gets the caster's cast, the skill's damage and a status that begins on
// even frames and ends on odd ones.
std::vector<uint8_t> FramePackets(uint32_t serverTime, uint8_t state) {
  std::vector<uint8_t> s;
  for (int i = 0; i < kMonsters; ++i) {
    const uint32_t aid = kFirstMonster + static_cast<uint32_t>(i);
    Append(s, reply::SkillCasting(kPlayer, aid, 0, 0, 19, 0, 700));
    Append(s, reply::SkillDamage(19, kPlayer, aid, serverTime, 400, 300, 25, 3, 1, 6));
    Append(s, reply::StatusChange(3, aid, state));
  }
  return s;
}

// Effects off: they are objects of their own, measured by the effect benchmarks.
void BM_SkillPackets200(benchmark::State& state) {
  plat::ScriptedClock clock(100000);
  plat::SetClock(&clock);
  InitPacketLengthTable();
  InitMsgStringTable();
  g_session.InitTables();
  g_session.SetServerTime(50000);
  g_session.m_accountId = kPlayer;
  g_session.m_isEffectOn = 0;
  g_isEffectOn = 0;
  g_pathFinder.SetGrid(kGrid, kGrid, std::vector<uint8_t>(kGrid * kGrid, 1));
  CConnection* conn = CConnection::GetInstance();
  conn->ClearQueues();
  {
    CGameMode mode;
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    CWorld* w = world.get();
    SetScene(w, nullptr);
    mode.SetWorld(std::move(world));
    std::vector<uint8_t> entries;
    for (int i = 0; i < kMonsters; ++i) {
      testserver::ZoneActor a;
      a.aid = kFirstMonster + static_cast<uint32_t>(i);
      a.x = kCellX - 20 + (i % 20) * 2, a.y = kCellY - 10 + (i / 20) * 2;
      Append(entries, reply::ActorStandEntry(a));
    }
    conn->InjectReceived(entries.data(), entries.size());
    mode.ProcessPackets();
    const std::vector<uint8_t> frames[2] = {FramePackets(50000, 1), FramePackets(50000, 0)};
    int turn = 0;
    auto frame = [&] {
      const std::vector<uint8_t>& bytes = frames[turn++ & 1];
      conn->InjectReceived(bytes.data(), bytes.size());
      mode.ProcessPackets();
      clock.Advance(16);
      w->Process();
    };
    for (int i = 0; i < 60; ++i) frame();  // every actor's queues and hit records at their steady size
    uint64_t allocations = 0, frameCount = 0;
    for (auto _ : state) {
      const uint64_t before = g_allocations.load();
      frame();
      allocations += g_allocations.load() - before;
      ++frameCount;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frameCount);
    state.counters["allocs_per_packet"] =
        static_cast<double>(allocations) / static_cast<double>(frameCount * kMonsters * 3);
    SetScene(nullptr, nullptr);
    mode.SetWorld(nullptr);
  }
  conn->ClearQueues();
  g_pathFinder.SetGrid(0, 0, {});
  plat::SetClock(nullptr);
}
BENCHMARK(BM_SkillPackets200)->Unit(benchmark::kMicrosecond);

}  // namespace
