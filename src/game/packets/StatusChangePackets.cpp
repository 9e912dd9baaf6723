// Status-change, state-bit and option packets: the three state words of an actor and its combo delay.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

void CGameMode::Zc_ChangeOption(const uint8_t* packet, size_t length) { ChangeOption(packet, length, false); }

void CGameMode::Zc_ChangeOptionWide(const uint8_t* packet, size_t length) {
  ChangeOption(packet, length, true);
}

void CGameMode::ChangeOption(const uint8_t* packet, size_t length, bool wide) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t body = static_cast<int16_t>(in.U16(6)), health = static_cast<int16_t>(in.U16(8));
  const int32_t option = wide ? in.I32(10) : static_cast<int16_t>(in.U16(10));
  if (!in.Ok()) return;
  if (aid == g_session.m_accountId) {
    g_session.m_bodyState = body;
    g_session.m_healthState = health;
    g_session.m_effectState = static_cast<uint32_t>(option);
  }
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  const int32_t record[4] = {body, health, option, actor->m_extraValue};
  actor->SendMsg(nullptr, AM_STATECHANGE, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(record)), 0, 0);
}

void CGameMode::Zc_ActorDelay(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t delay = in.I32(6);
  if (!in.Ok()) return;
  g_session.SetActorValue(aid, delay);
  if (CGameActor* actor = FindActor(aid)) actor->SetForceEndTime(static_cast<uint32_t>(delay));
}
