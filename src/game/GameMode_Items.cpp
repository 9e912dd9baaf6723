// Mode messages of items, equipment and drag and drop requests.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnItemMsg(int, intptr_t, intptr_t, intptr_t) { return 0; }
