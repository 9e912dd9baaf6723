// Friend, family, PvP, ranking and manner-point packets: the ids whose names show in the marked colour.
#include "game/GameMode.h"
#include "net/PacketReader.h"

#include <algorithm>

void CGameMode::Zc_MarkedId(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint32_t flag = in.U32(6);
  if (!in.Ok()) return;
  if (flag == 0)
    std::erase(m_markedIds, aid);
  else if (std::find(m_markedIds.begin(), m_markedIds.end(), aid) == m_markedIds.end())
    m_markedIds.push_back(aid);
}
