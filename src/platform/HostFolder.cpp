// Listing and removing host folders named by program paths.
#include "platform/HostFolder.h"

#include "platform/CodePage.h"
#include "platform/HostPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace plat {

namespace {

// Lists, makes and deletes host folders, once HostPath has translated the program's path. Deletion
// passes through RemoveHostTreeAt to EmptyFolder, which recurses using names relative to open
// descriptors, and the emptied top folder goes last. An entry that cannot be removed does not stop
// the others, but turns the result false.
bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Empties the folder open as fd (taken over and closed here).
bool EmptyFolder(int fd, int depth) {
  // Each level keeps its folder open while it recurses, so the depth is bounded; the top folder is
  // depth 0.
  if (depth > 256) {
    close(fd);
    return false;
  }
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  bool ok = true;
  // Names are gathered before any deletion, since what readdir returns for a folder changed during
  // the walk is unspecified.
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (!IsDotEntry(e->d_name)) names.emplace_back(e->d_name);
  for (const std::string& name : names) {
    struct stat st;
    // A link to a folder is seen here as a link, so it takes the plain unlinkat branch below.
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // Removing entries needs write and search permission on their folder: mode 0555 becomes
      // 0755.
      if ((st.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
        fchmodat(fd, name.c_str(), st.st_mode | S_IRWXU, 0);
      int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0 || !EmptyFolder(sub, depth + 1) || unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
        ok = false;
    } else if (unlinkat(fd, name.c_str(), 0) != 0) {
      ok = false;
    }
  }
  // Also closes fd, which the stream took over at fdopendir.
  closedir(dir);
  return ok;
}

}  // namespace

bool ListHostFolder(std::string_view programFolder, std::vector<FolderEntry>& out) {
  std::string host = HostPath(programFolder);
  if (host.empty()) host = ".";
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  while (dirent* e = readdir(dir)) {
    if (IsDotEntry(e->d_name)) continue;
    struct stat st;
    // Links are followed here: one to a folder is listed as a folder, a dangling one as a
    // non-folder with time 0.
    const bool known = fstatat(fd, e->d_name, &st, 0) == 0;
    const int64_t modified =
        known ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    out.push_back({FromUtf8(e->d_name, GetCodePage()), known && S_ISDIR(st.st_mode), modified});
  }
  closedir(dir);
  return true;
}

bool HostFolderExists(std::string_view programFolder) {
  struct stat st;
  return stat(HostPath(programFolder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeHostFolder(std::string_view programFolder) {
  return mkdir(HostPath(programFolder).c_str(), 0755) == 0 || HostFolderExists(programFolder);
}

bool RemoveHostTree(std::string_view programFolder) { return RemoveHostTreeAt(HostPath(programFolder)); }

bool RemoveHostTreeAt(std::string host) {
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  // HostPath turns an empty path into ".", so this keeps an empty name from deleting the working
  // folder. Trailing slashes are already gone, so "//" is caught as "/".
  if (host.empty() || host == "/" || host == "." || host == "..") return false;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return false;  // a link to a folder is not the folder
  if ((st.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR)) chmod(host.c_str(), st.st_mode | S_IRWXU);
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = EmptyFolder(fd, 0);
  return rmdir(host.c_str()) == 0 && ok;
}

}  // namespace plat
