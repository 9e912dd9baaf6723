// The zone side's packets of chat rooms, trades, storage, the cart and vending shops.
#include "ZoneDeals.h"

#include "TestServer.h"
#include "ZoneGround.h"

namespace testserver {
namespace reply {

namespace {

// Narrows to the low 16 bits as the packets' words need: 7 stays 7 and -1 goes out as 65535. A
// count above 65535 would lose its upper bits, so list counts have to fit a word before they get
// here.
uint16_t U16Of(int32_t v) { return static_cast<uint16_t>(v); }

// Writes the four card words even when they are zero, so cards take 8 bytes in an entry whatever
// the item holds. Returns the same Wire so that a caller can go straight on to Bytes.
Wire& Cards(Wire& w, const ListedItem& item) {
  for (uint16_t card : item.cards) w.U16(card);
  return w;
}

// The item fields that the shop entries of the vendor and own-shop lists share after their two words.
void ShopTail(Wire& w, const ListedItem& item) {
  // These fields take 14 bytes: 1 + 2 + 1 + 1 + 1 and 8 of cards. With the price and the two words
  // the callers write first, a shop entry is 22 bytes, and both lists change size if a field is
  // added here.
  w.U8(item.type).U16(item.itemId).U8(item.identified).U8(item.damaged).U8(item.refine);
  Cards(w, item);
}

}  // namespace

std::vector<uint8_t> AckCreateChatroom(uint8_t result) { return Wire().U16(0x00d6).U8(result).Bytes(); }

std::vector<uint8_t> ChatroomChange(uint32_t owner, uint32_t roomId, int16_t limit, int16_t count,
                                    uint8_t isPublic, const std::string& title) {
  // Both packets share one layout, so the entry is built once and only its id is patched. The id
  // goes out low byte first and 0x00d7 and 0x00df differ in that byte alone, which is why writing
  // bytes[0] is enough.
  std::vector<uint8_t> bytes = ChatroomEntry(owner, roomId, limit, count, isPublic, title);
  bytes[0] = 0xdf;
  return bytes;
}

std::vector<uint8_t> ChatroomEnterFail(uint8_t reason) { return Wire().U16(0x00da).U8(reason).Bytes(); }

std::vector<uint8_t> ChatroomMemberList(uint32_t roomId,
                                        const std::vector<std::pair<uint32_t, std::string>>& members) {
  Wire w;
  // The zero word after the id keeps the place of the packet's length, which PatchLength can fill
  // only once the entries are in. The other lists here do the same.
  w.U16(0x00db).U16(0).U32(roomId);
  // One entry is 28 bytes, a 4-byte role and a name field of 24, after a head of 8: two members
  // make 8 + 56 = 64 bytes.
  for (const auto& [role, name] : members) w.U32(role).Text(name, 24);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ChatroomMemberEnter(uint16_t count, const std::string& name) {
  return Wire().U16(0x00dc).U16(count).Text(name, 24).Bytes();
}

std::vector<uint8_t> ChatroomMemberLeave(uint16_t count, const std::string& name, uint8_t kind) {
  return Wire().U16(0x00dd).U16(count).Text(name, 24).U8(kind).Bytes();
}

std::vector<uint8_t> ChatroomRoleChange(uint32_t role, const std::string& name) {
  return Wire().U16(0x00e1).U32(role).Text(name, 24).Bytes();
}

std::vector<uint8_t> ExchangeRequest(const std::string& name) {
  return Wire().U16(0x00e5).Text(name, 24).Bytes();
}

std::vector<uint8_t> ExchangeRequest2(const std::string& name, uint32_t charId, uint16_t level) {
  return Wire().U16(0x01f4).Text(name, 24).U32(charId).U16(level).Bytes();
}

std::vector<uint8_t> ExchangeStartResult(uint8_t result) { return Wire().U16(0x00e7).U8(result).Bytes(); }

std::vector<uint8_t> ExchangeStartResult2(uint8_t result, uint32_t charId, uint16_t level) {
  return Wire().U16(0x01f5).U8(result).U32(charId).U16(level).Bytes();
}

// The amount sent is the parameter; item.count and item.index are not read. A default ListedItem
// has item id 0, so passing one with an amount makes a money offer.
std::vector<uint8_t> ExchangePartnerItem(int32_t amount, const ListedItem& item) {
  Wire w;
  w.U16(0x00e9).U32(static_cast<uint32_t>(amount)).U16(item.itemId).U8(item.identified).U8(item.damaged);
  w.U8(item.refine);
  return Cards(w, item).Bytes();
}

std::vector<uint8_t> ExchangeAddItemResult(uint16_t index, uint8_t result) {
  return Wire().U16(0x00ea).U16(index).U8(result).Bytes();
}

std::vector<uint8_t> ExchangeConfirm(uint8_t side) { return Wire().U16(0x00ec).U8(side).Bytes(); }
std::vector<uint8_t> ExchangeCancelled() { return Wire().U16(0x00ee).Bytes(); }
std::vector<uint8_t> ExchangeResult(uint8_t result) { return Wire().U16(0x00f0).U8(result).Bytes(); }
std::vector<uint8_t> ExchangeEnd() { return Wire().U16(0x00f1).Bytes(); }

// One writer serves storage and cart, and the id alone decides how long an entry is: 10 bytes as a
// base, 8 more for cards, 4 more for the extra field. So 0x00a5 gives 10, 0x01f0 gives 18 and
// 0x02ea gives 22. An id missing from both tests gets the short entry, so a new long layout must
// be added to them.
std::vector<uint8_t> StackList(uint16_t id, const std::vector<ListedItem>& items) {
  const bool cards = id == 0x01f0 || id == 0x02ea || id == 0x01ef || id == 0x02e9;
  const bool extra = id == 0x02ea || id == 0x02e9;
  Wire w;
  w.U16(id).U16(0);
  for (const ListedItem& item : items) {
    w.U16(U16Of(item.index)).U16(item.itemId).U8(item.type).U8(item.identified).U16(U16Of(item.count));
    w.U16(item.wornAt);
    if (cards) Cards(w, item);
    if (extra) w.U32(item.extra);
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> EquipList(uint16_t id, const std::vector<ListedItem>& items) {
  Wire w;
  w.U16(id).U16(0);
  for (const ListedItem& item : items) {
    w.U16(U16Of(item.index)).U16(item.itemId).U8(item.type).U8(item.identified).U16(item.location);
    w.U16(item.wornAt).U8(item.damaged).U8(item.refine);
    Cards(w, item);
    // The base entry is 20 bytes with its cards; 0x0296 alone adds the extra field and comes to
    // 24.
    if (id == 0x0296) w.U32(item.extra);
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> StorageCount(uint16_t count, uint16_t capacity) {
  return Wire().U16(0x00f2).U16(count).U16(capacity).Bytes();
}

// The count is 32 bits wide here, unlike the 16-bit count of the lists. The type byte shifts what
// follows it, so the packet is 21 bytes without it and 22 with it, and the id must match the form
// the client expects.
std::vector<uint8_t> ItemAdded(uint16_t id, const ListedItem& item) {
  Wire w;
  w.U16(id).U16(U16Of(item.index)).U32(static_cast<uint32_t>(item.count)).U16(item.itemId);
  if (id == 0x01c4 || id == 0x01c5) w.U8(item.type);
  w.U8(item.identified).U8(item.damaged).U8(item.refine);
  return Cards(w, item).Bytes();
}

std::vector<uint8_t> ItemRemoved(uint16_t id, uint16_t index, int32_t count) {
  return Wire().U16(id).U16(index).U32(static_cast<uint32_t>(count)).Bytes();
}

std::vector<uint8_t> StorageClosed() { return Wire().U16(0x00f8).Bytes(); }

std::vector<uint8_t> CartStatus(uint16_t count, uint16_t maxCount, int32_t weight, int32_t maxWeight) {
  return Wire()
      .U16(0x0121)
      .U16(count)
      .U16(maxCount)
      .U32(static_cast<uint32_t>(weight))
      .U32(static_cast<uint32_t>(maxWeight))
      .Bytes();
}

std::vector<uint8_t> CartGone() { return Wire().U16(0x012b).Bytes(); }
std::vector<uint8_t> CartAddFail(uint8_t reason) { return Wire().U16(0x012c).U8(reason).Bytes(); }
std::vector<uint8_t> OpenVendingSetup(int16_t slots) { return Wire().U16(0x012d).U16(U16Of(slots)).Bytes(); }

std::vector<uint8_t> VendorItemList(uint32_t vendor, const std::vector<ListedItem>& items) {
  Wire w;
  w.U16(0x0133).U16(0).U32(vendor);
  for (const ListedItem& item : items) {
    // Count comes before index here, while MyShopItemList writes index before count. The two loops
    // look alike but must not be merged without keeping that difference.
    w.U32(static_cast<uint32_t>(item.price)).U16(U16Of(item.count)).U16(U16Of(item.index));
    ShopTail(w, item);
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> PurchaseResultFromVendor(int16_t index, int16_t left, uint8_t result) {
  return Wire().U16(0x0135).U16(U16Of(index)).U16(U16Of(left)).U8(result).Bytes();
}

std::vector<uint8_t> MyShopItemList(const std::vector<ListedItem>& items) {
  Wire w;
  // The double word that carries the vendor's id in 0x0133 is sent as zero in the player's own
  // list, so the entries start at byte 8 in both.
  w.U16(0x0136).U16(0).U32(0);
  for (const ListedItem& item : items) {
    w.U32(static_cast<uint32_t>(item.price)).U16(U16Of(item.index)).U16(U16Of(item.count));
    ShopTail(w, item);
  }
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> MyShopItemSold(uint16_t index, uint16_t count) {
  return Wire().U16(0x0137).U16(index).U16(count).Bytes();
}

}  // namespace reply
}  // namespace testserver
