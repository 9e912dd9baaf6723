// Pet, homunculus and mercenary packets: the player's homunculus, its name and values.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "world/GameActor.h"
#include "world/World.h"

#include <cstdio>

void CGameMode::Zc_HomunInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24);
  const int nameChanged = in.U8(26);
  const int32_t level = static_cast<int16_t>(in.U16(27)), hunger = static_cast<int16_t>(in.U16(29));
  const int32_t intimacy = static_cast<int16_t>(in.U16(31)), accessory = in.U16(33);
  int32_t combat[8];
  for (int i = 0; i < 8; ++i) combat[i] = static_cast<int16_t>(in.U16(35 + 2 * static_cast<size_t>(i)));
  const int32_t hp = static_cast<int16_t>(in.U16(51)), maxHp = static_cast<int16_t>(in.U16(53));
  const int32_t sp = static_cast<int16_t>(in.U16(55)), maxSp = static_cast<int16_t>(in.U16(57));
  const uint32_t exp = in.U32(59), nextExp = in.U32(63);
  const int32_t range = static_cast<int16_t>(in.U16(69));
  if (!in.Ok()) return;
  std::snprintf(g_session.m_homunName, sizeof g_session.m_homunName, "%s", name.c_str());
  g_session.m_homunNameChanged = nameChanged;
  g_session.m_homunLevel = level;
  g_session.m_homunHunger = hunger;
  g_session.m_homunIntimacy = intimacy;
  g_session.m_homunAccessory = accessory;
  for (int i = 0; i < 8; ++i) g_session.m_homunCombat[i] = combat[i];
  g_session.m_homunHp = hp;
  g_session.m_homunMaxHp = maxHp;
  g_session.m_homunSp = sp;
  g_session.m_homunMaxSp = maxSp;
  g_session.m_homunExp = static_cast<int32_t>(exp);
  g_session.m_homunNextExp = static_cast<int32_t>(nextExp);
  g_session.m_homunAttackRange = range;
  g_session.RefreshHomunWindow();
}

void CGameMode::Zc_HomunChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int kind = in.U8(2);
  const uint32_t aid = in.U32(4);
  const int32_t value = in.I32(8);
  if (!in.Ok()) return;
  const CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  switch (kind) {
    case 0:
      g_session.m_homunId = static_cast<int32_t>(aid);
      if (actor) g_session.m_homunActive = 1;
      break;
    case 1:
      g_session.m_homunIntimacy = value;
      break;
    case 2:
      g_session.m_homunHunger = value;
      g_session.RefreshHomunWindow();
      break;
    case 3:
      if (actor) g_session.m_homunAccessory = value;
      break;
    default:
      break;
  }
}
