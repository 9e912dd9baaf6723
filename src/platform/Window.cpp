// The program's one top-level window on SDL.
#include "platform/Window.h"

#include "platform/CodePage.h"
#include "platform/Log.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

bool OnRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// SDL unloads its GL library with the last GL window, and on some drivers (the off-screen one) the GL
// driver goes with it: what the driver keeps for itself is lost, and the next window loads it all
// again. One reference of our own keeps it loaded while video runs (without GL, the window itself
// reports why).
bool KeepGlLoaded() {
  SDL_GL_LoadLibrary(nullptr);
  return true;
}

// When the display server does not take the connection (a busy server with a full queue, say),
// SDL quietly settles for an off-screen driver and the window would never be seen. Unless a
// driver was asked for by name, the display is tried again for a few seconds first.
bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  XSetIOErrorHandler(OnDisplayLost);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
  const bool driverAsked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (up && (driverAsked || OnRealDisplay())) return KeepGlLoaded();
    if (attempt == kAttempts) {
      if (!up) {
        LogError("SDL video: %s", SDL_GetError());
        return false;
      }
      LogError("No display answered: the window is drawn off screen (%s).", SDL_GetCurrentVideoDriver());
      return KeepGlLoaded();
    }
    if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(100u * static_cast<unsigned>(attempt));
  }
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

  NativeWindow* NativeHandle() const override { return reinterpret_cast<NativeWindow*>(m_window); }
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
    LogError("SDL window: %s", SDL_GetError());
    return nullptr;
  }
  if (desc.fullScreen) {
    EnterFullScreen(w, desc);
    SDL_ShowWindow(w);
  }
  return std::make_unique<SdlWindow>(w, desc.fullScreen);
}

bool HasOwnDisplayMode(const Window& window) {
  SDL_Window* w = reinterpret_cast<SDL_Window*>(window.NativeHandle());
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

bool SystemCursorShown() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

NativeWindow* CreateHiddenGlWindow(int width, int height) {
  // Video stays initialised for the rest of the run: closing the display
  // unloads the GL driver, and with it what the driver keeps for itself.
  static bool videoReady = StartVideo();
  if (!videoReady) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  return reinterpret_cast<NativeWindow*>(SDL_CreateWindow("quelmora", SDL_WINDOWPOS_UNDEFINED,
                                                          SDL_WINDOWPOS_UNDEFINED, width, height,
                                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
}

void DestroyGlWindow(NativeWindow* window) {
  if (!window) return;
  SDL_DestroyWindow(reinterpret_cast<SDL_Window*>(window));
}

void GetGlWindowSize(NativeWindow* window, int* width, int* height) {
  *width = *height = 0;
  if (window) SDL_GetWindowSize(reinterpret_cast<SDL_Window*>(window), width, height);
}

void SetGlWindowFullScreen(NativeWindow* window, bool on) {
  SDL_Window* w = reinterpret_cast<SDL_Window*>(window);
  if (!w) return;
  // A window already full screen (in a display mode of its own) stays so.
  if (on && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN)) return;
  SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace plat
