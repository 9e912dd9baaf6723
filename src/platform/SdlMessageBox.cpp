// The system message box on SDL, chosen when a display is there.
#include "platform/CodePage.h"
#include "platform/Events.h"
#include "platform/MessageBox.h"

#include <SDL.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace plat {

namespace {

constexpr auto kQuitCheck = std::chrono::milliseconds(20);

// The processes this one has started and not yet waited for.
std::set<pid_t> ChildProcesses() {
  std::set<pid_t> children;
  DIR* dir = opendir("/proc");
  if (!dir) return children;
  const pid_t self = getpid();
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) continue;
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
    const char* close = n ? std::strrchr(buf, ')') : nullptr;
    char state = 0;
    long ppid = 0;
    if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
      children.insert(static_cast<pid_t>(pid));
  }
  closedir(dir);
  return children;
}

// The system box runs on a thread of its own (the library starts the
// dialog as a child process and waits for it), so that a quit signal can
// end it: the dialog is then closed as by its Esc button, the signal stays
// pending for the message pump, and no further box opens until it is taken.
int ShowWithQuit(const SDL_MessageBoxData& box, int escape) {
  if (QuitSignalPending()) return escape;
  const std::set<pid_t> before = ChildProcesses();
  // What the thread reads lives with it, in case it has to be left behind.
  struct Shared {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    int pressed = -1;
    int rc = -1;
    std::string title, message;
    std::vector<SDL_MessageBoxButtonData> buttons;
    SDL_MessageBoxData box = {};
  };
  auto shared = std::make_shared<Shared>();
  shared->title = box.title;
  shared->message = box.message;
  shared->buttons.assign(box.buttons, box.buttons + box.numbuttons);
  shared->box = box;
  shared->box.title = shared->title.c_str();
  shared->box.message = shared->message.c_str();
  shared->box.buttons = shared->buttons.data();
  std::thread worker([shared] {
    int pressed = -1;
    const int rc = SDL_ShowMessageBox(&shared->box, &pressed);
    std::lock_guard<std::mutex> g(shared->lock);
    shared->rc = rc;
    shared->pressed = pressed;
    shared->finished = true;
    shared->done.notify_all();
  });
  std::unique_lock<std::mutex> g(shared->lock);
  while (!shared->finished) {
    if (shared->done.wait_for(g, kQuitCheck, [&] { return shared->finished; })) break;
    if (!QuitSignalPending()) continue;
    g.unlock();
    for (pid_t child : ChildProcesses())
      if (!before.count(child)) kill(child, SIGTERM);
    g.lock();
    if (!shared->done.wait_for(g, std::chrono::seconds(2), [&] { return shared->finished; })) {
      // The dialog would not go: leave its thread behind, the program ends.
      g.unlock();
      worker.detach();
      return escape;
    }
  }
  const int rc = shared->rc, pressed = shared->pressed;
  g.unlock();
  worker.join();
  return rc != 0 || pressed < 0 || QuitSignalPending() ? escape : pressed;
}

class SdlMessageBoxes final : public MessageBoxBackend {
 public:
  BoxAnswer Show(std::string_view text, std::string_view caption, BoxButtons buttons) override {
    std::string t = DisplayTextToUtf8(text), c = DisplayTextToUtf8(caption);
    SDL_MessageBoxButtonData data[2];
    int count = 0;
    auto add = [&](BoxAnswer a, const char* label, Uint32 flags) {
      data[count].flags = flags;
      data[count].buttonid = static_cast<int>(a);
      data[count].text = label;
      ++count;
    };
    switch (buttons) {
      case BoxButtons::Ok:
        add(BoxAnswer::Ok, "OK",
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case BoxButtons::OkCancel:
        add(BoxAnswer::Ok, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(BoxAnswer::Cancel, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case BoxButtons::YesNo:
        add(BoxAnswer::Yes, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(BoxAnswer::No, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
    }
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = reinterpret_cast<SDL_Window*>(MessageBoxOwner());
    box.title = c.c_str();
    box.message = t.c_str();
    box.numbuttons = count;
    box.buttons = data;
    // No box could be shown, it was closed or a quit came: answer as its Esc button.
    const BoxAnswer escape = buttons == BoxButtons::Ok      ? BoxAnswer::Ok
                             : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                                            : BoxAnswer::Cancel;
    const int pressed = ShowWithQuit(box, static_cast<int>(escape));
    return static_cast<BoxAnswer>(pressed);
  }
};

}  // namespace

MessageBoxBackend* SystemMessageBoxes() {
  const char* headless = std::getenv("QEL_HEADLESS_BOXES");
  if (headless && std::strcmp(headless, "1") == 0) return nullptr;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wl && *wl)) return nullptr;
  static SdlMessageBoxes boxes;
  return &boxes;
}

}  // namespace plat
