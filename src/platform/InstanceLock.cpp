// One running copy per user: a lock file held for the life of the process.
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

std::string InstanceLockPath(std::string_view name) {
  std::string safe;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    safe += ok ? c : '_';
  }
  if (safe.empty()) safe = "_";
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run && *run == '/') return std::string(run) + "/quelmora-" + safe + ".lock";
  return "/tmp/quelmora-" + std::to_string(getuid()) + "-" + safe + ".lock";
}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(std::string_view name) {
  Release();
  m_path = InstanceLockPath(name);
  // No symlinks: in a shared folder someone else could point it elsewhere.
  int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void InstanceLock::Release() {
  if (m_fd >= 0) {
    close(m_fd);  // closing drops the lock
    m_fd = -1;
  }
}

}  // namespace plat
