// The program's error box and its diagnostic trace.
#include "app/ErrorMsg.h"

#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
void (*g_prepare)() = nullptr;

// Boxes block the thread that shows them and restore the window first, so only the main thread shows
// them; the model-loading thread raises them inside the resource manager's lock, where a box would stop
// the main thread's next resource request until OK. Shared between the threads:
// - g_mainThread: written once before main starts, then only read;
// - the causes shown (ShownOnce) and the boxes queued for the main thread (Queued), under g_boxLock, which
//   is never held while a box is up; g_queuedAny tells the main thread's frame cheaply that a box waits.
const std::thread::id g_mainThread = std::this_thread::get_id();
std::mutex g_boxLock;
std::atomic<bool> g_queuedAny{false};
int g_fewBoxesThisSession = 0;  // under g_boxLock
// The texts FirstNoticeOfSession answered true for since the session began (main thread only).
std::vector<std::string> g_noticeBoxTexts;

struct QueuedBox {
  std::string text, caption;
};

// The causes shown, the last kMaxCausesKept of them: looked up by cause, forgotten oldest first. Once one
// has been forgotten, a cause not remembered may be one shown before, so its box counts against the session.
struct ShownCauses {
  using Set = std::set<std::string, std::less<>>;
  Set causes;
  std::deque<Set::const_iterator> order;  // oldest first
  bool forgotAny = false;

  bool Has(std::string_view cause) const { return causes.find(cause) != causes.end(); }
  void Add(std::string_view cause) {
    if (causes.size() >= kMaxCausesKept) {
      causes.erase(order.front());
      order.pop_front();
      forgotAny = true;
    }
    order.push_back(causes.emplace(cause).first);
  }
  void Clear() {
    order.clear();
    causes.clear();
    forgotAny = false;
  }
};

ShownCauses& ShownOnce() {
  static ShownCauses shown;
  return shown;
}
std::vector<QueuedBox>& Queued() {
  static std::vector<QueuedBox> queued;
  return queued;
}

// The box's text in the debug trace, its line ends dropped, with why it is not shown.
void Trace(std::string_view text, const char* why) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  DebugTrace("%s (%s)", plat::DisplayTextToUtf8(text).c_str(), why);
}

bool OnMainThread() { return std::this_thread::get_id() == g_mainThread; }

int ShowNow(std::string_view text, std::string_view caption) {
  if (g_prepare) g_prepare();
  return static_cast<int>(plat::ShowMessageBox(text, caption, plat::BoxButtons::Ok));
}

// Shows the box on the main thread; elsewhere queues it and answers OK.
int ShowOrQueue(std::string_view text, std::string_view caption) {
  if (OnMainThread()) return ShowNow(text, caption);
  std::lock_guard lock(g_boxLock);
  Queued().push_back({std::string(text), std::string(caption)});
  g_queuedAny.store(true, std::memory_order_release);
  return static_cast<int>(plat::BoxAnswer::Ok);
}

// The box of a cause not shown before; with fewInSession, only while the session has boxes left.
bool ShowOnce(std::string_view cause, std::string_view text, std::string_view caption, bool fewInSession) {
  const char* why = nullptr;
  {
    std::lock_guard lock(g_boxLock);
    ShownCauses& shown = ShownOnce();
    const bool counted = fewInSession || shown.forgotAny;
    if (shown.Has(cause))
      why = "shown before";
    else if (counted && g_fewBoxesThisSession >= kFewBoxesPerSession)
      why = "enough boxes for this session";
    else if (counted)
      ++g_fewBoxesThisSession;
    // A cause is kept only when its box shows: one only traced may show in a later session.
    if (!why) shown.Add(cause);
  }
  if (why) {
    Trace(text, why);
    return false;
  }
  ShowOrQueue(text, caption);
  return true;
}
}  // namespace

void SetErrorMsgPrepare(void (*prepare)()) { g_prepare = prepare; }

int ErrorMsg(const char* text) { return ShowOrQueue(text ? text : "", "Error"); }

bool ErrorMsgOnce(const char* text) {
  const std::string_view t = text ? text : "";
  return ErrorMsgOnce(t, t);
}

bool ErrorMsgOnce(std::string_view cause, std::string_view text, std::string_view caption) {
  return ShowOnce(cause, text, caption, false);
}

bool ErrorMsgFew(std::string_view cause, std::string_view text, std::string_view caption) {
  return ShowOnce(cause, text, caption, true);
}

void StartErrorMsgSession() {
  g_noticeBoxTexts.clear();
  std::lock_guard lock(g_boxLock);
  g_fewBoxesThisSession = 0;
}

bool FirstNoticeOfSession(std::string_view text) {
  if (g_noticeBoxTexts.size() >= kMaxNoticeBoxTexts) return false;
  for (const std::string& shown : g_noticeBoxTexts)
    if (shown == text) return false;
  g_noticeBoxTexts.emplace_back(text);
  return true;
}

void ShowQueuedErrorMsgs() {
  if (!g_queuedAny.load(std::memory_order_acquire) || !OnMainThread()) return;
  std::vector<QueuedBox> boxes;
  {
    std::lock_guard lock(g_boxLock);
    boxes.swap(Queued());
    g_queuedAny.store(false, std::memory_order_relaxed);
  }
  for (const QueuedBox& box : boxes) ShowNow(box.text, box.caption);
}

void ResetErrorMsgs() {
  g_noticeBoxTexts.clear();
  std::lock_guard lock(g_boxLock);
  ShownOnce().Clear();
  Queued().clear();
  g_fewBoxesThisSession = 0;
  g_queuedAny.store(false, std::memory_order_relaxed);
}

int ErrorMsgInt(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d\n", number);
  return ErrorMsg(buf);
}

void DebugTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  plat::LogDebugV(format, args);
  va_end(args);
}
