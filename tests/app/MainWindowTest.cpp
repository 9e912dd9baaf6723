// The window procedure's routing, the window's placement and the candidate pages.
#include "ShellFixture.h"
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/LanguageChinese.h"
#include "app/MainWindow.h"
#include "app/RegistrySettings.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/MouseDevice.h"
#include "platform/Priority.h"
#include "platform/TextInput.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A focused or candidate window that records what it is sent.
class RecordingWindow : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    messages.push_back(message);
    if (message == 65) {
      auto texts = reinterpret_cast<const char* const*>(v1);
      auto rec = reinterpret_cast<const int*>(v2);
      record.assign(rec, rec + 5);
      candidateTexts.clear();
      for (int i = 0; i < record[3]; ++i) candidateTexts.push_back(texts[i]);
    }
    return answer;
  }
  void Invalidate() override { ++invalidated; }
  intptr_t answer = 0;
  int invalidated = 0;
  std::vector<int> messages;
  std::vector<int> record;
  std::vector<std::string> candidateTexts;
};

const intptr_t kFirst = MakeKeyLParam(0x1E, false, false, false, false);
const intptr_t kRepeat = MakeKeyLParam(0x1E, false, false, true, false);

// The language object is real: a key reached it when Home moved its caret
// to the start, a character when it was typed into its buffer.
class MainWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ArmLanguage();
  }
  void ArmLanguage() {
    language.SetSelection(0, 0);
    language.InsertText(language.GetTextLength() ? "" : "ab");
    language.SetSelection(2, 2);
  }
  bool LanguageGotKey() {
    bool got = language.GetCaret() == 0;
    ArmLanguage();
    return got;
  }
};

TEST_F(MainWindowTest, KeyDownGoesToWindowMgrThenFocusThenLanguage) {
  RecordingWindow focus;
  g_windowMgr.SetFocus(&focus);
  EXPECT_EQ(Send(WM_KEYDOWN, VK_HOME, kFirst), 0);
  EXPECT_EQ(focus.messages, (std::vector<int>{static_cast<int>(WM_KEYDOWN)}));
  EXPECT_TRUE(LanguageGotKey());

  // A repeat is not a first press; a focused window answering 3 keeps the
  // key from the language object.
  focus.answer = 3;
  Send(WM_KEYDOWN, VK_HOME, kRepeat);
  EXPECT_FALSE(LanguageGotKey());

  // The window manager sees the key first: Alt+Home is its own and switches
  // the input option on a first press only.
  focus.messages.clear();
  Send(WM_KEYDOWN, VK_HOME, MakeKeyLParam(0x47, true, true, false, false));
  EXPECT_EQ(g_session.m_keyHandlerValue, 1);
  EXPECT_TRUE(focus.messages.empty());
  Send(WM_KEYDOWN, VK_HOME, MakeKeyLParam(0x47, true, true, true, false));
  EXPECT_EQ(g_session.m_keyHandlerValue, 1);
  g_session.m_keyHandlerValue = 0;
  g_windowMgr.SetFocus(nullptr);
}

TEST_F(MainWindowTest, KeyTakenByWindowMgrOrMovieGoesNoFurther) {
  const intptr_t altHome = MakeKeyLParam(0x47, true, true, false, false);
  Send(WM_KEYDOWN, VK_HOME, altHome);
  EXPECT_FALSE(LanguageGotKey());

  g_session.m_keyHandlerValue = 0;
  g_movieHooks.offerKey = [](uintptr_t) { return true; };
  Send(WM_KEYDOWN, VK_HOME, altHome);
  EXPECT_EQ(g_session.m_keyHandlerValue, 0);  // the window manager never saw it
  EXPECT_FALSE(LanguageGotKey());
}

namespace {

// What the chat line and the shortcut bar were sent; outlives the windows,
// which the window manager owns.
struct Received {
  std::vector<int> chatText, shortcut;
  std::vector<std::pair<intptr_t, intptr_t>> hotKeys;
};

class ReportingWindow : public UIWindow {
 public:
  ReportingWindow(std::vector<int>* log, Received* r = nullptr) : m_log(log), m_received(r) {}
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    m_log->push_back(message);
    if (m_received && message == UM_HOTKEY) m_received->hotKeys.emplace_back(v1, v2);
    return 0;
  }

 private:
  std::vector<int>* m_log;
  Received* m_received;
};

}  // namespace

TEST_F(MainWindowTest, HotKeysWithChatFocusAndBattleModeClearing) {
  Received got;
  auto* chatText = new ReportingWindow(&got.chatText);
  g_windowMgr.AddWindow(chatText);
  g_windowMgr.SetChatInputs(chatText, nullptr);
  g_windowMgr.SetFocus(chatText);
  g_windowMgr.AdoptWindow(36, new ReportingWindow(&got.shortcut, &got));
  g_session.m_isBattleMode = 1;

  // 'A' (scan code 0x1E) on the chat line in battle mode: the shortcut bar's
  // slot 0 of row 2, and the line is cleared of what the key typed.
  Send(WM_KEYDOWN, 'A', kFirst);
  EXPECT_EQ(got.hotKeys, (std::vector<std::pair<intptr_t, intptr_t>>{{0, 2}}));
  EXPECT_EQ(got.chatText.back(), UM_SETTEXT);

  g_serviceType = 15;  // no hot keys from the chat line here
  got.hotKeys.clear();
  Send(WM_KEYDOWN, 'A', kFirst);
  EXPECT_TRUE(got.hotKeys.empty());

  // While a chat line is typed nothing is cleared and no hot key fires.
  g_serviceType = 0;
  g_session.m_isBattleChat = 1;
  got.chatText.clear();
  Send(WM_KEYDOWN, 'A', kFirst);
  EXPECT_TRUE(got.hotKeys.empty());
  EXPECT_EQ(std::count(got.chatText.begin(), got.chatText.end(), UM_SETTEXT), 0);
}

TEST_F(MainWindowTest, CharacterRoutingFollowsBattleMode) {
  struct Case {
    int battle, typing, companion;
    bool chatFocused;
    uintptr_t ch;
    bool reachesLanguage, clearsChat;
  };
  const Case cases[] = {
      {0, 0, 0, true, 'a', true, false},   // battle mode off: always typed
      {1, 0, 0, false, 'a', true, false},  // hot-key mode, focus elsewhere
      {1, 0, 0, true, 'a', false, false},  // hot-key mode, chat line focused: dropped
      {1, 1, 1, true, ' ', false, true},   // the one-shot blank clears the line
      {1, 1, 0, true, ' ', true, false},   // a blank without the one-shot flag is typed
      {1, 1, 1, true, 'a', true, false},   // any other character is typed once
  };
  for (const Case& c : cases) {
    g_windowMgr.Reset();
    std::vector<int> chatLog;
    auto* chatText = new ReportingWindow(&chatLog);
    g_windowMgr.AddWindow(chatText);
    g_windowMgr.SetChatInputs(chatText, nullptr);
    if (c.chatFocused) g_windowMgr.SetFocus(chatText);
    int before = language.GetTextLength();
    g_session.m_isBattleMode = c.battle;
    g_session.m_isBattleChat = c.typing;
    g_session.m_isBattleChatOnce = c.companion;
    Send(WM_CHAR, c.ch, 1);
    SCOPED_TRACE(testing::Message() << "battle " << c.battle << " typing " << c.typing << " char " << c.ch);
    EXPECT_EQ(language.GetTextLength() - before, c.reachesLanguage ? 1 : 0);
    EXPECT_EQ(!chatLog.empty(), c.clearsChat);
    if (c.clearsChat) {
      EXPECT_EQ(g_session.m_isBattleChatOnce, 0);
    }
    g_windowMgr.Reset();
  }
}

TEST_F(MainWindowTest, PrintScreenOnKeyUpAndSystemKeys) {
  RecordingWindow focus;
  g_windowMgr.SetFocus(&focus);
  Send(WM_KEYUP, 'A', kFirst);
  Send(WM_KEYUP, VK_SNAPSHOT, MakeKeyLParam(0x37, true, false, true, true));
  EXPECT_TRUE(focus.messages.empty());  // key releases reach no window
  g_windowMgr.SetFocus(nullptr);

  // Alt+F4 is not used by the window manager and closes the window.
  Send(WM_SYSKEYDOWN, VK_F4, MakeKeyLParam(0x3E, false, true, false, false));
  EXPECT_EQ(g_quit, 1);
}

TEST_F(MainWindowTest, SystemCommandFilter) {
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MAXIMIZE), 0);
  EXPECT_FALSE(window.maximized);
  Send(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(window.minimized);  // windowed: passes
  window.minimized = false;
  g_registry.isFullScreen = 1;
  Send(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_FALSE(window.minimized);  // full screen: filtered
  Send(WM_SYSCOMMAND, SC_CLOSE | 3);
  EXPECT_EQ(g_quit, 1);
}

TEST_F(MainWindowTest, FullScreenAltTabMinimisesAndReturnRestores) {
  g_registry.isFullScreen = 1;
  auto mouse = std::make_unique<ScriptedMouse>();
  ScriptedMouse* m = mouse.get();
  g_mouse.Init(std::move(mouse));

  Send(WM_NCACTIVATE, 0);
  Send(WM_ACTIVATE, 0);
  EXPECT_EQ(g_isActive, 0);
  EXPECT_TRUE(window.minimized);
  EXPECT_FALSE(m->acquired);

  clock.Advance(5000);
  Send(WM_NCACTIVATE, 1);
  Send(WM_ACTIVATE, 1);
  EXPECT_EQ(g_isActive, 1);
  EXPECT_EQ(g_needRestore, 1);
  EXPECT_TRUE(window.maximized);
  EXPECT_TRUE(m->acquired);
  // Activation restarted the frame clock: no backlog of ticks.
  EXPECT_EQ(GetElapsedTicks(), 0u);
}

TEST_F(MainWindowTest, InactiveWindowRunsAtLowerPriorityAndActiveAtNormal) {
  if (GetPriorityMechanism() == PriorityMechanism::None) GTEST_SKIP() << "no way back to normal here";
  const int normal = GetPriorityNice();
  struct Step {
    uint32_t message;
    uintptr_t wParam;
    bool low;
  } steps[] = {
      {WM_NCACTIVATE, 0, true},    {WM_NCACTIVATE, 1, false},   {WM_ENTERSIZEMOVE, 0, true},
      {WM_EXITSIZEMOVE, 0, false}, {WM_ENTERMENULOOP, 0, true}, {WM_NCACTIVATE, 0, true},
      {WM_EXITMENULOOP, 0, false},
  };
  for (const Step& s : steps) {
    Send(s.message, s.wParam);
    if (s.low) {
      EXPECT_GT(GetPriorityNice(), normal) << std::hex << s.message;
    } else {
      EXPECT_EQ(GetPriorityNice(), normal) << std::hex << s.message;
    }
  }
}

// The scheduling group the priority may lower is the test process's own: a session of its own, a group other
// than its parent's (the shell's, or ctest's and every test's beside it).
TEST_F(MainWindowTest, TheGroupThePriorityLowersIsThisTestsAlone) {
  EXPECT_EQ(getsid(0), getpid()) << "the test process leads a session of its own";
  auto group = [](pid_t pid) {
    std::string line;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/autogroup").c_str(), "r")) {
      char text[128] = {};
      if (std::fgets(text, sizeof text, f)) line = text;
      std::fclose(f);
    }
    return line.substr(0, line.find(' '));
  };
  const std::string own = group(getpid()), parent = group(getppid());
  if (own.empty() || parent.empty()) GTEST_SKIP() << "no scheduling groups here";
  EXPECT_NE(own, parent);
}

int g_presents = 0;

TEST_F(MainWindowTest, MovingAnInactiveWindowPresentsTheLastFrameAgain) {
  g_presentLastFrame = [] { ++g_presents; };
  struct Case {
    int active;
    uint32_t fullScreen;
    int presents;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  const uint32_t savedFullScreen = g_registry.isFullScreen;
  for (const Case& c : cases) {
    g_presents = 0;
    g_isActive = c.active;
    g_registry.isFullScreen = c.fullScreen;
    EXPECT_EQ(Send(WM_MOVE, 0, (20 << 16) | 10), 0);
    EXPECT_EQ(g_presents, c.presents) << c.active << " " << c.fullScreen;
  }
  g_registry.isFullScreen = savedFullScreen;
  g_presentLastFrame = nullptr;
}

// Records whether the main window was back when a box was shown.
class WindowStateBoxes final : public MessageBoxBackend {
 public:
  BoxAnswer Show(std::string_view, std::string_view, BoxButtons) override {
    minimizedAtShow = g_hwnd && g_hwnd->IsMinimized();
    ++shown;
    return BoxAnswer::Ok;
  }
  bool minimizedAtShow = true;
  int shown = 0;
};

TEST_F(MainWindowTest, ErrorBoxesBelongToTheWindowAndShowItsFrameFirst) {
  WindowStateBoxes boxes;
  SetMessageBoxBackend(&boxes);
  Send(WM_CREATE);
  window.minimized = true;
  ErrorMsg("Load MapInfoTable Failed!");
  EXPECT_EQ(boxes.shown, 1);
  EXPECT_FALSE(boxes.minimizedAtShow);
  Send(WM_DESTROY);
  window.minimized = true;
  ErrorMsg("after the window");
  EXPECT_TRUE(boxes.minimizedAtShow);
  SetMessageBoxBackend(nullptr);
}

TEST_F(MainWindowTest, CloseSetsQuitAndInactiveMouseFollowsCursor) {
  Send(WM_MOUSEMOVE, 0, (77 << 16) | 33);
  EXPECT_NE(g_mouse.GetX(), 33);  // active: the device owns the position
  g_isActive = 0;
  Send(WM_MOUSEMOVE, 0, (77 << 16) | 33);
  EXPECT_EQ(g_mouse.GetX(), 33);
  EXPECT_EQ(g_mouse.GetY(), 77);

  events.Push(WM_CLOSE);
  PumpMessages();
  EXPECT_EQ(g_quit, 1);
}

// An input method that takes every message and has a candidate list.
class ScriptedImeLanguage : public CLanguage {
 public:
  int OnWindowMessage(void*, uint32_t, uintptr_t, intptr_t, int* handled) override {
    *handled = takes ? 1 : 0;
    return 7;
  }
  int IsComposing() override { return composing; }
  void SetCandidates(int count, int selection) {
    m_candidateCount = count;
    m_selectedCandidate = selection;
  }
  bool takes = true;
  int composing = 1;
};

TEST_F(MainWindowTest, InputMethodMessagesUpdateCandidateAndCompositionWindows) {
  auto* candidatesWnd = new RecordingWindow;
  auto* compositionWnd = new RecordingWindow;
  RecordingWindow& candidates = *candidatesWnd;
  RecordingWindow& composition = *compositionWnd;
  g_windowMgr.AdoptWindow(51, candidatesWnd);
  g_windowMgr.AdoptWindow(85, compositionWnd);
  RecordingWindow focus;
  g_windowMgr.SetFocus(&focus);
  ScriptedImeLanguage ime;
  ime.SetCandidates(20, 12);
  g_language = &ime;

  EXPECT_EQ(Send(WM_KEYDOWN, 'A', kFirst), 7);
  EXPECT_TRUE(focus.messages.empty());  // nothing below the input method runs
  EXPECT_EQ(candidates.record, (std::vector<int>{3, 1, 2, 9, 9}));
  EXPECT_EQ(candidates.candidateTexts.size(), 9u);
  EXPECT_EQ(composition.invalidated, 1);

  ime.SetCandidates(0, 0);
  ime.composing = 0;
  Send(WM_CHAR, 'a', 1);
  EXPECT_EQ(g_windowMgr.FindWindow(51), nullptr);  // both closed
  EXPECT_EQ(g_windowMgr.FindWindow(85), nullptr);
  g_windowMgr.SetFocus(nullptr);
  g_language = &language;
}

TEST_F(MainWindowTest, ThePumpGivesTheInputMethodsKeysToTheLanguage) {
  CLanguageChinese chinese;
  g_language = &chinese;
  Ime().SetVirtualKey('1');
  events.Push(WM_KEYDOWN, kVkProcessKey, 0);
  events.Push(WM_KEYDOWN, 'B', 0);  // an ordinary key is not a phonetic key press
  PumpMessages();
  EXPECT_EQ(chinese.GetKeyList(), (std::vector<uint8_t>{'1'}));
  g_language = &language;
}

TEST(CandidatePage, PagesOfNine) {
  struct Case {
    int count, selection, first, onPage;
    int record[5];
  };
  const Case cases[] = {
      {20, 12, 9, 9, {3, 1, 2, 9, 9}},
      {20, 19, 18, 2, {1, 2, 2, 2, 2}},
      {9, 0, 0, 9, {0, 0, 0, 9, 9}},
      {10, 9, 9, 1, {0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CandidatePage p = ComputeCandidatePage(c.count, c.selection);
    EXPECT_EQ(p.first, c.first) << c.count << "/" << c.selection;
    EXPECT_EQ(p.count, c.onPage);
    EXPECT_EQ(std::vector<int>(p.record, p.record + 5), std::vector<int>(c.record, c.record + 5));
  }
}

TEST(MainWindowPos, CentredOrSavedAndKeptOnScreen) {
  const std::string option = std::string(GetProductKey()) + "\\Option";
  struct Case {
    bool optionKey;
    int64_t left, top;  // -1000000: missing
    int x, y;
  };
  constexpr int64_t kMissing = -1000000;
  // Screen 1280 x 1024, client 640 x 480: centred x 320, centred y 272.
  const Case cases[] = {
      {false, kMissing, kMissing, 320, 0},   // no key: centred across, at the top
      {true, kMissing, kMissing, 320, 272},  // key without values: centred both ways
      {true, 100, 50, 100, 50},
      {true, 641, 545, 320, 272},  // past the right and bottom edges
      {true, 640, 544, 640, 544},  // exactly at the edges
      {true, -5, -1, 0, 0},        // negative (stored as DWORDs)
  };
  for (const Case& c : cases) {
    SettingsStore s;
    if (c.optionKey) {
      s.CreateKey(option);
      if (c.left != kMissing) s.SetDword(option, "window_left", static_cast<uint32_t>(c.left));
      if (c.top != kMissing) s.SetDword(option, "window_top", static_cast<uint32_t>(c.top));
    }
    WindowPos p = ComputeMainWindowPos(1280, 1024, 640, 480, s);
    EXPECT_EQ(p.x, c.x) << c.left;
    EXPECT_EQ(p.y, c.y) << c.top;
  }
}

}  // namespace
