// The program's one diagnostic channel: every message goes through one sink, by level.
#include "platform/Log.h"

#include "platform/Assert.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

void StderrSink(LogLevel, const char* line) { std::fprintf(stderr, "%s\n", line); }

LogLevel LevelFromEnvironment() {
  LogLevel level = LogLevel::Warning;
  // The result can be ignored: an unknown word leaves level at Warning.
  if (const char* text = std::getenv("QEL_LOG")) ParseLogLevel(text, level);
  return level;
}

// A local static is set up on first use, once even with several threads, so logging already works
// while other files' globals are being constructed.
std::atomic<LogLevel>& Threshold() {
  static std::atomic<LogLevel> threshold{LevelFromEnvironment()};
  return threshold;
}

std::atomic<LogSink> g_sink{&StderrSink};
// Lines from worker threads (music stream, model loader) are not interleaved.
std::mutex g_sinkMutex;

void LogV(LogLevel level, const char* format, va_list args) {
  // Levels rise from severe to chatty. With the threshold at Warning (2), Error (1) passes and
  // Info (3) is dropped; a threshold of Silent (0) drops them all. Silent as a message's own level
  // is not printed either.
  if (level == LogLevel::Silent || level > Threshold().load(std::memory_order_relaxed)) return;
  // A longer message is cut to 2047 bytes; vsnprintf still terminates it.
  char line[2048];
  std::vsnprintf(line, sizeof line, format, args);
  // Trailing newlines go because a sink gets a bare line and StderrSink adds its own.
  size_t n = std::strlen(line);
  while (n > 0 && line[n - 1] == '\n') line[--n] = '\0';
  // The sink runs with this non-recursive mutex held, so a sink must not log or call SetLogSink
  // itself. Formatting is done before, outside the lock.
  std::lock_guard lock(g_sinkMutex);
  g_sink.load()(level, line);
}

}  // namespace

void Log(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogV(level, format, args);
  va_end(args);
}

// A variadic function cannot pass its arguments on to another one, so each name starts its own
// va_list and hands it to LogV.
#define QEL_DEFINE_LOG(name, level)    \
  void name(const char* format, ...) { \
    va_list args;                      \
    va_start(args, format);            \
    LogV(level, format, args);         \
    va_end(args);                      \
  }
QEL_DEFINE_LOG(LogError, LogLevel::Error)
QEL_DEFINE_LOG(LogWarning, LogLevel::Warning)
QEL_DEFINE_LOG(LogInfo, LogLevel::Info)
QEL_DEFINE_LOG(LogDebug, LogLevel::Debug)
#undef QEL_DEFINE_LOG

void LogDebugV(const char* format, va_list args) { LogV(LogLevel::Debug, format, args); }

[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line) {
  // A threshold of Silent hides this line, but the process aborts all the same.
  Log(LogLevel::Error, "%s:%d: assertion failed: %s (%s)", file, line, condition, why);
  std::abort();
}

LogLevel GetLogLevel() { return Threshold().load(); }
void SetLogLevel(LogLevel level) { Threshold().store(level); }

// Matches whole words in lower case only; "verbose" is a second name for Debug.
bool ParseLogLevel(const char* text, LogLevel& level) {
  static constexpr struct {
    const char* name;
    LogLevel level;
  } kNames[] = {{"silent", LogLevel::Silent}, {"error", LogLevel::Error}, {"warning", LogLevel::Warning},
                {"info", LogLevel::Info},     {"debug", LogLevel::Debug}, {"verbose", LogLevel::Debug}};
  if (!text) return false;
  for (const auto& n : kNames) {
    if (std::strcmp(text, n.name) == 0) {
      level = n.level;
      return true;
    }
  }
  return false;
}

LogSink SetLogSink(LogSink sink) {
  // Waits for a line being written, so once this returns the old sink is no longer running and
  // what it uses may be torn down.
  std::lock_guard lock(g_sinkMutex);
  return g_sink.exchange(sink ? sink : &StderrSink);
}

}  // namespace plat
