// Skill record and the skill database: display names, descriptions and SP amounts by skill id.
#include "session/SkillInfo.h"

#include "session/SkillIdNames.h"
#include "session/TextRules.h"
#include "session/TextTable.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

// Loads three text tables into a map keyed by skill id and answers lookups from it.
// LoadSkillTables makes sure the id-name tables and their reverse index exist, turns name rows
// into ids, and attaches display names, description lines and SP amounts to the records. The first
// table creates the records; the other two append to existing ones or to a shared fallback.
// Records point into text that g_skillTableBuffers owns, so a reload invalidates row pointers
// obtained earlier.
std::map<int32_t, SkillTableInfo> g_skillTable;
SkillTableInfo g_skillTableFallback;
std::vector<int32_t> g_skillHasSpAmounts;

namespace {

TextTableBuffers g_skillTableBuffers;
const std::vector<int32_t> kNoSpAmounts = {0, 0};

// Name to id in the order the lookup prefers: guild, homunculus, mercenary,
// then general names; the first id of a name wins.
std::unordered_map<std::string_view, int32_t>& NameIndex() {
  static std::unordered_map<std::string_view, int32_t> index;
  return index;
}

// The keys are views of the names, not copies, so the index has to be rebuilt whenever a name
// table changes. The four tables hold 2610 entries together, which the reserved 4096 covers
// without rehashing.
void BuildNameIndex() {
  auto& index = NameIndex();
  index.clear();
  index.reserve(4096);
  for (size_t i = 0; i < g_guildSkillIdNames.size(); ++i)
    index.emplace(g_guildSkillIdNames[i], 10000 + static_cast<int32_t>(i));
  for (size_t i = 0; i < g_homunSkillIdNames.size(); ++i)
    index.emplace(g_homunSkillIdNames[i], 8000 + static_cast<int32_t>(i));
  for (size_t i = 0; i < g_mercSkillIdNames.size(); ++i)
    index.emplace(g_mercSkillIdNames[i], 8200 + static_cast<int32_t>(i));
  for (size_t i = 0; i < g_skillIdNames.size(); ++i)
    index.emplace(g_skillIdNames[i], static_cast<int32_t>(i));
}

void EnsureIdNames() {
  bool changed = false;
  if (g_skillIdNames.size() != 2536) BuildSkillIdNames(), changed = true;
  if (g_guildSkillIdNames.size() != 16) BuildGuildSkillIdNames(), changed = true;
  if (g_homunSkillIdNames.size() != 17) BuildHomunSkillIdNames(), changed = true;
  if (g_mercSkillIdNames.size() != 41) BuildMercSkillIdNames(), changed = true;
  // The name tables can also be filled outside this function, as GetSkillIdName does for the
  // general one, so an empty index forces a build even when nothing changed here.
  if (changed || NameIndex().empty()) BuildNameIndex();
}

// A miss never inserts, so reading unlisted ids does not grow the map. Every miss returns the same
// fallback object, and a write through it shows up for all unlisted ids.
SkillTableInfo& MutableTableInfo(int32_t id) {
  auto it = g_skillTable.find(id);
  return it == g_skillTable.end() ? g_skillTableFallback : it->second;
}

}  // namespace

const char* SkillInfo::GetIdName() const { return GetSkillIdName(m_skillId); }
const char* SkillInfo::GetDisplayName() const { return GetSkillDisplayName(m_skillId); }
const std::vector<const char*>& SkillInfo::GetDescription() const {
  return GetSkillTableInfo(m_skillId).m_description;
}

const std::vector<int32_t>& SkillInfo::GetSpAmounts() const {
  const auto& amounts = GetSkillTableInfo(m_skillId).m_spAmounts;
  return amounts.empty() ? kNoSpAmounts : amounts;
}

const SkillTableInfo& GetSkillTableInfo(int32_t skillId) { return MutableTableInfo(skillId); }

// Builds only the general table on demand; ids of the other ranges get general slot 0 until their
// own tables exist. For example, 8203 reads mercenary slot 3, while 9000 lies in no range and also
// gets slot 0.
const char* GetSkillIdName(int32_t id) {
  if (g_skillIdNames.size() != 2536) BuildSkillIdNames();
  if (id >= 1 && id <= 2535) return g_skillIdNames[static_cast<size_t>(id)];
  if (id >= 10000 && id <= 10015 && g_guildSkillIdNames.size() == 16)
    return g_guildSkillIdNames[static_cast<size_t>(id - 10000)];
  if (id >= 8000 && id <= 8016 && g_homunSkillIdNames.size() == 17)
    return g_homunSkillIdNames[static_cast<size_t>(id - 8000)];
  if (id >= 8200 && id <= 8240 && g_mercSkillIdNames.size() == 41)
    return g_mercSkillIdNames[static_cast<size_t>(id - 8200)];
  return g_skillIdNames[0];
}

const char* GetSkillDisplayName(int32_t skillId) {
  const char* name = GetSkillTableInfo(skillId).m_displayName;
  return name ? name : "";
}

int32_t GetSkillIdByName(const char* idName, int32_t hint) {
  if (!idName) return 0;
  EnsureIdNames();
  // A matching hint saves the index lookup and lets a general id win over a guild, homunculus or
  // mercenary skill of the same name. Hints above 2535 are simply passed over, so callers may hand
  // in an id from another range.
  if (hint >= 0 && hint <= 2535 && std::strcmp(g_skillIdNames[static_cast<size_t>(hint)], idName) == 0)
    return hint;
  auto it = NameIndex().find(std::string_view(idName));
  return it == NameIndex().end() ? 0 : it->second;
}

int32_t HasSkillSpAmounts(int32_t skillId) {
  if (skillId < 0 || static_cast<size_t>(skillId) >= g_skillHasSpAmounts.size()) return 0;
  return g_skillHasSpAmounts[static_cast<size_t>(skillId)];
}

void LoadSkillTables() {
  g_skillHasSpAmounts.clear();
  g_skillTable.clear();
  // Frees the text that the old records pointed into, so the map and the fallback must be emptied
  // along with it.
  g_skillTableBuffers.Clear();
  // The fallback collects lines of unlisted skills anew on every load.
  g_skillTableFallback = SkillTableInfo();
  EnsureIdNames();

  TextTableRows rows;
  g_skillTableBuffers.LoadTextTable(rows, "skillnametable.txt", 0);
  int32_t hint = 1;
  TableReport report(g_skillTableBuffers, "skillnametable.txt");
  if (rows.size() % 2 != 0) report.Row(rows.back(), "name without a display name ignored");
  // Rows come in pairs of id name and display name; the bound i + 1 leaves out an unpaired last
  // row.
  for (size_t i = 0; i + 1 < rows.size(); i += 2) {
    if (!rows[i] || !rows[i + 1]) continue;
    int32_t id = GetSkillIdByName(rows[i], hint);
    if (id == 0) {
      report.Row(rows[i], "unknown skill id name; stored under id 0");
    } else if (g_skillTable.count(id) != 0) {
      report.Row(rows[i], "repeated skill; the later names replace the earlier");
    }
    hint = id;
    // Creates the record if needed, which is what lets the next two tables find it. Unknown names
    // all share record 0, where the last one read stays.
    SkillTableInfo& info = g_skillTable[id];
    info.m_idName = rows[i];
    // The row lives in a buffer of the skill tables' list: convert in place.
    char* display = const_cast<char*>(rows[i + 1]);
    UnderscoreToBlank(display, display);
    info.m_displayName = display;
  }

  g_skillTableBuffers.LoadTextTable(rows, "skilldesctable2.txt", 1);
  int32_t current = 1;
  // A row that equals an id name switches the current skill, and other rows are description lines
  // of that skill. Lines before the first known name go to skill 1.
  for (const char* row : rows) {
    if (!row) continue;
    int32_t id = GetSkillIdByName(row, current);
    if (id != 0) {
      current = id;
    } else {
      MutableTableInfo(current).m_description.push_back(row);
    }
  }

  g_skillTableBuffers.LoadTextTable(rows, "leveluseskillspamount.txt", 0);
  current = 1;
  for (const char* row : rows) {
    if (!row) continue;
    int32_t id = GetSkillIdByName(row, current);
    if (id != 0) {
      // After a name row, the rows 12, 15 and @ append the amounts 12 and 15; the @ row adds
      // nothing.
      current = id;
    } else if (std::strcmp(row, "@") != 0) {
      MutableTableInfo(current).m_spAmounts.push_back(ReadDecimal(row));
    }
  }

  // This is record 0 if an unknown name created one above, otherwise the fallback itself.
  SkillTableInfo& zero = MutableTableInfo(0);
  zero.m_description.push_back("Unknown-Skill");
  zero.m_displayName = "Unknown-Skill";
  zero.m_spAmounts.push_back(0);

  g_skillHasSpAmounts.reserve(8241);
  if (&zero != &g_skillTableFallback) g_skillTableFallback = zero;
  // The vector position is the skill id, so the ids must be pushed from 0 without gaps.
  for (int32_t id = 0; id <= 8240; ++id)
    g_skillHasSpAmounts.push_back(GetSkillTableInfo(id).m_spAmounts.empty() ? 0 : 1);
}

// Both ends of a range count, and a single id is written as a pair of equal numbers: 29 matches
// {28, 29}, 30 matches nothing.
bool IsPlayerTargetSkill(int32_t id) {
  static const int32_t kRanges[][2] = {
      {4, 4},       {28, 29},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {108, 108},
      {138, 139},   {231, 231},   {234, 237},   {255, 256},   {262, 262},   {280, 283},   {361, 361},
      {445, 458},   {460, 465},   {479, 479},   {494, 494},   {564, 564},   {572, 575},   {577, 577},
      {593, 593},   {621, 622},   {626, 626},   {636, 637},   {641, 643},   {645, 646},   {688, 691},
      {694, 694},   {1015, 1015}, {2001, 2001}, {2026, 2026}, {2041, 2043}, {2050, 2052}, {2275, 2275},
      {2287, 2287}, {2421, 2421}, {2515, 2515}, {8226, 8231}, {8238, 8240}};
  for (const auto& r : kRanges) {
    if (id >= r[0] && id <= r[1]) return true;
  }
  return false;
}

// Ids not listed here return true, including 0 and negative ones, so only a skill that must not
// show the effect needs an entry.
bool SkillShowsHitEffect(int32_t id) {
  if (id >= 11 && id <= 21) return false;
  switch (id) {
    case 27:
    case 29:
    case 30:
    case 32:
    case 33:
    case 77:
    case 86:
    case 340:
    case 690:
    case 2008:
      return false;
    default:
      return true;
  }
}
