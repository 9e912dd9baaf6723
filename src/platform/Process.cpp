// Child processes started without a shell, and web pages.
#include "platform/Process.h"

#include "platform/UniqueFd.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Starts children through posix_spawn with this process's environment and an empty signal mask.
// One entry point waits without limit, one leaves the child running, and the filter exchanges data
// through memory files and waits against a deadline. The remaining functions check a file's type,
// owner and mode, find the running executable and pass web addresses to SDL.
extern char** environ;

namespace plat {

namespace {

bool Spawn(const std::vector<std::string>& argv, pid_t& pid,
           const posix_spawn_file_actions_t* files = nullptr) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers lead into argv's own strings, so argv must stay unchanged until posix_spawn
  // returns.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child starts with no signals blocked, whatever this process holds.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  // The error comes back as the return value, not through errno.
  int rc = posix_spawn(&pid, args[0], files, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(rc));
    return false;
  }
  return true;
}

// An exit status stays as it is and a signal is added to 128, so a child ended by SIGKILL (9)
// gives 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for the child at most timeoutMs; kills it when the time runs out.
// True with its status when it ended by itself.
bool WaitWithDeadline(pid_t pid, uint32_t timeoutMs, int& status) {
  // A pidfd becomes readable when the child ends, which lets poll wait for the exit and the
  // timeout together.
  UniqueFd pidfd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  if (pidfd.Get() >= 0) {
    pollfd p{pidfd.Get(), POLLIN, 0};
    int rc;
    while ((rc = poll(&p, 1, static_cast<int>(timeoutMs))) < 0 && errno == EINTR) {
    }
    // Zero means the time ran out. The child is still reaped below, since a killed child stays a
    // zombie until waited for.
    if (rc == 0) kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) return false;
    return rc > 0;
  }
  // No pidfd (older kernel): poll the child's state.
  for (uint32_t waited = 0;; ++waited) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    // Tested after waitpid, so even a timeout of 0 looks once; a timeout of 5 gives six looks and
    // five sleeps.
    if (waited >= timeoutMs) break;
    usleep(1000);
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return false;
}

}  // namespace

bool RunFilter(const std::vector<std::string>& argv, const uint8_t* input, size_t inputSize,
               std::vector<uint8_t>* output, size_t maxOutput, uint32_t timeoutMs, int& exitCode) {
  // Both directions go through anonymous memory files, so neither side can
  // block on a full pipe and the output is read once the child has ended.
  UniqueFd in(memfd_create("filter-in", MFD_CLOEXEC));
  UniqueFd out(memfd_create("filter-out", MFD_CLOEXEC));
  if (in.Get() < 0 || out.Get() < 0) return false;
  for (size_t done = 0; done < inputSize;) {
    const ssize_t n = write(in.Get(), input + done, inputSize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  // The child shares this file offset; without the rewind it would start reading at the end of the
  // input.
  if (lseek(in.Get(), 0, SEEK_SET) != 0) return false;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, in.Get(), 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  // Comes after the input's copy to 0, because the input file may itself hold number 3 and would
  // be replaced here.
  posix_spawn_file_actions_adddup2(&files, out.Get(), 3);
  pid_t pid = 0;
  const bool started = Spawn(argv, pid, &files);
  posix_spawn_file_actions_destroy(&files);
  if (!started) return false;
  int status = 0;
  if (!WaitWithDeadline(pid, timeoutMs, status)) return false;
  exitCode = ExitCodeOf(status);
  struct stat st;
  // The size is checked before the buffer grows, so maxOutput also bounds the memory taken here.
  if (fstat(out.Get(), &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxOutput)
    return false;
  output->resize(static_cast<size_t>(st.st_size));
  for (size_t done = 0; done < output->size();) {
    // Explicit offsets are needed because the child's writes moved the shared file offset.
    const ssize_t n =
        pread(out.Get(), output->data() + done, output->size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool RunAndWait(const std::vector<std::string>& argv, int& exitCode) {
  pid_t pid = 0;
  if (!Spawn(argv, pid)) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  exitCode = ExitCodeOf(status);
  return true;
}

bool StartDetached(const std::vector<std::string>& argv) {
  pid_t pid = 0;
  return Spawn(argv, pid);
}

bool IsPrivateRegularFile(const std::string& path) {
  struct stat st;
  // lstat does not follow a link, so a link fails the regular file test. Mode 0644 passes, 0664
  // does not.
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string ExecutablePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink adds no terminating zero, so the length has to come from its result.
  return std::string(buf, static_cast<size_t>(n));
}

bool OpenUrl(const std::string& url) {
  // Matches only at position 0 and by exact case, so a scheme in capitals is refused.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace plat
