// One item as the client holds it, with its tests and the pieces of its display name.
#include "session/ItemInfo.h"

#include "app/ClientInfo.h"
#include "session/ItemTable.h"
#include "session/SessionServices.h"
#include "session/TextRules.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns an item record into tests, database lookups and the text shown for it. The id is kept as
// decimal text in m_itemName, so the lookups parse it with GetItemId and then read the tables that
// LoadItemTables fills. GetDisplayName chooses a layout from the identified flag, the card words,
// the type and g_serviceType, and calls the piece methods in that layout's order, each appending
// to the same string. The four m_slot words hold card ids on ordinary equipment, but 254 or 255 in
// word 0 marks the others as element, strength and crafter data.
size_t Append(std::string& out, const char* text) {
  if (!text || !*text) return 0;
  size_t n = std::strlen(text);
  out.append(text, n);
  return n;
}

// Null for a count of 1 tells FormatCardAffix to write the affix without a multiplier word.
const char* MultiCardWord(int count) {
  switch (count) {
    case 2:
      return SessionMsgStr(446);
    case 3:
      return SessionMsgStr(447);
    case 4:
      return SessionMsgStr(448);
    default:
      return nullptr;
  }
}

enum class Affix { Prefix, Postfix };

size_t FormatCardAffix(const uint32_t (&slots)[4], Affix affix, std::string& out) {
  // Works on a copy because counted duplicates are zeroed below, and the item's own cards must
  // stay.
  uint32_t cards[4] = {slots[0], slots[1], slots[2], slots[3]};
  size_t before = out.size();
  for (int k = 0; k < 4; ++k) {
    if (cards[k] == 0) continue;
    const CardTableEntry& card = GetCardTableEntry(static_cast<int32_t>(cards[k]));
    const char* text = affix == Affix::Prefix ? card.m_prefixName : card.m_postfixName;
    if (!text || !*text) continue;
    int count = 1;
    // Equal cards collapse into one affix: slots {7, 7, 9, 0} give card 7 a count of 2 and zero
    // the second word, so k = 1 is skipped and card 9 follows with a count of 1.
    for (int j = k + 1; j < 4; ++j) {
      if (cards[j] == cards[k]) {
        cards[j] = 0;
        ++count;
      }
    }
    const char* word = MultiCardWord(count);
    // Blanks go on the side facing the base name, so the caller can join prefix, base name and
    // postfix without separators of its own.
    if (affix == Affix::Prefix) {
      if (word) out.append(word).append(" ");
      out.append(text).append(" ");
    } else {
      out.append(" ").append(text);
      if (word) out.append(" ").append(word);
    }
  }
  return out.size() - before;
}

}  // namespace

int32_t ItemInfo::GetItemId() const { return ReadDecimal(m_itemName.c_str()); }

void ItemInfo::SetItemId(int32_t id) { m_itemName = std::to_string(id); }

// Ids in the gaps between the ranges, such as 700 to 1100 or 3000 to 5000, fall through to type 6.
// Types 4 and 5 pass IsEquipType; 0 and 6 do not.
int32_t ItemInfo::SetTypeFromItemId() {
  int32_t id = GetItemId();
  if (id >= 501 && id <= 699) {
    m_itemType = 0;
  } else if (id >= 1101 && id <= 2999) {
    m_itemType = 5;
  } else if (id >= 5001 && id <= 5999) {
    m_itemType = 4;
  } else {
    m_itemType = 6;
  }
  return m_itemType;
}

// Count, cards and refine level are left as they were, so a reused item keeps its old ones.
void ItemInfo::AssignFromRecord(const ShopItemRecord& record) {
  m_itemName = record.itemName;
  m_price = record.price;
  m_realPrice = record.realPrice;
  m_itemIndex = record.index;
  m_itemType = record.type;
  m_isIdentified = record.isIdentified;
}

// Both location fields, the damaged flag, the bind kind and the extra value keep their previous
// contents.
void ItemInfo::AssignFromListEntry(const ItemInfo& entry) {
  m_price = entry.m_price;
  m_realPrice = entry.m_realPrice;
  m_num = entry.m_num;
  m_itemIndex = entry.m_itemIndex;
  m_itemType = entry.m_itemType;
  m_isIdentified = entry.m_isIdentified;
  m_refiningLevel = entry.m_refiningLevel;
  for (int k = 0; k < 4; ++k) m_slot[k] = entry.m_slot[k];
  m_itemName = entry.m_itemName;
}

bool IsBaseEquipType(int32_t type) {
  switch (type) {
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return true;
    default:
      return false;
  }
}

bool ItemInfo::IsEquipType() const { return IsBaseEquipType(m_itemType) || m_itemType == 20; }

bool ItemInfo::IsPetItem() const {
  int32_t id = GetItemId();
  return id >= 9000 && id <= 10999;
}

// The bounds are exclusive: 501 and 599 pass, 500 and 600 do not.
bool ItemInfo::IsIdBetween500And600() const {
  int32_t id = GetItemId();
  return id >= 501 && id <= 599;
}

bool ItemInfo::IsIdIn994To997() const {
  int32_t id = GetItemId();
  return id >= 994 && id <= 997;
}

bool ItemInfo::IsId1000Or994To997() const { return GetItemId() == 1000 || IsIdIn994To997(); }

const char* ItemInfo::GetResName() const {
  const ItemTableEntry& entry = GetItemTableEntry(GetItemId());
  const char* name = m_isIdentified ? entry.m_identifiedResName : entry.m_unidentifiedResName;
  return name ? name : "";
}

// The reference points into the item database, so it must not be kept across a call of
// LoadItemTables.
const std::vector<const char*>& ItemInfo::GetDescription() const {
  const ItemTableEntry& entry = GetItemTableEntry(GetItemId());
  return m_isIdentified ? entry.m_identifiedDescription : entry.m_unidentifiedDescription;
}

int32_t ItemInfo::GetSlotCount() const { return GetItemTableEntry(GetItemId()).m_slotCount; }

size_t ItemInfo::FormatRefine(std::string& out) const {
  char text[24];
  std::snprintf(text, sizeof text, "+%d ", m_refiningLevel);
  return Append(out, text);
}

size_t ItemInfo::FormatBelovedPrefix(std::string& out) const { return Append(out, SessionMsgStr(756)); }
size_t ItemInfo::FormatCardPrefix(std::string& out) const {
  return FormatCardAffix(m_slot, Affix::Prefix, out);
}
size_t ItemInfo::FormatCardPostfix(std::string& out) const {
  return FormatCardAffix(m_slot, Affix::Postfix, out);
}

size_t ItemInfo::GetForgeStrengthText(std::string& out) const {
  // Strength is the second byte of word 1 and the element the lowest: 0x0A03 gives strength 10,
  // message 460, and element 3, message 451.
  switch ((m_slot[1] >> 8) & 0xFF) {
    case 5:
      return Append(out, SessionMsgStr(459));
    case 10:
      return Append(out, SessionMsgStr(460));
    case 15:
      return Append(out, SessionMsgStr(461));
    default:
      return 0;
  }
}

size_t ItemInfo::GetForgeElementText(std::string& out) const {
  static const int kElementMsg[5] = {450, 452, 454, 451, 453};
  uint32_t element = m_slot[1] & 0xFF;
  return element < 5 ? Append(out, SessionMsgStr(kElementMsg[element])) : 0;
}

size_t ItemInfo::GetCrafterName(std::string& out) const {
  // The lookup is an optional hook; while it is unset, names are composed without the crafter.
  if (!g_sessionServices.lookupCharName) return 0;
  std::string name = g_sessionServices.lookupCharName(GetCrafterId());
  return Append(out, name.c_str());
}

size_t ItemInfo::FormatSlotCount(std::string& out) const {
  int32_t count = GetSlotCount();
  if (count == 0) return 0;
  char text[24];
  std::snprintf(text, sizeof text, " [%d]", count);
  return Append(out, text);
}

size_t ItemInfo::GetBaseName(std::string& out) const {
  const char* name = GetItemTableEntry(GetItemId()).m_identifiedName;
  return Append(out, name ? name : " ");
}

size_t ItemInfo::GetUnidentifiedName(std::string& out) const {
  return Append(out, GetItemTableEntry(GetItemId()).m_unidentifiedName);
}

bool ItemInfo::HasCards() const {
  bool c0 = HasCardAffixName(static_cast<int32_t>(m_slot[0]));
  // For these items only word 0 is looked up. With 255 there, words 2 and 3 form the crafter id
  // and could match a card id by chance.
  if (IsPetItem() || !IsEquipType() || m_slot[0] == 255) return c0;
  for (uint32_t word : m_slot) {
    if (HasCardAffixName(static_cast<int32_t>(word))) return true;
  }
  return false;
}

// Counts cards lying beyond the item's own slots: with 2 slots and four cards, words 2 and 3
// count, which gives kColors[2], 0x00BFFF. At most four can count, so the index stays inside the
// five colours.
uint32_t ItemInfo::GetNameColor() const {
  static const uint32_t kColors[5] = {0, 0xADFF2F, 0x00BFFF, 0xFFA500, 0x9400D3};
  if (!HasCards()) return 0;
  int32_t first = GetSlotCount();
  if (first < 0) first = 0;
  int extra = 0;
  for (int32_t k = first; k < 4; ++k) {
    if (HasCardAffixName(static_cast<int32_t>(m_slot[k]))) ++extra;
  }
  return kColors[extra];
}

std::string ItemInfo::GetDisplayName() const {
  std::string name;
  name.reserve(96);
  GetDisplayName(name);
  return name;
}

// The first matching layout ends the method. The 254 test stands before the equipment test because
// it applies to items of every type.
void ItemInfo::GetDisplayName(std::string& name) const {
  name.clear();
  if (!m_isIdentified) {
    GetUnidentifiedName(name);
    return;
  }
  if (m_slot[0] == 0 && m_slot[1] == 0 && m_slot[2] == 0 && m_slot[3] == 1) {
    FormatBelovedPrefix(name);
    GetBaseName(name);
    return;
  }
  if (m_slot[0] == 254 && m_slot[1] == 0) {
    if (m_refiningLevel != 0) FormatRefine(name);
    if (g_serviceType == 12 || g_serviceType == 14) {
      GetBaseName(name);
      GetForgeElementText(name);
      GetCrafterName(name);
    } else {
      GetCrafterName(name);
      GetForgeElementText(name);
      GetBaseName(name);
    }
    return;
  }
  if (!IsEquipType()) {
    GetBaseName(name);
    return;
  }
  if (m_refiningLevel != 0) FormatRefine(name);
  // Cards win over the 255 marker, but with 255 in word 0 HasCards looks at that word alone, so
  // the forged layout follows unless 255 is itself in the card table.
  if (HasCards()) {
    FormatCardPrefix(name);
    GetBaseName(name);
    FormatCardPostfix(name);
    FormatSlotCount(name);
  } else if (m_slot[0] == 255) {
    if (g_serviceType == 12) {
      GetBaseName(name);
      GetForgeElementText(name);
      GetForgeStrengthText(name);
      GetCrafterName(name);
    } else if (g_serviceType == 14) {
      GetForgeStrengthText(name);
      GetBaseName(name);
      GetForgeElementText(name);
      GetCrafterName(name);
    } else {
      GetForgeStrengthText(name);
      GetCrafterName(name);
      GetForgeElementText(name);
      GetBaseName(name);
    }
  } else {
    GetBaseName(name);
    FormatSlotCount(name);
  }
}

char* ItemInfo::GetDisplayName(char* buffer, size_t size) const {
  // A size of 0 has to leave here, as size - 1 below would wrap to a huge length.
  if (!buffer || size == 0) return buffer;
  std::string name = GetDisplayName();
  size_t n = name.size() < size - 1 ? name.size() : size - 1;
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return buffer;
}
