// File manager and file object: data files read whole from archives or the disk.
#include "res/File.h"

#include "app/ErrorMsg.h"
#include "platform/HostFile.h"
#include "platform/HostPath.h"
#include "platform/Log.h"
#include "platform/Unprobed.h"
#include "res/Archive.h"
#include "res/NameKey.h"
#include "res/PresenceCache.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Finds data files by name and hands each one over as a whole image in memory. CFile::Open turns
// the name into a "data\" path and asks the archives, in the order they were added, and the disk,
// with the read-folder switch deciding which goes first. Read and Seek then move a cursor over
// that image, while writing goes straight to a host file under the name as passed. The manager's
// lock guards the archive list, and a shared counter rises when a file is opened for writing, when
// it is closed again and when an archive is added.
CFileMgr g_fileMgr;

namespace {
// Atomic because files raise it on opening and closing without holding the manager's lock.
std::atomic<uint32_t> g_fileWriteCount{0};
}

uint32_t GetFileWriteCount() { return g_fileWriteCount.load(); }

std::string MakeDataPath(std::string_view name) {
  std::string out = "data\\";
  out += name;
  size_t colon = out.find(':');
  // A name with a drive keeps its own root: in "data\C:\x.bmp" the colon is at 6, so the text from
  // 5 on, "C:\x.bmp", is what remains.
  if (colon != std::string::npos && colon > 0) out = out.substr(colon - 1);
  // One slash goes per round, so longer runs shrink too: "a///b" becomes "a//b", then "a/b".
  size_t dbl;
  while ((dbl = out.find("//")) != std::string::npos) out.erase(dbl, 1);
  return out;
}

CFile::CFile() = default;

CFile::~CFile() { Close(); }

bool CFile::Open(const char* name, int mode) {
  // The object can be reused: the old image or handle goes first, even if this open then fails, so
  // pointers from GetBuffer end here.
  Close();
  if (!name) return false;
  if (mode & 1) {
    size_t length = std::strlen(name);
    // Files written at the server's word (a guild's emblem) or at every line (a chat log) fail again and
    // again when their folder cannot be written: each name's box once in the run, a few a stay.
    if (length > kMaxPath) {
      ErrorMsgFew(std::string("write: ") + name, name);
      return false;
    }
    std::memcpy(m_name, name, length + 1);
    auto handle = std::make_unique<plat::HostFile>();
    if (!handle->Create(plat::HostPath(name))) {
      ErrorMsgFew(std::string("write: ") + name, name);
      m_name[0] = 0;
      return false;
    }
    m_size = static_cast<uint32_t>(handle->GetSize());
    m_handle = std::move(handle);
    g_fileWriteCount.fetch_add(1);
    return true;
  }
  if (mode != 0) return false;
  std::string path = MakeDataPath(name);
  if (path.size() > kMaxPath) return false;
  std::memcpy(m_name, path.c_str(), path.size() + 1);
  m_cursor = 0;
  uint32_t size = 0;
  std::unique_ptr<uint8_t[]> image;
  // Sets size as a side effect. An empty disk file counts as missing, so the search goes on or the
  // open fails.
  auto fromDisk = [&]() -> std::unique_ptr<uint8_t[]> {
    std::vector<uint8_t> bytes;
    if (!plat::ReadHostFile(path, bytes) || bytes.empty()) return nullptr;
    size = static_cast<uint32_t>(bytes.size());
    // make_unique clears the array, which gives the 8 zero bytes after the content that archive
    // images have as well.
    auto disk = std::make_unique<uint8_t[]>(bytes.size() + 8);
    std::memcpy(disk.get(), bytes.data(), bytes.size());
    return disk;
  };
  // A miss in the first place falls through to the second, so the switch changes which copy wins,
  // not where the search looks.
  if (g_fileMgr.GetReadFolder()) {
    image = fromDisk();
    if (!image) image = g_fileMgr.LoadFromArchives(path.c_str(), &size);
  } else {
    image = g_fileMgr.LoadFromArchives(path.c_str(), &size);
    if (!image) image = fromDisk();
  }
  if (!image) {
    m_name[0] = 0;
    return false;
  }
  m_image = std::move(image);
  m_size = size;
  return true;
}

bool CFile::Read(void* buffer, uint32_t count) {
  if (m_handle) return m_handle->Read(buffer, count);
  if (!m_image) return false;
  // Added in 64 bits: with the cursor at 10, a count of 4294967295 would wrap to 9 in 32 bits and
  // pass. A read that does not fit copies nothing and leaves the cursor alone.
  if (static_cast<uint64_t>(m_cursor) + count > m_size) return false;
  if (count == 0) return true;
  std::memcpy(buffer, m_image.get() + m_cursor, count);
  m_cursor += count;
  return true;
}

bool CFile::Write(const void* buffer, uint32_t count) { return m_handle && m_handle->Write(buffer, count); }

bool CFile::Seek(int32_t offset, int origin) {
  if (m_handle) {
    m_handle->Seek(offset, origin);
    return true;
  }
  if (!m_image) return false;
  uint32_t base = origin == 0 ? 0 : origin == 1 ? m_cursor : m_size;
  // A negative offset works through unsigned wrap-around: from 10, -4 gives 6. From the start, -5
  // gives 4294967291, which is refused when it is above the size, and the cursor then stands at
  // the end. Landing exactly on the end is allowed.
  uint32_t pos = base + static_cast<uint32_t>(offset);
  if (pos > m_size) {
    m_cursor = m_size;
    return false;
  }
  m_cursor = pos;
  return true;
}

bool CFile::Close() {
  if (m_handle) {
    m_handle.reset();
    // Raised a second time once the handle is gone, so that a count taken while the file was still
    // being written is out of date too.
    g_fileWriteCount.fetch_add(1);
  }
  m_image.reset();
  m_size = 0;
  m_cursor = 0;
  m_name[0] = 0;
  return true;
}

namespace {

// MakeDataPath into a buffer, without building a string: false when the path does not fit.
template <size_t N>
QEL_UNPROBED bool ComposeDataPath(const char* name, char (&out)[N], size_t& length) {
  // Has to produce the same path as MakeDataPath, because FileExists uses that one for names too
  // long for the buffer.
  static constexpr char kPrefix[] = "data\\";
  constexpr size_t kPrefixLength = sizeof kPrefix - 1;
  const size_t n = std::strlen(name);
  // Leaves room for the closing zero: with 512 bytes and a prefix of 5, the longest name is 506.
  if (n + kPrefixLength >= N) return false;
  std::memcpy(out, kPrefix, kPrefixLength);
  std::memcpy(out + kPrefixLength, name, n);
  size_t total = n + kPrefixLength;
  if (const void* colon = std::memchr(out + kPrefixLength, ':', n)) {
    // The search began after the prefix, so the colon is at 5 or later and the subtraction cannot
    // go below zero.
    const size_t from = static_cast<size_t>(static_cast<const char*>(colon) - out) - 1;
    std::memmove(out, out + from, total - from);
    total -= from;
  }
  // Compacts in place: kept never overtakes i, so no character is overwritten before it is read.
  size_t kept = 0;
  for (size_t i = 0; i < total; ++i)
    if (out[i] != '/' || kept == 0 || out[kept - 1] != '/') out[kept++] = out[i];
  out[kept] = 0;
  length = kept;
  return true;
}

}  // namespace

bool FileExists(const char* name) {
  if (!name) return false;
  char buffer[512];
  size_t length = 0;
  if (!ComposeDataPath(name, buffer, length)) {
    const std::string path = MakeDataPath(name);
    return g_fileMgr.IsInArchives(path.c_str()) || DiskFileExists(path);
  }
  return g_fileMgr.IsInArchives(buffer) || DiskFileExists(std::string_view(buffer, length));
}

CFileMgr::CFileMgr() = default;
CFileMgr::~CFileMgr() = default;

bool CFileMgr::AddArchive(const char* fileName) {
  if (!fileName) return false;
  Source source;
  // Both objects live on the heap, so the file's address given to the archive stays right when
  // source is moved into the list or the list grows.
  source.file = std::make_unique<CMappedFile>();
  source.archive = std::make_unique<CArchive>();
  source.file->Open(plat::HostPath(fileName));  // the magic decides below
  bool ok = source.archive->Open(source.file.get(), fileName);
  std::lock_guard lock(m_lock);
  m_archives.push_back(std::move(source));
  // Files missing before may be in the new archive: the caches that remember them look again.
  g_fileWriteCount.fetch_add(1);
  return ok;
}

void CFileMgr::RemoveAllArchives() {
  std::lock_guard lock(m_lock);
  m_archives.clear();
}

size_t CFileMgr::GetArchiveCount() const {
  std::lock_guard lock(m_lock);
  return m_archives.size();
}

std::unique_ptr<uint8_t[]> CFileMgr::LoadFromArchives(const char* path, uint32_t* outSize) {
  if (!path) return nullptr;
  NameKey key(path);
  ArchiveEntry entry;
  std::lock_guard lock(m_lock);
  for (Source& source : m_archives) {
    // An archive without the path, or one whose entry cannot be held or extracted, is passed over
    // and the next one gets its turn.
    if (!source.archive->Find(key, &entry)) continue;
    // The size is the entry's claim, up to 4 GB: an allocation the machine cannot give is a missing file, and
    // the bytes the entry fills are not cleared first (only the zeros after them).
    const size_t size = static_cast<size_t>(entry.realSize);
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size + 8]);
    if (!image) {
      plat::LogWarning("%s: %u bytes cannot be held", path, entry.realSize);
      continue;
    }
    std::memset(image.get() + size, 0, 8);
    if (source.archive->Extract(entry, image.get())) {
      if (outSize) *outSize = entry.realSize;
      return image;
    }
  }
  return nullptr;
}

bool CFileMgr::IsInArchives(const char* path) const {
  if (!path) return false;
  NameKey key(path);
  std::lock_guard lock(m_lock);
  // Looks the name up without extracting it, so a damaged entry still counts as present here
  // although LoadFromArchives may return null for it.
  for (const Source& source : m_archives)
    if (source.archive->Find(key, nullptr)) return true;
  return false;
}
