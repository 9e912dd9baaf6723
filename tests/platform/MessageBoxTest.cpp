// The keyboard while a message box waits, on the test's display: the box owns it, whichever backend shows
// the box (the headless one, the system's dialog): Return and Escape answer it, and no key pressed meanwhile
// reaches the program, not even once the box is gone.
#include "platform/Events.h"
#include "platform/InputInject.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void Press(const char* key) {
  plat::InjectKey(key, true);
  plat::InjectKey(key, false);
}

// A player's hands while a box waits: what they do on the box's first wait step (the waiter's calls).
struct Hands {
  static inline std::function<void()> onFirstStep;
  static inline int steps = 0;
  static bool Act() {
    if (steps++ == 0 && onFirstStep) onFirstStep();
    return true;
  }
};

// Alt+E and Alt+Q (the inventory's and the equipment's hot keys) and a typed word, then the answering key.
void HotKeysAndAWordThen(const char* answerKey) {
  plat::InjectKey("Left Alt", true);
  Press("E");
  Press("Q");
  plat::InjectKey("Left Alt", false);
  plat::InjectText("zz");
  Press(answerKey);
}

class BoxKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = plat::CreateSystemWindow({});
    ASSERT_NE(m_window, nullptr);
    Drain();
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    Hands::steps = 0;
    Hands::onFirstStep = nullptr;
  }
  void TearDown() override {
    plat::SetBoxWaiter(nullptr);
    plat::SetMessageBoxBackend(nullptr);
    Drain();
    m_window.reset();
  }
  // The key and character messages waiting for the program, in words ("down 69", "char z", "up 16").
  static std::vector<std::string> Drain() {
    std::vector<std::string> got;
    plat::Message m;
    while (plat::Events().Poll(m)) {
      const bool down = m.message == plat::WM_KEYDOWN || m.message == plat::WM_SYSKEYDOWN;
      const bool up = m.message == plat::WM_KEYUP || m.message == plat::WM_SYSKEYUP;
      if (down || up) got.push_back((down ? "down " : "up ") + std::to_string(m.wParam));
      if (m.message == plat::WM_CHAR) got.push_back(std::string("char ") + static_cast<char>(m.wParam));
    }
    return got;
  }
  std::unique_ptr<plat::Window> m_window;
  plat::ScriptedMessageBoxes m_boxes;
};

TEST_F(BoxKeysTest, ReturnAndEscapeAnswerTheBoxAndTheKeysPressedMeanwhileGoNowhere) {
  struct Case {
    plat::BoxButtons buttons;
    const char* key;
    plat::BoxAnswer answer;
  };
  plat::SetBoxWaiter(Hands::Act);
  for (const Case& c : {Case{plat::BoxButtons::Ok, "Return", plat::BoxAnswer::Ok},
                        Case{plat::BoxButtons::Ok, "Escape", plat::BoxAnswer::Ok},
                        Case{plat::BoxButtons::OkCancel, "Escape", plat::BoxAnswer::Cancel},
                        Case{plat::BoxButtons::YesNo, "Keypad Enter", plat::BoxAnswer::Yes},
                        Case{plat::BoxButtons::YesNo, "Escape", plat::BoxAnswer::No}}) {
    SCOPED_TRACE(c.key);
    Hands::steps = 0;
    Hands::onFirstStep = [&] { HotKeysAndAWordThen(c.key); };
    m_boxes.answers = {plat::BoxAnswer::Cancel};  // what a box nobody acts on would answer
    EXPECT_EQ(plat::ShowMessageBox("Invalid Effect Id 243", "Error", c.buttons), c.answer);
    m_boxes.answers.clear();
    EXPECT_FALSE(plat::IsBoxWaiting());
    EXPECT_EQ(Drain(), std::vector<std::string>{}) << "keys of the box reached the program";
  }
}

// What the keys did before the box came is the program's, after the box: a line typed just before it, and a
// Return that must not answer a box nobody has seen yet. A key held since before the box and released while
// it waits is released for the program too.
TEST_F(BoxKeysTest, KeysFromBeforeTheBoxReachTheProgramAfterItAndAnswerNothing) {
  Press("A");  // its press brings its text, as a keyboard's does
  plat::InjectKey("Left Shift", true);
  Press("Return");
  Hands::onFirstStep = [] { plat::InjectKey("Left Shift", false); };
  plat::SetBoxWaiter([] {
    Hands::Act();
    // The second step presses Escape: a Return taken for the box would have answered it on the first.
    if (Hands::steps == 2) Press("Escape");
    return true;
  });
  EXPECT_EQ(plat::ShowMessageBox("No Packet Encryption !!!", "Error", plat::BoxButtons::YesNo),
            plat::BoxAnswer::No);
  EXPECT_EQ(Hands::steps, 2);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"down 65", "char a", "up 65", "down 16", "down 13", "char \r",
                                               "up 13", "up 16"}));
}

// A box nobody acts on: the headless box answers as scripted at once, and what the program's own hand did
// while it was up (a custom backend's) is dropped as well.
class HandOnKeys final : public plat::MessageBoxBackend {
 public:
  plat::BoxAnswer Show(std::string_view, std::string_view, plat::BoxButtons) override {
    HotKeysAndAWordThen("Return");
    return plat::BoxAnswer::Ok;
  }
};

TEST_F(BoxKeysTest, ABoxNobodyActsOnAnswersAtOnceAndStillDropsTheKeys) {
  plat::SetBoxWaiter([] { return false; });
  m_boxes.answers = {plat::BoxAnswer::No};
  EXPECT_EQ(plat::ShowMessageBox("A box", "Error", plat::BoxButtons::YesNo), plat::BoxAnswer::No);
  HandOnKeys hand;
  plat::SetMessageBoxBackend(&hand);
  EXPECT_EQ(plat::ShowMessageBox("A box", "Error", plat::BoxButtons::Ok), plat::BoxAnswer::Ok);
  EXPECT_EQ(Drain(), std::vector<std::string>{});
}

// The system's dialog in a process of its own: on a display without a window manager the keyboard stays on
// the program's window, where Return and Escape answer the dialog as its buttons would.
TEST_F(BoxKeysTest, TheSystemDialogIsAnsweredByTheKeysOnTheProgramsWindow) {
  const std::string headless = std::getenv("QEL_HEADLESS_BOXES") ? std::getenv("QEL_HEADLESS_BOXES") : "";
  unsetenv("QEL_HEADLESS_BOXES");
  plat::MessageBoxBackend* dialog = plat::SystemMessageBoxes();
  if (!headless.empty()) setenv("QEL_HEADLESS_BOXES", headless.c_str(), 1);
  if (!dialog) GTEST_SKIP() << "no display for the system's dialog";
  plat::SetMessageBoxBackend(dialog);
  plat::SetBoxWaiter(Hands::Act);
  for (const auto& [key, answer] :
       {std::pair{"Return", plat::BoxAnswer::Yes}, {"Escape", plat::BoxAnswer::No}}) {
    SCOPED_TRACE(key);
    Hands::steps = 0;
    Hands::onFirstStep = [key = key] { HotKeysAndAWordThen(key); };
    EXPECT_EQ(plat::ShowMessageBox("Invalid Effect Id 243", "Error", plat::BoxButtons::YesNo), answer);
    EXPECT_EQ(Drain(), std::vector<std::string>{});
  }
}

}  // namespace
