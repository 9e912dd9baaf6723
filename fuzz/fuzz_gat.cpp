// Fuzzes the attribute-grid reader and its queries on raw input and on mutations of valid grids.
#include "FuzzMapSeeds.h"
#include "FuzzSeed.h"
#include "gfx/3dMatrix.h"
#include "res/3dAttr.h"

namespace {

void Check(const std::string& bytes) {
  C3dAttr attr;
  if (!attr.Parse("fuzz.gat", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  for (float x : {-20.0f, -7.4f, 0.0f, 3.3f, 20.0f})
    for (float z : {-9.9f, 0.0f, 4.1f}) attr.GetHeight(x, z);
  attr.GetAttr(0.0f, 0.0f);
  float lo, hi;
  attr.GetHeightRange({-1, -1, 5, 5}, &lo, &hi);
  ray3d ray{{0, -100, 0}, {0.1f, 1, 0.2f}, 1000};
  for (int i = -1; i <= attr.m_width && i < 8; ++i) attr.RayTestCell(ray, i, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = fuzzseeds::GatSeeds();
  return FuzzReader(data, size, seeds, Check);
}
