// The effect preview: a worker thread that asks for the effects 0 to 159 one after another, with growing
// pauses, through a launcher that the game installs (it queues each launch to the main thread).
#include "ui/EffectPreview.h"

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

constexpr int kLastEffect = 159;
// Effects the preview passes over.
constexpr int kSkipped[] = {19, 61, 113, 145, 156, 157};
constexpr uint32_t kFirstPauseMs = 500;
constexpr uint32_t kPauseGrowthMs = 10;  // each pause this much longer than the one before
constexpr uint32_t kSleepSliceMs = 50;   // a stop request waits at most this long

// Shared with the worker: the launcher is read once when the worker starts; the stop flag is atomic. The
// thread object itself is touched only on the main thread, under g_lock.
std::mutex g_lock;
std::thread g_worker;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_running{false};
std::atomic<EffectPreviewLauncher> g_launcher{nullptr};

void Pause(uint32_t ms) {
  for (uint32_t slept = 0; slept < ms && !g_stop.load(); slept += kSleepSliceMs)
    plat::SleepMs(std::min(kSleepSliceMs, ms - slept));
}

void Run(EffectPreviewLauncher launch) {
  uint32_t pause = kFirstPauseMs;
  for (int id = 0; id <= kLastEffect && !g_stop.load(); ++id) {
    if (IsSkippedByEffectPreview(id)) continue;
    launch(id);
    Pause(pause);
    pause += kPauseGrowthMs;
  }
  g_running.store(false);
}

// Joins a finished or stopped worker when the program ends.
struct Joiner {
  ~Joiner() { FinishEffectPreview(true); }
} g_joiner;

}  // namespace

void SetEffectPreviewLauncher(EffectPreviewLauncher launcher) { g_launcher.store(launcher); }

bool IsSkippedByEffectPreview(int effectId) {
  return std::find(std::begin(kSkipped), std::end(kSkipped), effectId) != std::end(kSkipped);
}

bool StartEffectPreview() {
  std::lock_guard lock(g_lock);
  const EffectPreviewLauncher launch = g_launcher.load();
  if (!launch) return false;
  // One preview at a time; a finished one is joined before a new one starts.
  if (g_running.load()) return false;
  if (g_worker.joinable()) g_worker.join();
  g_stop.store(false);
  g_running.store(true);
  g_worker = std::thread(Run, launch);
  return true;
}

void FinishEffectPreview(bool stop) {
  std::lock_guard lock(g_lock);
  if (stop) g_stop.store(true);
  if (g_worker.joinable()) g_worker.join();
}
