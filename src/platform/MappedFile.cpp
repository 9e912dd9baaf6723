// Read-only host files reached through memory-mapped views or plain reads.
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plat {

MappedFile::~MappedFile() { Close(); }

// The source is left closed and without a view, so its destructor releases nothing. A pointer it
// got from MapView stays valid and now belongs to this object.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_size(std::exchange(other.m_size, 0)),
      m_view(std::exchange(other.m_view, nullptr)),
      m_viewLength(std::exchange(other.m_viewLength, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this test, moving an object to itself would close its own file.
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_size = std::exchange(other.m_size, 0);
    m_view = std::exchange(other.m_view, nullptr);
    m_viewLength = std::exchange(other.m_viewLength, 0);
  }
  return *this;
}

bool MappedFile::Open(const std::string& hostPath) {
  // The old file is closed first, so a failed Open leaves the object closed and not on its former
  // file.
  Close();
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Folders, pipes and devices are refused. The size is the one at opening; later growth is not
  // seen.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_size = static_cast<uint64_t>(st.st_size);
  return true;
}

void MappedFile::Close() {
  UnmapView();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
}

const uint8_t* MappedFile::MapView(uint64_t start, size_t length) {
  // An object holds one view at a time. The pointer from the call before is dead from here on,
  // even if this call fails.
  UnmapView();
  if (m_fd < 0 || length == 0 || start % Granularity() != 0) return nullptr;
  // Compared by subtraction because start + length could overflow. In a file of 10000 bytes, a
  // start of 8192 allows a length of up to 1808.
  if (start > m_size || length > m_size - start) return nullptr;
  void* p = mmap(nullptr, length, PROT_READ, MAP_SHARED, m_fd, static_cast<off_t>(start));
  if (p == MAP_FAILED) return nullptr;
  m_view = p;
  m_viewLength = length;
  return static_cast<const uint8_t*>(p);
}

void MappedFile::UnmapView() {
  if (m_view) munmap(m_view, m_viewLength);
  m_view = nullptr;
  m_viewLength = 0;
}

bool MappedFile::ReadAt(uint64_t position, size_t length, uint8_t* out) const {
  if (m_fd < 0) return false;
  size_t done = 0;
  while (done < length) {
    // pread leaves the descriptor's position alone, so calls do not disturb each other. It may
    // return fewer bytes than asked, hence the loop.
    ssize_t n = pread(m_fd, out + done, length - done, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before length bytes; out may then be partly filled.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// mmap takes only offsets that are multiples of the page size, so MapView's start must be one too.
// With 4096, a caller wanting byte 5000 maps from 4096 and skips 904 bytes.
uint64_t MappedFile::Granularity() {
  static const uint64_t page = [] {
    long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<uint64_t>(p) : uint64_t{4096};
  }();
  return page;
}

}  // namespace plat
