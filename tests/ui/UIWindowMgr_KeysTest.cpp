// Keyboard: Tab order with wrap, the Escape order, battle-mode hot keys by scan code, F12 rows, macros,
// first-press-only keys.
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "platform/Keys.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

using namespace plat;

namespace {

class UIKeysTest : public UITest {
 protected:
  void TearDown() override {
    g_session.m_isBattleMode = g_session.m_isBattleChat = g_session.m_isBattleChatOnce = 0;
    UITest::TearDown();
  }
};

TEST_F(UIKeysTest, TabWrapsForwardAndShiftTabBackward) {
  auto* dialog = AddAt(0, 0, 100, 100, new LogWindow);
  LogWindow* fields[3];
  for (auto*& f : fields) {
    f = new LogWindow;
    f->focusable = true;
    dialog->AddChild(f);
  }
  EXPECT_FALSE(g_windowMgr.OnKeyDown(VK_TAB, 0, 1));  // no focus: the first field
  EXPECT_EQ(g_windowMgr.GetFocus(), fields[0]);
  g_windowMgr.SetFocus(fields[2]);
  g_windowMgr.OnKeyDown(VK_TAB, 0, 1);
  EXPECT_EQ(g_windowMgr.GetFocus(), fields[0]);
  g_windowMgr.SetModifiers(kModShift);
  g_windowMgr.OnKeyDown(VK_TAB, 0, 1);
  EXPECT_EQ(g_windowMgr.GetFocus(), fields[2]);
  g_windowMgr.SetModifiers(0);
}

TEST_F(UIKeysTest, EscapeClosesOneWindowAtATime) {
  g_windowMgr.MakeWindow(12);
  g_windowMgr.MakeWindow(46);
  g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
  EXPECT_EQ(g_windowMgr.FindWindow(12), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(46), nullptr);
  g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 0);  // a repeat does nothing
  EXPECT_NE(g_windowMgr.FindWindow(46), nullptr);
  g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
  EXPECT_EQ(g_windowMgr.FindWindow(46), nullptr);
}

class HotKeyBar : public UIWindow {
 public:
  explicit HotKeyBar(std::vector<std::pair<intptr_t, intptr_t>>* got) : m_got(got) {}
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    if (message == UM_HOTKEY) m_got->emplace_back(v1, v2);
    return 0;
  }

 private:
  std::vector<std::pair<intptr_t, intptr_t>>* m_got;
};

TEST_F(UIKeysTest, BattleModeHotKeysByScanCode) {
  std::vector<std::pair<intptr_t, intptr_t>> got;
  g_windowMgr.AdoptWindow(36, new HotKeyBar(&got));
  struct Case {
    uint32_t scan;
    intptr_t slot, row;
  };
  g_session.m_isBattleMode = 1;
  for (Case c : {Case{0x10, 0, 1}, Case{0x18, 8, 1}, Case{0x1E, 0, 2}, Case{0x26, 8, 2}, Case{0x2C, 0, 0},
                 Case{0x34, 8, 0}}) {
    got.clear();
    EXPECT_FALSE(g_windowMgr.OnHotKey(MakeKeyLParam(c.scan, false, false, false, false)));
    ASSERT_EQ(got.size(), 1u) << c.scan;
    EXPECT_EQ(got[0], std::make_pair(c.slot, c.row)) << c.scan;
  }
  got.clear();
  g_windowMgr.OnHotKey(MakeKeyLParam(0x19, false, false, false, false));      // P: no slot
  g_windowMgr.OnHotKey(MakeKeyLParam(0x10, false, false, false, false) + 1);  // repeat count 2
  EXPECT_TRUE(got.empty());
  // Enter starts a chat line (service 0 always ends it again).
  g_serviceType = 3;
  g_windowMgr.OnKeyDown(VK_RETURN, 0, 1);
  EXPECT_EQ(g_session.m_isBattleChat, 1);
  g_windowMgr.OnHotKey(MakeKeyLParam(0x10, false, false, false, false));
  EXPECT_TRUE(got.empty());
  g_windowMgr.OnKeyDown(VK_RETURN, 0, 1);
  EXPECT_EQ(g_session.m_isBattleChat, 0);
  g_serviceType = 0;
  g_session.m_isBattleChat = 1;
  g_windowMgr.OnKeyDown(VK_RETURN, 0, 1);
  EXPECT_EQ(g_session.m_isBattleChat, 0);
}

TEST_F(UIKeysTest, FunctionKeysAndMacros) {
  std::vector<std::pair<intptr_t, intptr_t>> got;
  g_windowMgr.AdoptWindow(36, new HotKeyBar(&got));
  g_windowMgr.OnKeyDown(VK_F1 + 4, 0, 1);
  g_windowMgr.OnKeyDown(VK_F1 + 4, 0, 0);  // repeats are ignored
  EXPECT_EQ(got, (std::vector<std::pair<intptr_t, intptr_t>>{{4, 0}}));

  g_windowMgr.MakeWindow(0);
  g_windowMgr.OnKeyDown(VK_F12, 0, 1);  // shows the hidden bar on the row its keys use
  EXPECT_EQ(g_windowMgr.m_shortcutRow, 0);
  g_windowMgr.OnKeyDown(VK_F12, 0, 1);
  EXPECT_EQ(g_windowMgr.m_shortcutRow, 1);
  for (int i = 0; i < 2; ++i) g_windowMgr.OnKeyDown(VK_F12, 0, 1);
  EXPECT_EQ(g_windowMgr.m_shortcutRow, 0);  // three turns: back to the first row

  g_session.m_chatMacros[9] = "ten";
  g_session.m_chatMacros[0] = "one";
  g_windowMgr.SetModifiers(kModAlt);
  EXPECT_TRUE(g_windowMgr.OnKeyDown('0', 0, 1));
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "ten");
  EXPECT_TRUE(g_windowMgr.OnKeyDown('1', 0, 1));
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "one");
  g_windowMgr.SetModifiers(0);
  g_session.m_chatMacros[9].clear();
  g_session.m_chatMacros[0].clear();
}

TEST_F(UIKeysTest, CtrlAndAltToggles) {
  g_windowMgr.SetModifiers(kModCtrl);
  EXPECT_TRUE(g_windowMgr.OnKeyDown(VK_MULTIPLY, 0, 1));
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xFFFFFFFFu);
  g_windowMgr.OnKeyDown(VK_MULTIPLY, 0, 1);
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xAAFFFFFFu);
  g_windowMgr.SetModifiers(kModAlt);
  g_windowMgr.OnKeyDown(VK_INSERT, 0, 1);
  EXPECT_EQ(g_windowMgr.m_drawCompass, 0);
  g_windowMgr.MakeWindow(0);
  EXPECT_TRUE(g_windowMgr.OnKeyDown('I', 0, 1));  // toggles the friend options
  EXPECT_NE(g_windowMgr.FindWindow(68), nullptr);
  g_windowMgr.OnKeyDown('I', 0, 1);
  EXPECT_EQ(g_windowMgr.FindWindow(68), nullptr);
  g_windowMgr.SetModifiers(0);
  EXPECT_TRUE(g_windowMgr.OnKeyDown('I', 0, 10000));  // a simulated key counts as Alt
}

// A modal box owns the keyboard while it waits: a hot key acts on nothing behind it, Escape closes the box
// before any window the Escape order would close first, and only a field of the box itself takes the keys
// typed into it. Alt+F4 goes on to the window (it closes the program).
TEST_F(UIKeysTest, AModalBoxOwnsTheKeyboard) {
  g_windowMgr.MakeWindow(WID_BASIC_INFO);  // Alt+E would open the inventory
  g_windowMgr.MakeWindow(12);              // the item detail window, which Escape closes first otherwise
  static bool s_heldByBox = false, s_hotKeyTaken = false, s_letterToField = false, s_closeKeyPasses = false;
  g_windowMgr.m_modalFrame = [] {
    s_heldByBox = g_windowMgr.KeyboardHeldByBox();
    g_windowMgr.SetModifiers(kModAlt);
    s_hotKeyTaken = g_windowMgr.OnKeyDown('E', 0, 1);
    s_closeKeyPasses = !g_windowMgr.OnKeyDown(VK_F4, 0, 1);
    g_windowMgr.SetModifiers(0);
    g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("m424"), -1);
  EXPECT_TRUE(s_heldByBox);
  EXPECT_TRUE(s_hotKeyTaken) << "the box took the hot key";
  EXPECT_TRUE(s_closeKeyPasses);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(12), nullptr);
  // The e-mail box of a character delete: its field has the keyboard; Return answers the box.
  g_windowMgr.m_modalFrame = [] {
    s_heldByBox = g_windowMgr.KeyboardHeldByBox();
    s_letterToField = !g_windowMgr.OnKeyDown('A', 0, 1);
    g_windowMgr.OnKeyDown(VK_RETURN, 0, 1);
  };
  EXPECT_EQ(g_windowMgr.EmailInputBox(), ID_OK);
  EXPECT_FALSE(s_heldByBox);
  EXPECT_TRUE(s_letterToField);
  g_windowMgr.m_modalFrame = nullptr;
}

TEST_F(UIKeysTest, AltHomeAndAltEndActOnAFirstPressAndLeaveRepeatsAlone) {
  g_session.m_keyHandlerValue = 0;
  g_windowMgr.SetModifiers(kModAlt);
  EXPECT_TRUE(g_windowMgr.OnKeyDown(VK_HOME, 0, 1));
  EXPECT_EQ(g_session.m_keyHandlerValue, 1);
  EXPECT_FALSE(g_windowMgr.OnKeyDown(VK_HOME, 0, 0));  // a repeat: not consumed, nothing switched
  EXPECT_EQ(g_session.m_keyHandlerValue, 1);
  EXPECT_TRUE(g_windowMgr.OnKeyDown(VK_END, 0, 1));
  EXPECT_FALSE(g_windowMgr.OnKeyDown(VK_END, 0, 0));
  g_windowMgr.SetModifiers(0);
  g_session.m_keyHandlerValue = 0;
}

}  // namespace
