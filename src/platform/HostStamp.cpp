// Host folder stamps: what a host path names, and a stamp that changes whenever a folder's entries change.
#include "platform/HostStamp.h"

#include <sys/stat.h>

#include <ctime>

namespace plat {

namespace {

// Time since the epoch as one count, so that two times compare as plain integers: 5 s and 7 ns
// give 5000000007.
int64_t Ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

bool StampHostFolder(const char* hostPath, HostStamp& out, bool& settled) {
  struct stat st;
  // An empty path stands for the current folder. stat follows links, so a link to a folder gets
  // its target's stamp. On false, out and settled keep their old values.
  if (!hostPath || stat(*hostPath ? hostPath : ".", &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  out.dev = static_cast<uint64_t>(st.st_dev);
  out.ino = static_cast<uint64_t>(st.st_ino);
  out.mtimeNs = Ns(st.st_mtim);
  out.ctimeNs = Ns(st.st_ctim);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t limit = Ns(now) - kStampSettleSeconds * 1000000000;
  // With the clock at 100 s the limit is 98 s: times of 97 s and 99 s settle, two times of 99 s do
  // not.
  settled = out.mtimeNs <= limit || out.ctimeNs <= limit;
  return true;
}

HostKind HostPathKind(const char* hostPath, bool& isLink) {
  isLink = false;
  struct stat st;
  if (!hostPath || lstat(hostPath, &st) != 0) return HostKind::kMissing;
  if (S_ISLNK(st.st_mode)) {
    isLink = true;
    // A link whose target cannot be reached counts as missing, yet isLink stays true.
    if (stat(hostPath, &st) != 0) return HostKind::kMissing;
  }
  if (S_ISREG(st.st_mode)) return HostKind::kFile;
  if (S_ISDIR(st.st_mode)) return HostKind::kFolder;
  return HostKind::kOther;
}

}  // namespace plat
