// Mode messages of party, guild, friend and chat-room requests.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnSocialMsg(int, intptr_t, intptr_t, intptr_t) { return 0; }
