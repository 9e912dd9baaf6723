// Process-wide state of the main window and start-up.
#include "app/Globals.h"

plat::Window* g_hwnd = nullptr;
int g_isActive = 1;
int g_needRestore = 0;
int g_quit = 0;
int g_windowWidth = 640;
int g_windowHeight = 480;
char g_programFolder[128] = {};

int g_loginStartState = 0;
int g_firstMapAfterLogin = 0;
