// Map properties, battlefield, skill delays and memorial dungeon packets: the map's kind and type flags, the
// battlefield score and the server's progress bar.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>

namespace {

// A progress bar of more seconds than this is shown as this long (the server's value is not trusted).
constexpr uint32_t kMaxProgressSeconds = 24 * 60 * 60;

}  // namespace

void CGameMode::Zc_MapKind(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint16_t kind = in.U16(2);
  if (!in.Ok() || !m_world) return;
  MapTypeFlags& flags = m_world->m_mapTypeFlags;
  if (kind == 1 || kind == 5) flags.flag[0] = 1;
  if (kind == 3) flags.flag[1] = 1;
  if (kind == 2) flags.flag[3] = 1;
}

void CGameMode::Zc_MapType(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  uint16_t type = in.U16(2);
  if (!in.Ok() || !m_world) return;
  MapTypeFlags& flags = m_world->m_mapTypeFlags;
  if (type == 5 || type == 6 || type == 19) flags.flag[0] = 1;
  if (type == 8 || type == 18) flags.flag[1] = 1;
  if (type == 19) flags.flag[2] = 1;
  CountMapEntryStep(m_world->GetPlayer());
}

void CGameMode::Zc_BattlefieldScore(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t a = static_cast<int16_t>(in.U16(2)), b = static_cast<int16_t>(in.U16(4));
  if (!in.Ok()) return;
  g_session.m_scoreA = a;
  g_session.m_scoreB = b;
}

void CGameMode::Zc_ProgressBar(const uint8_t* packet, size_t length) { ProgressBar(packet, length, true); }

void CGameMode::Zc_ProgressCancel(const uint8_t* packet, size_t length) {
  ProgressBar(packet, length, false);
}

void CGameMode::ProgressBar(const uint8_t* packet, size_t length, bool start) {
  PacketReader in(packet, length);
  const uint32_t seconds = start ? in.U32(6) : 0;
  if (!in.Ok() || !m_world) return;
  CGameActor* player = static_cast<CGameActor*>(m_world->GetPlayer());
  if (!player) return;
  if (!start) {
    player->SendMsg(nullptr, AM_CASTBAR_END, 0, 0, 0);
    return;
  }
  player->SendMsg(nullptr, AM_CASTBAR, static_cast<intptr_t>(std::min(seconds, kMaxProgressSeconds) * 1000u),
                  0, 0);
  g_session.m_progressPending = 1;
}
