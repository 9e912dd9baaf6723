// Resource base and resource manager: data files as cached, typed objects.
#pragma once

#include "res/NameKey.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
  // Frees what the object loaded; called just before the manager deletes it.
  virtual void Reset() {}
  // Reports a name that cannot be loaded (its box once in the run, later only traced); false for a kind
  // whose files may be missing (nothing is said).
  virtual bool OnLoadError(const char* name);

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

// Frees what a cached object loaded, then the object: the cache's deleter.
struct ResDeleter {
  void operator()(CRes* res) const {
    res->Reset();
    delete res;
  }
};
using ResPtr = std::unique_ptr<CRes, ResDeleter>;

class CResMgr {
 public:
  static constexpr uint32_t kIdleUnloadMs = 15000;
  // How often the disk is searched again for a file that was not there (a map change forgets sooner).
  static constexpr uint32_t kMissingRecheckMs = 1000;
  static constexpr size_t kMaxNameLength = 127;
  // The most failed names a kind remembers, and the most names the manager lists as reported.
  static constexpr size_t kMaxMissingKept = 1024;

  static CResMgr& GetInstance();
  ~CResMgr();
  CResMgr(const CResMgr&) = delete;
  CResMgr& operator=(const CResMgr&) = delete;

  // The texts are static and not copied; the manager owns the prototype.
  // RegisterResourceTypes calls it for every kind when the manager is first
  // used; a test may register a stand-in later (the kind's cache empties).
  void RegisterType(const char* extension, const char* folder, CRes* prototype);
  // The cached object of the name (relative to the data folder, with or
  // without the kind's folder, any letter case), loading it on a miss; null
  // when it cannot be loaded. A name that failed is reported once and not
  // read again until the program writes a file or the file appears (looked
  // for at most once a second, and at once after an unload: a map change).
  CRes* Get(const char* name);
  bool Exists(const char* name);
  void Release(CRes* res);
  // Unlocked objects not used for more than 15000 ms of the process clock.
  void UnloadIdle();
  void UnloadUnlocked();
  void UnloadType(const char* extension);
  void UnloadAll();
  void LoadNameTable(const char* tableName);
  std::string GetAlias(const std::string& name) const;
  // The names reported missing so far (the first kMaxMissingKept), each once, in the order they were asked
  // for.
  std::vector<std::string> GetMissingReported() const;
  // Forgets the names reported so far, as at the start of the run (for fuzz targets, whose inputs each stand
  // for a run of their own).
  void ForgetReported();
  // How many names the caches hold: the objects loaded and the names they were asked for under another
  // name, over every kind; the failed names of the kind that keeps most; the names reported missing (for
  // fuzz targets, which check that none grows with the names a server sends).
  struct CacheSizes {
    size_t loaded = 0, aliases = 0, missing = 0, reported = 0;
  };
  CacheSizes GetCacheSizes() const;
  // How many times cached objects were freed so far: a pointer from Get stays valid while it is unchanged
  // (a caller that keeps one between frames checks it instead of asking again by name).
  uint64_t GetFreeCount() const { return m_frees.load(std::memory_order_acquire); }
  // The re-entrant lock of every cache operation; the texture manager shares it.
  std::recursive_mutex& GetLock() const { return m_lock; }

 private:
  CResMgr() = default;
  // A name that failed to load.
  struct Miss {
    uint32_t writes;     // the file write count at the failure
    bool absent;         // no file of the name was there
    uint32_t checkedAt;  // when the disk was last searched for it
  };
  struct Kind {
    const char* folder;
    std::unique_ptr<CRes> prototype;
    std::map<NameKey, ResPtr> cache;
    std::map<NameKey, NameKey> aliasOf;  // requested path -> alias path
    std::map<NameKey, Miss> missing;     // path -> how it failed
  };
  // True while a name that failed should not be read again.
  static bool StillMissing(Miss& miss, const char* path);
  // folder + name unless the name starts with the folder; false when too long.
  static bool ComposePath(std::string_view name, const Kind& kind, char (&out)[NameKey::kNameSize]);
  Kind* KindOf(std::string_view lowerName, int* index);
  // A name resolved to its kind and cache key; the caller holds the lock.
  struct Lookup {
    Kind* kind = nullptr;
    int index = -1;
    char lower[kMaxNameLength + 1];
    char path[NameKey::kNameSize];
  };
  bool Resolve(const char* name, Lookup& out);
  // The cached object of the key, its use time renewed; null on a miss.
  CRes* Touch(Kind& kind, const NameKey& key);
  CRes* LoadNew(Kind& kind, int index, const char* lowerName, const NameKey& key);
  CRes* Adopt(Kind& kind, int index, ResPtr res, const NameKey& key);
  void UnloadWhere(Kind& kind, const std::function<bool(const CRes&)>& qualifies);

  std::map<std::string, int, std::less<>> m_extensions;
  std::vector<Kind> m_kinds;
  std::map<std::string, std::string> m_aliases;
  std::set<std::string> m_reported;
  std::vector<std::string> m_missingReported;
  mutable std::recursive_mutex m_lock;
  std::atomic<uint64_t> m_frees{0};
};

// Registers every resource kind in its fixed order: the order gives each
// kind its type index. Kinds this build cannot read are registered without
// a prototype, so names of theirs are known but never loaded.
void RegisterResourceTypes(CResMgr& mgr);
