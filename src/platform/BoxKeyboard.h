// The keyboard while a message box waits: the box owns it.
#pragma once

namespace plat {

// The keys that answer a box.
enum class BoxKey { None, Return, Escape };

// While alive, a message box shown meanwhile owns the keyboard: the key and text events that reach the
// program's windows are taken off the system's queue as they come (TakeBoxKey) and never reach the program,
// not even once the box is gone. This holds also where the box's own window does not get the keyboard (a
// display without a window manager leaves it on the program's window). What was queued before the box goes
// on to the program afterwards, and so do releases of keys held since before the box, so that the program
// does not take them for held. Without video it does nothing; nested, only the outermost one acts.
class KeyboardToBox {
 public:
  KeyboardToBox();
  ~KeyboardToBox();
  KeyboardToBox(const KeyboardToBox&) = delete;
  KeyboardToBox& operator=(const KeyboardToBox&) = delete;

 private:
  bool m_owner = false;
};

// The first key that answers a box (Return or the key pad's Enter, Escape) among those pressed on the
// program's windows since the last call while a KeyboardToBox is alive; every other key pressed meanwhile,
// and typed text, is dropped. None without one alive.
BoxKey TakeBoxKey();

}  // namespace plat
