// The zone packet loop of the game mode and its entry, clock, map-move and map-type handlers.
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <cstdio>
#include <memory>
#include <string>

// Handles the zone packets that belong to the game mode itself. ProcessPackets takes whole packets
// off the connection and DispatchPacket offers each to the actor, companion, name and ground
// dispatchers before its own switch. The handlers read fixed offsets and check the reader before
// they store anything, so a short packet changes nothing. Most results go into g_session, whose
// m_curMap supplies the world name whenever a handler restarts the mode.
void DecodePosDir(const uint8_t* src, int* x, int* y, int* dir) {
  *x = (src[0] << 2) | (src[1] >> 6);
  *y = ((src[1] & 0x3f) << 4) | (src[2] >> 4);
  *dir = src[2] & 0x0f;
}

namespace {

// The map name of a move packet without its ".gat" extension.
std::string MapStem(PacketReader& in) {
  // The name is taken from the 16-byte field at offset 2, right after the packet id.
  std::string name = in.Text(2, 16);
  // The last four characters go whatever they are: "field.gat" becomes "field", while a name
  // shorter than four stays whole.
  if (name.size() >= 4) name.resize(name.size() - 4);
  return name;
}

}  // namespace

void CGameMode::ProcessPackets() {
  CConnection* conn = CConnection::GetInstance();
  // The poll closed the socket: the mode says so and leaves; what already arrived is still read.
  if (!conn->Poll()) SendMsg(MM_DISCONNECTED, 0, 0, 0);
  // One buffer serves every packet of the loop, so a handler must copy whatever it wants to keep.
  auto buffer = std::make_unique<uint8_t[]>(kPacketBuffer);
  size_t length = 0;
  // A handler may end the stay; later packets stay queued for the next mode.
  while (m_loopFlag == 1 && conn->GetPacket(buffer.get(), kPacketBuffer, &length))
    DispatchPacket(buffer.get(), length);
}

void CGameMode::DispatchPacket(const uint8_t* packet, size_t length) {
  // The id takes two bytes, so anything shorter is dropped before GetPacketId reads it.
  if (!packet || length < 2) return;
  // The first dispatcher that returns true ends the search; a case below for an id claimed there
  // would not run.
  if (DispatchActorPacket(GetPacketId(packet), packet, length)) return;
  if (DispatchCompanionPacket(GetPacketId(packet), packet, length)) return;
  if (DispatchNamePacket(GetPacketId(packet), packet, length)) return;
  if (DispatchGroundPacket(GetPacketId(packet), packet, length)) return;
  switch (GetPacketId(packet)) {
    case 0x0073:
      Zc_EnterAccepted(packet, length);
      break;
    case 0x02eb:
      Zc_EnterAccepted2(packet, length);
      break;
    case 0x007f:
      Zc_ServerTick(packet, length);
      break;
    case 0x0091:
      Zc_MapMove(packet, length);
      break;
    case 0x0199:
      Zc_MapKind(packet, length);
      break;
    case 0x01d6:
      Zc_MapType(packet, length);
      break;
    case 0x0092:
      Zc_ServerMove(packet, length);
      break;
    case 0x00b3:
      Zc_RestartAck(packet, length);
      break;
    case 0x018b:
      Zc_QuitAck(packet, length);
      break;
    case 0x02de:
      Zc_BattlefieldScore(packet, length);
      break;
    default: {
      // Ids the length table knows are skipped whole; any other id means the
      // framing is lost, so everything received is dropped.
      uint16_t id = GetPacketId(packet);
      // The range is tested before the table is asked: 0x0072 clears the queues without a lookup.
      if (id < 0x0073 || id > 0x07db || g_packetLengths.Get(id) == 0)
        CConnection::GetInstance()->ClearQueues();
      break;
    }
  }
}

void CGameMode::Zc_EnterAccepted(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint32_t tick = in.U32(2);
  uint8_t pos[3];
  in.Bytes(6, pos, 3);
  // One check covers both reads; the position ends at byte 9.
  if (!in.Ok()) return;
  int x, y, dir;
  // Ten bits each for x and y, four for the direction: 0x19 0x06 0x44 gives x 100, y 100,
  // direction 4.
  DecodePosDir(pos, &x, &y, &dir);
  g_session.SetServerTime(tick);
  g_session.SetStartPos(x, y, dir);
  char world[40];
  // The packet names no map, so m_curMap must already hold the one being entered.
  std::snprintf(world, sizeof world, "%s.rsw", g_session.m_curMap);
  g_modeMgr.ChangeMode(1, world);
  // Releases the hold that Zc_ServerMove sets after sending its entry request.
  CConnection::GetInstance()->SetHold(false);
}

void CGameMode::Zc_EnterAccepted2(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // The font byte is checked first; the fields before it lie as in 0x0073, so that handler
  // finishes the work.
  uint8_t font = in.U8(11);
  if (!in.Ok()) return;
  g_session.m_balloonFont = font;
  Zc_EnterAccepted(packet, length);
}

void CGameMode::Zc_ServerTick(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint32_t tick = in.U32(2);
  if (!in.Ok()) return;
  // The first answer sets the clock outright, later ones only adjust it.
  if (m_keepAliveAnswers == 0)
    g_session.SetServerTime(tick);
  else
    g_session.AdjustServerTime(tick);
  ++m_keepAliveAnswers;
  g_session.AddPingSample(plat::TimeMs() - m_keepAliveTime);
}

void CGameMode::Zc_MapMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  std::string map = MapStem(in);
  // Coordinates are signed 16-bit: 0xffff reads as -1.
  int x = static_cast<int16_t>(in.U16(18));
  int y = static_cast<int16_t>(in.U16(20));
  if (!in.Ok()) return;
  // The packet has no direction, so the present one is kept.
  g_session.SetStartPos(x, y, g_session.m_startDir);
  // Only a different map restarts the mode. m_curMap is written first because the world name is
  // built from it; a move within the same map just resets state.
  if (map != g_session.m_curMap) {
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", map.c_str());
    char world[40];
    std::snprintf(world, sizeof world, "%s.rsw", g_session.m_curMap);
    g_modeMgr.ChangeMode(1, world);
    return;
  }
  ResetForMapMove();
}

void CGameMode::Zc_MapKind(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint16_t kind = in.U16(2);
  if (!in.Ok() || !m_world) return;
  MapTypeFlags& flags = m_world->m_mapTypeFlags;
  // Flags are only raised here, and an unlisted kind changes none.
  if (kind == 1 || kind == 5) flags.flag[0] = 1;
  if (kind == 3) flags.flag[1] = 1;
  if (kind == 2) flags.flag[3] = 1;
}

void CGameMode::Zc_MapType(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint16_t type = in.U16(2);
  if (!in.Ok() || !m_world) return;
  MapTypeFlags& flags = m_world->m_mapTypeFlags;
  // Type 19 raises two flags, 0 here and 2 below.
  if (type == 5 || type == 6 || type == 19) flags.flag[0] = 1;
  if (type == 8 || type == 18) flags.flag[1] = 1;
  if (type == 19) flags.flag[2] = 1;
  // Counts for every type, even one that raises no flag, once a world exists.
  CountMapEntryStep(m_world->GetPlayer());
}

void CGameMode::Zc_BattlefieldScore(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t a = static_cast<int16_t>(in.U16(2)), b = static_cast<int16_t>(in.U16(4));
  if (!in.Ok()) return;
  g_session.m_scoreA = a;
  g_session.m_scoreB = b;
}
