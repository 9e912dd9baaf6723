// Scoped guards that point a process global at a test's object and restore it,
// so a failing assertion never leaves later tests with a dangling pointer.
#pragma once

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

#include <string>
#include <vector>

namespace qeltest {

// Installs a clock for the guard's life; the real clock comes back after.
class ScopedClock {
 public:
  explicit ScopedClock(plat::Clock& clock) { plat::SetClock(&clock); }
  ~ScopedClock() { plat::SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

// Installs a message-box back end for the guard's life.
class ScopedMessageBoxes {
 public:
  explicit ScopedMessageBoxes(plat::MessageBoxBackend& boxes) { plat::SetMessageBoxBackend(&boxes); }
  ~ScopedMessageBoxes() { plat::SetMessageBoxBackend(nullptr); }
  ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
  ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;
};

// Collects the log's lines at or above `level` instead of printing them.
class LogCapture {
 public:
  explicit LogCapture(plat::LogLevel level = plat::LogLevel::Debug)
      : m_oldLevel(plat::GetLogLevel()), m_oldSink(plat::SetLogSink(&Collect)) {
    plat::SetLogLevel(level);
    Lines().clear();
  }
  ~LogCapture() {
    plat::SetLogSink(m_oldSink);
    plat::SetLogLevel(m_oldLevel);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return Lines(); }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Collect(plat::LogLevel, const char* line) { Lines().emplace_back(line); }

  plat::LogLevel m_oldLevel;
  plat::LogSink m_oldSink;
};

}  // namespace qeltest
