// Job and look name tables, the sprite and palette path builders and the class-name table.
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "session/NameTables.h"
#include "session/Session.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// One slot for each index JobIndex can give: the highest id, 25017, becomes 21067.
constexpr int kJobTableSize = 21068;
constexpr int kMaxJobId = 25017;
// Styles 28 to 99 have slots too, but BuildNameTables leaves them at the default "2".
constexpr int kHairTableSize = 100;
// One more than the highest headgear id, as slot 0 stands for no headgear.
constexpr int kAccessoryCount = 561;

// Fills each slot of the sprite, frame-layout and body palette tables before the known jobs are
// stored, so a job without an entry still gets a usable name.
const char* const kDefaultJobName = "죵톤둔";
// Stored without Cp949Text, since plain ASCII reads the same in both encodings.
const char* const kDefaultClassName = "1_ETC_01";

// The position is the weapon kind, so the order must not change. Several kinds share one name, and
// kinds 0 and 24 have none.
const char* const kWeaponNames[31] = {"",
                                      "_단검",
                                      "_검",
                                      "_검",
                                      "_창",
                                      "_창",
                                      "_도끼",
                                      "_도끼",
                                      "_클럽",
                                      "_클럽",
                                      "_롯드",
                                      "_활",
                                      "_너클",
                                      "_악기",
                                      "_채찍",
                                      "_책",
                                      "_카타르_카타르",
                                      "_권총",
                                      "_기관총",
                                      "_기관총",
                                      "_기관총",
                                      "_기관총",
                                      "_수리검",
                                      "_롯드",
                                      "",
                                      "_단검_단검",
                                      "_검_검",
                                      "_도끼_도끼",
                                      "_단검_검",
                                      "_단검_도끼",
                                      "_검_도끼"};
// The position is the shield kind; 0 means no shield, and FormatShieldPath turns it away.
const char* const kShieldNames[5] = {"", "_가드", "_버클러", "_쉴드", "_미러쉴드"};
// Hair name numbers of styles 0 to 12; styles 13 to 27 name themselves.
const int kMaleHair[13] = {2, 2, 1, 7, 5, 4, 3, 6, 8, 9, 10, 12, 11};
// The same style can have different numbers by sex: style 2 is "1" for males and "4" for females.
const int kFemaleHair[13] = {2, 2, 4, 7, 1, 5, 3, 6, 12, 10, 9, 11, 8};

// Headgear names that have no fixed text of their own.
const NameEntry kExtraAccessoryNames[] = {
    {354, "_장식모자"}, {355, "_깃털장식"},   {356, "_작은리본"},   {357, "_별머리띠"},
    {358, "_달머리띠"}, {359, "_구름모자"},   {425, "_나뭇잎모자"}, {426, "_방울모자"},
    {427, "_꽃핀"},     {428, "_눈꽃머리띠"}, {436, "_종이모자"},   {516, "_은방울"},
    {517, "_금방울"},   {518, "_별핀"},       {519, "_달핀"},       {533, "_해모자"}};

// Display-name replacements of the player classes by service type.
struct ServiceVariant {
  int serviceType;
  int job;
  const char* text;
};
// A job may stand here for several service types; the rows of the running type alone are used. The
// texts are ASCII, so they are stored without conversion.
const ServiceVariant kServiceVariants[] = {{1, 2, "Zupa"},
                                           {1, 4001, "Pimi Vudali"},
                                           {1, 4002, "Pimi Annavonn"},
                                           {1, 4003, "Pimi Zupa"},
                                           {1, 4004, "Pimi Kurifi"},
                                           {1, 4005, "Pimi Upaketu"},
                                           {1, 4006, "Pimi Ipuviken"},
                                           {1, 4007, "Pimi Alull"},
                                           {1, 4011, "Fulorirvari"},
                                           {1, 4017, "Gurferz"},
                                           {1, 4019, "Ibivifotaz"},
                                           {1, 4020, "Etesitot"},
                                           {1, 4047, "Urfufum Master"},
                                           {1, 4048, "Urfufum Master"},
                                           {2, 4018, "Zergok"},
                                           {6, 14, "Anerekus"},
                                           {6, 21, "Anerekus"},
                                           {6, 4037, "Serg Anerekus"},
                                           {6, 4044, "Serg Anerekus"},
                                           {7, 4011, "Fulorirvari"},
                                           {7, 4017, "Gurferz"},
                                           {7, 4019, "Ibivifotaz"},
                                           {7, 4020, "Etesitot"}};

// Weapon and shield job paths that differ from the frame-layout name.
const NameEntry kWeaponPathExceptions[] = {
    {4044, "구욱랄탹향슈펴굽"}, {4058, "븜교슈"},   {4064, "븜교슈"},  {4084, "마족둉늑대"},
    {4085, "마족둉늑대"},       {4086, "훕티렁히"}, {4087, "훕티렁히"}};

// Squeezes the ids above 3950 down so the tables need no large gap: 4001 becomes 51. Low ids keep
// their own number, so 51 and 4001 share a slot. An id below 0 or above kMaxJobId gives -1, which
// callers must test before indexing.
int JobIndex(int job) {
  if (job < 0 || job > kMaxJobId) return -1;
  return job <= 3950 ? job : job - 3950;
}

// Ids out of range are skipped, and a later entry for the same slot replaces an earlier one. The
// table keeps the pointer from Cp949Text, not a copy of the text.
void StoreByJob(std::vector<const char*>& table, const NameEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int index = JobIndex(entries[i].id);
    if (index >= 0) table[static_cast<size_t>(index)] = Cp949Text(entries[i].text);
  }
}

// Formats into the caller's buffer; an overlong result is dropped whole.
char* Format(char* out, size_t size, const char* format, const char* a, const char* b, const char* c) {
  if (!out || size == 0) return out;
  // snprintf returns the length the whole text needs without its end mark: with a size of 16, 15
  // fits and 16 is already cut. A cut path could name another file, so callers get an empty string
  // instead. The format may use three strings at most.
  int n = std::snprintf(out, size, format, a, b, c);
  if (n < 0 || static_cast<size_t>(n) >= size) out[0] = 0;
  return out;
}

// The path builders' answer to bad input: an empty string in the caller's buffer. A null buffer
// comes back as null.
char* Empty(char* out, size_t size) {
  if (out && size) out[0] = 0;
  return out;
}

// The sex indexes two-entry tables, so the builders test it before any lookup.
bool IsSex(int sex) { return sex == 0 || sex == 1; }

}  // namespace

const char* Cp949Text(const char* utf8) { return plat::Cp949(utf8); }

// Takes 0 to 27 and 4001 to 5999; 28 and 4000 are both outside.
bool IsPlayerJobId(int32_t job) { return (job >= 0 && job < 28) || (job > 4000 && job < 6000); }

// Has to run before the path builders, which give empty strings while the tables they check are
// empty. Each table is first filled with a default and then overwritten step by step, so the later
// stores win and their order matters.
void CSession::BuildNameTables() {
  // Sex 0 is female and 1 is male, here as in the suffixes and the choice of hair table.
  m_sexFolderNames = {Cp949Text("여"), Cp949Text("남")};
  m_sexSuffixes = {Cp949Text("_여"), Cp949Text("_남")};
  const char* defName = Cp949Text(kDefaultJobName);
  m_jobSpriteNames.assign(kJobTableSize, defName);
  m_imfNames.assign(kJobTableSize, defName);
  m_weaponJobPaths.assign(kJobTableSize, Cp949Text("죵톤둔\\죵톤둔"));
  m_bodyPaletteNames.assign(kJobTableSize, defName);
  StoreByJob(m_jobSpriteNames, kJobSpriteNames, kJobSpriteNamesCount);
  StoreByJob(m_imfNames, kImfNames, kImfNamesCount);
  // The weapon job path is the frame-layout name twice, "name\name".
  auto storeWeaponPath = [this](int job, const char* utf8) {
    std::string twice = std::string(utf8) + "\\" + utf8;
    // The index is used unchecked, unlike in StoreByJob, so each id in the frame-layout names and
    // the exceptions must lie within 0 to kMaxJobId.
    m_weaponJobPaths[static_cast<size_t>(JobIndex(job))] = Cp949Text(twice.c_str());
  };
  for (size_t i = 0; i < kImfNamesCount; ++i) storeWeaponPath(kImfNames[i].id, kImfNames[i].text);
  // Must follow the loop above, which would otherwise overwrite the exceptions with the
  // frame-layout names.
  for (const NameEntry& e : kWeaponPathExceptions) storeWeaponPath(e.id, e.text);
  StoreByJob(m_bodyPaletteNames, kBodyPaletteNamesKorea, kBodyPaletteNamesKoreaCount);
  if (g_serviceType != 0) {
    // Slots 24 and 25 lose their Korean palette names before the other table is laid over; a job
    // that table names gets its name back from there.
    m_bodyPaletteNames[24] = defName;
    m_bodyPaletteNames[25] = defName;
    StoreByJob(m_bodyPaletteNames, kBodyPaletteNamesOther, kBodyPaletteNamesOtherCount);
  }
  static const char* const kNumbers[28] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                           "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
                                           "20", "21", "22", "23", "24", "25", "26", "27"};
  // Styles from 28 up keep this "2", so a lookup in the full table still finds a name.
  m_hairNamesMale.assign(kHairTableSize, "2");
  m_hairNamesFemale.assign(kHairTableSize, "2");
  for (int style = 0; style < 28; ++style) {
    // Style 3 goes through the table to "7" for males, while style 20 is simply "20".
    m_hairNamesMale[static_cast<size_t>(style)] = kNumbers[style < 13 ? kMaleHair[style] : style];
    m_hairNamesFemale[static_cast<size_t>(style)] = kNumbers[style < 13 ? kFemaleHair[style] : style];
  }
  // Emptied first because the names are appended; a second build would otherwise double the list
  // and shift nothing into its proper place.
  m_weaponNames.clear();
  for (const char* name : kWeaponNames) m_weaponNames.push_back(Cp949Text(name));
  m_shieldNames.clear();
  for (const char* name : kShieldNames) m_shieldNames.push_back(Cp949Text(name));
  // A headgear without a name keeps an empty text and not a null pointer, so it can be passed to
  // Format.
  m_accessoryNames.assign(kAccessoryCount, "");
  for (size_t i = 0; i < kAccessoryNamesCount; ++i) {
    int id = kAccessoryNames[i].id;
    // Id 0 is left out because view 0 means no headgear.
    if (id > 0 && id < kAccessoryCount)
      m_accessoryNames[static_cast<size_t>(id)] = Cp949Text(kAccessoryNames[i].text);
  }
  // Comes after the main table, so these names win if an id is in both. The ids are not tested
  // here; the highest, 533, is below kAccessoryCount.
  for (const NameEntry& e : kExtraAccessoryNames)
    m_accessoryNames[static_cast<size_t>(e.id)] = Cp949Text(e.text);
}

void CSession::BuildJobDisplayNames() {
  // Indexed by the job id itself and not through JobIndex, hence one slot more than the highest
  // id.
  m_jobDisplayNames.assign(kMaxJobId + 1, kDefaultClassName);
  for (size_t r = 0; r < kJobDisplayNameRunCount; ++r) {
    const NameRun& run = kJobDisplayNameRuns[r];
    // A run includes both ends, and texts[0] belongs to firstId: in a run from 10 to 12, id 11
    // takes texts[1]. So texts needs lastId - firstId + 1 entries, and lastId must not exceed
    // kMaxJobId.
    for (int id = run.firstId; id <= run.lastId; ++id)
      m_jobDisplayNames[static_cast<size_t>(id)] = Cp949Text(run.texts[id - run.firstId]);
  }
  // After the runs, because these names replace the general ones.
  for (const ServiceVariant& v : kServiceVariants)
    if (v.serviceType == g_serviceType) m_jobDisplayNames[static_cast<size_t>(v.job)] = v.text;
  // Building the names again also puts these levels back to 0.
  m_skillUseLevels.assign(2536, 0);
  m_homunSkillUseLevels.assign(17, 0);
  m_mercSkillUseLevels.assign(41, 0);
}

// An id out of range, or a call before the table is built, gives the default class name.
const char* CSession::GetJobDisplayName(int32_t job) const {
  if (job < 0 || static_cast<size_t>(job) >= m_jobDisplayNames.size()) return kDefaultClassName;
  return m_jobDisplayNames[static_cast<size_t>(job)];
}

// Does nothing for a null text or an id outside the table. A later BuildJobDisplayNames overwrites
// the names set here.
void CSession::SetJobDisplayName(int32_t job, const char* text) {
  static std::set<std::string> kept;  // the table holds pointers for the whole run
  if (job >= 0 && static_cast<size_t>(job) < m_jobDisplayNames.size() && text)
    m_jobDisplayNames[static_cast<size_t>(job)] = kept.insert(text).first->c_str();
}

// Gives a text in any case: a bad job falls back to slot 0, and a table not yet built gives an
// empty string.
const char* CSession::JobTableEntry(const std::vector<const char*>& table, int32_t job) const {
  int index = JobIndex(job);
  if (index < 0 || static_cast<size_t>(index) >= table.size()) {
    if (table.empty()) return "";
    return table[0];  // entry 0 holds the table's default
  }
  return table[static_cast<size_t>(index)];
}

// Shared by the act, spr and stem versions, which differ just in the format. The three strings go
// in as sex folder, job name and sex suffix, so a new format must take them in that order.
char* CSession::FormatBodyPath(int32_t job, int32_t sex, char* out, size_t size, const char* format) const {
  if (!IsSex(sex) || m_sexFolderNames.size() < 2) return Empty(out, size);
  return Format(out, size, format, m_sexFolderNames[sex], JobTableEntry(m_jobSpriteNames, job),
                m_sexSuffixes[sex]);
}

char* CSession::GetBodyActPath(int32_t job, int32_t sex, char* out, size_t size) const {
  return FormatBodyPath(job, sex, out, size, Cp949Text("인간족\\몸통\\%s\\%s%s.act"));
}
char* CSession::GetBodySprPath(int32_t job, int32_t sex, char* out, size_t size) const {
  return FormatBodyPath(job, sex, out, size, Cp949Text("인간족\\몸통\\%s\\%s%s.spr"));
}
char* CSession::GetBodyPathStem(int32_t job, int32_t sex, char* out, size_t size) const {
  return FormatBodyPath(job, sex, out, size, Cp949Text("인간족\\몸통\\%s\\%s%s"));
}

// The job is ignored. Just the folder follows the sex; the file name is the same for both.
char* CSession::GetDyeBodySprPath(int32_t /*job*/, int32_t sex, char* out, size_t size) const {
  if (!IsSex(sex) || m_sexFolderNames.size() < 2) return Empty(out, size);
  return Format(out, size, Cp949Text("인간족\\몸통\\%s\\%s%s_dye.spr"), m_sexFolderNames[sex],
                Cp949Text("먀렁굽"), Cp949Text("_여"));
}

// The hair is changed for the caller as well: a style outside 0 to 27 becomes 13, and the caller
// goes on with that. A nonzero sex counts as 1 here, while the body paths refuse anything but 0
// and 1.
char* CSession::FormatHeadPath(int32_t& hair, int32_t sex, char* out, size_t size, const char* format) const {
  if (hair < 0 || hair > 27) hair = 13;
  if (sex != 0) sex = 1;
  // Tables that are not built yet give an empty path instead of a read past their end.
  if (m_hairNamesMale.size() < kHairTableSize || m_sexFolderNames.size() < 2) return Empty(out, size);
  const char* name =
      sex == 1 ? m_hairNamesMale[static_cast<size_t>(hair)] : m_hairNamesFemale[static_cast<size_t>(hair)];
  return Format(out, size, format, m_sexFolderNames[sex], name, m_sexSuffixes[sex]);
}

char* CSession::GetHeadActPath(int32_t, int32_t& hair, int32_t sex, char* out, size_t size) const {
  return FormatHeadPath(hair, sex, out, size, Cp949Text("인간족\\머리통\\%s\\%s%s.act"));
}
char* CSession::GetHeadSprPath(int32_t, int32_t& hair, int32_t sex, char* out, size_t size) const {
  return FormatHeadPath(hair, sex, out, size, Cp949Text("인간족\\머리통\\%s\\%s%s.spr"));
}

// The path has no folder. The empty last string fills the third place that Format passes on.
char* CSession::GetImfPath(int32_t job, int32_t, int32_t sex, char* out, size_t size) const {
  if (!IsSex(sex) || m_sexSuffixes.size() < 2) return Empty(out, size);
  return Format(out, size, "%s%s%s.imf", JobTableEntry(m_imfNames, job), m_sexSuffixes[sex], "");
}

// The view picks the name, and the hair matters for view 185 alone. Unlike in the head paths, a
// bad hair is not replaced: the caller's value stays, and view 185 gives an empty path.
char* CSession::FormatAccessoryPath(int32_t& hair, int32_t sex, int32_t view, char* out, size_t size,
                                    bool isAct) const {
  if (view <= 0 || view >= kAccessoryCount || static_cast<size_t>(view) >= m_accessoryNames.size() ||
      !IsSex(sex))
    return Empty(out, size);
  if (view == 185) {
    // The act path takes styles 0 to 27, the spr path all 100 slots, where 28 and up have the name
    // "2".
    if (hair < 0 || hair >= kHairTableSize || (isAct && hair > 27)) return Empty(out, size);
    const char* folder = m_sexFolderNames[sex];
    const char* name =
        sex == 1 ? m_hairNamesMale[static_cast<size_t>(hair)] : m_hairNamesFemale[static_cast<size_t>(hair)];
    // This headgear has a file per hair, so the hair name takes the place of the headgear name.
    return Format(
        out, size,
        isAct ? Cp949Text("악세사리\\%s\\%s_Dravenni%s.act") : Cp949Text("악세사리\\%s\\%s_Dravenni%s.spr"),
        folder, folder, name);
  }
  const char* folder = m_sexFolderNames[sex];
  // The sex text is used twice, as the folder and as the start of the file name: view 354 for sex
  // 0 gives "악세사리\여\여_장식모자.act".
  return Format(out, size, isAct ? Cp949Text("악세사리\\%s\\%s%s.act") : Cp949Text("악세사리\\%s\\%s%s.spr"),
                folder, folder, m_accessoryNames[static_cast<size_t>(view)]);
}

char* CSession::GetAccessoryActPath(int32_t, int32_t& hair, int32_t sex, int32_t view, char* out,
                                    size_t size) const {
  return FormatAccessoryPath(hair, sex, view, out, size, true);
}
char* CSession::GetAccessorySprPath(int32_t, int32_t& hair, int32_t sex, int32_t view, char* out,
                                    size_t size) const {
  return FormatAccessoryPath(hair, sex, view, out, size, false);
}

char* CSession::GetHeadPalettePath(int32_t hair, int32_t job, int32_t sex, int32_t palette, char* out,
                                   size_t size) const {
  // Hair 0 means the job's own style: job 3 takes style 4, whose male name is "5", and jobs
  // outside 1 to 6 take style 1. The hair is a copy, so the caller's value does not change.
  if (hair == 0) hair = (job >= 1 && job <= 6) ? job + 1 : 1;
  if (hair < 0 || hair >= kHairTableSize || !IsSex(sex) || m_hairNamesMale.size() < kHairTableSize)
    return Empty(out, size);
  const char* name =
      sex == 1 ? m_hairNamesMale[static_cast<size_t>(hair)] : m_hairNamesFemale[static_cast<size_t>(hair)];
  char number[16];
  // Format takes strings alone, so the number is written out first. 16 bytes hold any 32-bit value
  // with its sign.
  std::snprintf(number, sizeof number, "%d", palette);
  return Format(out, size, Cp949Text("머리\\머리%s%s_%s.pal"), name, m_sexSuffixes[sex], number);
}

// A job without a palette entry uses the default name, and the palette number is not checked
// against any range.
char* CSession::GetBodyPalettePath(int32_t job, int32_t sex, int32_t palette, char* out, size_t size) const {
  if (!IsSex(sex) || m_sexSuffixes.size() < 2) return Empty(out, size);
  char number[16];
  std::snprintf(number, sizeof number, "%d", palette);
  return Format(out, size, Cp949Text("몸\\%s%s_%s.pal"), JobTableEntry(m_bodyPaletteNames, job),
                m_sexSuffixes[sex], number);
}

// Takes a shield kind or, above 2000, an item id that GetShieldKind turns into a kind. The kinds
// are ranked, and each job list sets the highest allowed: job 7 may use kind 3, while job 4 stops
// at 2. Jobs in no list may use none.
bool CSession::IsShieldAllowed(int32_t job, int32_t shield) {
  if (shield > 2000) shield = GetShieldKind(shield);
  if (shield <= 0) return false;
  static const int kAll[] = {1, 7, 14, 4002, 4008, 4015, 4024, 4030, 4037, 4054, 4060, 4066, 4073};
  static const int kTwo[] = {4,    5,    6,    8,    10,   12,   17,   18,   4005, 4006, 4007, 4009,
                             4011, 4013, 4018, 4019, 4027, 4028, 4029, 4031, 4033, 4035, 4040, 4041,
                             4057, 4058, 4059, 4063, 4064, 4065, 4071, 4072, 4078, 4079};
  static const int kOne[] = {0,    2,    3,    9,    11,   16,   19,   20,   23,   4001, 4003, 4004,
                             4010, 4012, 4017, 4020, 4021, 4023, 4025, 4026, 4032, 4034, 4039, 4042,
                             4043, 4045, 4055, 4056, 4061, 4062, 4067, 4068, 4069, 4074, 4075, 4076};
  for (int j : kAll)
    if (j == job) return shield <= 4;
  for (int j : kTwo)
    if (j == job) return shield <= 2;
  for (int j : kOne)
    if (j == job) return shield == 1;
  return false;
}

char* CSession::FormatShieldPath(int32_t job, int32_t sex, int32_t kind, char* out, size_t size,
                                 const char* format) const {
  // The kind is held below the table size before IsShieldAllowed sees it, so an item id is refused
  // here and not converted. An empty name table refuses every kind, so no lookup happens before
  // the tables are built.
  if (kind <= 0 || kind >= static_cast<int32_t>(m_shieldNames.size()) || !IsShieldAllowed(job, kind) ||
      !IsSex(sex))
    return Empty(out, size);
  // Shields use the weapon job paths, so the weapon exceptions apply to them too.
  return Format(out, size, format, JobTableEntry(m_weaponJobPaths, job), m_sexSuffixes[sex],
                m_shieldNames[static_cast<size_t>(kind)]);
}

char* CSession::GetShieldActPath(int32_t job, int32_t sex, int32_t kind, char* out, size_t size) const {
  return FormatShieldPath(job, sex, kind, out, size, Cp949Text("방패\\%s%s%s.act"));
}
char* CSession::GetShieldSprPath(int32_t job, int32_t sex, int32_t kind, char* out, size_t size) const {
  return FormatShieldPath(job, sex, kind, out, size, Cp949Text("방패\\%s%s%s.spr"));
}

// The job to draw, worked out from the stored job and effect state; m_job itself does not change.
int32_t CSession::GetSpriteJob() const { return GetEffectiveJob(m_job, m_effectState); }

// The tests run in order and the first match returns, so their order decides when several bits are
// set. A job that no test matches comes back unchanged.
int32_t CSession::GetEffectiveJob(int32_t job, uint32_t option) {
  if (option & 0x20) {
    static const int kRiding[][2] = {{7, 13},      {14, 21},     {4008, 4014},
                                     {4030, 4036}, {4015, 4022}, {4037, 4044}};
    // Job 7 becomes 13. A job without a pair here goes on to the later bits.
    for (const auto& pair : kRiding)
      if (pair[0] == job) return pair[1];
  }
  if (job == 4054 || job == 4060) {
    static const uint32_t kBits[][3] = {{0x80000, 4080, 4081},
                                        {0x800000, 4088, 4089},
                                        {0x1000000, 4090, 4091},
                                        {0x2000000, 4092, 4093},
                                        {0x4000000, 4094, 4095}};
    // The upper rows win: with 0x880000 both of the first two bits are set, and job 4054 becomes
    // 4080, not 4088.
    for (const auto& row : kBits)
      if (option & row[0]) return static_cast<int32_t>(job == 4054 ? row[1] : row[2]);
  }
  if ((option & 0x8000) && job == 4047) return 4048;
  if (option & 0x200000) {
    if (job == 4056) return 4084;
    if (job == 4062) return 4085;
  }
  if (option & 0x400000) {
    if (job == 4058) return 4086;
    if (job == 4064) return 4087;
  }
  return job;
}

float CSession::GetJobSpriteScale(int32_t job) const {
  // Indexed by the job id itself, not through JobIndex; ids beyond the table are drawn at full
  // size.
  if (job < 0 || static_cast<size_t>(job) >= m_jobSpriteScales.size()) return 1.0f;
  return m_jobSpriteScales[static_cast<size_t>(job)];
}

// SaveEmblemFile and GetEmblemFileName both take the server name from here, so the name written
// and the name looked for agree.
std::string CSession::EmblemServerName() const {
  // The server name comes from the network: keep it from stepping out of the
  // cache folder or adding wildcards to the clean-up pattern.
  std::string server = m_serverName;
  // "a/b:c" becomes "a_b_c".
  for (char& c : server)
    if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') c = '_';
  // These two names hold none of the characters replaced above, yet have a special meaning in
  // paths.
  if (server == "." || server == "..") server = "_";
  return server;
}

// From version 1 up this is the bare name of a cached file, such as "Sv_12_3.ebm" for guild 12 and
// version 3. Its pattern must stay the same as in SaveEmblemFile. Below 1 it is a relative path to
// a texture chosen by the guild id alone.
char* CSession::GetEmblemFileName(char* out, size_t size, int32_t guildId, int32_t version) const {
  if (!out || size == 0) return out;
  int n = version >= 1
              ? std::snprintf(out, size, "%s_%d_%d.ebm", EmblemServerName().c_str(), guildId, version)
              : std::snprintf(out, size, "..\\data\\texture\\effect\\flagGraffiti%d.ebm", guildId);
  // A cut name could point to a different file, so it is dropped whole.
  if (n < 0 || static_cast<size_t>(n) >= size) out[0] = 0;
  return out;
}
