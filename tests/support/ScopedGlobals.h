// Scoped guards that point a process global at a test's object and restore it,
// so a failing assertion never leaves later tests with a dangling pointer.
#pragma once

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

#include <string>
#include <vector>

namespace qeltest {

// Points a process global at a test's object for the guard's life; the
// setter's null afterwards restores the default.
template <class T, void (*Set)(T*)>
class ScopedGlobal {
 public:
  explicit ScopedGlobal(T& object) { Set(&object); }
  ~ScopedGlobal() { Set(nullptr); }
  ScopedGlobal(const ScopedGlobal&) = delete;
  ScopedGlobal& operator=(const ScopedGlobal&) = delete;
};

using ScopedClock = ScopedGlobal<plat::Clock, &plat::SetClock>;
using ScopedMessageBoxes = ScopedGlobal<plat::MessageBoxBackend, &plat::SetMessageBoxBackend>;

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
