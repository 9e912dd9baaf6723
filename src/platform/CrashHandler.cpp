// Fatal signals: a report written async-signal-safely, then shown by a fresh process.
#include "platform/CrashHandler.h"

#include "platform/Log.h"

#include <SDL.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace plat {

// ---- writer -------------------------------------------------------------

CrashWriter::CrashWriter(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {
  if (m_capacity > 0) m_buffer[0] = '\0';
}

void CrashWriter::Bytes(const char* text, size_t length) {
  if (m_capacity == 0 || !text) return;
  size_t room = m_capacity - 1 - m_size;
  if (length > room) length = room;
  std::memcpy(m_buffer + m_size, text, length);
  m_size += length;
  m_buffer[m_size] = '\0';
}

void CrashWriter::Text(const char* text) {
  if (text) Bytes(text, std::strlen(text));
}

void CrashWriter::Hex(uint64_t value, int digits, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char tmp[17];
  int n = 0;
  do {
    tmp[n++] = set[value & 0xF];
    value >>= 4;
  } while (value != 0 && n < 16);
  while (n < digits && n < 16) tmp[n++] = '0';
  char out[17];
  for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  Bytes(out, static_cast<size_t>(n));
}

void CrashWriter::Dec(int64_t value) {
  char tmp[24];
  int n = 0;
  uint64_t v = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) tmp[n++] = '-';
  char out[24];
  for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  Bytes(out, static_cast<size_t>(n));
}

uint32_t ExceptionCodeFor(int signal, int signalCode) {
  switch (signal) {
    case SIGSEGV:
      return kCodeAccessViolation;
    case SIGBUS:
      return signalCode == BUS_ADRALN ? kCodeMisalignment : kCodeInPageError;
    case SIGILL:
      return kCodeIllegalInstruction;
    case SIGTRAP:
      return kCodeBreakpoint;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV:
          return kCodeIntDivideByZero;
        case FPE_INTOVF:
          return kCodeIntOverflow;
        case FPE_FLTDIV:
          return kCodeFloatDivideByZero;
        default:
          return kCodeFloatInvalid;
      }
    default:
      return kCodeFatalExit;
  }
}

// ---- state prepared at install time --------------------------------------

namespace {

constexpr int kMaxFrames = 512;
constexpr int kMaxModules = 16384;
constexpr size_t kReportSize = 64 * 1024;
constexpr size_t kMapsSize = 4 * 1024 * 1024;  // sanitizer runs map thousands of ranges
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

struct Module {
  uint64_t start, end;
  bool readable;
  const char* name;  // points into g_maps, or null for anonymous mappings
};

struct Prepared {
  CrashHandlerOptions options;
  CrashFilter filter = nullptr;
  char programPath[1024] = {};
  char programTimeText[64] = {};
  uint32_t programTime = 0;
  std::vector<std::string> viewer;
  std::vector<char*> viewerArgv;
};

Prepared* g_prepared = nullptr;
char g_report[kReportSize];
char g_maps[kMapsSize];
Module g_modules[kMaxModules];
int g_moduleCount = 0;
void* g_rawFrames[kMaxFrames + 64];
uint64_t g_frames[kMaxFrames];
volatile sig_atomic_t g_inHandler = 0;

uint64_t ParseHex(const char*& p) {
  uint64_t v = 0;
  for (;;) {
    char c = *p;
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return v;
    v = v * 16 + static_cast<uint64_t>(d);
    ++p;
  }
}

// Reads /proc/self/maps with plain system calls and builds the module table.
void LoadModules() {
  g_moduleCount = 0;
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  size_t size = 0;
  while (size < kMapsSize - 1) {
    ssize_t n = read(fd, g_maps + size, kMapsSize - 1 - size);
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  g_maps[size] = '\0';
  char* line = g_maps;
  while (*line && g_moduleCount < kMaxModules) {
    char* end = std::strchr(line, '\n');
    if (end) *end = '\0';
    const char* p = line;
    Module m{};
    m.start = ParseHex(p);
    if (*p == '-') ++p;
    m.end = ParseHex(p);
    if (*p == ' ') ++p;
    m.readable = *p == 'r';
    // The path is the sixth field; it starts at the first '/' or '['.
    const char* path = std::strchr(p, '/');
    if (!path) path = std::strchr(p, '[');
    if (path) {
      const char* slash = std::strrchr(path, '/');
      m.name = slash ? slash + 1 : path;
    }
    g_modules[g_moduleCount++] = m;
    if (!end) break;
    line = end + 1;
  }
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void FillRegisters(CrashContext& c, const ucontext_t* uc) {
#if defined(__x86_64__)
  const greg_t* g = uc->uc_mcontext.gregs;
  static const struct {
    const char* name;
    int index;
  } kRegs[] = {{"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
               {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP}, {"r8", REG_R8},   {"r9", REG_R9},
               {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
               {"r15", REG_R15}, {"rip", REG_RIP}, {"efl", REG_EFL}};
  for (const auto& r : kRegs) c.registers[c.registerCount++] = {r.name, static_cast<uint64_t>(g[r.index])};
  c.pc = static_cast<uint64_t>(g[REG_RIP]);
  c.sp = static_cast<uint64_t>(g[REG_RSP]);
#elif defined(__aarch64__)
  static const char* const kNames[] = {"x0",  "x1",  "x2",  "x3",  "x4",  "x5",  "x6",  "x7",
                                       "x8",  "x9",  "x10", "x11", "x12", "x13", "x14", "x15",
                                       "x16", "x17", "x18", "x19", "x20", "x29", "x30"};
  for (int i = 0; i < 21; ++i) c.registers[c.registerCount++] = {kNames[i], uc->uc_mcontext.regs[i]};
  c.registers[c.registerCount++] = {"x29", uc->uc_mcontext.regs[29]};
  c.registers[c.registerCount++] = {"x30", uc->uc_mcontext.regs[30]};
  c.pc = uc->uc_mcontext.pc;
  c.sp = uc->uc_mcontext.sp;
#else
  (void)uc;
#endif
}

// Frames from the faulting instruction outwards: the unwinder's list from
// the frame that holds the faulting address, skipping the handler's own.
int CollectFrames(uint64_t pc) {
  int raw = backtrace(g_rawFrames, kMaxFrames + 64);
  int first = -1;
  for (int i = 0; i < raw && i < 16; ++i) {
    if (reinterpret_cast<uint64_t>(g_rawFrames[i]) == pc) {
      first = i;
      break;
    }
  }
  int count = 0;
  if (first < 0) {
    g_frames[count++] = pc;
    first = raw;  // the unwinder did not get past the signal frame: the faulting pc alone
  }
  for (int i = first; i < raw && count < kMaxFrames; ++i)
    g_frames[count++] = reinterpret_cast<uint64_t>(g_rawFrames[i]);
  return count;
}

// The crashed program's connections end before its report shows: the display's connection holds the
// window's grab of the pointer (and the relative mouse), which would keep every click from the viewer while
// the program waits for it, and the viewer is to inherit none of them. A socket only: the files a thread may
// still be reading stay open. Plain system calls only; the numbers are gathered first, then closed, so that
// the listing never changes under its own reading.
void CloseSockets() {
  static int fds[4096];
  alignas(8) static char entries[8192];
  int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  int count = 0;
  for (;;) {
    const long n = syscall(SYS_getdents64, dir, entries, sizeof entries);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      // struct linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name.
      uint16_t length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      if (length == 0) break;
      const char* name = entries + at + 19;
      int fd = 0;
      bool number = *name != '\0';
      for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9' || fd > 1000000) {
          number = false;
          break;
        }
        fd = fd * 10 + (*c - '0');
      }
      if (number && fd > 2 && fd != dir && count < static_cast<int>(sizeof fds / sizeof fds[0]))
        fds[count++] = fd;
      at += length;
    }
  }
  close(dir);
  for (int i = 0; i < count; ++i) {
    struct stat st {};
    if (fstat(fds[i], &st) == 0 && S_ISSOCK(st.st_mode)) close(fds[i]);
  }
}

// A raw fork: no fork handlers run, so it is safe in a signal handler.
pid_t RawFork() {
#if defined(SYS_fork)
  return static_cast<pid_t>(syscall(SYS_fork));
#else
  return static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* ucontext) {
  if (g_inHandler || !g_prepared) {
    // A fault while reporting: end at once.
    _exit(127);
  }
  g_inHandler = 1;
  Prepared& p = *g_prepared;
  CrashContext c;
  c.code = ExceptionCodeFor(signal, info ? info->si_code : 0);
  FillRegisters(c, static_cast<const ucontext_t*>(ucontext));
  LoadModules();
  c.frameCount = CollectFrames(c.pc);
  c.frames = g_frames;
  c.programPath = p.programPath;
  c.programTime = p.programTime;
  c.programTimeText = p.programTimeText;

  CrashWriter out(g_report, kReportSize);
  if (p.filter) p.filter(c, out);
  int fd = open(p.options.reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    WriteAll(fd, out.Data(), out.Size());
    close(fd);
  }
  if (p.options.showReport && !p.viewerArgv.empty()) {
    CloseSockets();
    pid_t child = RawFork();
    if (child == 0) {
      execve(p.viewerArgv[0], p.viewerArgv.data(), environ);
      _exit(127);
    }
    if (child > 0) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  _exit(static_cast<int>(c.code & 0xFF));
}

}  // namespace

const char* CrashContext::ModuleOf(uint64_t address) const {
  for (int i = 0; i < g_moduleCount; ++i)
    if (address >= g_modules[i].start && address < g_modules[i].end) return g_modules[i].name;
  return nullptr;
}

bool CrashContext::Readable(uint64_t address, size_t length) const {
  uint64_t end = address + length;
  if (end < address) return false;
  // The range may span neighbouring mappings; each byte must be covered.
  uint64_t at = address;
  while (at < end) {
    bool found = false;
    for (int i = 0; i < g_moduleCount; ++i) {
      if (at >= g_modules[i].start && at < g_modules[i].end && g_modules[i].readable) {
        at = g_modules[i].end;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Raw stack memory holds the sanitizer's red zones: read it uninstrumented.
__attribute__((no_sanitize("address", "hwaddress"))) bool CrashContext::CopyMemory(uint64_t address,
                                                                                   uint8_t* out,
                                                                                   size_t length) const {
  if (!Readable(address, length)) return false;
  const volatile uint8_t* from = reinterpret_cast<const volatile uint8_t*>(address);
  for (size_t i = 0; i < length; ++i) out[i] = from[i];
  return true;
}

bool InstallCrashHandler(const CrashHandlerOptions& options, CrashFilter filter) {
  static Prepared prepared;
  prepared.options = options;
  prepared.filter = filter;
  ssize_t n = readlink("/proc/self/exe", prepared.programPath, sizeof prepared.programPath - 1);
  prepared.programPath[n > 0 ? n : 0] = '\0';
  struct stat st {};
  if (n > 0 && stat(prepared.programPath, &st) == 0) {
    prepared.programTime = static_cast<uint32_t>(st.st_mtime);
    std::time_t t = st.st_mtime;
    if (!ctime_r(&t, prepared.programTimeText)) prepared.programTimeText[0] = '\0';
  }
  prepared.viewer = options.viewerCommand;
  if (prepared.viewer.empty() && n > 0)
    prepared.viewer = {prepared.programPath, "--crash-report", options.reportPath, "--lang=en"};
  prepared.viewerArgv.clear();
  for (std::string& s : prepared.viewer) prepared.viewerArgv.push_back(s.data());
  if (!prepared.viewerArgv.empty()) prepared.viewerArgv.push_back(nullptr);

  // The unwinder loads its library on first use: do that now, not in the handler.
  void* warm[4];
  backtrace(warm, 4);

  static std::vector<char> altStack(static_cast<size_t>(SIGSTKSZ) * 8 + 65536);
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  if (sigaltstack(&ss, nullptr) != 0) return false;
  g_prepared = &prepared;
  struct sigaction sa {};
  sa.sa_sigaction = OnFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals)
    if (sigaction(s, &sa, nullptr) != 0) return false;
  return true;
}

// ---- viewer -------------------------------------------------------------

void SetCrashViewerLanguage(const char* code) {
  // Written in place: the argument keeps its storage, so a crash at any
  // moment passes one language or the other.
  if (!g_prepared || !code || std::strlen(code) != 2 || g_prepared->viewer.size() != 4 ||
      g_prepared->viewer[3].size() != 9)
    return;
  g_prepared->viewer[3][7] = code[0];
  g_prepared->viewer[3][8] = code[1];
}

int ShowCrashReport(const std::string& reportPath, const char* caption, const char* message, bool headless) {
  std::string report;
  if (FILE* f = std::fopen(reportPath.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) report.append(buf, n);
    std::fclose(f);
  }
  std::string text = std::string(message) + "\n\n" + report;
  if (headless || SDL_Init(SDL_INIT_VIDEO) != 0) {
    LogError("%s\n%s", caption, text.c_str());
    return 0;
  }
  enum { kCopy = 2, kExit = 7 };
  // Return and Escape close the box, as a player expects of a box that says the program ends (the report
  // stays in its file); Copy is a click.
  const SDL_MessageBoxButtonData buttons[] = {
      {0, kCopy, "Copy"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kExit, "Exit"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_ERROR;
  box.title = caption;
  box.message = text.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  // Copy puts the report on the clipboard and shows the box again.
  for (;;) {
    int pressed = kExit;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) break;
    if (pressed != kCopy) break;
    SDL_SetClipboardText(report.c_str());
  }
  SDL_Quit();
  return 0;
}

}  // namespace plat
