// Chat-room and trade packets: the title balloons of chat rooms over their owners.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "ui/UITitleBalloon.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <string>

namespace {

// The longest chat-room title a balloon keeps.
constexpr size_t kRoomTitleMax = 60;

}  // namespace

void CGameMode::Zc_ChatroomEntry(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t owner = in.U32(4);
  ChatRoomTitleInfo room;
  room.roomId = in.I32(8);
  room.memberLimit = static_cast<int16_t>(in.U16(12));
  room.memberCount = static_cast<int16_t>(in.U16(14));
  room.type = in.U8(16);
  room.title = in.TextToEnd(17);
  if (!in.Ok()) return;
  if (room.title.size() > kRoomTitleMax) room.title.resize(kRoomTitleMax);
  m_chatRoomOwners[room.roomId] = owner;
  if (CGameActor* actor = FindActor(owner))
    actor->SendMsg(nullptr, AM_ROOM_TITLE, reinterpret_cast<intptr_t>(&room), 0, 0);
}

void CGameMode::Zc_ChatroomDestroy(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t roomId = in.I32(2);
  if (!in.Ok()) return;
  auto it = m_chatRoomOwners.find(roomId);
  if (it == m_chatRoomOwners.end()) return;
  if (CGameActor* actor = FindActor(it->second)) actor->SendMsg(nullptr, AM_ROOM_TITLE_OFF, 0, 0, 0);
  m_chatRoomOwners.erase(it);
}
