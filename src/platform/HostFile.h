// Host files opened for writing (and reading back) by the program.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// A read-write host file handle. Move-only; closed with the object.
class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // Creates (or truncates) the file at a host path for reading and writing.
  bool Create(const std::string& hostPath);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  bool Write(const void* data, uint32_t count);
  bool Read(void* data, uint32_t count);
  // Origin 0 start, 1 current position, 2 end.
  bool Seek(int64_t offset, int origin);
  uint64_t GetSize() const;

 private:
  int m_fd = -1;
};

}  // namespace plat
