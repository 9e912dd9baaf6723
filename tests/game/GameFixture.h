// Fixtures of the game mode tests: the shell with the test server, and stays on small written maps.
#pragma once

#include "MapWriter.h"
#include "ModelWriter.h"
#include "SampleMaps.h"
#include "ShellFixture.h"
#include "TestServer.h"
#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "net/Connection.h"
#include "platform/GpuDevice.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"
#include "world/ActorFactory.h"
#include "world/LocalPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

class GameModeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "sample_port");
  }
  void TearDown() override {
    server.Stop();
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    ShellTest::TearDown();
  }
  void Connect() {
    ASSERT_TRUE(server.Listen(0));
    ASSERT_TRUE(CConnection::GetInstance()->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.Accept());
  }
  // Requests of one id the server has read so far.
  int CountReceived(uint16_t id) const {
    int n = 0;
    for (const auto& p : server.Received()) n += p.id == id;
    return n;
  }
  testserver::TestServer server;
};

// Stays on real maps: a GL device and two small maps in a data folder.
// A game mode whose loop is a test's body, run as the mode manager's current mode (so that what windows
// send reaches it): the manager begins the stay on the map, and ends it after the body.
class BodyStayMode : public CGameMode {
 public:
  int Run() override {
    if (s_body) s_body(*this);
    g_modeMgr.StopRunning();
    return 1;
  }
  static void RunOn(const char* world, std::function<void(CGameMode&)> body) {
    s_body = std::move(body);
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<BodyStayMode>(); });
    g_modeMgr.Run(1, world);
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    s_body = nullptr;
  }

 private:
  static inline std::function<void(CGameMode&)> s_body;
};

class GameStayTest : public GameModeTest {
 protected:
  void SetUp() override {
    GameModeTest::SetUp();
    m_window = plat::CreateHiddenGlWindow(m_windowWidth, m_windowHeight);
    ASSERT_NE(m_window, nullptr);
    ASSERT_EQ(g_3dDevice.Create(m_window, nullptr, kDeviceBackBuffer), kD3dOk);
    g_renderer = g_3dDevice.CreateRenderer();
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    for (const char* name : {"sample_port", "sample_cave"}) WriteMap(name);
  }
  // A small town map under the name (without extension) in the data folder, its attribute grid at a
  // ground height (y grows downward).
  void WriteMap(const std::string& name, float groundHeight = 0) {
    mapwriter::MapSet map = mapwriter::MakeTownMap(name);
    if (groundHeight != 0)
      for (auto& cell : map.gat.cells) std::fill(std::begin(cell.h), std::end(cell.h), groundHeight);
    m_dir.Write("data/" + name + ".rsw", mapwriter::WriteRsw(map.rsw));
    m_dir.Write("data/" + name + ".gnd", mapwriter::WriteGnd(map.gnd));
    m_dir.Write("data/" + name + ".gat", mapwriter::WriteGat(map.gat));
  }
  // Frames without moving the clock until the condition holds (packets come from the server's thread).
  bool PumpUntil(CGameMode& mode, const std::function<bool()>& done) {
    return qeltest::StepUntil([&] { mode.OnUpdate(); }, done);
  }
  // Frames of 16 ms on the scripted clock until the condition holds. The server answers on its thread, so
  // the bound is real time: a busy machine runs many frames before the server gets the CPU.
  // The game's clock is scripted: a wait gives up only past a minute of game time and past the real-time
  // bound, so frames slowed by a busy machine do not end it before the game time it waits for has come.
  bool RunUntil(CGameMode& mode, const std::function<bool()>& done) {
    qeltest::RunawayGuard guard(60000 / 16);
    for (;;) {
      clock.Advance(16);
      mode.OnUpdate();
      if (done()) return true;
      if (guard.Step()) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  void TearDown() override {
    // The mode manager ends every stay it begins with OnExit; a test that begins one ends it the same way,
    // or the hooks the stay installed go on sending requests into the tests after it.
    EXPECT_FALSE(g_playerHost.sendEffectSetting) << "a stay begun in the test was not ended with OnExit";
    EXPECT_FALSE(g_actorFactory.mark) << "a stay begun in the test was not ended with OnExit";
    CGameMode::InstallPlayerHost(false);
    CGameMode::InstallActorFactory(false);
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    g_textureMgr.ReleaseAll();
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(m_window);
    GameModeTest::TearDown();
  }
  plat::NativeWindow* m_window = nullptr;
  int m_windowWidth = 320, m_windowHeight = 240;  // a fixture may ask for another size before SetUp
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};

// Stays in the sample data: the sample writer's folder, made in the data folder, is the working folder, and
// its archive is read.
class SampleStayTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    const std::string folder = m_dir.Path() + "/sample";
    const std::string command = std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    m_inSample = std::make_unique<ScopedChdir>(folder);
    ASSERT_TRUE(g_fileMgr.AddArchive("sdata.kbf"));
    // The session as the run starts it over the sample: what a stay before left in it (the skill window's
    // list view, its description switch, the map and pet tables) must not decide what this one shows.
    g_session.Init();
  }
  void TearDown() override {
    g_fileMgr.RemoveAllArchives();
    m_inSample.reset();
    GameStayTest::TearDown();
  }
  std::unique_ptr<ScopedChdir> m_inSample;
};
