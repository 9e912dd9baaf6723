// The auction windows through the window manager: searches of each kind and the pages that follow the
// answer, the register tab's prices, hours and fee, the refusals of the register button, the row menu with
// its confirmation box, and the rows that select only on the own lists.
#include "MailWndFixture.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIResizeGrip.h"
#include "ui/windows/mail/UIAuctionMsgWnd.h"
#include "ui/windows/mail/UIAuctionWnd.h"

namespace {

using A = UIAuctionWnd;

// Adds the steps the auction tests share. A list reaches the window in two parts: the entries go
// into g_mailAuction and a UM_REFRESH message then announces them. The base fixture empties that
// state before and after each test, so no entry or pending flag carries over.
class UIAuctionWndTest : public MailWndTest {
 public:
  // Moved to the screen's corner so that window and screen coordinates are the same.
  A* Auction() {
    A* w = Open<A>(WID_AUCTION);
    w->Move(0, 0);
    return w;
  }
  // Seller, count and end time are fixed. Callers pass item 501 or 1201, the two the base fixture
  // puts in the item table, so that rows have a name and an icon.
  static AuctionEntry Entry(uint32_t id, uint16_t itemId, uint32_t price, uint32_t buyNow) {
    AuctionEntry e;
    e.auctionId = id;
    e.seller = "Orlin";
    e.itemId = itemId;
    e.itemType = 4;
    e.count = 1;
    e.isIdentified = 1;
    e.price = price;
    e.buyNowPrice = buyNow;
    e.endTime = 1700000000;
    return e;
  }
  // A list of entries arriving as the packet handler hands it on.
  static void Arrive(A* w, std::vector<AuctionEntry> list, int pages) {
    // The list has to be in place before the message, which carries the page count but no entries.
    g_mailAuction.auctions = std::move(list);
    w->SendMsg(nullptr, UM_REFRESH, 1, pages, 0, 0);
  }
};

TEST_F(UIAuctionWndTest, EachSearchStartsAtPageOneAndThePageLinksFollowTheAnswer) {
  A* w = Auction();
  // Gives the search something to empty, so that the check for an empty list below means
  // something.
  g_mailAuction.auctions = {Entry(1, 501, 10, 20)};
  WatchText(MM_REQ_AUCTION_0251, 2);
  // A category: the list empties at once and the search shows while it runs.
  Sent sent = InMode([&](RecordingMode&) { ClickAt(w, 73 + 3, 242 + 5); });
  // The fields after the message are the kind of search, its value and the page.
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_0251), (Sent{{MM_REQ_AUCTION_0251, 1, 0, 1}}));
  EXPECT_TRUE(g_mailAuction.auctions.empty());
  EXPECT_TRUE(w->IsSearching());
  EXPECT_EQ(w->GetCategory(), 1);
  EXPECT_EQ(w->GetCategoryRadio(1)->GetState(), 1);
  EXPECT_EQ(w->GetCategoryRadio(0)->GetState(), 0);
  Draw(w);
  // The link for true leads forward. It stays disabled until an answer says there are more pages;
  // with 3 pages and page 1 shown, it opens while the one leading back stays shut.
  EXPECT_TRUE(w->GetPageLabel(true)->IsDisabled());
  Arrive(w, {Entry(1, 501, 10, 20), Entry(2, 1201, 30, 40)}, 3);
  EXPECT_FALSE(w->IsSearching());
  EXPECT_FALSE(w->GetPageLabel(true)->IsDisabled());
  EXPECT_TRUE(w->GetPageLabel(false)->IsDisabled());
  // Puts the session's search kind in step with category 1 before the link is pressed. The request
  // expected next differs from the first one in its page alone, 2 instead of 1.
  g_mailAuction.auctionSearchKind = 1;
  sent = InMode([&](RecordingMode&) { PressLabel(w->GetPageLabel(true)); });
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_0251), (Sent{{MM_REQ_AUCTION_0251, 1, 0, 2}}));
  EXPECT_EQ(w->GetPage(), 2);
  // By auction number: a text that is no number searches number 0.
  sent = InMode([&](RecordingMode&) {
    ClickAt(w, 362 + 3, 272 + 5);
    g_windowMgr.SetFocus(w->GetSearchEdit());
    Type("abc");
    Draw(w);
    Press(w, A::ID_SEARCH);
  });
  EXPECT_EQ(w->GetSearchKind(), 1);
  // The window's search kind is not the number sent: kind 1, by auction number, goes out as 5, and
  // the search by name below goes out as 4.
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_0251), (Sent{{MM_REQ_AUCTION_0251, 5, 0, 1}}));
  EXPECT_EQ(w->GetPage(), 1);
  // The 3 pages of the earlier answer are forgotten as soon as a new search starts.
  EXPECT_EQ(w->GetPageCount(), 0);
  // By name: the whole text.
  w->GetSearchEdit()->SetText("Brier Knife");
  // Drops what the earlier searches recorded, so that the comparison below sees this search's text
  // alone.
  texts.clear();
  sent = InMode([&](RecordingMode&) {
    ClickAt(w, 292 + 3, 272 + 5);
    Draw(w);
    Press(w, A::ID_SEARCH);
  });
  ASSERT_EQ(Of(sent, MM_REQ_AUCTION_0251).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_0251)[0][1], 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"Brier Knife"}));
  // The view tab starts over with category 0.
  sent = InMode([&](RecordingMode&) { Press(w, A::ID_VIEW); });
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_0251), (Sent{{MM_REQ_AUCTION_0251, 0, 0, 1}}));
  EXPECT_EQ(w->GetCategoryRadio(0)->GetState(), 1);
  EXPECT_EQ(w->GetCategoryRadio(1)->GetState(), 0);
}

TEST_F(UIAuctionWndTest, TheRegisterTabKeepsPricesAboveEachOtherHoursWithinTwoDaysAndShowsTheFee) {
  A* w = Auction();
  const Sent sent = InMode([&](RecordingMode&) { Press(w, A::ID_REGISTER_TAB); });
  // Opening the tab sends this request with 0; cancelling on the tab sends the same one with 1.
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_024B), (Sent{{MM_REQ_AUCTION_024B, 0, 0, 0}}));
  EXPECT_EQ(w->GetTab(), A::kRegisterTab);
  EXPECT_STREQ(w->GetPriceEdit(0)->GetText(), "10,000,000");
  EXPECT_STREQ(w->GetPriceEdit(1)->GetText(), "10,000,001");
  struct Case {
    const char* price;
    const char* buyNow;
    const char* hours;
    const char* priceShown;
    const char* buyNowShown;
    const char* hoursShown;
  };
  // In the first row 100 is not above 5,000, so buy-now becomes 5,001, and 60 hours become 48. The
  // second keeps the digits before the letters, and 99 stays because it is above 12. In the third
  // both prices end at 999,999,999, where buy-now can go no higher. In the last, negative input
  // counts as 0 and buy-now becomes 1.
  const Case cases[] = {
      {"5000", "100", "60", "5,000", "5,001", "48"},
      {"12abc", "99", "24", "12", "99", "24"},
      {"9999999999", "1", "0", "999,999,999", "999,999,999", "0"},
      {"-7", "-7", "-3", "0", "1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    w->GetPriceEdit(0)->SetText(c.price);
    w->GetPriceEdit(1)->SetText(c.buyNow);
    w->GetPriceEdit(2)->SetText(c.hours);
    // An edit with the focus keeps its text as typed, so the focus is taken away before the draw
    // after which the corrected values are read.
    g_windowMgr.SetFocus(nullptr);
    Draw(w);
    EXPECT_STREQ(w->GetPriceEdit(0)->GetText(), c.priceShown);
    EXPECT_STREQ(w->GetPriceEdit(1)->GetText(), c.buyNowShown);
    EXPECT_STREQ(w->GetPriceEdit(2)->GetText(), c.hoursShown);
  }
  // This works out at 12,000 for each of the 48 hours.
  EXPECT_EQ(A::FeeOf(48), 576000);
  // While an edit is typed in, its text stays as typed.
  g_windowMgr.SetFocus(w->GetPriceEdit(1));
  w->GetPriceEdit(1)->SetText("3");
  Draw(w);
  EXPECT_STREQ(w->GetPriceEdit(1)->GetText(), "3");
}

TEST_F(UIAuctionWndTest, RegisterRefusesWithoutAnItemOrWhileARegistrationIsPending) {
  A* w = Auction();
  Sent sent = InMode([&](RecordingMode&) {
    Press(w, A::ID_REGISTER_TAB);
    Press(w, A::ID_REGISTER);
  });
  EXPECT_TRUE(Of(sent, MM_REQ_AUCTION_024D).empty());
  EXPECT_EQ(chat->lines.back().first, MsgStr(1073));
  // Stands for a registration the server has not answered yet. The cancel below clears it at once,
  // without waiting for an answer.
  g_mailAuction.isAuctionRequestPending = 1;
  sent = InMode([&](RecordingMode&) { Press(w, A::ID_REGISTER); });
  EXPECT_TRUE(Of(sent, MM_REQ_AUCTION_024D).empty());
  EXPECT_EQ(chat->lines.back().first, MsgStr(1073));
  // Cancel on the register tab takes the item back and closes the window.
  sent = InMode([&](RecordingMode&) { Press(w, A::ID_CANCEL_AUCTION); });
  EXPECT_EQ(Of(sent, MM_REQ_AUCTION_024B), (Sent{{MM_REQ_AUCTION_024B, 1, 0, 0}}));
  EXPECT_EQ(g_mailAuction.isAuctionRequestPending, 0);
  // Lets the manager run an input pass before the closed window is looked up.
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_AUCTION), nullptr);
}

TEST_F(UIAuctionWndTest, TheRowMenuOpensTheBoxThatBidsOrBuysAtItsPrice) {
  A* w = Auction();
  // A buy-now price of 4,000,000,000 fits the unsigned 32-bit field but would not fit a signed
  // one.
  Arrive(w, {Entry(31, 501, 2000000000, 4000000000u), Entry(32, 1201, 500, 900)}, 1);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(21 + 5, 70 - 4 + 5), Ref(mailart::kPotion)) << "the first row's icon";
  EXPECT_EQ(w->GetPixelRef(21 + 5, 104 - 4 + 5), Ref(mailart::kKnife));
  // A left click on a row of the search list selects nothing; a right click opens the menu.
  Sent sent = InMode([&](RecordingMode&) { PressLabel(w->GetRowName(1)); });
  EXPECT_EQ(w->GetSelected(), nullptr);
  Draw(w);
  // A point inside the label, which GetAbsPos turns into screen coordinates in place.
  int x = 2, y = 2;
  w->GetRowName(1)->GetAbsPos(x, y);
  Frame(x, y, false, true);
  Draw(w);  // a frame is drawn between the press and the release
  Frame(x, y, false, false);
  // The right click selects the row as well as opening the menu, and the requests below take
  // auction 32 from that selection.
  ASSERT_NE(w->GetSelected(), nullptr);
  EXPECT_EQ(w->GetSelected()->auctionId, 32u);
  ASSERT_NE(g_windowMgr.FindWindow(WID_AUCTION_MENU), nullptr);
  struct Case {
    int entry;
    int mode;
    const char* typed;
    Sent expected;
  };
  // Buy-now sends the entry's own 900 with nothing typed. A bid sends the typed amount: "1,500"
  // goes out as 1500, and of the eleven digits in the last case the first nine are sent.
  const Case cases[] = {
      {1, UIAuctionMsgWnd::kBuyNow, "", {{MM_REQ_AUCTION_024F, 32, 900, 0}}},
      {0, UIAuctionMsgWnd::kBid, "1,500", {{MM_REQ_AUCTION_024F, 32, 1500, 0}}},
      {0, UIAuctionMsgWnd::kBid, "12345678901", {{MM_REQ_AUCTION_024F, 32, 123456789, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    w->SendMsg(nullptr, UM_MENU_SELECTED, c.entry, 0, 0, 0);
    auto* box = dynamic_cast<UIAuctionMsgWnd*>(g_windowMgr.FindWindow(WID_AUCTION_MSG));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMode(), c.mode);
    EXPECT_EQ(box->GetPrice(), c.mode == UIAuctionMsgWnd::kBuyNow ? 900u : 500u);
    EXPECT_EQ(box->GetItemName(), "Brier Knife");
    Draw(box);
    EXPECT_EQ(box->GetPixelRef(5, 40), Ref(mailart::kMsgBg));
    sent = InMode([&](RecordingMode&) {
      if (*c.typed) {
        // The box gives its amount edit the focus when it opens, so typing needs no click first.
        EXPECT_EQ(g_windowMgr.GetFocus(), box->GetAmountEdit());
        Type(c.typed);
      }
      Press(box, ID_OK);
    });
    // Compares everything sent, not just the one message, so OK must send a single request.
    EXPECT_EQ(sent, c.expected);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_AUCTION_MSG), nullptr) << "OK closes the box";
  }
}

TEST_F(UIAuctionWndTest, TheOwnListsSelectByLeftClickAndEndOrCancelTheChosenAuction) {
  A* w = Auction();
  InMode([&](RecordingMode&) { Press(w, A::ID_SALE_TAB); });
  Arrive(w, {Entry(41, 1201, 100, 200)}, 1);
  Draw(w);
  EXPECT_TRUE(w->GetButton(A::ID_FINISH)->IsDisabled());
  EXPECT_EQ(w->GetButton(A::ID_FINISH)->GetX(), -100) << "hidden without a selection";
  PressLabel(w->GetRowName(0));
  ASSERT_NE(w->GetSelected(), nullptr);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(300, 72 - 8 + 2), Ref(0xFEDFE3)) << "the selected row's bar";
  EXPECT_FALSE(w->GetButton(A::ID_FINISH)->IsDisabled());
  Sent sent = InMode([&](RecordingMode&) { Press(w, A::ID_CANCEL_AUCTION); });
  // On this tab the cancel button ends the chosen auction, while on the register tab the same
  // button takes the item back. The order of the two requests is checked too.
  EXPECT_EQ(sent, (Sent{{MM_REQ_AUCTION_024E, 41, 0, 0}, {MM_REQ_AUCTION_025C, 0, 0, 0}}));
  // Finish opens a box first, and the request goes out when OK is pressed there. The selection
  // outlasts the cancel above, so it still names auction 41.
  Press(w, A::ID_FINISH);
  auto* box = dynamic_cast<UIAuctionMsgWnd*>(g_windowMgr.FindWindow(WID_AUCTION_MSG));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetMode(), UIAuctionMsgWnd::kEndAuction);
  sent = InMode([&](RecordingMode&) { Press(box, ID_OK); });
  EXPECT_EQ(sent, (Sent{{MM_REQ_025D, 41, 0, 0}}));
  // A right click on a row of the own list opens no menu.
  g_windowMgr.ProcessInput();
  int x = 2, y = 2;
  Draw(w);
  w->GetRowName(0)->GetAbsPos(x, y);
  Frame(x, y, false, true);
  Frame(x, y, false, false);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_AUCTION_MENU), nullptr);
}

}  // namespace
