// Sample files of the newer primitive kinds and their effects, the throw lines and the frost rings.
#include "SampleEffectArt.h"
#include "SpriteWriter.h"
#include "session/SkillInfo.h"

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

// A blob monster whose every action (attack, 16, among them) plays two growing motions.
void WriteGlowMonster(const fs::path& dir, std::string_view name, uint32_t rgb) {
  // Index 0 of the sample palette is left as it comes; only the two indexes the ellipse below
  // draws with are replaced, so one shape serves monsters of different colours.
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = rgb;
  // The outline is a darker shade of the fill: for 0x60B040 the red 96 becomes about 58.
  spr.palette[2] = effectart::Scaled(rgb, 0.6);
  for (int m = 0; m < 2; ++m) {
    // The canvas grows with the ellipse so that it fills it exactly: 14 x 18, then 16 x 20.
    sw::PalCanvas c(14 + 2 * m, 18 + 2 * m);
    c.Ellipse(0, 0, 14 + 2 * m, 18 + 2 * m, 1, 2);
    spr.palImages.push_back(c.image);
  }
  sw::Act act = sw::FlipBookAct(spr.palImages, 4.0f);
  // Repeats the first action up to index 39, so the attack group, 16 to 23, exists for all eight
  // directions; front() needs at least one action here.
  act.actions.resize(40, act.actions.front());
  const fs::path stem = effectart::UnderData(dir, "sprite", name);
  // The streams below do not make folders, so this has to run first.
  fs::create_directories(stem.parent_path());
  std::ofstream(stem.string() + ".spr", std::ios::binary) << sw::WriteSpr(spr);
  std::ofstream(stem.string() + ".act", std::ios::binary) << sw::WriteAct(act);
}

// The pattern must hold exactly one int conversion, and both ends of the range are written.
void WriteNumbered(const fs::path& dir, const char* pattern, int first, int last) {
  char name[96];
  for (int i = first; i <= last; ++i) {
    std::snprintf(name, sizeof name, pattern, i);
    effectart::WriteEffectTexture(dir, name);
  }
}

}  // namespace

void WriteSampleNewKindEffects(const fs::path& dir) {
  using effectart::WriteEffectSound;
  using effectart::WriteEffectTexture;
  for (const char* name :
       {"effect\\elec1.tga", "effect\\ring_yellow.tga", "effect\\white01.bmp", "effect\\freezing_stick.bmp",
        "effect\\ac_center2.tga", "effect\\ring_white.tga", "effect\\zibozu_spell.bmp",
        "effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga", "effect\\waterp1.tga", "effect\\freeze_a_small.bmp",
        "effect\\whitelight.tga", "effect\\line3.tga", "effect\\melody_a.bmp", "effect\\melody_b.bmp",
        "effect\\번개1.bmp", "effect\\throw.bmp", "effect\\freeze_a.bmp"})
    WriteEffectTexture(dir, name);
  WriteNumbered(dir, "effect\\W_A_water_%02d.tga", 0, 29);
  WriteNumbered(dir, "effect\\W_B_water_%02d.tga", 0, 29);
  WriteNumbered(dir, "effect\\W_C_water_%02d.tga", 0, 29);
  WriteNumbered(dir, "effect\\W_bubble%02d.tga", 1, 27);
  // Without zero padding the names run from 1 to 10, not from 01.
  WriteNumbered(dir, "effect\\회전카운터%d.tga", 1, 10);
  // The rising skill icons: the item pictures of the six skills from 2292 on.
  for (int skill = 2292; skill < 2298; ++skill)
    WriteEffectTexture(dir, std::string("유저인터페이스\\item\\") + GetSkillIdName(skill) + ".bmp");
  for (const char* name : {"effect\\AGOZELITANOD.wav", "tefadodi_attack.wav", "effect\\EF_FeredaBreak.wav",
                           "effect\\ezarzob_cloaking.wav", "effect\\EF_BeginSpell.wav"})
    WriteEffectSound(dir, name);
  // The name has no extension, because one stem serves both the .spr and the .act file.
  WriteGlowMonster(dir, "몬스터\\tokog", 0x60B040);
  WriteGlowMonster(dir, "몬스터\\geographer", 0xB08040);
}
