// The warp portals of the sample maps: a portal in the town leads into the field, one in the field back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

// The second sample map, beside the town.
constexpr const char* kSampleField = "sample_field";

struct WarpPortal {
  const char* map;  // the map it stands on, without extension
  uint32_t aid;     // its NPC (job 45)
  int x, y;
  const char* toMap;  // where it leads
  int toX, toY;
};

// The portal on the map's cell or next to it, or null.
const WarpPortal* WarpNear(const std::string& map, int x, int y);
// The portal of an NPC id, or null.
const WarpPortal* WarpOfAid(uint32_t aid);
// The portals' NPC entries of a map, sent when the client has loaded it.
std::vector<std::vector<uint8_t>> WarpEntries(const std::string& map);

}  // namespace testserver
