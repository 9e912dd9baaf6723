// Sample files of the effects whose step joins routines of two families: the storm beams with their wind
// clouds, the storm beam over the blue helix, the crystal picture among ice motes, the repeated lens sound.
#include "SampleEffectArt.h"

namespace fs = std::filesystem;

void WriteSampleCrossFamilyEffects(const fs::path& dir) {
  for (const char* name : {"effect\\storm2.tga", "effect\\cloud11.tga", "effect\\white01.bmp",
                           "effect\\freeze_a.bmp", "effect\\E9_snow03.tga", "effect\\E9_snow02.tga"})
    effectart::WriteEffectTexture(dir, name);
  for (const char* name : {"effect\\EF_DokiliFerf.wav", "effect\\T_회오리차기.wav", "ofo_rirap_attack.wav",
                           "effect\\t_에너지방출.wav"})
    effectart::WriteEffectSound(dir, name);
}
