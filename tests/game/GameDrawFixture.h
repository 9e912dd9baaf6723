// Test fixture for the game mode's screen drawing: a 320 x 240 GL frame, a scratch data folder as the working
// folder, code-page resource names and an empty window manager.
#pragma once

#include "game/GameMode.h"
#include "gfx/GfxFixture.h"
#include "platform/CodePage.h"
#include "res/Res.h"
#include "support/TempDir.h"
#include "ui/UIWindowMgr.h"

#include <functional>

class GameDrawTest : public GfxTest {
 public:
  static constexpr int kW = 320, kH = 240;

 protected:
  void SetUp() override {
    Open(kW, kH);
    g_windowMgr.Reset();
    m_oldCodePage = plat::GetCodePage();
    plat::SetCodePage(949);  // resource names are code-page bytes
    CResMgr::GetInstance().UnloadAll();
  }
  void TearDown() override {
    g_windowMgr.Reset();
    CResMgr::GetInstance().UnloadAll();
    plat::SetCodePage(m_oldCodePage);
    Close();
  }
  // One frame of what queue puts on the render lists.
  void Draw(const std::function<void()>& queue) {
    g_renderer->Clear();
    queue();
    ASSERT_TRUE(g_renderer->DrawScene());
  }

  TempDir dir;
  ScopedChdir cwd{dir.Path()};
  CGameMode mode;

 private:
  int m_oldCodePage = 0;
};
