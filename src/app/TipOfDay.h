// The tips of the day: tips of one or more lines, read from the service's tip file on first use.
#pragma once

#include <string>
#include <vector>

using Tip = std::vector<std::string>;

// Reads the tip file of the service (see TipOfDay.cpp) into the tip list;
// 1 when a file was read, 0 otherwise. Marks the list as loaded either way.
int LoadTipOfDay();
// The tip at the index (loading the list on first use); an index outside the
// list gives the first tip; null when there are no tips.
const Tip* GetTip(int index);
int GetTipCount();
// Forgets the list, so that the next use reads the file again (tests).
void ResetTipOfDay();

// Cuts file bytes into tips: a line feed ends a line of the current tip; a
// '#' ends a line and then the tip. Text after the last '#' is dropped.
std::vector<Tip> ParseTips(const char* data, size_t size);
