// The program's one top-level window: SDL-backed, or scripted for tests.
#pragma once

#include <memory>
#include <string>

namespace plat {

// The system window, opaque above the platform layer (the GL context is made on it).
struct NativeWindow;

struct WindowDesc {
  std::string title;  // code-page bytes
  int x = 0, y = 0;   // client area position on the desktop
  int width = 640, height = 480;
  // Full screen in the display mode below (restored to the desktop's when
  // the window is minimised or closed); the desktop's full screen only
  // when that mode cannot be set.
  bool fullScreen = false;
  int modeWidth = 0, modeHeight = 0, modeBits = 32;
};

class Window {
 public:
  virtual ~Window() = default;
  // The system window for other platform code; null for a scripted window.
  virtual NativeWindow* NativeHandle() const = 0;
  virtual void Show() = 0;
  virtual void Minimize() = 0;
  virtual void Maximize() = 0;
  virtual void Restore() = 0;
  virtual void Focus() = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsFullScreen() const = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Top-left corner of the window on the desktop.
  virtual void GetPosition(int& x, int& y) const = 0;
};

// Creates and shows the SDL window (OpenGL-capable). Null on failure; the
// reason goes to the log.
std::unique_ptr<Window> CreateSystemWindow(const WindowDesc& desc);

// True while the window holds the display in its own mode (not the
// desktop's full screen).
bool HasOwnDisplayMode(const Window& window);

// Size of the desktop the window opens on; false without a display.
bool GetDesktopSize(int& width, int& height);

// Shows or hides the system cursor over the window.
void ShowSystemCursor(bool show);
bool SystemCursorShown();

// A hidden window with an OpenGL context attribute set, for tests and tools
// (the shell makes the real one). Null when no display is available.
NativeWindow* CreateHiddenGlWindow(int width, int height);
void DestroyGlWindow(NativeWindow* window);
void GetGlWindowSize(NativeWindow* window, int* width, int* height);
// Desktop full screen; the frame is scaled to it when presented.
void SetGlWindowFullScreen(NativeWindow* window, bool on);

// A window that only records what was asked of it.
class ScriptedWindow final : public Window {
 public:
  NativeWindow* NativeHandle() const override { return nullptr; }
  void Show() override { shown = true; }
  void Minimize() override { minimized = true; }
  void Maximize() override {
    minimized = false;
    maximized = true;
  }
  void Restore() override { minimized = maximized = false; }
  void Focus() override { focused = true; }
  bool IsMinimized() const override { return minimized; }
  bool IsFullScreen() const override { return fullScreen; }
  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  void GetPosition(int& px, int& py) const override {
    px = x;
    py = y;
  }

  bool shown = false, minimized = false, maximized = false, focused = false, fullScreen = false;
  int width = 640, height = 480;
  int x = 0, y = 0;
};

}  // namespace plat
