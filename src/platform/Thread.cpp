// Worker threads that report a refused start instead of ending the program.
#include "platform/Thread.h"

#include <pthread.h>

#include <atomic>
#include <utility>

namespace plat {

namespace {

std::atomic<int> g_refusedStarts{0};

void* RunBody(void* arg) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
  (*body)();
  return nullptr;
}

}  // namespace

struct Thread::Impl {
  pthread_t handle{};
  bool running = false;
};

Thread::Thread() : m_impl(std::make_unique<Impl>()) {}

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (m_impl->running) return false;
  for (int left = g_refusedStarts.load(); left > 0;)
    if (g_refusedStarts.compare_exchange_weak(left, left - 1)) return false;
  auto* arg = new std::function<void()>(std::move(body));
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

}  // namespace plat
