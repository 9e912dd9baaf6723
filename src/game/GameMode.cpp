// Game mode: the mode of type 1, one stay on a map.
#include "game/GameMode.h"

#include "app/MainWindow.h"
#include "app/Mouse.h"

int CGameMode::Run() { return RunFrameLoop(true); }

void CGameMode::OnUpdate() {
  PumpMessages();
  g_mouse.Update();
}
