// Mode messages of context-menu requests.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnMenuMsg(int, intptr_t, intptr_t, intptr_t) { return 0; }
