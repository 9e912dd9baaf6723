// Mode messages of mail, auction, companion and other plain requests.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnPlainMsg(int, intptr_t, intptr_t, intptr_t) { return 0; }
