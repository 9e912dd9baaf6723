// The emotion list and the chat macros: the icon grid and its cells, an emotion's command into the chat line
// or the focused macro line, the macros saved and sent by Alt and a digit.
#include "../social/ChatWndFixture.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "platform/Keys.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/general/UIChatMacroWnd.h"
#include "ui/windows/general/UIEmotionListWnd.h"

#include <string>

namespace {

class UIEmotionTest : public ChatWndTest {
 protected:
  void SetUp() override {
    ChatWndTest::SetUp();
    g_session.InitChatMacros();
  }
  // The list, moved up so that all its rows are on the screen.
  UIEmotionListWnd* Emotions() {
    auto* list = dynamic_cast<UIEmotionListWnd*>(g_windowMgr.MakeWindow(WID_EMOTION_LIST));
    if (list) list->UIWindow::Move(100, 10);
    return list;
  }
  UIChatMacroWnd* Macros() { return dynamic_cast<UIChatMacroWnd*>(g_windowMgr.MakeWindow(WID_CHAT_MACRO)); }
  // Moves the mouse over a point of the list and presses there.
  void Press(UIEmotionListWnd* list, int x, int y) {
    list->GetAbsPos(x, y);
    clock.Advance(1000);
    Frame(x, y);  // the pointer comes over the icon first
    Click(x, y);
  }
};

TEST_F(UIEmotionTest, TheGridHasNineIconsARowAndGapsCountUpAndLeft) {
  UIEmotionListWnd* list = Emotions();
  ASSERT_NE(list, nullptr);
  int icons = 0, lastX = 0, lastY = 0;
  for (UIWindow* child : list->GetChildren()) {
    if (child->GetId() != UIEmotionListWnd::kIconId) continue;
    ++icons;
    lastX = child->GetX(), lastY = child->GetY();
  }
  EXPECT_EQ(icons, 49);
  EXPECT_EQ(lastX, 11 + 47 * 3);  // the last row holds four
  EXPECT_EQ(lastY, 28 + 47 * 5);
  struct Case {
    int x, y, cell;
  } cases[] = {{11, 28, 0}, {55, 28, 0}, {58, 28, 1},
               {20, 17, 0}, {11, 75, 9}, {11 + 47 * 8, 28 + 47 * 5, 53}};
  for (const Case& c : cases) EXPECT_EQ(list->CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
  EXPECT_STREQ(list->GetCommand(0), MsgStr(544));
  EXPECT_STREQ(list->GetCommand(30), MsgStr(772));
  EXPECT_STREQ(list->GetCommand(48), MsgStr(951));
}

TEST_F(UIEmotionTest, AClickPutsTheCommandIntoTheChatLineOrTheFocusedMacroLine) {
  UIChatWnd* chat = OpenChat();
  UIEmotionListWnd* list = Emotions();
  Press(list, 11 + 47 + 5, 28 + 5);  // the second emotion
  EXPECT_STREQ(chat->GetInput()->GetText(), MsgStr(545));
  EXPECT_NE(g_windowMgr.FindWindow(WID_EMOTION_LIST), nullptr);  // it stays open
  Press(list, 11 + 47 * 8 + 5, 28 + 47 * 5 + 5);                 // no icon there
  EXPECT_STREQ(chat->GetInput()->GetText(), MsgStr(545));

  UIChatMacroWnd* macros = Macros();
  g_windowMgr.SetFocus(nullptr);  // no macro line has the focus: nothing changes anywhere
  list = Emotions();
  Press(list, 11 + 5, 28 + 5);
  EXPECT_STREQ(chat->GetInput()->GetText(), MsgStr(545));
  EXPECT_STREQ(macros->GetLine(3)->GetText(), g_session.m_chatMacros[3].c_str());
  g_windowMgr.SetFocus(macros->GetLine(3));
  Press(list, 11 + 5, 28 + 5);
  EXPECT_STREQ(macros->GetLine(3)->GetText(), MsgStr(544));
}

// What the player types into a macro line is what Alt and its digit say, now and after a restart: a line
// typed to the box's whole length, and a line emptied (which then says nothing).
TEST_F(UIEmotionTest, AMacroLineTypedToItsFullLengthOrEmptiedIsKeptNowAndAfterARestart) {
  plat::ScriptedWindow window;
  struct LanguageInUse {
    CLanguage language;
    LanguageInUse() { g_language = &language; }
    ~LanguageInUse() { g_language = nullptr; }
  } inUse;
  const auto key = [&](uint32_t vk) {
    WndProc(&window, plat::WM_KEYDOWN, vk, 0);
    if (vk == plat::VK_BACK) WndProc(&window, plat::WM_CHAR, 8, 0);
    WndProc(&window, plat::WM_KEYUP, vk, 0);
  };
  const auto type = [&](const std::string& text) {
    for (char c : text) WndProc(&window, plat::WM_CHAR, static_cast<uint8_t>(c), 0);
  };
  const auto clickLine = [&](UIChatMacroWnd* macros, int line) {
    int x = 200, y = 8;
    macros->GetLine(line)->GetAbsPos(x, y);
    Frame(x, y);
    Click(x, y);
  };
  plat::Settings().SetPath(m_dir.Path() + "/settings.reg");
  const std::string untouched = g_session.m_chatMacros[3];
  UIChatMacroWnd* macros = Macros();
  ASSERT_NE(macros, nullptr);
  // Line 2 typed past the box's length; line 3 emptied.
  clickLine(macros, 1);
  ASSERT_EQ(g_windowMgr.GetFocus(), macros->GetLine(1));
  for (int i = 0; i < 10; ++i) key(plat::VK_BACK);
  type(std::string(60, 'w'));
  const std::string full(UIChatMacroWnd::kMaxText, 'w');
  ASSERT_EQ(std::string(macros->GetLine(1)->GetText()), full);
  clickLine(macros, 2);
  for (int i = 0; i < 10; ++i) key(plat::VK_BACK);
  ASSERT_STREQ(macros->GetLine(2)->GetText(), "");
  key(plat::VK_RETURN);
  EXPECT_EQ(g_session.m_chatMacros[1], full);
  EXPECT_EQ(g_session.m_chatMacros[2], "");
  // Alt+3 says nothing now; Alt+2 says the whole line.
  const auto altKeys = [&] {
    return InChatMode([&](RecordingMode&) {
      g_windowMgr.SetModifiers(kModAlt);
      g_windowMgr.OnKeyDown('3', 0, 1);
      g_windowMgr.OnKeyDown('2', 0, 1);
      g_windowMgr.SetModifiers(0);
    });
  };
  std::vector<intptr_t> said;
  for (const auto& m : altKeys())
    if (m[0] == MM_RUN_CHAT_COMMAND || m[0] == MM_SEND_CHAT) said.push_back(m[0]);
  EXPECT_EQ(said, (std::vector<intptr_t>{MM_SEND_CHAT}));
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), full);
  // The settings file written at the end of the run, read at the next start.
  g_windowMgr.DeleteWindow(WID_CHAT_MACRO);
  ASSERT_TRUE(plat::Settings().Save());
  plat::Settings().Clear();
  ASSERT_TRUE(plat::Settings().Load(m_dir.Path() + "/settings.reg"));
  g_session.InitChatMacros();
  EXPECT_EQ(g_session.m_chatMacros[1], full);
  EXPECT_EQ(g_session.m_chatMacros[2], "");
  EXPECT_EQ(g_session.m_chatMacros[3], untouched) << "an untouched line keeps its default";
  macros = Macros();
  EXPECT_EQ(std::string(macros->GetLine(1)->GetText()), full);
  EXPECT_STREQ(macros->GetLine(2)->GetText(), "");
}

TEST_F(UIEmotionTest, AltAndADigitSendTheMacroAsACommandOrAsChat) {
  g_session.m_chatMacros[9] = "/...";
  g_session.m_chatMacros[0] = "good day";
  auto sent = InChatMode([&](RecordingMode&) {
    g_windowMgr.SetModifiers(kModAlt);
    g_windowMgr.OnKeyDown('0', 0, 1);
    g_windowMgr.OnKeyDown('1', 0, 1);
    g_windowMgr.SetModifiers(0);
  });
  std::vector<intptr_t> messages;
  for (const auto& m : sent)
    if (m[0] == MM_RUN_CHAT_COMMAND || m[0] == MM_SEND_CHAT) messages.push_back(m[0]);
  // The tenth line is a command, the first is said in public chat.
  EXPECT_EQ(messages, (std::vector<intptr_t>{MM_RUN_CHAT_COMMAND, MM_SEND_CHAT}));
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "good day");
}

}  // namespace
