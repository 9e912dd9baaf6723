// Zone packets: a burst of 10,000 entries, moves, actions and vanishes for 500 actors, cut and dispatched
// by the game mode's packet loop within one frame.
#include "AllocationCounter.h"
#include "TestServer.h"
#include "ZonePackets.h"
#include "ZoneScene.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "platform/Clock.h"
#include "session/Session.h"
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

constexpr uint32_t kPlayer = 2000001;
constexpr int kActors = 500;
constexpr int kBurst = 10000;
// Cells per side of the walking grid. Actors stand at 20 to 219 on both axes and walk at most 3
// cells further, so every start and target lies inside it.
constexpr int kGrid = 256;
// Actor ids run from 110000 to 110499, apart from kPlayer, so no packet built here names the local
// player.
constexpr uint32_t kFirstAid = 110000;

// Everything derives from the index alone, so the entries and the burst agree on each actor. Index
// 3 gives id 110003 at cell (41, 59).
testserver::ZoneActor ActorOf(int i) {
  testserver::ZoneActor a;
  a.aid = kFirstAid + static_cast<uint32_t>(i);
  // Half monsters, half player characters.
  a.job = static_cast<uint16_t>(i % 2 ? 1002 + i % 40 : 1 + i % 20);
  a.sex = static_cast<uint8_t>(i % 2);
  a.head = static_cast<int16_t>(1 + i % 10);
  a.x = 20 + (i * 7) % 200;
  a.y = 20 + (i * 13) % 200;
  return a;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet) {
  out.insert(out.end(), packet.begin(), packet.end());
}

// The actors' first entries: the stay before the burst.
std::vector<uint8_t> Entries() {
  std::vector<uint8_t> bytes;
  // The layout follows the same parity as the job: monsters, at odd indices, enter with 0x0078 and
  // player characters with 0x022a.
  for (int i = 0; i < kActors; ++i) Append(bytes, reply::ActorEntry(i % 2 ? 0x0078 : 0x022a, ActorOf(i)));
  return bytes;
}

// The burst: entries that refresh known actors in every stand layout, walks, attacks between neighbours and
// last every actor's vanish.
std::vector<uint8_t> Burst(uint32_t time) {
  static constexpr uint16_t kStandLayouts[] = {0x0078, 0x0079, 0x01d8, 0x01d9,
                                               0x022a, 0x022b, 0x02ee, 0x02ed};
  std::vector<uint8_t> bytes;
  int n = 0;
  // Leaves room for one vanish per actor, so the total is exactly kBurst, which the per-packet
  // counters divide by: 9,500 packets here, then 500.
  for (; n < kBurst - kActors; ++n) {
    const int i = n % kActors;
    testserver::ZoneActor a = ActorOf(i);
    const uint32_t aid = a.aid;
    // The kind changes after each full round of actors. For n = 1234 the round is 2 and i is 234,
    // so actor 110234 attacks 110235.
    switch ((n / kActors) % 4) {
      case 0:
        Append(bytes, reply::ActorEntry(kStandLayouts[(n / kActors / 4) % 8], a));
        break;
      case 1:
        Append(bytes, reply::ActorMove(aid, time, a.x, a.y, a.x + 3, a.y + 2));
        break;
      case 2:
        Append(bytes, reply::ActorAction(aid, kFirstAid + static_cast<uint32_t>((i + 1) % kActors), time, 400,
                                         300, static_cast<int16_t>(10 + i % 50), 1, 0));
        break;
      default:
        Append(bytes, reply::ActorActionWide(aid, kFirstAid + static_cast<uint32_t>((i + 7) % kActors), time,
                                             0, 0, 100000, 2, 8));
        break;
    }
  }
  // Vanishes come last so that the packets before them still find their actors present.
  for (int i = 0; i < kActors; ++i, ++n)
    Append(bytes, reply::ActorVanish(kFirstAid + static_cast<uint32_t>(i), 0));
  return bytes;
}

struct Stay {
  std::unique_ptr<CGameMode> mode;

  Stay() {
    // The benchmark library may call the benchmark function several times, building a new Stay
    // each time; the static makes the tables and the grid once per process.
    static const bool tables = [] {
      g_session.InitTables();
      g_pathFinder.SetGrid(kGrid, kGrid, std::vector<uint8_t>(kGrid * kGrid, 1));
      return true;
    }();
    (void)tables;
    g_session.m_accountId = kPlayer;
    g_session.m_isEffectOn = 0;
    g_session.m_loginTick = plat::TimeMs();
    mode = std::make_unique<CGameMode>();
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    // The scene takes the raw pointer before the move below empties the local one.
    SetScene(world.get(), nullptr);
    mode->SetWorld(std::move(world));
  }
  ~Stay() {
    // The scene lets go of the world before the mode gives it up, so it is not left with a
    // dangling pointer.
    SetScene(nullptr, nullptr);
    mode->SetWorld(nullptr);
  }
  // A fresh map of the stay: the actors that vanished (fading out) and everything else go.
  void Clear() const {
    CWorld* world = mode->GetWorld();
    world->ClearAll();
    world->CreatePlayer();
    // The new player needs its id set again, as in the constructor.
    world->GetPlayer()->m_aid = kPlayer;
  }
  void Feed(const std::vector<uint8_t>& bytes) const {
    CConnection::GetInstance()->InjectReceived(bytes.data(), bytes.size());
    mode->ProcessPackets();
  }
};

void BM_ZoneBurstOfTenThousandPackets(benchmark::State& state) {
  Stay stay;
  const std::vector<uint8_t> entries = Entries();
  // Warm-up: every actor's queues and paths reach the size a burst needs.
  stay.Feed(entries);
  stay.Feed(Burst(g_session.GetServerTime()));
  stay.Clear();
  uint64_t allocs = 0, bursts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stay.Clear();
    stay.Feed(entries);
    const std::vector<uint8_t> burst = Burst(g_session.GetServerTime());
    // Injected while the clock is stopped and without Feed, so that only the packet loop is timed.
    CConnection::GetInstance()->InjectReceived(burst.data(), burst.size());
    const uint64_t before = g_allocations.load();
    state.ResumeTiming();
    stay.mode->ProcessPackets();
    state.PauseTiming();
    allocs += g_allocations.load() - before;
    ++bursts;
    // The library expects a running timer at the end of an iteration, and the pause at the top of
    // the next one needs it too.
    state.ResumeTiming();
  }
  // kIsRate divides the total packet count by the measured time.
  state.counters["packets/s"] = benchmark::Counter(static_cast<double>(kBurst) * static_cast<double>(bursts),
                                                   benchmark::Counter::kIsRate);
  state.counters["allocs_per_packet"] = static_cast<double>(allocs) / static_cast<double>(bursts * kBurst);
}
BENCHMARK(BM_ZoneBurstOfTenThousandPackets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
