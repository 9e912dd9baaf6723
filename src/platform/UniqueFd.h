// A file descriptor that is closed when its owner goes out of scope.
#pragma once

#include <unistd.h>

namespace plat {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : m_fd(fd) {}
  ~UniqueFd() {
    if (m_fd >= 0) close(m_fd);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace plat
