// The system message box on SDL, chosen when a display is there. The box runs in a process of its own.
#include "platform/CodePage.h"
#include "platform/Events.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

constexpr int kQuitCheckMs = 20;
constexpr const char* kBoxArgument = "--system-box";

// The library shows its dialog through child processes of its own (a forked X11 box, or zenity), which
// would live on when this program is killed or crashes. So the box runs in a process of ours that leads a
// process group: the program ends the group when a quit signal comes, and the box process ends it itself
// when the program goes, whatever ended it. While it waits, the keys that reach the program's window (where
// no window manager gives the dialog the keyboard) answer it as they would on the dialog.
int ShowInBoxProcess(const SDL_MessageBoxData& box, int escape, BoxButtons buttons) {
  if (QuitSignalPending()) return escape;
  std::vector<std::string> args = {ExecutablePath(),          kBoxArgument, std::to_string(getpid()),
                                   std::to_string(box.flags), box.title,    box.message};
  for (int i = 0; i < box.numbuttons; ++i) {
    args.push_back(std::to_string(box.buttons[i].buttonid));
    args.push_back(std::to_string(box.buttons[i].flags));
    args.push_back(box.buttons[i].text);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int answer[2];
  if (args[0].empty() || pipe2(answer, O_CLOEXEC) != 0) return escape;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, answer[1], 1);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  close(answer[1]);
  if (spawned != 0) {
    close(answer[0]);
    return escape;
  }
  std::string reply;
  BoxAnswer byKey = BoxAnswer::Ok;
  bool keyAnswered = false;
  for (;;) {
    if (BoxWaitStep(buttons, byKey)) {
      // Answered on the program's window: the dialog goes as if its button had been pressed.
      keyAnswered = true;
      kill(-pid, SIGKILL);
      break;
    }
    pollfd p{answer[0], POLLIN, 0};
    const int ready = poll(&p, 1, kQuitCheckMs);
    if (ready > 0) {
      char buf[64];
      const ssize_t n = read(answer[0], buf, sizeof buf);
      if (n > 0) {
        reply.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;  // the box process closed its end: it has answered or failed
    }
    if (ready < 0 && errno != EINTR) break;
    if (QuitSignalPending()) {
      // The dialog is closed as by its Esc button; the signal stays pending for the message pump.
      kill(-pid, SIGKILL);
      break;
    }
  }
  close(answer[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (keyAnswered) return static_cast<int>(byKey);
  char* end = nullptr;
  const long pressed = std::strtol(reply.c_str(), &end, 10);
  if (QuitSignalPending() || end == reply.c_str() || pressed < 0) return escape;
  return static_cast<int>(pressed);
}

// The box process's answer to its parent's death: the whole group goes.
void EndBoxGroup(int) { kill(0, SIGKILL); }

}  // namespace

int RunSystemBox(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], kBoxArgument) != 0) return -1;
  if (argc < 6) return 2;
  struct sigaction sa = {};
  sa.sa_handler = EndBoxGroup;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The program may have gone before the line above took effect.
  if (getppid() != static_cast<pid_t>(std::strtol(argv[2], nullptr, 10))) return 1;
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (int i = 6; i + 2 < argc; i += 3) {
    SDL_MessageBoxButtonData b = {};
    b.buttonid = static_cast<int>(std::strtol(argv[i], nullptr, 10));
    b.flags = static_cast<Uint32>(std::strtoul(argv[i + 1], nullptr, 10));
    b.text = argv[i + 2];
    buttons.push_back(b);
  }
  SDL_MessageBoxData box = {};
  box.flags = static_cast<Uint32>(std::strtoul(argv[3], nullptr, 10));
  box.title = argv[4];
  box.message = argv[5];
  box.numbuttons = static_cast<int>(buttons.size());
  box.buttons = buttons.data();
  int pressed = -1;
  const int rc = SDL_ShowMessageBox(&box, &pressed);
  std::printf("%d\n", rc == 0 ? pressed : -1);
  std::fflush(stdout);
  // Straight out: the library's exit-time clean-up has nothing to do for a box.
  std::_Exit(0);
}

namespace {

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
    box.title = c.c_str();
    box.message = t.c_str();
    box.numbuttons = count;
    box.buttons = data;
    // No box could be shown, it was closed or a quit came: answer as its Esc button.
    const BoxAnswer escape = buttons == BoxButtons::Ok      ? BoxAnswer::Ok
                             : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                                            : BoxAnswer::Cancel;
    const int pressed = ShowInBoxProcess(box, static_cast<int>(escape), buttons);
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
