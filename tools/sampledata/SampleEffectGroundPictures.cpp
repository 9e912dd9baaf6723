// Sample files of the ground pictures, footprints, dodge motes and bursts, the novom uverf, the flip-books
// on the ground, the burst pictures and the storm beam that joins one of them.
#include "SampleEffectArt.h"
#include "session/SkillInfo.h"

#include <cstdio>
#include <string>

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
  // The random-icon effects show the item picture of any skill from 9 to 20 or 80 to 92, or of 2285: which
  // ones a run meets depends on every random number drawn before, so all of them are here.
  auto skillPicture = [&](int skill) {
    WriteEffectTexture(dir, std::string("유저인터페이스\\item\\") + GetSkillIdName(skill) + ".bmp");
  };
  for (int skill = 9; skill <= 20; ++skill) skillPicture(skill);
  for (int skill = 80; skill <= 92; ++skill) skillPicture(skill);
  skillPicture(2285);
}
