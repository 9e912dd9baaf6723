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
class ZoneInventory;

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

  ZoneDealer();
  // The answers to one request of the player's (account id, character name); none for a request of another
  // family. With the character's inventory the dealings keep its books: what it buys, sells, stores, trades
  // and gets goes out of and into the inventory and its money, and the answers tell the client so.
  Packets Answer(const ClientPacket& p, uint32_t accountId, const std::string& charName,
                 ZoneInventory* items = nullptr);
  // A scripted play: one packet of the families by its word and values, or the small scenes the sample run
  // shows ("trade-offer"); empty for an unknown word, with why in *error.
  Packets Play(const std::vector<std::string>& words, std::string* error) const;

  // The words Play knows, for the command list.
  static const std::vector<std::string>& PlayWords();

 private:
  // An offer of the player's own in the open trade: an inventory index, or index 0 for money.
  struct Offered {
    uint16_t index = 0;
    int32_t count = 0;
  };

  Packets Talk(uint8_t choice);
  Packets OpenStorage() const;
  Packets SellList(const ZoneInventory* items) const;
  Packets Buy(const ClientPacket& p, ZoneInventory* items) const;
  Packets Sell(const ClientPacket& p, ZoneInventory* items) const;
  Packets BuyFromVendor(const ClientPacket& p, ZoneInventory* items);
  Packets StartTrade();
  Packets Offer(const ClientPacket& p, const ZoneInventory* items);
  Packets EndTrade(bool done, ZoneInventory* items);
  // An inventory item into the storage (0x0094) or the cart (0x0126), and back (0x00f7, 0x0127).
  Packets Stow(const ClientPacket& p, ZoneInventory* items);
  Packets Unstow(const ClientPacket& p, ZoneInventory* items);
  Packets LeaveRoom(const std::string& charName);

  int m_talkStep = 0;  // 0 none, 1 first page, 2 second page, 3 menu, 4 asked for nights
  std::vector<ListedItem> m_storage;
  std::vector<ListedItem> m_cart;
  int16_t m_nextIndex = 40;
  bool m_trading = false;
  std::vector<Offered> m_offers;
  std::vector<ListedItem> m_vendorStock;
  uint32_t m_room = 0;  // the room the player is in: the novice's, the player's own or none
  std::vector<std::pair<uint32_t, std::string>> m_roomMembers;
  std::vector<ListedItem> m_ownShop;
};

}  // namespace testserver
