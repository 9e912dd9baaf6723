// Millisecond clock and sleeping, real or scripted so tests never sleep.
#include "platform/Clock.h"

#include "platform/CalendarTime.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
RealClock g_realClock;
Clock* g_clock = &g_realClock;
}  // namespace

uint32_t RealClock::NowMs() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; from 0xFFFFFFF0 to
  // 0x10, unsigned subtraction still gives 0x20.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::time_t RealClock::NowSeconds() { return std::time(nullptr); }

Clock& GetClock() { return *g_clock; }

// Only the pointer is kept, so an installed clock must outlive its use here.
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_realClock; }

LocalTime GetLocalTime() { return LocalTimeOf(GetClock().NowSeconds()); }

LocalTime LocalTimeOf(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace plat
