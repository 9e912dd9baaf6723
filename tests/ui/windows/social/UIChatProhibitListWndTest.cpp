// The chat-prohibition list, the graffiti box and the away message box: who may act on a ban, what each
// action sends, the records' redraw, the skill record sent with its text, and the away text kept.
#include "ChatWndFixture.h"
#include "app/ClientInfo.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/windows/UINumberInputWnd.h"
#include "ui/windows/social/UIAutoReplyWnd.h"
#include "ui/windows/social/UIChatProhibitListWnd.h"
#include "ui/windows/social/UIRecordMessageWnd.h"

#include <cstring>

namespace {

class UIProhibitTest : public ChatWndTest {
 protected:
  void TearDown() override {
    // The records and the client info are global, so they are cleared here or one test's ban
    // records and admin accounts would reach the next.
    g_session.m_prohibitionRecords.clear();
    ResetClientInfo();
    ChatWndTest::TearDown();
  }
  // The number entry boxes open over the windows, newest last.
  static UINumberInputWnd* NumberBox() {
    // Each match overwrites the last, so the newest box wins; null means that none is open.
    UINumberInputWnd* box = nullptr;
    for (UIWindow* w : g_windowMgr.GetWindows())
      if (auto* b = dynamic_cast<UINumberInputWnd*>(w)) box = b;
    return box;
  }
};

TEST_F(UIProhibitTest, OnlyListedAccountsActAndEachRowSendsItsRequest) {
  ResetClientInfo();
  ApplyBuiltInConnection();  // 2000001 and 2000002 are the admin accounts
  // The flag says only whether the account is listed; what follows depends on the row too. For
  // 2000001, row 1 sends a request at once and row 2 opens a number box, while 2000050 gets
  // neither.
  struct Case {
    uint32_t self;
    int row;
    bool acts;
  } cases[] = {
      {2000050, 0, false}, {2000050, 1, false}, {2000050, 2, false}, {2000001, 1, true}, {2000001, 2, true}};
  for (const Case& c : cases) {
    g_session.m_accountId = c.self;
    // A failed ASSERT in this lambda leaves only the lambda, so the checks on the sent messages
    // below still run for that case.
    auto sent = InChatMode([&](RecordingMode&) {
      UIWindow* list = g_windowMgr.MakeWindow(WID_CHAT_PROHIBIT_LIST);
      list->SendMsg(nullptr, UIChatProhibitListWnd::UM_SET_ACCOUNT, 2000077, 0, 0, 0);
      list->SendMsg(nullptr, UM_COMMAND, UIChatProhibitListWnd::kAction, 0, 0, 0);
      UIWindow* holder = g_windowMgr.FindWindow(WID_DROP_DOWN);
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(holder->GetWidth(), 130);
      // Selecting only marks the row; UM_ENTER then confirms it, as a player's choice would.
      holder->SendMsg(nullptr, UM_LIST_SELECTROW, c.row, 0, 0, 0);
      holder->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
      UINumberInputWnd* box = NumberBox();
      EXPECT_EQ(box != nullptr, c.acts && c.row == 2) << c.self << " " << c.row;
      if (box) {
        EXPECT_EQ(box->GetModeMsg(), MM_REQ_CHAT_PROHIBIT_0);
        EXPECT_STREQ(box->GetEdit()->GetText(), "1");
      }
      // A number box left open would be found by NumberBox in the next case and fail one that
      // expects none.
      g_windowMgr.Reset();
    });
    // The empty check must come first, since back() on an empty list is undefined. The row 2 case
    // has to come out false here: its box is opened but never confirmed.
    const bool lifted = !sent.empty() && sent.back()[0] == MM_REQ_CHAT_PROHIBIT_0 && sent.back()[1] == 30000;
    EXPECT_EQ(lifted, c.acts && c.row == 1) << c.self << " " << c.row;
  }
}

TEST_F(UIProhibitTest, ANewRecordRedrawsTheListAtTheNextFrame) {
  auto* list = dynamic_cast<UIChatProhibitListWnd*>(g_windowMgr.MakeWindow(WID_CHAT_PROHIBIT_LIST));
  list->SendMsg(nullptr, UIChatProhibitListWnd::UM_SET_ACCOUNT, 2000077, 0, 0, 0);
  EXPECT_EQ(list->GetAccount(), 2000077u);
  // Drawing first clears the dirty flag, so the flag seen after OnProcess comes from the new
  // record and not from opening the window.
  list->DoDraw(0);
  EXPECT_FALSE(list->IsDirty());
  ProhibitionLogRecord r;
  // The record carries the account the list was set to above.
  r.m_aid = 2000077;
  r.m_minutes = 10;
  g_session.m_prohibitionRecords.push_back(r);
  g_windowMgr.OnProcess();
  EXPECT_TRUE(list->IsDirty());
}

TEST_F(UIProhibitTest, TheGraffitiBoxSendsTheSkillRecordWithItsText) {
  auto sent = InChatMode([&](RecordingMode&) {
    UIWindow* box = g_windowMgr.MakeWindow(WID_RECORD_MESSAGE);
    ASSERT_NE(box, nullptr);
    // The message carries this array's address, so the array has to stay alive while the box
    // handles it; here it lasts until the lambda ends.
    const int32_t record[4] = {220, 51, 60, 0};
    box->SendMsg(nullptr, UIRecordMessageWnd::UM_SET_SKILLPOS, reinterpret_cast<intptr_t>(record), 0, 0, 0);
    auto* edit = static_cast<UIRecordMessageWnd*>(box)->GetEdit();
    EXPECT_EQ(g_windowMgr.GetFocus(), edit);
    EXPECT_EQ(edit->m_maxLength, 78);
    edit->SetText("was here");
    // The mode copies what it needs while the message is handled.
    box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    // The box is gone after this frame, so neither box nor edit may be used from here on.
    Frame(0, 0);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_RECORD_MESSAGE), nullptr);
  });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_REQ_007E);
  // The local array no longer exists at this point, so the comparison relies on the values copied
  // while the message was handled.
  EXPECT_EQ(ChatParsingMode::s_skillText, (std::vector<int32_t>{220, 51, 60, 0}));
  EXPECT_EQ(ChatParsingMode::s_text, "was here");
}

TEST_F(UIProhibitTest, TheAwayBoxStartsWithTheStoredTextAndKeepsTheNewOne) {
  // The chat window has to be open before the box is confirmed, because the last check reads the
  // notice from its first tab.
  OpenChat();
  g_session.m_autoReplyText = "away for now";
  auto* box = dynamic_cast<UIAutoReplyWnd*>(g_windowMgr.MakeWindow(WID_AUTO_REPLY));
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->GetEdit()->GetText(), "away for now");
  // Anchor 0 and caret 12 span all twelve characters of the stored text, so it starts out fully
  // selected.
  EXPECT_EQ(box->GetEdit()->GetAnchor(), 0);
  EXPECT_EQ(box->GetEdit()->GetCaret(), 12);
  box->GetEdit()->SetText("back soon");
  box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  Frame(0, 0);
  EXPECT_EQ(g_session.m_autoReplyText, "back soon");
  EXPECT_EQ(g_windowMgr.FindWindow(WID_AUTO_REPLY), nullptr);
  auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.FindWindow(WID_CHAT));
  EXPECT_EQ(Rows(chat->GetList(0)).back(), MsgStr(942));
}

}  // namespace
