// Sample files of sprite particles, thrown pictures, clouds, waterfalls, flashes, portals, coins, weather and
// ground pictures.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleParticleEffects(const fs::path& dir) { (void)dir; }
