// Id-name tables of the four skill id ranges (general, guild, homunculus, mercenary).
#pragma once

#include <cstddef>
#include <vector>

// A run of general skill names: the first name has firstId, the others the
// ids that follow; unused slots are null.
struct SkillNameRun {
  int firstId;
  const char* names[10];
};
const SkillNameRun* GeneralSkillNameRuns(size_t& count);
extern const char* const kGuildSkillNames[16];
extern const char* const kHomunSkillNames[16];
extern const char* const kMercSkillNames[40];

extern std::vector<const char*> g_skillIdNames;       // 2536, index = id
extern std::vector<const char*> g_guildSkillIdNames;  // 16, index = id - 10000
extern std::vector<const char*> g_homunSkillIdNames;  // 17, index = id - 8000
extern std::vector<const char*> g_mercSkillIdNames;   // 41, index = id - 8200

void BuildSkillIdNames();
void BuildGuildSkillIdNames();
void BuildHomunSkillIdNames();
void BuildMercSkillIdNames();
