// Chat, whisper and broadcast packets: lines said over actors and the player's own.
#include "app/ClientInfo.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <string>

void CGameMode::Zc_ActorChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(4);
  const std::string text = in.TextToEnd(8);
  if (!in.Ok()) return;
  if (g_windowMgr.GetWindow(WID_CHAT_ROOM)) {
    g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>(text.c_str()), 0x222222, 0, 0);
  } else {
    uint32_t color = 0xffffff;
    if (IsYellowId(aid)) color = g_serviceType == 5 ? 0xffff00 : g_serviceType == 10 ? 0x1d8dff : 0xffff;
    g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text.c_str()), color, 1, 0);
    if (CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr)
      actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  }
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}

void CGameMode::Zc_OwnChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string text = in.TextToEnd(4);
  if (!in.Ok()) return;
  if (g_windowMgr.GetWindow(WID_CHAT_ROOM)) {
    g_windowMgr.SendMsg(UIWM_CHATROOM_ADDLINE, reinterpret_cast<intptr_t>(text.c_str()), 0x7800, 0, 0);
  } else {
    g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text.c_str()), 0xff00, 1, 0);
    if (CGameActor* player = m_world ? static_cast<CGameActor*>(m_world->GetPlayer()) : nullptr)
      player->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  }
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}
