// The buy-or-sell box and the yes/no request boxes: their texts, the trade requester's code line, and the
// answer each button sends.
#include "../DialogWndFixture.h"
#include "session/Session.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UIBuySellSelectWnd.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"

namespace {

// Checks the small request boxes by opening each through the window manager, handing it the
// request with SendMsg, and answering with a button or Enter. InMode collects the messages sent
// meanwhile, Of picks out those of one kind, and Joined turns the text rows into one string to
// compare. Names travel as pointers cast to intptr_t, so the argument order must match the request
// message. Several boxes are opened in turn within one test, so each loop runs the window manager
// once before the next box.
constexpr intptr_t kNpc = 110000013, kId = 2000077;

using UIExchangeAcceptWndTest = DialogWndTest;

// Each row ends in a bar, so a text of one row reads "text|", and a text broken over several rows
// has bars inside it. Longer texts are therefore compared by their beginning only.
std::string Joined(const UIBuySellSelectWnd* w) {
  std::string text;
  for (const std::string& row : w->GetViewer()->m_rows) text += row + "|";
  return text;
}

TEST_F(UIExchangeAcceptWndTest, BuyOrSellAnswersTheNpcAndEnterBuys) {
  struct Case {
    int button;
    // Button 0 is no button: it marks the case answered with the Enter key, which must act as
    // buying.
    Sent sent;
  } cases[] = {{0, {{MM_REQ_SHOP_BUY, kNpc, 0, 0}}},
               {157, {{MM_REQ_SHOP_SELL, kNpc, 0, 0}}},
               {ID_CANCEL, {{MM_CLOSE_SHOP_WINDOWS, 0, 0, 0}}}};
  for (const Case& c : cases) {
    ItemInfo row;
    row.m_itemIndex = 3;
    row.m_num = 1;
    // An item is put into the shop list first, so that the count of 0 afterwards shows that the
    // answer emptied it.
    g_session.AddShopItem(row);
    const Sent sent = InMode([&](RecordingMode&) {
      auto* w = Open<UIBuySellSelectWnd>(WID_BUY_SELL_SELECT);
      // The box must know its NPC before it is answered, since both the buy and the sell request
      // carry this id.
      w->SendMsg(nullptr, UM_SETNAID, kNpc, 0, 0, 0);
      EXPECT_EQ(Joined(w), std::string(MsgStr(92)) + "|");
      Draw(w);
      EXPECT_EQ(w->GetPixelRef(2, 2), Ref(dialogart::kMsgBox));
      EXPECT_EQ(w->GetPixelRef(144 + 5, 96 + 5), Ref(dialogart::kBuy));
      if (c.button == 0)
        Key(plat::VK_RETURN);
      else
        Press(w, c.button);
    });
    // The whole filtered list is compared, so an answer sent twice fails as well.
    EXPECT_EQ(Of(sent, c.sent[0][0]), c.sent) << c.button;
    EXPECT_EQ(g_windowMgr.FindWindow(WID_BUY_SELL_SELECT), nullptr);
    EXPECT_EQ(g_session.GetShopItemCount(), 0) << "every answer empties the shop lists";
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIExchangeAcceptWndTest, ATradeRequestShowsTheRequesterAndHisCodeLineOnlyForAPlausibleLevel) {
  struct Case {
    intptr_t id, level;
    int service;
    // Each digit d of the id becomes the letter 2d places after B: 123 gives D, F, H, and 2000077
    // gives FBBBBPP. Only the last nine digits count, so 1234567890 starts with the F of its 2.
    // The line appears for levels 1 to 99 and an id other than 0; levels 0 and 100 leave it out.
    // Service type 12 writes Nv. instead of Lv.
    std::string second;
  } cases[] = {{123, 45, 0, "PN : DFH     Lv.45"},
               {kId, 1, 0, "PN : FBBBBPP     Lv.1"},
               {kId, 0, 0, ""},
               {kId, 100, 0, ""},
               {0, 45, 0, ""},
               {123, 45, 12, "PN : DFH     Nv.45"},
               {123, 45, 6, "     Lv.45"},
               {1234567890, 2, 0, "PN : FHJLNPRTB     Lv.2"}};
  for (const Case& c : cases) {
    // The service type is global and chooses the form of the line, so it is set before the request
    // arrives, and put back to 0 after the loop for the tests that follow.
    g_serviceType = c.service;
    auto* w = Open<UIExchangeAcceptWnd>(WID_EXCHANGE_ACCEPT);
    w->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_EXCHANGE_REQUEST, reinterpret_cast<intptr_t>("Bob"), c.id,
               c.level, 0);
    const std::string first = std::string("(Bob)") + MsgStr(93);
    // The viewer may break the sentence, so its first row is compared with just as many characters
    // of the expected text.
    EXPECT_EQ(w->GetViewer()->m_rows.front(), first.substr(0, w->GetViewer()->m_rows.front().size()));
    const std::string all = Joined(w);
    if (c.second.empty()) {
      // The level mark stands in every code line of service type 0, so its absence shows that the
      // line was left out.
      EXPECT_EQ(all.find("Lv."), std::string::npos) << c.id << " " << c.level;
    } else {
      EXPECT_NE(all.find(c.second), std::string::npos) << all;
    }
    g_windowMgr.DeleteWindow(WID_EXCHANGE_ACCEPT);
    g_windowMgr.ProcessInput();
  }
  g_serviceType = 0;
}

TEST_F(UIExchangeAcceptWndTest, EachBoxAnswersWithItsOwnMessage) {
  struct Case {
    int id, request;
    int button;
    // The trade answers with a code, 3 for yes and 4 for no, and without an id. The party,
    // proposal, guild and adoption boxes send the requester's id with 1 or 0. Cancelling either of
    // the last two boxes sends nothing.
    Sent sent;
  } cases[] = {
      {WID_EXCHANGE_ACCEPT,
       UIExchangeAcceptWnd::UM_SET_EXCHANGE_REQUEST,
       ID_OK,
       {{MM_ACK_EXCHANGE_REQUEST, 3, 0, 0}}},
      {WID_EXCHANGE_ACCEPT,
       UIExchangeAcceptWnd::UM_SET_EXCHANGE_REQUEST,
       ID_CANCEL,
       {{MM_ACK_EXCHANGE_REQUEST, 4, 0, 0}}},
      {WID_JOIN_PARTY_ACCEPT,
       UIExchangeAcceptWnd::UM_SET_PARTY_INVITE,
       ID_OK,
       {{MM_REPLY_PARTY_INVITE, kId, 1, 0}}},
      {WID_JOIN_PARTY_ACCEPT,
       UIExchangeAcceptWnd::UM_SET_PARTY_INVITE,
       ID_CANCEL,
       {{MM_REPLY_PARTY_INVITE, kId, 0, 0}}},
      {WID_PROPOSAL_ACCEPT, UIExchangeAcceptWnd::UM_SET_PROPOSAL, ID_OK, {{MM_REQ_01E3, kId, 1, 0}}},
      {WID_GUILD_JOIN_ACCEPT,
       UIExchangeAcceptWnd::UM_SET_GUILD_INVITE,
       ID_CANCEL,
       {{MM_REQ_016B, kId, 0, 0}}},
      {WID_ADOPT_ACCEPT, UIExchangeAcceptWnd::UM_SET_CONFIRM, ID_CANCEL, {{MM_REQ_01F7, kId, 0, 0}}},
      {WID_TYPED_CONFIRM, UIExchangeAcceptWnd::UM_SET_CONFIRM, ID_CANCEL, {}},
      {WID_BIND_ON_EQUIP_CONFIRM, UIExchangeAcceptWnd::UM_SET_CONFIRM, ID_CANCEL, {}},
  };
  for (const Case& c : cases) {
    const Sent sent = InMode([&](RecordingMode&) {
      UIWindow* w = g_windowMgr.MakeWindow(c.id);
      const intptr_t name = reinterpret_cast<intptr_t>("Ann");
      // The trade request names the requester first; the others give the id first.
      if (c.id == WID_EXCHANGE_ACCEPT)
        w->SendMsg(nullptr, c.request, name, kId, 10, 0);
      else
        w->SendMsg(nullptr, c.request, kId, name, 0, 0);
      Press(w, c.button);
    });
    Sent answers;
    // This message is left out of the comparison because it is a query and not an answer of the
    // box.
    for (const auto& m : sent)
      if (m[0] != MM_GET_SKILL_SELECT_MODE) answers.push_back(m);
    EXPECT_EQ(answers, c.sent) << c.id << " " << c.button;
    EXPECT_EQ(g_windowMgr.FindWindow(c.id), nullptr) << c.id;
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIExchangeAcceptWndTest, ASecondInvitationReplacesTheTextAndTheRequester) {
  auto* w = Open<UIJoinPartyAcceptWnd>(WID_JOIN_PARTY_ACCEPT);
  w->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_PARTY_INVITE, 5, reinterpret_cast<intptr_t>("First"), 0, 0);
  w->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_PARTY_INVITE, 6, reinterpret_cast<intptr_t>("Second"), 0,
             0);
  EXPECT_EQ(w->GetRequesterId(), 6);
  // Searching backwards from position 0 can match only at the very start, so the first name must
  // be gone and not just followed by the second.
  EXPECT_EQ(Joined(w).rfind("(Second)", 0), 0u);
}

TEST_F(UIExchangeAcceptWndTest, TheTypedConfirmationTellsItsTypeAndSendsItBack) {
  // Only the low byte counts: 0x10A has the low byte 10 and so shows the same text as 10 and is
  // answered with 10.
  for (intptr_t type : {10, 0x10A, 3, 0xF5}) {
    const Sent sent = InMode([&](RecordingMode&) {
      auto* w = Open<UITypedConfirmWnd>(WID_TYPED_CONFIRM);
      w->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_CONFIRM, type, 0, 0, 0);
      EXPECT_EQ(Joined(w).rfind(std::string(MsgStr((type & 0xFF) == 10 ? 1263 : 1028)).substr(0, 10), 0), 0u);
      Key(plat::VK_RETURN);
    });
    // The type goes back as a signed byte, so 0xF5, which is 245, arrives as 245 - 256 = -11.
    EXPECT_EQ(Of(sent, MM_REQ_0254), (Sent{{MM_REQ_0254, static_cast<int8_t>(type & 0xFF), 0, 0}})) << type;
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIExchangeAcceptWndTest, AnAdoptionIsConfirmedTwiceBeforeItIsAccepted) {
  const Sent sent = InMode([&](RecordingMode&) {
    auto* w = Open<UIAdoptAcceptWnd>(WID_ADOPT_ACCEPT);
    w->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_CONFIRM, kId, reinterpret_cast<intptr_t>("Parent"), 0, 0);
    // The first OK only opens the second box and hands the requester's id on to it.
    Press(w, ID_OK);
    auto* confirm = dynamic_cast<UIAdoptConfirmWnd*>(g_windowMgr.FindWindow(WID_ADOPT_CONFIRM));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetRequesterId(), kId);
    EXPECT_EQ(Joined(confirm).rfind(std::string(MsgStr(888)).substr(0, 10), 0), 0u);
    Press(confirm, ID_OK);
  });
  // Exactly one acceptance is expected from the two presses, so the first box must not have sent
  // its own.
  EXPECT_EQ(Of(sent, MM_REQ_01F7), (Sent{{MM_REQ_01F7, kId, 1, 0}}));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ADOPT_ACCEPT), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ADOPT_CONFIRM), nullptr);
}

}  // namespace
