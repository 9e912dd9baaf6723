// Resource base and resource manager: data files as cached, typed objects.
#include "res/Res.h"

#include <cstdio>

#include "app/ErrorMsg.h"
#include "platform/Clock.h"
#include "res/File.h"

namespace {
constexpr uint32_t kIdleUnloadMs = 15000;

std::string Lower(const char* s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}
}  // namespace

void CRes::OnLoadError(const char* name) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "ResourceError : Can't find file %s\n", name);
  ErrorMsg(buf);
}

void CRes::Unlock() {
  m_lastUseTime = plat::TimeMs();
  --m_lockCount;
}

CResMgr& CResMgr::GetInstance() {
  static CResMgr mgr;
  return mgr;
}

void CResMgr::RegisterType(const char* extension, const char* folder, CRes* prototype) {
  std::lock_guard lock(m_lock);
  int index = static_cast<int>(m_kinds.size());
  m_kinds.push_back(Kind{folder, prototype, {}});
  m_extensions.emplace(extension, index);
}

std::string CResMgr::ComposePath(const std::string& lowerName, const Kind& kind) const {
  std::string folder = kind.folder ? kind.folder : "";
  if (lowerName.compare(0, folder.size(), folder) == 0) return lowerName;
  return folder + lowerName;
}

CRes* CResMgr::Get(const char* name) {
  if (!name) return nullptr;
  std::lock_guard lock(m_lock);
  std::string lower = Lower(name);
  size_t dot = lower.rfind('.');
  if (dot == std::string::npos) return nullptr;
  auto ext = m_extensions.find(lower.substr(dot + 1));
  if (ext == m_extensions.end()) return nullptr;
  Kind& kind = m_kinds[static_cast<size_t>(ext->second)];
  std::string path = ComposePath(lower, kind);
  NameKey key(path);
  auto hit = kind.cache.find(key);
  if (hit != kind.cache.end()) {
    hit->second->m_lastUseTime = plat::TimeMs();
    return hit->second;
  }
  CRes* res = kind.prototype->Clone();
  if (!res) return nullptr;
  if (!res->Load(path.c_str())) {
    res->OnLoadError(path.c_str());
    delete res;
    return nullptr;
  }
  res->m_typeIndex = ext->second;
  res->m_nameKey = key;
  res->m_lastUseTime = plat::TimeMs();
  kind.cache.emplace(key, res);
  return res;
}

bool CResMgr::Exists(const char* name) {
  if (!name) return false;
  std::lock_guard lock(m_lock);
  std::string lower = Lower(name);
  size_t dot = lower.rfind('.');
  if (dot != std::string::npos) {
    auto ext = m_extensions.find(lower.substr(dot + 1));
    if (ext != m_extensions.end()) {
      Kind& kind = m_kinds[static_cast<size_t>(ext->second)];
      std::string path = ComposePath(lower, kind);
      auto hit = kind.cache.find(NameKey(path));
      if (hit != kind.cache.end()) {
        hit->second->m_lastUseTime = plat::TimeMs();
        return true;
      }
      return FileExists(path.c_str());
    }
  }
  return FileExists(name);
}

void CResMgr::Release(CRes* res) {
  if (!res) return;
  std::lock_guard lock(m_lock);
  if (res->m_typeIndex < 0 || static_cast<size_t>(res->m_typeIndex) >= m_kinds.size()) return;
  auto& cache = m_kinds[static_cast<size_t>(res->m_typeIndex)].cache;
  auto it = cache.find(res->m_nameKey);
  if (it == cache.end() || it->second != res) return;
  res->Reset();
  delete res;
  cache.erase(it);
}

void CResMgr::UnloadIdle() {
  std::lock_guard lock(m_lock);
  uint32_t now = plat::TimeMs();
  for (auto& kind : m_kinds) {
    for (auto it = kind.cache.begin(); it != kind.cache.end();) {
      if (it->second->m_lockCount == 0 && now - it->second->m_lastUseTime > kIdleUnloadMs) {
        it->second->Reset();
        delete it->second;
        it = kind.cache.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void CResMgr::UnloadUnlocked() {
  std::lock_guard lock(m_lock);
  for (auto& kind : m_kinds) {
    for (auto it = kind.cache.begin(); it != kind.cache.end();) {
      if (it->second->m_lockCount == 0) {
        it->second->Reset();
        delete it->second;
        it = kind.cache.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void CResMgr::UnloadType(const char* extension) {
  std::lock_guard lock(m_lock);
  auto ext = m_extensions.find(extension ? extension : "");
  if (ext == m_extensions.end()) return;
  auto& cache = m_kinds[static_cast<size_t>(ext->second)].cache;
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second->m_lockCount == 0) {
      it->second->Reset();
      delete it->second;
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

void CResMgr::UnloadAll() {
  std::lock_guard lock(m_lock);
  for (auto& kind : m_kinds) {
    for (auto& [key, res] : kind.cache) {
      res->Reset();
      delete res;
    }
    kind.cache.clear();
  }
}

void CResMgr::LoadNameTable(const char*) { m_aliases.clear(); }

std::string CResMgr::GetAlias(const std::string& name) const {
  std::lock_guard lock(m_lock);
  auto it = m_aliases.find(name);
  return it == m_aliases.end() ? name : it->second;
}
