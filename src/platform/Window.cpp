// The program's one top-level window on SDL.
#include "platform/Window.h"

#include "platform/CodePage.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace plat {

namespace {

// SDL's video subsystem, started on first use. Our own signal handlers turn
// SIGINT and SIGTERM into a close request, so SDL must not install its own.
// A lost display connection ends the program at once: the default handler
// runs the exit handlers, and tearing the window down over the dead
// connection waits for an answer that never comes.
int OnDisplayLost(Display*) {
  static const char kText[] = "The display connection was lost.\n";
  ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)written;
  _exit(1);
}

bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  XSetIOErrorHandler(OnDisplayLost);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

// Full screen in the asked display mode; the desktop's full screen when
// no mode of that size exists or the mode cannot be set (said once a run).
void EnterFullScreen(SDL_Window* w, const WindowDesc& desc) {
  SDL_DisplayMode want = {};
  want.w = desc.modeWidth;
  want.h = desc.modeHeight;
  want.format = desc.modeBits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  SDL_DisplayMode mode = {};
  const int display = std::max(SDL_GetWindowDisplayIndex(w), 0);
  const bool found = desc.modeWidth > 0 && desc.modeHeight > 0 &&
                     SDL_GetClosestDisplayMode(display, &want, &mode) != nullptr && mode.w == want.w &&
                     mode.h == want.h;
  if (found && SDL_SetWindowDisplayMode(w, &mode) == 0 &&
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0)
    return;
  static bool told = false;
  if (!told) {
    std::fprintf(stderr,
                 "The display mode %dx%d at %d bits cannot be set; using the desktop's full screen.\n",
                 desc.modeWidth, desc.modeHeight, desc.modeBits);
    told = true;
  }
  SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* w, bool fullScreen) : m_window(w), m_fullScreen(fullScreen) {}
  ~SdlWindow() override { SDL_DestroyWindow(m_window); }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void* NativeHandle() const override { return m_window; }
  void GetPosition(int& x, int& y) const override { SDL_GetWindowPosition(m_window, &x, &y); }
  void Show() override { SDL_ShowWindow(m_window); }
  void Minimize() override { SDL_MinimizeWindow(m_window); }
  void Maximize() override {
    // A desktop full-screen window only needs to come back from the task bar.
    if (m_fullScreen)
      SDL_RestoreWindow(m_window);
    else
      SDL_MaximizeWindow(m_window);
  }
  void Restore() override { SDL_RestoreWindow(m_window); }
  void Focus() override { SDL_RaiseWindow(m_window); }
  bool IsMinimized() const override { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }
  bool IsFullScreen() const override { return m_fullScreen; }
  int ClientWidth() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return w;
  }
  int ClientHeight() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return h;
  }

 private:
  SDL_Window* m_window;
  bool m_fullScreen;
};

}  // namespace

std::unique_ptr<Window> CreateSystemWindow(const WindowDesc& desc) {
  if (!StartVideo()) return nullptr;
  // A full-screen window gives the display back to the desktop's mode when
  // it loses the focus (it is minimised then) and when it closes.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  const Uint32 flags = SDL_WINDOW_OPENGL | (desc.fullScreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  std::string title = ToUtf8(desc.title, GetCodePage());
  SDL_Window* w = SDL_CreateWindow(title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
  if (!w) {
    std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
    return nullptr;
  }
  if (desc.fullScreen) {
    EnterFullScreen(w, desc);
    SDL_ShowWindow(w);
  }
  return std::make_unique<SdlWindow>(w, desc.fullScreen);
}

bool HasOwnDisplayMode(const Window& window) {
  SDL_Window* w = static_cast<SDL_Window*>(window.NativeHandle());
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

bool GetDesktopSize(int& width, int& height) {
  if (!StartVideo()) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

void ShowSystemCursor(bool show) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace plat
