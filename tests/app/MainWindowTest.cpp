// The window procedure's routing, the window's placement and the candidate pages.
#include "app/MainWindow.h"

#include <string>
#include <vector>

#include "app/ClientInfo.h"
#include "platform/Keys.h"
#include "platform/MouseDevice.h"
#include "ShellFixture.h"

using namespace plat;

namespace {

using Calls = std::vector<std::string>;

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
  g_windowMgr.focus = &focus;
  EXPECT_EQ(Send(WM_KEYDOWN, VK_HOME, kFirst), 0);
  EXPECT_EQ(g_windowMgr.calls, (Calls{"OnKeyDown 36 1"}));
  EXPECT_EQ(focus.messages, (std::vector<int>{static_cast<int>(WM_KEYDOWN)}));
  EXPECT_TRUE(LanguageGotKey());

  // A repeat is not a first press; a focused window answering 3 keeps the
  // key from the language object.
  focus.answer = 3;
  g_windowMgr.calls.clear();
  Send(WM_KEYDOWN, VK_HOME, kRepeat);
  EXPECT_EQ(g_windowMgr.calls, (Calls{"OnKeyDown 36 0"}));
  EXPECT_FALSE(LanguageGotKey());
}

TEST_F(MainWindowTest, KeyTakenByWindowMgrOrMovieGoesNoFurther) {
  g_windowMgr.keyDownTaken = true;
  Send(WM_KEYDOWN, VK_HOME, kFirst);
  EXPECT_FALSE(LanguageGotKey());

  g_windowMgr = UIWindowMgr{};
  g_movieHooks.offerKey = [](uintptr_t) { return true; };
  Send(WM_KEYDOWN, VK_HOME, kFirst);
  EXPECT_TRUE(g_windowMgr.calls.empty());
  EXPECT_FALSE(LanguageGotKey());
}

TEST_F(MainWindowTest, HotKeysWithChatFocusAndBattleModeClearing) {
  g_windowMgr.chatInputFocused = true;
  Send(WM_KEYDOWN, VK_HOME, kFirst);
  EXPECT_EQ(g_windowMgr.calls, (Calls{"OnKeyDown 36 1", "OnHotKey " + std::to_string(kFirst)}));
  EXPECT_TRUE(LanguageGotKey());  // the hot key does not use the key up

  g_serviceType = 15;  // no hot keys from the chat line here
  g_windowMgr.calls.clear();
  Send(WM_KEYDOWN, VK_HOME, kFirst);
  EXPECT_EQ(g_windowMgr.calls, (Calls{"OnKeyDown 36 1"}));

  g_serviceType = 0;
  g_windowMgr = UIWindowMgr{};
  g_battleFlags.battleMode = 1;
  Send(WM_KEYDOWN, VK_HOME, kFirst);
  EXPECT_EQ(g_windowMgr.calls.back(), "ClearChatInput");
  g_battleFlags.chatTyping = 1;
  g_windowMgr.calls.clear();
  Send(WM_KEYDOWN, VK_HOME, kFirst);
  EXPECT_EQ(g_windowMgr.calls, (Calls{"OnKeyDown 36 1"}));
}

TEST_F(MainWindowTest, CharacterRoutingFollowsBattleMode) {
  struct Case {
    int battle, typing, companion;
    bool chatFocused;
    uintptr_t ch;
    bool reachesLanguage, clearsChat;
  };
  const Case cases[] = {
      {0, 0, 0, true, 'a', true, false},    // battle mode off: always typed
      {1, 0, 0, false, 'a', true, false},   // hot-key mode, focus elsewhere
      {1, 0, 0, true, 'a', false, false},   // hot-key mode, chat line focused: dropped
      {1, 1, 1, true, ' ', false, true},    // the one-shot blank clears the line
      {1, 1, 0, true, ' ', true, false},    // a blank without the one-shot flag is typed
      {1, 1, 1, true, 'a', true, false},    // any other character is typed once
  };
  for (const Case& c : cases) {
    g_windowMgr = UIWindowMgr{};
    int before = language.GetTextLength();
    g_battleFlags = {c.battle, c.typing, c.companion};
    g_windowMgr.chatInputFocused = c.chatFocused;
    Send(WM_CHAR, c.ch, 1);
    SCOPED_TRACE(testing::Message() << "battle " << c.battle << " typing " << c.typing << " char " << c.ch);
    EXPECT_EQ(language.GetTextLength() - before, c.reachesLanguage ? 1 : 0);
    EXPECT_EQ(!g_windowMgr.calls.empty(), c.clearsChat);
    if (c.clearsChat) EXPECT_EQ(g_battleFlags.companionOnce, 0);
  }
}

TEST_F(MainWindowTest, PrintScreenOnKeyUpAndSystemKeys) {
  Send(WM_KEYUP, 'A', kFirst);
  EXPECT_TRUE(g_windowMgr.calls.empty());
  Send(WM_KEYUP, VK_SNAPSHOT, MakeKeyLParam(0x37, true, false, true, true));
  EXPECT_EQ(g_windowMgr.calls, (Calls{"OnKeyDown 44 1"}));

  // Alt+F4 is not used by the window manager and closes the window.
  g_windowMgr.calls.clear();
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
  RecordingWindow candidates, composition;
  g_windowMgr.windows[51] = &candidates;
  g_windowMgr.windows[85] = &composition;
  ScriptedImeLanguage ime;
  ime.SetCandidates(20, 12);
  g_language = &ime;

  EXPECT_EQ(Send(WM_KEYDOWN, 'A', kFirst), 7);
  EXPECT_TRUE(g_windowMgr.calls.empty());  // nothing below the input method runs
  EXPECT_EQ(candidates.record, (std::vector<int>{3, 1, 2, 9, 9}));
  EXPECT_EQ(candidates.candidateTexts.size(), 9u);
  EXPECT_EQ(composition.invalidated, 1);

  ime.SetCandidates(0, 0);
  ime.composing = 0;
  Send(WM_CHAR, 'a', 1);
  EXPECT_EQ(g_windowMgr.calls, (Calls{"DeleteWindow 51", "DeleteWindow 85"}));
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
      {false, kMissing, kMissing, 320, 0},  // no key: centred across, at the top
      {true, kMissing, kMissing, 320, 272}, // key without values: centred both ways
      {true, 100, 50, 100, 50},
      {true, 641, 545, 320, 272},           // past the right and bottom edges
      {true, 640, 544, 640, 544},           // exactly at the edges
      {true, -5, -1, 0, 0},                 // negative (stored as DWORDs)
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
