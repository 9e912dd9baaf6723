// The mail reading window through the window manager: the body's two encodings, the attachment box and what
// a click on it sends, delete refused while something is attached, and the answer to the sender.
#include "MailWndFixture.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/windows/mail/UIMailReadWnd.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

namespace {

using R = UIMailReadWnd;

// Each length becomes one byte, and a text is used up only for lengths 1 to 34, so 0, 35 and
// longer ones stand alone. Bytes({3, 35, 2}, {"abc", "de"}) gives 3, "abc", 35, 2, "de". The
// helper does not compare a length with its text, so the caller must keep the two in step.
std::string Bytes(std::initializer_list<int> lengths, std::initializer_list<const char*> texts) {
  std::string out;
  auto t = texts.begin();
  for (int n : lengths) {
    out += static_cast<char>(n);
    if (n > 0 && n < 35 && t != texts.end()) out += *t++;
  }
  return out;
}

class UIMailReadWndTest : public MailWndTest {
 public:
  // Moving the window to (0, 0) makes window and screen coordinates the same for the clicks and
  // hovers below. The body goes as a size and a bare pointer, so the string has to live until
  // SendMsg returns; a temporary argument does.
  R* Reader(const std::string& body) {
    R* w = Open<R>(WID_MAIL_READ);
    w->Move(0, 0);
    w->SendMsg(nullptr, UM_REFRESH, static_cast<intptr_t>(body.size()),
               reinterpret_cast<intptr_t>(body.data()), 0, 0);
    return w;
  }
  static std::string Decode(const std::string& body) {
    return R::DecodeBody(reinterpret_cast<const uint8_t*>(body.data()), static_cast<intptr_t>(body.size()));
  }
};

TEST_F(UIMailReadWndTest, OnA640By480ScreenTheReaderLiesWholeOnItAndItsButtonsAnswer) {
  // The layout point (400, 100) would leave a third of the window right of the screen and its foot below.
  R* w = Open<R>(WID_MAIL_READ);
  EXPECT_TRUE(OnScreen(w)) << w->GetX() << "," << w->GetY();
  for (int id : {R::ID_RETURN, R::ID_ANSWER, R::ID_DELETE}) EXPECT_TRUE(OnScreen(Control(w, id))) << id;
  Press(w, ID_CLOSE);
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAIL_READ), nullptr);
}

TEST_F(UIMailReadWndTest, TheBodyIsALengthAndItsTextOrARunOfShortChunks) {
  // A length byte of 35 decodes to a line break, while 40 drops only itself and the chunk after it
  // is still read. A chunk that claims more than is left, 9 with only "xy" behind it, gives what
  // there is.
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {"length and text", std::string(1, 5) + "hello", "hello"},
      {"chunks with a break", Bytes({3, 35, 2}, {"abc", "de"}), "abc\r\nde"},
      {"a long chunk is skipped", Bytes({3, 40, 2}, {"abc", "de"}), "abcde"},
      {"zero chunks", Bytes({2, 0, 0, 2}, {"ab", "cd"}), "abcd"},
      {"a chunk past the end", std::string(1, 1) + "a" + std::string(1, 9) + "xy", "axy"},
      {"empty", "", ""},
      {"a zero first byte", std::string(1, 0) + "xyz", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.body), c.text) << c.what;
  // Fourteen chunks at most, and never more than 427 bytes.
  std::string many;
  // Twenty one-letter chunks, of which the fourteenth holds 'n', the last letter expected.
  for (int i = 0; i < 20; ++i) many += std::string(1, 1) + static_cast<char>('a' + i);
  EXPECT_EQ(Decode(many), "abcdefghijklmn");
  std::string big;
  // Fourteen chunks of 34 make 476 characters, so here the byte limit cuts the text and not the
  // chunk count.
  for (int i = 0; i < 14; ++i) big += std::string(1, 34) + std::string(34, 'x');
  EXPECT_EQ(Decode(big).size(), R::kMaxBodyText);
  // As a chunk length, 200 would be skipped, so all 200 characters come back only if the first
  // byte is taken as the length of the whole text. It must also be read unsigned, since a signed
  // char would make it negative.
  const std::string exact = std::string(1, static_cast<char>(200)) + std::string(200, 'y');
  EXPECT_EQ(Decode(exact).size(), 200u);
}

TEST_F(UIMailReadWndTest, TheBoxTakesTheAttachmentAndDeleteWaitsUntilItIsTaken) {
  OpenMail& mail = g_mailAuction.openMail;
  mail.mailId = 77;
  mail.title = "Gift";
  mail.sender = "Orlin";
  mail.money = 1500;
  mail.itemId = 501;
  mail.itemCount = 3;
  mail.isIdentified = 1;
  R* w = Reader(std::string(1, 2) + "hi");
  EXPECT_EQ(w->GetShownItem().m_itemName, "501");
  EXPECT_EQ(w->GetShownItem().m_num, 3);
  EXPECT_EQ(w->GetShownMoney(), 1500u);
  ASSERT_EQ(w->GetBodyViewer()->GetCount(), 1);
  Draw(w);
  // (249, 333) is the icon's corner; the extra 5 pixels reach inside it.
  EXPECT_EQ(w->GetPixelRef(249 + 5, 333 + 5), Ref(mailart::kPotion)) << "the item's icon";
  EXPECT_EQ(w->GetPixelRef(10, 30), Ref(mailart::kReadBg));
  // The pointer over the box lights it.
  w->OnMouseHover(200, 340);
  EXPECT_EQ(w->GetBoxColor(), 0xB3DEFFu);
  Draw(w);
  // The same colour as 0xB3DEFF above with red and blue swapped: the box keeps it in the other
  // byte order than Ref takes.
  EXPECT_EQ(w->GetPixelRef(129, 327), Ref(0xFFDEB3));
  // One message for two actions: the delete only writes a chat line, and the click on the box asks
  // for the attachment of mail 77.
  Sent sent = InMode([&](RecordingMode&) {
    Press(w, R::ID_DELETE);
    ClickAt(w, 200, 345);
  });
  EXPECT_EQ(chat->lines.back().first, MsgStr(1105));
  EXPECT_EQ(sent, (Sent{{MM_REQ_MAIL_0244, 77, 0, 0}}));
  // Taken: the box is empty, the box no longer asks, and delete goes.
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(g_mailAuction.openMail.money, 0u);
  // The same two actions in the other order. The click on the emptied box must send nothing, so
  // the delete request is again the only message.
  sent = InMode([&](RecordingMode&) {
    ClickAt(w, 200, 345);
    Press(w, R::ID_DELETE);
  });
  EXPECT_EQ(sent, (Sent{{MM_REQ_MAIL_0243, 77, 0, 0}}));
  Draw(w);
  EXPECT_NE(w->GetPixelRef(249 + 5, 333 + 5), Ref(mailart::kPotion));
}

TEST_F(UIMailReadWndTest, AnswerOpensAMailToTheSenderAndReturnNamesThem) {
  g_mailAuction.openMail.mailId = 12;
  g_mailAuction.openMail.sender = "Orlin";
  R* w = Reader("");
  WatchText(MM_REQ_MAIL_0273, 2);
  const Sent sent = InMode([&](RecordingMode&) {
    Press(w, R::ID_RETURN);
    Press(w, R::ID_ANSWER);
  });
  ASSERT_EQ(Of(sent, MM_REQ_MAIL_0273).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_MAIL_0273)[0][1], 12);
  EXPECT_EQ(texts, (std::vector<std::string>{"Orlin"}));
  auto* mailbox = dynamic_cast<UIMailWriteWnd*>(g_windowMgr.FindWindow(WID_MAIL_WRITE));
  ASSERT_NE(mailbox, nullptr);
  EXPECT_EQ(mailbox->GetPage(), UIMailWriteWnd::kComposePage);
  EXPECT_STREQ(mailbox->GetRecipientEdit()->GetText(), "Orlin");
  // A refused take keeps the money but shows no item.
  g_mailAuction.openMail.itemId = 501;
  g_mailAuction.openMail.money = 10;
  // A refresh without a body still fills the box from openMail, which gives the refusal below both
  // an item and money to act on.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, UM_MAIL_TAKE_REFUSED, 0, 0, 0);
  EXPECT_EQ(w->GetShownItem().m_itemIndex, 0);
  EXPECT_EQ(w->GetShownMoney(), 10u);
}

}  // namespace
