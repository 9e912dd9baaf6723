// Zip archives: unpacking that never writes outside its folder, folder helpers, and a small writer.
#include "platform/Unzip.h"

#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace plat {

namespace {

// Unpacks zip archives below a target folder and writes new ones, both through libzip. For each
// entry, UnzipInto has SafeParts split the name and IsSymlinkEntry check its kind, then
// OpenFolders walks down from the root descriptor to the parent folder, and the data is copied
// there through a fixed buffer. A refused or failed entry does not stop the ones after it.
// WriteZip gathers its entries in memory and gives up at the first error.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Splits an entry name at '/' and '\'; false when it is absolute or climbs
// out of the folder.
bool SafeParts(const std::string& name, std::vector<std::string>& parts) {
  parts.clear();
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  std::string part;
  // Runs one step past the last character so that the final part is stored too: "maps//a\b.txt"
  // gives maps, a and b.txt.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (part == "..") return false;
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else if (name[i] == 0) {
      return false;
    } else {
      part += name[i];
    }
  }
  // A name such as "./" leaves no parts and is refused, so UnzipInto can rely on parts.back() and
  // parts.size() - 1.
  return !parts.empty();
}

bool IsSymlinkEntry(zip_t* z, zip_uint64_t index) {
  zip_uint8_t opsys;
  zip_uint32_t attributes;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
  // Unix archivers keep the file mode in the upper 16 bits of the attributes.
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Opens (creating) each folder of parts below the root without following
// links; returns the descriptor of the last one.
int OpenFolders(int rootFd, const std::vector<std::string>& parts, size_t count) {
  // The walk closes each descriptor it leaves, so it starts on a duplicate and the caller's root
  // stays open.
  int fd = dup(rootFd);
  for (size_t i = 0; i < count && fd >= 0; ++i) {
    // The result is ignored because the folder may already exist; the openat below decides.
    mkdirat(fd, parts[i].c_str(), 0755);
    int next = openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    close(fd);
    fd = next;
  }
  return fd;
}

}  // namespace

bool UnzipInto(const std::string& zipFile, const std::string& targetFolder, int* refused) {
  if (refused) *refused = 0;
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(HostPath(zipFile).c_str(), ZIP_RDONLY, &error));
  if (!z) return false;
  UniqueFd root(open(HostPath(targetFolder).c_str(), O_RDONLY | O_DIRECTORY));
  if (root.Get() < 0) return false;
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  std::vector<std::string> parts;
  bool ok = true;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(z.get(), index, ZIP_FL_ENC_GUESS);
    const std::string name = rawName ? rawName : "";
    if (!SafeParts(name, parts) || IsSymlinkEntry(z.get(), index)) {
      if (refused) ++*refused;
      continue;
    }
    const bool isFolder = name.back() == '/' || name.back() == '\\';
    // "maps/" opens maps itself; "maps/a.txt" opens maps and leaves a.txt for the openat below.
    UniqueFd parent(OpenFolders(root.Get(), parts, isFolder ? parts.size() : parts.size() - 1));
    if (parent.Get() < 0) {
      ok = false;
      continue;
    }
    if (isFolder) continue;
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z.get(), index, 0));
    if (!in) {
      ok = false;
      continue;
    }
    UniqueFd outFd(
        openat(parent.Get(), parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644));
    if (outFd.Get() < 0) {
      ok = false;
      continue;
    }
    char buffer[16384];
    zip_int64_t n;
    while ((n = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
      // A short write counts as a failure. Leaving here keeps n positive, so the check after the
      // loop reports read errors alone.
      if (write(outFd.Get(), buffer, static_cast<size_t>(n)) != n) {
        ok = false;
        break;
      }
    }
    if (n < 0) ok = false;
  }
  return ok;
}

bool WriteZip(const std::string& hostPath, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* z = zip_open(hostPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return false;
  for (const ZipEntry& e : entries) {
    // The 0 leaves the bytes owned by the entry. libzip reads them in zip_close, so entries must
    // stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    if (!src) {
      zip_discard(z);
      return false;
    }
    zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over the source only when the add succeeds.
      zip_source_free(src);
      zip_discard(z);
      return false;
    }
    if (e.symlink)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  return zip_close(z) == 0;
}

}  // namespace plat
