// The drag record and the records windows hand over with their request messages.
#pragma once

#include <cstdint>
#include <string>

// The kind of the dragged thing.
enum DragSource : int32_t {
  DRAG_NONE = 0,
  DRAG_INVENTORY = 1,
  DRAG_EQUIPMENT = 2,
  DRAG_NPC_SHOP = 3,
  DRAG_PURCHASE = 4,
  DRAG_SELL = 5,
  DRAG_STORAGE = 6,
  DRAG_SHORTCUT = 7,
  DRAG_SKILL = 8,
  DRAG_CART = 9,
  DRAG_VENDING_SETUP = 10,
  DRAG_VENDING_CART = 11,
  DRAG_VENDOR_SHOP = 12,
  DRAG_VENDOR_PURCHASE = 13,
  DRAG_MAKING_DIALOG = 14,
  DRAG_HOMUN_SKILL = 15,
  DRAG_MAIL = 16,
  DRAG_MERC_SKILL = 17,
};

// The one drag record of the interface; windows read it when something is dropped on them.
struct DragRecord {
  int32_t m_dragSource = DRAG_NONE;
  int32_t m_dragIndex = 0;
  int32_t m_dragPrice1 = 0, m_dragPrice2 = 0;
  int32_t m_dragCount = 0;
  int32_t m_dragSlot = -1;
  int32_t m_dragItemType = 0;
  int32_t m_dragRefine = 0;
  uint8_t m_dragIdentified = 0;
  std::string m_dragSpritePath;
  std::string m_dragName;
  std::string m_dragSkillName;
  int32_t m_dragSkillLevel = 0;
  uint32_t m_dragCards[4] = {};
};

// Records that windows pass by pointer with their messages.
struct NpcContactInfo {
  uint32_t aid = 0;
  int32_t job = 0;
  uint8_t type = 0;
};
struct ChatRoomInfo {
  const char* title = nullptr;
  const char* password = nullptr;
  int32_t publicFlag = 0, value2 = 0, memberLimit = 0, roomId = 0;
};
struct MakeMaterialRecord {
  const char* itemIds[3] = {};  // decimal item id texts
};
struct SkillTextRecord {
  int32_t skillId = 0, x = 0, y = 0, level = 0;
  const char* text = nullptr;
};
struct RepairEntry {
  uint32_t value1 = 0, value2 = 0, value3 = 0;
  uint8_t value4 = 0;
};
struct GuildMemberRef {
  int32_t guildId = 0;
  uint32_t aid = 0, gid = 0;
};
