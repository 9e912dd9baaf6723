// The sub chat windows: their saved rectangles, the grip's steps, the raw lines they keep and wrap anew, and
// the toggle's cells.
#include "ChatWndFixture.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/social/UISubChatToggleWnd.h"
#include "ui/windows/social/UISubChatWnd.h"

namespace {

// Each test makes its windows through the global window manager, so the switches it holds must
// start from a known state.
class UISubChatTest : public ChatWndTest {
 protected:
  void SetUp() override {
    ChatWndTest::SetUp();
    // Both switches start at 0 because the toggle test expects one flip to bring each of them to
    // 1.
    g_windowMgr.m_normalSubChat = g_windowMgr.m_battleSubChat = 0;
  }
  // Gives null if the manager made no window or one of another type, which is why some tests
  // assert the result before using it.
  UISubChatWnd* Sub(int id) { return dynamic_cast<UISubChatWnd*>(g_windowMgr.MakeWindow(id)); }
};

TEST_F(UISubChatTest, AStoredRectangleOffTheScreenGivesTheDefault) {
  // The record is filled before the window is made, since its rectangle is taken from there at
  // creation. An x of 700 lies beyond the 640 wide screen.
  UIWndInfo* record = g_windowMgr.GetWndInfo(WI_SUBCHATBT);
  *record = UIWndInfo{700, 10, 300, 95};
  UISubChatWnd* battle = Sub(WID_SUB_CHAT_BATTLE);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->GetX(), 300);
  // 119 is the window's height of 95 plus 24 left free below it.
  EXPECT_EQ(battle->GetY(), 480 - 119);
  EXPECT_EQ(battle->GetWidth(), 300);
  EXPECT_EQ(battle->GetHeight(), 95);
  EXPECT_EQ(battle->GetShow(), 0);                                      // made hidden
  *g_windowMgr.GetWndInfo(WI_SUBCHATST) = UIWndInfo{10, 20, 333, 111};  // taken as it is
  UISubChatWnd* normal = Sub(WID_SUB_CHAT);
  EXPECT_EQ(normal->GetWidth(), 333);
  normal->Move(40, 50);
  g_windowMgr.DeleteWindow(WID_SUB_CHAT);
  // Deleting the window writes its position back, so the record now holds the moved x and no
  // longer the 10 it was given.
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_SUBCHATST)->x, 40);
}

TEST_F(UISubChatTest, TheGripResizesInStepsAndWrapsTheLinesAnew) {
  UISubChatWnd* normal = Sub(WID_SUB_CHAT);
  // Sizes are held between 280 by 74 and 504 by 362 and rounded down in steps from the minimum:
  // 290 is ten over 280 and falls back to it, while 345 by 140 becomes 344 by 138, 64 above the
  // minimum both ways.
  struct Case {
    int w, h, wantW, wantH;
  } cases[] = {{600, 500, 504, 362}, {290, 80, 280, 74}, {100, 10, 280, 74}, {345, 140, 344, 138}};
  for (const Case& c : cases) {
    normal->SendMsg(nullptr, UM_RESIZE, 7, c.w, c.h, 0);
    EXPECT_EQ(normal->GetWidth(), c.wantW) << c.w;
    EXPECT_EQ(normal->GetHeight(), c.wantH) << c.h;
    EXPECT_EQ(normal->GetList()->GetWidth(), c.wantW - 8);
  }
  // Without blanks the text can only be cut by width, so the length of the first row follows the
  // window's width.
  std::string text(200, 'x');
  normal->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text.c_str()), 0xFFFFFF, 0, 0);
  // Measured at the 344 width the last case left behind.
  const size_t wide = normal->GetList()->m_rows.front().size();
  normal->SendMsg(nullptr, UM_RESIZE, 7, 280, 74, 0);
  EXPECT_LT(normal->GetList()->m_rows.front().size(), wide);  // narrower: shorter pieces of the one line
  // Still one raw line: the resize cut the kept text again and did not add its pieces as new
  // lines.
  EXPECT_EQ(normal->GetRawLineCount(), 1u);
}

// A line the chat window hands on is wrapped at its blanks: every piece but the last ends with the blank
// where the line broke, so no word is cut in two; a word wider than the window alone is still cut.
TEST_F(UISubChatTest, LinesFromTheChatWindowBreakAtBlanksNotInsideWords) {
  // The line below is sent to the manager, not to the sub chat, so the chat window has to be open
  // to hand it on.
  g_windowMgr.ToggleWindow(WID_CHAT, 1);
  UISubChatWnd* normal = Sub(WID_SUB_CHAT);
  ASSERT_NE(normal, nullptr);
  const std::string text =
      "Welcome! Type /h for the list of chat commands; every word of this line stays whole, equally so the "
      "last.";
  const std::string word(120, 'w');
  for (const std::string& line : {text, "a " + word}) {
    g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(line.c_str()), 0xFFFFFF, 0, 0);
    const std::vector<std::string>& rows = normal->GetList()->m_rows;
    ASSERT_GE(rows.size(), 2u) << line;
    std::string joined;
    for (const std::string& row : rows) joined += row;
    // Wrapping loses and adds nothing, the blanks at the breaks included.
    EXPECT_EQ(joined, line);
    if (line == text) {
      for (size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_EQ(rows[i].back(), ' ') << "\"" << rows[i] << "\"";
    } else {
      // The break at the blank comes first, and only then is the long word cut, which makes at
      // least two more rows.
      EXPECT_EQ(rows[0], "a ");
      EXPECT_GE(rows.size(), 3u) << "the long word itself is cut where the window ends";
    }
    for (const std::string& row : rows) {
      // The blank a row ends with may reach past the edge, so only the text before it is measured.
      std::string ink = row;
      while (!ink.empty() && ink.back() == ' ') ink.pop_back();
      EXPECT_LE(normal->GetList()->GetTextWidth(ink.c_str(), 0, 0, 12, 0), normal->GetList()->GetWidth())
          << row;
    }
    // Empties the rows, or the next line's joined text would begin with this one.
    normal->GetList()->Clear();
  }
}

TEST_F(UISubChatTest, TheTwoHundredFortyFirstLineDropsTheOlderHalf) {
  UISubChatWnd* battle = Sub(WID_SUB_CHAT_BATTLE);
  for (int i = 1; i <= 241; ++i)
    battle->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(std::to_string(i).c_str()), 0, 0, 0);
  ASSERT_EQ(battle->GetRawLineCount(), 121u);
  EXPECT_EQ(battle->GetRawText(0), "121");
  EXPECT_EQ(battle->GetRawText(120), "241");
  EXPECT_EQ(battle->GetList()->m_rows.front(), "121");
}

TEST_F(UISubChatTest, TheToggleDrawsItsSwitchesAndFlipsThem) {
  // Writes a picture of one plain colour, so a single pixel tells which picture a cell shows.
  auto tga = [&](const char* name, uint32_t rgb) {
    m_dir.Write(std::string("data/texture/유저인터페이스/basic_interface/") + name,
                imgtest::Tga(32, 32, 24, std::vector<uint32_t>(32 * 32, rgb)));
  };
  tga("st_a.tga", 0x00FF00);
  tga("st_b.tga", 0x008000);
  tga("bt_a.tga", 0x0000FF);
  tga("bt_b.tga", 0x000080);
  auto* toggle = dynamic_cast<UISubChatToggleWnd*>(g_windowMgr.MakeWindow(WID_SUB_CHAT_TOGGLE));
  ASSERT_NE(toggle, nullptr);
  toggle->DoDraw(0);
  // The cells are 32 wide, so x 10 falls in the first and x 40 in the second; with both switches
  // at 0 they show the darker pictures.
  EXPECT_EQ(toggle->GetPixelRef(10, 10), Ref(0x008000));
  EXPECT_EQ(toggle->GetPixelRef(40, 10), Ref(0x000080));
  // The second cell is flipped by message and the first by a click, so both ways are covered.
  toggle->SendMsg(nullptr, UM_COMMAND, UISubChatToggleWnd::kCell, 1, 0, 0);
  toggle->OnLBtnDown(5, 5);
  toggle->DoDraw(0);
  EXPECT_EQ(g_windowMgr.m_battleSubChat, 1);
  EXPECT_EQ(g_windowMgr.m_normalSubChat, 1);
  EXPECT_EQ(toggle->GetPixelRef(10, 10), Ref(0x00FF00));
  EXPECT_EQ(toggle->GetPixelRef(40, 10), Ref(0x0000FF));
  toggle->SendMsg(nullptr, UM_COMMAND, UISubChatToggleWnd::kFollow, 500, 480, 0);
  EXPECT_EQ(toggle->GetX(), 500);
  // The window stands on the given corner: 480 less its height of 32.
  EXPECT_EQ(toggle->GetY(), 448);
  // A corner too near the screen's right edge: the switches stand whole on the screen, above the typing
  // line.
  toggle->SendMsg(nullptr, UM_COMMAND, UISubChatToggleWnd::kFollow, 600, 480, 0);
  // 600 plus the width of 64 would end at 664, so x is pulled back to 576 and the window rises
  // another 24, to 424.
  EXPECT_EQ(toggle->GetX(), 640 - 64);
  EXPECT_EQ(toggle->GetY(), 480 - 24 - 32);
}

}  // namespace
