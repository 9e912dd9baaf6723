// Test fixture of the zone scene: the real frame loop on a hidden GL window, the town map with every cell
// walkable, and the scripted test server connected on loopback.
#pragma once

#include "MapWriter.h"
#include "SampleMaps.h"
#include "ShellFixture.h"
#include "TestServer.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "net/Connection.h"
#include "platform/GpuDevice.h"
#include "res/Res.h"
#include "support/TempDir.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace ts = testserver;

class ZoneSceneFixture : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "prontera");
    m_window = plat::CreateHiddenGlWindow(320, 240);
    ASSERT_NE(m_window, nullptr);
    ASSERT_EQ(g_3dDevice.Create(m_window, nullptr, kDeviceBackBuffer), kD3dOk);
    g_renderer = g_3dDevice.CreateRenderer();
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    // The town with every attribute cell walkable, so the scene's paths do not depend on its layout.
    mapwriter::MapSet map = mapwriter::MakeTownMap("prontera");
    for (auto& cell : map.gat.cells) cell.type = 0;
    for (int y = 38; y <= 42; ++y) map.gat.cells[static_cast<size_t>(50 + y * map.gat.width)].type = 1;
    m_dir.Write("data/prontera.rsw", mapwriter::WriteRsw(map.rsw));
    m_dir.Write("data/prontera.gnd", mapwriter::WriteGnd(map.gnd));
    m_dir.Write("data/prontera.gat", mapwriter::WriteGat(map.gat));
    ASSERT_TRUE(server.Listen(0));
    ASSERT_TRUE(CConnection::GetInstance()->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.Accept(2000));
    server.StartSample();
  }
  void TearDown() override {
    server.Stop();
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    g_textureMgr.ReleaseAll();
    if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(m_window);
    ShellTest::TearDown();
  }
  // Frames without moving the clock until the condition holds (packets come from the server's thread).
  bool PumpUntil(CGameMode& mode, const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      mode.OnUpdate();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Frames of 16 ms on the scripted clock.
  void RunFrames(CGameMode& mode, int ms) {
    for (int t = 0; t < ms; t += 16) {
      clock.Advance(16);
      mode.OnUpdate();
    }
  }

  ts::TestServer server;
  plat::NativeWindow* m_window = nullptr;
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};
