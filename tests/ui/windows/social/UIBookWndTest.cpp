// The book reader: pages of 19 lines, the colour header, bookmarks per account and character, the buttons,
// reading aloud with its skipped empty line and its end, and the colour codes taken out of spoken lines.
#include "../GameWndFixture.h"
#include "platform/Settings.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/windows/social/UIBookWnd.h"

namespace {

// Every line ends in a break, the last one too. The page counts below therefore also show that a
// final break adds no empty line: Lines(38) is exactly two pages of 19.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class UIBookWndTest : public GameWndTest {
 public:
  // Account and character name are part of the bookmark's key, so they are fixed before a book
  // opens. The log window stands in for the chat and records the messages it is sent.
  void SetUp() override {
    GameWndTest::SetUp();
    g_session.m_accountName = "acct";
    g_session.SetCharName("Hero");
    chat = new LogWindow;
    g_windowMgr.AdoptWindow(WID_CHAT, chat);
  }
  // The file is rewritten on each call, so a test can reopen book 7001 with a shorter text. Page 0
  // asks for no particular page and lets the bookmark decide; without a usable one the book opens
  // on page 1.
  UIBookWnd* Open(const std::string& text, int command = UIBookWnd::kReadCommand, int page = 0) {
    m_dir.Write("data/book/7001.txt", text);
    auto* w = dynamic_cast<UIBookWnd*>(g_windowMgr.MakeWindow(WID_BOOK));
    if (w) w->SendMsg(nullptr, UIBookWnd::kOpen, reinterpret_cast<intptr_t>("7001"), command, page, 0);
    return w;
  }
  LogWindow* chat = nullptr;
};

TEST_F(UIBookWndTest, PagesHoldNineteenLinesAndTheButtonsStopAtTheEnds) {
  UIBookWnd* w = Open(Lines(38));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetPageCount(), 2);
  g_windowMgr.RemoveAllWindows();
  // The first log window went with all the others, so a new one is needed before the next book.
  chat = new LogWindow;
  g_windowMgr.AdoptWindow(WID_CHAT, chat);
  w = Open(Lines(39));
  EXPECT_EQ(w->GetPageCount(), 3);
  EXPECT_EQ(w->GetPage(), 1);
  EXPECT_EQ(w->GetTextViewer()->m_rows.front(), "line 0");
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kPrev, 0, 0, 0);
  EXPECT_EQ(w->GetPage(), 1);
  // Three steps forward from page 1 of 3: the key and the first button press reach page 3, and the
  // last press must change nothing.
  w->SendMsg(nullptr, UM_KEY_RIGHT, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kNext, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kNext, 0, 0, 0);
  EXPECT_EQ(w->GetPage(), 3);
  EXPECT_EQ(w->GetTextViewer()->m_rows, (std::vector<std::string>{"line 38"}));
}

TEST_F(UIBookWndTest, AColourHeaderColoursThePageAndIsNotShown) {
  UIBookWnd* w = Open("%ff0000\r\nfirst\r\nsecond\r\n");
  EXPECT_EQ(w->GetLineCount(), 2);
  EXPECT_EQ(w->GetTextViewer()->m_rows.front(), "first");
  EXPECT_EQ(w->GetPageColor(), Ref(0xFF0000));
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(10, 300), Ref(0xFF0000));
  EXPECT_EQ(UIBookWnd::StripColorCodes("a^ff0000red^000000b"), "aredb");
  // The |41 prefix is repeated where the colour code was taken out, so the text after it keeps the
  // prefix too.
  EXPECT_EQ(UIBookWnd::StripColorCodes("|41x^ff0000y"), "|41x|41y");
  EXPECT_EQ(UIBookWnd::StripColorCodes("^12345"), "^12345") << "too short for a code";
}

TEST_F(UIBookWndTest, BookmarksAreKeptPerCharacterAndAnOldOneBeyondTheTextShowsPageOne) {
  UIBookWnd* w = Open(Lines(60));
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kNext, 0, 0, 0);
  // The close command is what stores page 2 as Hero's bookmark; 60 lines make four pages, so that
  // page exists on the next opening.
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kClose, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_BOOK), nullptr);
  w = Open(Lines(60));
  EXPECT_EQ(w->GetPage(), 2);
  g_windowMgr.DeleteWindow(WID_BOOK);
  Frame(0, 0);
  g_session.SetCharName("Other");
  w = Open(Lines(60));
  EXPECT_EQ(w->GetPage(), 1) << "another character keeps its own";
  g_windowMgr.DeleteWindow(WID_BOOK);
  Frame(0, 0);
  g_session.SetCharName("Hero");
  w = Open(Lines(10));
  EXPECT_EQ(w->GetPage(), 1) << "the bookmark's page 2 no longer exists";
  // A name with a backslash stays one key.
  g_session.SetCharName("a\\b");
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kBookmark, 0, 0, 0);
  // Used as it is, the backslash would split the name into a key "a" with "b" below it. That no
  // key "a" exists shows the name was changed before use.
  EXPECT_FALSE(plat::Settings().KeyExists(std::string(GetProductKey()) + "\\BookMark\\acct\\a"));
}

TEST_F(UIBookWndTest, OpeningTheSameBookAgainChangesNothingUnlessItIsReadAloud) {
  // An explicit page is taken over the bookmark.
  UIBookWnd* w = Open(Lines(60), UIBookWnd::kReadCommand, 2);
  EXPECT_EQ(w->GetPage(), 2);
  w->SendMsg(nullptr, UIBookWnd::kOpen, reinterpret_cast<intptr_t>("7001"), UIBookWnd::kReadCommand, 1, 0);
  EXPECT_EQ(w->GetPage(), 2);
  // Command 222 starts reading aloud and hides the window. The page 1 passed here is ignored: the
  // next line is 19, the first of page 2.
  w->SendMsg(nullptr, UIBookWnd::kOpen, reinterpret_cast<intptr_t>("7001"), 222, 1, 0);
  EXPECT_TRUE(w->IsReadingAloud());
  EXPECT_FALSE(w->GetShow());
  EXPECT_EQ(w->GetNextLine(), 19) << "from the current page";
  // The buttons do nothing while the book is read aloud.
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kNext, 0, 0, 0);
  EXPECT_EQ(w->GetPage(), 2);
  // Another read-aloud opening turns it off, which closes the book.
  w->SendMsg(nullptr, UIBookWnd::kOpen, reinterpret_cast<intptr_t>("7001"), 222, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_BOOK), nullptr);
}

TEST_F(UIBookWndTest, ReadingAloudSpeaksALineEveryFourSecondsSkippingOneEmptyLine) {
  // Six lines: one, empty, two, empty, empty, three. At each step a single empty line is passed
  // over, so "two" follows "one" directly, but after "two" the second empty line gets its own
  // turn.
  UIBookWnd* w = Open("one\r\n\r\ntwo\r\n\r\n\r\nthree\r\n", 222, 1);
  ASSERT_TRUE(w->IsReadingAloud());
  // Gives an empty list while there is no balloon, so a missing one fails the comparison instead
  // of crashing.
  auto spoken = [&] {
    std::vector<std::string> lines;
    return w->GetBalloon() ? w->GetBalloon()->GetLines() : lines;
  };
  clock.Advance(16);  // the first line comes with the next frame
  g_windowMgr.OnProcess();
  EXPECT_EQ(spoken(), (std::vector<std::string>{"one"}));
  ASSERT_NE(w->GetBalloon(), nullptr);
  EXPECT_EQ(w->GetBalloon()->GetY(), 81);
  // Three seconds are too few for the next line; with the 1100 ms below it makes 4100, just past
  // the four seconds.
  clock.Advance(3000);
  g_windowMgr.OnProcess();
  EXPECT_EQ(spoken(), (std::vector<std::string>{"one"}));
  clock.Advance(1100);
  g_windowMgr.OnProcess();
  EXPECT_EQ(spoken(), (std::vector<std::string>{"two"}));
  clock.Advance(4100);
  g_windowMgr.OnProcess();
  // Wrapping keeps an empty line as a single blank.
  EXPECT_EQ(spoken(), (std::vector<std::string>{" "})) << "the second of two empty lines is spoken";
  clock.Advance(4100);
  g_windowMgr.OnProcess();
  EXPECT_EQ(spoken(), (std::vector<std::string>{"three"}));
  clock.Advance(4100);
  g_windowMgr.OnProcess();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_BOOK), nullptr) << "the end closes the book";
  // Each spoken line also goes to the chat: one, two, the blank and three make at least four.
  EXPECT_GE(std::count(chat->messages.begin(), chat->messages.end(), UM_CHAT_ADDLINE), 4);
}

}  // namespace
