// The NPC's number and text entry boxes: what OK sends for each text, the empty box, the title, and the
// forbidden word that keeps the text box open.
#include "../DialogWndFixture.h"
#include "app/BadWordList.h"
#include "support/TempDir.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/general/UINpcInputNumberWnd.h"

namespace {

// Opens the NPC's entry boxes, gives them this id and confirms with Enter or OK, then checks the
// request sent and whether the box closed. The id handed over by UM_SETNAID must come back as the
// request's first argument. An accepted entry closes the box, a refused one keeps it open and
// sends nothing.
constexpr intptr_t kNpc = 110000011;

using UINpcInputNumberWndTest = DialogWndTest;

TEST_F(UINpcInputNumberWndTest, TheNumberIsReadAsASignedDecimalAndAnEmptyBoxWaits) {
  struct Case {
    const char* typed;
    // A sign and leading blanks are accepted, reading stops at the first other character, a text
    // without digits gives 0, and a number too large is held at INT32_MAX.
    intptr_t sent;
  } cases[] = {{"-5", -5}, {"abc", 0}, {"12ab", 12}, {"  +7", 7}, {"99999999999", INT32_MAX}};
  for (const Case& c : cases) {
    const Sent sent = InMode([&](RecordingMode&) {
      auto* w = Open<UINpcInputNumberWnd>(WID_NPC_INPUT_NUMBER);
      w->SendMsg(nullptr, UM_SETNAID, kNpc, 0, 0, 0);
      w->GetEdit()->SetText(c.typed);
      Key(plat::VK_RETURN);
    });
    EXPECT_EQ(Of(sent, MM_REQ_0143), (Sent{{MM_REQ_0143, kNpc, c.sent, 0}})) << c.typed;
    EXPECT_EQ(g_windowMgr.FindWindow(WID_NPC_INPUT_NUMBER), nullptr);
  }
  const Sent sent = InMode([&](RecordingMode&) {
    auto* w = Open<UINpcInputNumberWnd>(WID_NPC_INPUT_NUMBER);
    EXPECT_STREQ(w->GetEdit()->GetText(), "0") << "the box starts at 0";
    w->GetEdit()->SetText("");
    Press(w, ID_OK);
    Draw(w);
    EXPECT_GT(Count(w, 0x000000, 15, 6, 100, 20), 10) << "the title in black";
  });
  EXPECT_TRUE(Of(sent, MM_REQ_0143).empty());
  EXPECT_NE(g_windowMgr.FindWindow(WID_NPC_INPUT_NUMBER), nullptr);
}

TEST_F(UINpcInputNumberWndTest, TheTextBoxSendsItsTextOrRefusesAForbiddenWord) {
  TempDir words;
  words.Write("data/manner.txt", "badword\r\n");
  {
    ScopedChdir in(words.Path());
    ASSERT_TRUE(g_badWordList.LoadFile("manner.txt"));
  }
  Sent sent = InMode([&](RecordingMode&) {
    auto* w = Open<UINpcInputStringWnd>(WID_NPC_INPUT_STRING);
    w->SendMsg(nullptr, UM_SETNAID, kNpc, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetFocus(), w->GetEdit());
    Type("a badword here");
    Key(plat::VK_RETURN);
    EXPECT_TRUE(w->GetEdit()->HasFrame());
    Draw(w);
    // Red is in the low byte, as in the chat line's colour below.
    EXPECT_EQ(w->GetEdit()->GetPixelRef(0, 8), 0x000000FFu) << "the red frame";
  });
  // Emptying the list is the only change before the second Enter, so the same text, still in the
  // box, now goes through.
  g_badWordList.Clear();
  EXPECT_TRUE(Of(sent, MM_REQ_NPC_INPUT_TEXT).empty());
  ASSERT_EQ(chat->lines.size(), 1u);
  EXPECT_EQ(chat->lines[0], (std::pair<std::string, intptr_t>{MsgStr(14), 0x0000FF}));
  EXPECT_NE(g_windowMgr.FindWindow(WID_NPC_INPUT_STRING), nullptr);
  WatchText(MM_REQ_NPC_INPUT_TEXT, 2);
  sent = InMode([&](RecordingMode&) { Key(plat::VK_RETURN); });
  ASSERT_EQ(Of(sent, MM_REQ_NPC_INPUT_TEXT).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_NPC_INPUT_TEXT)[0][1], kNpc);
  EXPECT_EQ(texts, std::vector<std::string>{"a badword here"});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_NPC_INPUT_STRING), nullptr);
}

}  // namespace
