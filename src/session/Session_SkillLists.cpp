// The session's skill lists, the shortcut slot rules and their storage in the settings.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/SkillIdNames.h"
#include "session/SkillInfo.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <string>

namespace {

// Returns a copy, so changing it does not touch the list. An id that is not there gives a
// default-built record.
SkillInfo FindSkill(const std::list<SkillInfo>& list, int32_t id) {
  for (const SkillInfo& skill : list)
    if (skill.m_skillId == id) return skill;
  return SkillInfo();
}

// Counts the position down while walking the list: position 2 passes two records and returns the
// third. A position past the end gives a default-built record, as a negative one does.
SkillInfo SkillAt(const std::list<SkillInfo>& list, int position) {
  if (position < 0) return SkillInfo();
  for (const SkillInfo& skill : list)
    if (position-- == 0) return skill;
  return SkillInfo();
}

// Updates the stored record of the skill or appends a copy; true when appended.
bool Update(std::list<SkillInfo>& list, const SkillInfo& skill, bool copyRange) {
  for (SkillInfo& stored : list)
    if (stored.m_skillId == skill.m_skillId) {
      // Only these fields are taken over; the name, tree position and the rest of the stored
      // record stay. The record keeps its place in the list, so positions used by the GetSkillAt
      // family do not shift.
      stored.m_level = skill.m_level;
      stored.m_spCost = skill.m_spCost;
      if (copyRange) stored.m_range = skill.m_range;
      stored.m_upgradable = skill.m_upgradable;
      return false;
    }
  list.push_back(skill);
  return true;
}

// Window 36 is told whichever list changed, along with the window that shows the list itself.
void Refresh(int listWindow) {
  NotifySessionWindow(listWindow, UM_REFRESHITEM);
  NotifySessionWindow(36, UM_REFRESHITEM);
}

// The use levels of every character slot share this one key; the slot number at the end of each
// value name keeps them apart.
std::string SkillUseLevelKey() { return std::string(GetProductKey()) + "\\SkillUseLevelInfo"; }

}  // namespace

SkillInfo CSession::GetSkill(int32_t id) const { return FindSkill(m_skills, id); }
SkillInfo CSession::GetSkillAt(int position) const { return SkillAt(m_skills, position); }

// The tree's copy and the list's copy are separate records, and both are brought up to date before
// the refresh that the caller may ask for. The result speaks of the list only: true means the
// skill was new there. To update many skills, pass refresh as false and call RefreshSkillWindows
// once at the end.
bool CSession::UpdateSkill(const SkillInfo& skill, bool refresh) {
  // The name may be null, which %s must not be given.
  DebugTrace("%s %d", skill.m_idName ? skill.m_idName : "", skill.m_upgradable);
  UpdateSkillTreeSkill(skill);
  bool appended = Update(m_skills, skill, true);
  if (refresh) RefreshSkillWindows();
  return appended;
}

void CSession::RefreshSkillWindows() const { Refresh(37); }

SkillInfo CSession::GetHomunSkill(int32_t id) const { return FindSkill(m_homunSkills, id); }
SkillInfo CSession::GetHomunSkillAt(int position) const { return SkillAt(m_homunSkills, position); }
bool CSession::UpdateHomunSkill(const SkillInfo& skill, bool refresh) {
  bool appended = Update(m_homunSkills, skill, true);
  if (refresh) RefreshHomunSkillWindows();
  return appended;
}
void CSession::RefreshHomunSkillWindows() const { Refresh(114); }

SkillInfo CSession::GetMercSkill(int32_t id) const { return FindSkill(m_mercSkills, id); }
SkillInfo CSession::GetMercSkillAt(int position) const { return SkillAt(m_mercSkills, position); }
bool CSession::UpdateMercSkill(const SkillInfo& skill, bool refresh) {
  bool appended = Update(m_mercSkills, skill, true);
  if (refresh) RefreshMercSkillWindows();
  return appended;
}
void CSession::RefreshMercSkillWindows() const { Refresh(133); }

SkillInfo CSession::GetGuildSkillAt(int position) const { return SkillAt(m_guildSkills, position); }
// Guild skills are changed without telling any window; the caller has to see to a refresh.
bool CSession::UpdateGuildSkill(const SkillInfo& skill) { return Update(m_guildSkills, skill, true); }

SkillInfo CSession::GetItemSkill(int32_t id) const { return FindSkill(m_itemSkills, id); }
// A known item skill keeps the range it was first stored with. A new one is appended whole, with
// its own range.
bool CSession::UpdateItemSkill(const SkillInfo& skill) { return Update(m_itemSkills, skill, false); }

// Any server name that contains "Tistal" shares one key, while other servers each use their own
// name. A name such as "Ab/c" ends up as "ShortcutItem\Ab_c" below the product key.
std::string CSession::GetShortcutKey() const {
  std::string sub =
      m_serverNameForKeys.find("Tistal") != std::string::npos ? std::string("Tistal") : m_serverNameForKeys;
  // The server name comes from the network: a separator in it must not
  // reach another key.
  for (char& c : sub)
    if (c == '\\' || c == '/') c = '_';
  return std::string(GetProductKey()) + "\\ShortcutItem\\" + sub;
}

namespace {
// Calls fn(id, value name) for every id of the three use-level ranges.
template <typename Fn>
void ForEachUseLevelId(int charSlot, Fn fn) {
  auto run = [&](int32_t first, int32_t last) {
    for (int32_t id = first; id <= last; ++id) {
      char name[96];
      // The value name is the skill's id name followed by the slot, so slot 2 adds a "2". Loading
      // and saving both get their names from here and so always agree; changing the format would
      // orphan the levels already stored.
      std::snprintf(name, sizeof name, "%s%d", GetSkillIdName(id), charSlot);
      fn(id, name);
    }
  };
  // Both ends are included. The three ranges are the player's, homunculus and mercenary skills,
  // and the limits 8000 and 8200 used in loading and saving must match them.
  run(1, 2535);
  run(8000, 8016);
  run(8200, 8240);
}
}  // namespace

void CSession::LoadSkillUseLevels() {
  plat::SettingsStore& store = plat::Settings();
  std::string key = SkillUseLevelKey();
  // Without a stored key the levels in memory stay as they are. Once the key exists every id is
  // set, and one without a value becomes 0.
  if (!store.KeyExists(key)) return;
  ForEachUseLevelId(m_charSlot, [&](int32_t id, const char* name) {
    uint32_t value = 0;
    // A stored level counts only for a skill that has SP amounts. It is not checked against the
    // learned level here; for a player skill in the tree, UpdateSkillTreeSkill does that when the
    // skill is updated.
    int32_t level =
        store.QueryDword(key, name, value) && HasSkillSpAmounts(id) ? static_cast<int32_t>(value) : 0;
    if (id < 8000)
      SetSkillUseLevel(id, level);
    else if (id < 8200)
      SetHomunSkillUseLevel(id, level);
    else
      SetMercSkillUseLevel(id, level);
  });
}

void CSession::SaveSkillUseLevels() const {
  plat::SettingsStore& store = plat::Settings();
  std::string key = SkillUseLevelKey();
  // The key is created before the values are written into it, and the store is saved once, after
  // the last of them.
  store.CreateKey(key);
  ForEachUseLevelId(m_charSlot, [&](int32_t id, const char* name) {
    int32_t level = id < 8000   ? GetSkillUseLevel(id)
                    : id < 8200 ? GetHomunSkillUseLevel(id)
                                : GetMercSkillUseLevel(id);
    // Zero levels are written too, so an older value cannot come back on the next load. The cast
    // to unsigned is undone by the one in LoadSkillUseLevels.
    store.SetDword(key, name, static_cast<uint32_t>(level));
  });
  store.Save();
}
