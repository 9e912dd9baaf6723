// Worker threads that report a refused start instead of ending the program.
#pragma once

#include <functional>
#include <memory>

namespace plat {

// One joinable worker thread. A start the system refuses (no threads left)
// returns false and runs nothing, so the caller can do the work itself.
class Thread {
 public:
  Thread();
  ~Thread();  // joins a thread still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start(std::function<void()> body);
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

}  // namespace plat
