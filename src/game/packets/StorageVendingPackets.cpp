// Storage, cart and vending packets: the shop signs over vendors.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <string>

void CGameMode::Zc_VendingSignShow(const uint8_t* packet, size_t length) {
  VendingSign(packet, length, true);
}

void CGameMode::Zc_VendingSignHide(const uint8_t* packet, size_t length) {
  VendingSign(packet, length, false);
}

void CGameMode::VendingSign(const uint8_t* packet, size_t length, bool show) {
  PacketReader in(packet, length);
  const uint32_t vendor = in.U32(2);
  const std::string title = show ? in.Text(6, 80) : std::string();
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(vendor);
  if (!actor) return;
  if (show)
    actor->SendMsg(nullptr, AM_SHOP_TITLE, reinterpret_cast<intptr_t>(title.c_str()), 0, 0);
  else
    actor->SendMsg(nullptr, AM_SHOP_TITLE_OFF, 0, 0, 0);
}
