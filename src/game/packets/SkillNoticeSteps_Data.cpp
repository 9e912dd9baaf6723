// The steps of the skills without damage by skill id (UTF-8 sound names), and the ids that have a row.
#include "game/packets/SkillNoticeSteps.h"

#include <iterator>

namespace {

using S = SkillNoticeStep;

// The helpers fill the struct by position, in the order skill, kind, who, id, flags, sound,
// soundY, first, last, loop, poseMs, so a field added or moved there must be followed in each of
// them. The casts are needed because braces do not allow an int parameter to narrow to int16_t.
constexpr S Sound(int skill, const char* name, int y = 0) {
  return {skill, S::kSound, S::kSource, 0, 0, name, static_cast<int16_t>(y), 0, 0, 0, 0};
}
// Takes no height offset: soundY stays 0, and the step is marked for the target instead of the
// source.
constexpr S SoundAtTarget(int skill, const char* name) {
  return {skill, S::kSoundAtTarget, S::kTarget, 0, 0, name, 0, 0, 0, 0, 0};
}
// The flags are bits and may be joined with |. With the default 0 earlier effects of the id stay
// and the new one gets no aim or vector from the flags.
constexpr S OnSource(int skill, int effect, uint8_t flags = 0) {
  return {skill, S::kEffect, S::kSource, effect, flags, nullptr, 0, 0, 0, 0, 0};
}
// Differs from OnSource only in the actor. A skill that shows an effect on both needs one entry of
// each, as 8002 does with effect 456.
constexpr S OnTarget(int skill, int effect, uint8_t flags = 0) {
  return {skill, S::kEffect, S::kTarget, effect, flags, nullptr, 0, 0, 0, 0, 0};
}
constexpr S ViewOff(int skill) { return {skill, S::kViewOff, S::kSource, 0, 0, nullptr, 0, 0, 0, 0, 0}; }
// Pose(270, 96, 1, 2, 1000) is action 96, frames 1 to 2, for 1000 ms. Loop is fixed at 1 and the
// actor is the source. The time is kept in 16 bits without a sign, so a value above 65535 would be
// cut by the cast.
constexpr S Pose(int skill, int action, int first, int last, int ms) {
  return {skill,
          S::kPose,
          S::kSource,
          action,
          0,
          nullptr,
          0,
          static_cast<int16_t>(first),
          static_cast<int16_t>(last),
          1,
          static_cast<uint16_t>(ms)};
}
constexpr S Emotion(int skill, int emotion) {
  return {skill, S::kEmotion, S::kSource, emotion, 0, nullptr, 0, 0, 0, 0, 0};
}
// The id is only a base, as the final effect depends on the notice: with base 466 an amount of 2
// gives effect 468. Since the ids differ by amount, kRemoveFirst is built in here and cannot be
// chosen by the table.
constexpr S ElementEffect(int skill, int base) {
  return {skill, S::kElementEffect, S::kSource, base, S::kRemoveFirst, nullptr, 0, 0, 0, 0, 0};
}
// The actor is a parameter because skill 555 sends message 63 to its source and to its target, as
// two entries.
constexpr S Message(int skill, S::Who who, int message) {
  return {skill, S::kActorMsg, who, message, 0, nullptr, 0, 0, 0, 0, 0};
}
// One entry stands for the whole ring, so the table does not repeat it for each of the effects.
constexpr S Ring(int skill, int effect) {
  return {skill, S::kRing, S::kSource, effect, 0, nullptr, 0, 0, 0, 0, 0};
}

// Short name for the table below; it has nothing to do with the pose field named first.
constexpr uint8_t kFirst = S::kRemoveFirst;

// The entries of one skill must stand together, since FindSkillNoticeSteps hands out a pointer to
// the first and a count. Their order is the order of the steps: 270 has five, namely sound, view
// effect off, effect 203, effect 261 and pose. The rising order of the ids only helps the reader;
// the search does not use it. Each id here also lies in a run of kRows, but no code ties the two
// tables together, so a skill added here needs its row there as well.
constexpr S kSteps[] = {
    SoundAtTarget(16, "_deganbafaf.wav"),
    OnTarget(16, 23),
    Sound(270, "effect\\mon_론컹.wav"),
    ViewOff(270),
    OnSource(270, 203, kFirst),
    OnSource(270, 261),
    Pose(270, 96, 1, 2, 1000),
    Sound(306, "effect\\자장가.wav"),
    Sound(307, "effect\\숄졀잼됸.wav"),
    Sound(308, "effect\\영원의 혼돈.wav"),
    Sound(309, "effect\\전장의.wav"),
    Sound(310, "effect\\텨진묘휸의 반지.wav"),
    Sound(311, "effect\\로키.wav"),
    Sound(312, "effect\\심연속으로.wav"),
    Sound(313, "effect\\불사신.wav"),
    Sound(320, "effect\\븡츰의 럭믈콕.wav"),
    Sound(321, "effect\\츄뵬키의 쵼.wav"),
    Sound(322, "effect\\븐븀의 맬치.wav"),
    Sound(327, "effect\\흥얼거림.wav"),
    Sound(328, "effect\\나를잊지말아요.wav"),
    Sound(329, "effect\\행운의.wav"),
    Sound(330, "effect\\당신을 위한 서비스.wav"),
    Sound(355, "effect\\핀콘 텨됴챈너.wav"),
    OnSource(355, 367, kFirst),
    OnSource(355, 474, kFirst),
    Pose(355, 32, 0, 5, 1000),
    Sound(359, "effect\\흐듕녀.wav"),
    OnSource(359, 368, kFirst),
    ViewOff(359),
    Sound(360, "effect\\흐듕녀.wav"),
    OnSource(360, 368, kFirst),
    ViewOff(360),
    Sound(366, "effect\\마법력 증폭.wav"),
    OnTarget(366, 382, kFirst),
    Sound(395, "effect\\달빛.wav"),
    OnSource(395, 394, S::kUnlessPresent),
    Sound(420, "effect\\T_낙법.wav", -150),
    Sound(425, "effect\\T_바람방출.wav"),
    OnSource(425, 461, S::kRemoveAll),
    ElementEffect(425, 466),
    Sound(434, "effect\\T_등록.wav"),
    OnTarget(434, 543, kFirst),
    Sound(444, "effect\\T_변신.wav"),
    ViewOff(444),
    Sound(462, "effect\\zibozu_resurrection.wav"),
    OnTarget(462, 543),
    OnTarget(462, 590),
    Sound(463, "effect\\T_보조마법.wav"),
    OnTarget(463, 543),
    Sound(464, "effect\\T_치잉.wav"),
    OnTarget(464, 542),
    Sound(465, "effect\\T_마법반사.wav"),
    OnTarget(465, 419, kFirst),
    OnTarget(465, 542),
    Sound(470, "effect\\T_슈웃.wav", -50),
    OnTarget(470, 420, kFirst),
    OnTarget(470, 589),
    Sound(471, "effect\\T_공격력.wav"),
    OnTarget(471, 427, kFirst),
    Sound(472, "effect\\T_방어형.wav"),
    ViewOff(472),
    OnTarget(472, 254, kFirst),
    OnTarget(472, 261),
    Sound(487, "effect\\jm_kerabotinmutu.wav"),
    OnSource(487, 500),
    Sound(488, "effect\\내냄루엉의 룐즈흐.wav"),
    Sound(489, "effect\\zibozu_slowpoison.wav"),
    OnTarget(489, 500),
    Sound(493, "effect\\T_피링.wav", -100),
    Sound(500, "effect\\플립.wav"),
    Sound(508, "effect\\크래커.wav"),
    Sound(527, "effect\\다다미뒤집기.wav"),
    OnSource(541, 622),
    Message(555, S::kSource, 63),
    Message(555, S::kTarget, 63),
    OnTarget(555, 344),
    Sound(692, "effect\\2008cat.wav"),
    Sound(695, "dream_device_edq.wav"),
    Sound(698, "effect\\orgaro.wav"),
    OnSource(698, 717),
    Sound(1010, "toki_ra_die01.wav"),
    Pose(1010, 96, 4, 5, 1800),
    OnSource(1010, 606, S::kAimAtOther),
    Sound(1011, "effect\\vallentine.wav"),
    Emotion(1011, 30),
    OnSource(1011, 607, S::kAimAtOther),
    Sound(1013, "effect\\ef_entry.wav"),
    Sound(2001, "effect\\드드_던지기.wav"),
    OnSource(2001, 756),
    Sound(2009, "dragon_h.wav"),
    ViewOff(2009),
    OnSource(2009, 731),
    Sound(2011, "effect\\ef_vasapuseka.wav"),
    OnSource(2011, 441),
    OnSource(2011, 749),
    Sound(2013, "_heal_effect.wav"),
    OnSource(2013, 538),
    Sound(2014, "effect\\드드_던지기.wav"),
    OnSource(2014, 756),
    Sound(2019, "effect\\츈추.wav"),
    OnSource(2019, 538),
    Sound(2021, "effect\\증춍.wav"),
    OnTarget(2021, 768),
    Sound(2028, "effect\\t_낙법.wav"),
    OnSource(2028, 768),
    Sound(2029, "effect\\mon_룡초한그.wav"),
    ViewOff(2029),
    OnSource(2029, 263),
    OnSource(2029, 330),
    Sound(2035, "effect\\OLIBOTILIPENGUVOK.wav"),
    Sound(2039, "effect\\XQ_zuruzim.wav"),
    OnTarget(2039, 441),
    Sound(2048, "torrodok.wav"),
    OnTarget(2048, 66),
    Sound(2050, "effect\\XQ_atunovaru.wav"),
    OnTarget(2050, 719),
    Sound(2053, "effect\\바실리카.wav"),
    Sound(2054, "effect\\XQ_lugunekofe.wav"),
    OnTarget(2054, 833, S::kUnlessPresent | S::kVectorTwo),
    Sound(2204, "jack_frost.wav"),
    Ring(2204, 801),
    Sound(2206, "effect\\kz_anelobifunanasa.wav"),
    OnSource(2209, 799),
    OnSource(2230, 751, S::kAimAtOther),
    Sound(2240, "wolf_attack.wav"),
    Sound(2241, "wolf_stand.wav"),
    OnSource(2262, 777),
    Sound(2263, "effect\\HOVERING.wav"),
    OnSource(2263, 543),
    OnSource(2263, 778),
    Sound(2264, "effect\\F_NISERPIZA.wav"),
    OnSource(2264, 778),
    Sound(2265, "effect\\B_NISERPIZA.wav"),
    OnSource(2265, 778),
    OnSource(2267, 183),
    OnSource(2268, 779),
    Sound(2269, "effect\\ef_oruomerete.wav"),
    OnSource(2269, 543),
    Sound(2273, "effect\\mon_얍밍굥죱.wav"),
    OnSource(2273, 782),
    Sound(2274, "effect\\t_등록.wav"),
    OnSource(2274, 500),
    OnTarget(2275, 785),
    Sound(2285, "effect\\reproduce.wav"),
    Sound(2286, "effect\\okakaremum.wav"),
    Sound(2287, "effect\\shadowform.wav"),
    OnSource(2287, 826),
    OnSource(2287, 819, S::kCarryBothIds),
    Sound(2289, "effect\\bodypaint.wav"),
    OnSource(2289, 811),
    Sound(2290, "effect\\invisibility.wav"),
    Sound(2291, "effect\\bifadotabada.wav"),
    OnSource(2291, 812),
    Sound(2292, "effect\\enervation.wav"),
    OnTarget(2292, 813),
    Sound(2293, "effect\\zodezi.wav"),
    OnTarget(2293, 814),
    Sound(2294, "effect\\ignorance.wav"),
    OnTarget(2294, 815),
    Sound(2295, "effect\\laziness.wav"),
    OnTarget(2295, 816),
    Sound(2296, "effect\\unlucky.wav"),
    OnTarget(2296, 817),
    Sound(2297, "effect\\weakness.wav"),
    OnTarget(2297, 818),
    OnTarget(2298, 820, S::kAimAtOwn),
    OnTarget(2350, 847),
    OnTarget(2351, 847),
    OnTarget(2352, 847),
    OnTarget(2381, 848),
    OnTarget(2382, 848),
    OnTarget(2383, 849, S::kCarryOtherId),
    OnSource(2383, 849, S::kCarryOtherId),
    OnTarget(2421, 861),
    OnTarget(2421, 853),
    OnTarget(2423, 861),
    OnTarget(2424, 862),
    OnTarget(2425, 864),
    OnTarget(2515, 859),
    OnTarget(2515, 88),
    OnSource(8002, 456),
    OnTarget(8002, 456),
    OnSource(8004, 505),
    Sound(8005, "effect\\h_castling.wav"),
    OnSource(8005, 570),
    OnTarget(8005, 570),
    Sound(8006, "effect\\h_defence.wav"),
    OnSource(8006, 569),
    OnTarget(8006, 569),
    OnSource(8008, 571),
    OnSource(8010, 564),
    OnSource(8011, 564),
    OnSource(8016, 183),
};

// The ids with a row, as runs.
constexpr int32_t kRows[][2] = {
    {6, 9},       {16, 16},     {28, 35},     {45, 45},     {50, 50},     {53, 54},     {60, 61},
    {66, 68},     {71, 76},     {78, 78},     {81, 81},     {88, 88},     {108, 108},   {111, 114},
    {124, 124},   {131, 131},   {138, 139},   {141, 142},   {155, 155},   {157, 157},   {162, 169},
    {173, 173},   {175, 175},   {196, 196},   {201, 201},   {205, 205},   {211, 211},   {214, 218},
    {231, 231},   {234, 237},   {249, 249},   {252, 252},   {255, 258},   {262, 262},   {268, 270},
    {276, 277},   {280, 283},   {289, 289},   {306, 313},   {318, 318},   {320, 322},   {326, 330},
    {334, 335},   {342, 343},   {349, 350},   {355, 357},   {359, 361},   {364, 364},   {366, 366},
    {373, 375},   {378, 378},   {380, 380},   {383, 384},   {387, 387},   {389, 390},   {395, 396},
    {402, 403},   {406, 406},   {408, 408},   {411, 411},   {413, 413},   {420, 420},   {425, 426},
    {428, 434},   {444, 465},   {470, 472},   {475, 476},   {479, 479},   {482, 482},   {486, 489},
    {493, 495},   {500, 500},   {504, 506},   {508, 508},   {513, 513},   {516, 517},   {527, 527},
    {536, 536},   {539, 539},   {541, 541},   {555, 555},   {572, 575},   {578, 578},   {689, 695},
    {698, 698},   {1002, 1002}, {1005, 1005}, {1008, 1008}, {1010, 1011}, {1013, 1013}, {1017, 1019},
    {2001, 2001}, {2003, 2003}, {2009, 2009}, {2011, 2011}, {2013, 2021}, {2026, 2029}, {2035, 2036},
    {2039, 2039}, {2041, 2043}, {2045, 2048}, {2050, 2054}, {2057, 2057}, {2201, 2201}, {2204, 2207},
    {2209, 2209}, {2230, 2230}, {2240, 2241}, {2262, 2265}, {2267, 2269}, {2273, 2275}, {2285, 2287},
    {2289, 2298}, {2304, 2304}, {2350, 2352}, {2381, 2383}, {2421, 2421}, {2423, 2425}, {2515, 2515},
    {8001, 8002}, {8004, 8006}, {8008, 8008}, {8010, 8011}, {8016, 8016}, {8204, 8204}, {8206, 8206},
    {8219, 8220}, {8222, 8222}, {8238, 8240},
};

}  // namespace

// Scans from the start and returns a pointer into the constant table, which stays valid for the
// whole run and is not to be freed. The caller may read exactly count entries from it: for 555
// that is three, the two messages and effect 344.
const SkillNoticeStep* FindSkillNoticeSteps(int32_t skillId, size_t& count) {
  // Set before the search, so that an id without steps gives 0 and not what the caller's variable
  // held before.
  count = 0;
  const SkillNoticeStep* first = nullptr;
  for (const SkillNoticeStep& step : kSteps) {
    if (step.skill != skillId) {
      // The first other id after a match ends the run. Without this stop a later, separate group
      // of the same id would raise the count, and the caller would read the steps of the skills in
      // between as its own.
      if (first) break;
      continue;
    }
    // Only the first match sets the pointer; the later ones just raise the count.
    if (!first) first = &step;
    ++count;
  }
  // Still null when nothing matched, so null and count 0 go together.
  return first;
}

// Answers from kRows alone, without looking at the steps. That tells two cases apart which both
// give count 0: skill 28 has a row but no steps, while skill 10 has neither.
bool HasSkillNoticeRow(int32_t skillId) {
  // Both ends of a run belong to it, so a single id is written twice, as in {45, 45}. Skill 8 lies
  // in {6, 9} and is found at once; skill 10 falls between {6, 9} and {16, 16}, and the loop goes
  // through the remaining runs before it answers false. The runs may therefore stand in any order.
  for (const auto& run : kRows)
    if (skillId >= run[0] && skillId <= run[1]) return true;
  return false;
}
