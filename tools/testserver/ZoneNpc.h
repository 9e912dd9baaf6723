// The zone side's packets of NPC dialogues, NPC shops, minimap marks and illustrations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

// One row of an NPC shop's stock.
struct StockRow {
  int32_t price = 0, discountPrice = 0;
  uint8_t type = 0;
  uint16_t itemId = 0;
};
// One row of an NPC shop's offer for the player's items.
struct SellRow {
  uint16_t index = 0;
  int32_t price = 0, overchargePrice = 0;
};

namespace reply {
// 0x00b4: the text as given, with a terminator unless terminated is false.
std::vector<uint8_t> NpcSay(uint32_t npc, const std::string& text, bool terminated = true);
std::vector<uint8_t> NpcNext(uint32_t npc);                           // 0x00b5
std::vector<uint8_t> NpcClose(uint32_t npc);                          // 0x00b6
std::vector<uint8_t> NpcMenu(uint32_t npc, const std::string& rows);  // 0x00b7
std::vector<uint8_t> NpcInputNumber(uint32_t npc);                    // 0x0142
std::vector<uint8_t> NpcInputText(uint32_t npc);                      // 0x01d4
std::vector<uint8_t> ShopChoice(uint32_t npc);                        // 0x00c4
std::vector<uint8_t> ShopStock(const std::vector<StockRow>& rows);    // 0x00c6
std::vector<uint8_t> ShopSellList(const std::vector<SellRow>& rows);  // 0x00c7
std::vector<uint8_t> ShopBuyResult(uint8_t result);                   // 0x00ca
std::vector<uint8_t> ShopSellResult(uint8_t result);                  // 0x00cb
std::vector<uint8_t> Compass(uint32_t npc, int32_t type, int32_t x, int32_t y, uint8_t markId,
                             uint32_t rgb);                                        // 0x0144
std::vector<uint8_t> Illustration(const std::string& name, uint8_t position);      // 0x0145
std::vector<uint8_t> IllustrationLong(const std::string& name, uint8_t position);  // 0x01b3
}  // namespace reply

}  // namespace testserver
