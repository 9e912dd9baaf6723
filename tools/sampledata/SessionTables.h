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

// A map of the world the client walks: its display name and its rectangle on the world map (1280 x 1024
// design space).
struct WorldMapPlace {
  std::string map;  // the file name without its extension
  std::string displayName;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Writes every table the session reads at start-up into dataDir, in their
// file formats, with the given number of items, skills and maps; the named
// skills replace the generic rows of their ids; the places add their maps'
// names and a world-map group of their own.
bool WriteSessionTables(const std::filesystem::path& dataDir, const SessionTableSizes& sizes,
                        const std::vector<NamedSkill>& named = {},
                        const std::vector<WorldMapPlace>& places = {});

// A quest of the quest table: its list title, icon (an item picture's name) and its two texts.
struct QuestText {
  int id = 0;
  std::string title, icon, description, summary;
};
// Writes "questID2display.txt" into dataDir: six rows a quest.
bool WriteQuestTable(const std::filesystem::path& dataDir, const std::vector<QuestText>& quests);
