// File manager and file object: data files read whole from archives or the disk.
#include "res/File.h"

#include <cstring>
#include <vector>

#include "platform/HostPath.h"

CFileMgr g_fileMgr;

CFile::~CFile() { Close(); }

std::string MakeDataPath(std::string_view name) {
  std::string out = "data\\";
  out += name;
  size_t colon = out.find(':');
  if (colon != std::string::npos && colon > 0) out = out.substr(colon - 1);
  size_t dbl;
  while ((dbl = out.find("//")) != std::string::npos) out.erase(dbl, 1);
  return out;
}

bool CFile::Open(const char* name, int mode) {
  Close();
  if (!name) return false;
  if (mode != 0) return false;  // writing comes with the file manager proper
  std::string path = MakeDataPath(name);
  if (path.size() > 127) return false;
  std::memcpy(m_name, path.c_str(), path.size() + 1);
  m_cursor = 0;
  uint32_t size = 0;
  uint8_t* image = g_fileMgr.LoadFromArchives(path.c_str(), &size);
  if (!image) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadHostFile(path, bytes) || bytes.empty()) return false;
    size = static_cast<uint32_t>(bytes.size());
    image = new uint8_t[size + 8]();
    std::memcpy(image, bytes.data(), size);
  }
  m_image = image;
  m_size = size;
  return true;
}

bool CFile::Read(void* buffer, uint32_t count) {
  if (!m_image) return false;
  if (static_cast<uint64_t>(m_cursor) + count > m_size) return false;
  std::memcpy(buffer, m_image + m_cursor, count);
  m_cursor += count;
  return true;
}

bool CFile::Write(const void*, uint32_t) { return false; }

bool CFile::Seek(int32_t offset, int origin) {
  if (!m_image) return false;
  uint32_t base = origin == 0 ? 0 : origin == 1 ? m_cursor : m_size;
  uint32_t pos = base + static_cast<uint32_t>(offset);
  if (pos > m_size) {
    m_cursor = m_size;
    return false;
  }
  m_cursor = pos;
  return true;
}

bool CFile::Close() {
  delete[] m_image;
  m_image = nullptr;
  m_size = 0;
  m_cursor = 0;
  m_name[0] = 0;
  return true;
}

bool FileExists(const char* name) { return name && plat::HostFileExists(MakeDataPath(name)); }

bool CFileMgr::AddArchive(const char*) { return false; }

uint8_t* CFileMgr::LoadFromArchives(const char*, uint32_t*) { return nullptr; }
