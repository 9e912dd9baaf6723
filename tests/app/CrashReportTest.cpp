// Crash report: a child process crashes on purpose; its report and exit status.
#include "app/CrashReport.h"
#include "app/Services.h"
#include "platform/CrashHandler.h"
#include "platform/NetAddress.h"
#include "platform/Socket.h"
#include "session/Session.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

volatile int g_depthSum = 0;

// The bad address is read from a volatile, so the compiler cannot see the store as out of bounds and warn.
volatile uintptr_t g_badAddress = 8;
void Segfault() { *reinterpret_cast<volatile int*>(g_badAddress) = 1; }
void Trap() { __builtin_trap(); }
void Abort() { std::abort(); }
void DivideByZero() {
#if defined(__x86_64__)
  asm volatile("xorl %%ecx, %%ecx\n\tcltd\n\tidivl %%ecx" : : "a"(7) : "ecx", "edx");
#else
  raise(SIGFPE);
#endif
}

__attribute__((noinline)) int Recurse(int depth) {
  if (depth == 0) {
    Segfault();
    return 0;
  }
  int r = Recurse(depth - 1);
  g_depthSum = g_depthSum + r;  // keeps the call from becoming a jump
  return r + 1;
}
void DeepCrash() { Recurse(700); }

struct Crash {
  const char* name;
  void (*crash)();
  uint32_t code;
};

// Runs the crash in a child with the report installed; returns its exit status.
int CrashChild(const Crash& c, const std::string& report, void (*setUp)() = nullptr) {
  pid_t pid = fork();
  if (pid == 0) {
    SetCrashReportJobSource(nullptr);  // an earlier test may have connected the session's
    if (setUp) setUp();
    plat::CrashHandlerOptions options;
    options.reportPath = report;
    options.viewerCommand = {"/bin/cp", report, report + ".shown"};
    if (!plat::InstallCrashHandler(options, CrashReportFilter)) _exit(99);
    RecordLaunchedEffect(0x11);
    RecordLaunchedEffect(0x2A);
    SetCrashReportJob("Swordman");
    c.crash();
    _exit(98);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

int CountFrames(const std::string& report) {
  std::regex frame("^0x[0-9a-f]{8,16}\t", std::regex::multiline);
  return static_cast<int>(
      std::distance(std::sregex_iterator(report.begin(), report.end(), frame), std::sregex_iterator()));
}

TEST(CrashReport, ChildCrashWritesTheReportAndEndsWithTheCode) {
  const Crash crashes[] = {
    {"access violation", Segfault, plat::kCodeAccessViolation},
    {"illegal instruction", Trap, plat::kCodeIllegalInstruction},
    {"abort", Abort, plat::kCodeFatalExit},
#if defined(__x86_64__)
    {"divide by zero", DivideByZero, plat::kCodeIntDivideByZero},
#endif
  };
  char self[1024] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  for (const Crash& c : crashes) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.Path() + "/crashreport.txt";
    EXPECT_EQ(CrashChild(c, path), static_cast<int>(c.code & 0xFF));
    std::string report = dir.Read("crashreport.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind(std::string("Module Name: ") + self + "\r\nTime Stamp: 0x", 0), 0u);
    char type[64];
    std::snprintf(type, sizeof type, "\r\n\r\nException Type: 0x%08x\r\n\r\n", c.code);
    EXPECT_NE(report.find(type), std::string::npos);
    EXPECT_GE(CountFrames(report), 2);
    EXPECT_NE(report.find("\ttest_app\r\n"), std::string::npos);  // frames name their module
#if defined(__x86_64__)
    EXPECT_TRUE(std::regex_search(report, std::regex("\r\nrax: 0x[0-9a-f]{16}\trbx: 0x[0-9a-f]{16}\r\n")));
    size_t stack = report.find("\r\nstack ");
    ASSERT_NE(stack, std::string::npos);
    std::string dump = report.substr(stack + 2, 6 + 16 + 3 + 16 + 2 + 16 * (16 + 3 + 48 + 2));
    EXPECT_TRUE(std::regex_match(
        dump, std::regex("stack [0-9a-f]{16} - [0-9a-f]{16}\r\n([0-9A-F]{16} : ([0-9A-F]{2} ){16}\r\n){16}")))
        << dump;
#endif
    EXPECT_NE(report.find("\r\nLaunch Info \r\n002A 0011 0000 0000 0000 0000 0000 0000 \r\n"),
              std::string::npos);
    EXPECT_NE(report.find("\r\nJob : Swordman\r\n"), std::string::npos);
    // The report was shown by a program run for it, after it was written.
    EXPECT_EQ(dir.Read("crashreport.txt.shown"), report);
  }
}

TEST(CrashReport, TheJobLineNamesThePlayersSpriteJobOfTheSession) {
  auto setUp = [] {
    ConnectSessionServices();
    g_session.BuildJobDisplayNames();
    g_session.m_job = 7;
    g_session.m_effectState = 0x20;  // riding: the sprite job differs from the job
  };
  TempDir dir;
  const std::string path = dir.Path() + "/crashreport.txt";
  EXPECT_EQ(CrashChild({"segfault", Segfault, plat::kCodeAccessViolation}, path, setUp), 5);
  setUp();
  const std::string job = g_session.GetJobDisplayName(g_session.GetSpriteJob());
  g_session.m_job = 0;
  g_session.m_effectState = 0;
  SetCrashReportJobSource(nullptr);
  ASSERT_FALSE(job.empty());
  EXPECT_NE(dir.Read("crashreport.txt").find("\r\nJob : " + job + "\r\n"), std::string::npos) << job;
}

// The crashed program's connections end before its report shows: the display's connection (a socket, as
// here) holds the window's grab of the pointer, which would keep the viewer from every click while the
// program waits for it. The viewer here waits for the test's word on its standard input, so the end is seen
// while the crashed program still waits.
TEST(CrashReport, TheCrashedProgramEndsItsConnectionsBeforeTheViewerShows) {
  TempDir dir;
  const std::string path = dir.Path() + "/crashreport.txt";
  plat::TcpListener listener;
  ASSERT_TRUE(listener.Listen(0));
  int word[2];
  ASSERT_EQ(pipe(word), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(word[0], 0);
    close(word[0]);
    close(word[1]);
    plat::TcpSocket connection;
    uint32_t loopback = 0;
    const char hello = 'h';
    if (!plat::ParseIPv4("127.0.0.1", loopback) || !connection.Open() ||
        !connection.Connect(loopback, listener.Port()) || !connection.SendAll(&hello, 1, 10000))
      _exit(97);
    plat::CrashHandlerOptions options;
    options.reportPath = path;
    options.viewerCommand = {"/bin/cat"};
    if (!plat::InstallCrashHandler(options, CrashReportFilter)) _exit(99);
    Segfault();
    _exit(98);
  }
  close(word[0]);
  plat::TcpSocket peer;
  char byte = 0;
  const bool connected =
      listener.Accept(peer, 30000) && peer.WaitReadable(30000) == 1 && peer.Recv(&byte, 1) == 1;
  EXPECT_TRUE(connected);
  const bool ended = connected && peer.WaitReadable(30000) == 1 && peer.Recv(&byte, 1) == 0;
  EXPECT_TRUE(ended) << "the connection stayed open";
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program still waits for its viewer";
  close(word[1]);  // the viewer's word: it ends, and the program with it
  if (!ended) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
}

TEST(CrashReport, CallStackIsCutAfter512Frames) {
  TempDir dir;
  std::string path = dir.Path() + "/crashreport.txt";
  EXPECT_EQ(CrashChild({"deep", DeepCrash, plat::kCodeAccessViolation}, path), 5);
  EXPECT_EQ(CountFrames(dir.Read("crashreport.txt")), 512);
}

TEST(CrashReport, WriterCutsAtTheBufferEndAndFormatsNumbers) {
  char small[16];
  plat::CrashWriter w(small, sizeof small);
  w.Text("0123456789");
  w.Text("abcdefghij");
  EXPECT_EQ(std::string(w.Data()), "0123456789abcde");
  char big[128];
  plat::CrashWriter f(big, sizeof big);
  f.Hex(0x1A, 4, true);
  f.Text(" ");
  f.Hex(0xC0000005u, 8);
  f.Text(" ");
  f.Hex(0x123456789ull, 8);
  f.Text(" ");
  f.Dec(-42);
  EXPECT_EQ(std::string(f.Data()), "001A c0000005 123456789 -42");
}

TEST(CrashReport, ViewerRunsOnlyWhenAsked) {
  char prog[] = "quelmora";
  char flag[] = "--crash-report";
  char other[] = "--settings";
  char file[] = "x";
  char* plain[] = {prog, other, file, nullptr};
  EXPECT_EQ(RunCrashReportViewer(3, plain), -1);
  char* one[] = {prog, flag, nullptr};
  EXPECT_EQ(RunCrashReportViewer(2, one), -1);
}

}  // namespace
