// Process-wide state of the main window and start-up.
#pragma once

#include <cstdint>

namespace plat {
class Window;
}

extern plat::Window* g_hwnd;  // the main window; null until it is made (not owned)
extern int g_isActive;        // 1 while the window is active; 1 at start
extern int g_needRestore;     // 1 after activation; the frame routines clear it
extern int g_quit;            // 1 after WM_CLOSE; ends every mode loop
extern int g_windowWidth;     // client size: 640 x 480 at start
extern int g_windowHeight;
extern char g_programFolder[128];  // working folder when the window was made

extern int g_loginStartState;     // sub-state the login mode starts in
extern int g_firstMapAfterLogin;  // set by the login mode; the next map's set-up reads and clears it
