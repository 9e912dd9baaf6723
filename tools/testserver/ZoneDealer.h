// The sample zone's dealings: the innkeeper's talk, shop and storage, the vendor's shop and trades, the
// novice's chat room, and the answers to every request of the NPC, shop, trade, storage, cart, vending and
// chat-room families; and the scripted plays of each of their packets.
#pragma once

#include "ZoneDeals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct ClientPacket;

// The innkeeper is the residents' NPC; the vendor and the chat room's owner are the townsfolk.
constexpr uint32_t kDealInnkeeper = 120001;
constexpr uint32_t kDealVendor = 2000101;
constexpr uint32_t kDealRoomOwner = 2000102;
constexpr uint32_t kDealRoom = 7001;
constexpr const char* kDealVendorName = "Town Swordsman";
constexpr const char* kDealRoomOwnerName = "Town Novice";
constexpr const char* kDealRoomTitle = "Quiet corner";
// The innkeeper's portrait, a picture of the sample data.
constexpr const char* kDealInnkeeperPortrait = "pellowen";

class ZoneDealer {
 public:
  using Packets = std::vector<std::vector<uint8_t>>;

  // The answers to one request of the player's (account id, character name) at server time now; none for a
  // request of another family.
  Packets Answer(const ClientPacket& p, uint32_t accountId, const std::string& charName);
  // A scripted play: one packet of the families by its word and values, or the small scenes the sample run
  // shows ("trade-offer"); empty for an unknown word, with why in *error.
  Packets Play(const std::vector<std::string>& words, std::string* error) const;

  // The words Play knows, for the command list.
  static const std::vector<std::string>& PlayWords();

 private:
  Packets Talk(uint8_t choice);
  Packets OpenStorage() const;
  Packets Offer(const ClientPacket& p);

  int m_talkStep = 0;  // 0 none, 1 first page, 2 second page, 3 menu, 4 asked for nights
  std::vector<ListedItem> m_storage;
  std::vector<ListedItem> m_cart;
  int16_t m_nextIndex = 40;
  bool m_trading = false;
  bool m_ownLocked = false;
  std::vector<std::pair<uint32_t, std::string>> m_roomMembers;
  std::vector<ListedItem> m_ownShop;
};

}  // namespace testserver
