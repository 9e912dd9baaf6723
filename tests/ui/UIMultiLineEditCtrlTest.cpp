// Multi-line editor: Enter stores CR LF, Backspace and the arrows treat a line break as one, moves by line
// return to the same byte, the length limit cuts the buffer too, and the scroll bar's threshold.
#include "UIEditFixture.h"
#include "ui/UIMultiLineEditCtrl.h"
#include "ui/UIScrollBar.h"

namespace {

class UIMultiLineEditCtrlTest : public UIEditTest {
 public:
  void SetUp() override {
    UIEditTest::SetUp();
    dialog = AddAt(0, 0, 300, 200, new LogWindow);
    edit = new UIMultiLineEditCtrl;
    edit->Create(200, 56);  // four lines
    edit->Move(10, 10);
    edit->m_maxLength = 198;
    dialog->AddChild(edit);
    g_windowMgr.SetFocus(edit);
    CaretOn();
  }
  // Keys as the window procedure delivers them, with a frame drawn after each.
  void Press(uint32_t vk, bool shift = false) {
    Key(vk, shift);
    Draw(dialog);
  }
  std::string Text() const { return language->GetText(); }

  LogWindow* dialog = nullptr;
  UIMultiLineEditCtrl* edit = nullptr;
};

TEST_F(UIMultiLineEditCtrlTest, EnterSplitsTheLineAndBackspaceJoinsItInOnePress) {
  Type("hello world");
  for (int i = 0; i < 5; ++i) Press(plat::VK_LEFT);
  Press(plat::VK_RETURN);
  EXPECT_EQ(Text(), "hello \r\nworld");
  EXPECT_STREQ(edit->GetText(), "hello \r\nworld");
  EXPECT_TRUE(dialog->messages.empty());  // the dialog is not told
  ASSERT_EQ(edit->GetLineCount(), 2);
  EXPECT_EQ(edit->GetCaretLine(), 1);
  Press(8);
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(language->GetCaret(), 6);
}

TEST_F(UIMultiLineEditCtrlTest, ArrowsStepOverALineBreakAsOne) {
  Type("ab");
  Press(plat::VK_RETURN);
  Type("cd");
  Draw(dialog);
  Press(plat::VK_HOME);
  EXPECT_EQ(language->GetCaret(), 4);
  Press(plat::VK_LEFT);
  EXPECT_EQ(language->GetCaret(), 2);  // before the CR, never between CR and LF
  Press(plat::VK_RIGHT);
  EXPECT_EQ(language->GetCaret(), 4);
  Press(plat::VK_LEFT);
  Press(plat::VK_DELETE);
  EXPECT_EQ(Text(), "abcd");  // the whole break goes
  Press(plat::VK_HOME);
  EXPECT_EQ(language->GetCaret(), 0);
  Press(plat::VK_END);
  EXPECT_EQ(language->GetCaret(), 4);
}

TEST_F(UIMultiLineEditCtrlTest, DownThenUpReturnsToTheSameByteAndUpFromALineStartGoesToTheLineStartAbove) {
  Type("i");
  Press(plat::VK_RETURN);
  Type("wide wide wide");
  Press(plat::VK_RETURN);
  Type("mm");
  Draw(dialog);
  for (int i = 0; i < 9; ++i) Press(plat::VK_LEFT);  // into the middle of the wide line
  const int start = language->GetCaret();
  edit->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  Draw(dialog);
  EXPECT_NE(language->GetCaret(), start);
  edit->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  Draw(dialog);
  EXPECT_EQ(language->GetCaret(), start);

  Press(plat::VK_HOME);
  EXPECT_EQ(language->GetCaret(), 3);  // the start of the wide line
  edit->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  Draw(dialog);
  EXPECT_EQ(language->GetCaret(), 0);
}

TEST_F(UIMultiLineEditCtrlTest, TypingPastTheLimitCutsTheBufferSoBackspaceIsSeenAtOnce) {
  edit->m_maxLength = 10;
  Type("abcdefghijkl");
  Draw(dialog);
  EXPECT_EQ(Text(), "abcdefghij");
  Press(8);
  EXPECT_EQ(Text(), "abcdefghi");
  EXPECT_STREQ(edit->GetText(), "abcdefghi");

  // A limit that falls between CR and LF does not leave half a line break.
  Press(plat::VK_RETURN);
  Draw(dialog);
  EXPECT_EQ(Text().find('\r'), std::string::npos);
}

TEST_F(UIMultiLineEditCtrlTest, OneLineMoreThanFitsWithTheViewAtTheTopShowsNoBar) {
  g_windowMgr.SetFocus(nullptr);
  edit->SetText("1\r\n2\r\n3\r\n4\r\n5");
  Draw(dialog);
  EXPECT_EQ(edit->GetLineCount(), 5);
  EXPECT_EQ(edit->IsScrollShown(), 0);
  EXPECT_EQ(edit->GetScrollBar()->GetMax(), 0);
  edit->SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6");
  Draw(dialog);
  EXPECT_EQ(edit->IsScrollShown(), 1);
  EXPECT_EQ(edit->GetScrollBar()->GetMax(), 2);
  EXPECT_EQ(edit->SendMsg(edit->GetScrollBar(), UM_SCROLL, 5, 0, 0, 0), 2);
  EXPECT_EQ(edit->GetFirstLine(), 2);
}

TEST_F(UIMultiLineEditCtrlTest, LinesAreDrawnOneUnderTheOtherWithTheCaretOnTheLastLine) {
  Type("top");
  Press(plat::VK_RETURN);
  Type("bottom");
  Draw(dialog);
  EXPECT_GT(CountPixels(*edit, 0, 0, 200, 14, 0), 0);
  EXPECT_GT(CountPixels(*edit, 0, 14, 200, 28, 0), 0);
  EXPECT_EQ(CountPixels(*edit, 0, 28, 180, 56, 0), 0);
  const int bottomWidth = edit->GetTextWidth("bottom", 6, 0, 12, 0);
  EXPECT_GT(CountPixels(*edit, 3 + bottomWidth - 2, 14, 3 + bottomWidth + 2, 28, 0), 0);  // the caret
}

}  // namespace
