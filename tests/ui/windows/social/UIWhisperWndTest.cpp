// The whisper window: its pieces, typed lines, the commands it keeps for itself, its logs and report under
// clean first-free names, its context menu and its grip.
#include "ChatWndFixture.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/social/UIPopupMenuWnd.h"
#include "ui/windows/social/UIWhisperWnd.h"

#include <cstdio>

namespace {

class UIWhisperTest : public ChatWndTest {
 protected:
  void SetUp() override {
    ChatWndTest::SetUp();
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", "Hero");
    g_session.ClearFriendList();
  }
  UIWhisperWnd* Open(const char* name, const char* extra = nullptr) {
    g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>(name),
                        reinterpret_cast<intptr_t>(extra), 0, 0);
    return dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow(name));
  }
  static void Type(UIWhisperWnd* w, const char* text) {
    w->GetInput()->SetText(text);
    g_windowMgr.SetFocus(w->GetInput());
    g_windowMgr.OnEnterKey();
  }
};

// A message is broken into rows as wide as the log at its blanks; its saved log has it on one line as it
// was said, the next message on the next.
TEST_F(UIWhisperTest, AMessageIsBrokenToTheLogsWidthAndSavedAsOneLine) {
  UIWhisperWnd* w = Open("Ann", "Friend");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle(), "Ann  (Friend)  *^_^*");
  const std::string text = "Ann : three sunberries and some money for the road, and a lantern for the night";
  w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text.c_str()), 0x7800, 0, 0);
  w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("Ann : bye"), 0x7800, 0, 0);
  const UIPlainTextList* list = w->GetList();
  ASSERT_GE(list->m_rows.size(), 3u);
  std::string joined;
  for (size_t i = 0; i + 1 < list->m_rows.size(); ++i) {
    EXPECT_LE(list->GetTextWidth(list->m_rows[i].c_str(), 0, 0, 12, 0), list->GetWidth() - 3 - 16);
    joined += list->m_rows[i];
  }
  EXPECT_EQ(list->m_rows[0].back(), ' ');
  EXPECT_EQ(joined, text);
  EXPECT_EQ(list->m_extras[0], "");
  EXPECT_EQ(list->m_colors[0], 0x7800u);
  EXPECT_EQ(g_windowMgr.GetFocus(), w->GetInput());
  EXPECT_TRUE(w->SaveLog(false));
  EXPECT_EQ(m_dir.Read("Whisper/Ann.txt"), text + "\r\nAnn : bye\r\n");
}

TEST_F(UIWhisperTest, TheGripResizesInStepsAndRaisesTheWindow) {
  UIWhisperWnd* w = Open("Ann");
  struct Case {
    int w, h, wantW, wantH;
  } cases[] = {{600, 500, 504, 376}, {300, 130, 280, 120}, {10, 10, 280, 120}, {313, 153, 312, 152}};
  for (const Case& c : cases) {
    w->SendMsg(nullptr, UM_RESIZE, 7, c.w, c.h, 0);
    EXPECT_EQ(w->GetWidth(), c.wantW);
    EXPECT_EQ(w->GetHeight(), c.wantH);
    EXPECT_EQ(w->GetInput()->GetY(), c.wantH - 18);
    EXPECT_EQ(w->GetList()->GetHeight(), c.wantH - 38);
  }
  EXPECT_EQ(g_windowMgr.GetWindows().back(), w);
}

TEST_F(UIWhisperTest, TypedLinesWhisperAndItsOwnCommandsStayInTheWindow) {
  auto sent = InChatMode([&](RecordingMode&) {
    UIWhisperWnd* w = Open("Ann");
    Type(w, "hello");
    EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "hello");
    w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("abc"), 0x222222, 0, 0);
    Type(w, "/savechat");
    Type(w, "/report");
    Type(w, "/report");
    Type(w, "/who");  // any other command goes to the mode
    Type(w, "/q");    // closes the window, sends nothing
    Frame(0, 0);
    EXPECT_EQ(g_windowMgr.GetWhisperWindow("Ann"), nullptr);
  });
  EXPECT_EQ(ChatParsingMode::s_partners, std::vector<std::string>{"Ann"});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1][0], MM_RUN_CHAT_COMMAND);
  EXPECT_EQ(sent[1][1], 3);
  EXPECT_EQ(m_dir.Read("Whisper/Ann.txt"), "abc\r\n");
  // The report is the same lines and a key line: the digest of every byte before it (MD5 c13b6afe...) as four
  // little-endian words in base 36, lowest digit first, each padded to 7 digits.
  EXPECT_EQ(m_dir.Read("Report/Hero.txt"), "abc\r\nKey value:L73ALY1RT2YXT0O0MFP315VJFL80");
  EXPECT_FALSE(m_dir.Read("Report/Hero001.txt").empty());
}

TEST_F(UIWhisperTest, ALogNeverLeavesItsFolderWhateverThePartnersName) {
  struct Case {
    const char* partner;
    const char* file;
  } cases[] = {{"a:b", "Whisper/a_b.txt"},
               {"../up", "Whisper/.._up.txt"},
               {"x\\y|z\x01", "Whisper/x_y_z_.txt"},
               {"..", "Whisper/_.txt"}};
  for (const Case& c : cases) {
    UIWhisperWnd* w = Open(c.partner);
    ASSERT_NE(w, nullptr) << c.partner;
    w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("line"), 0, 0, 0);
    EXPECT_TRUE(w->SaveLog(false)) << c.partner;
    EXPECT_EQ(m_dir.Read(c.file), "line\r\n") << c.partner;
  }
  // An empty conversation still makes its file.
  UIWhisperWnd* w = Open("Empty");
  EXPECT_TRUE(w->SaveLog(true));
  EXPECT_EQ(m_dir.Read("Report/Hero.txt").substr(0, 10), "Key value:");
}

TEST_F(UIWhisperTest, TheContextMenuSavesTheConversationAndOffersAFriendship) {
  auto sent = InChatMode([&](RecordingMode&) {
    UIWhisperWnd* w = Open("Ann");
    w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>("Ann : hi"), 0, 0, 0);
    int x = 50, y = 50;
    w->GetAbsPos(x, y);
    Frame(x, y, false, true);
    Frame(x, y, false, false);  // the right button's release over the list
    auto* menu = dynamic_cast<UIPopupMenuWnd*>(g_windowMgr.FindWindow(WID_POPUP_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetHalfRows().size(), 4u);  // save, add as a friend
    EXPECT_EQ(menu->GetX(), x + 1);
    EXPECT_EQ(menu->GetOwnerId(), UIPopupMenuWnd::kNoOwner);
    // The first row comes back to the window by the window manager's notice.
    g_windowMgr.NotifyWhisperWindow("Ann");
  });
  EXPECT_EQ(m_dir.Read("Whisper/Ann.txt"), "Ann : hi\r\n");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0][0], MM_SET_POPUP_NAME);
}

}  // namespace
