// Sample files of the effects coded in the effect's own step: their sounds, pictures and sprites.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleInlineEffects(const fs::path& dir) { (void)dir; }
