// File manager and file object: data files read whole from archives or the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CMappedFile;
namespace plat {
class HostFile;
}

// A file opened for reading (a whole-file image in memory) or for writing.
class CFile {
 public:
  static constexpr size_t kMaxPath = 127;

  CFile();
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Mode 0 reads (name relative to the data folder); a mode with bit 0 set
  // writes (name as passed); any other mode fails. Paths longer than 127
  // bytes (the "data\" prefix included when reading) are refused.
  bool Open(const char* name, int mode);
  bool Read(void* buffer, uint32_t count);
  bool Write(const void* buffer, uint32_t count);
  // Origin 0 start, 1 cursor, 2 end.
  bool Seek(int32_t offset, int origin);
  bool Close();

  // The image of a file opened for reading: size bytes plus 8 zero bytes.
  const uint8_t* GetBuffer() const { return m_image.get(); }
  uint32_t GetLength() const { return m_size; }
  uint32_t GetCursor() const { return m_cursor; }
  const char* GetName() const { return m_name; }

 private:
  std::unique_ptr<plat::HostFile> m_handle;
  std::unique_ptr<uint8_t[]> m_image;
  uint32_t m_cursor = 0;
  uint32_t m_size = 0;
  char m_name[128] = {};
};

// Builds the "data\" path of a name.
std::string MakeDataPath(std::string_view name);

// Whether a data file exists, in an archive or on the disk.
bool FileExists(const char* name);

// Counts the files the program has opened for writing, so caches that
// remember missing files know when to look again.
uint32_t GetFileWriteCount();

class CFileMgr {
 public:
  CFileMgr();
  ~CFileMgr();
  CFileMgr(const CFileMgr&) = delete;
  CFileMgr& operator=(const CFileMgr&) = delete;

  // Opens an archive (a program path) and appends it to the list; it stays
  // there, empty, when it cannot be read. False in that case.
  bool AddArchive(const char* fileName);
  // Drops every archive (program exit; tests).
  void RemoveAllArchives();
  size_t GetArchiveCount() const;
  // The entry of the first archive that holds the path, as a new image of
  // size + 8 bytes (the 8 zero), or null.
  std::unique_ptr<uint8_t[]> LoadFromArchives(const char* path, uint32_t* outSize);
  // Whether an archive holds the path.
  bool IsInArchives(const char* path) const;
  void SetReadFolder(bool on) { m_readFolder = on; }
  bool GetReadFolder() const { return m_readFolder; }

 private:
  struct Source {
    std::unique_ptr<CMappedFile> file;
    std::unique_ptr<CArchive> archive;
  };
  std::vector<Source> m_archives;
  bool m_readFolder = false;
  // Archive reads share each archive's window and scratch buffer.
  mutable std::mutex m_lock;
};

extern CFileMgr g_fileMgr;
