// Fuzzes the talk and monster skill tables: any bytes as each of the three XML files, then every query.
#include "FuzzBoxes.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A small valid table that the fuzzer's bytes are also spliced into, so the
// nested lookups are reached from the start.
const char kSeedHead[] = "<enemy_monster_talk_table><scorpion><castskill><12>";
const char kSeedTail[] = "</12></castskill><attack>a</attack></scorpion></enemy_monster_talk_table>";

CSession& Session() {
  static CSession* session = [] {
    char dir[] = "/tmp/fuzz_xmltablesXXXXXX";
    if (mkdtemp(dir) && chdir(dir) == 0) mkdir("data", 0700);
    auto* s = new CSession();
    s->BuildJobDisplayNames();
    g_sessionServices.lookupName = [](uint32_t) { return std::string("X"); };
    return s;
  }();
  return *session;
}

void WriteFile(const char* name, const std::string& bytes) {
  if (FILE* f = std::fopen((std::string("data/") + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  CSession& session = Session();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteFile("MonsterTalkTable.xml", kSeedHead + bytes + kSeedTail);
  WriteFile("PetTalkTable.xml",
            "<monster_talk_table><pitogoma><noting>" + bytes + "</noting></pitogoma></monster_talk_table>");
  WriteFile("MonsterSkillInfo.xml",
            "<Monster_Action_Table><scorpion><_12>" + bytes + "</_12></scorpion></Monster_Action_Table>");
  session.LoadTalkTables();
  char out[256];
  for (int event = -1; event <= 7; ++event) session.GetMonsterTalk(1001, event, 12, out, sizeof out, 1);
  for (int event = 0; event <= 11; ++event) session.GetPetTalk(1011, 2, event, out, sizeof out);
  int32_t action = 0, loop = 0;
  session.GetMonsterSkillInfo("Scorpion", 12, action, loop);
  session.FormatTalkLine(bytes.c_str(), out, sizeof out, 1, true);
  return 0;
}
