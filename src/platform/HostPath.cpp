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
#include <memory>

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

// Finds the entry of folder that matches name without regard to ASCII case. Names are lower-cased byte by
// byte in the program's code page, where the second byte of a double-byte character may be a letter: a
// name with such a character is also compared in that code page, as an archive would.
bool MatchEntry(const std::string& folder, const std::string& name, int codePage, std::string& found) {
  struct stat st;
  std::string exact = folder.empty() ? name : folder + "/" + name;
  if (lstat(exact.c_str(), &st) == 0) {
    found = name;
    return true;
  }
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return false;
  while (dirent* e = readdir(dir.get())) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      return true;
    }
  }
  if (!HasHighBytes(name)) return false;
  const std::string wanted = FromUtf8(name, codePage);
  rewinddir(dir.get());
  while (dirent* e = readdir(dir.get())) {
    if (HasHighBytes(e->d_name) && EqualNoCase(FromUtf8(e->d_name, codePage), wanted)) {
      found = e->d_name;
      return true;
    }
  }
  return false;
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
      if (MatchEntry(folder == "/" ? "" : folder, part, codePage, found))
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

std::string HostPath(std::string_view programPath) {
  bool found = false;
  std::string path = Resolve(ToUtf8(programPath, GetCodePage()), GetCodePage(), found);
  // The data's own folder and file names are Korean text whatever service
  // the client runs for; try them as such before giving up.
  if (!found && GetCodePage() != 949 && !IsAsciiPath(programPath)) {
    bool koreanFound = false;
    std::string korean = Resolve(ToUtf8(programPath, 949), 949, koreanFound);
    if (koreanFound) return korean;
  }
  return path;
}

bool HostFileExists(std::string_view programPath) {
  struct stat st;
  return stat(HostPath(programPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
