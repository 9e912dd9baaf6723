// The one global game-state object: identity, lists, options, server clock and game tables.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/ItemInfo.h"
#include "session/SkillInfo.h"
#include "session/TextTable.h"

// One party member or friend; copied by value.
struct PartyMemberInfo {
  int32_t m_isValid = 0;
  uint32_t m_aid = 0;
  uint32_t m_gid = 0;
  std::string m_characterName;
  std::string m_mapName;
  int32_t m_role = 0;
  int32_t m_state = 0;
  uint32_t m_color = 0;
};

struct QuestInfo {
  int32_t m_questId = 0;
  uint8_t m_isActive = 0;
  int16_t m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0;
  uint8_t m_huntCount = 0;
  int32_t m_huntIds[3] = {};
  int16_t m_huntCounts[3] = {};
  char m_huntNames[3][51] = {};
};

struct ShortcutRecord {
  uint8_t m_kind = 0;
  int32_t m_id = 0;  // 0 = empty slot
  int16_t m_count = 0;
};

struct BlockedCharInfo {
  uint32_t m_gid = 0;
  char m_until[20] = {};
};

struct MapParamRecord {
  std::string m_name;
  std::vector<std::string> m_values;
};

struct MapPosRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One on/off chat command: its state and command id.
struct OptionState {
  int32_t m_state = 0;
  int32_t m_id = 0;
};

// Settings owned by other subsystems that the options load and save. Each
// pointer starts at a stand-in of the session's; the owner points it at its
// own global at start-up. Null function hooks are skipped.
struct OptionLinks {
  int32_t* isSoundOn;
  int32_t* isFixedCamera;
  float* outdoorViewLatitude;
  float* outdoorViewDistance;
  float* indoorViewLatitude;
  float* indoorViewDistance;
  float* minViewDistance;
  float* maxOutdoorViewDistance;
  float* maxIndoorViewDistance;
  uint8_t* isBriskenID;
  std::string* requestedSkinName;
  void (*setBgmVolume)(int32_t volume);
  void (*setSoundVolume)(int32_t volume);
  void (*set3dSoundVolume)(int32_t volume);
  int32_t (*getSoundVolume)();
  const char* (*getCurSkinName)();
  bool (*getWindowPos)(int32_t& left, int32_t& top);
  bool (*isTipWindowOpen)();
};
extern OptionLinks g_optionLinks;

class CSession {
 public:
  CSession() = default;
  CSession(const CSession&) = delete;
  CSession& operator=(const CSession&) = delete;

  // Lifecycle.
  void Init();
  void Start();
  void InitTables();
  void ReloadLocalizedTables();
  void InitWhenServerMove();
  void ClearCharacterLists();
  void ResetCharacterState();
  void ClearStatBonuses();
  void ClearHomunOrder();
  void ClearMercOrder();
  void ClearShopLists();
  void ClearVendorLists();
  void ClearPurchaseItems() { m_purchaseItems.clear(); }
  void ClearSellItems() { m_sellItems.clear(); }
  void ClearShopItems() { m_shopItems.clear(); }

  // User options in the settings store.
  void LoadOptions();
  void SaveOptions();

  // Server clock and ping.
  void SetServerTime(uint32_t serverTime);
  void AdjustServerTime(uint32_t serverTime);
  uint32_t GetServerTime() const;
  void AddPingSample(uint32_t ms);

  // Shortcut bar slots (names and use levels) and server shortcut records.
  void ResetShortcutTexts();
  void ResetShortcutNames() { ResetShortcutTexts(); }
  void ResetShortcutLevels();
  void SetShortcutText(const char* text, int slot);
  void SetShortcutName(const char* text, int slot) { SetShortcutText(text, slot); }
  void SetShortcutSkill(const char* text, int level, int slot);
  const char* GetShortcutText(int slot) const;
  const char* GetShortcutName(int slot) const { return GetShortcutText(slot); }
  void SetShortcutLevel(int level, int slot);
  int GetShortcutLevel(int slot) const;
  void ClearShortcutRecords();
  void SetShortcutRecord(uint8_t kind, int32_t id, int16_t count, int index);

  // Skill use levels by skill id range; 0 outside the range.
  void SetSkillUseLevel(int32_t skillId, int32_t level);
  int32_t GetSkillUseLevel(int32_t skillId) const;
  void SetHomunSkillUseLevel(int32_t skillId, int32_t level);
  int32_t GetHomunSkillUseLevel(int32_t skillId) const;
  void SetMercSkillUseLevel(int32_t skillId, int32_t level);
  int32_t GetMercSkillUseLevel(int32_t skillId) const;

  static int32_t GetWeaponKind(int32_t itemId);
  static int32_t GetShieldKind(int32_t itemId);
  static int32_t GetWeaponPairKind(int32_t first, int32_t second);

  // Map tables.
  bool LoadMapNameTable();
  bool LoadMapObjLightTable();
  bool LoadMp3NameTable();
  bool LoadIndoorRswTable();
  bool LoadViewPointTable();
  bool LoadFogParameterTable();
  bool LoadMapPosTable();
  void LoadMapInfoTable();
  const char* GetMapDisplayName(const char* mapName) const;
  uint8_t IsMapObjLightOn(const char* mapName) const;
  const char* GetMapBgm(const char* mapName) const;
  bool IsIndoorMap(const char* mapName) const;
  const std::vector<std::string>& GetViewPoint(const char* mapName, int& found) const;
  const std::vector<std::string>& GetFogParameter(const char* mapName, int& found) const;
  const char* GetRswName(const char* mapName) const;
  int32_t GetMapInfoColumn(int column) const;
  // Applies the zone server's replacement of one map property row.
  void SetMapInfoRow(int row, const int8_t* values, int count);

  // Party, friends and quests.
  int GetPartyMemberCount() const { return static_cast<int>(m_partyMembers.size()); }
  void ClearPartyList();
  void UpdatePartyMember(PartyMemberInfo record);
  PartyMemberInfo GetPartyMemberAt(int position) const;
  PartyMemberInfo GetPartyMemberByName(const std::string& name) const;
  PartyMemberInfo GetPartyMemberByAid(uint32_t aid) const;
  uint32_t GetPartyMemberAidByName(const std::string& name) const;
  void RemovePartyMemberByName(const std::string& name);
  void RefreshPartyWindow() const;
  void ClearFriendList() { m_friends.clear(); }
  int GetFriendCount() const { return static_cast<int>(m_friends.size()); }
  PartyMemberInfo GetFriendAt(int position) const;
  bool IsFriendName(const std::string& name) const;
  void UpdateFriend(PartyMemberInfo record);
  bool RemoveFriend(uint32_t gid);
  bool SetFriendState(uint32_t aid, uint32_t gid, int32_t state);
  void RefreshFriendWindow() const;
  void GreetFriends(const char* text);
  bool LooksLikeFriendName(const std::string& name) const;
  bool IsFriendLikeName(const std::string& name) const { return LooksLikeFriendName(name); }
  bool IsGuildMemberName(const std::string& name) const;
  bool LooksLikeGuildMemberName(const std::string& name) const;
  bool IsGuildLikeName(const std::string& name) const { return LooksLikeGuildMemberName(name); }
  bool UpdateQuest(const QuestInfo& quest);
  void RefreshQuestWindow() const;
  void RefreshQuestInfoWindow() const;

  // Name checks.
  static bool IsAsciiText(const char* text);
  static bool HasEdgeSpace(const char* text);
  static char* UnderscoreToSpace(const char* text, char* dest);
  bool IsPartyMemberAid(uint32_t aid) const;

  // Queries.
  bool IsSpecialAccount(int kind) const;
  static bool IsKoreanService();
  int32_t GetChatCommandId(const char* word) const;
  static bool IsPlayerJob(int32_t job);
  static bool IsJobIn1285To1287(int32_t job) { return job >= 1285 && job <= 1287; }
  static bool IsJobIn6001To6047(int32_t job) { return job >= 6001 && job <= 6047; }
  static bool IsJobIn6001To6016(int32_t job) { return job >= 6001 && job <= 6016; }
  static bool IsJobIn6018To6047(int32_t job) { return job >= 6018 && job <= 6047; }
  static bool IsIdIn9001To9099(int32_t id) { return id >= 9001 && id <= 9099; }
  static bool IsIdIn291To303(int32_t id) { return id >= 291 && id <= 303; }
  static bool IsZeroOrFour(int32_t value) { return value == 0 || value == 4; }
  bool HasState(int32_t stateId) const;
  bool HasState107() const { return HasState(107); }
  bool HasState29() const { return HasState(29); }
  void SetActorValue(uint32_t aid, int32_t value);
  int32_t GetActorValue(uint32_t aid) const;
  const char* GetCharName() const { return m_charName; }

  // Item names, colours and pictures.
  static uint32_t GetItemTextColor(const ItemInfo& item);
  static const char* GetItemResName(const char* idText, bool identified);
  static const char* GetItemSpritePath(const char* idText, bool identified);
  static const char* GetItemSpritePathByName(const char* resName);
  static char* GetItemBmpPath(const char* resName, char* buffer, size_t size);
  static char* GetItemBmpPathById(const char* idText, char* buffer, size_t size, bool identified);

  // Copies a text into one of the fixed-size text members, cut to fit.
  template <size_t N>
  static void SetText(char (&dest)[N], const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < N; ++i) dest[i] = text[i];
    dest[i] = 0;
  }

  // Map property table.
  int32_t m_mapInfoRow = 0;
  int32_t m_mapInfoTable[30][20] = {};

  // Skill lists and skill-window options.
  std::list<SkillInfo> m_guildSkills, m_skills, m_homunSkills, m_mercSkills;
  int32_t m_isSimpleSkillWnd = 0;
  int32_t m_bShowSkillDescript = 0;
  std::list<QuestInfo> m_quests;
  std::list<SkillInfo> m_itemSkills;

  // Shortcut bar.
  uint8_t m_shortcutPage = 0;
  std::string m_shortcutTexts[27];
  int32_t m_shortcutUseLevels[27] = {};
  ShortcutRecord m_shortcutRecords[27];

  std::vector<int32_t> m_skillUseLevels = std::vector<int32_t>(2536);
  std::vector<int32_t> m_homunSkillUseLevels = std::vector<int32_t>(17);
  std::vector<int32_t> m_mercSkillUseLevels = std::vector<int32_t>(41);
  std::string m_serverName;
  std::vector<std::pair<uint32_t, int32_t>> m_actorValues;
  std::vector<int32_t> m_activeStates;  // the window manager's state icons

  // Server clock, current map and timers.
  uint32_t m_serverTimeBase = 0;
  char m_curMap[20] = {};
  int32_t m_serverTimeAheadCount = 0;
  int32_t m_countdownKind = 0;
  uint32_t m_averagePing = 0;
  int32_t m_countdownMs = 0;
  int32_t m_timeAttackStart = 0;
  int32_t m_isCountdownShown = 0;

  // Character name and login data.
  char m_charName[64] = {};
  BlockedCharInfo m_blockedChars[9];
  int32_t m_charRecordCount = 0;
  int32_t m_loginId1 = 0, m_loginId2 = 0;

  // Look and state words.
  int32_t m_hairStyle = 0, m_weapon = 0, m_shield = 0, m_bodyPalette = 0, m_hairPalette = 0;
  int32_t m_headBottom = 0, m_headTop = 0, m_headMid = 0;
  int32_t m_bodyState = 0, m_healthState = 0;
  uint32_t m_effectState = 0;
  int32_t m_startX = 0, m_startY = 0, m_startDir = 0;
  uint8_t m_battleSide = 0;
  int32_t m_scoreA = 0, m_scoreB = 0;
  uint8_t m_zoneEntryFlag = 0;
  int32_t m_cartCount = 0, m_cartMaxCount = 0, m_cartWeight = 0, m_cartMaxWeight = 0;
  int32_t m_vendingSlotCount = 0;
  int32_t m_attackRange = 0;
  int32_t m_charSlot = 0;
  int32_t m_streamVolume = 0;
  int32_t m_isShowWhisperWnd = 0, m_isPlayWhisperOpenSound = 0, m_isShowWhisperWnd_Friend = 0;
  int32_t m_isItemSnap = 0;
  int32_t m_monsterSnapOn_Skill = 0, m_monsterSnapOn_NoSkill = 0;

  std::list<uint32_t> m_pingSamples;
  std::vector<std::string> m_chatMacros = std::vector<std::string>(10);

  // Pet.
  int32_t m_petId = 0, m_petNameChanged = 0;
  char m_petName[32] = {};
  int32_t m_petAccessory = 0, m_petJob = 0, m_petLevel = 0, m_petHunger = 0, m_petIntimacy = 0;
  int32_t m_petEggIndex = 0, m_petPrevHunger = 0;
  int32_t m_petEmotion[5][5][7] = {};

  // Identity, status, money and experience.
  uint32_t m_accountId = 0;
  uint32_t m_charId = 0;
  int32_t m_job = 0;
  int32_t m_baseExp = 0, m_baseLevel = 0, m_statusPoints = 0, m_nextBaseExp = 0;
  int32_t m_jobLevel = 0, m_skillPoints = 0, m_guildSkillPoints = 0, m_homunSkillPoints = 0, m_mercSkillPoints = 0;
  int32_t m_statBonuses[6] = {}, m_stats[6] = {}, m_statCosts[6] = {};
  int32_t m_statusValues[14] = {};
  int32_t m_ammoIndex = 0, m_money = 0, m_speed = 0, m_mannerValue = 0, m_maxWeight = 0;
  int32_t m_nextJobExp = 0, m_jobExp = 0, m_weight = 0;
  int32_t m_hp = 0, m_maxHp = 0, m_sp = 0, m_maxSp = 0;
  int32_t m_isMonsterSnap = 0;

  // Item lists and records.
  std::list<ItemInfo> m_inventoryItems, m_shopItems, m_purchaseItems, m_sellItems, m_storageItems, m_cartItems;
  std::list<ItemInfo> m_vendorItems, m_mirrorItems, m_myShopItems, m_merchantPurchaseItems, m_myVendingItems;
  std::list<ItemInfo> m_merchantPurchaseSent;
  std::list<PartyMemberInfo> m_partyMembers, m_friends;
  ItemInfo m_equipItems[10], m_viewedEquipItems[10], m_tradeItems[10], m_partnerTradeItems[10];
  int32_t m_tradeMoney = 0, m_partnerTradeMoney = 0;

  // Tables.
  std::vector<std::pair<std::string, int32_t>> g_chatCommandTable;  // sorted by word
  std::vector<std::pair<const char*, const char*>> m_mapNames;
  std::vector<std::pair<const char*, const char*>> m_mapBgms;
  std::vector<MapParamRecord> m_mapFogParams;
  std::vector<MapParamRecord> m_viewPoints;
  std::vector<const char*> m_indoorMaps;
  std::vector<uint32_t> m_exAidList;
  std::vector<std::string> m_exNameList;
  std::vector<std::pair<const char*, uint8_t>> m_mapObjLights;
  std::vector<OptionState> m_optionStates;

  // World map.
  std::map<std::string, MapPosRect> m_mapPosByName;
  std::vector<std::map<std::string, MapPosRect>> m_mapPosGroups;
  std::map<int32_t, MapPosRect> m_mapPosGroupRects;
  int32_t m_isMapPosScaled = 0;
  int32_t m_mapPosGroupCount = -1;

  TextTableBuffers m_textTableBuffers;

  // Chat-command switches and flags.
  int32_t m_isFogOn = 0, m_isAuraOn = 0, m_isNoShift = 0, m_isNoCtrl = 0, m_isWindowMode = 0;
  int32_t m_isShowSkillFail = 0, m_isShowLogInOut = 0, m_isShopping = 0, m_isQuickSpell = 0, m_isQuickSpell2 = 0;
  int32_t m_gameModeSwitch = 0;
  int32_t m_isNoTalkMsg = 0, m_isNoTalkMsg2 = 0, m_isNoTrade = 0;
  int32_t m_isEffectOn = 0;
  int32_t m_status260Active = 0;
  int32_t m_bgmIsPaused = 0;
  int32_t m_isMinEffect = 0, m_minEffectDefault = 0;
  int32_t m_isTingOnly = 0;
  int32_t m_mapFlagB = 0, m_mapFlagC = 0, m_mapFlagD = 0;
  int32_t m_isPartyLeader = 0;
  int32_t m_skillListValue = 0;
  int32_t m_keyHandlerValue = 0;
  int32_t m_bMakeMissEffect = 0;
  int32_t m_isLowMemory = 0;
  int32_t m_bAutoOpenDetailWindowIfLowMemory = 0;
  uint8_t m_isShowName = 0;
  uint8_t m_isRandomLoadingScreen = 0;
  uint8_t m_launchFlag = 0;
  int32_t m_serviceIndex = 0;
  int32_t m_isBattleMode = 0, m_isBattleChat = 0;
  int32_t m_isBattleChatOnce = 0;  // set with m_isBattleChat; the next space is not typed
  int32_t m_keyStateA = 0, m_keyStateB = 0;
  uint32_t m_windowTick = 0;
  int32_t m_chatTarget = 0;
  int32_t m_partyOptions[3] = {};
  std::string m_newPartyName, m_partyName, m_vendingTitle, m_serverNameForKeys;
  uint8_t m_isGuildEmblemOn = 0;
  int32_t m_isAutoSaveChat = 0;
  int32_t m_sex = 0;
  uint32_t m_loginTick = 0;
  uint8_t m_isProgressPending = 0;
  std::string m_packet021fTexts[2];
  uint8_t m_greetingCount = 0;  // greeting whispers in flight, at most 40

  // Homunculus.
  int32_t m_homunId = 0;
  char m_homunName[32] = {};
  int32_t m_homunCombat[8] = {};
  int32_t m_homunState = 0, m_homunLevel = 0;
  int32_t m_homunHp = 0, m_homunMaxHp = 0, m_homunSp = 0, m_homunMaxSp = 0;
  int32_t m_homunIntimacy = 0, m_homunAccessory = 0, m_homunExp = 0, m_homunNextExp = 0;
  int32_t m_homunHunger = 0, m_homunValue = 0, m_homunNameChanged = 0;
  int32_t m_homunOrder[6] = {};
  int32_t m_homunActive = 0, m_isTraceAI = 0, m_onHoUserAI = 0, m_homunAiValue = 0;
  int32_t m_homunHungerWarned = 0, m_homunAttackRange = 0;

  // Mercenary.
  int32_t m_mercId = 0;
  char m_mercName[32] = {};
  int32_t m_mercCombat[8] = {};
  int32_t m_mercHp = 0, m_mercMaxHp = 0, m_mercJob = 0, m_mercLevel = 0, m_mercSp = 0, m_mercMaxSp = 0;
  int32_t m_mercValues[4] = {};
  int32_t m_mercExtraValue = 0;
  int32_t m_mercOrder[6] = {};
  int32_t m_onMerUserAI = 0;
  int32_t m_hasMercenary = 0, m_mercAiValue = 0;

  uint8_t m_isAutoReply = 0;
  std::string m_autoReplyText;
  uint32_t m_renameCharId = 0;
  char m_renameNewName[24] = {};
  int32_t m_cashValueA = 0, m_cashValueB = 0;
  uint8_t m_chatFilters[13] = {};
  int32_t m_dungeonWndState = 0, m_dungeonWndX = 0, m_dungeonWndY = 0, m_dungeonState = 0;
  std::string m_dungeonName;
  int32_t m_dungeonValues[3] = {};
  int32_t m_equipViewSwitch = 0;
  int32_t m_charCount = 0;
};

extern CSession g_session;

// Whether name a is close enough to listed name b to be taken for it.
bool NamesLookAlike(const char* a, const char* b);
