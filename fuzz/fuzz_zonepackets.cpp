// Fuzz target: zone packets from a hostile server, chosen by the input (after the client settings its first
// bytes give), dispatched by the game mode's packet loop; the game's own modal boxes count as boxes shown.
#include "FuzzAllocatorOptions.h"
#include "FuzzBoxes.h"
#include "FuzzDataFolder.h"
#include "FuzzGameBox.h"
#include "FuzzGrowth.h"
#include "FuzzSampleData.h"
#include "FuzzSeed.h"
#include "FuzzSettings.h"
#include "FuzzZoneStream.h"
#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneResidents.h"
#include "ZoneScene.h"
#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using fuzzzone::Append;
using fuzzzone::kCellX;
using fuzzzone::kCellY;
using fuzzzone::kPlayer;
using fuzzzone::kUnit;
namespace reply = testserver::reply;

// What every input starts from: actors of the stand, spawn and move layouts (monsters and dressed
// characters), ground items, skill units and a homunculus.
std::vector<uint8_t> SetUpPackets() {
  std::vector<uint8_t> s;
  const auto scene = testserver::ZoneScene(1000, kCellX, kCellY);
  for (const auto& packet : scene.front()) Append(s, packet);
  Append(s, reply::GroundItemEntry(8001, 501, true, kCellX + 1, kCellY + 1, 3, 8, 8, false));
  Append(s, reply::GroundItemEntry(8002, 909, true, kCellX - 1, kCellY + 1, 1, 4, 12, true));
  Append(s, reply::SkillUnitEntry(kUnit, kPlayer, kCellX + 1, kCellY - 3, 140));
  Append(s, reply::SkillUnitEntry(kUnit + 1, testserver::kSceneSwordsman, kCellX + 2, kCellY - 2, 127));
  Append(s, reply::HomunChange(0, testserver::kSceneWalker, 0));
  return s;
}

FuzzDataFolder g_folder;

// The stay every input plays in, built once and reset for each input: the client started on the sample data
// folder (the files the packets' ids and names ask for are there, as with any complete data), a world
// without a map (every cell counts as on it, so the handlers run to the end) on a scripted clock, an open
// field of 64 x 64 cells with a wall across it so that moves find (or miss) real paths.
struct Stay {
  plat::ScriptedClock clock;
  CGameMode mode;
  std::vector<uint8_t> setUp = SetUpPackets();
  std::vector<uint8_t> stream;  // kept, so that their room is reused
  std::vector<size_t> starts;

  Stay() {
    FuzzDataFolder::Inside inside(g_folder);
    UseQuietBoxesForSetUp();
    WriteSampleData();
    StartSampleClient();
    std::vector<uint8_t> walkable(64 * 64, 1);
    for (int x = 10; x < 60; ++x) walkable[static_cast<size_t>(30 * 64 + x)] = 0;
    g_pathFinder.SetGrid(64, 64, walkable);
    InitPacketLengthTable();
    g_windowMgr.m_modalFrame = AnswerGameBoxByEnter;
  }

  // The state every input starts from: the player alone in the world, nothing queued, the session's stay
  // values as at the start.
  void Begin() {
    g_modeMgr.Reset();  // no next mode asked for
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    clock.Set(100000);
    plat::SetClock(&clock);
    g_session.SetServerTime(0);
    g_session.m_isEffectOn = 1;  // the effects the actors launch run too
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "sample_port");
    g_session.m_accountId = kPlayer;
    g_session.m_petId = static_cast<int32_t>(testserver::kSceneNovice);
    if (!mode.GetWorld()) mode.SetWorld(std::make_unique<CWorld>());
    CWorld* world = mode.GetWorld();
    world->m_mapTypeFlags = {};
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    SetScene(world, nullptr);  // the actors find their targets and the player in it
  }

  // Everything an input made goes when it ends, not when the next one starts: what an input leaves behind
  // is then growth of the state kept between inputs, which the fuzzer's per-input leak check looks for (an
  // input that made more objects than the one before it would otherwise be run twice to rule that out). The
  // lists the stay keeps stay: every input is a stretch of one long stay, in which they must stay bounded.
  void End() {
    fuzzgrowth::CheckBounded(mode);  // before anything goes
    // The world's objects first, then the windows (the actors' balloons among them) and the balloon of the
    // notices, which the mode forgets as it goes.
    mode.ClearWorld();
    mode.m_actorCells.clear();  // the cleared actors' cells go with them, as at a map change
    mode.ExpireNoticeBalloon(true);
    g_windowMgr.Reset();  // the windows and balloons the packets made
    mode.ClearLoopingSounds();
    g_session.ClearCharacterLists();
    g_session.InitWhenServerMove();  // the inventory and the equipment
    g_guildInfo.Reset();
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    UseQuietBoxes();  // forgets the boxes the input showed
    plat::SetClock(nullptr);
    CheckCleared();
  }

  // Nothing an input made may reach the next one: a crash is then reproduced by its input alone. A window or
  // an object made while the others went (by a destructor, or queued) stops the run here.
  void CheckCleared() {
    const CWorld* world = mode.GetWorld();
    const char* left = !g_windowMgr.GetWindows().empty()       ? "a window"
                       : world && !world->GetObjects().empty() ? "a world object"
                       : world && !world->GetActors().empty()  ? "a listed actor"
                                                               : nullptr;
    if (!left) return;
    std::fprintf(stderr, "the input left %s for the next one\n", left);
    std::abort();
  }

  // The set-up, the input's packets, then a few seconds of the world; then the input's packets again, with
  // the same ids and with fresh ones, each time followed by the same seconds, which must not make the stay's
  // lists or held memory grow.
  void Play(const uint8_t* data, size_t size) {
    Begin();
    const size_t settings = fuzzsettings::Apply(data, size);
    data += settings, size -= settings;
    stream.assign(setUp.begin(), setUp.end());
    fuzzzone::InputPackets(data, size, stream);
    Run();
    // Packets that end the stay (a move to another map, a return to the login) end the mode that got them:
    // what the stay kept goes with it, and the plays after them stand for stays of their own.
    if (!g_modeMgr.GetNextWorldName()[0]) {
      fuzzgrowth::CheckReplays(mode, [&](fuzzgrowth::Ids ids, int shift) {
        stream.clear();
        starts.clear();
        fuzzzone::InputPackets(data, size, stream, &starts);
        starts.push_back(stream.size());
        if (ids == fuzzgrowth::Ids::kFresh) fuzzzone::MoveIds(stream, starts, shift);
        Run();
      });
    }
    End();
  }

  void Run() {
    CConnection* conn = CConnection::GetInstance();
    conn->InjectReceived(stream.data(), stream.size());
    mode.ProcessPackets();
    for (uint32_t step : {16u, 16u, 300u, 1000u, 5000u}) {
      clock.Advance(step);
      if (CWorld* world = mode.GetWorld()) world->Process();
      // The windows' part of a frame: the windows put away meanwhile go, the others step.
      g_windowMgr.ProcessInput();
      g_windowMgr.OnProcess();
    }
  }
};

Stay* g_stay = nullptr;  // never torn down: the globals it leans on outlive every input

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzgrowth::LowerServerCaps();
  WriteCorpusSeeds(*argc, *argv, [] {
    // Besides a seed of every id: the player's own death, which each service type tells in its own way.
    auto seeds = fuzzsettings::WithSampleSettings(fuzzzone::NamedSeedsById);
    fuzzsettings::AddForEveryService(seeds, "seed-player-death", reply::ActorVanish(kPlayer, 1));
    return seeds;
  });
  g_folder.Init(argc, argv);
  g_stay = new Stay;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  FuzzDataFolder::Inside inside(g_folder);
  g_stay->Play(data, size);
  return 0;
}
