// The skill tree: the tree view and job inheritance files, and the two groups built for the current job.
#include "res/File.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/SkillIdNames.h"
#include "session/SkillInfo.h"
#include "session/TextRules.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

int32_t LeadingNumber(const std::string& text) { return ReadDecimal(text.c_str()); }

// A cell of the tree's grid as an entry keeps it: the window counts cells from its first shown row and
// steps past its last, so a cell is held to a range where those sums stay whole numbers. A cell outside
// it, like any below 0, is on no cell of the grid (-1).
constexpr int32_t kMaxTreeCell = 0xFFFF;
int32_t HoldTreeCell(int32_t cell) { return cell >= 0 && cell <= kMaxTreeCell ? cell : -1; }

// Compares the name with each id up to 2535, skipping ids without a name. The lowest id wins if
// two share a name, and an unknown name gives -1. The name table is built on first use.
int32_t GeneralSkillIdOf(const std::string& name) {
  if (g_skillIdNames.empty()) BuildSkillIdNames();
  for (size_t id = 0; id < g_skillIdNames.size() && id <= 2535; ++id)
    if (g_skillIdNames[id] && name == g_skillIdNames[id]) return static_cast<int32_t>(id);
  return -1;
}

// Tree id names live for the whole run, so the records that point at them
// stay valid when the tree files are read again.
const char* KeepName(const std::string& name) {
  static std::set<std::string> names;
  // A std::set does not move its elements when it grows, so the pointer holds, and equal names
  // share one copy.
  return names.insert(name).first->c_str();
}

// Jobs whose skill block is that of an earlier job.
int32_t TreeJobOf(int32_t job) {
  // Job 4060 maps to 4054 and 4065 to 4059; in the next range 4073 maps to 4066 and 4079 to 4072.
  if (job >= 4060 && job <= 4065) return job - 6;
  if (job >= 4073 && job <= 4079) return job - 7;
  return job;
}

// The bytes are copied out before the file is closed, so the caller does not depend on its buffer.
// A file that cannot be opened leaves bytes as it was.
bool ReadWholeFile(const char* name, std::string& bytes) {
  CFile file;
  if (!file.Open(name, 0)) return false;
  bytes.assign(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
  file.Close();
  return true;
}

}  // namespace

bool CSession::LoadSkillTreeView() {
  // Cleared before the file is read, so a failed load leaves an empty view and not the old one.
  // The groups do not change until BuildSkillTree runs again.
  m_skillTreeView.clear();
  std::string bytes;
  if (!ReadWholeFile("skilltreeview.txt", bytes)) return false;
  ParseSkillTreeView(bytes.data(), bytes.size());
  return true;
}

bool CSession::LoadJobInheritList() {
  m_jobParents.clear();
  std::string bytes;
  if (!ReadWholeFile("JobInheritList.txt", bytes)) return false;
  ParseJobInheritList(bytes.data(), bytes.size());
  return true;
}

// Reads blocks of entries, each block under a job key. Within an entry '#' ends a field and '@'
// ends the last field and the entry. "NAME#5#3#4#10@" gives the name NAME, position 5, marked
// positions 3 and 4, and maximum level 10. The text between fieldStart and the current byte is the
// field being read.
void CSession::ParseSkillTreeView(const char* data, size_t size) {
  std::string blockKey, idName;
  int32_t position = -1, maxLevel = 0;
  std::vector<std::string> fields;
  size_t fieldStart = 0;
  auto field = [&](size_t end) { return std::string(data + fieldStart, data + end); };
  for (size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (c == '\n' || c == '\r') {
      // Inside a block a line end drops the text before it. Outside, the start moves only past an
      // empty line, because the text there is the header that the coming '{' still needs as its
      // key. After '{' the start also moves at the next line end, so entries begin on a new line.
      if (!blockKey.empty() || fieldStart == i) fieldStart = i + 1;
    } else if (c == '{') {
      // The header's line end (two bytes) is cut off the key.
      blockKey = i >= fieldStart + 2 ? std::string(data + fieldStart, data + i - 2) : std::string();
    } else if (c == '}') {
      // An empty key is what tells the line end branch that it is outside a block again.
      blockKey.clear();
      fieldStart = i + 1;
    } else if (c == '#') {
      std::string text = field(i);
      if (idName.empty())
        idName = text;
      else if (position == -1)
        position = LeadingNumber(text);
      else
        fields.push_back(text);
      fieldStart = i + 1;
    } else if (c == '@') {
      std::string text = field(i);
      // With no position read yet, the number before '@' is the position and not the maximum
      // level.
      if (position == -1)
        position = LeadingNumber(text);
      else
        maxLevel = LeadingNumber(text);
      SkillTreeViewInfo info;
      info.m_idName = idName;
      info.m_skillId = GeneralSkillIdOf(idName);
      info.m_position = HoldTreeCell(position);
      info.m_maxLevel = maxLevel;
      for (const std::string& f : fields) info.m_markedPositions.push_back(HoldTreeCell(LeadingNumber(f)));
      m_skillTreeView.emplace(blockKey, std::move(info));
      // The fields, the name and the position must be reset, because their empty or -1 state
      // decides what the next '#' means.
      fields.clear();
      idName.clear();
      position = -1;
      fieldStart = i + 1;
    }
  }
}

// The text is pairs of fields that each end in '#': "7#1#" makes 1 the parent of job 7. A line end
// drops only text without its '#'; a job already read goes on waiting for its parent on the next
// line.
void CSession::ParseJobInheritList(const char* data, size_t size) {
  size_t fieldStart = 0;
  bool haveJob = false;
  std::string job;
  for (size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (c == '\n' || c == '\r') {
      fieldStart = i + 1;
    } else if (c == '#') {
      std::string text(data + fieldStart, data + i);
      fieldStart = i + 1;
      if (!haveJob) {
        job = text;
        haveJob = true;
      } else {
        m_jobParents.emplace(job, text);  // the first line of a job wins
        haveJob = false;
      }
    }
  }
}

// The first entry with this id wins. The pointer leads into m_skillTreeView and is dead once
// LoadSkillTreeView clears it.
const SkillTreeViewInfo* CSession::FindSkillTreeViewEntry(const std::string& jobKey, int32_t skillId) const {
  auto range = m_skillTreeView.equal_range(jobKey);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.m_skillId == skillId) return &it->second;
  return nullptr;
}

bool CSession::IsSkillTreePositionUsed(int group, int32_t position) const {
  if (group < 0 || group > 1) return false;
  const std::vector<int32_t>& list = m_skillTreePositions[group];
  return std::find(list.begin(), list.end(), position) != list.end();
}

// Builds the groups from the oldest ancestor down to the current job. If job 7 inherits from 1,
// and 1 from 0, the chain is "0", "1", "7": 0 and 1 go to group 0, and 7, whose parent is not 0,
// goes to group 1. Both tree files must be loaded first. The records are made anew without learned
// levels, which come back through UpdateSkillTreeSkill.
void CSession::BuildSkillTree() {
  std::vector<std::string> chain;
  std::string key = std::to_string(m_job);
  while (true) {
    // A cycle in the inheritance list ends the chain at the repeated key.
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) break;
    // Each parent is put in front, so its skills are added before those of the jobs that inherit
    // from it.
    chain.insert(chain.begin(), key);
    // Indexing adds an empty parent for a job that is not listed, and the empty text ends the
    // chain.
    std::string parent = m_jobParents[key];
    if (parent.empty()) break;
    key = parent;
  }
  for (int g = 0; g < 2; ++g) {
    m_skillTreeSkills[g].clear();
    m_skillTreePositions[g].clear();
  }
  m_skillTreeExtraPositions.clear();
  for (const std::string& chainKey : chain) {
    int32_t value = LeadingNumber(chainKey);
    int32_t treeJob = TreeJobOf(value);
    // Only a job that borrows another's block gets a new key. That key supplies the skills and
    // also the parent that decides the group.
    std::string treeKey = treeJob != value ? std::to_string(treeJob) : chainKey;
    auto parent = m_jobParents.find(treeKey);
    bool parentIsZero = parent == m_jobParents.end() || LeadingNumber(parent->second) == 0;
    int group = (value == 0 || parentIsZero) ? 0 : 1;
    bool extra = false;
    auto range = m_skillTreeView.equal_range(treeKey);
    for (auto it = range.first; it != range.second; ++it) {
      SkillInfo skill;
      skill.m_isValid = 1;
      skill.m_skillId = it->second.m_skillId;
      skill.m_idName = KeepName(it->second.m_idName);
      // If a skill is listed twice under one key, both records take the place and maximum level of
      // the first entry.
      if (const SkillTreeViewInfo* info = FindSkillTreeViewEntry(treeKey, skill.m_skillId)) {
        skill.m_treePosition = info->m_position;
        skill.m_maxLevel = info->m_maxLevel;
        skill.m_markedPositions = info->m_markedPositions;
      }
      // Once set, this stays on for the rest of the job's block: from the first skill of 2000 to
      // 2535 onward, the entries only leave their position in the extra list and get no record. It
      // starts as false again for the next job in the chain.
      if (group == 1 && skill.m_skillId >= 2000 && skill.m_skillId <= 2535) extra = true;
      if (extra) {
        m_skillTreeExtraPositions.push_back(skill.m_treePosition);
      } else {
        // The position is stored before the record is moved away.
        m_skillTreePositions[group].push_back(skill.m_treePosition);
        m_skillTreeSkills[group].push_back(std::move(skill));
      }
    }
  }
  for (int g = 0; g < 2; ++g) std::sort(m_skillTreePositions[g].begin(), m_skillTreePositions[g].end());
  std::sort(m_skillTreeExtraPositions.begin(), m_skillTreeExtraPositions.end());
}

// Copies the learned values into the first record with this id, group 0 being searched first, and
// returns. The place in the tree, the marked positions and the maximum level stay as
// BuildSkillTree set them.
void CSession::UpdateSkillTreeSkill(SkillInfo skill) {
  for (int g = 0; g < 2; ++g)
    for (SkillInfo& stored : m_skillTreeSkills[g])
      if (stored.m_skillId == skill.m_skillId) {
        stored.m_level = skill.m_level;
        stored.m_spCost = skill.m_spCost;
        stored.m_range = skill.m_range;
        stored.m_upgradable = skill.m_upgradable;
        stored.m_targetKind = skill.m_targetKind;
        if (HasSkillSpAmounts(skill.m_skillId) && skill.m_level != 0) {
          int32_t use = GetSkillUseLevel(skill.m_skillId);
          // Keeps the chosen use level between 1 and the learned level: at level 5 a use level of
          // 0 or 7 becomes 5, and 3 stays. A skill at level 0 is left alone.
          if (use <= 0 || use > skill.m_level) SetSkillUseLevel(skill.m_skillId, skill.m_level);
        }
        NotifySessionWindow(WID_SKILL_LIST, UM_REFRESHITEM);
        NotifySessionWindow(WID_SHORT_CUT, UM_REFRESHITEM);
        return;
      }
  if (!skill.m_isValid) return;
  // A valid skill that the tree does not list is kept off the grid with -1. It joins group 1, or
  // group 0 when group 1 is empty, and is dropped when neither has skills. No window is told on
  // this path.
  skill.m_treePosition = -1;
  if (!m_skillTreeSkills[1].empty())
    m_skillTreeSkills[1].push_back(std::move(skill));
  else if (!m_skillTreeSkills[0].empty())
    m_skillTreeSkills[0].push_back(std::move(skill));
}
