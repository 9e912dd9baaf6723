// The chat options: the rows under the mouse, scrolling, switching, saving on close and loading with the chat
// window, and a switch taking effect on the next line.
#include "ChatWndFixture.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "platform/Keys.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/windows/social/UIChatOptionWnd.h"

#include <algorithm>
#include <cstring>

namespace {

class UIChatOptionTest : public ChatWndTest {
 protected:
  void SetUp() override {
    ChatWndTest::SetUp();
    std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
  }
  static std::string Key() { return std::string(GetProductKey()) + "\\ChatOption"; }
};

TEST_F(UIChatOptionTest, RowsScrollWithinTheListAndAClickFlipsTheRowUnderIt) {
  auto* options = dynamic_cast<UIChatOptionWnd*>(g_windowMgr.MakeWindow(WID_CHAT_OPTION));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetVisibleRows(), 8);
  EXPECT_EQ(options->SendMsg(nullptr, UM_SCROLL, 100, 0, 0, 0), 5);  // rows 5 to 12 shown
  EXPECT_EQ(options->GetFirstRow(), 5);
  EXPECT_EQ(options->SendMsg(nullptr, UM_SCROLL_PAGEUP, 0, 0, 0, 0), -5);
  options->OnWheel(-120);
  EXPECT_EQ(options->GetFirstRow(), 3);
  options->SendMsg(nullptr, UM_SCROLL, -10, 0, 0, 0);
  // Row hits: none on the title band, below the rows or left of the window.
  EXPECT_EQ(options->RowAt(30, 16), -1);
  EXPECT_EQ(options->RowAt(30, 17), 0);
  EXPECT_EQ(options->RowAt(30, 17 + 20 * 8), -1);
  EXPECT_EQ(options->RowAt(-1, 30), -1);
  // A click on the third row turns its switch off; on the title band it drags instead.
  int x = 60, y = 17 + 2 * 20 + 5;
  options->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(g_session.m_chatFilters[2], 0);
  EXPECT_EQ(options->GetHoverRow(), 2);
  options->SendMsg(nullptr, UM_SCROLL, 5, 0, 0, 0);
  clock.Advance(1000);  // not a double click
  Click(x, y);          // now the eighth row
  EXPECT_EQ(g_session.m_chatFilters[7], 0);
}

TEST_F(UIChatOptionTest, CloseAndEscapeSaveTheSwitchesWhichTheChatWindowLoads) {
  g_windowMgr.MakeWindow(WID_CHAT_OPTION);
  g_session.m_chatFilters[4] = 0;
  g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1);  // Escape closes it the way its close button does
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_OPTION), nullptr);
  uint32_t value = 9;
  ASSERT_TRUE(plat::Settings().QueryDword(Key(), "4", value));
  EXPECT_EQ(value, 0u);
  ASSERT_TRUE(plat::Settings().QueryDword(Key(), "12", value));
  EXPECT_EQ(value, 1u);
  // Only the low byte counts; a missing value is on.
  plat::Settings().SetDword(Key(), "4", 0xABCD0001u);
  plat::Settings().SetDword(Key(), "5", 0x12345600u);
  plat::Settings().DeleteValue(Key(), "6");
  std::memset(g_session.m_chatFilters, 0, sizeof g_session.m_chatFilters);
  OpenChat();
  EXPECT_EQ(g_session.m_chatFilters[4], 1);
  EXPECT_EQ(g_session.m_chatFilters[5], 0);
  EXPECT_EQ(g_session.m_chatFilters[6], 1);
}

TEST_F(UIChatOptionTest, ASwitchActsOnTheNextLineBeforeTheWindowCloses) {
  UIChatWnd* chat = OpenChat();
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kOptions, 0, 0, 0);
  auto* options = dynamic_cast<UIChatOptionWnd*>(g_windowMgr.FindWindow(WID_CHAT_OPTION));
  ASSERT_NE(options, nullptr);
  int x = 60, y = 17 + 5;
  options->GetAbsPos(x, y);
  Click(x, y);  // public chat off
  Line("Bob : hi", 0xFFFFFF, 1);
  EXPECT_TRUE(chat->GetList(1)->m_rows.empty());
  EXPECT_EQ(chat->GetList(0)->m_rows.size(), 1u);
  // The chat window's button closes it again without saving.
  chat->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kOptions, 0, 0, 0);
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_OPTION), nullptr);
  EXPECT_FALSE(plat::Settings().KeyExists(Key()));
}

// A window drawing a label whose message the table lacks shows the placeholder: the README run's report names
// it, as it names a chat line or a box that shows it. (The table's heading row holds the placeholder with a
// word of its own, so that only this window's drawing can have noted it.)
TEST_F(UIChatOptionTest, ALabelWithoutItsMessageIsReportedWhenTheWindowDrawsIt) {
  const std::string heading = "NO MSG (the chat options heading)";
  std::string table;
  for (int id = 0; id < 1289; ++id) table += "-#\r\n";
  m_dir.Write("data/msgStringTable.txt", table + heading + "#\r\n");
  g_serviceType = 1;
  InitMsgStringTable();
  auto noted = [&] {
    const std::vector<std::string>& shown = ShownTextsWithoutMessage();
    return std::find(shown.begin(), shown.end(), heading) != shown.end();
  };
  auto* options = dynamic_cast<UIChatOptionWnd*>(g_windowMgr.MakeWindow(WID_CHAT_OPTION));
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(noted());
  options->DoDraw(1);
  EXPECT_TRUE(noted());
  g_serviceType = 0;
  InitMsgStringTable();
}

}  // namespace
