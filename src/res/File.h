// File manager and file object: data files read whole from archives or the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A file opened for reading (a whole-file image in memory) or for writing.
class CFile {
 public:
  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Mode 0 reads (name relative to the data folder); a mode with bit 0 set
  // writes (name as passed); any other mode fails.
  bool Open(const char* name, int mode);
  bool Read(void* buffer, uint32_t count);
  bool Write(const void* buffer, uint32_t count);
  // Origin 0 start, 1 cursor, 2 end.
  bool Seek(int32_t offset, int origin);
  bool Close();

  // The image of a file opened for reading: size bytes plus 8 zero bytes.
  const uint8_t* GetBuffer() const { return m_image; }
  uint32_t GetLength() const { return m_size; }
  uint32_t GetCursor() const { return m_cursor; }
  const char* GetName() const { return m_name; }

 private:
  int m_handle = -1;
  uint8_t* m_image = nullptr;
  uint32_t m_cursor = 0;
  uint32_t m_size = 0;
  char m_name[128] = {};
};

// Builds the "data\" path of a name.
std::string MakeDataPath(std::string_view name);

// Whether a data file exists, in an archive or on the disk.
bool FileExists(const char* name);

class CFileMgr {
 public:
  bool AddArchive(const char* fileName);
  // The entry of the first archive that holds the path, as a new image of
  // size + 8 bytes (the 8 zero), or null. The caller frees it with delete[].
  uint8_t* LoadFromArchives(const char* path, uint32_t* outSize);
  void SetReadFolder(bool on) { m_readFolder = on; }
  bool GetReadFolder() const { return m_readFolder; }

 private:
  bool m_readFolder = false;
};

extern CFileMgr g_fileMgr;
