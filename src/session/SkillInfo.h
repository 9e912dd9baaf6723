// Skill record and the skill database: display names, descriptions and SP amounts by skill id.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

// One skill of the player, the homunculus or the mercenary; copied by value.
struct SkillInfo {
  SkillInfo() = default;

  int32_t m_isValid = 0;
  int32_t m_skillId = 0;
  uint32_t m_targetKind = 0;  // 1, 2, 4 (used at once on its user), 8, 16, 32
  int32_t m_level = 0;
  int32_t m_spCost = 0;
  int32_t m_upgradable = 0;
  int32_t m_range = 0;
  const char* m_idName = "Unknown-Skill";  // not owned
  int32_t m_treePosition = 0;
  int32_t m_maxLevel = 0;
  std::vector<int32_t> m_markedPositions;

  const char* GetIdName() const;
  const char* GetDisplayName() const;
  const std::vector<const char*>& GetDescription() const;
  // The SP amount per level, or two zeros for a skill without amounts.
  const std::vector<int32_t>& GetSpAmounts() const;
};

// What the text tables say about one skill id.
struct SkillTableInfo {
  const char* m_idName = nullptr;
  const char* m_displayName = nullptr;
  std::vector<const char*> m_description;
  std::vector<int32_t> m_spAmounts;
};

extern std::map<int32_t, SkillTableInfo> g_skillTable;
extern SkillTableInfo g_skillTableFallback;
extern std::vector<int32_t> g_skillHasSpAmounts;  // ids 0 to 8240

// Builds the id-name tables on first use and (re)reads "skillnametable.txt",
// "skilldesctable2.txt" and "leveluseskillspamount.txt".
void LoadSkillTables();
const SkillTableInfo& GetSkillTableInfo(int32_t skillId);
const char* GetSkillIdName(int32_t skillId);
const char* GetSkillDisplayName(int32_t skillId);
// The id whose id name equals the text exactly, 0 when none; hint is a
// general id tried first.
int32_t GetSkillIdByName(const char* idName, int32_t hint);
// 1 when the skill has per-level SP amounts; 0 for ids outside 0 to 8240.
int32_t HasSkillSpAmounts(int32_t skillId);
bool IsPlayerTargetSkill(int32_t skillId);
bool SkillShowsHitEffect(int32_t skillId);
