// Test entry: message boxes are headless in every test, and every test starts
// as a fresh run of the program as far as its once-per-run boxes go. Clocks,
// settings and other globals are each test's own business (see
// support/ScopedGlobals.h).
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "support/MusicFades.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A box shown once per cause in the run: a test that meets a cause an earlier test met sees its box too.
class FreshBoxesListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { ResetErrorMsgs(); }
};

// ctest runs each test as a process of its own, many at once. A display has one pointer and one keyboard
// focus for every window on it: a test that takes the mouse moves the pointer another test has just placed,
// and a window that comes up takes the focus another test types into. So ctest lends each test a display
// of its own from the pool scripts/test.sh starts ("display" resources, their ids the display numbers).
void TakeLentDisplay() {
  const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
  if (!count || std::atoi(count) < 1) return;
  const char* lent = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");  // "id:12,slots:1"
  if (!lent || std::strncmp(lent, "id:", 3) != 0) return;
  const std::string id(lent + 3, std::strcspn(lent + 3, ","));
  if (!id.empty()) setenv("DISPLAY", (":" + id).c_str(), 1);
}

// A home, settings folder and runtime folder of the process's own: the settings file, the instance lock
// and whatever else the program keeps there are never another test's.
class OwnHome {
 public:
  OwnHome() {
    const std::string home = m_dir.Path() + "/home", config = m_dir.Path() + "/config",
                      run = m_dir.Path() + "/run";
    for (const std::string& d : {home, config, run}) mkdir(d.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  }

 private:
  TempDir m_dir;
};

// The child that runs the tests, for the parent's signal handler.
pid_t g_testsChild = 0;

void PassOnSignal(int sig) { kill(g_testsChild, sig); }

// The window lowers the process's priority while it is inactive, and where the process may not bring its
// own nice value back (root with no nice limit) it lowers its session's scheduling group instead: one value
// that every process of the session shares, the shell and the other tests that ctest starts from it. A test
// process leads a session of its own, so that the value it writes is its own. A process that leads its
// process group already cannot start a session: it runs the tests in a child that can, and ends with it.
// Returns the child's exit code in the parent, -1 where the tests run in this process.
int RunInOwnSession() {
  if (setsid() >= 0 || getsid(0) == getpid()) return -1;
  std::fflush(nullptr);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) return -1;  // the tests run here, in the shared session
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a run that is killed (a timeout) takes its tests with it
    if (getppid() != parent) _exit(1);
    setsid();
    return -1;
  }
  // A signal that ends the run ends the tests too; the run then ends as they did.
  g_testsChild = child;
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) signal(sig, PassOnSignal);
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The system's dialog runs in this program started again (the tests of the real box).
  if (const int box = plat::RunSystemBox(argc, argv); box >= 0) return box;
  if (const int code = RunInOwnSession(); code >= 0) return code;
  // Message boxes go to stderr, never to a dialog on the test display.
  setenv("QEL_HEADLESS_BOXES", "1", 1);
  TakeLentDisplay();
  const OwnHome home;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new qeltest::MusicFadeListener);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshBoxesListener);
  return RUN_ALL_TESTS();
}
