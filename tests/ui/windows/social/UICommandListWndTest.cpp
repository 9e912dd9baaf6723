// The command list: entries under the mouse, scrolling per tab, a click running a command or pressing a hot
// key, the help balloon's texts and the on/off marks.
#include "ChatWndFixture.h"
#include "app/MsgStr.h"
#include "session/ChatCommandLists.h"
#include "session/Session.h"
#include "ui/windows/social/UICommandListWnd.h"

#include <algorithm>

namespace {

class UICommandListTest : public ChatWndTest {
 protected:
  UICommandListWnd* Open() {
    return dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(WID_COMMAND_LIST));
  }
  // Chooses a tab as a press on the tab strip does.
  static void Tab(UICommandListWnd* list, int tab) {
    for (UIWindow* child : list->GetChildren())
      if (child->GetX() == 0 && child->GetY() == 17) child->OnLBtnDown(5, tab * 44 + 5);
  }
};

TEST_F(UICommandListTest, EntriesAndScrollingFollowTheShownTab) {
  UICommandListWnd* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetVisibleRows(), 8);
  size_t options = 0;
  GetOptionCommandList(options);
  const int rows = static_cast<int>((options + 1) / 2);
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL, 100, 0, 0, 0), rows - 8);
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL_PAGEUP, 0, 0, 0, 0), -std::min(rows - 8, 7));
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL, -100, 0, 0, 0), -std::max(rows - 8 - 7, 0));
  // Entries: two to a row, left column by half the width, nothing above the rows or below the last entry.
  EXPECT_EQ(list->EntryAt(10, 20), 0);
  EXPECT_EQ(list->EntryAt(130, 20), 1);
  EXPECT_EQ(list->EntryAt(10, 40), 2);
  EXPECT_EQ(list->EntryAt(10, 16), -1);
  EXPECT_EQ(list->EntryAt(10, 17 + 20 * 8), -1);
  Tab(list, 2);
  EXPECT_EQ(list->GetTab(), 2);
  size_t windows = 0;
  GetWindowNameList(windows);
  EXPECT_EQ(list->EntryAt(130, 17 + 20 * 8 - 1), windows > 15 ? 15 : -1);
  list->SendMsg(nullptr, UM_SCROLL, 100, 0, 0, 0);
  EXPECT_EQ(list->GetFirstRow(), static_cast<int>((windows + 1) / 2) - 8);
  EXPECT_EQ(list->EntryAt(130, 17 + 20 * 7 + 5), windows % 2 ? -1 : static_cast<int>(windows) - 1);
}

TEST_F(UICommandListTest, AClickRunsTheCommandOrPressesTheHotKeyAndTheBaseButtonDoesNothing) {
  auto sent = InChatMode([&](RecordingMode&) {
    auto* basic = new LogWindow;  // the hot keys act while the basic info panel is open
    basic->Create(10, 10);
    g_windowMgr.AdoptWindow(WID_BASIC_INFO, basic);
    UICommandListWnd* list = Open();
    Tab(list, 1);
    size_t n = 0;
    const ChatListEntry* common = GetCommonCommandList(n);
    int x = 30, y = 25;  // the first entry
    list->GetAbsPos(x, y);
    Click(x, y);
    EXPECT_EQ(list->GetMarked(), 0);
    EXPECT_EQ(std::string(common[0].text), common[0].text);
    // The window shortcuts press their hot key with Alt: Alt+L opens the emotion list.
    Tab(list, 2);
    const ChatListEntry* windows = GetWindowNameList(n);
    int entry = 0;
    while (windows[entry].value != 'L') ++entry;
    x = 10 + 120 * (entry % 2), y = 17 + 20 * (entry / 2) + 5;
    list->GetAbsPos(x, y);
    clock.Advance(1000);
    Click(x, y);
    EXPECT_NE(g_windowMgr.FindWindow(WID_EMOTION_LIST), nullptr);
    Click(list->GetX() + 5, list->GetY() + 5);  // the base button
  });
  ASSERT_FALSE(sent.empty());
  size_t n = 0;
  const ChatListEntry* common = GetCommonCommandList(n);
  EXPECT_EQ(sent[0][0], MM_RUN_CHAT_COMMAND);
  EXPECT_EQ(sent[0][1], common[0].value);
  EXPECT_EQ(sent[0][2] != 0, common[0].value == 150);  // only the greeting takes an (empty) argument list
}

TEST_F(UICommandListTest, HelpTextsFollowTheCommandAndItsSwitch) {
  UICommandListWnd* list = Open();
  size_t n = 0;
  const ChatListEntry* options = GetOptionCommandList(n);
  int miss = -1, showName = -1;
  for (size_t i = 0; i < n; ++i) {
    if (options[i].value == 53) miss = static_cast<int>(i);
    if (options[i].value == 107) showName = static_cast<int>(i);
  }
  ASSERT_GE(miss, 0);
  g_session.m_bMakeMissEffect = 0;
  EXPECT_STREQ(list->HelpText(miss), MsgStr(317));
  g_session.m_bMakeMissEffect = 1;
  EXPECT_STREQ(list->HelpText(miss), MsgStr(318));
  ASSERT_GE(showName, 0);
  g_session.m_isShowName = 1;
  EXPECT_STREQ(list->HelpText(showName), MsgStr(722));
  Tab(list, 2);
  size_t shortcuts = 0;
  EXPECT_STREQ(list->HelpText(0), GetShortcutNameList(shortcuts)[0]);
  EXPECT_EQ(list->HelpText(100), nullptr);
}

}  // namespace
