// Writes the session's game tables (items, cards, skills, maps) into a data folder.
#pragma once

#include <filesystem>

struct SessionTableSizes {
  int items = 12;
  int skills = 20;
  int maps = 5;
};

// Writes every table the session reads at start-up into dataDir, in their
// file formats, with the given number of items, skills and maps.
bool WriteSessionTables(const std::filesystem::path& dataDir, const SessionTableSizes& sizes);
