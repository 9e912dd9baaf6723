// The zone side's packets of chat rooms, trades, storage, the cart and vending shops.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// One item of a storage, cart or shop list as the zone server writes it.
struct ListedItem {
  int16_t index = 0;
  uint16_t itemId = 0;
  uint8_t type = 0;
  uint8_t identified = 1;
  int32_t count = 1;
  uint16_t location = 0;  // wear-location mask of equipment
  uint16_t wornAt = 0;
  uint8_t damaged = 0;
  uint8_t refine = 0;
  uint16_t cards[4] = {};
  uint32_t extra = 0;
  int32_t price = 0;  // shop lists only
};

namespace reply {
// Chat rooms.
std::vector<uint8_t> AckCreateChatroom(uint8_t result);  // 0x00d6
std::vector<uint8_t> ChatroomChange(uint32_t owner, uint32_t roomId, int16_t limit, int16_t count,
                                    uint8_t isPublic, const std::string& title);  // 0x00df
std::vector<uint8_t> ChatroomEnterFail(uint8_t reason);                           // 0x00da
// 0x00db: members as (role, name); role 0 is the owner.
std::vector<uint8_t> ChatroomMemberList(uint32_t roomId,
                                        const std::vector<std::pair<uint32_t, std::string>>& members);
std::vector<uint8_t> ChatroomMemberEnter(uint16_t count, const std::string& name);                // 0x00dc
std::vector<uint8_t> ChatroomMemberLeave(uint16_t count, const std::string& name, uint8_t kind);  // 0x00dd
std::vector<uint8_t> ChatroomRoleChange(uint32_t role, const std::string& name);                  // 0x00e1

// Trades.
std::vector<uint8_t> ExchangeRequest(const std::string& name);                                    // 0x00e5
std::vector<uint8_t> ExchangeRequest2(const std::string& name, uint32_t charId, uint16_t level);  // 0x01f4
std::vector<uint8_t> ExchangeStartResult(uint8_t result);                                         // 0x00e7
std::vector<uint8_t> ExchangeStartResult2(uint8_t result, uint32_t charId, uint16_t level);       // 0x01f5
// 0x00e9: item id 0 offers the amount in Tibi.
std::vector<uint8_t> ExchangePartnerItem(int32_t amount, const ListedItem& item);
std::vector<uint8_t> ExchangeAddItemResult(uint16_t index, uint8_t result);  // 0x00ea
std::vector<uint8_t> ExchangeConfirm(uint8_t side);                          // 0x00ec
std::vector<uint8_t> ExchangeCancelled();                                    // 0x00ee
std::vector<uint8_t> ExchangeResult(uint8_t result);                         // 0x00f0
std::vector<uint8_t> ExchangeEnd();                                          // 0x00f1

// Storage and cart lists: stackable entries of 10, 18 or 22 bytes (0x00a5, 0x01f0, 0x02ea for the storage;
// 0x0123, 0x01ef, 0x02e9 for the cart) and equipment entries of 20 or 24 bytes (0x00a6, 0x0296; 0x0122).
std::vector<uint8_t> StackList(uint16_t id, const std::vector<ListedItem>& items);
std::vector<uint8_t> EquipList(uint16_t id, const std::vector<ListedItem>& items);
std::vector<uint8_t> StorageCount(uint16_t count, uint16_t capacity);  // 0x00f2
// 0x00f4 (storage) or 0x0124 (cart), without the type; 0x01c4 or 0x01c5 with it.
std::vector<uint8_t> ItemAdded(uint16_t id, const ListedItem& item);
std::vector<uint8_t> ItemRemoved(uint16_t id, uint16_t index, int32_t count);  // 0x00f6 or 0x0125
std::vector<uint8_t> StorageClosed();                                          // 0x00f8
std::vector<uint8_t> CartStatus(uint16_t count, uint16_t maxCount, int32_t weight,
                                int32_t maxWeight);                                          // 0x0121
std::vector<uint8_t> CartGone();                                                             // 0x012b
std::vector<uint8_t> CartAddFail(uint8_t reason);                                            // 0x012c
std::vector<uint8_t> OpenVendingSetup(int16_t slots);                                        // 0x012d
std::vector<uint8_t> VendorItemList(uint32_t vendor, const std::vector<ListedItem>& items);  // 0x0133
std::vector<uint8_t> PurchaseResultFromVendor(int16_t index, int16_t left, uint8_t result);  // 0x0135
std::vector<uint8_t> MyShopItemList(const std::vector<ListedItem>& items);                   // 0x0136
std::vector<uint8_t> MyShopItemSold(uint16_t index, uint16_t count);                         // 0x0137
}  // namespace reply

}  // namespace testserver
