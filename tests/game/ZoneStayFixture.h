// A stay on a small all-walkable town in the real frame loop, connected to the test server's sample
// behaviour.
#pragma once

#include "GameFixture.h"
#include "game/GameMode.h"

class ZoneStayTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    // The town with every attribute cell walkable but a short wall east of the centre, so the scene's paths
    // do not depend on its layout.
    mapwriter::MapSet map = mapwriter::MakeTownMap("sample_port");
    for (auto& cell : map.gat.cells) cell.type = 0;
    for (int y = 38; y <= 42; ++y) map.gat.cells[static_cast<size_t>(50 + y * map.gat.width)].type = 1;
    m_dir.Write("data/sample_port.gat", mapwriter::WriteGat(map.gat));
    Connect();
    server.StartSample();
  }
  // Frames of 16 ms on the scripted clock.
  void RunFrames(CGameMode& mode, int ms) {
    for (int t = 0; t < ms; t += 16) {
      clock.Advance(16);
      mode.OnUpdate();
    }
  }
};
