// Mode messages that send typed lines as chat, with the client's flood rules.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnChatMsg(int, intptr_t, intptr_t, intptr_t) { return 0; }
