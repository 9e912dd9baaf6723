// The guild emblem cache, the preloading of common sprites, monster snap and the refusal lists.
#include "app/Globals.h"
#include "app/Utilities.h"
#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/HostFolder.h"
#include "platform/HostPath.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/GuildInfo.h"
#include "session/Session.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A server may send the emblems of ever new guilds: the folder keeps at most keep emblem files, the ones
// written last (the guilds seen last). A file of the same time as another goes by its name's order.
void TrimEmblemFolder(const std::string& folder, size_t keep) {
  std::vector<plat::FolderEntry> entries;
  if (!plat::ListHostFolder(folder, entries)) return;
  // The length is tested before substr, since size() - 4 would wrap round for a shorter name.
  // Folders and other file types are neither counted nor deleted.
  std::erase_if(entries, [](const plat::FolderEntry& e) {
    return e.isFolder || e.name.size() < 4 ||
           plat::AsciiLowerCopy(e.name.substr(e.name.size() - 4)) != ".ebm";
  });
  if (entries.size() <= keep) return;
  std::sort(entries.begin(), entries.end(), [](const plat::FolderEntry& a, const plat::FolderEntry& b) {
    return a.modifiedNs != b.modifiedNs ? a.modifiedNs < b.modifiedNs : a.name < b.name;
  });
  // With 5 files and a keep of 3, indexes 0 and 1 go, which are the oldest after the sort.
  for (size_t i = 0; i + keep < entries.size(); ++i)
    std::remove(plat::HostPath(folder + entries[i].name).c_str());
}

}  // namespace

// Earlier emblems of the guild are deleted before the folder is trimmed, so they don't push out
// those of other guilds. The version of the player's own guild is recorded first and stands even
// if the file can't be written.
void CSession::SaveEmblemFile(const void* data, size_t size, int32_t guildId, int32_t version) {
  if (guildId == g_guildInfo.m_guildId) g_guildInfo.m_emblemVersion = version;
  std::string folder = std::string(g_programFolder) + "\\_tmpEmblem\\";
  if (!plat::MakeHostFolders(folder)) return;
  std::string server = EmblemServerName();
  char pattern[160];
  // The underscore after the id ends it: the pattern for guild 12 matches "Sv_12_3.ebm" but not
  // "Sv_123_3.ebm".
  std::snprintf(pattern, sizeof pattern, "%s_%d_*.ebm", server.c_str(), guildId);
  std::vector<std::string> old;
  ListFolderFiles(old, folder, pattern);
  for (const std::string& name : old) std::remove(plat::HostPath(folder + name).c_str());
  TrimEmblemFolder(folder, kMaxEmblemFiles - 1);  // room for the new one
  char name[160];
  std::snprintf(name, sizeof name, "%s_%d_%d.ebm", server.c_str(), guildId, version);
  FILE* file = std::fopen(plat::HostPath(folder + name).c_str(), "wb");
  if (!file) return;
  // With no data the file is still created, with length 0.
  if (data && size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void PreloadCommonSprites() {
  CResMgr& mgr = CResMgr::GetInstance();
  // A sprite the manager can't supply is skipped, and the rest are still locked.
  auto lock = [&mgr](const char* name) {
    if (CRes* res = mgr.Get(name)) res->Lock();
  };
  lock("shadow.act");
  lock("shadow.spr");
  int halfWidth = g_spriteHalfWidth, halfHeight = g_spriteHalfHeight;
  // The shadow is fetched with the current half sizes, the cursors and numbers with zero. The
  // globals are shared, so the old values must be put back before returning.
  g_spriteHalfWidth = 0;
  g_spriteHalfHeight = 0;
  lock("cursors.act");
  lock("cursors.spr");
  // The resource names are in code page 949, so the UTF-8 literals are converted, once per run.
  static const std::string kNumberAct = plat::FromUtf8("이팩트\\숫자.act", 949);
  static const std::string kNumberSpr = plat::FromUtf8("이팩트\\숫자.spr", 949);
  lock(kNumberAct.c_str());
  lock(kNumberSpr.c_str());
  g_spriteHalfWidth = halfWidth;
  g_spriteHalfHeight = halfHeight;
}

void CSession::UpdateMonsterSnap(bool aimingSkill) {
  m_isMonsterSnap = 0;
  // Any nonzero setting becomes exactly 1.
  if ((aimingSkill ? m_monsterSnapOn_Skill : m_monsterSnapOn_NoSkill) != 0) m_isMonsterSnap = 1;
}

void CSession::RemoveExName(const std::string& name) {
  for (auto it = m_exNameList.begin(); it != m_exNameList.end(); ++it)
    if (*it == name) {
      // Just the first equal entry goes. If the name was listed twice, IsExName still finds it.
      m_exNameList.erase(it);
      return;
    }
}

bool CSession::IsExName(const std::string& name) const {
  for (const std::string& entry : m_exNameList)
    if (entry == name) return true;
  return false;
}

void CSession::RemoveExAid(uint32_t aid) {
  for (auto it = m_exAidList.begin(); it != m_exAidList.end(); ++it)
    if (*it == aid) {
      // As with names, a second equal entry would stay; the return keeps the loop off the dead
      // iterator.
      m_exAidList.erase(it);
      return;
    }
}

bool CSession::IsExAid(uint32_t aid) const {
  for (uint32_t entry : m_exAidList)
    if (entry == aid) return true;
  return false;
}
