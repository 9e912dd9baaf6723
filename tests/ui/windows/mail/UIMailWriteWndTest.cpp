// The mailbox through the window manager: the list's pages and links, the composition page's send steps with
// the forbidden-word check and the one pending send, the attached money within the purse, and drops.
#include "MailWndFixture.h"
#include "app/BadWordList.h"
#include "game/RequestRecords.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIMultiLineEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

#include <climits>

namespace {

using W = UIMailWriteWnd;

class UIMailWriteWndTest : public MailWndTest {
 public:
  // The word list is global, so words loaded by one test would otherwise still block titles in the
  // next.
  void TearDown() override {
    g_badWordList.Clear();
    MailWndTest::TearDown();
  }
  W* Mailbox() {
    W* w = Open<W>(WID_MAIL_WRITE);
    w->Move(0, 0);
    return w;
  }
  // A control at a negative coordinate counts as hidden; this is how the tests recognise a list
  // row that the current page does not fill.
  static bool Shown(UIWindow* c) { return c->GetX() >= 0 && c->GetY() >= 0; }
  // The composition page with a title and a body typed into it.
  void Compose(W* w, const char* to, const char* title, const char* body) {
    w->SendMsg(nullptr, UM_MAIL_COMPOSE, reinterpret_cast<intptr_t>(to), 0, 0, 0);
    w->GetTitleEdit()->SetText(title);
    w->GetBodyEdit()->SetText(body);
  }
};

TEST_F(UIMailWriteWndTest, OnA640By480ScreenTheMailboxLiesWholeOnItAndItsButtonsAnswer) {
  // The layout point (100, 100) would put the foot of the 400-pixel window, with its buttons, below the
  // screen.
  W* w = Open<W>(WID_MAIL_WRITE);
  EXPECT_TRUE(OnScreen(w)) << w->GetX() << "," << w->GetY();
  EXPECT_EQ(w->GetX(), 100) << "the layout's x fits";
  Compose(w, "Mira", "Hi", "Hello");
  for (int id : {W::ID_SEND, W::ID_CANCEL_MAIL}) EXPECT_TRUE(OnScreen(w->GetButton(id))) << id;
  const Sent sent = InMode([&](RecordingMode&) { Press(w, W::ID_CANCEL_MAIL); });
  // Cancelling also resets the attachments, with the same message that opening the composition
  // page and closing the window send.
  EXPECT_EQ(Of(sent, MM_REQ_MAIL_0246).size(), 1u);
  EXPECT_EQ(w->GetPage(), W::kListPage) << "back to the list";
}

TEST_F(UIMailWriteWndTest, FifteenMailsMakeThreePagesThatTheLinksWalk) {
  // A page holds seven rows, so 15 mails fill 7 + 7 + 1. The read flag is i % 2, which makes the
  // even letters unread, beginning with Letter 0.
  for (uint32_t i = 0; i < 15; ++i)
    g_mailAuction.mails.push_back(Mail(100 + i, ("Letter " + std::to_string(i)).c_str(), "Orlin", i % 2));
  W* w = Mailbox();
  Draw(w);
  EXPECT_EQ(w->GetPageCount(), 3);
  EXPECT_EQ(w->GetListPage(), 1);
  EXPECT_TRUE(w->GetPageLabel(false)->IsDisabled());
  EXPECT_FALSE(w->GetPageLabel(true)->IsDisabled());
  // Unread rows carry the envelope, read rows do not.
  EXPECT_EQ(w->GetPixelRef(36 + 4, 49 - 10 + 4), Ref(mailart::kEnvelope));
  EXPECT_NE(w->GetPixelRef(36 + 4, 99 - 10 + 4), Ref(mailart::kEnvelope));
  EXPECT_EQ(w->GetTitleLabel(0)->GetShownText(), "Letter 0");
  for (int page = 2; page <= 3; ++page) {
    PressLabel(w->GetPageLabel(true));
    Draw(w);
    EXPECT_EQ(w->GetListPage(), page);
  }
  EXPECT_TRUE(Shown(w->GetTitleLabel(0)));
  // The third page starts at index 2 * 7 = 14, the last mail.
  EXPECT_EQ(w->GetTitleLabel(0)->GetShownText(), "Letter 14");
  EXPECT_FALSE(Shown(w->GetTitleLabel(1))) << "page 3 shows one row";
  EXPECT_TRUE(w->GetPageLabel(true)->IsDisabled());
  EXPECT_FALSE(w->GetPageLabel(false)->IsDisabled());
  // Mails deleted below the page shown: the last page that still exists.
  g_mailAuction.mails.resize(9);
  // Nine mails fill 7 + 2, so page 3 is gone and the refresh has to fall back to page 2.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  Draw(w);
  EXPECT_EQ(w->GetListPage(), 2);
  EXPECT_EQ(w->GetPageCount(), 2);
}

TEST_F(UIMailWriteWndTest, ATitleOpensItsMailAndASenderStartsAMailToThem) {
  // The first id is above INT32_MAX. On a 64-bit build a detour through a signed 32-bit value
  // would send -294967296 and fail the match below.
  g_mailAuction.mails = {Mail(4000000000u, "Quarterly", "Orlin"), Mail(7, "Hi", "Mira")};
  W* w = Mailbox();
  Draw(w);
  const Sent sent = InMode([&](RecordingMode&) { PressLabel(w->GetTitleLabel(0)); });
  EXPECT_EQ(Of(sent, MM_REQ_MAIL_0241), (Sent{{MM_REQ_MAIL_0241, static_cast<intptr_t>(4000000000u), 0, 0}}));
  const Sent compose = InMode([&](RecordingMode&) { PressLabel(w->GetSenderLabel(1)); });
  EXPECT_EQ(w->GetPage(), W::kComposePage);
  EXPECT_STREQ(w->GetRecipientEdit()->GetText(), "Mira");
  EXPECT_EQ(Of(compose, MM_REQ_MAIL_0246), (Sent{{MM_REQ_MAIL_0246, 0, 0, 0}})) << "the attachments reset";
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(150, 30), Ref(mailart::kComposeBg));
  // The list tab at the left edge goes back to the list and asks for it.
  const Sent back = InMode([&](RecordingMode&) { ClickAt(w, 10, 40); });
  EXPECT_EQ(w->GetPage(), W::kListPage);
  EXPECT_EQ(Of(back, MM_REQ_MAIL_LIST).size(), 1u);
}

TEST_F(UIMailWriteWndTest, SendingChecksTheTitleAndForbiddenWordsAndSendsOnceUntilAnswered) {
  m_dir.Write("data/manner.txt", "badword\r\n");
  // The loader is given the name without the data/ folder that the file was written to.
  ASSERT_TRUE(g_badWordList.LoadFile("manner.txt"));
  W* w = Mailbox();
  Compose(w, "Mira", "", "Hello");
  WatchText(MM_CASE_207, 2);
  Sent sent = InMode([&](RecordingMode&) { Press(w, W::ID_SEND); });
  EXPECT_TRUE(Of(sent, MM_CASE_207).empty());
  ASSERT_EQ(chat->lines.size(), 1u);
  EXPECT_EQ(chat->lines[0], (std::pair<std::string, intptr_t>{MsgStr(1106), 0x0000FF}));
  // The refusal also moves the focus to the empty title, so the player can type at once.
  EXPECT_EQ(g_windowMgr.GetFocus(), w->GetTitleEdit());
  // A forbidden word in the title: its frame turns red and nothing goes.
  w->GetTitleEdit()->SetText("a badword here");
  sent = InMode([&](RecordingMode&) { Press(w, W::ID_SEND); });
  EXPECT_TRUE(Of(sent, MM_CASE_207).empty());
  Draw(w);
  EXPECT_EQ(w->GetTitleEdit()->GetPixelRef(0, 8), Ref(0xFF0000)) << "the title's frame";
  EXPECT_EQ(chat->lines.back().first, "불량단어가 검출되어 메일을 보낼수 없습니다.");
  // Corrected, it goes once; a second press waits for the answer.
  w->GetTitleEdit()->SetText("Greetings");
  sent = InMode([&](RecordingMode&) {
    Press(w, W::ID_SEND);
    // The first press leaves a send pending. Enabling the button by hand lets the second press
    // through to the window, so it is the pending flag that must stop it and not the disabled
    // button.
    w->GetButton(W::ID_SEND)->SetDisabled(0);
    Press(w, W::ID_SEND);
  });
  ASSERT_EQ(Of(sent, MM_CASE_207).size(), 1u);
  EXPECT_EQ(texts, (std::vector<std::string>{"Greetings"}));
  EXPECT_EQ(g_mailAuction.isMailSendPending, 1);
  // Disabled again at the end, although the test enabled it between the presses.
  EXPECT_TRUE(w->GetButton(W::ID_SEND)->IsDisabled());
  Draw(w);
  EXPECT_EQ(w->GetTitleEdit()->GetPixelRef(0, 8), Ref(0x815D54)) << "the frame back to its colour";
}

TEST_F(UIMailWriteWndTest, TheAttachedMoneyNeverExceedsThePurseAndTheOpenInputBlocksSending) {
  struct Case {
    int32_t money;
    const char* typed;
    const char* shown;
    intptr_t attached;  // 0: nothing attached
  };
  // The amount attached is the smaller of the typed number and the purse, with a negative purse
  // counting as zero. 5000 typed against 3000 gives 3000, and 100 against -5 gives 0. The typed
  // text is cut first: 2147483647 loses its last digit and becomes 214748364, which the purse
  // covers.
  const Case cases[] = {
      {3000, "5000", "3,000", 3000},
      {INT_MAX, "999999999", "999,999,999", 999999999},
      {INT_MAX, "2147483647", "214,748,364", 214748364},  // the edit keeps nine bytes
      {500, "0", "0", 0},
      {-5, "100", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g_session.m_money = c.money;
    W* w = Mailbox();
    // Composing happens before the recording starts, so nothing it sends is counted among the
    // messages below.
    Compose(w, "Mira", "Money", "For you");
    const Sent sent = InMode([&](RecordingMode&) {
      Press(w, W::ID_TIBI_INPUT);
      // Type is given no control, so the amount reaches the money edit only if pressing the input
      // button has focused it.
      EXPECT_EQ(g_windowMgr.GetFocus(), w->GetTibiEdit());
      Type(c.typed);
      // Pressed while the amount is still open: the send is refused with message 1110, and the
      // button after it then sets the amount as usual.
      Press(w, W::ID_SEND);
      Press(w, W::ID_TIBI_SET);
    });
    // The 2 takes back only the money, where the 0 used on cancel and close resets all
    // attachments. It must appear exactly once, and also when the new amount turns out to be zero.
    EXPECT_EQ(Of(sent, MM_REQ_MAIL_0246), (Sent{{MM_REQ_MAIL_0246, 2, 0, 0}}))
        << "the money taken back first";
    EXPECT_TRUE(Of(sent, MM_CASE_207).empty()) << "not while the amount is typed";
    EXPECT_EQ(chat->lines.back().first, MsgStr(1110));
    EXPECT_EQ(w->GetTibiLabel()->GetFullText(), c.shown);
    // An amount of zero sends no attach request at all, so the last two cases expect an empty
    // list.
    EXPECT_EQ(Of(sent, MM_REQ_MAIL_0247), c.attached ? (Sent{{MM_REQ_MAIL_0247, 0, c.attached, 0}}) : Sent{});
    EXPECT_EQ(w->GetTibiInput(), 0);
    // Each case needs a new mailbox, as the next one changes the purse and starts with the money
    // input closed.
    g_windowMgr.DeleteWindow(WID_MAIL_WRITE);
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIMailWriteWndTest, DropsFromElsewhereOrDuringATradeEndTheDragAndStacksAskTheirCount) {
  W* w = Mailbox();
  // No recipient is given; the page opens all the same, and drops need it open.
  w->SendMsg(nullptr, UM_MAIL_COMPOSE, 0, 0, 0, 0);
  DragRecord drag;
  drag.m_dragSource = DRAG_STORAGE;
  // A single item, so the count question cannot arise and the source alone decides that the drag
  // is cancelled.
  drag.m_dragCount = 1;
  Sent sent = InMode([&](RecordingMode&) { w->OnDropItem(260, 340, &drag); });
  EXPECT_EQ(sent, (Sent{{MM_CANCEL_DRAG, 0, 0, 0}}));
  drag.m_dragSource = DRAG_INVENTORY;
  // A stack of nine sends nothing yet: the count window opens first, and its state 13 marks the
  // mail as the receiver of the number.
  drag.m_dragCount = 9;
  sent = InMode([&](RecordingMode&) { w->OnDropItem(260, 340, &drag); });
  EXPECT_TRUE(sent.empty());
  UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetShow(), 1);
  EXPECT_EQ(count->GetState(), 13) << "the count goes to the mail";
}

TEST_F(UIMailWriteWndTest, CloseResetsTheAttachmentsAndTheCartWindowKeepsTheMailboxShut) {
  W* w = Mailbox();
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CLOSE); });
  EXPECT_EQ(Of(sent, MM_REQ_MAIL_0246), (Sent{{MM_REQ_MAIL_0246, 0, 0, 0}}));
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAIL_WRITE), nullptr);
  ASSERT_NE(g_windowMgr.MakeWindow(WID_MERCHANT_ITEM), nullptr);
  // The mailbox was already gone above, so the null here means that making it was refused while
  // the cart window is open, with message 1173 as the reason shown.
  EXPECT_EQ(g_windowMgr.MakeWindow(WID_MAIL_WRITE), nullptr);
  EXPECT_EQ(chat->lines.back().first, MsgStr(1173));
}

}  // namespace
