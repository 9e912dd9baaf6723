// Worker threads that report a refused start instead of ending the program.
#include "platform/Thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace plat {

namespace {

std::atomic<int> g_refusedStarts{0};
// Two steps above normal: the highest of the normal levels.
constexpr int kRaiseSteps = 2;

struct StartArgs {
  std::function<void()> body;
  ThreadPriority priority;
};

void* RunBody(void* arg) {
  std::unique_ptr<StartArgs> start(static_cast<StartArgs*>(arg));
  if (start->priority == ThreadPriority::Raised) RaiseCurrentThreadPriority();
  start->body();
  return nullptr;
}

}  // namespace

struct Thread::Impl {
  pthread_t handle{};
  bool running = false;
};

Thread::Thread() : m_impl(std::make_unique<Impl>()) {}

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body, ThreadPriority priority) {
  if (m_impl->running) return false;
  for (int left = g_refusedStarts.load(); left > 0;)
    if (g_refusedStarts.compare_exchange_weak(left, left - 1)) return false;
  auto* arg = new StartArgs{std::move(body), priority};
  if (pthread_create(&m_impl->handle, nullptr, RunBody, arg) != 0) {
    delete arg;
    return false;
  }
  m_impl->running = true;
  return true;
}

void Thread::Join() {
  if (!m_impl->running) return;
  pthread_join(m_impl->handle, nullptr);
  m_impl->running = false;
}

bool Thread::Joinable() const { return m_impl->running; }

void Thread::RefuseStarts(int count) { g_refusedStarts.store(count > 0 ? count : 0); }

int CurrentThreadNice() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return nice == -1 && errno != 0 ? 0 : nice;
}

bool RaiseCurrentThreadPriority() {
  // On Linux the nice value is the thread's own; lowering it needs the right to (root, or a nice limit
  // that allows it).
  return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), CurrentThreadNice() - kRaiseSteps) == 0;
}

}  // namespace plat
