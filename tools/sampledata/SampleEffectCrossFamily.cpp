// Sample files of the effects whose step joins routines of two families: the storm beams with their wind
// clouds, the storm beam over the blue helix, the crystal picture among ice motes, the repeated lens sound.
#include "SampleEffectArt.h"
#include "session/SkillInfo.h"

#include <string>

namespace fs = std::filesystem;

void WriteSampleCrossFamilyEffects(const fs::path& dir) {
  for (const char* name : {"effect\\storm2.tga", "effect\\cloud11.tga", "effect\\white01.bmp",
                           "effect\\freeze_a.bmp", "effect\\E9_snow03.tga", "effect\\E9_snow02.tga"})
    effectart::WriteEffectTexture(dir, name);
  for (const char* name : {"effect\\EF_DokiliFerf.wav", "effect\\T_회오리차기.wav", "ofo_rirap_attack.wav",
                           "effect\\t_에너지방출.wav"})
    effectart::WriteEffectSound(dir, name);
  // The item pictures of every skill the random skill icons can pick (9 to 20 and 80 to 92) and of the
  // fixed one: which of them an icon effect shows follows the random numbers every earlier effect drew.
  auto icon = [&dir](int skill) {
    effectart::WriteEffectTexture(dir,
                                  std::string("유저인터페이스\\item\\") + GetSkillIdName(skill) + ".bmp");
  };
  for (int skill = 9; skill <= 20; ++skill) icon(skill);
  for (int skill = 80; skill <= 92; ++skill) icon(skill);
  icon(2285);
}
