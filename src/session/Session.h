// The one global game-state object: identity, lists, options, server clock and game tables.
#pragma once

#include "app/CappedMap.h"
#include "app/XMLDocument.h"
#include "session/ItemInfo.h"
#include "session/ProhibitionLog.h"
#include "session/SessionServices.h"
#include "session/SkillInfo.h"
#include "session/SkillSounds.h"
#include "session/TextTable.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One skill on a job's tree grid, as "skilltreeview.txt" places it.
class CGameActor;

struct SkillTreeViewInfo {
  std::string m_idName;
  int32_t m_skillId = -1;
  int32_t m_position = -1;
  int32_t m_maxLevel = 0;
  std::vector<int32_t> m_markedPositions;
};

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

// One character the character server refuses to let in or delete.
struct BlockedCharInfo {
  uint32_t m_gid = 0;
  char m_until[21] = {};  // the date until which it is blocked; 20 bytes on the wire, always terminated here
};

struct MapParamRecord {
  std::string m_name;
  std::vector<std::string> m_values;
};

struct MapPosRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The map property table: a row of values for each map type, read from "MapInfoTable.scp" and patched by the
// zone server. The columns the game reads; the others are kept as read.
constexpr int kMapInfoRows = 30, kMapInfoColumns = 20;
enum MapInfoColumn : int {
  kMapPartyRule = 7,       // players outside the party may be attacked
  kMapGuildRule = 8,       // players outside the guild may be attacked, the own guild's monsters are spared
  kMapGuildWar = 9,        // a guild war: guild emblems are shown and effects reduced
  kMapReducedEffect = 15,  // effects load their reduced variants
  kMapAttackPlayers = 16,  // other players count as targets
  kMapPvpRank = 17,        // the PvP rank is shown
  kMapNoParty = 18,        // no party may be made
  kMapTeam = 19            // a team battle: the team scores are shown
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
  void ClearShopLists();
  void ClearVendorLists();
  void ClearPurchaseItems() { m_purchaseItems.clear(); }
  void ClearSellItems() { m_sellItems.clear(); }
  void ClearShopItems() { m_shopItems.clear(); }

  // User options in the settings store.
  void LoadOptions();
  void SaveOptions();
  // The music volume option (0 to 127): what the settings keep, the options window's slider shows and every
  // map's music fades in to. The slider, "/bv" and the settings all set it here, and the music takes it at
  // once.
  void SetStreamVolume(int32_t volume);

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
  // The column of the current map type's row (0 for a row or column outside the table).
  int32_t GetMapInfoColumn(int column) const;
  // Makes the row of a map type the current one; a type outside the table has no properties.
  void SelectMapInfoRow(int row) { m_mapInfoRow = row; }
  // Applies the zone server's replacement of one map property row and makes it current.
  void SetMapInfoRow(int row, const int8_t* values, int count);
  // Every map type loses its properties.
  void ClearMapInfoTable();

  // Party, friends and quests. Each list holds at most its cap (far above what a party, a friend list or a
  // quest log holds); a new name or quest past it is not listed.
  static constexpr size_t kMaxListMembers = 256, kMaxQuests = 1024;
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
  // The world's flag of a guild-war map (map property 3), and its next flag,
  // on which the head-up display draws the battlefield overlay. 0 without a
  // world.
  uint32_t GetMapProperty3Flag() const;
  uint32_t GetWorldOverlayFlag() const;

  // Queries.
  bool IsSpecialAccount(int kind) const;
  static bool IsKoreanService();
  int32_t GetChatCommandId(const char* word) const;
  static bool IsPlayerJob(int32_t job);
  // The running stay's actors (defined beside the world, which they live in).
  static bool IsMonsterActor(const CGameActor* actor);
  static bool IsOwnGuildId(int32_t guildId);
  static CGameActor* GetActorByAid(uint32_t aid);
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
  // The per-actor value (the combo delay) by account id: one per actor, -1 for an actor without one. The
  // game mode forgets an actor's when it leaves and all of them when the map changes.
  void SetActorValue(uint32_t aid, int32_t value);
  int32_t GetActorValue(uint32_t aid) const;
  void ForgetActorValue(uint32_t aid) { m_actorValues.erase(aid); }
  size_t GetActorValueCount() const { return m_actorValues.size(); }
  // A skill's delay from now for delayMs; a new delay of a skill replaces its last one.
  // kAllSkillsDelay holds every skill back.
  static constexpr int32_t kAllSkillsDelay = 577;
  void SetSkillDelay(int32_t skillId, uint32_t now, uint32_t delayMs);
  // Whether the skill (or every skill) still waits out a delay at now; the delays passed are forgotten.
  bool IsSkillDelayed(int32_t skillId, uint32_t now);
  size_t GetSkillDelayCount() const { return m_skillDelays.size(); }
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

  // Item lists. Adds merge by index (baskets by item id text) and return
  // true when they appended; subtracts remove a record that reaches 0.
  int GetInventoryItemCount() const;
  ItemInfo GetInventoryItemAt(int position) const;
  ItemInfo GetInventoryItem(int32_t index) const;
  bool HasInventoryItem(int32_t index) const;
  ItemInfo GetInventoryItemById(int32_t id) const;
  bool AddInventoryItem(const ItemInfo& item);
  void UpdateInventoryItem(const ItemInfo& item);
  // UpdateInventoryItem for each item in order, with one refresh of the item windows; the items are moved
  // in.
  void UpdateInventoryItems(std::vector<ItemInfo> items);
  void DecItem(int32_t index, int32_t count);
  void ClearInventory();
  void ClearStackableItems();
  void ClearEquipmentItems();
  static void GetSlotsFromLocation(int32_t mask, int32_t slots[3]);
  bool SetEquippedItem(const ItemInfo& item);
  void ClearEquippedItems();
  ItemInfo GetEquipSlotItem(int position) const;
  void SetEquippedArrowIndex(int32_t index);
  bool IsEquippedIndex(int32_t index) const;
  bool WearItem(ItemInfo item);
  bool TakeOffItem(int32_t mask);
  bool SetViewedEquipItem(const ItemInfo& item);
  void ClearViewedEquipItems();
  ItemInfo GetViewedEquipItem(int position) const;
  int GetShopItemCount() const;
  ItemInfo GetShopItemAt(int position) const;
  int32_t GetShopItemNum(int32_t index) const;
  void AddShopItem(const ItemInfo& item);
  void DecShopItem(const ItemInfo& item);
  bool HasShopItem(int32_t index) const;
  void AddShopEntry(const ShopItemRecord& entry, bool fromInventory);
  int GetPurchaseItemCount() const;
  ItemInfo GetPurchaseItemAt(int position) const;
  void AddPurchaseItem(const ItemInfo& item);
  void DecPurchaseItem(const ItemInfo& item);
  ItemInfo GetPurchaseItemByName(const std::string& name) const;
  int32_t GetPurchaseItemNumByName(const std::string& name) const;
  int64_t GetPurchaseTotal() const;
  int GetSellItemCount() const;
  ItemInfo GetSellItemAt(int position) const;
  ItemInfo GetSellItem(int32_t index) const;
  int32_t GetSellItemNum(int32_t index) const;
  void AddSellItem(const ItemInfo& item);
  void DecSellItem(const ItemInfo& item);
  bool IsSellListValid() const;
  int GetStorageItemCount() const;
  void ClearStorageItems();
  ItemInfo GetStorageItemAt(int position) const;
  ItemInfo GetStorageItem(int32_t index) const;
  int32_t GetStorageItemNum(int32_t index) const;
  // Adds to the entry of the same index or appends; refresh false leaves the window to a later refresh.
  bool AddStorageItem(const ItemInfo& item, bool refresh = true);
  bool DecStorageItem(const ItemInfo& item);
  void RefreshStorageWindow() const;
  int GetCartItemCount() const;
  void ClearCartItems();
  ItemInfo GetCartItemAt(int position) const;
  ItemInfo GetCartItem(int32_t index) const;
  int32_t GetCartItemNum(int32_t index) const;
  bool AddCartItem(const ItemInfo& item, bool refresh = true);
  bool DecCartItem(const ItemInfo& item);
  void RefreshCartWindow() const;
  void CopyCartToMirror();
  int GetVendorItemCount() const;
  void ClearVendorItems();
  ItemInfo GetVendorItemAt(int position) const;
  void AddVendorItem(const ItemInfo& item);
  int GetMerchantPurchaseItemCount() const;
  ItemInfo GetMerchantPurchaseItemAt(int position) const;
  int32_t GetMerchantPurchaseItemNum(int32_t index) const;
  void AddMerchantPurchaseItem(const ItemInfo& item);
  void DecMerchantPurchaseItem(const ItemInfo& item);
  ItemInfo GetMerchantPurchaseItemByName(const std::string& name) const;
  int32_t GetMerchantPurchaseItemNumByName(const std::string& name) const;
  int64_t GetMerchantPurchaseTotal() const;
  void SaveMerchantPurchaseSent();
  ItemInfo GetMerchantPurchaseSentItem(int32_t index) const;
  int GetMirrorItemCount() const;
  void ClearMirrorItems();
  ItemInfo GetMirrorItemAt(int position) const;
  ItemInfo GetMirrorItem(int32_t index) const;
  int32_t GetMirrorItemNum(int32_t index) const;
  bool AddMirrorItem(const ItemInfo& item);
  bool DecMirrorItem(const ItemInfo& item);
  int GetMyVendingItemCount() const;
  void ClearMyVendingItems();
  ItemInfo GetMyVendingItemAt(int position) const;
  ItemInfo GetMyVendingItem(int32_t index) const;
  int32_t GetMyVendingItemNum(int32_t index) const;
  bool AddMyVendingItem(const ItemInfo& item);
  bool DecMyVendingItem(const ItemInfo& item);
  void SetMyVendingPrice(int position, int32_t price);
  static bool NormalizePriceText(char* text);
  int GetMyShopItemCount() const;
  void ClearMyShopItems();
  ItemInfo GetMyShopItemAt(int position) const;
  void AddMyShopItem(const ItemInfo& item);
  void SellMyShopItem(ItemInfo& sold);
  bool AddTradeItem(const ItemInfo& item);
  bool IsTradeFull() const;
  bool IsInTrade(int32_t index) const;
  void SetTradeMoney(int32_t amount);
  void ClearTradeSlots();
  void RestoreTradeItems();
  void RestoreTradeItemsAndRefresh();
  ItemInfo GetTradeItemAt(int slot) const;
  ItemInfo GetPartnerTradeItemAt(int slot) const;
  void AddPartnerTradeItem(const ItemInfo& item);
  void SetPartnerTradeMoney(int32_t amount);
  void ClearPartnerTradeSlots();

  // Skill lists: lookups return the empty record on a miss; updates return
  // true when they appended.
  SkillInfo GetSkill(int32_t id) const;
  SkillInfo GetSkillAt(int position) const;
  bool UpdateSkill(const SkillInfo& skill, bool refresh);
  void RefreshSkillWindows() const;
  SkillInfo GetHomunSkill(int32_t id) const;
  SkillInfo GetHomunSkillAt(int position) const;
  bool UpdateHomunSkill(const SkillInfo& skill, bool refresh);
  void RefreshHomunSkillWindows() const;
  SkillInfo GetMercSkill(int32_t id) const;
  SkillInfo GetMercSkillAt(int position) const;
  bool UpdateMercSkill(const SkillInfo& skill, bool refresh);
  void RefreshMercSkillWindows() const;
  SkillInfo GetGuildSkillAt(int position) const;
  bool UpdateGuildSkill(const SkillInfo& skill);
  SkillInfo GetItemSkill(int32_t id) const;
  bool UpdateItemSkill(const SkillInfo& skill);
  void SetShortcutSlot(const char* text, int32_t level, int slot) { SetShortcutSkill(text, level, slot); }
  void SetShortcutUseLevel(int32_t level, int slot) { SetShortcutLevel(level, slot); }
  int32_t GetShortcutUseLevel(int slot) const { return GetShortcutLevel(slot); }
  void ClearShortcutUseLevels() { ResetShortcutLevels(); }
  // The settings key of the shortcut bar: the chosen server's, one for every
  // "Tistal" server. The window manager loads and saves the bar under it.
  std::string GetShortcutKey() const;
  // The skill use levels of the chosen character slot in the settings store
  // (when a character is chosen and when the game mode ends).
  void LoadSkillUseLevels();
  void SaveSkillUseLevels() const;

  // Skill tree of the current job.
  bool LoadSkillTreeView();
  bool LoadJobInheritList();
  // Parsers of the two tree files' bytes (the loaders read the files).
  void ParseSkillTreeView(const char* data, size_t size);
  void ParseJobInheritList(const char* data, size_t size);
  void BuildSkillTree();
  const SkillTreeViewInfo* FindSkillTreeViewEntry(const std::string& jobKey, int32_t skillId) const;
  bool IsSkillTreePositionUsed(int group, int32_t position) const;
  void UpdateSkillTreeSkill(SkillInfo skill);
  std::multimap<std::string, SkillTreeViewInfo> m_skillTreeView;
  std::map<std::string, std::string> m_jobParents;
  std::list<SkillInfo> m_skillTreeSkills[2];
  std::vector<int32_t> m_skillTreePositions[2];
  // Tree positions of the skills of a later line inside a job (ids 2000 to 2535 on): kept apart, not
  // shown in the two tabs.
  std::vector<int32_t> m_skillTreeExtraPositions;

  // Monster and pet talk tables, monster skill animation numbers and pet data.
  void LoadTalkTables();
  void GetMonsterTalk(int32_t job, int32_t event, int32_t skillId, char* out, size_t size,
                      uint32_t speakerId) const;
  void GetPetTalk(int32_t petJob, int32_t hunger, int32_t event, char* out, size_t size) const;
  void FormatTalkLine(const char* text, char* out, size_t size, uint32_t speakerId, bool swap) const;
  static std::string SwapAddressWords(const std::string& text);
  // The action and loop type of a monster's skill animation; false (action
  // -1) when the table has no entry for the monster and skill.
  bool GetMonsterSkillInfo(const char* monsterName, int32_t skillId, int32_t& action,
                           int32_t& loopType) const;
  int32_t GetPetTalkId(int32_t petJob, int32_t hunger, int32_t event) const;
  // A class (job) id as an actor or the pet keeps it: the entry and pet records carry it in 16 signed bits,
  // and one a look change gives in 32 is held to the same range, where a pet's talk numbers made from it
  // stay 32-bit numbers.
  static int32_t HoldJob(int32_t job) {
    return job < INT16_MIN ? INT16_MIN : job > INT16_MAX ? INT16_MAX : job;
  }
  static const char* GetPetName(int32_t petJob);
  static char* GetPetIllustPath(int32_t petJob, char* out, size_t size);
  static const char* GetPetAccessoryActName(int32_t id);
  static bool IsPetAccessoryId(int32_t id) { return id >= 10001 && id <= 10038; }
  static const char* GetHungerText(int32_t hunger);
  static const char* GetIntimacyText(int32_t intimacy);
  static int32_t GetPetGrade(int32_t value);
  static int32_t GetPetGradeDiv10(int32_t value) { return GetPetGrade(value / 10); }
  XMLDocument m_monsterTalkTable, m_petTalkTable, m_monsterSkillInfo;

  // Chat-prohibition records and their log file "ProhibitionLog.pq".
  bool GetActorInWorld(uint32_t aid, WorldActorInfo& out) const;
  bool GetLocalPlayerInWorld(WorldActorInfo& out) const;
  // Guild emblems are drawn over characters while the current world is a guild war (set by the game mode
  // from the map's properties); 0 without a world.
  int32_t GetWorldEmblemFlag() const;
  void AddProhibitionRecord(uint32_t aid, int32_t minutes);
  void DeleteProhibitionRecord(uint32_t aid, int32_t minutes);
  int32_t CountProhibitionRecords(uint32_t aid);
  void RemoveAccountNameRequest(uint32_t aid);
  std::vector<ProhibitionLogRecord> m_prohibitionRecords;
  std::vector<std::pair<uint32_t, uint32_t>> m_pendingAccountNameRequests;  // account id, time sent
  // Account id -> account name from the server's replies, one a id; past the cap the oldest go (the
  // records keep the names copied into them).
  static constexpr size_t kMaxAccountNames = 256;
  CappedMap<uint32_t, std::string> m_accountNames{kMaxAccountNames};

  // Tables built in code: chat macros, status icons, pet emotions, sprite
  // scales, hit sounds and attack motions.
  static constexpr size_t kChatMacroBytes = 50;  // the longest macro line, without its terminator
  void InitChatMacros();
  // "effect\<stem>.tga" of a status in an icon group (0 to 3), or null.
  const char* GetStatusIconTexture(int32_t statusId, int32_t group) const;
  void InitJobSpriteScales();
  void InitPetEmotionTable();
  // The emotion of a pet by hunger (0 to 100), intimacy (0 to 1000) and
  // situation (0 to 4); -1 for none.
  int32_t GetPetEmotion(int32_t hunger, int32_t intimacy, int32_t situation) const;
  void BuildPlayerHitSounds();
  void BuildWeaponHitSounds();
  const char* GetPlayerHitSound(int32_t job) const;
  const char* GetWeaponHitSound(int32_t kind) const;
  static const char* GetEnemyHitSound(int32_t kind);
  static bool IsSecondAttackMotion(int32_t job, int32_t sex, int32_t weapon);
  static float GetAttackMotionFrames(int32_t job, int32_t sex, int32_t weapon, int32_t second);
  std::vector<const char*> m_playerHitSound, m_weaponHitSound;

  // Skill effect tables and rules, and the extra sounds and effects of skills.
  void BuildSkillRecords();
  int32_t GetSkillShotEffect(int32_t id) const;
  int32_t GetSkillHitEffect(int32_t id) const;
  static void GetSkillUseInfo(int32_t id, int32_t& effect, int32_t& state);
  static void GetSkillCastInfo(int32_t id, int32_t& effect, int32_t& state, int32_t element, int32_t job);
  static void PlaySkillEffects(int32_t id, int32_t hitCount, SkillEffectActor* caster,
                               SkillEffectActor* target);
  std::vector<int32_t> m_skillShotEffect, m_skillHitEffect;

  // Character accessors, window refreshes and small rules.
  void SetCharName(const char* name) { SetText(m_charName, name); }
  void SetSex(int32_t value) { m_sex = value & 1; }
  int32_t GetSex() const { return m_sex; }
  void SetStartPos(int32_t x, int32_t y, int32_t dir) {
    m_startX = x;
    m_startY = y;
    m_startDir = dir;
  }
  // An amount as the session keeps it (HP, SP, experience, money, weight and their maxima): what a server
  // sends below 0 is held at 0, so that a share of a maximum drawn from two of them never falls below
  // nothing.
  static int32_t HoldAmount(int64_t value) {
    return value < 0 ? 0 : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
  }
  // The walk speed in ms per cell: the character record carries it in 16 bits, and a status packet's
  // 32-bit value is held to the same range (0 = none).
  static constexpr int32_t kMaxWalkSpeed = 0xFFFF;
  static int32_t HoldWalkSpeed(int32_t value) {
    return value < 0 ? 0 : value > kMaxWalkSpeed ? kMaxWalkSpeed : value;
  }
  void OnJobChanged();
  void RefreshAllWindows() const;
  void RefreshBasicInfo() const;
  void RefreshHomunWindow() const;
  void RefreshMercWindow() const;
  static bool IsVisibleNpcClass(int32_t classId) { return classId != 45 && classId != 104 && classId != 111; }
  static bool HasWeaponSprite(int32_t job, int32_t weaponKind);
  int32_t ScaleMapPosTable();
  static void ScaleWorldMapRect(MapPosRect& rect);

  // Job and look name tables and the sprite, palette and emblem paths built
  // from them. Every path builder formats into the caller's buffer (size
  // bytes, 64 by default) and returns it; an empty path means no layer.
  static constexpr size_t kLookPathSize = 64;
  void BuildNameTables();
  void BuildJobDisplayNames();
  const char* GetJobDisplayName(int32_t job) const;
  // The login acceptance's per-service rewrite of a player class's name.
  void SetJobDisplayName(int32_t job, const char* text);
  char* GetBodyActPath(int32_t job, int32_t sex, char* out, size_t size = kLookPathSize) const;
  char* GetBodySprPath(int32_t job, int32_t sex, char* out, size_t size = kLookPathSize) const;
  char* GetBodyPathStem(int32_t job, int32_t sex, char* out, size_t size = kLookPathSize) const;
  char* GetDyeBodySprPath(int32_t job, int32_t sex, char* out, size_t size = kLookPathSize) const;
  // The head builders correct an out-of-range hair style in the caller's variable to 13.
  char* GetHeadActPath(int32_t job, int32_t& hair, int32_t sex, char* out, size_t size = kLookPathSize) const;
  char* GetHeadSprPath(int32_t job, int32_t& hair, int32_t sex, char* out, size_t size = kLookPathSize) const;
  char* GetImfPath(int32_t job, int32_t unused, int32_t sex, char* out, size_t size = kLookPathSize) const;
  char* GetAccessoryActPath(int32_t job, int32_t& hair, int32_t sex, int32_t view, char* out,
                            size_t size = kLookPathSize) const;
  char* GetAccessorySprPath(int32_t job, int32_t& hair, int32_t sex, int32_t view, char* out,
                            size_t size = kLookPathSize) const;
  char* GetHeadPalettePath(int32_t hair, int32_t job, int32_t sex, int32_t palette, char* out,
                           size_t size = kLookPathSize) const;
  char* GetBodyPalettePath(int32_t job, int32_t sex, int32_t palette, char* out,
                           size_t size = kLookPathSize) const;
  static bool IsShieldAllowed(int32_t job, int32_t shieldKindOrItemId);
  char* GetShieldActPath(int32_t job, int32_t sex, int32_t kind, char* out,
                         size_t size = kLookPathSize) const;
  char* GetShieldSprPath(int32_t job, int32_t sex, int32_t kind, char* out,
                         size_t size = kLookPathSize) const;
  int32_t GetSpriteJob() const;
  // The sprite job of any actor from its job and option bit word.
  static int32_t GetEffectiveJob(int32_t job, uint32_t option);
  static bool IsNewJob(int32_t job) { return job >= 4054 && job <= 4095; }
  // Homunculus and mercenary jobs.
  static bool IsCompanionJob(int32_t job) { return job >= 6001 && job <= 6047; }
  float GetJobSpriteScale(int32_t job) const;
  // The job's entry of the sprite-name table (CP949), the default entry for an unknown job.
  const char* GetJobSpriteName(int32_t job) const { return JobTableEntry(m_jobSpriteNames, job); }
  // The job's weapon and shield folder and stem ("name\name", CP949).
  const char* GetWeaponJobPath(int32_t job) const { return JobTableEntry(m_weaponJobPaths, job); }
  bool GetSpecialJobName(int32_t, char*) const { return false; }
  char* GetEmblemFileName(char* out, size_t size, int32_t guildId, int32_t version) const;
  // The chosen server's name as it may appear in an emblem file name.
  std::string EmblemServerName() const;
  // The emblem cache keeps one file a guild and at most kMaxEmblemFiles files: past it, the oldest go.
  static constexpr size_t kMaxEmblemFiles = 512;
  void SaveEmblemFile(const void* data, size_t size, int32_t guildId, int32_t version);

  // Monster snap and the refusal lists.
  void UpdateMonsterSnap(bool aimingSkill);
  void AddExName(const std::string& name) { m_exNameList.push_back(name); }
  void RemoveExName(const std::string& name);
  bool IsExName(const std::string& name) const;
  void ClearExNames() { m_exNameList.clear(); }
  const std::vector<std::string>& GetExNames() const { return m_exNameList; }
  void AddExAid(uint32_t aid) { m_exAidList.push_back(aid); }
  void RemoveExAid(uint32_t aid);
  bool IsExAid(uint32_t aid) const;
  void ClearExAids() { m_exAidList.clear(); }

  // 1 while the own account has status 260: the local player is drawn in a borrowed monster look (set
  // and cleared by the status-change packets, cleared at character selection).
  int32_t m_monsterAppearance = 0;

  // Job and look name tables (CP949 texts owned by the program).
  std::vector<const char*> m_sexFolderNames, m_sexSuffixes;
  std::vector<const char*> m_jobSpriteNames, m_imfNames, m_weaponJobPaths, m_bodyPaletteNames;
  std::vector<const char*> m_hairNamesMale, m_hairNamesFemale;
  std::vector<const char*> m_weaponNames, m_shieldNames, m_accessoryNames;
  std::vector<const char*> m_jobDisplayNames;
  std::vector<float> m_jobSpriteScales;

  // Map property table.
  int32_t m_mapInfoRow = 0;
  int32_t m_mapInfoTable[kMapInfoRows][kMapInfoColumns] = {};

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
  // Account id -> value; a server may name actors without end, so the oldest go past the cap.
  static constexpr size_t kMaxActorValues = 1024;
  CappedMap<uint32_t, int32_t> m_actorValues{kMaxActorValues};
  std::vector<int32_t> m_activeStates;  // the window manager's state icons

  // Server clock, current map and timers.
  uint32_t m_serverTimeBase = 0;
  char m_curMap[20] = {};
  int32_t m_serverTimeAheadCount = 0;
  int32_t m_countdownKind = 0;
  uint32_t m_averagePing = 0;
  int32_t m_countdownMs = 0;
  int32_t m_isCountdownShown = 0;

  // Character name and login data.
  char m_charName[64] = {};
  BlockedCharInfo m_blockedChars[9];
  int32_t m_loginId1 = 0, m_loginId2 = 0;
  std::string m_accountName;  // the account name the player logged in with

  // Look and state words.
  int32_t m_hairStyle = 0, m_weapon = 0, m_shield = 0, m_bodyPalette = 0, m_hairPalette = 0;
  int32_t m_headBottom = 0, m_headTop = 0, m_headMid = 0;
  int32_t m_bodyState = 0, m_healthState = 0;
  uint32_t m_effectState = 0;
  int32_t m_startX = 0, m_startY = 0, m_startDir = 0;
  uint8_t m_battleSide = 0;
  int32_t m_scoreA = 0, m_scoreB = 0;
  // Font style of the player's own speech balloons: the zone entry (0x02eb, whichever mode takes it) and
  // the balloon-font notice for the own account set it.
  uint8_t m_balloonFont = 0;
  int32_t m_cartCount = 0, m_cartMaxCount = 0, m_cartWeight = 0, m_cartMaxWeight = 0;
  int32_t m_vendingSlotCount = 0;
  int32_t m_attackRange = 0;
  int32_t m_charSlot = 0;
  int32_t m_streamVolume = 0;  // the music volume option: set through SetStreamVolume
  int32_t m_isShowWhisperWnd = 0, m_isPlayWhisperOpenSound = 0, m_isShowWhisperWnd_Friend = 0;
  int32_t m_isItemSnap = 0;
  int32_t m_monsterSnapOn_Skill = 0, m_monsterSnapOn_NoSkill = 0;
  // The cell-highlight switch (the ground shows the cell under the mouse) and the marked cell that the view
  // highlights while its flag is set and both coordinates are non-zero. No command, option or packet turns
  // either on yet: both stay off, and the drawing they gate waits for a caller.
  int32_t m_isCellHighlightOn = 0;
  int32_t m_isCellMarked = 0, m_markedCellX = 0, m_markedCellY = 0;
  uint8_t m_isProgressPending = 0;  // a server progress bar is up: its end is answered once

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
  int32_t m_jobLevel = 0, m_skillPoints = 0, m_guildSkillPoints = 0, m_homunSkillPoints = 0;
  int32_t m_statBonuses[6] = {}, m_stats[6] = {}, m_statCosts[6] = {};
  int32_t m_statusValues[14] = {};
  int32_t m_ammoIndex = 0, m_money = 0, m_speed = 0, m_mannerValue = 0, m_maxWeight = 0;
  int32_t m_nextJobExp = 0, m_jobExp = 0, m_weight = 0;
  int32_t m_hp = 0, m_maxHp = 0, m_sp = 0, m_maxSp = 0;
  int32_t m_isMonsterSnap = 0;

  // Item lists and records.
  std::list<ItemInfo> m_inventoryItems, m_shopItems, m_purchaseItems, m_sellItems, m_storageItems,
      m_cartItems;
  std::list<ItemInfo> m_vendorItems, m_mirrorItems, m_myShopItems, m_merchantPurchaseItems, m_myVendingItems;
  std::list<ItemInfo> m_merchantPurchaseSent;
  std::list<PartyMemberInfo> m_partyMembers, m_friends;
  ItemInfo m_equipItems[10], m_viewedEquipItems[10], m_tradeItems[10], m_partnerTradeItems[10];
  int32_t m_tradeMoney = 0, m_partnerTradeMoney = 0;

  // Tables.
  // Sorted by word; InitChatCommandTable fills it through a reference at start-up.
  std::vector<std::pair<std::string, int32_t>> g_chatCommandTable;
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
  int32_t m_isShowSkillFail = 0, m_isShowLogInOut = 0, m_isShopping = 0, m_isQuickSpell = 0,
          m_isQuickSpell2 = 0;
  int32_t m_isWheelUsed = 0;  // the wheel went to the shortcut bar this frame (/q2)
  int32_t m_isNoTalkMsg = 0, m_isNoTalkMsg2 = 0, m_isNoTrade = 0;
  int32_t m_isEffectOn = 0;
  // Effects load their reduced ".str" variants: the player's own choice (/mineffect, the map rules'
  // reducedEffectOption) or what the map asks for.
  int32_t m_isReducedEffect = 0;
  int32_t m_bgmIsPaused = 0;
  int32_t m_isTingOnly = 0;
  int32_t m_isPartyLeader = 0;
  int32_t m_keyHandlerValue = 0;
  int32_t m_bMakeMissEffect = 0;
  int32_t m_isLowMemory = 0;
  int32_t m_bAutoOpenDetailWindowIfLowMemory = 0;
  // Whether the map wants the minimap zoom buttons (window 14) with the
  // basic information window; on until the game mode sets it per map.
  int32_t m_minimapZoomWanted = 1;
  uint8_t m_isShowName = 0;
  uint8_t m_isRandomLoadingScreen = 0;
  uint8_t m_launchFlag = 0;
  int32_t m_serviceIndex = 0;
  // The account-kind option (a coin account: the cash shop counts in Korv on service type 0; the login
  // sends it and picks the account's web pages by it). Nothing in the client sets it: it stays 0 unless a
  // build or a test gives it.
  uint8_t m_accountKind = 0;
  int32_t m_isBattleMode = 0, m_isBattleChat = 0;
  int32_t m_isBattleChatOnce = 0;  // set with m_isBattleChat; the next space is not typed
  int32_t m_chatTarget = 0;
  std::string m_newPartyName, m_partyName, m_vendingTitle, m_serverNameForKeys;
  uint8_t m_isGuildEmblemOn = 0;
  int32_t m_isAutoSaveChat = 0;
  int32_t m_sex = 0;
  uint32_t m_loginTick = 0;
  std::string m_packet021fTexts[2];
  uint8_t m_greetingCount = 0;  // greeting whispers in flight, at most 40

  // Homunculus.
  int32_t m_homunId = 0;
  char m_homunName[32] = {};
  int32_t m_homunCombat[8] = {};
  int32_t m_homunState = 0, m_homunLevel = 0;
  int32_t m_homunHp = 0, m_homunMaxHp = 0, m_homunSp = 0, m_homunMaxSp = 0;
  int32_t m_homunIntimacy = 0, m_homunAccessory = 0, m_homunExp = 0, m_homunNextExp = 0;
  int32_t m_homunHunger = 0, m_homunNameChanged = 0;
  int32_t m_homunActive = 0, m_isTraceAI = 0, m_onHoUserAI = 0;
  int32_t m_homunHungerWarned = 0, m_homunAttackRange = 0;
  // The homunculus's pending order, played out by its AI step (29: the feeding motion, then 0 again);
  // every actor state change clears it.
  int32_t m_homunMotionRequest = 0;

  // Mercenary.
  int32_t m_mercId = 0;
  char m_mercName[32] = {};
  int32_t m_mercCombat[8] = {};
  int32_t m_mercHp = 0, m_mercMaxHp = 0, m_mercJob = 0, m_mercLevel = 0, m_mercSp = 0, m_mercMaxSp = 0;
  int32_t m_mercValues[4] = {};
  int32_t m_onMerUserAI = 0;
  int32_t m_hasMercenary = 0;

  uint8_t m_isAutoReply = 0;
  uint8_t m_isAutoReplySending = 0;  // set while a whisper is answered automatically
  std::string m_autoReplyText;
  uint32_t m_renameCharId = 0;
  char m_renameNewName[24] = {};
  uint8_t m_chatFilters[13] = {};
  int32_t m_dungeonWndState = 0, m_dungeonWndX = 0, m_dungeonWndY = 0, m_dungeonState = 0;
  std::string m_dungeonName;
  int32_t m_dungeonValues[3] = {};
  int32_t m_equipViewSwitch = 0;
  int32_t m_charCount = 0;
  // The skills waiting out their delay: skill id -> end time (ms), one entry a skill. Emptied when the
  // character select window opens, with the active states. Past the cap the delays passed go first, then
  // the oldest.
  static constexpr size_t kMaxSkillDelays = 512;
  CappedMap<int32_t, uint32_t> m_skillDelays{kMaxSkillDelays};
  // Mail attachment, its amount, and the map rule that forbids making a party.
  ItemInfo m_mailAttachment;
  int32_t m_mailAttachedAmount = 0;
  int32_t m_isNoPartyMap = 0;
  // The last accepted click of the NPC dialogue buttons (ms); clicks within kDialogClickGuardMs of it
  // are ignored (a double click answers one page, not two).
  uint32_t m_lastDialogClick = 0;
  static constexpr uint32_t kDialogClickGuardMs = 300;
  // The look and name of the player whose equipment the server showed last (its items are
  // m_viewedEquipItems).
  struct ViewedLook {
    int32_t job = 0, head = 0, accessory[3] = {}, hairColor = 0, clothesColor = 0, sex = 0;
    char name[25] = {};
  };
  ViewedLook m_viewedLook;
  // The cash-shop balances.
  int32_t m_cashPoint = 0, m_freeCashPoint = 0;
  // An account of the portal service, refused by the cash shop list. Apart from the coin account above;
  // nothing in the client sets it either.
  uint8_t m_isPortalAccount = 0;

 private:
  const char* JobTableEntry(const std::vector<const char*>& table, int32_t job) const;
  char* FormatBodyPath(int32_t job, int32_t sex, char* out, size_t size, const char* format) const;
  char* FormatHeadPath(int32_t& hair, int32_t sex, char* out, size_t size, const char* format) const;
  char* FormatAccessoryPath(int32_t& hair, int32_t sex, int32_t view, char* out, size_t size,
                            bool isAct) const;
  char* FormatShieldPath(int32_t job, int32_t sex, int32_t kind, char* out, size_t size,
                         const char* format) const;
};

extern CSession g_session;

// True for the player classes 0 to 27 and 4001 to 5999.
bool IsPlayerJobId(int32_t job);
// Loads and locks the shadow, cursor and damage-number sprites at full size.
void PreloadCommonSprites();

// Tests of the option bit word every actor carries.
inline bool IsOptionClear(uint32_t word) { return word == 0; }
inline bool HasOptionBit(uint32_t word, int bit) { return bit >= 0 && bit < 32 && ((word >> bit) & 1u) != 0; }
inline bool OptionBitChanged(uint32_t oldWord, uint32_t newWord, int bit) {
  return HasOptionBit(oldWord ^ newWord, bit);
}
constexpr uint32_t kCartOptionBits = (1u << 3) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10);
inline bool HasCartOption(uint32_t word) { return (word & kCartOptionBits) != 0; }
inline bool CartOptionChanged(uint32_t oldWord, uint32_t newWord) {
  return oldWord != newWord && ((oldWord ^ newWord) & kCartOptionBits) != 0;
}
inline void SetOptionBit6(uint32_t& word) { word |= 1u << 6; }
inline void ClearOptionBit6(uint32_t& word) { word &= ~(1u << 6); }

// Whether name a is close enough to listed name b to be taken for it.
bool NamesLookAlike(const char* a, const char* b);
