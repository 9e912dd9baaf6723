// One item as the client holds it, with its tests and the pieces of its display name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An NPC-shop list entry as the session receives it.
struct ShopItemRecord {
  int32_t index = 0;
  int32_t price = 0;
  int32_t realPrice = 0;
  int32_t type = 0;
  uint8_t isIdentified = 0;
  std::string itemName;
};

// Types 4, 5, 8, 9 and 11 to 15: the equipment types without type 20, which
// the inventory lists clear with the stackable items.
bool IsBaseEquipType(int32_t type);

// Plain record copied by value; an empty m_itemName means no item.
struct ItemInfo {
  int32_t m_itemType = 0;
  int32_t m_wearableLocation = 0;
  int32_t m_itemIndex = 0;
  int32_t m_location = 0;
  int32_t m_num = 0;
  int32_t m_price = 0;
  int32_t m_realPrice = 0;
  uint32_t m_slot[4] = {};
  std::string m_itemName;  // the item id as decimal text
  uint8_t m_isIdentified = 0;
  uint8_t m_isDamaged = 0;
  int32_t m_refiningLevel = 0;
  uint16_t m_bindKind = 0;
  uint32_t m_extraValue = 0;

  bool operator==(const ItemInfo&) const = default;

  int32_t GetItemId() const;
  void SetItemId(int32_t id);
  int32_t SetTypeFromItemId();
  void AssignFromRecord(const ShopItemRecord& record);
  // Prices, count, index, type, identified flag, refine, cards and id.
  void AssignFromListEntry(const ItemInfo& entry);

  bool IsForged() const { return m_slot[0] == 255; }
  bool IsEquipType() const;
  bool IsPetItem() const;
  bool IsIdBetween500And600() const;
  bool IsIdIn994To997() const;
  bool IsId1000Or994To997() const;
  uint32_t GetCrafterId() const { return m_slot[2] + (m_slot[3] << 16); }

  // Item database views of the record's id.
  const char* GetResName() const;
  const std::vector<const char*>& GetDescription() const;
  int32_t GetSlotCount() const;

  // Pieces of the display name: each appends its text and returns the
  // number of bytes appended (0 = nothing).
  size_t FormatRefine(std::string& out) const;
  size_t FormatBelovedPrefix(std::string& out) const;
  size_t FormatCardPrefix(std::string& out) const;
  size_t FormatCardPostfix(std::string& out) const;
  size_t GetForgeStrengthText(std::string& out) const;
  size_t GetForgeElementText(std::string& out) const;
  size_t GetCrafterName(std::string& out) const;
  size_t FormatSlotCount(std::string& out) const;
  size_t GetBaseName(std::string& out) const;
  size_t GetUnidentifiedName(std::string& out) const;

  // The composed name; the buffer form cuts it to size bytes (terminated).
  std::string GetDisplayName() const;
  char* GetDisplayName(char* buffer, size_t size) const;
  // The composed name in place of out's text (its memory kept: a list redrawn often allocates nothing).
  void GetDisplayName(std::string& out) const;
  bool HasCards() const;
  uint32_t GetNameColor() const;  // 0xRRGGBB, 0 for none
};
