// The zone side's packets of NPC dialogues, NPC shops, minimap marks and illustrations.
#include "ZoneNpc.h"

#include "TestServer.h"

namespace testserver {
namespace reply {

// Builds each NPC packet in a single Wire chain, fields in wire order after the 16-bit id. Packets
// of variable size write a zero word right after the id to hold the place of the length, and call
// PatchLength once everything else is in. The others have a fixed size and carry no length. "Hi"
// with its terminator gives 2 + 2 + 4 + 3 = 11 bytes.
std::vector<uint8_t> NpcSay(uint32_t npc, const std::string& text, bool terminated) {
  return Wire()
      .U16(0x00b4)
      .U16(0)
      .U32(npc)
      .Text(text, text.size() + (terminated ? 1 : 0))
      .PatchLength()
      .Bytes();
}

std::vector<uint8_t> NpcNext(uint32_t npc) { return Wire().U16(0x00b5).U32(npc).Bytes(); }
std::vector<uint8_t> NpcClose(uint32_t npc) { return Wire().U16(0x00b6).U32(npc).Bytes(); }

std::vector<uint8_t> NpcMenu(uint32_t npc, const std::string& rows) {
  // The width of one more than the text leaves room for the terminator, which a menu always has.
  return Wire().U16(0x00b7).U16(0).U32(npc).Text(rows, rows.size() + 1).PatchLength().Bytes();
}

std::vector<uint8_t> NpcInputNumber(uint32_t npc) { return Wire().U16(0x0142).U32(npc).Bytes(); }
std::vector<uint8_t> NpcInputText(uint32_t npc) { return Wire().U16(0x01d4).U32(npc).Bytes(); }
std::vector<uint8_t> ShopChoice(uint32_t npc) { return Wire().U16(0x00c4).U32(npc).Bytes(); }

std::vector<uint8_t> ShopStock(const std::vector<StockRow>& rows) {
  Wire w;
  w.U16(0x00c6).U16(0);
  // A row takes 4 + 4 + 1 + 2 = 11 bytes, so two rows make a packet of 26; no rows leave the bare
  // four-byte header.
  for (const StockRow& r : rows)
    w.U32(static_cast<uint32_t>(r.price))
        .U32(static_cast<uint32_t>(r.discountPrice))
        .U8(r.type)
        .U16(r.itemId);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ShopSellList(const std::vector<SellRow>& rows) {
  Wire w;
  w.U16(0x00c7).U16(0);
  // Here a row is 2 + 4 + 4 = 10 bytes, with the index ahead of the prices.
  for (const SellRow& r : rows)
    w.U16(r.index).U32(static_cast<uint32_t>(r.price)).U32(static_cast<uint32_t>(r.overchargePrice));
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ShopBuyResult(uint8_t result) { return Wire().U16(0x00ca).U8(result).Bytes(); }
std::vector<uint8_t> ShopSellResult(uint8_t result) { return Wire().U16(0x00cb).U8(result).Bytes(); }

std::vector<uint8_t> Compass(uint32_t npc, int32_t type, int32_t x, int32_t y, uint8_t markId, uint32_t rgb) {
  return Wire()
      .U16(0x0144)
      .U32(npc)
      .U32(static_cast<uint32_t>(type))
      .U32(static_cast<uint32_t>(x))
      .U32(static_cast<uint32_t>(y))
      .U8(markId)
      .U32(rgb)
      .Bytes();
}

std::vector<uint8_t> Illustration(const std::string& name, uint8_t position) {
  // The name field has a fixed width, so the position byte sits at offset 18 here and at 66 in the
  // long form.
  return Wire().U16(0x0145).Text(name, 16).U8(position).Bytes();
}

std::vector<uint8_t> IllustrationLong(const std::string& name, uint8_t position) {
  return Wire().U16(0x01b3).Text(name, 64).U8(position).Bytes();
}

}  // namespace reply
}  // namespace testserver
