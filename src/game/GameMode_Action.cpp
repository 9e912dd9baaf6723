// Mode messages of the connection, actions, skills and the view.
#include "app/MsgIds.h"
#include "game/GameMode.h"

intptr_t CGameMode::OnActionMsg(int msg, intptr_t, intptr_t, intptr_t) {
  switch (msg) {
    case MM_GET_MAP_NAME:
      return reinterpret_cast<intptr_t>(m_worldName.c_str());
    default:
      return 0;
  }
}
