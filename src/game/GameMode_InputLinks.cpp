// Stand-ins for the name windows, the mouse camera and the context menu that the input step calls.
#include "game/GameMode.h"

// Each does nothing until the name windows, the camera control and the context menu are built.
void CGameMode::UpdateNameWindows() {}
void CGameMode::SelectActor(uint32_t) {}
void CGameMode::ShowHoverName(uint32_t) {}
void CGameMode::ProcessMouseCamera(int) {}
void CGameMode::ProcessContextMenu(const PickBox*) {}
