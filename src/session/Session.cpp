// The one global game-state object: lifecycle, server clock, shortcut slots and weapon kinds.
#include "session/Session.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Rand.h"
#include "session/GuildInfo.h"
#include "session/ItemTable.h"
#include "session/MailAuction.h"
#include "session/SessionServices.h"
#include "session/SocialState.h"

#include <unistd.h>

// Holds the state of the running game in one global object and gives it its defaults. Init sets
// starting values, while Start seeds the random numbers, builds the tables and loads the options.
// The server clock is kept as an offset from the local clock, which later server times correct.
// The shortcut methods work on 27 slots seen as three pages of nine, and the static functions at
// the end map item ids to weapon and shield kinds.
SocialState g_socialState;

// Defined after g_socialState, so it is constructed later and destroyed earlier than the object
// its ResetCharacterState uses.
CSession g_session;

namespace {

constexpr const char* kEmptySlot = "nothing";

// Multiplies as double, so the byte count cannot overflow a long. With 4096-byte pages, 39794
// pages (162996224 bytes) count as low memory and 39795 do not. A failed sysconf query gives
// false.
bool IsLowMemoryMachine() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return false;
  return static_cast<double>(pages) * static_cast<double>(pageSize) < 163000000.0;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < 27; }

}  // namespace

void CSession::Init() {
  m_averagePing = 0;
  m_chatTarget = 0;
  m_keyHandlerValue = 1;
  m_accountId = 0;
  m_isEffectOn = 1;
  m_bgmIsPaused = 0;

  m_isGuildEmblemOn = 1;
  m_countdownMs = 0;
  m_isShowName = 1;
  m_isCountdownShown = 0;
  m_isReducedEffect = 0;
  // The player's own choice is also held in the map rules, so both copies are reset together.
  g_mapRules.reducedEffectOption = 0;
  m_countdownKind = 0;
  m_shortcutPage = 0;
  m_isAutoSaveChat = 0;
  m_mapInfoRow = 0;
  ClearMapInfoTable();
  m_activeStates.clear();

  m_petNameChanged = 0;
  m_petJob = -1;
  m_petLevel = 1;
  m_petHunger = 100;
  m_petIntimacy = 100;
  m_petEggIndex = -1;
  m_petPrevHunger = 100;
  m_petName[0] = 0;
  m_quests.clear();

  InitPetEmotionTable();
  LoadMapInfoTable();

  m_homunName[0] = 0;
  for (int32_t& v : m_homunCombat) v = 0;
  m_homunState = -1;
  m_homunLevel = 1;
  m_homunHp = 0;
  // The maximum is a non-zero placeholder: 0 of 999999 reads as empty, and a ratio of the two does
  // not divide by zero.
  m_homunMaxHp = 999999;
  m_homunSp = 0;
  m_homunMaxSp = 999999;
  m_homunExp = 0;
  m_homunNextExp = 999999;
  m_homunHunger = 100;
  m_homunIntimacy = 100;
  m_homunNameChanged = 0;
  m_homunMotionRequest = 0;
  m_homunActive = m_isTraceAI = m_onHoUserAI = m_homunHungerWarned = m_homunAttackRange = 0;

  SetText(m_mercName, plat::Cp949("용병"));
  m_mercJob = -1;
  for (int32_t& v : m_mercCombat) v = 0;
  m_mercHp = 0;
  m_mercMaxHp = 999999;
  m_mercLevel = 1;
  m_mercSp = 0;
  m_mercMaxSp = 999999;
  for (int32_t& v : m_mercValues) v = 0;
  m_onMerUserAI = 0;
  m_isAutoReply = 0;

  m_renameCharId = 0;
  m_renameNewName[0] = 0;
  for (uint8_t& f : m_chatFilters) f = 1;
  m_dungeonWndX = m_dungeonWndY = -1;
  m_dungeonWndState = 0;
  m_dungeonName.clear();
  for (int32_t& v : m_dungeonValues) v = 0;
  m_dungeonState = 0;
  m_equipViewSwitch = 0;
  m_isSimpleSkillWnd = 0;
  m_bShowSkillDescript = 1;
  m_charCount = 0;
}

// LoadOptions must come after InitTables, which runs ResetCharacterState: that writes defaults
// into option members such as m_isItemSnap and would overwrite values already loaded.
void CSession::Start() {
  plat::SRand(plat::TimeMs());
  InitTables();
  LoadOptions();
  if (g_serviceType == 0 && g_sessionServices.loadEmbeddedFonts) g_sessionServices.loadEmbeddedFonts();
}

void CSession::InitTables() {
  BuildNameTables();
  BuildWeaponHitSounds();
  BuildPlayerHitSounds();
  LoadMapObjLightTable();
  LoadMp3NameTable();
  LoadIndoorRswTable();
  LoadViewPointTable();
  BuildSkillRecords();
  if (g_sessionServices.initLocalizedTexts) g_sessionServices.initLocalizedTexts();
  LoadTalkTables();
  LoadMapNameTable();
  LoadItemTables();
  LoadSkillTables();
  LoadFogParameterTable();
  InitJobSpriteScales();
  BuildJobDisplayNames();
  if (g_sessionServices.initChatCommandTable) g_sessionServices.initChatCommandTable();
  ResetCharacterState();
  ClearCharacterLists();
  InitWhenServerMove();
  InitChatMacros();
  DebugTrace("세션 에서 테이블 초기화 끝");
  // Both are reset before the load, so the freshly read rectangles are not taken for already
  // scaled ones and no old group count remains.
  m_isMapPosScaled = 0;
  m_mapPosGroupCount = -1;
  LoadMapPosTable();
  LoadSkillTreeView();
  LoadJobInheritList();
}

// Repeats the language-dependent steps of InitTables in the same order and leaves the character
// state and lists alone.
void CSession::ReloadLocalizedTables() {
  if (g_sessionServices.initLocalizedTexts) g_sessionServices.initLocalizedTexts();
  LoadTalkTables();
  LoadMapNameTable();
  LoadItemTables();
  LoadSkillTables();
}

// Drops the inventory, the worn items and the ping samples. m_averagePing keeps its last value
// until AddPingSample computes a new one.
void CSession::InitWhenServerMove() {
  DebugTrace("InitWhenServerMove()");
  m_inventoryItems.clear();
  m_pingSamples.clear();
  for (ItemInfo& item : m_equipItems) item = ItemInfo();
}

void CSession::ClearCharacterLists() {
  ClearPurchaseItems();
  ClearSellItems();
  ClearShopItems();
  m_tradeMoney = 0;
  // Only the count is zeroed; the other fields of a trade slot keep their old contents, so test
  // m_num before using them.
  for (ItemInfo& item : m_tradeItems) item.m_num = 0;
  m_partnerTradeMoney = 0;
  for (ItemInfo& item : m_partnerTradeItems) item.m_num = 0;
  m_storageItems.clear();
  m_skills.clear();
  m_friends.clear();
  ClearPartyList();
}

// Resets more than the character: the social state, the blocked-character list and many
// chat-command switches go back to defaults too. Calling it after the options are loaded would
// lose the switches' current values.
void CSession::ResetCharacterState() {
  SetText(m_charName, plat::Cp949("잠이들었던거야"));
  m_baseExp = m_jobExp = m_statusPoints = 0;
  for (int32_t& v : m_statBonuses) v = 0;
  for (int32_t& v : m_statusValues) v = 0;
  m_nextBaseExp = m_nextJobExp = 999999;
  for (int32_t& v : m_statCosts) v = 2;
  m_maxWeight = m_weight = 0;
  m_cartCount = m_cartMaxCount = m_cartWeight = m_cartMaxWeight = 0;
  m_vendingSlotCount = 13;
  m_battleSide = 0;
  m_scoreA = m_scoreB = -1;
  m_balloonFont = 0;
  m_attackRange = 20;
  m_charSlot = 0;
  m_ammoIndex = 0;
  g_socialState.Reset();
  m_isItemSnap = 0;
  m_isMonsterSnap = 1;
  m_monsterSnapOn_Skill = 1;
  m_monsterSnapOn_NoSkill = 0;
  m_bMakeMissEffect = 1;
  m_isAuraOn = 1;
  m_isNoShift = 0;
  m_isNoCtrl = 0;
  m_isWindowMode = 0;
  m_isShowSkillFail = 1;
  m_isShowLogInOut = 1;
  m_isShopping = 0;
  m_isQuickSpell = 0;
  m_isQuickSpell2 = 0;
  m_isNoTalkMsg = m_isNoTalkMsg2 = m_isNoTrade = 0;
  m_isBattleMode = 0;
  m_isBattleChat = 0;
  m_isTingOnly = 0;
  m_monsterAppearance = 0;
  m_isShowName = 1;
  m_isRandomLoadingScreen = 1;
  m_isLowMemory = IsLowMemoryMachine() ? 1 : 0;
  for (BlockedCharInfo& b : m_blockedChars) b = BlockedCharInfo();
}

void CSession::ClearStatBonuses() {
  for (int32_t& v : m_statBonuses) v = 0;
}

// The AI switch sits inside the mercenary's command record but is an
// option of its own: clearing the command keeps it.
void CSession::ClearShopLists() {
  m_purchaseItems.clear();
  m_sellItems.clear();
  m_shopItems.clear();
}

void CSession::ClearVendorLists() {
  m_merchantPurchaseItems.clear();
  m_vendorItems.clear();
}

// Stores local time minus server time. At local 10000 and server 4000 the base is 6000, so at
// local 10500 GetServerTime returns 10500 - 6000 - 72 = 4428. The unsigned subtraction stays right
// when the local millisecond counter wraps.
void CSession::SetServerTime(uint32_t serverTime) {
  m_serverTimeBase = plat::TimeMs() - serverTime;
  m_serverTimeAheadCount = 0;
}

uint32_t CSession::GetServerTime() const { return plat::TimeMs() - m_serverTimeBase - 72u; }

// Compares the raw estimate, without the 72 ms that GetServerTime takes off, with a new server
// time. An estimate that is behind is corrected at once; one up to 144 ms ahead is accepted and
// ends a run of late reports.
void CSession::AdjustServerTime(uint32_t serverTime) {
  const uint32_t now = plat::TimeMs();  // one reading: the base and the offset agree on the same instant
  uint32_t raw = now - m_serverTimeBase;
  if (raw < serverTime) {
    m_serverTimeBase = now - serverTime;
    m_serverTimeAheadCount = 0;
  } else if (raw > serverTime + 144u) {
    // A single delayed packet makes the clock look ahead, so the first three such reports in a row
    // change nothing and only the fourth acts.
    if (++m_serverTimeAheadCount < 4) return;
    // Moves the raw estimate back by a fixed 144 ms instead of jumping to the server time. With
    // raw 5200 and server time 5000, the new raw value is 5056 and GetServerTime gives 4984.
    m_serverTimeBase = now + 72u - (raw - 72u);
    m_serverTimeAheadCount = 0;
  } else {
    m_serverTimeAheadCount = 0;
  }
}

// Averages the last three samples: after 30, 60, 90 and 120 the result is (60 + 90 + 120) / 3 =
// 90. The list holds at least the sample just added, so the division is never by zero, and the
// 64-bit sum cannot overflow.
void CSession::AddPingSample(uint32_t ms) {
  m_pingSamples.push_back(ms);
  while (m_pingSamples.size() > 3) m_pingSamples.pop_front();
  uint64_t sum = 0;
  for (uint32_t s : m_pingSamples) sum += s;
  m_averagePing = static_cast<uint32_t>(sum / m_pingSamples.size());
}

void CSession::ResetShortcutTexts() {
  for (int i = 0; i < 9; ++i) m_shortcutTexts[i] = kEmptySlot;
}

void CSession::ResetShortcutLevels() {
  for (int32_t& level : m_shortcutUseLevels) level = 0;
}

// Moves a text rather than copying it: equal texts on the current page are emptied first, and the
// target is written last so that it survives even when it held the same text. The slot counts
// across all 27, not within the page.
void CSession::SetShortcutText(const char* text, int slot) {
  if (!ValidSlot(slot)) return;
  std::string value = text ? text : "";
  // Page 1 covers slots 9 to 17; the remainder keeps a larger page number inside the array, so
  // page 4 is treated as page 1.
  int first = (m_shortcutPage % 3) * 9;
  for (int i = first; i < first + 9; ++i) {
    if (m_shortcutTexts[i] == value) m_shortcutTexts[i] = kEmptySlot;
  }
  m_shortcutTexts[slot] = value.empty() ? kEmptySlot : value;
}

void CSession::SetShortcutSkill(const char* text, int level, int slot) {
  if (!ValidSlot(slot)) return;
  std::string value = text ? text : "";
  int first = (m_shortcutPage % 3) * 9;
  for (int i = first; i < first + 9; ++i) {
    // Text and level must both match, so one skill may stay on the page at two different levels.
    if (m_shortcutTexts[i] == value && m_shortcutUseLevels[i] == level) {
      m_shortcutTexts[i] = kEmptySlot;
      m_shortcutUseLevels[i] = 0;
    }
  }
  m_shortcutTexts[slot] = value.empty() ? kEmptySlot : value;
  m_shortcutUseLevels[slot] = value.empty() ? 0 : level;
}

// The pointer refers to the slot's own string and is good only until that slot is changed.
const char* CSession::GetShortcutText(int slot) const {
  return ValidSlot(slot) ? m_shortcutTexts[slot].c_str() : "";
}

void CSession::SetShortcutLevel(int level, int slot) {
  if (ValidSlot(slot)) m_shortcutUseLevels[slot] = level;
}

int CSession::GetShortcutLevel(int slot) const { return ValidSlot(slot) ? m_shortcutUseLevels[slot] : 0; }

void CSession::ClearShortcutRecords() {
  for (ShortcutRecord& r : m_shortcutRecords) r = ShortcutRecord();
}

// Works like SetShortcutText, but reports each slot it writes through sendModeMsg. Moving a record
// from slot 2 to slot 5 on page 0 sends message 269 for 2, then for 5. An id of 0 empties the
// target whatever the kind and count.
void CSession::SetShortcutRecord(uint8_t kind, int32_t id, int16_t count, int index) {
  if (!ValidSlot(index)) return;
  auto send = [](int i) {
    if (g_sessionServices.sendModeMsg) g_sessionServices.sendModeMsg(269, i, 0, 0);
  };
  int first = (m_shortcutPage % 3) * 9;
  for (int i = first; i < first + 9; ++i) {
    const ShortcutRecord& r = m_shortcutRecords[i];
    if (r.m_kind == kind && r.m_id == id && r.m_count == count) {
      m_shortcutRecords[i] = ShortcutRecord();
      send(i);
    }
  }
  m_shortcutRecords[index] = id == 0 ? ShortcutRecord() : ShortcutRecord{kind, id, count};
  send(index);
}

void CSession::SetSkillUseLevel(int32_t id, int32_t level) {
  // The id is used directly as the index into 2536 entries, so 2535 is the last valid one; other
  // ids are ignored.
  if (id >= 1 && id <= 2535) m_skillUseLevels[static_cast<size_t>(id)] = level;
}
int32_t CSession::GetSkillUseLevel(int32_t id) const {
  return id >= 1 && id <= 2535 ? m_skillUseLevels[static_cast<size_t>(id)] : 0;
}
void CSession::SetHomunSkillUseLevel(int32_t id, int32_t level) {
  // The index is the distance from 8000: id 8003 uses entry 3, and 8016 the last of the 17
  // entries.
  if (id >= 8000 && id <= 8016) m_homunSkillUseLevels[static_cast<size_t>(id - 8000)] = level;
}
int32_t CSession::GetHomunSkillUseLevel(int32_t id) const {
  return id >= 8000 && id <= 8016 ? m_homunSkillUseLevels[static_cast<size_t>(id - 8000)] : 0;
}
void CSession::SetMercSkillUseLevel(int32_t id, int32_t level) {
  if (id >= 8200 && id <= 8240) m_mercSkillUseLevels[static_cast<size_t>(id - 8200)] = level;
}
int32_t CSession::GetMercSkillUseLevel(int32_t id) const {
  return id >= 8200 && id <= 8240 ? m_mercSkillUseLevels[static_cast<size_t>(id - 8200)] : 0;
}

// Takes the first range that matches, so the order of the tests counts. Id 0 gives kind 0, while
// an id in none of the ranges, such as 1750, gives -1.
int32_t CSession::GetWeaponKind(int32_t id) {
  auto in = [id](int32_t lo, int32_t hi) { return id >= lo && id <= hi; };
  if (id == 0) return 0;
  if (in(1100, 1149) || in(13400, 13499)) return 2;
  if (in(1150, 1199)) return 3;
  if (in(1200, 1249) || in(13000, 13099)) return 1;
  if (in(1250, 1299)) return 16;
  if (in(1300, 1349)) return 6;
  if (in(1350, 1399)) return 7;
  if (in(1400, 1449)) return 4;
  // Has to stand before the 1450 to 1499 test, which would otherwise return 5 for these two ids.
  if (id == 1472 || id == 1473) return 10;
  if (in(1450, 1499)) return 5;
  if (in(1500, 1549) || in(16000, 16099)) return 8;
  if (in(1550, 1599)) return 15;
  if (in(1600, 1699)) return 10;
  if (in(1700, 1749)) return 11;
  if (in(1800, 1899)) return 12;
  if (in(1900, 1949)) return 13;
  if (in(1950, 1999)) return 14;
  if (in(2000, 2099)) return 23;
  if (in(13100, 13149)) return 17;
  if (in(13150, 13199)) return 18;
  if (in(13300, 13399)) return 22;
  return -1;
}

int32_t CSession::GetShieldKind(int32_t id) {
  switch (id) {
    case 2101:
    case 2102:
      return 1;
    case 2103:
    case 2104:
      return 2;
    case 2105:
    case 2106:
      return 3;
    case 2107:
    case 2108:
    case 2110:
    case 2111:
      return 4;
    default:
      return 0;
  }
}

// Takes item ids, not kinds; its three ranges are the ones GetWeaponKind maps to 2, 1 and 6. For
// example, 1301 with 1302 gives 27. A first id outside these ranges gives 0.
int32_t CSession::GetWeaponPairKind(int32_t a, int32_t b) {
  auto inS = [](int32_t v) { return (v >= 1100 && v <= 1149) || (v >= 13400 && v <= 13499); };
  auto inD = [](int32_t v) { return (v >= 1200 && v <= 1249) || (v >= 13000 && v <= 13099); };
  auto inA = [](int32_t v) { return v >= 1300 && v <= 1349; };
  if (a == 0) {
    if (b == 0) return 0;
    // A lone second weapon is handled as the first: (0, 1201) becomes (1201, 0) and gives 1.
    a = b;
    b = 0;
  }
  if (inS(a)) return inS(b) ? 26 : inA(b) ? 30 : 2;
  if (inD(a)) return inD(b) ? 25 : inS(b) ? 28 : inA(b) ? 29 : 1;
  if (inA(a)) return inA(b) ? 27 : 6;
  return 0;
}
