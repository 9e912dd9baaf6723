// Keeps a top-level window's whole frame on the screen.
#include "ui/KeepOnScreen.h"

#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>

namespace {

// The place nearest to the window's own at which its frame lies on the screen.
void OnScreenPlace(const UIWindow& window, int& x, int& y) {
  const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
  x = std::max(0, std::min(window.GetX(), W - window.GetWidth()));
  y = std::max(0, std::min(window.GetY(), H - window.GetHeight()));
}

}  // namespace

void KeepOnScreen(UIWindow* window) {
  if (!window || window->GetParent()) return;
  int x = 0, y = 0;
  OnScreenPlace(*window, x, y);
  if (x == window->GetX() && y == window->GetY()) return;
  window->Move(x, y);
  // A frame snaps to its neighbours' edges as it moves, which may take it past the screen's edge again.
  int sx = 0, sy = 0;
  OnScreenPlace(*window, sx, sy);
  if (sx != window->GetX() || sy != window->GetY()) window->UIWindow::Move(x, y);
}
