// Item database: names, descriptions, pictures, slots and card affixes by item id.
#include "session/ItemTable.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "platform/CodePage.h"
#include "res/File.h"
#include "session/SessionServices.h"
#include "session/TextRules.h"
#include "session/TextTable.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// Reads the item data files into maps keyed by id and answers lookups from them. LoadItemTables
// empties everything, reads either the combined item files or the separate name and description
// tables, then the picture, number, card, book, quest and metal tables, and completes the defaults
// last. Texts are not copied: entries point into the rows held by g_itemTableBuffers, so maps and
// buffers have to be emptied and refilled together. Lookups of an unknown id give a default or
// empty result and add nothing to the maps.
std::unordered_map<int32_t, ItemTableEntry> g_itemTable;
std::unordered_map<int32_t, CardTableEntry> g_cardTable;
std::map<int32_t, std::vector<const char*>> g_bookTable;
std::map<int32_t, QuestDisplayInfo> g_questTable;
std::map<int32_t, std::vector<const char*>> g_metalProcessTable;
// Shared by all ids without an entry; CompleteDefaults gives it its texts.
ItemTableEntry g_defaultItemEntry;
CardTableEntry g_defaultCardEntry;
TextTableBuffers g_itemTableBuffers;
const std::vector<const char*> kNoTexts;

// Rows live in buffers of the item database's own list, which it may change.
char* Mutable(const char* row) { return const_cast<char*>(row); }

// The row is passed as both source and target, so the text changes inside the buffers instead of
// being copied. A null row stays null.
const char* BlankName(const char* row) {
  if (!row) return nullptr;
  return UnderscoreToBlank(row, Mutable(row));
}

// Creates the entry when the id is new, so this is for the readers; lookups go through
// EntryOrDefault.
ItemTableEntry& Entry(const char* idText) { return g_itemTable[ReadDecimal(idText)]; }

// Checks the rows of a table of fixed-size groups (id first): a bad id, a
// repeated id, an incomplete last group. Number fields are checked by Number.
class GroupCheck {
 public:
  GroupCheck(const char* fileName, const TextTableRows& rows, size_t groupSize)
      : m_report(g_itemTableBuffers, fileName) {
    // With 7 rows in groups of 3, row 6 is reported as the start of the incomplete group. The
    // readers' loop conditions are what skip it.
    if (rows.size() % groupSize != 0)
      m_report.Row(rows[rows.size() - rows.size() % groupSize], "incomplete last row ignored");
  }
  // Only reports; the caller uses the row either way. Each GroupCheck remembers the ids of its own
  // file alone.
  void Id(const char* row) {
    if (!IsNumberText(row)) {
      m_report.Row(row, "item id is not a number; taken as 0");
    } else if (!m_seen.insert(ReadDecimal(row)).second) {
      m_report.Row(row, "repeated item id; the later row replaces it");
    }
  }
  int32_t Number(const char* row) {
    if (!IsNumberText(row)) m_report.Row(row, "not a number; 0 used");
    return ReadDecimal(row);
  }

 private:
  TableReport m_report;
  std::unordered_set<int32_t> m_seen;
};

// "item.txt" and "eventItem.txt": records of id, names and descriptions.
void ReadCombinedItemFile(const char* fileName, TextTableRows& rows) {
  if (!g_itemTableBuffers.LoadTextTable(rows, fileName, 2)) return;
  const size_t n = rows.size();
  auto fail = [] { ErrorMsg(plat::Cp949("item.txt 스크립트를 확인해주세요.")); };
  size_t i = 0;
  // One record per pass. If the id is at row 0, the identified name is at 2 and its description
  // starts at 4; with description rows 4 and 5 and the closing null at 6, the unidentified name is
  // at 7. Each i += 2 steps over a field and the row after it.
  while (i < n) {
    ItemTableEntry& entry = Entry(rows[i]);
    i += 2;
    // A record cut short shows the message and ends the reading; entries filled so far stay.
    if (i >= n) return fail();
    if (rows[i]) entry.m_identifiedName = BlankName(rows[i]);
    i += 2;
    if (i >= n) return fail();
    while (i < n && rows[i]) entry.m_identifiedDescription.push_back(rows[i++]);
    ++i;
    if (i >= n) return fail();
    // The marker is matched letter for letter, so respelling it here would stop matching rows that
    // carry it. It stands in place of the unidentified name and description, which are then taken
    // from the identified ones.
    if (rows[i] && std::strstr(rows[i], "idenitfied equal unidentified")) {
      entry.m_unidentifiedName = entry.m_identifiedName;
      entry.m_unidentifiedDescription = entry.m_identifiedDescription;
      i += 2;
      continue;
    }
    if (rows[i]) entry.m_unidentifiedName = BlankName(rows[i]);
    i += 2;
    if (i >= n) return fail();
    while (i < n && rows[i]) entry.m_unidentifiedDescription.push_back(rows[i++]);
    ++i;
  }
}

enum class Side { Identified, Unidentified };

void ReadNameTable(const char* fileName, Side side, TextTableRows& rows) {
  g_itemTableBuffers.LoadTextTable(rows, fileName, 0);
  GroupCheck check(fileName, rows, 2);
  for (size_t i = 0; i + 1 < rows.size(); i += 2) {
    check.Id(rows[i]);
    ItemTableEntry& entry = Entry(rows[i]);
    const char* name = BlankName(rows[i + 1]);
    (side == Side::Identified ? entry.m_identifiedName : entry.m_unidentifiedName) = name;
  }
}

void ReadDescriptionTable(const char* fileName, Side side, TextTableRows& rows) {
  g_itemTableBuffers.LoadTextTable(rows, fileName, 1);
  int32_t current = 0;
  for (const char* row : rows) {
    if (!row || !*row) continue;
    // A row of digits alone switches the id for the rows after it, so a description line cannot
    // consist only of digits. Text ahead of the first id goes to entry 0.
    if (IsAllDigits(row)) {
      current = ReadDecimal(row);
      continue;
    }
    char* text = Mutable(row);
    // The pointer the hook returns is what gets stored, so it must stay valid as long as the
    // tables do.
    if (g_sessionServices.scrambleText) text = g_sessionServices.scrambleText(text);
    ItemTableEntry& entry = g_itemTable[current];
    (side == Side::Identified ? entry.m_identifiedDescription : entry.m_unidentifiedDescription)
        .push_back(text);
  }
}

// Unlike display names, these rows are stored unchanged, with their underscores.
void ReadResNameTable(const char* fileName, Side side, TextTableRows& rows) {
  g_itemTableBuffers.LoadTextTable(rows, fileName, 0);
  GroupCheck check(fileName, rows, 2);
  for (size_t i = 0; i + 1 < rows.size(); i += 2) {
    check.Id(rows[i]);
    ItemTableEntry& entry = Entry(rows[i]);
    (side == Side::Identified ? entry.m_identifiedResName : entry.m_unidentifiedResName) = rows[i + 1];
  }
}

void ReadNumberTables(TextTableRows& rows) {
  g_itemTableBuffers.LoadTextTable(rows, "itemSlotTable.txt", 0);
  {
    // The block ends this check before rows is loaded again, and the next file starts with no ids
    // seen.
    GroupCheck check("itemSlotTable.txt", rows, 2);
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
      check.Id(rows[i]);
      Entry(rows[i]).m_wearableLocation = check.Number(rows[i + 1]);
    }
  }
  g_itemTableBuffers.LoadTextTable(rows, "itemParamTable.txt", 0);
  {
    // An id may carry several parameter rows: no repeat check here.
    GroupCheck check("itemParamTable.txt", rows, 3);
    for (size_t i = 0; i + 2 < rows.size(); i += 3) {
      ItemTableEntry& entry = Entry(rows[i]);
      // Values are appended, so an id with two groups ends up with four numbers in m_params.
      entry.m_params.push_back(check.Number(rows[i + 1]));
      entry.m_params.push_back(check.Number(rows[i + 2]));
    }
  }
  g_itemTableBuffers.LoadTextTable(rows, "itemSlotCountTable.txt", 0);
  {
    GroupCheck check("itemSlotCountTable.txt", rows, 2);
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
      check.Id(rows[i]);
      Entry(rows[i]).m_slotCount = check.Number(rows[i + 1]);
    }
  }
}

void ReadCardTables(TextTableRows& rows) {
  g_itemTableBuffers.LoadTextTable(rows, "CardItemNameTable.txt", 0);
  // The bare lookup is enough: it creates an empty entry, and HasCardAffixName tests only that an
  // entry exists.
  for (const char* row : rows) g_cardTable[ReadDecimal(row)];
  g_itemTableBuffers.LoadTextTable(rows, "Num2CardIllustNameTable.txt", 0);
  for (size_t i = 0; i + 1 < rows.size(); i += 2)
    g_cardTable[ReadDecimal(rows[i])].m_illustName = rows[i + 1];
  g_itemTableBuffers.LoadTextTable(rows, "CardPrefixNameTable.txt", 0);
  for (size_t i = 0; i + 1 < rows.size(); i += 2)
    g_cardTable[ReadDecimal(rows[i])].m_prefixName = rows[i + 1];
  g_itemTableBuffers.LoadTextTable(rows, "CardPostfixNameTable.txt", 0);
  // These rows are ids alone. Each one moves the card's affix from before the base name to after
  // it, so the prefix table has to be read first.
  for (const char* row : rows) {
    CardTableEntry& card = g_cardTable[ReadDecimal(row)];
    card.m_postfixName = card.m_prefixName;
    card.m_prefixName = "";
  }
}

void ReadOtherTables(TextTableRows& rows) {
  g_itemTableBuffers.LoadTextTable(rows, "BookItemNameTable.txt", 0);
  for (const char* row : rows) g_bookTable[ReadDecimal(row)].push_back(row);
  // For other service types the quest map stays empty and GetQuestDisplayInfo returns blank texts.
  if (g_serviceType == 0) {
    g_itemTableBuffers.LoadTextTable(rows, "questID2display.txt", 0);
    for (size_t i = 0; i + 5 < rows.size(); i += 6) {
      QuestDisplayInfo& quest = g_questTable[ReadDecimal(rows[i])];
      // The five rows after the id fill the fields in their order of declaration, so reordering
      // QuestDisplayInfo would mix up the texts.
      quest = {rows[i + 1], rows[i + 2], rows[i + 3], rows[i + 4], rows[i + 5]};
    }
  }
  g_itemTableBuffers.LoadTextTable(rows, "MetalProcessItemList.txt", 1);
  int32_t current = 0;
  for (const char* row : rows) {
    if (!row || !*row) continue;
    if (IsAllDigits(row)) {
      current = ReadDecimal(row);
    } else {
      g_metalProcessTable[current].push_back(row);
    }
  }
}

// The result is writable for CompleteDefaults; writing through it for an unknown id changes the
// default that all unknown ids share.
ItemTableEntry& EntryOrDefault(int32_t id) {
  auto it = g_itemTable.find(id);
  return it == g_itemTable.end() ? g_defaultItemEntry : it->second;
}

CardTableEntry& CardOrDefault(int32_t id) {
  auto it = g_cardTable.find(id);
  return it == g_cardTable.end() ? g_defaultCardEntry : it->second;
}

// Has to run after the readers, because they can create an entry 0 or -1, and the texts go to
// whichever entry the lookup finds.
void CompleteDefaults() {
  ItemTableEntry& unknown = EntryOrDefault(0);
  unknown.m_identifiedName = "Unknown Item";
  unknown.m_identifiedResName = plat::Cp949("사과");
  unknown.m_identifiedDescription.push_back("Unknown Item");
  unknown.m_unidentifiedName = "Unknown Item";
  unknown.m_unidentifiedResName = plat::Cp949("사과");
  unknown.m_unidentifiedDescription.push_back("Unknown Item");
  ItemTableEntry& minusOne = EntryOrDefault(-1);
  // When the files name neither id, both references are the shared default and nothing needs
  // copying. When only id 0 has an entry, the texts went there, and this copy carries them to the
  // default.
  if (&minusOne != &unknown) minusOne = unknown;

  CardTableEntry& card = CardOrDefault(0);
  // Empty affixes make FormatCardAffix skip the card.
  card = {"sorry", "", ""};
  CardTableEntry& cardMinusOne = CardOrDefault(-1);
  if (&cardMinusOne != &card) cardMinusOne = card;
}

}  // namespace

void LoadItemTables() {
  g_itemTable.clear();
  g_cardTable.clear();
  g_metalProcessTable.clear();
  g_bookTable.clear();
  g_questTable.clear();
  g_itemTableBuffers.Clear();
  // The defaults pointed into the buffers just freed: start them empty.
  g_defaultItemEntry = ItemTableEntry();
  g_defaultCardEntry = CardTableEntry();
  g_itemTable.reserve(32768);
  TextTableRows rows;
  rows.reserve(20000);

  bool haveItem = FileExists("item.txt");
  bool haveEvent = FileExists("eventItem.txt");
  if (haveItem) ReadCombinedItemFile("item.txt", rows);
  if (haveEvent) ReadCombinedItemFile("eventItem.txt", rows);
  // The separate tables serve only when neither combined file exists. The event ones among them
  // are optional, hence their own tests.
  if (!haveItem && !haveEvent) {
    if (FileExists("EventNum2ItemDisplayNameTable.txt"))
      ReadNameTable("EventNum2ItemDisplayNameTable.txt", Side::Unidentified, rows);
    if (FileExists("EventNum2itemDescTable.txt"))
      ReadDescriptionTable("EventNum2itemDescTable.txt", Side::Unidentified, rows);
    if (FileExists("EventIdNum2ItemDisplayNameTable.txt"))
      ReadNameTable("EventIdNum2ItemDisplayNameTable.txt", Side::Identified, rows);
    if (FileExists("EventIdNum2itemDescTable.txt"))
      ReadDescriptionTable("EventIdNum2itemDescTable.txt", Side::Identified, rows);
    // Read after the event tables: for an id in both, the name here replaces the event one, while
    // description rows are added to those already there.
    ReadNameTable("Num2ItemDisplayNameTable.txt", Side::Unidentified, rows);
    ReadDescriptionTable("Num2itemDescTable.txt", Side::Unidentified, rows);
    ReadNameTable("IdNum2ItemDisplayNameTable.txt", Side::Identified, rows);
    ReadDescriptionTable("IdNum2itemDescTable.txt", Side::Identified, rows);
  }

  ReadResNameTable("Num2ItemResNameTable.txt", Side::Unidentified, rows);
  ReadResNameTable("IdNum2ItemResNameTable.txt", Side::Identified, rows);
  // Here the event table comes second, so its picture name replaces the ordinary one for the same
  // id.
  if (FileExists("EventNum2ItemResNameTable.txt"))
    ReadResNameTable("EventNum2ItemResNameTable.txt", Side::Unidentified, rows);
  if (FileExists("EventIdNum2ItemResNameTable.txt"))
    ReadResNameTable("EventIdNum2ItemResNameTable.txt", Side::Identified, rows);

  ReadNumberTables(rows);
  ReadCardTables(rows);
  ReadOtherTables(rows);
  CompleteDefaults();
}

const ItemTableEntry& GetItemTableEntry(int32_t itemId) { return EntryOrDefault(itemId); }
const CardTableEntry& GetCardTableEntry(int32_t cardId) { return CardOrDefault(cardId); }
// Uses count because operator[] would add the id and so turn it into a card.
bool HasCardAffixName(int32_t itemId) { return g_cardTable.count(itemId) != 0; }
bool IsBookItem(int32_t itemId) { return g_bookTable.count(itemId) != 0; }

// Returned by value, but its pointers still lead into the table buffers and last only until the
// next LoadItemTables.
QuestDisplayInfo GetQuestDisplayInfo(int32_t questId) {
  auto it = g_questTable.find(questId);
  return it == g_questTable.end() ? QuestDisplayInfo() : it->second;
}

const std::vector<const char*>& GetMetalProcessList(int32_t number) {
  auto it = g_metalProcessTable.find(number);
  // kNoTexts lives as long as the program, so the reference stays valid for an unknown number too.
  return it == g_metalProcessTable.end() ? kNoTexts : it->second;
}
