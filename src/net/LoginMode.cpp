// Login mode: the mode of type 0, from start until a character enters a map.
#include "net/LoginMode.h"

#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Mouse.h"
#include "app/Sound.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

int CLoginMode::Run() { return RunFrameLoop(false); }

void CLoginMode::OnInit(const char*) {
  m_subMode = g_loginStartState;
  g_loginStartState = 3;
  m_nextFrameTime = plat::TimeMs();
  // The login screen's music and the button sound as the screen opens.
  PlayBgm("bgm\\01.mp3");
  PlayWave("\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav", 0, 0, 0, 250, 40, 1.0f);
  // The notice window and a welcome box open the screen.
  g_windowMgr.RemoveAllWindows();
  g_windowMgr.MakeWindow(WID_NOTICE);
  g_windowMgr.ErrorMsg("Welcome to Quelmora.", 0);
}

void CLoginMode::OnUpdate() {
  PumpMessages();
  g_mouse.Update();
  g_windowMgr.ProcessInput();
  g_windowMgr.OnProcess();
  if (g_renderer) {
    g_renderer->Clear();
    g_windowMgr.RenderWallpaper();
    g_windowMgr.Render();
    DrawCursor();
    DrawFade();
    g_renderer->DrawScene();
    g_renderer->Flip(false);
    TakeScreenShot();
  }
  uint32_t tick = GetTickLength();
  uint32_t now = plat::TimeMs();
  m_nextFrameTime += tick;
  // Behind by more than a frame (a pause, a modal box): start afresh.
  if (static_cast<int32_t>(m_nextFrameTime - now) < 0) m_nextFrameTime = now;
  uint32_t wait = m_nextFrameTime - now;
  if (wait > tick) wait = tick;
  if (wait) plat::SleepMs(wait);
}
