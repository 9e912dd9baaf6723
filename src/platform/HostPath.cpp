// Program paths (code-page bytes, backslashes, any letter case) to host paths.
#include "platform/HostPath.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plat {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

bool HasHighBytes(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// Folder listings already read, so that a name looked up again (a sprite that the data does not have,
// asked for by every actor made) costs one stat of its folder instead of a read of the whole folder. A
// listing is trusted while the folder's identity and change times are the ones it was read at, and only
// when those were at least kSettleSeconds old then: a file made or removed within the same tick of the
// file system's clock would leave them unchanged. The model loader thread resolves paths too, so every
// use of the cache is under its lock.
class FolderListings {
 public:
  static constexpr time_t kSettleSeconds = 2;
  static constexpr size_t kMaxFolders = 1024;

  // Looks name up in the cached listing of folder; false when there is no trusted one. Without a match
  // the listing's names go to unmatched, when given.
  bool Find(const std::string& folder, const struct stat& st, const std::string& name, bool& matched,
            std::string& found, std::vector<std::string>* unmatched) {
    std::lock_guard lock(m_lock);
    auto it = m_folders.find(folder);
    if (it == m_folders.end() || !Same(it->second, st)) return false;
    const Listing& listing = it->second;
    matched = true;
    if (listing.names.count(name)) {
      found = name;
      return true;
    }
    auto lower = listing.byLower.find(Lower(name));
    if (lower == listing.byLower.end()) {
      matched = false;
      if (unmatched) unmatched->assign(listing.names.begin(), listing.names.end());
      return true;
    }
    found = lower->second;
    return true;
  }

  // Keeps the entries read of folder as it was at st, when its change times have settled.
  void Store(const std::string& folder, const struct stat& st, std::vector<std::string> entries) {
    const time_t now = time(nullptr);
    if (st.st_mtim.tv_sec + kSettleSeconds > now || st.st_ctim.tv_sec + kSettleSeconds > now) return;
    Listing listing;
    listing.dev = st.st_dev, listing.ino = st.st_ino, listing.mtime = st.st_mtim, listing.ctime = st.st_ctim;
    for (std::string& entry : entries) {
      listing.byLower.emplace(Lower(entry), entry);  // the first one read wins, as a read of the folder
      listing.names.insert(std::move(entry));
    }
    std::lock_guard lock(m_lock);
    if (m_folders.size() >= kMaxFolders) m_folders.clear();
    m_folders[folder] = std::move(listing);
  }

 private:
  struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::string> byLower;
  };

  static bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }
  static bool Same(const Listing& l, const struct stat& st) {
    return l.dev == st.st_dev && l.ino == st.st_ino && SameTime(l.mtime, st.st_mtim) &&
           SameTime(l.ctime, st.st_ctim);
  }
  static std::string Lower(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
  }

  std::mutex m_lock;
  std::unordered_map<std::string, Listing> m_folders;
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

// The entry that equals name without regard to ASCII case once both are in the code page (names with
// double-byte characters only).
bool MatchInCodePage(const std::vector<std::string>& entries, const std::string& name, int codePage,
                     std::string& found) {
  const std::string wanted = FromUtf8(name, codePage);
  for (const std::string& entry : entries)
    if (HasHighBytes(entry) && EqualNoCase(FromUtf8(entry, codePage), wanted)) {
      found = entry;
      return true;
    }
  return false;
}

// Finds the entry of folder that matches name without regard to ASCII case. Names are lower-cased byte by
// byte in the program's code page, where the second byte of a double-byte character may be a letter: a
// name with such a character is also compared in that code page, as an archive would.
bool MatchEntry(const std::string& folder, const std::string& name, int codePage, std::string& found) {
  const char* folderPath = folder.empty() ? "." : folder.c_str();
  struct stat folderStat;
  if (stat(folderPath, &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) return false;
  bool matched = false;
  const bool highBytes = HasHighBytes(name);
  std::vector<std::string> entries;
  if (Listings().Find(folder, folderStat, name, matched, found, highBytes ? &entries : nullptr))
    return matched || MatchInCodePage(entries, name, codePage, found);
  struct stat st;
  std::string exact = folder.empty() ? name : folder + "/" + name;
  if (lstat(exact.c_str(), &st) == 0) {
    found = name;
    return true;
  }
  std::unique_ptr<DIR, DirCloser> dir(opendir(folderPath));
  if (!dir) return false;
  matched = false;
  while (dirent* e = readdir(dir.get())) {
    if (!matched && EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      matched = true;
    }
    entries.emplace_back(e->d_name);
  }
  if (highBytes) {
    Listings().Store(folder, folderStat, entries);
    return matched || MatchInCodePage(entries, name, codePage, found);
  }
  Listings().Store(folder, folderStat, std::move(entries));
  return matched;
}

}  // namespace

namespace {

// Resolves one UTF-8 path; found tells whether every component exists.
std::string Resolve(std::string utf8, int codePage, bool& found) {
  for (char& c : utf8)
    if (c == '\\') c = '/';
  std::string result;
  size_t pos = 0;
  if (!utf8.empty() && utf8[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool missing = false;
  while (pos <= utf8.size()) {
    size_t end = utf8.find('/', pos);
    if (end == std::string::npos) end = utf8.size();
    std::string part = utf8.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") {
      if (end == utf8.size()) break;
      continue;
    }
    std::string folder = result.empty() ? "" : (result == "/" ? "/" : result);
    std::string entry = part;
    if (!missing && part != "..") {
      std::string found;
      if (MatchEntry(folder, part, codePage, found))
        entry = found;
      else
        missing = true;
    }
    if (result.empty())
      result = entry;
    else if (result == "/")
      result += entry;
    else
      result += "/" + entry;
    if (end == utf8.size()) break;
  }
  found = !missing;
  return result.empty() ? "." : result;
}

bool IsAsciiPath(std::string_view s) { return !HasHighBytes(s); }

}  // namespace

namespace {

// The host path, and whether every component of it exists.
std::string HostPathFound(std::string_view programPath, bool& found) {
  std::string path = Resolve(ToUtf8(programPath, GetCodePage()), GetCodePage(), found);
  // The data's own folder and file names are Korean text whatever service
  // the client runs for; try them as such before giving up.
  if (!found && GetCodePage() != 949 && !IsAsciiPath(programPath)) {
    bool koreanFound = false;
    std::string korean = Resolve(ToUtf8(programPath, 949), 949, koreanFound);
    if (koreanFound) {
      found = true;
      return korean;
    }
  }
  return path;
}

}  // namespace

std::string HostPath(std::string_view programPath) {
  bool found = false;
  return HostPathFound(programPath, found);
}

std::string AbsoluteHostPath(std::string_view programPath) {
  const std::string path = HostPath(programPath);
  if (!path.empty() && path[0] == '/') return path;
  const std::string folder = CurrentFolder();
  return path == "." ? folder : folder + "/" + path;
}

bool HostFileExists(std::string_view programPath) {
  bool found = false;
  const std::string path = HostPathFound(programPath, found);
  if (!found) return false;  // a component already missing: no need to ask again
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadHostFile(std::string_view programPath, std::vector<uint8_t>& out) {
  return ReadHostFileUpTo(programPath, INT32_MAX, out);
}

bool ReadHostFileUpTo(std::string_view programPath, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  int fd = ::open(HostPath(programPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  return true;
}

bool MakeHostFolders(std::string_view programFolderPath) {
  std::string host = HostPath(programFolderPath);
  for (size_t i = 1; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '/') {
      std::string part = host.substr(0, i);
      if (mkdir(part.c_str(), 0755) == 0) continue;
      // Something already there only serves when it is a folder.
      struct stat st {};
      if (errno != EEXIST || stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
  }
  return true;
}

std::string CurrentFolder() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return ".";
  return buf;
}

}  // namespace plat
