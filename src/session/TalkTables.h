// Pet data built into the program: talk names, illustrations and accessory act files.
#pragma once

#include <cstddef>

struct PetEntry {
  int job;
  const char* talkName;
  const char* illust;  // file name after "펫_" (UTF-8)
};

struct PetAccessoryEntry {
  int id;
  const char* actName;  // file name after "몬스터\" (UTF-8)
};

extern const PetEntry kPetEntries[];
extern const size_t kPetEntryCount;
extern const PetAccessoryEntry kPetAccessories[];
extern const size_t kPetAccessoryCount;
