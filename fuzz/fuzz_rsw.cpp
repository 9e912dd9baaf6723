// Fuzzes the world reader on raw input and on mutations of valid worlds of every version.
#include "FuzzMapSeeds.h"
#include "FuzzSeed.h"
#include "res/3dWorldRes.h"

namespace {

void Check(const std::string& bytes) {
  C3dWorldRes world;
  if (!world.Parse("fuzz.rsw", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  size_t total = world.GetGroundName().size() + world.GetAttrName().size();
  for (const RswModel& m : world.GetModels()) total += m.fileName.size() + m.nodeName.size() + m.name.size();
  for (const RswSound& s : world.GetSounds()) total += s.waveName.size();
  for (const CModelTree* node = world.GetModelTree(); node; node = node->GetChild(3))
    total += node->GetParent() != nullptr;
  (void)total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> seeds = fuzzseeds::RswSeeds();
  return FuzzReader(data, size, seeds, Check);
}
