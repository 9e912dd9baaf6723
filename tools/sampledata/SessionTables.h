// Writes the session's game tables (items, cards, skills, maps) into a data folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SessionTableSizes {
  int items = 12;
  int skills = 20;
  int maps = 5;
};

// The resource name of sample item number i (0 to items - 1), identified or not: its sprite and picture
// carry it.
std::string ItemResName(int i, bool identified);

// A skill the tables name by hand: its rows take the place of the generic ones of its id name.
struct NamedSkill {
  std::string idName;
  std::string name;  // blanks as "_", as the name table writes them
  std::vector<std::string> description;
  std::vector<int> spByLevel;  // empty: no SP cost per level
  int treePosition = -1;       // the cell in the novice's skill tree, -1 for none
  int maxLevel = 10;
};

// Writes every table the session reads at start-up into dataDir, in their
// file formats, with the given number of items, skills and maps; the named
// skills replace the generic rows of their ids.
bool WriteSessionTables(const std::filesystem::path& dataDir, const SessionTableSizes& sizes,
                        const std::vector<NamedSkill>& named = {});
