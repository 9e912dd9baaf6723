// Blocking message boxes: the system's dialog, or stderr and a scripted answer.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace plat {

enum class BoxButtons { Ok, OkCancel, YesNo };
// Answers with the numbers the program knows them by.
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class MessageBoxBackend {
 public:
  virtual ~MessageBoxBackend() = default;
  // Text and caption are in the configured code page.
  virtual BoxAnswer Show(std::string_view text, std::string_view caption, BoxButtons buttons) = 0;
};

// Headless boxes: the text goes to stderr; the answer comes from a queue
// (Ok, or Yes for yes/no boxes, when the queue is empty), or from the keyboard
// while a box waiter acts on the box (SetBoxWaiter). Tests read what was shown.
class ScriptedMessageBoxes final : public MessageBoxBackend {
 public:
  BoxAnswer Show(std::string_view text, std::string_view caption, BoxButtons buttons) override;
  std::deque<BoxAnswer> answers;
  struct Shown {
    std::string text, caption;
    BoxButtons buttons;
  };
  std::deque<Shown> shown;
  bool quiet = false;  // no stderr copy
};

// The system dialog, or null when there is no display or the environment
// asks for headless boxes (QEL_HEADLESS_BOXES=1). The dialog runs in a process
// of its own: the program started again with the arguments RunSystemBox takes.
MessageBoxBackend* SystemMessageBoxes();

// The dialog's own process: when the arguments ask for a box, shows it, writes
// the pressed button's id to standard output and ends (it never returns);
// otherwise -1. It ends with the program that started it, whatever ends that.
int RunSystemBox(int argc, char** argv);

// The backend in use: the system dialog when a display is there, else a
// headless one. Tests install their own (not owned); null restores the default.
MessageBoxBackend& MessageBoxes();
void SetMessageBoxBackend(MessageBoxBackend* backend);

// Boxes shown so far in this process (the input script's run reports them).
int MessageBoxesShown();
void NoteMessageBoxShown();

// Shows a box with the backend in use. A window that holds the pointer lets
// it go while the box waits, so that the box's buttons take clicks. The box
// owns the keyboard while it waits, whichever backend shows it: Return answers
// it with its first button and Escape with its last (OK for an OK box), also
// where the box's own window does not get the keyboard, and what else the keys
// do meanwhile never reaches the program (see KeyboardToBox).
BoxAnswer ShowMessageBox(std::string_view text, std::string_view caption,
                         BoxButtons buttons = BoxButtons::Ok);

// Whether a box shown by ShowMessageBox waits for its answer now, and its
// text (in the code page).
bool IsBoxWaiting();
const std::string& WaitingBoxText();

// Someone who acts while a box waits, as a player would (the input script):
// while one is set, a waiting box calls it again and again (about every
// 10 ms) and it answers whether it acts on this box. A headless box that
// nobody acts on answers as scripted at once; one that somebody acts on waits
// for its answer from the keyboard, as a box on the screen does. Null: none.
void SetBoxWaiter(bool (*waiter)());

// One step of a box's wait, for the backends: the waiter acts, then the keys
// pressed since the last step are read. True with the answer when one of them
// answers the box.
bool BoxWaitStep(BoxButtons buttons, BoxAnswer& answer);

}  // namespace plat
