// Edit boxes on the language object's buffer: typing, limits in code-page bytes, passwords, selection, caret,
// composition, clipboard, Enter, Tab boxes, histories and horizontal scrolling; pictures read back.
#include "UIEditFixture.h"
#include "ui/UIEditCtrl.h"

#include <cstring>

namespace {

constexpr uint32_t kSkinFallback = 0x000000FF;  // the colour chip's colour with no skin picture: red

struct Dialog {
  LogWindow* window;
  UIEditCtrl* edit;
};

template <typename T = UIEditCtrl>
T* AddEdit(UIWindow* parent, int x, int y, int w, int h) {
  auto* edit = new T;
  edit->Create(w, h);
  edit->Move(x, y);
  parent->AddChild(edit);
  return edit;
}

using UIEditCtrlTest = UIEditTest;

TEST_F(UIEditCtrlTest, TypedTextReachesTheBoxAndEnterHandsItToTheDialog) {
  auto* dialog = AddAt(100, 100, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 10, 10, 150, 18);
  g_windowMgr.SetFocus(edit);
  Type("abc");
  EXPECT_STREQ(edit->GetText(), "abc");
  Key(plat::VK_LEFT);
  Type("X");
  EXPECT_STREQ(edit->GetText(), "abXc");
  Key(8);  // Backspace
  EXPECT_STREQ(edit->GetText(), "abc");
  EXPECT_EQ(edit->GetTextLen(), 3);

  Key(plat::VK_RETURN);
  ASSERT_FALSE(dialog->messages.empty());
  EXPECT_EQ(dialog->messages.back(), UM_ENTER);
  EXPECT_STREQ(edit->GetText(), "");  // emptied after the dialog read it

  // A click on another box moves the focus; the first keeps what was typed.
  auto* second = AddEdit(dialog, 10, 30, 150, 18);
  Type("keep");
  Frame(120, 135);
  Click(120, 135);
  EXPECT_EQ(g_windowMgr.GetFocus(), second);
  EXPECT_STREQ(edit->GetText(), "keep");
  EXPECT_EQ(edit->GetTextLen(), 4);
}

TEST_F(UIEditCtrlTest, MaximumLengthCountsCodePageBytesAndNeverSplitsACharacter) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 150, 18);
  edit->m_maxLength = 4;
  g_windowMgr.SetFocus(edit);
  Type("abc가");  // the last character is two bytes and would end one past the limit
  EXPECT_EQ(language->GetTextLength(), 5);
  EXPECT_EQ(edit->GetTextLen(), 5);  // the buffer keeps what was typed
  EXPECT_STREQ(edit->GetText(), "abc ");
  Type("d");
  EXPECT_STREQ(edit->GetText(), "abc ");  // nothing more shows
  EXPECT_EQ(edit->GetCaret(), 4);         // the caret is pulled back inside the limit

  // Texts from elsewhere are cut the same way, including a lone lead byte at the end.
  UIEditCtrl loose;
  loose.m_maxLength = 3;
  loose.SetText("a\xB0\xA1\xB0");
  EXPECT_EQ(loose.GetOwnText(), std::string("a\xB0\xA1"));
  loose.m_maxLength = 2;
  loose.SetText("a\xB0\xA1");
  EXPECT_EQ(loose.GetOwnText(), "a ");
  loose.m_maxLength = 0;
  loose.SetText("abc");
  EXPECT_STREQ(loose.GetText(), "");
}

TEST_F(UIEditCtrlTest, PasswordBoxShowsOneMaskPerByteAndCopiesMasks) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 150, 18);
  edit->m_passwordChar = '*';
  g_windowMgr.SetFocus(edit);
  EXPECT_TRUE(language->GetPasswordMode());
  Type("a가");
  CaretOff();
  Draw(dialog);

  // The same box drawn by hand with three masks.
  UIWindow reference;
  reference.Create(150, 18);
  reference.ClearSurface(0x00FFFFFF);
  reference.DrawText(3, 2, "***", 3, 0, 12, 0);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 150; ++x)
      ASSERT_EQ(edit->GetPixelRef(x, y), reference.GetPixelRef(x, y)) << x << "," << y;

  Key(plat::VK_HOME, true);  // select all three bytes
  Key('C', false, true);
  EXPECT_EQ(clipboard.text, "***");
}

TEST_F(UIEditCtrlTest, SetTextSelectsAllWhenFocusedAndPutsTheCaretAtTheEndOtherwise) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 150, 18);
  edit->SetText("hello");
  EXPECT_EQ(edit->GetAnchor(), 0);
  EXPECT_EQ(edit->GetCaret(), 5);
  g_windowMgr.SetFocus(edit);
  edit->SetText("world");
  EXPECT_EQ(language->GetAnchor(), 0);
  EXPECT_EQ(language->GetCaret(), 5);
  Type("x");  // typing replaces the selection
  EXPECT_STREQ(edit->GetText(), "x");
  edit->SetCaretPos(99);
  EXPECT_EQ(edit->GetCaret(), 1);
}

TEST_F(UIEditCtrlTest, SelectionIsFilledAndTheCaretBlinks) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 150, 18);
  g_windowMgr.SetFocus(edit);
  Type("abcdef");
  CaretOff();
  Draw(dialog);
  EXPECT_EQ(CountPixels(*edit, 0, 0, 150, 18, kSkinFallback), 0);
  const int inkOff = CountPixels(*edit, 0, 0, 150, 18, 0);
  CaretOn();
  Draw(dialog);
  const int inkOn = CountPixels(*edit, 0, 0, 150, 18, 0);
  EXPECT_GT(inkOn, inkOff);  // the "|" caret

  Key(plat::VK_LEFT, true);
  Key(plat::VK_LEFT, true);  // "ef" selected
  Draw(dialog);
  const int xs = edit->GetTextWidth("abcd", 4, 0, 12, 0), xe = edit->GetTextWidth("abcdef", 6, 0, 12, 0);
  EXPECT_EQ(edit->GetPixelRef(3 + xs, 0), kSkinFallback);
  EXPECT_EQ(edit->GetPixelRef(3 + xe - 1, 17), kSkinFallback);
  EXPECT_NE(edit->GetPixelRef(3 + xs - 1, 0), kSkinFallback);
  EXPECT_NE(edit->GetPixelRef(3 + xe, 0), kSkinFallback);
}

TEST_F(UIEditCtrlTest, CompositionIsPartOfTheTextAndMarkedWhileTyped) {
  plat::Ime().SetContext(true);
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 150, 18);
  g_windowMgr.SetFocus(edit);
  Type("ab");
  Compose("가");
  EXPECT_STREQ(edit->GetText(), "ab\xB0\xA1");
  EXPECT_EQ(edit->GetTextLen(), 2);  // the buffer without the composition
  CaretOn();
  Draw(dialog);
  const int xs = edit->GetTextWidth("ab", 2, 0, 12, 0);
  EXPECT_EQ(edit->GetPixelRef(3 + xs, 0), kSkinFallback);
  CaretOff();
  Draw(dialog);
  EXPECT_NE(edit->GetPixelRef(3 + xs, 0), kSkinFallback);
  // The input method's composition window opens under the box at the composition's end.
  auto* compositionWnd = new LogWindow;
  compositionWnd->Create(60, 20);
  g_windowMgr.AdoptWindow(85, compositionWnd);
  Draw(dialog);
  const int xe = edit->GetTextWidth("ab\xB0\xA1", 4, 0, 12, 0);
  EXPECT_EQ(compositionWnd->GetX(), xe);
  EXPECT_EQ(compositionWnd->GetY(), 18 + 6);
  edit->Move(600, 455);  // near the screen's corner it stays inside, above the box
  Draw(dialog);
  EXPECT_EQ(compositionWnd->GetX(), 640 - 60);
  EXPECT_EQ(compositionWnd->GetY(), 455 + 18 + 6 - (20 + 18 + 12));
  Commit("가");
  EXPECT_STREQ(edit->GetText(), "ab\xB0\xA1");
  EXPECT_EQ(edit->GetTextLen(), 4);
}

TEST_F(UIEditCtrlTest, ClipboardPasteCutAndCopy) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 150, 18);
  g_windowMgr.SetFocus(edit);
  clipboard.text = "pasted";
  clipboard.hasText = true;
  Key(plat::VK_INSERT, true);  // Shift+Insert pastes (Ctrl+V is a window key of the manager)
  EXPECT_STREQ(edit->GetText(), "pasted");
  edit->SelectAll();
  Key('X', false, true);
  EXPECT_STREQ(edit->GetText(), "");
  EXPECT_EQ(clipboard.text, "pasted");
  Key(plat::VK_INSERT, true);
  Key(plat::VK_INSERT, true);
  EXPECT_STREQ(edit->GetText(), "pastedpasted");
}

TEST_F(UIEditCtrlTest, TabBoxesMoveTheFocusOnEnterAndWrap) {
  auto* dialog = AddAt(0, 0, 200, 90, new LogWindow);
  auto* a = AddEdit<UITabEditCtrl>(dialog, 0, 0, 150, 18);
  auto* b = AddEdit<UITabEditCtrl>(dialog, 0, 20, 150, 18);
  auto* c = AddEdit<UITabEditCtrl>(dialog, 0, 40, 150, 18);
  g_windowMgr.SetFocus(a);
  Type("one");
  Key(plat::VK_RETURN);
  EXPECT_EQ(g_windowMgr.GetFocus(), b);
  EXPECT_STREQ(a->GetText(), "one");  // nothing emptied
  Key(plat::VK_RETURN);
  EXPECT_EQ(g_windowMgr.GetFocus(), c);
  Key(plat::VK_RETURN);
  EXPECT_EQ(g_windowMgr.GetFocus(), a);
  EXPECT_EQ(language->GetCaret(), 3);  // the whole text selected again
  EXPECT_EQ(language->GetAnchor(), 0);
}

TEST_F(UIEditCtrlTest, CellBoxCommitsOnEnterAndWhenTheFocusLeaves) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* cell = AddEdit<UICellEditCtrl>(dialog, 0, 0, 150, 18);
  cell->SetId(77);
  auto* other = AddEdit(dialog, 0, 20, 150, 18);
  g_windowMgr.SetFocus(cell);
  Type("rank");
  Key(plat::VK_RETURN);
  EXPECT_EQ(dialog->commands, (std::vector<int>{77}));
  EXPECT_STREQ(cell->GetText(), "rank");  // the buffer is kept
  g_windowMgr.SetFocus(other);
  EXPECT_EQ(dialog->commands, (std::vector<int>{77, 77}));
}

TEST_F(UIEditCtrlTest, WhisperNamesAreKeptOnceAndTheOldestGoesAfterThirty) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* name = AddEdit<UIWhisperNameEditCtrl>(dialog, 0, 0, 150, 18);
  auto* other = AddEdit(dialog, 0, 20, 150, 18);
  for (int i = 0; i < 31; ++i) {
    g_windowMgr.SetFocus(name);
    Type(("name" + std::to_string(i)).c_str());
    g_windowMgr.SetFocus(other);
  }
  ASSERT_EQ(name->GetHistory().size(), 30u);
  EXPECT_EQ(name->GetHistory().front(), "name1");
  EXPECT_EQ(name->GetHistory().back(), "name30");

  g_windowMgr.SetFocus(name);
  name->SetText("name5");
  g_windowMgr.SetFocus(other);  // already there: not added again
  EXPECT_EQ(name->GetHistory().size(), 30u);

  g_windowMgr.SetFocus(name);
  name->SetText("");
  name->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  EXPECT_STREQ(name->GetText(), "name30");
  name->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  EXPECT_STREQ(name->GetText(), "name29");
  name->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  name->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  EXPECT_STREQ(name->GetText(), "");
}

TEST_F(UIEditCtrlTest, ChatLineKeepsSentLinesAndTheHalfTypedOne) {
  auto* dialog = AddAt(0, 0, 300, 60, new LogWindow);
  auto* chat = AddEdit<UIChatInputEditCtrl>(dialog, 0, 0, 250, 18);
  chat->m_maxLength = 70;
  g_windowMgr.SetFocus(chat);
  for (const char* line : {"first", "second"}) {
    Type(line);
    chat->AddHistory();
    EXPECT_STREQ(chat->GetText(), "");  // sent from the newest position: the box empties
  }
  Type("half");
  chat->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetText(), "second");
  EXPECT_EQ(chat->GetPending(), "half");
  chat->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  chat->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetText(), "first");
  chat->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  chat->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetText(), "half");

  // A line sent while an older one is shown replaces it and shows the one after it.
  chat->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  chat->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  Key(plat::VK_END);
  Type("!");
  chat->AddHistory();
  EXPECT_EQ(chat->GetHistory(), (std::vector<std::string>{"first!", "second"}));
  EXPECT_STREQ(chat->GetText(), "second");

  for (int i = 0; i < 40; ++i) {
    chat->SetText(("line" + std::to_string(i)).c_str());
    while (chat->GetHistoryIndex() < static_cast<int>(chat->GetHistory().size())) {
      chat->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
    }
    chat->SetText(("line" + std::to_string(i)).c_str());
    chat->AddHistory();
  }
  EXPECT_EQ(chat->GetHistory().size(), 30u);
  EXPECT_EQ(chat->GetHistory().back(), "line39");
}

TEST_F(UIEditCtrlTest, LongTextScrollsSoThatItsEndFitsAndHomeShowsItsStart) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* edit = AddEdit(dialog, 0, 0, 80, 18);
  g_windowMgr.SetFocus(edit);
  const std::string text = "the quick brown fox jumps over";
  for (char c : text) {
    Type(std::string(1, c).c_str());
    Draw(dialog);
  }
  const int offset = edit->GetScrollOffset();
  EXPECT_GT(offset, 0);
  const char* t = edit->GetOwnText().c_str();
  EXPECT_LE(edit->GetTextWidth(t + offset, static_cast<int>(text.size()) - offset, 0, 12, 0), 80 - 15);
  // The caret is drawn inside the box.
  Key(plat::VK_HOME);
  Draw(dialog);
  EXPECT_EQ(edit->GetScrollOffset(), 0);
}

TEST_F(UIEditCtrlTest, BattleModeHidesTheCaretOfTheChatLine) {
  auto* dialog = AddAt(0, 0, 200, 60, new LogWindow);
  auto* chat = AddEdit<UIChatInputEditCtrl>(dialog, 0, 0, 150, 18);
  g_windowMgr.SetChatInputs(chat, nullptr);
  g_windowMgr.SetFocus(chat);
  CaretOn();
  Draw(dialog);
  const int withCaret = CountPixels(*chat, 0, 0, 150, 18, 0);
  EXPECT_GT(withCaret, 0);
  g_session.m_isBattleMode = 1;
  Draw(dialog);
  EXPECT_EQ(CountPixels(*chat, 0, 0, 150, 18, 0), 0);
  g_session.m_isBattleMode = 0;
  Type("abc");
  g_session.m_isBattleMode = 1;
  Key('Q');  // a hot key in battle mode leaves no character in the closed chat line
  Type("q");
  EXPECT_STREQ(chat->GetText(), "");
  g_session.m_isBattleMode = 0;
}

}  // namespace
