// The emotion list and the chat macros: the icon grid and its cells, an emotion's command into the chat line
// or the focused macro line, the macros saved and sent by Alt and a digit.
#include "../social/ChatWndFixture.h"
#include "platform/Keys.h"
#include "platform/Settings.h"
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

TEST_F(UIEmotionTest, MacrosAreSavedOnEnterAndAnEmptyLineKeepsTheSentText) {
  UIChatMacroWnd* macros = Macros();
  ASSERT_NE(macros, nullptr);
  EXPECT_EQ(g_windowMgr.GetFocus(), macros->GetLine(0));
  macros->GetLine(1)->SetText("hello there");
  macros->GetLine(2)->SetText("");
  const std::string kept = g_session.m_chatMacros[2];  // the default
  macros->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(g_session.m_chatMacros[1], "hello there");
  EXPECT_EQ(g_session.m_chatMacros[2], kept);
  const std::string key = std::string(GetProductKey()) + "\\ShortCutList\\";
  std::string stored;
  ASSERT_TRUE(plat::Settings().QueryString(key, "1", stored, 50));
  EXPECT_EQ(stored, "hello there");
  ASSERT_TRUE(plat::Settings().QueryString(key, "2", stored, 50));
  EXPECT_EQ(stored, "");
  // After a restart the empty line is the default again; the other comes back.
  g_session.InitChatMacros();
  EXPECT_EQ(g_session.m_chatMacros[1], "hello there");
  EXPECT_EQ(g_session.m_chatMacros[2], kept);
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
