// Monster and pet talk lines, monster skill animation numbers and the pet data built in code.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/Language.h"
#include "app/XMLDocument.h"
#include "platform/AsciiCase.h"
#include "platform/Rand.h"
#include "res/File.h"
#include "session/NameTables.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/TalkTables.h"
#include "session/TextRules.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The index is the hunger level passed to GetPetTalk, and the words must match the element names
// in the talk file letter for letter, "noting" included.
const char* const kHungerNames[5] = {"hungry", "bit_hungry", "noting", "full", "so_full"};
// The index is the event number, so inserting or reordering names would shift every event after
// them.
const char* const kPetEvents[11] = {"feeding", "hunting",  "danger",   "dead",     "stand",  "perfor_s",
                                    "levelup", "perfor_1", "perfor_2", "perfor_3", "connect"};
// Indexed by the event number of GetMonsterTalk. Entries 1 to 3 are the ones whose lines are
// sorted further by skill id.
const char* const kMonsterEvents[7] = {"attack", "castskill", "useskill", "skillattacked",
                                       "hp50",   "hp25",      "dead"};

// Copy of a name as the stored tables spell it (scrambled on the Korean service).
std::string Scrambled(const std::string& name) {
  // Works on a copy because the hook rewrites the text in place. Without the hook the name is
  // returned unchanged.
  std::string copy = name;
  if (g_sessionServices.scrambleText && !copy.empty()) g_sessionServices.scrambleText(copy.data());
  return copy;
}

// The substitution is its own inverse.
std::string Unscrambled(const std::string& text) { return Scrambled(text); }

std::string Lower(const char* text) { return plat::AsciiLowerCopy(text ? text : ""); }

// The element of that name under parent; the stored spelling is made in a buffer of the stack, since the
// monsters' lines are looked up on every attack.
XMLElement* Child(XMLElement* parent, std::string_view name) {
  // Passing a null parent through lets the callers chain several lookups and test only the last
  // result.
  if (!parent) return nullptr;
  char stored[128];
  // Names of up to 127 bytes fit the buffer with their zero; a longer one takes the slower way
  // through a string.
  if (name.size() >= sizeof stored) return parent->FindChild(Scrambled(std::string(name)).c_str());
  std::memcpy(stored, name.data(), name.size());
  stored[name.size()] = '\0';
  if (g_sessionServices.scrambleText && !name.empty()) g_sessionServices.scrambleText(stored);
  return parent->FindChild(stored);
}

// The element and its following siblings of the same name.
std::vector<XMLElement*> Alternatives(XMLElement* first) {
  std::vector<XMLElement*> out;
  if (!first) return out;
  // The name is taken from the element as the file spells it, so it must not be scrambled again
  // for FindNext.
  std::string name = first->GetName();
  for (XMLElement* e = first; e; e = e->FindNext(name.c_str())) out.push_back(e);
  return out;
}

XMLElement* PickRandom(const std::vector<XMLElement*>& list) {
  if (list.empty()) return nullptr;
  // The empty list has returned already, so the remainder is never taken by zero.
  return list[static_cast<size_t>(plat::Rand()) % list.size()];
}

void LoadDocument(XMLDocument& doc, const char* path) {
  // Emptied first, so a file that does not open leaves a document without lines, not the earlier
  // ones.
  doc.Clear();
  CFile file;
  if (!file.Open(path, 0)) return;
  const char* begin = reinterpret_cast<const char*>(file.GetBuffer());
  doc.Load(begin, begin + file.GetLength());
  file.Close();
}

void CopyOut(char* out, size_t size, const std::string& text) {
  if (!out || size == 0) return;
  // Keeps one byte for the zero: size 4 turns "abcde" into "abc".
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

const PetEntry* FindPet(int32_t job) {
  for (size_t i = 0; i < kPetEntryCount; ++i)
    if (kPetEntries[i].job == job) return &kPetEntries[i];
  return nullptr;
}

}  // namespace

void CSession::LoadTalkTables() {
  // Of the three tables only the pets' talk has a localized path, and the plain name serves when
  // no language is set.
  const char* petPath = g_language ? g_language->GetLocalizedPath("PetTalkTable.xml") : "PetTalkTable.xml";
  LoadDocument(m_petTalkTable, petPath);
  LoadDocument(m_monsterSkillInfo, "MonsterSkillInfo.xml");
  LoadDocument(m_monsterTalkTable, "MonsterTalkTable.xml");
}

void CSession::GetMonsterTalk(int32_t job, int32_t event, int32_t skillId, char* out, size_t size,
                              uint32_t speakerId) const {
  // The output is emptied before any lookup, so each early return leaves an empty line.
  CopyOut(out, size, "");
  // The limit matches the seven names of kMonsterEvents, which is indexed below.
  if (event < 0 || event > 6) return;
  XMLElement* root = Child(const_cast<XMLDocument*>(&m_monsterTalkTable), "enemy_monster_talk_table");
  // The monster's name lower-cased in a buffer that keeps its room: asked on every attack.
  static std::string name;
  name = GetJobDisplayName(job) ? GetJobDisplayName(job) : "";
  plat::AsciiLowerInPlace(name);
  XMLElement* monster = Child(root, name);
  XMLElement* eventElement = Child(monster, kMonsterEvents[event]);
  if (!eventElement) return;
  std::vector<XMLElement*> candidates;
  // For events 1 to 3 the choice is among children named after the skill id, such as "28". For the
  // others the repeated event elements are themselves the lines to choose from.
  if (event >= 1 && event <= 3)
    candidates = Alternatives(Child(eventElement, std::to_string(skillId)));
  else
    candidates = Alternatives(eventElement);
  XMLElement* chosen = PickRandom(candidates);
  if (!chosen) return;
  std::string line = Unscrambled(chosen->GetText());
  FormatTalkLine(line.c_str(), out, size, speakerId, false);
}

void CSession::GetPetTalk(int32_t petJob, int32_t hunger, int32_t event, char* out, size_t size) const {
  CopyOut(out, size, "");
  XMLElement* root = Child(const_cast<XMLDocument*>(&m_petTalkTable), "monster_talk_table");
  XMLElement* pet = Child(root, GetPetName(petJob));
  // A hunger outside 0 to 4 falls back to "hungry", and an unknown event to "normal". The chosen
  // line goes out as stored, without the speaker name and tab handling of FormatTalkLine.
  XMLElement* level = Child(pet, hunger >= 0 && hunger <= 4 ? kHungerNames[hunger] : kHungerNames[0]);
  XMLElement* first = Child(level, event >= 0 && event <= 10 ? kPetEvents[event] : "normal");
  XMLElement* chosen = PickRandom(Alternatives(first));
  if (chosen) CopyOut(out, size, Unscrambled(chosen->GetText()));
}

// Replaces the first word of a pair by the second, not the other way round. In each round the
// earliest pair in the table that still occurs after pos is taken, so the order of the table, not
// the place in the line, decides which word comes next.
std::string CSession::SwapAddressWords(const std::string& text) {
  static const char* const kPairs[13][2] = {
      {"아빠", "엄마"},   {"형님", "누님"},         {"오빠", "언니"},         {"도련님", "아가씨"},
      {"형씨", "아가씨"}, {"도련님은", "아가씨는"}, {"도련님을", "아가씨를"}, {"도련님과", "아가씨와"},
      {"아빠", "엄마"},   {"아빠", "엄마"},         {"아빠", "엄마"},         {"아빠", "엄마"},
      {"아빠", "엄마"}};
  std::string line = text;
  size_t pos = 0;
  while (true) {
    bool replaced = false;
    for (const auto& pair : kPairs) {
      // The line holds CP949 bytes, so the word is converted before it is searched.
      std::string word = Cp949Text(pair[0]);
      size_t at = line.find(word, pos);
      if (at == std::string::npos) continue;
      std::string partner = Cp949Text(pair[1]);
      line.replace(at, word.size(), partner);
      // Going on behind the inserted word keeps it from being swapped again and makes the loop
      // end, as pos moves forward each time.
      pos = at + partner.size();
      replaced = true;
      break;
    }
    if (!replaced) break;
  }
  return line;
}

// Builds "name : line" and drops one tab at each end of the text: speaker Rex with "\thello\t"
// gives "Rex : hello". The swap runs before the name is added, so it cannot alter the name.
void CSession::FormatTalkLine(const char* text, char* out, size_t size, uint32_t speakerId, bool swap) const {
  std::string line = text ? text : "";
  if (!line.empty() && line[0] == '\t') line.erase(0, 1);
  if (swap) line = SwapAddressWords(line);
  std::string name = g_sessionServices.lookupName ? g_sessionServices.lookupName(speakerId) : std::string();
  // The pet's own name is used when the lookup knows none. An id of 0 is kept out, since it would
  // match a pet id of 0.
  if (name.empty() && speakerId != 0 && speakerId == static_cast<uint32_t>(m_petId)) name = m_petName;
  // A speaker without a name says nothing: the output is empty, not a line without its name.
  if (name.empty()) {
    CopyOut(out, size, "");
    return;
  }
  std::string result = name + " : " + line;
  if (!result.empty() && result.back() == '\t') result.pop_back();
  CopyOut(out, size, result);
}

// Returns false only when there is no row for the monster and skill; action is then -1 and
// loopType keeps the caller's value. Rows are found by the lower-cased monster name and the skill
// id behind an underscore, so skill 28 is "_28".
bool CSession::GetMonsterSkillInfo(const char* monsterName, int32_t skillId, int32_t& action,
                                   int32_t& loopType) const {
  action = -1;
  XMLElement* root = Child(const_cast<XMLDocument*>(&m_monsterSkillInfo), "Monster_Action_Table");
  XMLElement* monster = Child(root, Lower(monsterName));
  XMLElement* skill = Child(monster, "_" + std::to_string(skillId));
  if (!skill) return false;
  XMLElement* actionElement = Child(skill, "action");
  XMLElement* loopElement = Child(skill, "loopType");
  if (!actionElement || !loopElement) {
    // A row without one of its two values still counts as found, with both set to 0. Only accounts
    // of kind 1 are shown the message.
    action = 0;
    loopType = 0;
    if (IsSpecialAccount(1)) {
      // Asked at every cast of the monster's skill: the row's fault is told once in the run (and only a
      // few such boxes show a stay), its two lines in one box.
      std::string text = Cp949Text(
          "에러발생. 클라이언트 담당자 에게 에러 사실을 통보 하세요. 위치 - CPlayer :: GetMonsterSkillInfo");
      text += '\n';
      text += Cp949Text("action 또는 loopType 이 존재하지 않음.");
      ErrorMsgFew("MonsterSkillInfo row: " + Lower(monsterName) + " _" + std::to_string(skillId), text);
    }
    return true;
  }
  action = ReadDecimal(Unscrambled(actionElement->GetText()).c_str());
  loopType = ReadDecimal(Unscrambled(loopElement->GetText()).c_str());
  return true;
}

int32_t CSession::GetPetTalkId(int32_t petJob, int32_t hunger, int32_t event) const {
  // Event is the ones digit, hunger the tens, and the job counted from 1000 the hundreds, so ids
  // stay distinct while event and hunger are below 10. Job 1002, hunger 2 and event 3 give 223,
  // which becomes 50223 when m_sex is 1 and 90223 otherwise. Jobs from 1519 up always use 90000.
  int32_t id = event + 10 * hunger + 100 * (petJob - 1000);
  return id + (petJob < 1519 && m_sex == 1 ? 50000 : 90000);
}

// An unknown job gets a fixed name, so GetPetTalk still has a name to look up.
const char* CSession::GetPetName(int32_t petJob) {
  const PetEntry* pet = FindPet(petJob);
  return pet ? pet->talkName : "bigasa";
}

char* CSession::GetPetIllustPath(int32_t petJob, char* out, size_t size) {
  const PetEntry* pet = FindPet(petJob);
  // The path is put together in UTF-8 and converted as a whole before it is cut to the buffer. An
  // unknown pet gets a fixed picture.
  std::string path = std::string("유저인터페이스\\illust\\펫_") + (pet ? pet->illust : "탸뉴.bmp");
  CopyOut(out, size, Cp949Text(path.c_str()));
  return out;
}

const char* CSession::GetPetAccessoryActName(int32_t id) {
  for (size_t i = 0; i < kPetAccessoryCount; ++i)
    if (kPetAccessories[i].id == id)
      return Cp949Text((std::string("몬스터\\") + kPetAccessories[i].actName).c_str());
  return Cp949Text("몬스터\\evulan_방독면.act");
}

// The steps have the same limits as GetPetGrade, but a value outside 0 to 100 gets a text of its
// own here.
const char* CSession::GetHungerText(int32_t hunger) {
  const char* text = "몰라요.";
  if (hunger >= 0 && hunger <= 10)
    text = "배고픔";
  else if (hunger >= 11 && hunger <= 25)
    text = "출출함";
  else if (hunger >= 26 && hunger <= 75)
    text = "보통";
  else if (hunger >= 76 && hunger <= 90)
    text = "배부름";
  else if (hunger >= 91 && hunger <= 100)
    text = "아주 배부름";
  return Cp949Text(text);
}

// Intimacy runs to 1000, so 250 and 251 fall in different steps. A value outside 0 to 1000 keeps
// the first text.
const char* CSession::GetIntimacyText(int32_t intimacy) {
  const char* text = "저는 모릅니다아아아.";
  if (intimacy >= 0 && intimacy <= 100)
    text = "서먹서먹함";
  else if (intimacy >= 101 && intimacy <= 250)
    text = "어색함";
  else if (intimacy >= 251 && intimacy <= 750)
    text = "보통";
  else if (intimacy >= 751 && intimacy <= 900)
    text = "친함";
  else if (intimacy >= 901 && intimacy <= 1000)
    text = "절친함";
  return Cp949Text(text);
}

// Both limits of each step are included: 75 gives 2 and 76 gives 3. Grade 0 covers 0 to 10 and
// also any value below 0 or above 100.
int32_t CSession::GetPetGrade(int32_t value) {
  if (value >= 91 && value <= 100) return 4;
  if (value >= 76 && value <= 90) return 3;
  if (value >= 26 && value <= 75) return 2;
  if (value >= 11 && value <= 25) return 1;
  return 0;
}
