// The main window, its window procedure and the message pump.
#pragma once

#include <cstdint>

namespace plat {
class SettingsStore;
class Window;
}  // namespace plat

// Hooks of the opening movie, set by the movie code while it plays.
struct MovieHooks {
  // Takes a key while a movie plays (true: the key is used up).
  bool (*offerKey)(uintptr_t virtualKey) = nullptr;
  // Pauses (false) or resumes (true) the playing movie on focus changes.
  void (*onFocus)(bool gained) = nullptr;
  // Whether a movie is playing.
  bool (*isPlaying)() = nullptr;
};
extern MovieHooks g_movieHooks;

// Presents the last frame again (the device sets it once it exists); the
// window does it when it is moved while inactive.
extern void (*g_presentLastFrame)();

// Creates and shows the main window; 1 on success, 0 on failure (after the
// "Window Creation Failed" box).
int CreateMainWindow();
// Destroys the main window (shut-down).
void DestroyMainWindow();

intptr_t WndProc(plat::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The system's handling of what the window procedure does not use.
intptr_t DefWindowProc(plat::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Empties the message queue once, through WndProc. Returns 0.
int PumpMessages();

// Where the window opens: centred across, at the top; with the "\Option"
// key present, at its "window_left" and "window_top" (centred when
// missing), kept on the screen.
struct WindowPos {
  int x, y;
};
WindowPos ComputeMainWindowPos(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                               const plat::SettingsStore& settings);

// The page of nine input-method candidates that holds the selection, as
// the candidate window receives it.
struct CandidatePage {
  int first;      // index of the first candidate on the page
  int count;      // candidates on the page
  int record[5];  // row of the selection, its page, last page, count, count
};
CandidatePage ComputeCandidatePage(int candidateCount, int selection);

// Opens the service's page on quitting (service type 11 only), from the
// setting "QUITWEBPAGE" under the product key.
void OpenQuitWebPage();
