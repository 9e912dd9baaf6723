// Fuzzes the effect-animation reader and its layer and key queries on raw input and mutated clips.
#include "FuzzMapSeeds.h"
#include "FuzzSeed.h"
#include "res/StrRes.h"

namespace {

void Check(const std::string& bytes) {
  CStrRes str;
  if (!str.Parse("fuzz.str", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  StrKey key;
  size_t total = 0;
  for (int l = -1; l <= str.GetClipHeader().layerCount; ++l) {
    if (const StrLayer* layer = str.GetLayer(l)) {
      for (const auto& name : layer->textureNames) total += name.size();
      for (int k = -1; k <= layer->keyCount && k < 64; ++k) str.GetKey(l, k, &key);
    }
  }
  (void)total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = fuzzseeds::StrSeeds();
  return FuzzReader(data, size, seeds, Check);
}
