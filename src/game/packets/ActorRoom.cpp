// Room in a full world: which listed actor gives way to one the server names when the world holds its most.
#include "app/ErrorMsg.h"
#include "game/GameMode.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/World.h"

#include <cstdint>
#include <unordered_set>

namespace {

int64_t CellDistance2(int x1, int y1, int x2, int y2) {
  const int64_t dx = x1 - x2, dy = y1 - y2;
  return dx * dx + dy * dy;
}

}  // namespace

bool CGameMode::MakeRoomForActor(uint32_t aid, int32_t guildId, int cellX, int cellY) {
  if (!m_world) return false;
  // The player's own (homunculus, pet, mercenary), the party and the guild are kept: a world full of
  // strangers must not hide them until the server names them again. Full of those, the newcomer waits.
  std::unordered_set<uint32_t> kept;
  for (int32_t own : {g_session.m_homunId, g_session.m_petId, g_session.m_mercId})
    if (own != 0) kept.insert(static_cast<uint32_t>(own));
  for (int i = 0; i < g_session.GetPartyMemberCount(); ++i) kept.insert(g_session.GetPartyMemberAt(i).m_aid);
  for (const GuildMemberInfo& member : g_guildInfo.m_members) kept.insert(member.m_aid);
  const int32_t ownGuild = g_guildInfo.m_guildId;
  auto isKept = [&](uint32_t id, int32_t guild) {
    return kept.count(id) != 0 || (ownGuild != 0 && guild == ownGuild);
  };

  int px = cellX, py = cellY;
  const CLocalPlayer* player = m_world->GetPlayer();
  if (player) WorldToCell(player->m_pos.x, player->m_pos.z, &px, &py);
  // The farthest stranger gives way, the newcomer too when it is a stranger no nearer than every other.
  CGameActor* farthest = nullptr;
  int64_t farthestDistance = isKept(aid, guildId) ? -1 : CellDistance2(cellX, cellY, px, py);
  for (CGameActor* actor : m_world->GetActors()) {
    if (actor == player || isKept(actor->m_aid, actor->GetGuildId())) continue;
    int x = 0, y = 0;
    WorldToCell(actor->m_pos.x, actor->m_pos.z, &x, &y);
    if (const int64_t d = CellDistance2(x, y, px, py); d > farthestDistance) {
      farthest = actor;
      farthestDistance = d;
    }
  }
  if (!farthest) return false;
  // It leaves as it would out of sight, at once: the newcomer takes its place in this very packet.
  const uint32_t gone = farthest->m_aid;
  DebugTrace("actor %u leaves the full world for %u, nearer or the player's own", gone, aid);
  m_actorNames.erase(gone);
  g_session.ForgetActorValue(gone);
  CMagicTarget::EndCastBy(gone);
  m_world->ForgetActor(farthest);
  m_world->DeleteObject(farthest);  // this one, not another the id may name
  RemoveActorCell(gone);
  return true;
}
