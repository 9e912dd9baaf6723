// Disk presence cache: whether data files lie on the disk, remembered while their folders stay as they were.
#pragma once

#include <cstdint>
#include <string_view>

// Whether a program path ("data\..." as MakeDataPath gives it) names a regular file on the disk. An
// answer is remembered with the stamps of the folders it depends on and holds only while a check of
// those stamps on each use finds them unchanged: files other programs add, remove or rename are seen at
// once. Folders changed within the last seconds are not trusted to show a change and are read each time.
bool DiskFileExists(std::string_view dataPath);

// How many answers came from memory and how many from reading the folders (tests).
struct PresenceCounts {
  uint64_t remembered = 0;
  uint64_t looked = 0;
};
PresenceCounts GetPresenceCounts();
// Forgets every answer (tests).
void ForgetPresence();
