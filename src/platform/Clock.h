// Millisecond clock and sleeping, real or scripted so tests never sleep.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>

namespace plat {

// A 32-bit millisecond counter that wraps; compare times with unsigned
// subtraction, never with < on the raw values.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Seconds since the epoch, for the scheduler and log stamps.
  virtual std::time_t NowSeconds() = 0;
};

// Monotonic clock of the host.
class RealClock final : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  std::time_t NowSeconds() override;
};

// A clock that moves only when told to; SleepMs advances it. Safe across threads: a test's server and the
// music fades read and move it while the test does.
class ScriptedClock final : public Clock {
 public:
  explicit ScriptedClock(uint32_t startMs = 0, std::time_t startSeconds = 1000000)
      : m_ms(startMs), m_seconds(startSeconds) {}
  uint32_t NowMs() override {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ms;
  }
  void SleepMs(uint32_t ms) override { Advance(ms); }
  std::time_t NowSeconds() override {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_seconds;
  }
  void Advance(uint32_t ms) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ms += ms;
    m_subSecond += ms;
    m_seconds += m_subSecond / 1000;
    m_subSecond %= 1000;
  }
  void Set(uint32_t ms) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ms = ms;
  }
  void SetSeconds(std::time_t s) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_seconds = s;
  }

 private:
  std::mutex m_lock;
  uint32_t m_ms;
  std::time_t m_seconds;
  uint32_t m_subSecond = 0;
};

// The process clock: real unless a test installs its own (not owned).
Clock& GetClock();
void SetClock(Clock* clock);  // null restores the real clock

inline uint32_t TimeMs() { return GetClock().NowMs(); }
inline void SleepMs(uint32_t ms) { GetClock().SleepMs(ms); }

// Broken-down local time of now (the scripted clock's seconds in tests).
struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime GetLocalTime();

}  // namespace plat
