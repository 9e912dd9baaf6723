// Sample files of slashes, line bursts, waves, shields, strands, skill sprites, footprints and the sound-only
// effects.
#include "SampleEffectArt.h"
#include "session/SkillIdNames.h"
#include "session/SkillInfo.h"

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sounds of the owner draw modes, tints, spins and sound-only effects.
constexpr const char* kOwnerSounds[] = {
    "effect\\todepa_oromomoltopopu.wav",
    "effect\\루뱀 즌규넝.wav",
    "effect\\uteki_guard.wav",
    "effect\\annavonn_provoke.wav",
    "effect\\T_내려찍기.wav",
    "effect\\EF_hit2.wav",
    "effect\\EF_hit4.wav",
    "effect\\T_회피2.wav",
    "effect\\T_날라차기.wav",
    "effect\\T_돌려차기.wav",
    "effect\\zibozu_pokigililu.wav",
    "effect\\ef_hit6.wav",
    "effect\\jm_kerabotinmutu.wav",
    "effect\\ezarzob_selasepovorir.wav",
    "effect\\EF_PoisonAttack.wav",
    "effect\\데스페라도.wav",
    "effect\\manhole.wav",
};

// The skill, item and greeting sprites, and their sounds.
constexpr const char* kSkillSprites[] = {
    "이팩트\\캐슬링",
    "이팩트\\블러드러스트",
    "이팩트\\item_thunder",
    "이팩트\\item_cloud",
    "이팩트\\item_curse",
    "이팩트\\item_zzz",
    "이팩트\\item_rain",
    "이팩트\\m_ef01",
    "이팩트\\m_ef02",
    "이팩트\\m_ef03",
    "이팩트\\m_ef04",
    "이팩트\\m_ef05",
    "이팩트\\m_ef06",
    "이팩트\\m_ef07",
    "이팩트\\합격_",
    "이팩트\\시행굴음챔",
    "이팩트\\다다미",
    "이팩트\\엠율범래",
    "이팩트\\퓨균",
    "이팩트\\느츠텅",
    "이팩트\\데스페라도",
    "이팩트\\퀸카바브쥬미렌",
    "이팩트\\바움샤델실핀크",
    "이팩트\\핀쿤피무벤비",
    "이팩트\\파온젠오르토",
    "이팩트\\탈드무벨루로",
    "이팩트\\민탠차룜댕",
    "이팩트\\린달움델토",
    "이팩트\\스프레드",
    "이팩트\\트래킹",
    "이팩트\\준멈숑군베",
    "이팩트\\어스퀘이크",
    "이팩트\\폭죽_러브",
    "이팩트\\폭죽_화이트데이",
    "이팩트\\폭죽_발렌타인",
    "이팩트\\폭죽_생일",
    "이팩트\\폭죽_크리스마스",
    "이팩트\\mobile_ef04",
    "이팩트\\lurveki",
    "이팩트\\brevo",
    "이팩트\\기본트랩",
    "이팩트\\담황색트랩",
    "이팩트\\암청색트랩",
    "이팩트\\자홍색트랩",
    "이팩트\\청록색트랩",
    "몬스터\\nurel",
    "이팩트\\vallentine",
    "이팩트\\05vallentine",
    "이팩트\\토쿤반_",
    "이팩트\\wink",
    "이팩트\\fvoice",
    "이팩트\\젠퀸토젤노엘티",
    "이팩트\\데몬스트레이션",
    "이팩트\\스톱",
    "이팩트\\cconfine",
    "이팩트\\particle1",
    "이팩트\\fast",
    "이팩트\\qm2effect",
    "이팩트\\남_셀델쿠젤모",
    "이팩트\\젤벤바움",
    "이팩트\\ring",
};
// Paths are relative to data/wav, so the folder is part of the string. hundred.wav names none and
// UnderData puts it directly in data/wav, while the others go to data/wav/effect. The whole string
// is hashed for the pitch, so moving an entry to another folder changes its tone as well.
constexpr const char* kSkillSpriteSounds[] = {
    "effect\\h_blood_lust.wav",
    "effect\\ef_firehit.wav",
    "effect\\itempokjuk.wav",
    "effect\\t_에너지방출.wav",
    "effect\\맹귬세뵹.wav",
    "effect\\시행굴음챔.wav",
    "effect\\엠율범래.wav",
    "effect\\퓨균.wav",
    "effect\\민탠차룜댕.wav",
    "effect\\튜헬툐래을.wav",
    "effect\\준멈숑군베.wav",
    "effect\\earth_quake.wav",
    "effect\\kz_ibamozulnedapu.wav",
    "effect\\vallentine.wav",
    "effect\\furb_magic rod.wav",
    "effect\\mon_토쿤반.wav",
    "hundred.wav",
};

// The pictures and sounds of the slashes, scattered pictures and lens streaks.
constexpr const char* kSprayTextures[] = {
    "effect\\white01.bmp",
    "effect\\white03.bmp",
    "effect\\coin_a.bmp",
    "effect\\shield.bmp",
    "effect\\sword.bmp",
    "effect\\alpha_center.tga",
    "effect\\lens1.tga",
    "effect\\lens2.tga",
    "effect\\shockwave_c.bmp",
    "effect\\line3.tga",
    "effect\\line3y.tga",
    "effect\\magic_target.tga",
    "effect\\ring_blue.tga",
    "effect\\white02.bmp",
    "effect\\fullb.tga",
    "effect\\poison_f.bmp",
    "effect\\Magic_Violet.tga",
    "effect\\magic_violet.tga",
    "effect\\ring_red.tga",
    "effect\\cloud11.tga",
    "effect\\ring_black.tga",
    "effect\\pok1.tga",
    "effect\\pok3.tga",
    "effect\\alpha_down.tga",
    "effect\\ring_white.tga",
    "effect\\ring_purple.tga",
    "effect\\thunder_ball_0002.bmp",
    "effect\\thunder_ball_0003.bmp",
    "effect\\sonic_wave1.tga",
    "effect\\sonic_wave2.tga",
    "effect\\sonic_wave3.tga",
    "effect\\sonic_wave4.tga",
    "effect\\purpleslash.tga",
    "effect\\270바람.tga",
    "유저인터페이스\\item\\굼쳠채마.bmp",
    "effect\\slash01.tga",
    "effect\\thunder_center.bmp",
    "유저인터페이스\\item\\펨훈츄쿠.bmp",
    "유저인터페이스\\item\\펨처겔윤.bmp",
    "유저인터페이스\\item\\난콩아알.bmp",
    "유저인터페이스\\item\\변산장.bmp",
    "유저인터페이스\\item\\녀므툴의활.bmp",
    "유저인터페이스\\item\\흔셀처뭄의흉기.bmp",
    "유저인터페이스\\item\\모닝스타.bmp",
    "유저인터페이스\\item\\바스타드소드.bmp",
    "유저인터페이스\\item\\글레이브.bmp",
    "유저인터페이스\\item\\프퓽다연녀.bmp",
    "유저인터페이스\\item\\드래곤슬레이어.bmp",
    "유저인터페이스\\item\\갈색반지.bmp",
    "유저인터페이스\\item\\금반지.bmp",
    "유저인터페이스\\item\\금방울.bmp",
    "유저인터페이스\\item\\꽃반지.bmp",
    "유저인터페이스\\item\\낡은펜던트.bmp",
    "유저인터페이스\\item\\른묠챈반지.bmp",
    "유저인터페이스\\item\\상자.bmp",
    "effect\\guardK.tga",
    "effect\\guardK2.tga",
    "effect\\a01.bmp",
    "effect\\샤총서반.tga",
    "effect\\wing003.bmp",
    "effect\\blue_ivy.bmp",
    "effect\\fire_ivy.bmp",
    "effect\\whitelight.tga",
    "effect\\meteo_comet_b.bmp",
    "effect\\meteo_comet_c.bmp",
};
// Two entries stand without the effect folder, rizasalpu_attack.wav and _heal_effect.wav, and land
// directly in data/wav. EF_hit2.wav and EF_hit4.wav are also in kOwnerSounds; the repeat makes no
// difference, because the tone depends on the name alone and comes out the same both times. Letter
// case counts: t_에너지방출.wav in kSkillSpriteSounds and T_에너지방출.wav here are two names to the hash.
constexpr const char* kSpraySounds[] = {
    "effect\\EF_Bash.wav",
    "effect\\rog_intimidate.wav",
    "effect\\triangle.wav",
    "effect\\제네텨.wav",
    "effect\\디스암.wav",
    "effect\\켄륨을크.wav",
    "effect\\wideb.wav",
    "effect\\EF_Teleportation.wav",
    "rizasalpu_attack.wav",
    "effect\\게항겐품.wav",
    "effect\\rog_back stap.wav",
    "effect\\EF_ReadyPortal.wav",
    "effect\\EF_Portal.wav",
    "effect\\EF_GlassWall.wav",
    "effect\\니굔녀잼.wav",
    "_heal_effect.wav",
    "effect\\T_마법반사.wav",
    "effect\\EF_Blessing.wav",
    "effect\\feleku_asiv_amuzek_b.wav",
    "effect\\black_ilavirda_bukur_sword_bic.wav",
    "effect\\mon_쿤카뮤아.wav",
    "effect\\쳥툐마쵼.wav",
    "effect\\무토하 늠고.wav",
    "effect\\EF_hit2.wav",
    "effect\\EF_hit4.wav",
    "effect\\T_따듯한마법.wav",
    "effect\\T_바람마법.wav",
    "effect\\T_에너지방출.wav",
    "effect\\t_바람방출.wav",
    "effect\\둔줄강 됸문캐.wav",
    "effect\\로쿡험.wav",
    "effect\\벙혈.wav",
    "effect\\츈추.wav",
};

}  // namespace

// dir is the root of the sample data; the effectart writers add data and then texture, sprite or
// wav, so the names hold only what follows. Each file is made from its own name with no state
// carried over, so an entry can be added without changing the look of the others.
// BuildSkillIdNames runs ahead of the icon loop, which asks GetSkillIdName for its file names.
void WriteSampleSlashEffects(const fs::path& dir) {
  // The item pictures the scattered-item effects throw about.
  for (const char* name : {"fn_agilabelit", "fn_fifozamesa", "fn_itagurse", "fn_tanurafu", "za_alvinmu",
                           "za_kililbono", "za_litudug", "za_vivenapa", "za_vozakapiz", "zp_asotogila"})
    effectart::WriteEffectTexture(dir, std::string("유저인터페이스\\item\\") + name + ".bmp");
  // The item icons that the icon effects pick at random among skills 9 to 20 and 80 to 92, and their fixed
  // ones: all of them, so that no pick of the random sequence misses its picture.
  BuildSkillIdNames();
  // The seven ids given here are the fixed ones. The two loops below include both ends of their
  // ranges and add 12 and 13 more, so 32 ids are looked up in all.
  std::vector<int> iconSkills = {2285, 2292, 2293, 2294, 2295, 2296, 2297};
  for (int id = 9; id <= 20; ++id) iconSkills.push_back(id);
  for (int id = 80; id <= 92; ++id) iconSkills.push_back(id);
  // An id without a name is passed over. A null pointer must not reach the string concatenation,
  // where it is undefined behaviour, and an empty name would produce a file called just .bmp.
  for (int id : iconSkills)
    if (const char* name = GetSkillIdName(id); name && *name)
      effectart::WriteEffectTexture(dir, std::string("유저인터페이스\\item\\") + name + ".bmp");
  for (const char* name : kOwnerSounds) effectart::WriteEffectSound(dir, name);
  // Names carry no extension because WriteBlobSprite appends .spr and .act to the same stem. Four
  // motions from a size of 8 give frames of 8 x 8, 9 x 10, 10 x 12 and 11 x 14 pixels.
  for (const char* name : kSkillSprites) effectart::WriteEffectSprite(dir, name, 4);
  for (const char* name : kSkillSpriteSounds) effectart::WriteEffectSound(dir, name);
  effectart::WriteEffectTexture(dir, "effect\\썬더스톰파티클.tga");
  // The extension picks the format: .bmp entries become 24-bit pictures that darken to black at
  // the edge, the .tga ones keep the glow in an alpha channel. Renaming an entry from one to the
  // other also changes its colour, through the hash.
  for (const char* name : kSprayTextures) effectart::WriteEffectTexture(dir, name);
  for (const char* name : kSpraySounds) effectart::WriteEffectSound(dir, name);
}
