// Small session questions: name checks, account features, chat command ids, states, actor values, item
// pictures.
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/TextRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The build's list of four accounts with extra features on service type 0
// (first: kind 5; second and third: kinds 1 and 2; fourth: kind 1). Empty
// here: 0 never matches a logged-in account.
constexpr uint32_t kSpecialAccounts[4] = {0, 0, 0, 0};

}  // namespace

// Null and empty text both count as ASCII. The bytes are read as unsigned, and the first one with
// its top bit set ends the scan: 0xB0 & 0x80 is 0x80, so any text with such a byte gives false.
bool CSession::IsAsciiText(const char* text) {
  if (!text) return true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p & 0x80) return false;
  }
  return true;
}

// Null or empty text is reported as having an edge space, so a caller that refuses such names
// refuses empty ones too. That early return also keeps strlen(text) - 1 from going below zero.
// Tabs do not count.
bool CSession::HasEdgeSpace(const char* text) {
  if (!text || !*text) return true;
  return text[0] == ' ' || text[std::strlen(text) - 1] == ' ';
}

char* CSession::UnderscoreToSpace(const char* text, char* dest) { return UnderscoreToBlank(text, dest); }

bool CSession::IsPartyMemberAid(uint32_t aid) const {
  int flagA = 0, flagB = 0;
  if (!g_sessionServices.getWorldPartyFlags || !g_sessionServices.getWorldPartyFlags(flagA, flagB))
    return false;
  // With both world flags at 0 nobody is a party member here, even if the aid is in the party
  // list.
  if (flagA == 0 && flagB == 0) return false;
  for (int i = 0; i < GetPartyMemberCount(); ++i) {
    if (GetPartyMemberAt(i).m_aid == aid) return true;
  }
  return false;
}

namespace {

// Index must be 0 to 3. Without the hook, or when it fails, the flag reads as 0, so the getters
// built on this need no check of their own.
uint32_t WorldMapFlag(int index) {
  uint32_t flags[4] = {};
  if (!g_sessionServices.getWorldMapFlags || !g_sessionServices.getWorldMapFlags(flags)) return 0;
  return flags[index];
}

}  // namespace

uint32_t CSession::GetMapProperty3Flag() const { return WorldMapFlag(1); }
uint32_t CSession::GetWorldOverlayFlag() const { return WorldMapFlag(2); }
// Emblems belong to guild wars: the world's guild-war flag decides.
int32_t CSession::GetWorldEmblemFlag() const { return WorldMapFlag(1) != 0 ? 1 : 0; }

// Kind 7 is settled by the admin hook alone, before the service type is looked at. For other kinds
// the first list entry equal to the account decides: an account in the first entry has kind 5 and
// no other, even if it also stood in a later entry.
bool CSession::IsSpecialAccount(int kind) const {
  if (kind == 7) return g_sessionServices.isAdminId && g_sessionServices.isAdminId(m_accountId);
  if (g_serviceType != 0 || m_accountId == 0) return false;
  if (m_accountId == kSpecialAccounts[0]) return kind == 5;
  if (m_accountId == kSpecialAccounts[1] || m_accountId == kSpecialAccounts[2]) return kind == 1 || kind == 2;
  if (m_accountId == kSpecialAccounts[3]) return kind == 1;
  return false;
}

bool CSession::IsKoreanService() { return g_serviceType == 0; }

// The binary search needs g_chatCommandTable sorted in strcmp byte order; an entry out of order
// may not be found. Null and unknown words both give 3, and the match is exact, including case.
int32_t CSession::GetChatCommandId(const char* word) const {
  if (!word) return 3;
  auto it = std::lower_bound(g_chatCommandTable.begin(), g_chatCommandTable.end(), word,
                             [](const std::pair<std::string, int32_t>& e, const char* w) {
                               return std::strcmp(e.first.c_str(), w) < 0;
                             });
  // lower_bound gives the first entry that is not less than the word, which may be a different,
  // later word, so equality is tested before its id is used.
  return it != g_chatCommandTable.end() && it->first == word ? it->second : 3;
}

bool CSession::IsPlayerJob(int32_t job) { return (job >= 0 && job <= 27) || (job >= 4001 && job <= 5999); }

bool CSession::HasState(int32_t stateId) const {
  return std::find(m_activeStates.begin(), m_activeStates.end(), stateId) != m_activeStates.end();
}

void CSession::SetActorValue(uint32_t aid, int32_t value) { m_actorValues.insert_or_assign(aid, value); }

// A missing actor gives -1, which a caller cannot tell from a stored -1.
int32_t CSession::GetActorValue(uint32_t aid) const {
  auto it = m_actorValues.find(aid);
  return it != m_actorValues.end() ? it->second : -1;
}

void CSession::SetSkillDelay(int32_t skillId, uint32_t now, uint32_t delayMs) {
  // A full list makes room with the delays passed before it lets go of the oldest.
  if (m_skillDelays.size() >= m_skillDelays.capacity() && !m_skillDelays.contains(skillId))
    m_skillDelays.erase_if(
        [now](const auto& delay) { return static_cast<int32_t>(delay.second - now) <= 0; });
  // The end time is kept as a wrapping 32-bit sum, and setting a skill again replaces its old end.
  // With now 0xFFFFFF00 and a delay of 0x200 the stored end is 0x100; end minus now is again
  // 0x200, so the delay still counts as running after the clock wraps. This holds for delays below
  // 2^31 ms.
  m_skillDelays.insert_or_assign(skillId, now + delayMs);
}

// A skill waits on its own entry and on the shared kAllSkillsDelay entry. The loop goes on after a
// hit, so both are looked at and a finished one is dropped on the way; this makes the query change
// the list.
bool CSession::IsSkillDelayed(int32_t skillId, uint32_t now) {
  bool delayed = false;
  for (const int32_t id : {skillId, kAllSkillsDelay}) {
    auto it = m_skillDelays.find(id);
    if (it == m_skillDelays.end()) continue;
    // The signed difference handles a wrapped clock. An end equal to now gives 0 and counts as
    // over.
    if (static_cast<int32_t>(it->second - now) > 0)
      delayed = true;
    else
      m_skillDelays.erase(it);
  }
  return delayed;
}

// The order sets the priority: an unidentified item is grey whatever else it has, then the item's
// own name colour wins, where 0 means it has none, and only then does bind kind 2 differ from the
// default.
uint32_t CSession::GetItemTextColor(const ItemInfo& item) {
  if (!item.m_isIdentified) return 0xFFAAAAAA;
  uint32_t color = item.GetNameColor();
  if (color != 0) return color;
  return item.m_bindKind == 2 ? 0xFFFFFF00 : 0xFFFFFFFF;
}

// A missing name becomes an empty string, so the path builders can append the result without a
// check.
const char* CSession::GetItemResName(const char* idText, bool identified) {
  const ItemTableEntry& entry = GetItemTableEntry(ReadDecimal(idText));
  const char* name = identified ? entry.m_identifiedResName : entry.m_unidentifiedResName;
  return name ? name : "";
}

// The pointer refers to a static string and holds only until the next call of this method; copy
// the text to keep it. GetItemSpritePathByName has a string of its own, so a call there leaves
// this result alone.
const char* CSession::GetItemSpritePath(const char* idText, bool identified) {
  static std::string path;
  path = plat::Cp949("아이템\\");
  path += GetItemResName(idText, identified);
  return path.c_str();
}

const char* CSession::GetItemSpritePathByName(const char* resName) {
  static std::string path;
  path = plat::Cp949("아이템\\");
  path += resName ? resName : "";
  return path.c_str();
}

char* CSession::GetItemBmpPath(const char* resName, char* buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  // snprintf cuts a path that is too long and still ends it with a zero. A null name leaves just
  // the folder and ".bmp".
  std::snprintf(buffer, size, plat::Cp949("유저인터페이스\\item\\%s.bmp"), resName ? resName : "");
  return buffer;
}

char* CSession::GetItemBmpPathById(const char* idText, char* buffer, size_t size, bool identified) {
  return GetItemBmpPath(GetItemResName(idText, identified), buffer, size);
}
