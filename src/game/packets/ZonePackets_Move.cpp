// Zone packets that end the stay on this server: the move to another zone server, the restart and quit
// answers.
#include "app/Globals.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UIWaitWnd.h"

#include <cstdio>
#include <string>

namespace {

void ShowWait(int msgId) {
  if (auto* wait = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(WID_WAIT))) wait->SetText(MsgStr(msgId));
}

}  // namespace

void CGameMode::Zc_ServerMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  std::string map = in.Text(2, 16);
  const int x = static_cast<int16_t>(in.U16(18));
  const int y = static_cast<int16_t>(in.U16(20));
  const uint32_t addr = in.U32(22);  // network byte order: first octet in the lowest byte
  const uint16_t port = in.U16(26);
  if (!in.Ok()) return;
  g_session.InitWhenServerMove();
  if (map.size() >= 4) map.resize(map.size() - 4);
  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", map.c_str());
  g_session.SetStartPos(x, y, g_session.m_startDir);
  // The zone server the packet names; the next entry request goes there.
  ServerAddr& next = g_zoneServerAddr;
  std::snprintf(next.ip, sizeof next.ip, "%u.%u.%u.%u", addr & 0xff, (addr >> 8) & 0xff, (addr >> 16) & 0xff,
                addr >> 24);
  next.port = port;
  next.addr = addr;
  CConnection* conn = CConnection::GetInstance();
  conn->Disconnect();
  g_session.m_activeStates.clear();
  m_warpLock = 1;
  m_warpLockTime = plat::TimeMs();
  if (conn->Connect(next)) {
    const uint32_t now = plat::TimeMs();
    conn->SetSendAfter(now + 1000);
    PacketWriter enter = CLoginProtocol::MakeZoneEnter(g_session, now);
    conn->Send(static_cast<int>(enter.Size()), enter.Data());
    conn->SetHold(true);
    ShowWait(122);
    return;
  }
  conn->Disconnect();
  if (g_windowMgr.ErrorMsg(MsgStr(1), 1) != 203) {
    g_modeMgr.ChangeMode(0, "login.rsw");
  }
}

void CGameMode::Zc_RestartAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t type = in.U8(2);
  if (!in.Ok() || type != 1) return;
  CConnection::GetInstance()->Disconnect();
  // The next login mode starts at the character server: character selection.
  g_loginStartState = 5;
  g_modeMgr.ChangeMode(0, "login.rsw");
}

void CGameMode::Zc_QuitAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  if (result == 0) {
    CConnection::GetInstance()->Disconnect();
    SendMsg(MM_QUIT, 0, 0, 0);
  } else if (result == 1) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(MsgStr(502)), 0x0000FF, 0, 0);
  }
}
