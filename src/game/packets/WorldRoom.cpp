// Room in a full world: which listed actor, ground item or skill unit gives way to one the server names when
// the world holds its most of that kind.
#include "app/ErrorMsg.h"
#include "game/GameMode.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// Whom a full world keeps, however far: the player's own (its homunculus, pet and mercenary, and the player
// as a unit's caster), the party and the guild (its member list, or the guild an actor names). A world full
// of strangers must not hide them until the server names them again.
class KeptIds {
 public:
  KeptIds() {
    for (int32_t own : {g_session.m_homunId, g_session.m_petId, g_session.m_mercId})
      if (own != 0) m_ids.insert(static_cast<uint32_t>(own));
    if (g_session.m_accountId != 0) m_ids.insert(g_session.m_accountId);
    for (int i = 0; i < g_session.GetPartyMemberCount(); ++i)
      m_ids.insert(g_session.GetPartyMemberAt(i).m_aid);
    for (const GuildMemberInfo& member : g_guildInfo.m_members) m_ids.insert(member.m_aid);
  }
  bool Has(uint32_t aid, int32_t guildId = 0) const {
    const int32_t ownGuild = g_guildInfo.m_guildId;
    return m_ids.count(aid) != 0 || (ownGuild != 0 && guildId == ownGuild);
  }

 private:
  std::unordered_set<uint32_t> m_ids;
};

int64_t CellDistance2(int x1, int y1, int x2, int y2) {
  const int64_t dx = x1 - x2, dy = y1 - y2;
  return dx * dx + dy * dy;
}

}  // namespace

template <class T, class Kept>
T* CGameMode::FarthestFromPlayer(const std::vector<T*>& list, int cellX, int cellY, bool newcomerKept,
                                 Kept kept) const {
  int px = cellX, py = cellY;
  const CLocalPlayer* player = m_world->GetPlayer();
  if (player) WorldToCell(player->m_pos.x, player->m_pos.z, &px, &py);
  // The farthest stranger gives way, the newcomer itself when it is a stranger no nearer than every other:
  // of the same distance, the one listed first.
  T* farthest = nullptr;
  int64_t distance = newcomerKept ? -1 : CellDistance2(cellX, cellY, px, py);
  for (T* entry : list) {
    if (static_cast<const void*>(entry) == static_cast<const void*>(player) || kept(*entry)) continue;
    int x = 0, y = 0;
    WorldToCell(entry->m_pos.x, entry->m_pos.z, &x, &y);
    if (const int64_t d = CellDistance2(x, y, px, py); d > distance) {
      farthest = entry;
      distance = d;
    }
  }
  return farthest;
}

bool CGameMode::MakeRoomForActor(uint32_t aid, int32_t guildId, int cellX, int cellY) {
  if (!m_world) return false;
  const KeptIds kept;
  CGameActor* farthest =
      FarthestFromPlayer(m_world->GetActors(), cellX, cellY, kept.Has(aid, guildId),
                         [&](const CGameActor& a) { return kept.Has(a.m_aid, a.GetGuildId()); });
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

bool CGameMode::MakeRoomForGroundItem(uint32_t id, int cellX, int cellY) {
  if (!m_world) return false;
  // Items have no owner to keep: the farthest gives way.
  CGroundItem* farthest = FarthestFromPlayer(m_world->GetGroundItems(), cellX, cellY, false,
                                             [](const CGroundItem&) { return false; });
  if (!farthest) return false;
  const uint32_t gone = farthest->m_itemAid;
  DebugTrace("ground item %u leaves the full world for %u, nearer", gone, id);
  RemoveId(gone);  // as its vanish does: a pick-up of it can no longer be answered
  m_world->RemoveGroundItem(gone);
  return true;
}

bool CGameMode::MakeRoomForSkillUnit(uint32_t id, uint32_t creatorAid, int cellX, int cellY) {
  if (!m_world) return false;
  const KeptIds kept;
  CSkillUnit* farthest = FarthestFromPlayer(
      m_world->GetSkillUnits(), cellX, cellY, kept.Has(creatorAid),
      [&](const CSkillUnit& u) { return u.m_creatorAid != 0 && kept.Has(u.m_creatorAid); });
  if (!farthest) return false;
  const uint32_t gone = farthest->m_unitId;
  DebugTrace("skill unit %u leaves the full world for %u, nearer or the player's own", gone, id);
  m_world->RemoveSkillUnit(gone);
  return true;
}
