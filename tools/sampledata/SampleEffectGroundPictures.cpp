// Sample files of the ground pictures, footprints, dodge motes and bursts, the novom uverf, the flip-books
// on the ground, the burst pictures and the storm beam that joins one of them.
#include "SampleEffectArt.h"

#include <cstdio>

namespace fs = std::filesystem;

void WriteSampleGroundPictureEffects(const fs::path& dir) {
  using effectart::WriteEffectSound;
  using effectart::WriteEffectTexture;
  for (const char* name :
       {"effect\\peong1.tga", "effect\\peong2.tga", "effect\\peong3.tga", "effect\\aaa copy.bmp",
        "effect\\spiderweb.tga", "effect\\foot_l_b.tga", "effect\\foot_r_b.tga", "effect\\foot_l2.tga",
        "effect\\foot_r2.tga", "effect\\storm2.tga", "유저인터페이스\\item\\스패너.bmp"})
    WriteEffectTexture(dir, name);
  // The water flip-book's pages.
  char name[64];
  for (int i = 0; i <= 50; ++i) {
    std::snprintf(name, sizeof name, "effect\\W_c_%02d.tga", i);
    WriteEffectTexture(dir, name);
  }
  for (const char* sound : {"effect\\T_회피.wav", "effect\\dimension.wav"}) WriteEffectSound(dir, sound);
}
