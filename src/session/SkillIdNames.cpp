// Builds the skill id-name tables from the name lists.
#include "session/SkillIdNames.h"

// Fills four vectors with placeholder text, then lays pointers from constant name lists over it,
// so an id without a name still yields a printable string.
std::vector<const char*> g_skillIdNames;
std::vector<const char*> g_guildSkillIdNames;
std::vector<const char*> g_homunSkillIdNames;
std::vector<const char*> g_mercSkillIdNames;

void BuildSkillIdNames() {
  g_skillIdNames.resize(2536, "Skill not defined !!");
  g_skillIdNames[0] = "Zero Skill";
  size_t count = 0;
  const SkillNameRun* runs = GeneralSkillNameRuns(count);
  for (size_t r = 0; r < count; ++r) {
    // A run ends at its first null or after ten names: firstId 50 with three names fills 50, 51
    // and 52.
    for (int k = 0; k < 10 && runs[r].names[k]; ++k) {
      size_t id = static_cast<size_t>(runs[r].firstId + k);
      if (id < g_skillIdNames.size()) g_skillIdNames[id] = runs[r].names[k];
    }
  }
}

void BuildGuildSkillIdNames() {
  g_guildSkillIdNames.resize(16, "SKILL-UNKNOWN");
  for (size_t i = 0; i < 16; ++i) g_guildSkillIdNames[i] = kGuildSkillNames[i];
}

void BuildHomunSkillIdNames() {
  g_homunSkillIdNames.resize(17, "SKILL-UNKNOWN");
  // Slot 0 keeps the placeholder, so the first name belongs to id 8001.
  for (size_t i = 0; i < 16; ++i) g_homunSkillIdNames[i + 1] = kHomunSkillNames[i];
}

void BuildMercSkillIdNames() {
  g_mercSkillIdNames.resize(41, "SKILL-UNKNOWN");
  for (size_t i = 0; i < 40; ++i) g_mercSkillIdNames[i + 1] = kMercSkillNames[i];
}
