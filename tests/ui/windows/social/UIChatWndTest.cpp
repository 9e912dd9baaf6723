// The main chat window: lines into the tabs by kind and option, pieces and senders, line levels and places,
// the drop-downs, typed lines to the mode, the sub windows it drives and the logs it saves.
#include "ChatWndFixture.h"
#include "app/MsgStr.h"
#include "platform/Keys.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "support/TempDir.h"
#include "ui/UIListBox.h"
#include "ui/windows/social/UIDropDownWnd.h"
#include "ui/windows/social/UISubChatToggleWnd.h"
#include "ui/windows/social/UISubChatWnd.h"

#include <cstring>

namespace {

class UIChatWndTest : public ChatWndTest {
 protected:
  void SetUp() override {
    ChatWndTest::SetUp();
    std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", "Hero");
    g_windowMgr.m_chatStickOn = 1;
    g_windowMgr.m_normalSubChat = g_windowMgr.m_battleSubChat = 0;
  }
  void TearDown() override {
    g_session.m_chatTarget = 0;
    g_serviceType = 0;
    ChatWndTest::TearDown();
  }
};

TEST_F(UIChatWndTest, LinesGoToTheTabsByKindAndOption) {
  UIChatWnd* chat = OpenChat();
  ASSERT_NE(chat, nullptr);
  struct Case {
    int kind;
    int option;  // the option switched off first, -1 none
    bool battleOnly, normal, battle;
  } cases[] = {
      {0, -1, false, true, false},  // plain notices stay in the normal tab
      {1, -1, false, true, true},   // public chat is copied to the battle tab
      {1, 0, false, true, false},   // ... unless its option is off
      {8, 7, false, false, false},  // a party member's item: never in the normal tab
      {8, -1, false, false, true}, {13, -1, false, true, true},
      {0, -1, true, false, true},  // the battle-only message
  };
  for (const Case& c : cases) {
    std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
    if (c.option >= 0) g_session.m_chatFilters[c.option] = 0;
    const size_t normal = chat->GetList(0)->m_rows.size(), battle = chat->GetList(1)->m_rows.size();
    g_windowMgr.SendMsg(c.battleOnly ? UIWM_CHAT_ADDLINE_BATTLE : UIWM_CHAT_ADDLINE,
                        reinterpret_cast<intptr_t>("a line"), 0, c.kind, 0);
    EXPECT_EQ(chat->GetList(0)->m_rows.size(), normal + (c.normal ? 1 : 0)) << c.kind << " " << c.option;
    EXPECT_EQ(chat->GetList(1)->m_rows.size(), battle + (c.battle ? 1 : 0)) << c.kind << " " << c.option;
  }
  EXPECT_EQ(chat->GetList(0)->m_colors.back(), 0xFFFFFFu);  // colour 0 is white
}

TEST_F(UIChatWndTest, ALongLineIsCutIntoPiecesAndTheSubWindowGetsItWhole) {
  UIChatWnd* chat = OpenChat();
  std::string text;
  for (int i = 0; text.size() < 200; ++i) text += "word" + std::to_string(i % 10) + " ";
  text.resize(200);
  Line(text.c_str(), 0xFFFF, 1);
  const std::vector<std::string> rows = Rows(chat->GetList(0));
  ASSERT_EQ(rows.size(), 3u);
  std::string joined;
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 94u);
    joined += row;
  }
  EXPECT_EQ(joined, text);
  auto* normal = dynamic_cast<UISubChatWnd*>(g_windowMgr.FindWindow(WID_SUB_CHAT));
  auto* battle = dynamic_cast<UISubChatWnd*>(g_windowMgr.FindWindow(WID_SUB_CHAT_BATTLE));
  ASSERT_TRUE(normal && battle);
  ASSERT_EQ(normal->GetRawLineCount(), 1u);
  EXPECT_EQ(normal->GetRawText(0), text);
  EXPECT_EQ(battle->GetRawLineCount(), 1u);  // kind 1 is on for the battle tab
  EXPECT_GE(normal->GetList()->m_rows.size(), 3u);
}

TEST_F(UIChatWndTest, SendersComeFromTheLineOrTheNameAndADoubleClickChoosesThem) {
  UIChatWnd* chat = OpenChat();
  Line("Bob : hi there", 0xFFFFFF, 1, "ignored");
  Line("Hero : my own line", 0xFF00, 1);
  Line("a notice", 0xFFFF, 0, "123456789012345678901234567890");
  const std::vector<std::string>& extras = chat->GetList(0)->m_extras;
  ASSERT_EQ(extras.size(), 3u);
  EXPECT_EQ(extras[0], "Bob");
  EXPECT_EQ(extras[1], "");  // the player's own name
  EXPECT_EQ(extras[2], "123456789012345678901234");
  g_serviceType = 10;  // names longer than 24 bytes drop the line there
  Line("dropped", 0xFFFF, 0, "123456789012345678901234567890");
  EXPECT_EQ(chat->GetList(0)->m_rows.size(), 3u);
  g_serviceType = 0;

  // A double click on Bob's line makes him the whisper partner.
  UITextList* list = chat->GetList(0);
  int x = 10, y = 5;
  list->GetAbsPos(x, y);
  Frame(x, y, true);
  Frame(x, y, false);
  Frame(x, y, true);
  Frame(x, y, false);
  EXPECT_STREQ(chat->GetNameEdit()->GetText(), "Bob");
  EXPECT_EQ(g_windowMgr.GetWhisperTargets(), std::vector<std::string>{"Bob"});
}

TEST_F(UIChatWndTest, LevelsStepAndWrapKeepingTheBottomEdge) {
  UIChatWnd* chat = OpenChat();
  chat->SetLineLevel(13);
  const int bottom = chat->GetY() + chat->GetHeight();
  EXPECT_EQ(chat->GetHeight(), 14 * 13 + 82);
  chat->SendMsg(nullptr, UM_CHAT_STEPHEIGHT, 0, 0, 0, 0);
  EXPECT_EQ(chat->GetLevel(), 0);
  EXPECT_EQ(chat->GetHeight(), 24);
  EXPECT_EQ(chat->GetY() + chat->GetHeight(), bottom);
  chat->SendMsg(nullptr, UM_CHAT_STEPHEIGHT, 1, 0, 0, 0);
  EXPECT_EQ(chat->GetLevel(), 15);
  for (int want : {10, 7, 4, 1, 0}) {
    chat->SendMsg(nullptr, UM_CHAT_STEPHEIGHT, 1, 0, 0, 0);
    EXPECT_EQ(chat->GetLevel(), want);
  }
  for (int want : {1, 4, 7, 10, 13, 0}) {
    chat->SendMsg(nullptr, UM_CHAT_STEPHEIGHT, 0, 0, 0, 0);
    EXPECT_EQ(chat->GetLevel(), want);
  }
  EXPECT_EQ(chat->GetState(), 0);  // the window manager reads the level as the state
  // The top grip's height picks the level.
  chat->SetLineLevel(1);
  chat->SendMsg(nullptr, UM_RESIZE, 2, 600, 100, 0);
  EXPECT_EQ(chat->GetLevel(), 3);
  chat->SendMsg(nullptr, UM_RESIZE, 3, 600, 300, 0);  // another edge does nothing
  EXPECT_EQ(chat->GetLevel(), 3);
}

TEST_F(UIChatWndTest, AStoredPlaceOffTheScreenGoesToTheBottomLeft) {
  g_windowMgr.m_chatWndX = 500;  // 600 wide: off the right edge
  g_windowMgr.m_chatWndY = 10;
  g_windowMgr.m_chatWndStatus = 2;
  g_windowMgr.m_chatWndHeight = 14 * 2 + 82;
  UIChatWnd* chat = OpenChat();
  EXPECT_EQ(chat->GetX(), 0);
  EXPECT_EQ(chat->GetY() + chat->GetHeight(), 480);
  EXPECT_EQ(chat->GetLevel(), 2);
  chat->SetLineLevel(5);
  g_windowMgr.DeleteWindow(WID_CHAT);
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.m_chatWndStatus, 5);
  EXPECT_EQ(g_windowMgr.m_chatWndHeight, 14 * 5 + 82);
  EXPECT_EQ(g_windowMgr.m_chatWndY + g_windowMgr.m_chatWndHeight, 480);
}

TEST_F(UIChatWndTest, TheSendTargetDropDownSetsTheTargetAndTheLinesColour) {
  UIChatWnd* chat = OpenChat();
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kTarget, 0, 0, 0);
  auto* holder = dynamic_cast<UIDropDownWnd*>(g_windowMgr.FindWindow(WID_DROP_DOWN));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetList()->m_rows, (std::vector<std::string>{MsgStr(85), MsgStr(86), MsgStr(437)}));
  EXPECT_EQ(holder->GetWidth(), 112);
  // Three rows and the room the last one's descenders take, its foot where the three rows' was.
  EXPECT_EQ(holder->GetHeight(), 50);
  EXPECT_EQ(holder->GetX(), chat->GetX() + 600 - 114);
  EXPECT_EQ(holder->GetY(), chat->GetY() + chat->GetHeight() - 24 - 49);
  // A release on the second row chooses the party.
  int x = 20, y = 16 + 5;
  holder->GetAbsPos(x, y);
  Frame(x, y, true);
  Frame(x, y, false);
  EXPECT_EQ(g_session.m_chatTarget, 1);
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DROP_DOWN), nullptr);
  // The owner ignores rows it does not have.
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kTarget, 0, 0, 0);
  chat->SendMsg(nullptr, UM_COMBOBOX_SELECTED, -1, 0, 0, 0);
  EXPECT_EQ(g_session.m_chatTarget, 1);
}

TEST_F(UIChatWndTest, WhisperNamesAreListedChosenAndSteppedIncludingTheEmptyRow) {
  UIChatWnd* chat = OpenChat();
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kWhisperList, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DROP_DOWN), nullptr);
  EXPECT_EQ(Rows(chat->GetList(0)).back(), MsgStr(192));
  EXPECT_EQ(chat->GetList(0)->m_colors.back(), 0x0000FFu);

  for (const char* name : {"Ann", "Bob"}) g_windowMgr.AddWhisperTarget(name);
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kWhisperList, 0, 0, 0);
  auto* holder = dynamic_cast<UIDropDownWnd*>(g_windowMgr.FindWindow(WID_DROP_DOWN));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetList()->m_rows, (std::vector<std::string>{"Ann", "Bob", ""}));
  EXPECT_EQ(holder->GetHeight(), 48);
  EXPECT_EQ(holder->GetX(), chat->GetX() + 1);
  EXPECT_EQ(holder->GetY() + holder->GetHeight(), chat->GetY() + chat->GetHeight() - 24 + 1);
  holder->SendMsg(nullptr, UM_LIST_SELECTROW, 1, 0, 0, 0);
  holder->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetNameEdit()->GetText(), "Bob");
  EXPECT_EQ(g_windowMgr.GetFocus(), chat->GetInput());
  // Up and Down in the name box walk the names and the empty row.
  chat->GetNameEdit()->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetNameEdit()->GetText(), "");
  chat->GetNameEdit()->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetNameEdit()->GetText(), "");
  chat->GetNameEdit()->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  chat->GetNameEdit()->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetNameEdit()->GetText(), "Ann");
  // A name taken out moves the chosen row with it.
  chat->SendMsg(nullptr, UM_CHAT_REMOVENAME, reinterpret_cast<intptr_t>("Ann"), 0, 0, 0);
  EXPECT_EQ(g_windowMgr.GetWhisperTargets(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(g_windowMgr.GetWhisperTargetPos(), 1);
}

TEST_F(UIChatWndTest, TypedLinesGoAsWhispersOrThroughTheParser) {
  std::string whispered;
  auto sent = InChatMode([&](RecordingMode&) {
    UIChatWnd* chat = OpenChat();
    chat->GetNameEdit()->SetText("Ann");
    Type(chat, "hello Ann");
    whispered = g_windowMgr.GetOutgoingChat();
    EXPECT_STREQ(chat->GetInput()->GetText(), "");  // the line went into the history
    Type(chat, "/q");                               // a command, not a whisper
    Type(chat, "");                                 // nothing
    chat->GetNameEdit()->SetText("");
    Type(chat, "hello all");
    EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "hello all");
    g_serviceType = 1;  // the America service takes ASCII only
    Type(chat, "\xb0\xa1");
    EXPECT_EQ(Rows(chat->GetList(0)).back(), MsgStr(190));
    g_serviceType = 0;
  });
  EXPECT_EQ(whispered, "hello Ann");
  EXPECT_EQ(ChatParsingMode::s_partners, std::vector<std::string>{"Ann"});
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0][0], MM_SEND_WHISPER);
  EXPECT_EQ(sent[1][0], MM_RUN_CHAT_COMMAND);
  EXPECT_EQ(sent[1][1], 24);
  EXPECT_EQ(sent[2][0], MM_RUN_CHAT_COMMAND);
  EXPECT_EQ(sent[2][1], 0);
}

TEST_F(UIChatWndTest, TheTabsAreChosenByTheirBand) {
  UIChatWnd* chat = OpenChat();
  chat->SetLineLevel(4);
  const int tab = chat->GetTabWidth();
  int x = tab + 10, y = 8;
  chat->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(chat->GetTab(), 1);
  EXPECT_EQ(chat->GetList(1)->GetX(), 5);
  EXPECT_LT(chat->GetList(0)->GetX(), 0);  // the other list is off the window
  x = 10, y = 8;
  chat->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(chat->GetTab(), 0);
  Click(chat->GetX() + tab, y);  // the gap between the tabs
  EXPECT_EQ(chat->GetTab(), 0);
}

TEST_F(UIChatWndTest, CollapsingHandsTheLinesToTheSubWindowsAndTheirToggle) {
  UIChatWnd* chat = OpenChat();
  chat->SetLineLevel(4);
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kCollapse, 0, 0, 0);
  EXPECT_EQ(chat->GetLevel(), 0);
  UIWindow* toggle = g_windowMgr.FindWindow(WID_SUB_CHAT_TOGGLE);
  UIWindow* normal = g_windowMgr.FindWindow(WID_SUB_CHAT);
  UIWindow* battle = g_windowMgr.FindWindow(WID_SUB_CHAT_BATTLE);
  ASSERT_TRUE(toggle && normal && battle);
  EXPECT_EQ(toggle->GetShow(), 1);
  EXPECT_EQ(toggle->GetWidth(), 64);
  // It follows the chat window's corner; where the screen ends there, it stands at the screen's edge above
  // the typing line.
  if (chat->GetX() + chat->GetWidth() + 64 <= 640) {
    EXPECT_EQ(toggle->GetX(), chat->GetX() + chat->GetWidth());
    EXPECT_EQ(toggle->GetY(), chat->GetY() + chat->GetHeight() - 32);
  } else {
    EXPECT_EQ(toggle->GetX(), 640 - 64);
    EXPECT_EQ(toggle->GetY(), chat->GetY() - 32);
  }
  EXPECT_EQ(battle->GetShow(), 0);
  // Its second cell turns the battle window on; that window's minimise button turns it off again.
  Click(toggle->GetX() + 40, toggle->GetY() + 10);
  EXPECT_EQ(g_windowMgr.m_battleSubChat, 1);
  EXPECT_EQ(battle->GetShow(), 1);
  EXPECT_EQ(normal->GetShow(), 0);
  battle->SendMsg(nullptr, UM_COMMAND, UISubChatWnd::kMinimise, 0, 0, 0);
  EXPECT_EQ(battle->GetShow(), 0);
  EXPECT_EQ(g_windowMgr.m_battleSubChat, 0);
  // The battle window's stick-on button brings the line area back and the sub windows go.
  g_windowMgr.m_battleSubChat = 1;
  toggle->SendMsg(nullptr, UM_COMMAND, UISubChatToggleWnd::kRefresh, 0, 0, 0);
  battle->SendMsg(nullptr, UM_COMMAND, UISubChatWnd::kStickOn, 0, 0, 0);
  EXPECT_EQ(chat->GetLevel(), 4);
  EXPECT_EQ(toggle->GetShow(), 0);
  EXPECT_EQ(battle->GetShow(), 0);
}

// The middle of a window's shown control, on the screen.
static void ControlMiddle(UIWindow* w, int id, int& x, int& y) {
  for (UIWindow* c : w->GetChildren())
    if (c->GetId() == id && c->GetShow()) {
      x = w->GetX() + c->GetX() + c->GetWidth() / 2, y = w->GetY() + c->GetY() + c->GetHeight() / 2;
      return;
    }
  ADD_FAILURE() << "no control " << id;
}

TEST_F(UIChatWndTest, ThePlayerClicksTheCollapsedLogBackThroughTheToggleAndTheBattleWindow) {
  // The buttons take their size from their pictures.
  for (const char* name : {"stickoff", "stickon", "wnd_mini"})
    for (const char* state : {"_a", "_b"})
      Picture(std::string("유저인터페이스/basic_interface/") + name + state + ".bmp", 11, 11, 0xC0C0C0);
  UIChatWnd* chat = OpenChat();
  ASSERT_NE(chat, nullptr);
  const int level = chat->GetLevel();
  ASSERT_GT(level, 0);
  int x = 0, y = 0;
  ControlMiddle(chat, UIChatWnd::kCollapse, x, y);
  Click(x, y);
  ASSERT_EQ(chat->GetLevel(), 0);
  // The toggle shows at the collapsed window's right end, on the screen.
  UIWindow* toggle = g_windowMgr.FindWindow(WID_SUB_CHAT_TOGGLE);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetShow(), 1);
  EXPECT_GE(toggle->GetX(), 0);
  EXPECT_LE(toggle->GetX() + toggle->GetWidth(), 640);
  EXPECT_GE(toggle->GetY(), 0);
  EXPECT_LE(toggle->GetY() + toggle->GetHeight(), 480);
  // Its right cell shows the battle window, whose stick-on button brings the log back.
  Click(toggle->GetX() + 48, toggle->GetY() + 16);
  UIWindow* battle = g_windowMgr.FindWindow(WID_SUB_CHAT_BATTLE);
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->GetShow(), 1);
  ControlMiddle(battle, UISubChatWnd::kStickOn, x, y);
  EXPECT_GE(x, 0);
  EXPECT_LT(x, 640);
  EXPECT_GE(y, 0);
  EXPECT_LT(y, 480);
  Click(x, y);
  EXPECT_EQ(chat->GetLevel(), level);
  EXPECT_EQ(toggle->GetShow(), 0);
  EXPECT_EQ(battle->GetShow(), 0);
}

// Folded down to its typing line when the player quits, the chat window comes back folded after the
// restart, on the same bottom edge, and unfolds to the height it had.
TEST_F(UIChatWndTest, AWindowFoldedAtQuitUnfoldsToItsHeightAfterTheRestart) {
  for (const char* name : {"stickoff", "stickon", "wnd_mini"})
    for (const char* state : {"_a", "_b"})
      Picture(std::string("유저인터페이스/basic_interface/") + name + state + ".bmp", 11, 11, 0xC0C0C0);
  for (const char* name : {"sys_base_off", "sys_base_on"})
    Picture(std::string("유저인터페이스/basic_interface/") + name + ".bmp", 11, 11, 0xC0C0C0);
  TempDir settings;
  const std::string file = settings.Path() + "/settings.reg";
  plat::Settings().SetPath(file);
  UIChatWnd* chat = OpenChat();
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(chat->GetLevel(), 1);
  int x = 0, y = 0;
  ControlMiddle(chat, UIChatWnd::kStep, x, y);  // 1, then 4, then 7
  Click(x, y);
  ControlMiddle(chat, UIChatWnd::kStep, x, y);
  Click(x, y);
  ASSERT_EQ(chat->GetLevel(), 7);
  const int height = chat->GetHeight(), bottom = chat->GetY() + chat->GetHeight();
  ControlMiddle(chat, UIChatWnd::kCollapse, x, y);
  Click(x, y);
  ASSERT_EQ(chat->GetLevel(), 0);

  // Quit, as the program ends: the windows store their places and the settings are written.
  g_windowMgr.RemoveAllWindows();
  g_windowMgr.SaveWndInfo();
  ASSERT_TRUE(plat::Settings().Save());
  // The next start reads them.
  plat::Settings().Clear();
  ASSERT_TRUE(plat::Settings().Load(file));
  g_windowMgr.Reset();
  g_windowMgr.SetScreenSize(640, 480);
  g_windowMgr.LoadWndInfo();
  chat = OpenChat();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->GetLevel(), 0) << "still folded";
  EXPECT_EQ(chat->GetY() + chat->GetHeight(), bottom);
  // Unfolded by the battle window's stick-on button, which the toggle's right cell shows.
  UIWindow* toggle = g_windowMgr.FindWindow(WID_SUB_CHAT_TOGGLE);
  ASSERT_NE(toggle, nullptr);
  ASSERT_EQ(toggle->GetShow(), 1);
  Click(toggle->GetX() + 48, toggle->GetY() + 16);
  UIWindow* battle = g_windowMgr.FindWindow(WID_SUB_CHAT_BATTLE);
  ASSERT_TRUE(battle && battle->GetShow());
  ControlMiddle(battle, UISubChatWnd::kStickOn, x, y);
  Click(x, y);
  EXPECT_EQ(chat->GetLevel(), 7);
  EXPECT_EQ(chat->GetHeight(), height);
  EXPECT_EQ(chat->GetY() + chat->GetHeight(), bottom);
}

TEST_F(UIChatWndTest, SaveChatWritesBothTabsUnderFirstFreeNames) {
  UIChatWnd* chat = OpenChat();
  Line("first line", 0xFFFF, 1);
  Line("battle only", 0xFFFF, 8);
  m_dir.Write("Chat/Chat.txt", "old");
  m_dir.Write("Chat/Chat001.txt", "old");
  g_windowMgr.SendMsg(UIWM_CHAT_SAVELOG, 0, 0, 0, 0);
  EXPECT_EQ(m_dir.Read("Chat/Chat002.txt"), "first line\r\n");
  EXPECT_EQ(m_dir.Read("Chat_BM/Chat_BM.txt"), "first line\r\nbattle only\r\n");
  EXPECT_EQ(m_dir.Read("Chat/Chat.txt"), "old");
  // Each line names the file where it was written, as a host path of one kind of separator.
  const std::vector<std::string> rows = Rows(chat->GetList(0));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], m_dir.Path() + "/Chat/Chat002.txt is Saved.");
  EXPECT_EQ(rows.back(), m_dir.Path() + "/Chat_BM/Chat_BM.txt is Saved.");
  EXPECT_EQ(chat->GetList(0)->m_colors.back(), 0x00FF00u);
  g_windowMgr.SendMsg(UIWM_CHAT_SAVELOG, 0, 0, 0, 0);
  EXPECT_FALSE(m_dir.Read("Chat/Chat003.txt").empty());
  EXPECT_FALSE(m_dir.Read("Chat_BM/Chat001_BM.txt").empty());
}

}  // namespace
