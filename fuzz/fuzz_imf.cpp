// Fuzzes the image-layout reader and its order and offset queries on raw input and mutated layouts.
#include "FuzzMapSeeds.h"
#include "FuzzSeed.h"
#include "res/ImfRes.h"

namespace {

void Check(const std::string& bytes) {
  CImfRes imf;
  if (!imf.Parse("fuzz.imf", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  for (int p = -1; p <= 15; ++p)
    for (int a = -1; a < 3; ++a)
      for (int f = -1; f < 3; ++f) {
        imf.GetLayerOrder(p, a, f);
        imf.GetLayerOffset(p, a, f);
      }
  imf.GetLayerOrder(0, 103, 0);
  imf.GetLayerOrder(0, 104, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = fuzzseeds::ImfSeeds();
  return FuzzReader(data, size, seeds, Check);
}
