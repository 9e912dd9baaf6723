// Fuzzes the ground reader and its light-map, surface and cell queries on raw input and mutated grounds.
#include "FuzzMapSeeds.h"
#include "FuzzSeed.h"
#include "res/GndRes.h"

namespace {

void Check(const std::string& bytes) {
  CGndRes gnd;
  if (!gnd.Parse("fuzz.gnd", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  uint8_t block[256];
  for (int32_t i = -1; i <= gnd.m_lightmapCount && i < 64; ++i) gnd.GetLightmapBlock(i, block);
  for (int32_t i = -1; i < 64; ++i) gnd.GetTextureName(i);  // past the last name too
  GndCell cell;
  GndSurface surface;
  uint32_t color;
  for (int32_t j = -1; j <= gnd.m_height && j < 16; ++j)
    for (int32_t i = -1; i <= gnd.m_width && i < 16; ++i)
      if (gnd.GetCell(i, j, &cell)) {
        gnd.GetSurface(cell.topSurface, &surface);
        gnd.GetSurface(cell.frontSurface, &surface);
        gnd.GetCellColor(i, j, &color);
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = fuzzseeds::GndSeeds();
  return FuzzReader(data, size, seeds, Check);
}
