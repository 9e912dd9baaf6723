// One running copy per user: a lock file held for the life of the process.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of that name without waiting; false when another
  // process (or another InstanceLock) holds it or the file cannot be made.
  bool Acquire(std::string_view name);
  void Release();
  bool Held() const { return m_fd >= 0; }
  const std::string& FilePath() const { return m_path; }

 private:
  int m_fd = -1;
  std::string m_path;
};

// The lock file of a name: "$XDG_RUNTIME_DIR/quelmora-<name>.lock" with
// every byte outside [A-Za-z0-9._-] replaced by '_' ("/tmp" and the user id
// when the runtime folder is not set).
std::string InstanceLockPath(std::string_view name);

}  // namespace plat
