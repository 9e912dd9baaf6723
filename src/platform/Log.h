// The program's one diagnostic channel: every message goes through one sink, by level.
#pragma once

#include <cstdarg>

namespace plat {

// Errors and warnings are printed by default; information and debug traces
// only when asked for. QEL_LOG=silent|error|warning|info|debug in the
// environment sets the threshold at start-up.
enum class LogLevel { Silent, Error, Warning, Info, Debug };

// Receives one finished line (no trailing newline) of a level that passes.
using LogSink = void (*)(LogLevel level, const char* line);

void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDebugV(const char* format, va_list args);

// The threshold: messages of this level and more severe ones pass.
LogLevel GetLogLevel();
void SetLogLevel(LogLevel level);
// Parses a QEL_LOG value; false leaves `level` alone.
bool ParseLogLevel(const char* text, LogLevel& level);

// Replaces the sink (null restores stderr); returns the previous one.
LogSink SetLogSink(LogSink sink);

}  // namespace plat
