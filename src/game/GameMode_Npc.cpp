// Mode messages of NPC dialogues, shops, trade, vending and storage requests.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnNpcMsg(int, intptr_t, intptr_t, intptr_t) { return 0; }
