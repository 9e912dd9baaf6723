// Read-only host files reached through memory-mapped views or plain reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// A file opened for reading with at most one mapped view at a time. Move-only;
// the descriptor and the view are released with the object.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens an existing host file (a host path, not a program path).
  bool Open(const std::string& hostPath);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  uint64_t GetSize() const { return m_size; }

  // Maps [start, start + length) read-only, replacing the previous view.
  // start must be a multiple of the granularity. Null on failure.
  const uint8_t* MapView(uint64_t start, size_t length);
  void UnmapView();

  // Reads exactly length bytes at position; false on a short read or error.
  bool ReadAt(uint64_t position, size_t length, uint8_t* out) const;

  // The alignment every view start must keep (the page size).
  static uint64_t Granularity();

 private:
  int m_fd = -1;
  uint64_t m_size = 0;
  void* m_view = nullptr;
  size_t m_viewLength = 0;
};

}  // namespace plat
