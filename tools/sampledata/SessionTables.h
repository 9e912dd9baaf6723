// Writes the session's game tables (items, cards, skills, maps) into a data folder.
#pragma once

#include <filesystem>
#include <string>

struct SessionTableSizes {
  int items = 12;
  int skills = 20;
  int maps = 5;
};

// The resource name of sample item number i (0 to items - 1), identified or not: its sprite and picture
// carry it.
std::string ItemResName(int i, bool identified);

// Writes every table the session reads at start-up into dataDir, in their
// file formats, with the given number of items, skills and maps.
bool WriteSessionTables(const std::filesystem::path& dataDir, const SessionTableSizes& sizes);
