// Tables built in code: chat macros, status icons, pet emotions, sprite scales, hit sounds and attack
// motions.
#include "app/ClientInfo.h"
#include "platform/Rand.h"
#include "platform/Settings.h"
#include "session/NameTables.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/StatusIcons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Highest slot is 21067. Jobs from 3951 up are stored 3950 lower, so that slot belongs to job
// 25017, which is also the last job in the sprite scale table.
constexpr int kJobTableSize = 21068;

bool IsIn(int32_t value, std::initializer_list<int32_t> list) {
  for (int32_t v : list)
    if (v == value) return true;
  return false;
}

}  // namespace

// Fills the ten macros in three passes: default messages, then the player's saved lines, then a
// swap of saved lines that equal a built-in text. The order matters, since the last pass has to
// see what the second one loaded.
void CSession::InitChatMacros() {
  // Slot n uses kIds[n] and kStored[n], so both arrays must keep the same order. The ids skip 548
  // and cannot be computed from the first: slot 5 is 550.
  static const int kIds[10] = {544, 545, 546, 547, 549, 550, 551, 552, 553, 554};
  static const char* const kStored[10] = {"/!",    "/?",    "/기쁨", "/하트", "/땀",
                                          "/아하", "/짜증", "/화",   "/돈",   "/..."};
  m_chatMacros.resize(10);
  for (int n = 0; n < 10; ++n) m_chatMacros[static_cast<size_t>(n)] = SessionMsgStr(kIds[n]);
  plat::SettingsStore& store = plat::Settings();
  std::string key = std::string(GetProductKey()) + "\\ShortCutList\\";
  if (store.KeyExists(key)) {
    for (int n = 0; n < 10; ++n) {
      std::string text;
      char name[4];
      // The value names are the plain digits "0" to "9", so four bytes are enough.
      std::snprintf(name, sizeof name, "%d", n);
      // A line typed to the macro box's whole length is stored with its terminator: it is read back whole.
      // A line the player emptied is stored empty and stays empty; only an absent value, or one longer than
      // the box holds, leaves the default.
      if (store.QueryString(key, name, text, kChatMacroBytes + 1) && text.size() <= kChatMacroBytes)
        m_chatMacros[static_cast<size_t>(n)] = text;
    }
  }
  // A saved line that matches the built-in text for its own slot is replaced by the message text,
  // so it follows the message table instead of staying fixed. The comparison uses the Cp949Text
  // form of the built-in text.
  for (int n = 0; n < 10; ++n)
    if (m_chatMacros[static_cast<size_t>(n)] == Cp949Text(kStored[n]))
      m_chatMacros[static_cast<size_t>(n)] = SessionMsgStr(kIds[n]);
}

// Returns null when the group is outside 0 to 3 or no entry covers the status. The sprite job's
// own icons are tried first and so take precedence over the table.
const char* CSession::GetStatusIconTexture(int32_t statusId, int32_t group) const {
  if (group < 0 || group > 3) return nullptr;
  int32_t spriteJob = GetSpriteJob();
  // These icons need the exact pair of group and status: status 91 in group 0, for example,
  // matches none of them and goes on to the table.
  if (spriteJob >= 4046 && spriteJob <= 4049) {
    if (group == 0 && statusId == 90) return "effect\\i_p_FIRE.tga";
    if (group == 1 && statusId == 91) return "effect\\i_p_WATER.tga";
    if (group == 1 && statusId == 92) return "effect\\i_p_WIND.tga";
    if (group == 2 && statusId == 93) return "effect\\i_p_EARTH.tga";
    if (group == 3 && (statusId == 17 || statusId == 64)) return "effect\\i_p_SAINT.tga";
  }
  for (size_t i = 0; i < kStatusIconCount; ++i) {
    const StatusIconEntry& e = kStatusIcons[i];
    // Both ends of the id range count, and the first matching entry wins, so the table's order
    // matters where ranges overlap.
    if (e.group == group && statusId >= e.firstId && statusId <= e.lastId)
      return Cp949Text((std::string("effect\\") + e.stem + ".tga").c_str());
  }
  return nullptr;
}

// Gives jobs 0 to 25017 a scale of 1 and then overwrites the listed runs.
void CSession::InitJobSpriteScales() {
  struct Run {
    int first, last;
    float scale;
  };
  // Runs include both ends. Gaps keep the scale 1: 4036 lies between the runs 4030 to 4035 and
  // 4037 to 4038 and is therefore not scaled.
  static const Run kRuns[] = {
      {13, 13, 1.5f},      {21, 21, 1.5f},      {111, 111, 0.0f},    {1004, 1005, 0.5f},  {1007, 1007, 0.5f},
      {1008, 1008, 0.3f},  {1011, 1011, 0.5f},  {1025, 1025, 0.0f},  {1030, 1030, 0.0f},  {1035, 1035, 0.5f},
      {1037, 1037, 0.0f},  {1040, 1040, 2.0f},  {1042, 1042, 0.5f},  {1047, 1048, 0.2f},  {1049, 1051, 0.3f},
      {1070, 1070, 0.1f},  {1078, 1085, 0.0f},  {1091, 1091, 0.5f},  {1127, 1127, 0.0f},  {1167, 1167, 0.5f},
      {1174, 1175, 0.5f},  {1365, 1365, 2.0f},  {1401, 1401, 1.6f},  {1685, 1685, 0.0f},  {1686, 1686, 0.5f},
      {4014, 4014, 1.5f},  {4022, 4022, 1.5f},  {4023, 4029, 0.75f}, {4030, 4035, 0.82f}, {4037, 4038, 0.82f},
      {4040, 4043, 0.82f}, {4045, 4045, 0.75f}, {4080, 4081, 1.5f},  {4084, 4087, 2.0f}};
  m_jobSpriteScales.assign(25018, 1.0f);
  // The write is not bounds checked, so each run's last job must stay below the size assigned
  // above.
  for (const Run& run : kRuns)
    for (int job = run.first; job <= run.last; ++job) m_jobSpriteScales[static_cast<size_t>(job)] = run.scale;
}

void CSession::InitPetEmotionTable() {
  // Indexed by hunger grade, intimacy grade and situation, in that order. Hunger grade 3, intimacy
  // grade 4 and situation 4 give 30. An entry of -1 is the same value GetPetEmotion returns for a
  // situation it rejects.
  static const int8_t kEmotions[5][5][5] = {{{32, 32, 29, 29, 6},
                                             {32, 32, 29, 29, 6},
                                             {20, 32, -1, 32, 4},
                                             {33, -1, -1, 9, 20},
                                             {18, -1, -1, 20, 33}},
                                            {{20, 32, 29, 29, 32},
                                             {20, 32, -1, 32, 29},
                                             {33, -1, -1, 9, 20},
                                             {18, -1, -1, 20, 33},
                                             {15, -1, -1, 19, 3}},
                                            {{32, 32, -1, 32, 29},
                                             {20, -1, -1, 9, 9},
                                             {33, -1, -1, 20, 33},
                                             {18, -1, -1, 19, 18},
                                             {15, 21, -1, 23, 14}},
                                            {{32, -1, -1, 9, 9},
                                             {32, -1, -1, 20, 20},
                                             {20, -1, -1, 19, 21},
                                             {33, 21, 19, 23, 3},
                                             {18, 21, 26, 28, 30}},
                                            {{23, -1, -1, 20, 20},
                                             {32, -1, -1, 19, 20},
                                             {32, 21, 19, 23, 18},
                                             {20, 21, 26, 28, 3},
                                             {20, 21, 26, 28, 30}}};
  for (int h = 0; h < 5; ++h)
    for (int i = 0; i < 5; ++i)
      for (int s = 0; s < 5; ++s) m_petEmotion[h][i][s] = kEmotions[h][i][s];
}

// Takes raw hunger and intimacy and turns them into table rows through the two grade functions.
// The grades are not checked here, so both functions must stay within 0 to 4.
int32_t CSession::GetPetEmotion(int32_t hunger, int32_t intimacy, int32_t situation) const {
  if (situation < 0 || situation > 6) return -1;  // the seven events of the table
  return m_petEmotion[GetPetGrade(hunger)][GetPetGradeDiv10(intimacy)][situation];
}

// Sets the clothes sound for the whole table, then overwrites the metal and wooden jobs. It has to
// run before GetPlayerHitSound, which gives an empty string for a table slot that does not exist
// yet.
void CSession::BuildPlayerHitSounds() {
  m_playerHitSound.assign(kJobTableSize, "player_clothes.wav");
  static const int kMetal[] = {1,    7,    14,   15,   4002, 4008, 4015, 4016, 4024, 4030, 4037,
                               4038, 4047, 4048, 4051, 4054, 4060, 4066, 4070, 4073, 4077};
  static const int kWooden[] = {3,    6,    11,   12,   17,   19,   20,   24,   25,   4004, 4007, 4012,
                                4013, 4018, 4020, 4021, 4026, 4029, 4034, 4035, 4040, 4042, 4043, 4046,
                                4050, 4056, 4059, 4062, 4065, 4068, 4069, 4072, 4075, 4076, 4079};
  // Closes the wide gap in the job numbers: 4002 goes to slot 52. GetPlayerHitSound repeats this
  // formula, and the two must change together.
  auto index = [](int job) { return static_cast<size_t>(job >= 3951 ? job - 3950 : job); };
  for (int job : kMetal) m_playerHitSound[index(job)] = "player_metal.wav";
  for (int job : kWooden) m_playerHitSound[index(job)] = "player_wooden_male.wav";
}

// Covers kinds 0 to 30. Kinds not named below, such as 8, keep the mace sound.
void CSession::BuildWeaponHitSounds() {
  m_weaponHitSound.assign(31, "_hit_mace.wav");
  for (int k : {1, 2, 3}) m_weaponHitSound[static_cast<size_t>(k)] = "_hit_sword.wav";
  for (int k : {4, 5}) m_weaponHitSound[static_cast<size_t>(k)] = "_hit_spear.wav";
  for (int k : {6, 7}) m_weaponHitSound[static_cast<size_t>(k)] = "_hit_axe.wav";
  for (int k : {10, 23}) m_weaponHitSound[static_cast<size_t>(k)] = "_hit_rod.wav";
  m_weaponHitSound[11] = "_hit_arrow.wav";
  m_weaponHitSound[17] = Cp949Text("_hit_권총.wav");
  m_weaponHitSound[18] = Cp949Text("_hit_라이플.wav");
}

const char* CSession::GetPlayerHitSound(int32_t job) const {
  // Jobs 28 to 4000 are turned away here, which also keeps 3951 to 3977 from landing on the slots
  // of jobs 1 to 27. They get a random normal hit sound instead.
  if (job < 0 || (job >= 28 && job <= 4000)) return GetWeaponHitSound(-1);
  size_t index = static_cast<size_t>(job >= 3951 ? job - 3950 : job);
  return index < m_playerHitSound.size() ? m_playerHitSound[index] : "";
}

const char* CSession::GetWeaponHitSound(int32_t kind) const {
  static const char* const kNormal[4] = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav",
                                         "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav"};
  static const char* const kFist[4] = {"_hit_fist1.wav", "_hit_fist2.wav", "_hit_fist3.wav",
                                       "_hit_fist4.wav"};
  // Must come before the range test below, which would answer -1 with an empty string.
  if (kind == -1) return kNormal[plat::Rand() % 4];
  // Sprite job 4046 is left out of the fist sounds and goes on to the table, where kind 0 holds
  // the mace sound.
  if (kind == 0 && GetSpriteJob() != 4046) return kFist[plat::Rand() % 4];
  if (kind < 0 || static_cast<size_t>(kind) >= m_weaponHitSound.size()) return "";
  return m_weaponHitSound[static_cast<size_t>(kind)];
}

// Kinds 3 and 4 pick one of two sounds at random; other values, negative ones included, pick one
// of the four normal sounds.
const char* CSession::GetEnemyHitSound(int32_t kind) {
  static const char* const kNormal[4] = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav",
                                         "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav"};
  if (kind == 3) return plat::Rand() % 2 ? "_enemy_hit_fire2.wav" : "_enemy_hit_fire1.wav";
  if (kind == 4) return plat::Rand() % 2 ? "_enemy_hit_wind2.wav" : "_enemy_hit_wind1.wav";
  return kNormal[plat::Rand() % 4];
}

// Decides by job, sex and weapon kind whether the second attack motion is used. Jobs that appear
// in no list get false.
bool CSession::IsSecondAttackMotion(int32_t job, int32_t sex, int32_t weapon) {
  int32_t k = weapon;
  // Values below 31 are already weapon kinds. Larger ones pack two weapons, the main one in the
  // low 16 bits and the other in the high 16: 0x04B204B1 splits into 1201 and 1202.
  if (weapon >= 31) {
    int32_t main = weapon & 0xffff;
    int32_t other = static_cast<int32_t>((static_cast<uint32_t>(weapon) >> 16) & 0xffff);
    // Only these three jobs combine both hands into a pair kind, and only if the second value has
    // a kind above 0. Otherwise the main weapon alone decides.
    if (IsIn(job, {12, 4013, 4035}) && GetWeaponKind(other) > 0)
      k = GetWeaponPairKind(main, other);
    else
      k = GetWeaponKind(main);
  }
  if (IsIn(job, {0, 23, 4001, 4023, 4045})) {
    if (sex == 1) return IsIn(k, {2, 3, 6, 7, 8, 9, 10, 23});
    if (sex == 0) return k == 1;
    return false;
  }
  if (IsIn(job, {2, 5, 4003, 4006, 4025, 4028})) return k == 1;
  if (IsIn(job,
           {1,    7,    13,   14,   21,   4002, 4008, 4014, 4015, 4022, 4024, 4030, 4036, 4037, 4044, 4054,
            4060, 4066, 4073, 4080, 4081, 4082, 4083, 4088, 4089, 4090, 4091, 4092, 4093, 4094, 4095}))
    return k == 4 || k == 5;
  // The one rule that excludes: everything but kind 11 qualifies, bare hands (kind 0) included.
  if (IsIn(job, {3, 4004, 4026})) return k != 11;
  if (IsIn(job, {6,    11,   17,   19,   20,   4007, 4012, 4018, 4020, 4021, 4029, 4034, 4040,
                 4042, 4043, 4056, 4062, 4068, 4069, 4072, 4075, 4076, 4079, 4084, 4085}))
    return k == 11;
  if (IsIn(job, {8, 4009, 4031, 4057, 4063})) return k == 15;
  // The same jobs answer differently by sex: kind 1 counts for sex 1, kinds 10 and 23 for sex 0.
  if (IsIn(job, {9, 4010, 4032, 4049, 4055, 4061}))
    return (k == 1 && sex == 1) || ((k == 10 || k == 23) && sex == 0);
  if (IsIn(job, {10, 18, 4011, 4019, 4033, 4041, 4058, 4064, 4071, 4078, 4086, 4087}))
    return IsIn(k, {2, 6, 7, 8});
  if (IsIn(job, {12, 4013, 4035, 4059, 4065})) return k == 16 || (k >= 25 && k <= 30);
  if (IsIn(job, {15, 4016, 4038, 4070, 4077})) return k == 0 || k == 12;
  if (IsIn(job, {16, 4017, 4039, 4067, 4074})) return IsIn(k, {5, 10, 15, 23});
  if (job == 24) return k >= 18 && k <= 21;
  if (job == 25) return k == 22;
  return false;
}

// Starts from 6 frames and shortens it for a few cases. A value of second other than 0 or 1 gets
// 6.
float CSession::GetAttackMotionFrames(int32_t job, int32_t sex, int32_t weapon, int32_t second) {
  if (second == 0) return job == 5 ? 5.85f : job == 6 ? 5.75f : 6.0f;
  if (second == 1) {
    if (IsIn(job, {0, 23, 4045})) return sex == 1 ? 5.85f : 6.0f;
    // Here weapon is compared directly as a kind; packed values are not split as in
    // IsSecondAttackMotion, so the caller must pass the kind.
    if (IsIn(job, {12, 4013, 4035})) return (weapon == 16 || (weapon >= 25 && weapon <= 30)) ? 3.0f : 6.0f;
  }
  return 6.0f;
}
