// Sample files of sprite particles, thrown pictures, clouds, waterfalls, flashes, portals, coins, weather and
// ground pictures.
#include "SampleEffectArt.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {

// The sprites of the particle effects, with the motions each steps through.
struct SpriteSample {
  // Folder and stem below data/sprite, without an extension: the sprite writer makes a .spr and an
  // .act from the one name, so an extension added here would end up inside both file names.
  const char* name;
  // Always handed to the writer, so its default of one motion does not apply to this table. An
  // effect that steps through more motions than its entry gives would find no sample motion for
  // the later steps.
  int motions;
};
// An entry such as 박쥐 with 4 becomes one pair of files with four motions, not four files. The part
// before the backslash is a folder below data/sprite, and the text has to stay UTF-8 as the
// effects ask for it.
constexpr SpriteSample kSprites[] = {
    {"이팩트\\sakura01", 3},
    {"이팩트\\단풍", 1},
    {"이팩트\\유령", 4},
    {"이팩트\\박쥐", 4},
    {"이팩트\\particle1", 1},
    {"이팩트\\천사", 30},
    {"이팩트\\천사날개", 30},
    {"이팩트\\깃털1", 30},
    {"이팩트\\깃털2", 30},
    {"이팩트\\깃털3", 30},
    {"이팩트\\한복천사", 16},
    {"이팩트\\한복천사(날개)", 16},
    // Thrown sprites, puffs and smoke.
    {"이팩트\\창", 1},
    {"이팩트\\Waterball", 1},
    {"이팩트\\particle3", 1},
    {"이팩트\\굴뚝연기", 1},
    // The smoke the smoke rays leave on their actor, the sight lights and the thunderstorm.
    {"이팩트\\smoke", 6},
    {"이팩트\\Sight", 3},
    {"이팩트\\particle2", 1},
    {"이팩트\\썬더스톰", 4},
    // Coins and steal sparks.
    {"이팩트\\동전", 4},
    {"이팩트\\particle7", 1},
};

// The extension decides what is written: .tga gives a picture with alpha, .bmp one for additive
// drawing, so swapping it changes the format and not just the name. The names are used letter for
// letter, which is why the space before the dot in "glow12b .bmp" and the double # in the clock
// picture have to stay. None of them passes through a format call; numbered families belong in
// kNumbered.
constexpr const char* kTextures[] = {
    "effect\\ring_blue.tga",
    "effect\\alpha_center.tga",
    // Pictures, icons and thrown items.
    "effect\\hanmoon1.tga",
    "effect\\hanmoon2.tga",
    "effect\\hanmoon3.tga",
    "effect\\hanmoon4.tga",
    "effect\\hanmoon5.tga",
    "effect\\hanmoon6.tga",
    "effect\\hanmoon7.tga",
    "effect\\white02.bmp",
    "effect\\kertub_agabadebe.bmp",
    "effect\\토마.bmp",
    "effect\\cross_old.bmp",
    "effect\\explosive_1_128.bmp",
    "effect\\bbbb.bmp",
    "effect\\thunder_ball_0001.bmp",
    "effect\\thunder_ball_0002.bmp",
    "effect\\thunder_ball_0003.bmp",
    "effect\\thunder_ball_0004.bmp",
    "effect\\thunder_ball_0005.bmp",
    "effect\\pikapika2.bmp",
    "effect\\emp shock.tga",
    "effect\\coin_a.bmp",
    "유저인터페이스\\차펀눙엔포션.bmp",
    "유저인터페이스\\쿄룸토눙엔포션.bmp",
    "유저인터페이스\\테사톨눙엔포션.bmp",
    "유저인터페이스\\item\\배틀액스.bmp",
    "유저인터페이스\\item\\빈병.bmp",
    "유저인터페이스\\item\\빈포션병.bmp",
    "유저인터페이스\\item\\돌.bmp",
    "유저인터페이스\\item\\화염병.bmp",
    "유저인터페이스\\item\\염산병.bmp",
    "유저인터페이스\\item\\알코올.bmp",
    "유저인터페이스\\item\\하얀허브.bmp",
    "유저인터페이스\\item\\테사톨눙엔포션.bmp",
    "유저인터페이스\\item\\흐듕녀포션.bmp",
    "유저인터페이스\\item\\믈울텨풍퓰.bmp",
    "유저인터페이스\\item\\수리검.bmp",
    "유저인터페이스\\item\\술푱뉼_독.bmp",
    "유저인터페이스\\item\\헹소_홍렌.bmp",
    // Clouds, swirls and the rise.
    "effect\\cloud11.tga",
    "effect\\ac_center2.tga",
    // Waterfalls.
    "effect\\waterfall11.tga",
    "effect\\waterfall12.tga",
    "effect\\waterfall13.tga",
    "effect\\waterfall31.tga",
    "effect\\waterfall32.tga",
    "effect\\waterfall33.tga",
    "effect\\alpha_down.tga",
    "effect\\waterp1.tga",
    "effect\\freeze_a_small.bmp",
    // Auras, sparks and flashes.
    "effect\\ring_white.tga",
    "effect\\mjin.tga",
    "effect\\mjin2.tga",
    "effect\\mpa3.tga",
    "effect\\마법진1-1.bmp",
    "effect\\마법진1-2.bmp",
    "effect\\마법진1-3.bmp",
    "effect\\마법진2-1.bmp",
    "effect\\마법진2-2.bmp",
    "effect\\마법진2-3.bmp",
    "effect\\glow04.bmp",
    "effect\\super1.bmp",
    "effect\\super2.bmp",
    "effect\\super3.bmp",
    "effect\\super4.bmp",
    "effect\\super5.bmp",
    "effect\\ghost.bmp",
    "effect\\freezing_circle.bmp",
    "effect\\whitelight.tga",
    "effect\\alpha_upper.tga",
    "effect\\soul_l.tga",
    "effect\\soul_u.tga",
    "effect\\soul_o.tga",
    "effect\\soul_s.tga",
    "effect\\soul_k.tga",
    "effect\\soul_n.tga",
    "effect\\soul_i.tga",
    // Picture cards, marks, glows and orbs.
    "effect\\thunder_center.bmp",
    "effect\\freeze_a.bmp",
    "effect\\success.bmp",
    "effect\\failed.bmp",
    "effect\\tiliz_evol##clock.bmp",
    "effect\\구체2.bmp",
    "effect\\구체3.bmp",
    "effect\\구체4.bmp",
    "effect\\구체5.bmp",
    "effect\\구체12.bmp",
    "effect\\구체14.bmp",
    "effect\\구체15.bmp",
    "effect\\glow01.bmp",
    "effect\\glow02.bmp",
    "effect\\glow03.bmp",
    "effect\\glow11.bmp",
    "effect\\glow12b .bmp",
    "effect\\b.bmp",
    "effect\\베놈_상태.bmp",
    "effect\\빙결_상태.bmp",
    "effect\\발화_상태.bmp",
    "effect\\E9_snow.tga",
    "effect\\E9_snow01.tga",
    "effect\\E9_snow02.tga",
    "effect\\E9_snow03.tga",
    // Flash planes and ground marks.
    "effect\\twirl_soft.bmp",
    "effect\\thunder_ball_a.bmp",
    "effect\\thunder_ball_b.bmp",
    "effect\\thunder_ball_c.bmp",
    "effect\\thunder_ball_d.bmp",
    "effect\\thunder_ball_e.bmp",
    "effect\\thunder_ball_f.bmp",
    "effect\\thunder_pang.bmp",
    "effect\\pokjuk_d.bmp",
    "effect\\thunder_plazma_blast_a.bmp",
    "effect\\thunder_plazma_blast_b.bmp",
    "effect\\magic_violet.tga",
    "effect\\magic_green.tga",
    "effect\\water_out_a.bmp",
    "effect\\water_out_b.bmp",
    "effect\\water_out_c.bmp",
    "effect\\fire_ivy.bmp",
    "effect\\fashasha.tga",
    "effect\\LockOn128.tga",
    "effect\\party.tga",
    "effect\\target3.bmp",
    "effect\\ring_liner.tga",
    // Weather, fireworks, light columns and ray crosses.
    "effect\\fog1.tga",
    "effect\\fog2.tga",
    "effect\\fog3.tga",
    "effect\\cloud1.tga",
    "effect\\cloud2.tga",
    "effect\\cloud4.tga",
    "effect\\pok1.tga",
    "effect\\pok2.tga",
    "effect\\pok3.tga",
    "effect\\ring_red.tga",
    "effect\\ring_yellow.tga",
    "effect\\magic_blue.tga",
    "effect\\ring_purple.tga",
    "effect\\stone.bmp",
    "effect\\ice.tga",
};

// Numbered flip-books and cards: the pattern and its first and last number.
struct Numbered {
  // Used as a printf format with a single int argument, so it needs exactly one int conversion,
  // and a literal percent sign would have to be doubled.
  const char* pattern;
  // Both numbers are included: 1 and 9 give nine files. A last number below the first gives none.
  int first, last;
};
// All five patterns pad to two digits, so the first card is Tarot01 and not Tarot1. The table
// stands for 62 files: 14 cards, three torch colours of 13 pages each and 9 dust pages.
constexpr Numbered kNumbered[] = {
    {"effect\\Tarot%02d.tga", 1, 14},       {"effect\\torch_red%02d.bmp", 1, 13},
    {"effect\\torch_green%02d.bmp", 1, 13}, {"effect\\torch_violet%02d.bmp", 1, 13},
    {"effect\\dust%02d.bmp", 1, 9},
};

// Paths below data/wav. Most sit in its effect folder, but names without a backslash, such as
// "caramel_die.wav", land directly in data/wav and must not be given the prefix, or they would be
// written to another path.
constexpr const char* kSounds[] = {
    "effect\\EF_FireArrow1.wav",
    "effect\\EF_FireArrow2.wav",
    "effect\\EF_FireArrow3.wav",
    "effect\\wedding.wav",
    "effect\\cru_kertub agabadebe.wav",
    "effect\\프레셔.wav",
    "effect\\kz_akuvuz.wav",
    "_heal_effect.wav",
    "effect\\살타 노미휼.wav",
    "effect\\EF_NemOmerete.wav",
    "effect\\mon_얍밍굥죱.wav",
    "effect\\세크리파이스.wav",
    "effect\\mon_룡초한그.wav",
    "effect\\erenka_detecting.wav",
    "effect\\툐해 해휴포.wav",
    "effect\\븅졈 방캐더.wav",
    "effect\\피롬쳘뎌.wav",
    "effect\\T_캐스팅.wav",
    "effect\\T_영혼.wav",
    "caramel_die.wav",
    "effect\\EF_OruOmerete.wav",
    "ofo_rirap_attack.wav",
    "effect\\erenka_biredupestrap.wav",
    "effect\\feleku_waterball_chulung.wav",
    "effect\\feleku_fire_ivy.wav",
    "effect\\zibozu_nurememeso.wav",
    "effect\\cru_novom uverf.wav",
    "effect\\ANALYZE.wav",
    "effect\\kz_ibamozulnedapu.wav",
    "effect\\EF_Kavrum.wav",
    "effect\\EF_Bash.wav",
    "effect\\black_vermodalisjurv_a.wav",
    "effect\\black_vermodalisjurv_b.wav",
    "effect\\erenka_flasher.wav",
    "effect\\EF_DeganBafaf.wav",
    "effect\\black_sitivirvum.wav",
    "effect\\EF_FireBall.wav",
    "effect\\erenka_removetrap.wav",
    "effect\\ezarzob_selasepovorir.wav",
    "effect\\EF_PoisonAttack.wav",
    "effect\\zibozu_sorekomo.wav",
    "effect\\feleku_afafovofava.wav",
    "effect\\EF_ThunderStorm.wav",
    "effect\\EF_GlassWall.wav",
    "effect\\EF_Teleportation.wav",
    "effect\\EF_ReadyPortal.wav",
    "effect\\EF_Steal.wav",
    "effect\\EF_Coin1.wav",
    "effect\\EF_Coin2.wav",
    "effect\\EF_Coin3.wav",
    "effect\\폭죽.wav",
    "effect\\T_효과음1.wav",
    "effect\\kz_ekazidipeziko.wav",
};

}  // namespace

// Turns the four tables into files, so a new sample normally needs only a table entry. The loops
// do not depend on each other's results, and their order can change freely.
void WriteSampleParticleEffects(const fs::path& dir) {
  for (const SpriteSample& s : kSprites) effectart::WriteEffectSprite(dir, s.name, s.motions);
  for (const char* name : kTextures) effectart::WriteEffectTexture(dir, name);
  // Expands each pattern into one texture per number, going through the same texture writer as the
  // fixed names, so the extension rule of kTextures holds here too.
  for (const Numbered& n : kNumbered)
    for (int i = n.first; i <= n.last; ++i) {
      // The size counts bytes, with the closing zero. The longest name of the table,
      // "effect\torch_violet13.bmp", takes 25 and the zero; Korean text would need three bytes a
      // syllable in UTF-8.
      char name[64];
      // For the dust pattern and i = 9 this gives "effect\dust09.bmp". A name too long for the
      // buffer would be cut without an error, losing its extension first.
      std::snprintf(name, sizeof name, n.pattern, i);
      effectart::WriteEffectTexture(dir, name);
    }
  // These names carry their .wav extension, unlike those in kSprites, which leave theirs to the
  // writer.
  for (const char* name : kSounds) effectart::WriteEffectSound(dir, name);
}
