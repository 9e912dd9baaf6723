// The job display names that an accepted login rewrites for the service type and the account's sex.
#include "net/LoginJobNames.h"

namespace {

// Builds the ordered list of job name rewrites for one service type and sex from fixed texts and
// message string runs. The fixed texts go in first and the service's own tables after them, so one
// job can appear twice and the later entry has the last word. The tables hold only constants, and
// each call returns a fresh list.
struct MsgRun {
  bool male;
  int32_t firstJob;
  int32_t lastJob;
  int firstMsg;  // the run's jobs take consecutive message strings
};

// Services 5, 6 and 12: the player classes named from the message strings, by sex.
const MsgRun kRuns[] = {
    {true, 0, 12, 861},        {true, 13, 13, 868},       {true, 14, 19, 958},
    {true, 21, 21, 958},       {true, 23, 23, 1115},      {true, 4001, 4007, 970},
    {true, 4008, 4013, 984},   {true, 4014, 4014, 984},   {true, 4015, 4020, 996},
    {true, 4022, 4022, 996},   {true, 4046, 4046, 1117},  {true, 4047, 4047, 1119},
    {true, 4048, 4048, 1119},  {true, 4049, 4049, 1121},  {false, 0, 12, 874},
    {false, 13, 13, 881},      {false, 14, 18, 964},      {false, 20, 20, 969},
    {false, 21, 21, 964},      {false, 23, 23, 1116},     {false, 4001, 4007, 977},
    {false, 4008, 4013, 990},  {false, 4014, 4014, 990},  {false, 4015, 4019, 1002},
    {false, 4021, 4021, 1007}, {false, 4022, 4022, 1002}, {false, 4046, 4046, 1118},
    {false, 4047, 4047, 1120}, {false, 4048, 4048, 1120},
};

struct SexText {
  int32_t job;
  const char* male;
  const char* female;
};

// Service 12's own names (code page 1252).
const SexText kService12Texts[] = {
    {4023, "Kera Ebuvogak", "Kera Ebuvogak"},     {4045, "S.Ebuvogak - Jr.", "S.Ebuvogak - Jr."},
    {4024, "Kera Esorotenon", "Kera Esorotenon"}, {4042, "Kera Gurio", "Kera Gurio"},
    {4043, "Kera Zeginona", "Kera Zeginona"},     {4041, "Kera Zirironara", "Kera Zirironara"},
    {4037, "Kera Bildipiso", "Kera Bildipisa"},   {4044, "Kera Bildipiso", "Kera Bildipisa"},
    {4030, "Kera Vabirarbo", "Kera Vabirarba"},   {4036, "Kera Vabirarbo", "Kera Vabirarba"},
    {4027, "Kera Dilseo", "Kera Dilsea"},         {4031, "Kera Ekumiteti", "Kera Nafematilia"},
    {4038, "Kera Belbo", "Kera Rupaa"},           {4026, "Kera Pasesulo", "Kera Pasesula"},
    {4034, "Kera Munusak", "Kera Munusaka"},      {4025, "Kera Zaso", "Kera Zasa"},
    {4032, "Kera Vurdo", "Kera Vurda"},           {4039, "Kera Febeo", "Kera Febea "},
    {4029, "Kera Zapipo", "Kera Zapipa"},         {4035, "Kera Nelezubigo", "Kera Nelezubiga"},
    {4040, "Kera Ozerneguko", "Kera Ozerneguka"}, {4028, "Kera Kunisipa", "Kera Kunisipaa"},
    {4033, "Kera Egandigo", "Kera Egandiga"},     {24, "Labodubomo", "Laboduboma"},
};

// Service 0's names (code page 949).
const char kKoreanBoy[] = "\xC4\xC8\x8E\x64\xBC\xD2\xB3\xE2";
// Differs from the boy's text in the last byte only. The texts are spelled as byte escapes, so the
// encoding of the source file cannot alter them.
const char kKoreanGirl[] = "\xC4\xC8\x8E\x64\xBC\xD2\xB3\xE0";
const char kKoreanHanja[] = "\xE4\xBF\xCD\xD5";
const char kKorean4049[] = "\xB3\xE2\xB5\x95\xBD\xBF\xAD\x5A";

// Stores the pointer, not a copy, so the text must outlive the list; the callers pass literals and
// constant arrays.
void AddText(std::vector<JobNameChange>& out, int32_t job, const char* text) {
  JobNameChange c;
  c.job = job;
  c.text = text;
  out.push_back(c);
}

// Leaves text null, which is what marks the entry as a message string.
void AddMsg(std::vector<JobNameChange>& out, int32_t job, int msgId) {
  JobNameChange c;
  c.job = job;
  c.msgId = msgId;
  out.push_back(c);
}

// Both ends of a run count: male job 4010 lies in the run from 4008, so it takes 984 + 2 = 986.
// Jobs that share a message need a run of their own, as job 13 does with 868, the string job 7
// gets from 861 + 7.
void AddRuns(std::vector<JobNameChange>& out, bool male) {
  for (const MsgRun& r : kRuns)
    if (r.male == male)
      for (int32_t job = r.firstJob; job <= r.lastJob; ++job)
        AddMsg(out, job, r.firstMsg + (job - r.firstJob));
}

}  // namespace

std::vector<JobNameChange> GetLoginJobNameChanges(int serviceType, int sex) {
  const bool male = sex == 1;
  std::vector<JobNameChange> out;
  if (serviceType == 0) {
    AddText(out, 4046, male ? kKoreanBoy : kKoreanGirl);
    AddText(out, 4047, kKoreanHanja);
    AddText(out, 4048, kKoreanHanja);
    AddText(out, 4049, kKorean4049);
  } else {
    AddText(out, 4046, male ? "UrfUfum Boy" : "UrfUfum Girl");
  }
  AddText(out, 4050, male ? "Inedes" : "Ugala");
  // Must follow the fixed texts: job 4046 already has one, and the run's message replaces it. Job
  // 4049 has a male run only, so a female account gets no entry for it.
  if (serviceType == 5 || serviceType == 6 || serviceType == 12) {
    AddRuns(out, male);
  }
  if (serviceType == 12) {
    // These jobs, 24 and 4023 to 4045, lie outside the runs, so no name set above is replaced.
    for (const SexText& t : kService12Texts) AddText(out, t.job, male ? t.male : t.female);
  }
  if (serviceType == 10) {
    AddMsg(out, 4046, male ? 1117 : 1118);
    AddMsg(out, 4047, male ? 1119 : 1120);
    AddMsg(out, 4048, male ? 1119 : 1120);
    if (male) AddMsg(out, 4049, 1121);
  }
  return out;
}
