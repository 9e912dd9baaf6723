// Sample files of hit sparks, casting, heals and buffs, bolts, bursts, spikes, beams, orbs, pillars, rings
// and map ambience.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleCastEffects(const fs::path& dir) { (void)dir; }
