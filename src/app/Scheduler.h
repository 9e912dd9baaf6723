// Timed callbacks that the game mode ticks once per frame.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

class CScheduler {
 public:
  // 0 runs once; 2 re-arms with a random interval of 30 to 330 seconds; any
  // other mode re-arms with the same interval.
  enum { kRunOnce = 0, kRepeat = 1, kRandomRepeat = 2 };

  CScheduler() = default;
  virtual ~CScheduler() = default;

  // Arms a callback interval seconds from now. Entries stay ordered by
  // interval, equal intervals in the order they were added.
  bool Add(uint32_t interval, int mode, std::function<void()> callback);
  // Runs the first entry (smallest interval) when it is due; later entries
  // wait for it even when they are overdue.
  void Tick();
  void Clear();

  void SetPaused(bool paused) { m_paused = paused; }
  bool IsPaused() const { return m_paused; }
  size_t GetCount() const { return m_entries.size(); }

 private:
  struct Entry {
    uint32_t interval;
    int mode;
    std::function<void()> callback;
    std::time_t start;
  };
  void Insert(Entry entry);

  std::vector<Entry> m_entries;
  bool m_paused = false;
  uint32_t m_clearCount = 0;  // tells Tick that a callback cleared the table
};

// The game's one scheduler, made on first use; the game mode ticks it.
CScheduler& GetGameScheduler();
