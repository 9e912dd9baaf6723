// Host files opened for writing (and reading back) by the program.
#include "platform/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plat {

// Holds one POSIX descriptor, with -1 standing for closed. Create first closes whatever was open,
// a move hands the descriptor over and leaves -1 behind, and the other operations fail, or report
// size 0, while it is -1. Write and Read share one file position, so reading back what was just
// written needs a Seek first.
HostFile::~HostFile() { Close(); }

HostFile::HostFile(HostFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  // Without this test a self-move would close the descriptor it should keep.
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

bool HostFile::Create(const std::string& hostPath) {
  Close();
  m_fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return m_fd >= 0;
}

void HostFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool HostFile::Write(const void* data, uint32_t count) {
  if (m_fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  // One call may take fewer bytes than asked: if 4096 of 10000 go out, the next starts at p + 4096
  // with 5904 left.
  while (done < count) {
    ssize_t n = ::write(m_fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool HostFile::Read(void* data, uint32_t count) {
  if (m_fd < 0) return false;
  char* p = static_cast<char*>(data);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file: a file too short gives false, with the bytes before the end already in
    // data.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool HostFile::Seek(int64_t offset, int origin) {
  if (m_fd < 0) return false;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  return lseek(m_fd, static_cast<off_t>(offset), whence) >= 0;
}

uint64_t HostFile::GetSize() const {
  struct stat st;
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

}  // namespace plat
