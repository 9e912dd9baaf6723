// Input put into the system's event queue by the input script: keys, typed text, mouse motion and buttons.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

// Each call queues SDL events, so the event translation into window messages runs as for real input;
// false without video or for a name SDL does not know.
// A key by SDL's name ("Return", "Escape", "A", "Left Ctrl", any letter case). Modifier keys held by
// earlier calls stay in the modifiers of the keys that follow until released. The press of a key that
// types a character is followed by that character's text event, as a keyboard's is (also with Alt or Ctrl
// held, except for a letter with Ctrl; with Shift only a letter's, upper-cased).
bool InjectKey(std::string_view name, bool down);
// Text typed as one text event (UTF-8, at most 31 bytes).
bool InjectText(std::string_view utf8);
// The mouse moved by (dx, dy) to (x, y) in window pixels: the relative motion goes to the mouse
// device's next read (as the system mouse reports it while the window holds the mouse), the motion
// event carries the absolute position the program uses while it does not.
bool InjectMouseMove(int x, int y, int dx, int dy);
// A button (0 left, 1 right, 2 middle) pressed or released at (x, y): the device sees it held until
// released, and a press shorter than a frame still counts once.
bool InjectMouseButton(int button, bool down, int x, int y);

struct NativeWindow;

// The system pointer placed at (x, y) of the window (null: the window that has the keyboard or the
// mouse), from a display connection of its own, as a tablet, a remote desktop or a tool that places the
// pointer does: an absolute position, no relative motion. False without a display that can do it.
bool PlaceSystemPointer(int x, int y, NativeWindow* window = nullptr);

// Whether injected motion waits for the mouse device's next read.
bool InjectedMotionPending();

// What the injected motion and buttons add to the system mouse's read: the motion since the last call
// and the buttons held (bit 0 left, 1 right, 2 middle).
void TakeInjectedMouse(int32_t& dx, int32_t& dy, uint8_t& held);

}  // namespace plat
