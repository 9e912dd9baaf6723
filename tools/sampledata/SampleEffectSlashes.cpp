// Sample files of slashes, line bursts, waves, shields, strands, skill sprites, footprints and the sound-only
// effects.
#include "SampleEffectArt.h"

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
    "이팩트\\fast",
    "이팩트\\qm2effect",
    "이팩트\\남_셀델쿠젤모",
};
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
};
constexpr const char* kSpraySounds[] = {
    "effect\\EF_Bash.wav", "effect\\rog_intimidate.wav", "effect\\triangle.wav", "effect\\제네텨.wav",
    "effect\\디스암.wav",  "rizasalpu_attack.wav",       "effect\\게항겐품.wav", "effect\\rog_back stap.wav",
};

}  // namespace

void WriteSampleSlashEffects(const fs::path& dir) {
  for (const char* name : kOwnerSounds) effectart::WriteEffectSound(dir, name);
  for (const char* name : kSkillSprites) effectart::WriteEffectSprite(dir, name, 4);
  for (const char* name : kSkillSpriteSounds) effectart::WriteEffectSound(dir, name);
  effectart::WriteEffectTexture(dir, "effect\\썬더스톰파티클.tga");
  for (const char* name : kSprayTextures) effectart::WriteEffectTexture(dir, name);
  for (const char* name : kSpraySounds) effectart::WriteEffectSound(dir, name);
}
