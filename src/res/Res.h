// Resource base and resource manager: data files as cached, typed objects.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "res/NameKey.h"

class CRes {
 public:
  CRes() = default;
  virtual ~CRes() = default;
  CRes(const CRes&) = delete;
  CRes& operator=(const CRes&) = delete;

  // Builds the resource from an image already in memory; only images do.
  virtual bool LoadFromBuffer(const char* fileName, const uint8_t* data, uint32_t size) { return false; }
  virtual CRes* Clone() const = 0;
  virtual bool Load(const char* path) = 0;
  virtual void Reset() {}
  // Reports a name that cannot be loaded.
  virtual void OnLoadError(const char* name);

  int Lock() { return ++m_lockCount; }
  void Unlock();
  const char* GetName() const { return m_nameKey.name; }
  int GetLockCount() const { return m_lockCount; }
  uint32_t GetLastUseTime() const { return m_lastUseTime; }
  int GetTypeIndex() const { return m_typeIndex; }

 private:
  friend class CResMgr;
  int m_lockCount = 0;
  uint32_t m_lastUseTime = 0;
  int m_typeIndex = -1;
  NameKey m_nameKey;
};

class CResMgr {
 public:
  static CResMgr& GetInstance();

  // The texts are static and not copied. Called by each kind's prototype.
  void RegisterType(const char* extension, const char* folder, CRes* prototype);
  CRes* Get(const char* name);
  bool Exists(const char* name);
  void Release(CRes* res);
  void UnloadIdle();
  void UnloadUnlocked();
  void UnloadType(const char* extension);
  void UnloadAll();
  void LoadNameTable(const char* tableName);
  std::string GetAlias(const std::string& name) const;
  // The re-entrant lock of every cache operation; the texture manager shares it.
  std::recursive_mutex& GetLock() const { return m_lock; }

 private:
  CResMgr() = default;
  struct Kind {
    const char* folder;
    CRes* prototype;
    std::map<NameKey, CRes*> cache;
  };
  std::string ComposePath(const std::string& lowerName, const Kind& kind) const;

  std::map<std::string, int> m_extensions;
  std::vector<Kind> m_kinds;
  std::map<std::string, std::string> m_aliases;
  mutable std::recursive_mutex m_lock;
};

// Registers a resource kind during static initialisation.
template <class T>
struct ResRegistration {
  ResRegistration(const char* extension, const char* folder) {
    CResMgr::GetInstance().RegisterType(extension, folder, new T());
  }
};
