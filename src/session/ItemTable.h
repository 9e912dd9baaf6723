// Item database: names, descriptions, pictures, slots and card affixes by item id.
#pragma once

#include <cstdint>
#include <vector>

// What the item tables say about one item id. Texts point into the item
// database's file buffers or to built-in texts.
struct ItemTableEntry {
  const char* m_identifiedName = nullptr;
  const char* m_identifiedResName = nullptr;
  std::vector<const char*> m_identifiedDescription;
  const char* m_unidentifiedName = nullptr;
  const char* m_unidentifiedResName = nullptr;
  std::vector<const char*> m_unidentifiedDescription;
  int32_t m_wearableLocation = 0;
  int32_t m_slotCount = 0;
  std::vector<int32_t> m_params;  // attack, defence per row
};

struct CardTableEntry {
  const char* m_illustName = nullptr;
  const char* m_prefixName = nullptr;
  const char* m_postfixName = nullptr;
};

struct QuestDisplayInfo {
  const char* m_title = "";
  const char* m_picture1 = "";
  const char* m_picture2 = "";
  const char* m_text1 = "";
  const char* m_text2 = "";
};

// Empties and refills every item table from the data files.
void LoadItemTables();
const ItemTableEntry& GetItemTableEntry(int32_t itemId);
const CardTableEntry& GetCardTableEntry(int32_t cardId);
bool HasCardAffixName(int32_t itemId);
bool IsBookItem(int32_t itemId);
QuestDisplayInfo GetQuestDisplayInfo(int32_t questId);
const std::vector<const char*>& GetMetalProcessList(int32_t number);
