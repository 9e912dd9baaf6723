// Sample files of slashes, line bursts, waves, shields, strands, skill sprites, footprints and the sound-only
// effects.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleSlashEffects(const fs::path& dir) { (void)dir; }
