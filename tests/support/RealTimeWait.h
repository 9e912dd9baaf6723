// Waiting in tests for what another thread or process brings (a server's answer, a child's marker): bounded
// by real time, never by a count of frames, which a busy machine runs through before the other side gets the
// CPU.
#pragma once

#include <chrono>
#include <thread>

namespace qeltest {

// Long enough that only a broken test reaches it.
inline constexpr std::chrono::seconds kRealTimeBound{60};

// Runs step, then checks done, until done holds; a short pause between rounds. False once the bound has
// passed without it.
template <typename Step, typename Done>
bool StepUntil(Step&& step, Done&& done, std::chrono::microseconds pause = std::chrono::milliseconds(1),
               std::chrono::milliseconds bound = kRealTimeBound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  for (;;) {
    step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

// A flow that ends by itself (a mode run, a login script): it counts as a runaway only when it is past its
// frames and past the real-time bound, as frames run much faster than the servers answer on a busy machine.
class RunawayGuard {
 public:
  explicit RunawayGuard(int frames) : m_frames(frames) {}
  // One more frame; true when the flow has run away.
  bool Step() { return ++m_count > m_frames && std::chrono::steady_clock::now() - m_start > kRealTimeBound; }
  int Frames() const { return m_count; }

 private:
  int m_frames;
  int m_count = 0;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace qeltest
