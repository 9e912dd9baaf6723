// Status icon texture stems by icon group and status id.
#pragma once

#include <cstddef>

// Statuses firstId to lastId of an icon group use "effect\" + stem + ".tga".
struct StatusIconEntry {
  int group;
  int firstId;
  int lastId;
  const char* stem;  // UTF-8
};

extern const StatusIconEntry kStatusIcons[];
extern const size_t kStatusIconCount;
