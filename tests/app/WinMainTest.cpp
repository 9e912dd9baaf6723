// Start-up rules, and the built client started, closed and restarted as a process.
#include "app/ClientInfo.h"
#include "app/WinMain.h"
#include "platform/MessageBox.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

TEST(StartWord, SubstringAndCaseSensitive) {
  struct Case {
    const char* line;
    bool ok;
  };
  const Case cases[] = {
      {"1qel1", true}, {"x2qel2y", true}, {"--foo 1pk1", true}, {"1QEL1", false},
      {"", false},     {"1qel", false},   {"1eve1 pc", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasLaunchWord(c.line), c.ok) << c.line;
}

TEST(StartWord, AccountFileName) {
  EXPECT_EQ(AccountFileName("1qel1"), "sclientinfo.xml");
  EXPECT_EQ(AccountFileName("1qel1 /account:my.xml more words"), "my.xml");
  EXPECT_EQ(AccountFileName("/account:tab.xml\tx"), "tab.xml");
  EXPECT_EQ(AccountFileName("1qel1 /account:"), "");
  EXPECT_EQ(AccountFileName("/account:" + std::string(300, 'n')).size(), 255u);
}

TEST(StartRules, LoginStartStateAndSingleInstance) {
  struct Case {
    int service, server, state;
  };
  const Case cases[] = {
      {0, 0, 0}, {0, 5, 0}, {4, 1, 1}, {8, 0, 1}, {9, 5, 1}, {12, 2, 1}, {6, 0, 1}, {6, 5, 2},
      {6, 1, 0}, {1, 0, 2}, {1, 5, 2}, {1, 1, 0}, {2, 1, 2}, {3, 1, 2},  {7, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoginStartState(c.service, c.server), c.state) << c.service << "/" << c.server;
  for (int s : {0, 1, 3, 5, 9, 10, 12, 14, 15, 18}) EXPECT_FALSE(NeedsSingleInstance(s)) << s;
  for (int s : {2, 4, 6, 7, 8, 11, 13, 16, 17, 19}) EXPECT_TRUE(NeedsSingleInstance(s)) << s;
}

class LauncherReplacement : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
  }
  void TearDown() override { plat::SetMessageBoxBackend(nullptr); }
  TempDir dir;
  ScopedChdir cd{dir.Path()};
  plat::ScriptedMessageBoxes boxes;
};

TEST_F(LauncherReplacement, NothingWithoutThePatcherFile) {
  EXPECT_FALSE(ReplaceLauncher());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LauncherReplacement, CancelKeepsBothFiles) {
  dir.Write(GetPatcherFileName(), "new");
  dir.Write(GetLauncherExeName(), "old");
  boxes.answers.push_back(plat::BoxAnswer::Cancel);
  EXPECT_FALSE(ReplaceLauncher());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Alert");
  EXPECT_EQ(boxes.shown[0].text, std::string(GetLauncherExeName()) + " is changed. Press ok to restart");
  EXPECT_EQ(dir.Read(GetPatcherFileName()), "new");
  EXPECT_EQ(dir.Read(GetLauncherExeName()), "old");
}

TEST_F(LauncherReplacement, OkSwapsTheFilesAndEnds) {
  dir.Write(GetPatcherFileName(), "new");
  dir.Write(GetLauncherExeName(), "old");
  std::filesystem::permissions(dir.Path() + "/" + GetLauncherExeName(), std::filesystem::perms::owner_read);
  EXPECT_TRUE(ReplaceLauncher());
  EXPECT_EQ(dir.Read(GetLauncherExeName()), "new");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/" + GetPatcherFileName()));
}

TEST_F(LauncherReplacement, AFileOthersCouldWriteIsNotStarted) {
  std::string patcher = dir.Write(GetPatcherFileName(), "planted");
  dir.Write(GetLauncherExeName(), "old");
  std::filesystem::permissions(patcher, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  EXPECT_FALSE(ReplaceLauncher());
  EXPECT_EQ(dir.Read(GetLauncherExeName()), "old");
}

// The built client, run as a process in a temporary folder.
class ClientProcess : public ::testing::Test {
 protected:
  // Starts the client (in the folder given, else the test's own) with SIGTERM blocked: the signal sent
  // right away waits until the client's handler is in place, then asks for an orderly close. Its stderr goes
  // to the file given.
  pid_t Start(const std::vector<std::string>& args, const std::string& stderrFile = "",
              const std::string& folder = "") {
    std::vector<std::string> all = {QEL_CLIENT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, folder.empty() ? dir.Path().c_str() : folder.c_str());
    if (!stderrFile.empty())
      posix_spawn_file_actions_addopen(&fa, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    setenv("QEL_HEADLESS_BOXES", headlessBoxes ? "1" : "0", 1);
    int rc = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    EXPECT_EQ(rc, 0);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Settings() const { return dir.Path() + "/settings.reg"; }
  TempDir dir;
  bool headlessBoxes = true;
};

TEST_F(ClientProcess, SigtermLeavesTheLoopAndWritesSettings) {
  pid_t pid = Start({"1qel1", "--settings", Settings()});
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(pid), 0);
  std::string text = dir.Read("settings.reg");
  // The settings were missing: the setup step wrote them, and shut-down
  // wrote the file again.
  EXPECT_NE(text.find("\"WIDTH\"=dword:00000280"), std::string::npos) << text;
  EXPECT_NE(text.find("\"BITPERPIXEL\"=dword:00000020"), std::string::npos);
}

// The live (not zombie) processes whose parent, or else whose process group, is the one given.
std::vector<pid_t> LiveProcesses(pid_t parent, pid_t group) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid pgrp ...": the name may hold anything but ends at the last ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long ppid = 0, pgrp = 0;
    if (!(rest >> state >> ppid >> pgrp) || state == 'Z') continue;
    if ((parent > 0 && ppid == parent) || (group > 0 && pgrp == group)) found.push_back(std::stoi(name));
  }
  return found;
}

// Whatever ends the program while a system box waits (a quit signal, a kill), the box and every process the
// windowing library started for it end too: none may hold the test's output open or stay on screen.
TEST_F(ClientProcess, WhateverEndsTheProgramEndsTheSystemBoxItWaitsFor) {
  // A dialog program that never answers, for the library that runs one; another shows its own box.
  const std::string bin = dir.Path() + "/bin";
  dir.Write("bin/zenity", "#!/bin/sh\nexec sleep 600\n");
  ASSERT_EQ(chmod((bin + "/zenity").c_str(), 0700), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  headlessBoxes = false;
  const auto ms20 = std::chrono::milliseconds(20);
  for (int signal : {SIGTERM, SIGKILL}) {
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    // Started without data, the client shows its map-table error box.
    pid_t pid = Start({"1qel1", "--settings", Settings()});
    setenv("PATH", savedPath.c_str(), 1);
    // The box's process leads a group of its own; the dialog's processes join it.
    pid_t box = 0;
    int status = 0;
    pid_t ended = 0;
    qeltest::StepUntil(
        [&] {
          ended = waitpid(pid, &status, WNOHANG);
          for (pid_t child : LiveProcesses(pid, 0))
            if (getpgid(child) == child) box = child;
        },
        [&] { return box != 0 && LiveProcesses(0, box).size() >= 2; }, ms20);
    if (box == 0 || ended != 0) {
      if (ended == 0) {
        kill(pid, SIGKILL);
        Wait(pid);
      }
      setenv("QEL_HEADLESS_BOXES", "1", 1);
      GTEST_SKIP() << "no system box can be shown here";
    }
    kill(pid, signal);
    qeltest::StepUntil([&] { ended = waitpid(pid, &status, WNOHANG); }, [&] { return ended != 0; }, ms20);
    if (ended == 0) {
      kill(pid, SIGKILL);
      Wait(pid);
    }
    ASSERT_EQ(ended, pid) << "the program did not end while the box waited";
    if (signal == SIGTERM) {
      EXPECT_TRUE(WIFEXITED(status)) << "ended in order, not by the signal";
    }
    EXPECT_TRUE(qeltest::StepUntil([] {}, [&] { return LiveProcesses(0, box).empty(); }, ms20))
        << "the box outlived the program ended by signal " << signal;
    for (pid_t left : LiveProcesses(0, box)) kill(left, SIGKILL);
  }
  setenv("QEL_HEADLESS_BOXES", "1", 1);
}

TEST_F(ClientProcess, WithoutAnySoundDeviceTheSoundPlaysToASilentOutputAndSaysSoOnce) {
  // A list of sound back ends that names none the library has: no device can be opened, whatever the
  // machine has. The settings the set-up writes switch sound on.
  const char* oldDrivers = std::getenv("ALSOFT_DRIVERS");
  const std::string savedDrivers = oldDrivers ? oldDrivers : "";
  // The sample folder: the program gets as far as the sound only with its fonts and tables.
  const std::string sample = dir.Path() + "/sample";
  ASSERT_EQ(
      std::system(("\"" + std::string(QEL_SAMPLEDATA) + "\" \"" + sample + "\" >/dev/null 2>&1").c_str()), 0);
  setenv("ALSOFT_DRIVERS", "no-such-back-end", 1);
  const std::string log = dir.Path() + "/stderr.txt";
  pid_t pid = Start({"1qel1", "--settings", sample + "/settings.reg"}, log, sample);
  if (oldDrivers)
    setenv("ALSOFT_DRIVERS", savedDrivers.c_str(), 1);
  else
    unsetenv("ALSOFT_DRIVERS");
  const std::string silent = "No sound device can be opened: sound plays to a silent output.";
  int status = 0;
  pid_t ended = 0;
  qeltest::StepUntil([&] { ended = waitpid(pid, &status, WNOHANG); },
                     [&] { return ended != 0 || dir.Read("stderr.txt").find(silent) != std::string::npos; },
                     std::chrono::milliseconds(20));
  if (ended == 0) {
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0) << dir.Read("stderr.txt");
  }
  const std::string text = dir.Read("stderr.txt");
  EXPECT_EQ(text.find("Audio System Init Failed"), std::string::npos) << text;
  const size_t first = text.find(silent);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(silent, first + 1), std::string::npos) << "said once";
}

TEST_F(ClientProcess, GarbageSettingsAreSetAsideAndStartUpGoesOn) {
  dir.Write("settings.reg", "\x01\x02 this is no settings file [[[\n\"x\"=\n");
  pid_t pid = Start({"1qel1", "--settings", Settings()});
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_TRUE(std::filesystem::exists(Settings() + ".bad"));
  EXPECT_NE(dir.Read("settings.reg").find("\"HEIGHT\"=dword:000001e0"), std::string::npos);
}

TEST_F(ClientProcess, SettingsTheSetupCannotWriteEndTheProgram) {
  // The settings file's folder is a regular file: nothing can be written
  // there, so the setup step fails once and the program ends (no loop).
  dir.Write("blocker", "x");
  pid_t pid = Start({"1qel1", "--settings", dir.Path() + "/blocker/settings.reg"});
  EXPECT_EQ(Wait(pid), 1);
}

TEST_F(ClientProcess, WithoutLaunchWordItEndsAtOnceWithoutSettings) {
  pid_t pid = Start({"--settings", Settings()});
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
}

TEST_F(ClientProcess, SetupWritesDefaultsAndKeepsOtherValues) {
  dir.Write("settings.reg", "[Software\\Brisken Soft\\Quelmora\\Option]\n\"window_left\"=dword:00000010\n");
  pid_t pid = Start({"--setup", "--settings", Settings()});
  EXPECT_EQ(Wait(pid), 0);
  std::string text = dir.Read("settings.reg");
  EXPECT_NE(text.find("\"window_left\"=dword:00000010"), std::string::npos) << text;
  EXPECT_NE(text.find("\"SOUNDMODE\"=dword:00000001"), std::string::npos);
  EXPECT_NE(text.find("\"ISFULLSCREENMODE\"=dword:00000000"), std::string::npos);
}

}  // namespace
