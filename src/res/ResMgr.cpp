// Resource base and resource manager: data files as cached, typed objects.
#include "app/ErrorMsg.h"
#include "app/ServerCaps.h"
#include "platform/AsciiCase.h"
#include "platform/Clock.h"
#include "platform/Unprobed.h"
#include "res/File.h"
#include "res/Res.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Lower-cases "A" to "Z" into out; false when longer than the limit.
QEL_UNPROBED bool LowerName(const char* name, char (&out)[CResMgr::kMaxNameLength + 1]) {
  size_t n = strnlen(name, CResMgr::kMaxNameLength + 1);
  if (n > CResMgr::kMaxNameLength) return false;
  for (size_t i = 0; i < n; ++i) out[i] = plat::AsciiLower(name[i]);
  out[n] = 0;
  return true;
}

}  // namespace

bool CRes::OnLoadError(const char* name) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "ResourceError : Can't find file %s\n", name);
  // Every name follows the server's choice somewhere: sprites, actions, palettes and pictures its job, look
  // and item ids, sounds its names, the map's files (and the models they name) its map moves. A few boxes a
  // stay, each name's once in the run; the rest only traced.
  ErrorMsgFew(buf, buf);
  return true;
}

void CRes::Unlock() {
  m_lastUseTime = plat::TimeMs();
  --m_lockCount;
}

CResMgr& CResMgr::GetInstance() {
  static CResMgr mgr;
  static const bool registered = (RegisterResourceTypes(mgr), true);
  (void)registered;
  return mgr;
}

CResMgr::~CResMgr() = default;

void CResMgr::RegisterType(const char* extension, const char* folder, CRes* prototype) {
  std::lock_guard lock(m_lock);
  auto known = m_extensions.find(extension ? extension : "");
  if (known != m_extensions.end()) {
    // A kind registered again (a test's stand-in) takes the new prototype;
    // objects made by the old one go.
    Kind& kind = m_kinds[static_cast<size_t>(known->second)];
    if (!kind.cache.empty()) m_frees.fetch_add(1, std::memory_order_release);
    kind.cache.clear();
    kind.missing.clear();
    kind.aliasOf.clear();
    kind.folder = folder ? folder : "";
    kind.prototype.reset(prototype);
    return;
  }
  int index = static_cast<int>(m_kinds.size());
  Kind kind;
  kind.folder = folder ? folder : "";
  kind.prototype.reset(prototype);
  m_kinds.push_back(std::move(kind));
  m_extensions.emplace(extension ? extension : "", index);
}

bool CResMgr::ComposePath(std::string_view name, const Kind& kind, char (&out)[NameKey::kNameSize]) {
  std::string_view folder = kind.folder;
  bool prefixed = name.compare(0, folder.size(), folder) == 0;
  size_t total = prefixed ? name.size() : folder.size() + name.size();
  if (total > NameKey::kNameSize - 1) return false;
  size_t at = 0;
  if (!prefixed) {
    std::memcpy(out, folder.data(), folder.size());
    at = folder.size();
  }
  std::memcpy(out + at, name.data(), name.size());
  out[total] = 0;
  return true;
}

CResMgr::Kind* CResMgr::KindOf(std::string_view lowerName, int* index) {
  size_t dot = lowerName.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  auto ext = m_extensions.find(lowerName.substr(dot + 1));
  if (ext == m_extensions.end()) return nullptr;
  *index = ext->second;
  return &m_kinds[static_cast<size_t>(ext->second)];
}

CRes* CResMgr::Adopt(Kind& kind, int index, ResPtr res, const NameKey& key) {
  res->m_nameKey = key;
  res->m_typeIndex = index;
  res->m_lastUseTime = plat::TimeMs();
  CRes* borrowed = res.get();
  kind.cache.emplace(key, std::move(res));
  kind.missing.erase(key);
  return borrowed;
}

bool CResMgr::Resolve(const char* name, Lookup& out) {
  if (!name || !LowerName(name, out.lower)) return false;
  out.kind = KindOf(out.lower, &out.index);
  return out.kind && ComposePath(out.lower, *out.kind, out.path);
}

CRes* CResMgr::Touch(Kind& kind, const NameKey& key) {
  auto hit = kind.cache.find(key);
  if (hit == kind.cache.end()) return nullptr;
  hit->second->m_lastUseTime = plat::TimeMs();
  return hit->second.get();
}

CRes* CResMgr::Get(const char* name) {
  std::lock_guard lock(m_lock);
  Lookup at;
  if (!Resolve(name, at)) return nullptr;
  NameKey key(at.path);
  if (CRes* hit = Touch(*at.kind, key)) return hit;
  // A name that loaded through its alias finds the alias's object.
  auto redirect = at.kind->aliasOf.find(key);
  if (redirect != at.kind->aliasOf.end()) {
    if (CRes* hit = Touch(*at.kind, redirect->second)) return hit;
  }
  auto missing = at.kind->missing.find(key);
  if (missing != at.kind->missing.end() && StillMissing(missing->second, at.path)) return nullptr;
  return LoadNew(*at.kind, at.index, at.lower, key);
}

bool CResMgr::StillMissing(Miss& miss, const char* path) {
  // A name that failed is read again once the program has written a file, or once a file that was not
  // there has come (another program may put it there). The disk is searched for such a file at most once
  // a second: the search lists folders, and an actor whose sprites are missing asks for them at every
  // change of its look. A file that is there but unreadable is not read again every frame.
  if (miss.writes != GetFileWriteCount()) return false;
  if (!miss.absent) return true;
  const uint32_t now = plat::TimeMs();
  if (now - miss.checkedAt < kMissingRecheckMs) return true;
  miss.checkedAt = now;
  return !FileExists(path);
}

CRes* CResMgr::LoadNew(Kind& kind, int index, const char* lowerName, const NameKey& key) {
  if (!kind.prototype) return nullptr;  // a kind this build does not read
  ResPtr res(kind.prototype->Clone());
  if (!res) return nullptr;
  if (res->Load(key.name)) return Adopt(kind, index, std::move(res), key);

  std::string alias = GetAlias(lowerName);
  char aliasPath[NameKey::kNameSize];
  if (alias != lowerName && alias.size() <= kMaxNameLength && ComposePath(alias, kind, aliasPath)) {
    NameKey aliasKey(aliasPath);
    if (CRes* hit = Touch(kind, aliasKey)) {
      kind.aliasOf.insert_or_assign(key, aliasKey);
      return hit;
    }
    // A fresh object: the failed load may have left this one half built.
    res.reset(kind.prototype->Clone());
    if (!res) return nullptr;
    if (res->Load(aliasPath)) {
      kind.aliasOf.insert_or_assign(key, aliasKey);
      return Adopt(kind, index, std::move(res), aliasKey);
    }
  }
  // A server may ask for ever new names (sound names of its choice): the names kept are bounded. A full list
  // of failed names starts afresh (each is searched for once more); the reported names stop growing.
  if (kind.missing.size() >= ServerCap(kMaxMissingKept)) kind.missing.clear();
  kind.missing.insert_or_assign(key, Miss{GetFileWriteCount(), !FileExists(key.name), plat::TimeMs()});
  if (res->OnLoadError(lowerName) && m_reported.size() < ServerCap(kMaxMissingKept) &&
      m_reported.insert(lowerName).second)
    m_missingReported.emplace_back(lowerName);
  return nullptr;
}

bool CResMgr::Exists(const char* name) {
  std::lock_guard lock(m_lock);
  Lookup at;
  if (!Resolve(name, at)) return false;
  return Touch(*at.kind, NameKey(at.path)) || FileExists(at.path);
}

void CResMgr::Release(CRes* res) {
  if (!res) return;
  std::lock_guard lock(m_lock);
  if (res->m_typeIndex < 0 || static_cast<size_t>(res->m_typeIndex) >= m_kinds.size()) return;
  auto& cache = m_kinds[static_cast<size_t>(res->m_typeIndex)].cache;
  auto it = cache.find(res->m_nameKey);
  if (it == cache.end() || it->second.get() != res) return;
  ResPtr gone = std::move(it->second);
  cache.erase(it);
  m_frees.fetch_add(1, std::memory_order_release);
}

void CResMgr::UnloadWhere(Kind& kind, const std::function<bool(const CRes&)>& qualifies) {
  for (auto it = kind.cache.begin(); it != kind.cache.end();) {
    if (qualifies(*it->second)) {
      // The entry leaves the cache before the object goes: freeing it may
      // release other objects.
      ResPtr gone = std::move(it->second);
      it = kind.cache.erase(it);
      m_frees.fetch_add(1, std::memory_order_release);
    } else {
      ++it;
    }
  }
  kind.missing.clear();
}

void CResMgr::UnloadIdle() {
  std::lock_guard lock(m_lock);
  uint32_t now = plat::TimeMs();
  // Unsigned age, so a clock that has just started or wrapped does not make
  // every object look idle.
  for (Kind& kind : m_kinds)
    UnloadWhere(kind,
                [now](const CRes& r) { return r.m_lockCount == 0 && now - r.m_lastUseTime > kIdleUnloadMs; });
}

void CResMgr::UnloadUnlocked() {
  std::lock_guard lock(m_lock);
  for (Kind& kind : m_kinds) UnloadWhere(kind, [](const CRes& r) { return r.m_lockCount == 0; });
}

void CResMgr::UnloadType(const char* extension) {
  std::lock_guard lock(m_lock);
  auto ext = m_extensions.find(std::string_view(extension ? extension : ""));
  if (ext == m_extensions.end()) return;
  UnloadWhere(m_kinds[static_cast<size_t>(ext->second)], [](const CRes& r) { return r.m_lockCount == 0; });
}

void CResMgr::UnloadAll() {
  std::lock_guard lock(m_lock);
  for (Kind& kind : m_kinds) {
    UnloadWhere(kind, [](const CRes&) { return true; });
    kind.aliasOf.clear();
  }
}

void CResMgr::LoadNameTable(const char* tableName) {
  std::lock_guard lock(m_lock);
  m_aliases.clear();
  CFile file;
  if (!file.Open(tableName ? tableName : "ResNameTable.txt", 0)) return;
  std::string text(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
  file.Close();
  std::string pending;
  bool havePending = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      start = i + 1;
    } else if (c == '#') {
      // Tokens end at "#"; a token cut by a line end keeps only its last line.
      std::string token = text.substr(start, i - start);
      token.resize(strnlen(token.c_str(), token.size()));  // a zero byte ends a text
      if (!havePending || pending.empty()) {
        pending = std::move(token);
        havePending = !pending.empty();
      } else {
        m_aliases.emplace(pending, std::move(token));
        pending.clear();
        havePending = false;
      }
      start = i + 1;
    }
  }
}

std::vector<std::string> CResMgr::GetMissingReported() const {
  std::lock_guard lock(m_lock);
  return m_missingReported;
}

void CResMgr::ForgetReported() {
  std::lock_guard lock(m_lock);
  m_reported.clear();
  m_missingReported.clear();
}

CResMgr::CacheSizes CResMgr::GetCacheSizes() const {
  std::lock_guard lock(m_lock);
  CacheSizes sizes;
  for (const Kind& kind : m_kinds) {
    sizes.loaded += kind.cache.size();
    sizes.aliases += kind.aliasOf.size();
    sizes.missing = std::max(sizes.missing, kind.missing.size());
  }
  sizes.reported = m_reported.size();
  return sizes;
}

std::string CResMgr::GetAlias(const std::string& name) const {
  std::lock_guard lock(m_lock);
  auto it = m_aliases.find(name);
  if (it != m_aliases.end()) return it->second;
  size_t at = name.rfind('@');
  if (at != std::string::npos && at >= 4) {
    std::string shortened = name;
    shortened.erase(at - 4, 3);
    it = m_aliases.find(shortened);
    if (it != m_aliases.end()) return it->second;
  }
  return name;
}
