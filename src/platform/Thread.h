// Worker threads that report a refused start instead of ending the program.
#pragma once

#include <functional>
#include <memory>

namespace plat {

// Normal, or a little above the process's other threads (a loader the game
// waits for). Raising is asked of the system where it allows it: without the
// right to (an unprivileged user) the thread runs at normal priority, which
// is no error.
enum class ThreadPriority { Normal, Raised };

// One joinable worker thread. A start the system refuses (no threads left)
// returns false and runs nothing, so the caller can do the work itself.
class Thread {
 public:
  Thread();
  ~Thread();  // joins a thread still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start(std::function<void()> body, ThreadPriority priority = ThreadPriority::Normal);
  // Waits for the thread to end; nothing when none runs.
  void Join();
  bool Joinable() const;

  // Tests and tools: the next count starts are refused as a system out of
  // threads would refuse them.
  static void RefuseStarts(int count);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Raises the calling thread's priority by two steps over its present one;
// false when the system does not allow it.
bool RaiseCurrentThreadPriority();
// The calling thread's nice value (lower runs first).
int CurrentThreadNice();

}  // namespace plat
