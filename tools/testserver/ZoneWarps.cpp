// The warp portals of the sample maps: a portal in the town leads into the field, one in the field back.
#include "ZoneWarps.h"

#include "TestServer.h"
#include "ZoneScene.h"

#include <cstdlib>

namespace testserver {

namespace {

constexpr int kWarpJob = 45;
// The town's portal stands south-west of the square; the field's in its middle. Each leads a few cells away
// from the other, so that nobody arrives on a portal.
constexpr WarpPortal kPortals[] = {
    {kSampleMap, 120101, kSampleStartX - 12, kSampleStartY + 8, kSampleField, 30, 34},
    {kSampleField, 120102, 30, 26, kSampleMap, kSampleStartX - 8, kSampleStartY + 8},
};

}  // namespace

const WarpPortal* WarpNear(const std::string& map, int x, int y) {
  for (const WarpPortal& p : kPortals)
    if (map == p.map && std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1) return &p;
  return nullptr;
}

const WarpPortal* WarpOfAid(uint32_t aid) {
  for (const WarpPortal& p : kPortals)
    if (p.aid == aid) return &p;
  return nullptr;
}

std::vector<std::vector<uint8_t>> WarpEntries(const std::string& map) {
  std::vector<std::vector<uint8_t>> out;
  for (const WarpPortal& p : kPortals) {
    if (map != p.map) continue;
    ZoneActor portal;
    portal.aid = p.aid;
    portal.job = kWarpJob;
    portal.objectType = 6;
    portal.x = p.x, portal.y = p.y;
    portal.xSize = portal.ySize = 3;
    out.push_back(reply::ActorStandEntry(portal));
  }
  return out;
}

}  // namespace testserver
