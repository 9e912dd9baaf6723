// The process's scheduling priority: lower while the window is inactive, normal again when active.
#include "platform/Priority.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// The lowest priority, as the idle class of the original platform.
constexpr int kBackgroundNice = 19;
constexpr const char* kGroupFile = "/proc/self/autogroup";

struct PriorityState {
  bool chosen = false;
  PriorityMechanism mechanism = PriorityMechanism::None;
  int normalNice = 0;
  bool background = false;
};

PriorityState g_priority;

// Linux keeps a nice value per thread: set every thread of the process.
bool SetThreadsNice(int nice) {
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return setpriority(PRIO_PROCESS, 0, nice) == 0;
  bool ok = true;
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    const long tid = std::strtol(e->d_name, &end, 10);
    if (tid <= 0 || *end) continue;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) != 0 && errno != ESRCH) ok = false;
  }
  closedir(dir);
  return ok;
}

// "/autogroup-N nice V": the group's nice value.
bool ReadGroupNice(int& nice) {
  FILE* f = std::fopen(kGroupFile, "r");
  if (!f) return false;
  char line[128] = {};
  const bool got = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const char* at = got ? std::strstr(line, " nice ") : nullptr;
  if (!at) return false;
  nice = std::atoi(at + 6);
  return true;
}

bool WriteGroupNice(int nice) {
  FILE* f = std::fopen(kGroupFile, "w");
  if (!f) return false;
  const bool ok = std::fprintf(f, "%d", nice) > 0;
  return std::fclose(f) == 0 && ok;
}

// A nice value may always be raised; it comes back down only as far as the
// resource limit allows (20 - limit), and the group's only to 0 or above.
void ChooseMechanism(PriorityState& s) {
  s.chosen = true;
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  rlimit limit{};
  if (errno == 0 && nice < kBackgroundNice && getrlimit(RLIMIT_NICE, &limit) == 0 &&
      (limit.rlim_cur == RLIM_INFINITY || 20 - static_cast<long>(limit.rlim_cur) <= nice)) {
    s.mechanism = PriorityMechanism::ThreadNice;
    s.normalNice = nice;
    return;
  }
  int groupNice = 0;
  if (ReadGroupNice(groupNice) && groupNice >= 0 && groupNice < kBackgroundNice &&
      access(kGroupFile, W_OK) == 0) {
    s.mechanism = PriorityMechanism::GroupNice;
    s.normalNice = groupNice;
    // The group outlives the program (the shell that started it is in it).
    std::atexit([] { SetBackgroundPriority(false); });
    return;
  }
  std::fprintf(stderr,
               "the process priority stays as it is while the window is inactive: "
               "it could not be brought back to normal\n");
}

}  // namespace

bool SetBackgroundPriority(bool background) {
  PriorityState& s = g_priority;
  if (!s.chosen) ChooseMechanism(s);
  if (s.mechanism == PriorityMechanism::None || background == s.background) return false;
  const int nice = background ? kBackgroundNice : s.normalNice;
  const bool ok = s.mechanism == PriorityMechanism::ThreadNice ? SetThreadsNice(nice) : WriteGroupNice(nice);
  if (ok) s.background = background;
  return ok;
}

PriorityMechanism GetPriorityMechanism() {
  if (!g_priority.chosen) ChooseMechanism(g_priority);
  return g_priority.mechanism;
}

int GetPriorityNice() {
  switch (GetPriorityMechanism()) {
    case PriorityMechanism::ThreadNice:
      return getpriority(PRIO_PROCESS, 0);
    case PriorityMechanism::GroupNice: {
      int nice = 0;
      return ReadGroupNice(nice) ? nice : 0;
    }
    default:
      return 0;
  }
}

}  // namespace plat
