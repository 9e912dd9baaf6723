// A whole frame of the game mode: the packet loop fed 10,000 packets a second (its share of a 60 fps frame:
// actor walks, HP changes and chat lines), the world step of a 400 x 400 map with 1,000 models and 500
// walking actors, 300 effects with 5,000 primitives, and 20 open windows (the chat window holding 1,000
// lines, the inventory with 100 items) drawn into the renderer's lists. The renderer's flush to the
// driver is timed apart.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "EffectMix.h"
#include "LargeMapFolder.h"
#include "SpriteWriter.h"
#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneItems.h"
#include "ZonePackets.h"
#include "ZoneScene.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "effect/Effect.h"
#include "effect/primitives/EffectPrimitive.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "net/Connection.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"
#include "platform/Rand.h"
#include "res/File.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/PickTree.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern int g_frameTicks;

namespace {

namespace reply = testserver::reply;
namespace sw = spritewriter;

constexpr int kMapCells = LargeMapFolder::kMapCells;
constexpr uint32_t kPlayer = 2000001;
constexpr int kActors = 500;
constexpr uint32_t kFirstAid = 110000;
// 10,000 packets a second at 60 frames a second.
constexpr int kMovesPerFrame = 120, kHpPerFrame = 30, kChatsPerFrame = 17;
constexpr int kPacketsPerFrame = kMovesPerFrame + kHpPerFrame + kChatsPerFrame;
constexpr int kEffects = 300;
using effectmix::kRingTextures;
constexpr int kPanels = 16;  // with the chat, inventory, item detail and basic info windows: 20
constexpr int kVarHp = 5;

using benchsupport::ThreadCpuMs;

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// An effect owner that only stands there.
class Owner : public CEffectHolder {
 public:
  bool OnProcess() override { return true; }
  void Render(const C3dMatrix&) override {}
};

// A window with a few lines of text; a busy one repaints every frame.
class TextPanel : public UIFrameWnd {
 public:
  explicit TextPanel(bool busy) : m_busy(busy) {}
  void OnProcess() override {
    if (m_busy) {
      ++m_frame;
      Invalidate();
    }
  }
  void OnDraw() override {
    ClearSurface(0x00302820);
    DrawBox(0, 0, m_w, m_h, 0x00A09080);
    char line[64];
    for (int i = 0; i < 4; ++i) {
      std::snprintf(line, sizeof line, "Line %d of frame %d: some text", i, m_frame);
      DrawText(6, 4 + 16 * i, line, 0, 0, 12, 0x00FFFFFF);
    }
  }

 private:
  bool m_busy;
  int m_frame = 0;
};

testserver::ZoneActor ActorOf(int i) {
  testserver::ZoneActor a;
  a.aid = kFirstAid + static_cast<uint32_t>(i);
  a.job = static_cast<uint16_t>(i % 2 ? 1002 + i % 40 : 1 + i % 20);
  a.sex = static_cast<uint8_t>(i % 2);
  a.head = static_cast<int16_t>(1 + i % 10);
  // Around the middle of the map, where the camera looks.
  a.x = kMapCells / 2 - 40 + (i * 7) % 80;
  a.y = kMapCells / 2 - 40 + (i * 13) % 80;
  return a;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet) {
  out.insert(out.end(), packet.begin(), packet.end());
}

struct FrameScene : LargeMapFolder {
  plat::NativeWindow* window = nullptr;
  plat::ScriptedMessageBoxes boxes;
  plat::ScriptedClock clock{100000};
  std::unique_ptr<CGameMode> mode;
  std::unique_ptr<CView> view;
  CWorld* world = nullptr;
  std::vector<uint8_t> bytes;
  int frame = 0;
  std::string error;

  FrameScene() : LargeMapFolder("qel_bench_frame") {}

  bool Open() {
    // The sample data for the windows' pictures and tables, beside the map.
    if (!benchsupport::WriteSampleData(folder)) return Fail("the sample data could not be written");
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
    WriteEffectData();
    if (!benchsupport::OpenHiddenDevice(window)) return Fail("no GL window");
    if (!g_fileMgr.AddArchive("sdata.kbf")) return Fail("no sample archive");
    g_session.InitTables();
    InitMsgStringTable();
    ConnectWindowRefreshes();
    g_sessionServices.isGameModeRunning = [] { return true; };
    g_windowMgr.SetDefaultWndInfo();
    g_windowMgr.SetScreenSize(800, 600);
    if (!OpenWorld()) return false;
    plat::SetClock(&clock);
    g_session.m_loginTick = plat::TimeMs();
    Populate();
    if (!OpenWindows()) return false;
    // Warm-up: every actor's queues and paths, the pools, the sprite cache and the windows' buffers.
    // Only some of them flushed: every picture reaches the driver, without waiting on a software rasteriser.
    for (int i = 0; i < 300; ++i) {
      Inject();
      Step();
      if (i % 50 == 0) {
        g_renderer->DrawScene();
        g_3dDevice.Gpu().Finish();
      } else {
        g_renderer->ClearRenderLists();
      }
    }
    return true;
  }
  bool Fail(const char* why) {
    error = why;
    return false;
  }

  void WriteEffectData() {
    const uint32_t colours[kRingTextures] = {0x3060C0, 0xC0A020, 0x30A040, 0xA03090};
    for (int t = 0; t < kRingTextures; ++t)
      Write("texture/effect/bench" + std::to_string(t) + ".bmp", modelwriter::SolidBmp24(32, colours[t]));
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    for (int m = 0; m < 4; ++m) {
      sw::PalImage img{static_cast<int16_t>(10 + m), 12, {}};
      img.pixels.assign(static_cast<size_t>(img.width) * img.height, static_cast<uint8_t>(1 + m));
      spr.palImages.push_back(img);
    }
    Write("sprite/bench/spark.spr", sw::WriteSpr(spr));
    Write("sprite/bench/spark.act", sw::WriteAct(sw::FlipBookAct(spr.palImages, 4.0f)));
  }

  // The game mode with the large map loaded, every model streamed in, and the player in its middle.
  bool OpenWorld() {
    g_session.m_accountId = kPlayer;
    g_session.m_isEffectOn = 0;
    g_pathFinder.SetGrid(kMapCells, kMapCells, std::vector<uint8_t>(kMapCells * kMapCells, 1));
    mode = std::make_unique<CGameMode>();
    auto owned = std::make_unique<CWorld>();
    world = owned.get();
    view = std::make_unique<CView>(world);
    view->ResetCamera();
    if (!world->LoadMapAtCell("bench.rsw", kMapCells / 2, kMapCells / 2)) return Fail("map did not load");
    while (world->IsLoadingModels() && world->GetModelCount() < static_cast<size_t>(kInstances)) {
      world->Process();
      usleep(1000);
    }
    if (!world->GetPlayer()) world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    SetScene(world, view.get());
    mode->SetWorld(std::move(owned));
    view->SetFollowPosition(world->GetEntryPos());
    view->UpdateView();
    // The actors' first entries.
    for (int i = 0; i < kActors; ++i) Append(bytes, reply::ActorEntry(i % 2 ? 0x0078 : 0x022a, ActorOf(i)));
    CConnection::GetInstance()->InjectReceived(bytes.data(), bytes.size());
    mode->ProcessPackets();
    bytes.clear();
    return true;
  }

  // 300 effects around the player with 5,000 primitives: cast circle bands, flat rings, wedges, screen
  // quads and sprite particles.
  void Populate() {
    g_isEffectOn = 1;
    plat::SRand(1);
    const vector3d centre = world->GetEntryPos();
    std::vector<CEffect*> effects;
    for (int i = 0; i < kEffects; ++i) {
      auto* owner = new Owner;
      owner->m_pos = {centre.x + static_cast<float>(i % 20) * 10 - 100, centre.y,
                      centre.z + static_cast<float>(i / 20) * 10 - 75};
      world->AddObject(owner);
      CEffect* effect = owner->LaunchEffect(20, 0, 0, 0, 0);
      effect->m_duration = CEffect::kUntilStopped;
      float oow = 0;
      g_renderer->ProjectVertex(owner->m_pos, view->m_viewMatrix, &effect->m_screenPos.x,
                                &effect->m_screenPos.y, &oow);
      effects.push_back(effect);
    }
    effectmix::Populate(effects);
  }

  // The chat window with 1,000 lines, the inventory with 100 items, the item detail, the basic info and 16
  // text windows, half of them repainting every frame.
  bool OpenWindows() {
    g_windowMgr.m_chatStickOn = 1;
    g_windowMgr.m_chatWndStatus = 7;
    std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
    if (!g_windowMgr.MakeWindow(WID_CHAT)) return Fail("no chat window");
    char text[96];
    for (int i = 0; i < 1000; ++i) {
      std::snprintf(text, sizeof text, "Player%d : public chat line number %d of the benchmark", i % 50, i);
      AddChatLine(text, 0x00FFFFFF, 1);
    }
    std::vector<ItemInfo> items;
    for (int i = 0; i < 100; ++i) {
      ItemInfo item;
      item.SetItemId(i % 3 == 0 ? 545 : i % 3 == 1 ? 512 : 20000 + i);
      item.m_itemIndex = 2 + i;
      item.m_num = 1 + i * 7;
      item.m_itemType = 0;
      item.m_isIdentified = 1;
      items.push_back(item);
    }
    g_session.UpdateInventoryItems(items);
    static ItemInfo sword;
    sword.SetItemId(1101);
    sword.m_itemIndex = 200;
    sword.m_num = 1;
    sword.m_itemType = 4;
    sword.m_isIdentified = 1;
    g_session.m_hp = 1000, g_session.m_maxHp = 3000, g_session.m_sp = 50, g_session.m_maxSp = 400;
    g_session.m_baseLevel = 50, g_session.m_jobLevel = 30, g_session.m_money = 1234567;
    g_session.m_weight = 8000, g_session.m_maxWeight = 24000;
    UIWindow* basic = g_windowMgr.MakeWindow(WID_BASIC_INFO);
    UIWindow* inventory = g_windowMgr.MakeWindow(WID_ITEM);
    UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
    if (!basic || !inventory || !detail) return Fail("an item window is missing");
    inventory->Move(0, 130);
    detail->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&sword), 0, 0, 0);
    detail->Move(500, 130);
    for (int i = 0; i < kPanels; ++i) {
      auto* w = new TextPanel(i % 2 == 0);
      w->Create(200, 80);
      w->UIWindow::Move((i % 4) * 200, 300 + (i / 4) * 60);
      g_windowMgr.AddWindow(w);
    }
    return true;
  }

  // The frame's packets, as they arrive from the network before the frame reads them: walks back and
  // forth of a share of the actors, the player's HP changing, and actors talking.
  void Inject() {
    bytes.clear();
    const uint32_t time = g_session.GetServerTime();
    for (int m = 0; m < kMovesPerFrame; ++m) {
      const int i = (frame * kMovesPerFrame + m) % kActors;
      const testserver::ZoneActor a = ActorOf(i);
      const bool out = (frame * kMovesPerFrame + m) / kActors % 2 == 0;
      if (out)
        Append(bytes, reply::ActorMove(a.aid, time, a.x, a.y, a.x + 3, a.y + 2));
      else
        Append(bytes, reply::ActorMove(a.aid, time, a.x + 3, a.y + 2, a.x, a.y));
    }
    for (int h = 0; h < kHpPerFrame; ++h)
      Append(bytes, reply::StatusValue(kVarHp, 100 + (frame * kHpPerFrame + h) % 2900));
    char text[96];
    for (int c = 0; c < kChatsPerFrame; ++c) {
      const int n = frame * kChatsPerFrame + c;
      std::snprintf(text, sizeof text, "Walker%d : chat line number %d near the fountain", n % 50, n);
      Append(bytes, reply::ActorChat(kFirstAid + static_cast<uint32_t>(n % kActors), text));
    }
    CConnection::GetInstance()->InjectReceived(bytes.data(), bytes.size());
    ++frame;
  }

  // The game mode's frame up to the flush: packet loop, one world step with water and camera, the
  // windows' input and logic, then the world's and the windows' draw lists.
  void Step() {
    clock.Advance(16);
    Phase(0);
    mode->ProcessPackets();
    Phase(1);
    g_frameTicks = 1;
    world->Process();
    if (world->GetGround()) world->GetGround()->ProcessWater();
    view->SetFollowPosition(world->GetEntryPos());
    view->UpdateView();
    Phase(2);
    g_renderer->Clear();
    g_pickTree.Clear();  // as the game mode's frame: the boxes of the last frame go before the draw
    view->Render();
    Phase(3);
    g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    g_windowMgr.Render();
    Phase(4);
  }
  // The thread's CPU time of each part of the frame: packets, world step, world lists, windows.
  static constexpr int kPhases = 4;
  double phaseMs[kPhases] = {};
  double phaseStart = 0;
  void Phase(int done) {
    const double now = ThreadCpuMs();
    if (done > 0) phaseMs[done - 1] += now - phaseStart;
    phaseStart = now;
  }
};

// Kept to the end of the process: the run ends without tearing the scene down.
FrameScene* TheScene(std::string& error) {
  static FrameScene* scene = [] {
    auto* made = new FrameScene;
    // The scene stays, but its folder goes at the end of the run.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scene->folder, ec);
    });
    return made;
  }();
  static const bool ok = scene->Open();
  error = scene->error;
  return ok ? scene : nullptr;
}

void BM_Frame(benchmark::State& state) {
  std::string error;
  FrameScene* s = TheScene(error);
  if (!s) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (double& ms : s->phaseMs) ms = 0;
  double cpu = 0, wall = 0, flush = 0;
  uint64_t allocs = 0, frames = 0, triangles = 0;
  for (auto _ : state) {
    s->Inject();
    const uint64_t before = g_allocations.load();
    const double cpu0 = ThreadCpuMs(), wall0 = WallMs();
    s->Step();
    const double cpu1 = ThreadCpuMs(), wall1 = WallMs();
    allocs += g_allocations.load() - before;
    triangles += g_renderer->GetTriangleCount();
    g_renderer->DrawScene();
    g_3dDevice.Gpu().Finish();
    const double wall2 = WallMs();
    state.SetIterationTime((wall1 - wall0) / 1e3);
    cpu += cpu1 - cpu0;
    wall += wall1 - wall0;
    flush += wall2 - wall1;
    ++frames;
  }
  if (frames == 0) return;
  const double n = static_cast<double>(frames);
  state.counters["cpu_ms_no_flush"] = cpu / n;
  state.counters["wall_ms_no_flush"] = wall / n;
  state.counters["flush_ms"] = flush / n;
  static const char* const kPhaseNames[FrameScene::kPhases] = {"packets_ms", "world_step_ms",
                                                               "world_lists_ms", "windows_ms"};
  for (int p = 0; p < FrameScene::kPhases; ++p) state.counters[kPhaseNames[p]] = s->phaseMs[p] / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["packets_per_frame"] = kPacketsPerFrame;
  state.counters["actors"] = static_cast<double>(s->world->GetActors().size());
  state.counters["models"] = static_cast<double>(s->world->GetModelCount());
  state.counters["triangles"] = static_cast<double>(triangles) / n;
}
BENCHMARK(BM_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
