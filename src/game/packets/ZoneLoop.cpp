// The zone packet loop of the game mode: the play-time notice, the poll, the one dispatch table by packet
// id, the packed cell positions and the moves the loop serves itself.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <array>
#include <bitset>
#include <cstdio>

uint32_t g_lastPlayTimeHour = 0;

namespace {

// The ids the loop's table covers; any other id breaks the stream.
constexpr uint16_t kFirstZoneId = 0x0073, kLastZoneId = 0x07db;
constexpr size_t kZoneIdCount = kLastZoneId - kFirstZoneId + 1;

enum class RouteKind : uint8_t { Unknown, Handler, Pending, Consumed };

using ZoneHandler = void (CGameMode::*)(const uint8_t* packet, size_t length);

// What the loop does with one id.
struct ZoneRoute {
  ZoneHandler handler = nullptr;
  const char* name = nullptr;  // the packet table's name, for traces
  uint16_t minLength = 0;      // shorter packets never reach the handler
  RouteKind kind = RouteKind::Unknown;
};

// Reached only while the table is built at compile time, where a call of a function that is not constexpr
// stops the build: a row names an id twice, or gives a fixed-length id another length than the packet
// table.
void ZoneRowTwice() {}
void ZoneRowLengthDiffers() {}

constexpr std::array<ZoneRoute, kZoneIdCount> BuildRoutes() {
  std::array<ZoneRoute, kZoneIdCount> routes{};
  std::array<int, kZoneIdCount> tableLength{};
#define QEL_ZONE_NAMED(i, l, n)                    \
  if ((i) >= kFirstZoneId && (i) <= kLastZoneId) { \
    routes[(i)-kFirstZoneId].name = "PACKET_" #n;  \
    tableLength[(i)-kFirstZoneId] = (l);           \
  }
#define QEL_ZONE_UNNAMED(i, l) \
  if ((i) >= kFirstZoneId && (i) <= kLastZoneId) tableLength[(i)-kFirstZoneId] = (l);
  QEL_PACKET_TABLE(QEL_ZONE_NAMED, QEL_ZONE_UNNAMED)
#undef QEL_ZONE_NAMED
#undef QEL_ZONE_UNNAMED
  auto row = [&](uint16_t id, RouteKind kind, ZoneHandler handler, int length) {
    ZoneRoute& route = routes[id - kFirstZoneId];
    if (route.kind != RouteKind::Unknown) ZoneRowTwice();
    const int table = tableLength[id - kFirstZoneId];
    if (kind == RouteKind::Handler && (table > 0 ? length != table : length < 4)) ZoneRowLengthDiffers();
    route.kind = kind;
    route.handler = handler;
    route.minLength = static_cast<uint16_t>(length);
  };
#define QEL_ZONE_HANDLED(n, h, l) row(PACKET_##n, RouteKind::Handler, &CGameMode::h, l);
#define QEL_ZONE_PENDING(n) row(PACKET_##n, RouteKind::Pending, nullptr, 0);
#define QEL_ZONE_CONSUMED(n) row(PACKET_##n, RouteKind::Consumed, nullptr, 0);
  QEL_ZONE_PACKETS(QEL_ZONE_HANDLED, QEL_ZONE_HANDLED, QEL_ZONE_PENDING, QEL_ZONE_CONSUMED)
#undef QEL_ZONE_HANDLED
#undef QEL_ZONE_PENDING
#undef QEL_ZONE_CONSUMED
  return routes;
}

constexpr std::array<ZoneRoute, kZoneIdCount> kRoutes = BuildRoutes();

const ZoneRoute* RouteOf(uint16_t id) {
  if (id < kFirstZoneId || id > kLastZoneId) return nullptr;
  const ZoneRoute& route = kRoutes[id - kFirstZoneId];
  return route.kind == RouteKind::Unknown ? nullptr : &route;
}

// Ids without a handler yet that were traced already: each once per run.
std::bitset<kZoneIdCount> g_tracedPending;

// The play-time notice's texts and placement.
constexpr uint32_t kHourMs = 3600000;
constexpr int kNoticeLineBytes = 72;
constexpr int kNoticeY = 51;
constexpr uint32_t kNoticeTextColor = 0x62B0FF;
constexpr uint32_t kNoticeLifeMs = 20000;

}  // namespace

void DecodePosDir(const uint8_t* src, int* x, int* y, int* dir) {
  *x = (src[0] << 2) | (src[1] >> 6);
  *y = ((src[1] & 0x3f) << 4) | (src[2] >> 4);
  *dir = src[2] & 0x0f;
}

void DecodeMoveData(const uint8_t* src, int* x0, int* y0, int* x1, int* y1, int* subX, int* subY) {
  *x0 = (src[0] << 2) | (src[1] >> 6);
  *y0 = ((src[1] & 0x3f) << 4) | (src[2] >> 4);
  *x1 = ((src[2] & 0x0f) << 6) | (src[3] >> 2);
  *y1 = ((src[3] & 0x03) << 8) | src[4];
  *subX = src[5] >> 4;
  *subY = src[5] & 0x0f;
}

const char* GetZonePacketName(uint16_t id) {
  const ZoneRoute* route = RouteOf(id);
  return route ? route->name : nullptr;
}

bool HasZoneHandler(uint16_t id) {
  const ZoneRoute* route = RouteOf(id);
  return route && route->kind == RouteKind::Handler;
}

void CGameMode::ProcessPackets() {
  ShowPlayTimeNotice();
  CConnection* conn = CConnection::GetInstance();
  // The poll: what the socket holds is received, queued requests go out. When it closed the socket, the
  // mode says so and leaves; what already arrived is still read.
  if (!conn->Poll()) SendMsg(MM_DISCONNECTED, 0, 0, 0);
  if (g_expectRawAccountId) {
    // The character server's raw account id: four bytes without a packet id, dropped.
    uint8_t aid[4];
    if (conn->ReadRaw(aid, 4, true) == 4) g_expectRawAccountId = 0;
    return;
  }
  // A handler that ends the stay does not stop the loop: what this call received is still dispatched here.
  size_t length = 0;
  while (conn->GetPacket(m_packetBuffer.get(), kPacketBuffer, &length))
    DispatchPacket(m_packetBuffer.get(), length);
}

void CGameMode::DispatchPacket(const uint8_t* packet, size_t length) {
  if (!packet || length < 2) return;
  const uint16_t id = GetPacketId(packet);
  const ZoneRoute* route = RouteOf(id);
  if (!route) {
    // The stream's framing cannot be trusted after an id the game mode does not know: everything received
    // and every request not yet sent is dropped, and the next bytes start a new packet.
    DebugTrace("zone packet %s: unknown here, every queue dropped", PacketLabel(id).c_str());
    CConnection::GetInstance()->ClearQueues();
    return;
  }
  switch (route->kind) {
    case RouteKind::Handler:
      if (length < route->minLength) {
        DebugTrace("%s (0x%04x): %zu bytes, shorter than its %u, dropped", route->name, id, length,
                   route->minLength);
        return;
      }
      (this->*route->handler)(packet, length);
      return;
    case RouteKind::Pending:
      if (!g_tracedPending.test(id - kFirstZoneId)) {
        g_tracedPending.set(id - kFirstZoneId);
        DebugTrace("%s (0x%04x): not handled yet, skipped", route->name, id);
      }
      return;
    case RouteKind::Consumed:
    case RouteKind::Unknown:
      return;
  }
}

CGameActor* CGameMode::FindActor(uint32_t aid) const {
  if (!m_world) return nullptr;
  if (aid == g_session.m_accountId && m_world->GetPlayer()) return m_world->GetPlayer();
  return m_world->GetActorByAid(aid);
}

bool CGameMode::IsCellOnMap(int x, int y) const {
  const C3dAttr* attr = m_world ? m_world->GetAttr() : nullptr;
  return !attr || CellGrid::Of(attr).IsValid(x, y);
}

void CGameMode::ShowPlayTimeNotice() {
  const uint32_t hours = (plat::TimeMs() - g_session.m_loginTick) / kHourMs;
  char text[160];
  if (g_serviceType == 0) {
    if (hours == 0 || hours == g_lastPlayTimeHour) return;
    g_lastPlayTimeHour = hours;
    const char* format = hours < 3 ? plat::Cp949("%d 시간이 경과했습니다.")
                                   : plat::Cp949("%d 시간이 경과했습니다. 잠시 쉬었다 하시기 바랍니다.");
    std::snprintf(text, sizeof text, format, static_cast<int>(hours));
  } else if (g_serviceType == 15) {
    // Shown afresh in every frame of the third and the fifth hour.
    if (hours != 3 && hours != 5) return;
    std::snprintf(text, sizeof text, "%d %s", static_cast<int>(hours), MsgStr(hours == 3 ? 1403 : 1404));
  } else {
    return;
  }
  ShowNoticeBalloon(text, kNoticeTextColor, 0);
}

void CGameMode::ShowNoticeBalloon(const char* text, uint32_t color, int fontHeight) {
  m_noticeTime = plat::TimeMs();
  if (m_noticeBalloon && !g_windowMgr.IsInList(m_noticeBalloon)) m_noticeBalloon = nullptr;
  if (!m_noticeBalloon) {
    m_noticeBalloon = new UIBalloonText;
    m_noticeBalloon->Create(8, 8);
    g_windowMgr.AddWindow(m_noticeBalloon);
  }
  if (fontHeight > 0) m_noticeBalloon->SetFontHeight(fontHeight);
  m_noticeBalloon->SetText(text, kNoticeLineBytes);
  const int screenWidth = static_cast<int>(g_3dDevice.m_width);
  m_noticeBalloon->Move((screenWidth - 640) / 2 - m_noticeBalloon->GetWidth() / 2 + 320, kNoticeY);
  m_noticeBalloon->SetColors(color, 0);
  m_noticeBalloon->Invalidate();
}

void CGameMode::ExpireNoticeBalloon(bool now) {
  if (!m_noticeBalloon) return;
  if (!g_windowMgr.IsInList(m_noticeBalloon)) {
    m_noticeBalloon = nullptr;
    return;
  }
  if (!now && plat::TimeMs() - m_noticeTime <= kNoticeLifeMs) return;
  g_windowMgr.PostDelete(m_noticeBalloon);
  m_noticeBalloon = nullptr;
}

void CGameMode::Zc_ActorMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  uint8_t move[6];
  in.Bytes(6, move, sizeof move);
  const uint32_t time = in.U32(12);
  if (!in.Ok()) return;
  int32_t record[7];
  record[0] = static_cast<int32_t>(time);
  DecodeMoveData(move, &record[1], &record[2], &record[5], &record[6], &record[3], &record[4]);
  g_session.AdjustServerTime(time);
  CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  if (!actor) return;
  actor->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(record), 0, 0);
  if (actor->m_hasMemberMark) MoveMemberMarks(aid, record[5], record[6]);
}

void CGameMode::Zc_PlayerMove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t time = in.U32(2);
  uint8_t move[6];
  in.Bytes(6, move, sizeof move);
  if (!in.Ok()) return;
  int32_t record[7];
  record[0] = static_cast<int32_t>(time);
  DecodeMoveData(move, &record[1], &record[2], &record[5], &record[6], &record[3], &record[4]);
  g_session.AdjustServerTime(time);
  if (CGameActor* player = m_world ? m_world->GetPlayer() : nullptr)
    player->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(record), 0, 0);
}

// The warp lock is m_walkBlocked, which the contact with a warp-portal NPC tests; the release clears it.
void CGameMode::Zc_WarpLockRelease(const uint8_t*, size_t) { m_walkBlocked = 0; }
