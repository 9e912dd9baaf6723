// Timed callbacks that the game mode ticks once per frame.
#include "app/Scheduler.h"

#include "platform/Clock.h"
#include "platform/Rand.h"

#include <algorithm>

bool CScheduler::Add(uint32_t interval, int mode, std::function<void()> callback) {
  Insert({interval, mode, std::move(callback), plat::GetClock().NowSeconds()});
  return true;
}

void CScheduler::Insert(Entry entry) {
  auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry.interval,
                             [](uint32_t interval, const Entry& e) { return interval < e.interval; });
  m_entries.insert(at, std::move(entry));
}

void CScheduler::Tick() {
  if (m_paused || m_entries.empty()) return;
  std::time_t now = plat::GetClock().NowSeconds();
  const Entry& first = m_entries.front();
  if (first.start + static_cast<std::time_t>(first.interval) >= now) return;
  // Taken out before the call, so a callback may add entries or clear the
  // table without pulling the ground from under this step.
  Entry entry = std::move(m_entries.front());
  m_entries.erase(m_entries.begin());
  uint32_t clears = m_clearCount;
  if (entry.callback) entry.callback();
  if (entry.mode == kRunOnce || clears != m_clearCount) return;
  if (entry.mode == kRandomRepeat)
    entry.interval = static_cast<uint32_t>(static_cast<double>(plat::Rand()) / 32767.0 * 300.0 + 30.0);
  entry.start = now;
  Insert(std::move(entry));
}

void CScheduler::Clear() {
  m_entries.clear();
  ++m_clearCount;
}

CScheduler& GetGameScheduler() {
  static CScheduler scheduler;
  return scheduler;
}
