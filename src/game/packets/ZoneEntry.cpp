// Zone entry, server ticks, map changes on the same server, the move to another zone server and the restart
// to character selection; with the ping log of the entries and ticks.
#include "app/ErrorMsg.h"
#include "app/Globals.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "net/PingLog.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UIWaitWnd.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr const char* kPingLogName = "PingLog.txt";

// The map name of a move packet without its ".gat" extension; a name of fewer than four characters stays
// as it is.
std::string MapStem(const std::string& name) {
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
}

// The waiting box with the message; a box of an earlier move still up takes it, since a server may move the
// player on again and again before any map starts (a new box for each would pile up until then).
void ShowWait(int msgId) {
  UIWaitWnd* wait = nullptr;
  for (UIWindow* w : g_windowMgr.GetWindows())
    if (w->GetId() == WID_WAIT && !wait) wait = dynamic_cast<UIWaitWnd*>(w);
  if (!wait) wait = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(WID_WAIT));
  if (wait) wait->SetText(MsgStr(msgId));
}

void ChangeToMap(const char* map) {
  char world[40];
  std::snprintf(world, sizeof world, "%s.rsw", map);
  g_modeMgr.ChangeMode(1, world);
}

// The block of an entry in the ping log; the pending keep-alives start afresh either way.
void LogEntry() {
  if (std::FILE* log = std::fopen(kPingLogName, "a")) {
    const std::time_t now = plat::GetClock().NowSeconds();
    char date[32] = {};
    if (const std::tm* local = std::localtime(&now))
      std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y\n", local);
    std::fprintf(log, "\nserver:%s\nip:%s\nmap:%s.gat\ntime:%s\n\n", g_session.m_serverName.c_str(),
                 g_zoneServerAddr.ip, g_session.m_curMap, date);
    std::fclose(log);
  }
  g_pingTimes.sendTimes.clear();
  g_pingTimes.firstSendTime = 0;
}

// The round trip of the oldest pending keep-alive, in the ping log.
void LogTick() {
  const uint32_t sent = g_pingTimes.sendTimes.front();
  g_pingTimes.sendTimes.pop_front();
  if (std::FILE* log = std::fopen(kPingLogName, "a")) {
    std::fprintf(log, "%10.2f\t%10d\n", (sent - g_pingTimes.firstSendTime) * 0.001,
                 static_cast<int>(plat::TimeMs() - sent));
    std::fclose(log);
  }
}

}  // namespace

void CGameMode::Zc_EnterAccepted(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t tick = in.U32(2);
  uint8_t pos[3];
  in.Bytes(6, pos, sizeof pos);
  const bool withFont = GetPacketId(packet) == PACKET_ZC_ENTER_ACCEPTED2;
  const uint8_t font = withFont ? in.U8(11) : 0;
  if (!in.Ok()) return;
  int x, y, dir;
  DecodePosDir(pos, &x, &y, &dir);
  g_session.SetServerTime(tick);
  g_session.SetStartPos(x, y, dir);
  if (withFont) g_session.m_balloonFont = font;
  ChangeToMap(g_session.m_curMap);
  // The requests held back since the entry request go out now, in order.
  CConnection::GetInstance()->SetHold(false);
  if (g_isPingLog) LogEntry();
}

void CGameMode::Zc_EnterAccepted2(const uint8_t* packet, size_t length) { Zc_EnterAccepted(packet, length); }

void CGameMode::Zc_ServerTick(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t tick = in.U32(2);
  if (!in.Ok()) return;
  if (g_isPingLog && !g_pingTimes.sendTimes.empty()) LogTick();
  // The first tick of a stay sets the clock; later ones only adjust it.
  if (m_keepAliveAnswers == 0)
    g_session.SetServerTime(tick);
  else
    g_session.AdjustServerTime(tick);
  ++m_keepAliveAnswers;
  g_session.AddPingSample(plat::TimeMs() - m_keepAliveTime);
}

void CGameMode::Zc_MapMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 16);
  const int x = static_cast<int16_t>(in.U16(18));
  const int y = static_cast<int16_t>(in.U16(20));
  if (!in.Ok()) return;
  g_session.SetStartPos(x, y, g_session.m_startDir);
  DebugTrace("mapmove mapname == %s", name.c_str());
  const std::string map = MapStem(name);
  if (map != g_session.m_curMap) {
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", map.c_str());
    DebugTrace("curMap == %s.rsw", g_session.m_curMap);
    ChangeToMap(g_session.m_curMap);
    ShowWait(121);
    return;
  }
  // A jump within the map: the world is emptied and filled again around the new cell.
  ResetForMapMove();
}

void CGameMode::Zc_ServerMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string map = MapStem(in.Text(2, 16));
  const int x = static_cast<int16_t>(in.U16(18));
  const int y = static_cast<int16_t>(in.U16(20));
  const uint32_t addr = in.U32(22);  // network byte order: the first octet in the lowest byte
  const uint16_t port = in.U16(26);
  if (!in.Ok()) return;
  g_session.InitWhenServerMove();
  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", map.c_str());
  g_session.SetStartPos(x, y, g_session.m_startDir);
  ServerAddr& next = g_zoneServerAddr;
  std::snprintf(next.ip, sizeof next.ip, "%u.%u.%u.%u", addr & 0xff, (addr >> 8) & 0xff, (addr >> 16) & 0xff,
                addr >> 24);
  next.port = port;
  CConnection* conn = CConnection::GetInstance();
  conn->Disconnect();
  g_session.m_activeStates.clear();
  m_walkBlocked = 1;
  m_walkBlockTime = plat::TimeMs();
  if (CGameActor* player = m_world ? m_world->GetPlayer() : nullptr)
    player->SendMsg(nullptr, AM_STAND, 0, 0, 0);
  if (conn->Connect(next)) {
    const uint32_t now = plat::TimeMs();
    // Nothing reaches the new server for a second; the entry request waits in the queue.
    conn->SetSendAfter(now + 1000);
    PacketWriter enter = CLoginProtocol::MakeZoneEnter(g_session, now);
    conn->Send(static_cast<int>(enter.Size()), enter.Data());
    conn->SetHold(true);
    ShowWait(122);
    return;
  }
  conn->Disconnect();
  if (g_windowMgr.ErrorMsg(MsgStr(1), 1) != 203) SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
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
