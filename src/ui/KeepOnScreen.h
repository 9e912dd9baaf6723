// Keeps a top-level window's whole frame on the screen.
#pragma once

class UIWindow;

// Moves a top-level window whose frame reaches past the screen's edges back onto the screen (to its top left
// corner when it is larger than the screen); a window that lies on the screen, or a child, stays where it is.
void KeepOnScreen(UIWindow* window);
