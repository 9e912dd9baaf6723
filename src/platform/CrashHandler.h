// Fatal signals: a report written async-signal-safely, then shown by a fresh process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Appends text to a fixed buffer; every append is cut at the buffer's end.
// Uses no allocation and no locks, so it may run inside a signal handler.
class CrashWriter {
 public:
  CrashWriter(char* buffer, size_t capacity);
  void Text(const char* text);
  void Bytes(const char* text, size_t length);
  // Hexadecimal, zero-padded to digits (more digits when the value needs them).
  void Hex(uint64_t value, int digits, bool upper = false);
  void Dec(int64_t value);
  const char* Data() const { return m_buffer; }
  size_t Size() const { return m_size; }

 private:
  char* m_buffer;
  size_t m_capacity;
  size_t m_size = 0;
};

// Exception codes with the numbers the report has always used.
constexpr uint32_t kCodeAccessViolation = 0xC0000005;
constexpr uint32_t kCodeInPageError = 0xC0000006;
constexpr uint32_t kCodeMisalignment = 0x80000002;
constexpr uint32_t kCodeIllegalInstruction = 0xC000001D;
constexpr uint32_t kCodeIntDivideByZero = 0xC0000094;
constexpr uint32_t kCodeIntOverflow = 0xC0000095;
constexpr uint32_t kCodeFloatDivideByZero = 0xC000008E;
constexpr uint32_t kCodeFloatInvalid = 0xC0000090;
constexpr uint32_t kCodeBreakpoint = 0x80000003;
constexpr uint32_t kCodeFatalExit = 0x40000015;
uint32_t ExceptionCodeFor(int signal, int signalCode);

// What the filter gets to know about a crash.
struct CrashContext {
  uint32_t code = 0;
  uint64_t pc = 0;
  uint64_t sp = 0;
  struct Register {
    const char* name;
    uint64_t value;
  };
  Register registers[24] = {};
  int registerCount = 0;
  const uint64_t* frames = nullptr;  // program counters, innermost first
  int frameCount = 0;
  const char* programPath = "";
  uint32_t programTime = 0;          // the program file's modification time
  const char* programTimeText = "";  // the same as ctime text, "\n" included

  // The file name of the loaded module that holds the address, or null.
  const char* ModuleOf(uint64_t address) const;
  // Whether the bytes are mapped readable (checked before dumping them).
  bool Readable(uint64_t address, size_t length) const;
  // Copies mapped memory (such as the stack) for the dump; false when the
  // range is not readable.
  bool CopyMemory(uint64_t address, uint8_t* out, size_t length) const;
};

// Formats the report for a crash; returns what the process ends with
// (the exit status is the low byte of the crash's exception code).
using CrashFilter = void (*)(const CrashContext& context, CrashWriter& out);

struct CrashHandlerOptions {
  std::string reportPath;  // absolute
  // The program run to show the report; the handler waits for it. Empty:
  // this program with "--crash-report" and the report path, which is all the
  // client uses; tests name a viewer of their own here.
  std::vector<std::string> viewerCommand;
  bool showReport = true;
};

// Installs handlers for the fatal signals on an alternate stack.
bool InstallCrashHandler(const CrashHandlerOptions& options, CrashFilter filter);

// The language the default viewer is asked to show its texts in: a
// two-letter code passed as "--lang=xx" ("en" until set).
void SetCrashViewerLanguage(const char* code);

// Shows a written report: a window with Copy and Exit buttons when a display
// is there, else the text on stderr. Returns 0 after Exit.
int ShowCrashReport(const std::string& reportPath, const char* caption, const char* message, bool headless);

}  // namespace plat
