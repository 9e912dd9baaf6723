// The party and friends window and the friend options through the window manager: tabs and titles, picking
// a name by its text, the size steps, the context menu and the buttons' requests, the keys, and the option
// switches.
#include "../DialogWndFixture.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/mail/UIMailWriteWnd.h"
#include "ui/windows/social/UIFriendOptionWnd.h"
#include "ui/windows/social/UIMessengerGroupWnd.h"
#include "ui/windows/social/UIPopupMenuWnd.h"

namespace {

using Group = UIMessengerGroupWnd;
constexpr uint32_t kOnline = 0x20C020, kLeader = 0xE0C000, kMesBtn = 0x604080;

class UIMessengerGroupWndTest : public DialogWndTest {
 protected:
  void SetUp() override {
    DialogWndTest::SetUp();
    g_dialogBoxAnswer = ID_YES;
    const std::string ui = "유저인터페이스/basic_interface/";
    for (int i = 1; i <= 5; ++i)
      for (const char* tail : {"", "_a", "_b"})
        Picture(ui + "mesbtn_0" + std::to_string(i) + tail + ".bmp", 24, 24, kMesBtn);
    for (const char* part : {"left", "mid", "right"})
      Picture(ui + "mesbtn_" + part + ".bmp", 7, 24, dialogart::kBar);
    Picture(ui + "grp_online.bmp", 12, 12, kOnline);
    Picture(ui + "grp_leader.bmp", 12, 12, kLeader);
    Picture("유저인터페이스/checkbox_1.bmp", 10, 10, 0x00FF00);
    Picture("유저인터페이스/checkbox_0.bmp", 10, 10, 0x006000);
    g_session.ClearFriendList();
    g_session.ClearPartyList();
    g_session.SetCharName("Hero");
    g_session.m_accountId = 2000001;
    g_session.m_isPartyLeader = 1;
    g_session.m_partyName = "Wayfarers";
  }
  void TearDown() override {
    g_session.ClearFriendList();
    g_session.ClearPartyList();
    g_session.m_isPartyLeader = 0;
    g_session.m_partyName.clear();
    DialogWndTest::TearDown();
  }
  static PartyMemberInfo Member(uint32_t aid, const char* name, int role = 1, int state = 0) {
    PartyMemberInfo m;
    m.m_isValid = 1;
    m.m_aid = aid;
    m.m_gid = aid + 500000;
    m.m_characterName = name;
    m.m_role = role;
    m.m_state = state;
    return m;
  }
  void Friends(int n) {
    for (int i = 0; i < n; ++i)
      g_session.UpdateFriend(Member(3000000 + i, ("Friend" + std::to_string(i)).c_str(), 1, i == 2 ? 1 : 0));
  }
  void Party(int n) {
    g_session.UpdatePartyMember(Member(2000001, "Hero", 0));
    for (int i = 1; i < n; ++i)
      g_session.UpdatePartyMember(Member(2000100 + i, ("Mate" + std::to_string(i)).c_str()));
  }
  // The window on the tab the manager remembers (1 party, 0 friends).
  Group* OpenTab(int radio) {
    g_windowMgr.GetWndInfo(WI_MESSENGERGROUP)->radio = radio;
    g_windowMgr.MakeWindow(WID_MESSENGER_TABS);
    return dynamic_cast<Group*>(g_windowMgr.FindWindow(WID_MESSENGER_GROUP));
  }
  // A press of the left or right button on row k of the list at x.
  void LeftAt(Group* w, int x, int k) { ClickAt(w, x, Group::kTop + Group::kRowHeight * k + 8); }
  void RightAt(Group* w, int x, int k) {
    const int sx = w->GetX() + x, sy = w->GetY() + Group::kTop + Group::kRowHeight * k + 8;
    Frame(sx, sy, false, true);
    Frame(sx, sy, false, false);
  }
  std::vector<std::string> MenuTexts(const Group* w) {
    std::vector<std::string> texts;
    for (const auto& e : w->GetMenuEntries()) texts.push_back(e.text);
    return texts;
  }
  // Chooses entry i of the open popup menu with the mouse.
  void ChooseMenu(int i) {
    auto* menu = dynamic_cast<UIPopupMenuWnd*>(g_windowMgr.FindWindow(WID_POPUP_MENU));
    ASSERT_NE(menu, nullptr);
    const int x = menu->GetX() + 5, y = menu->GetY() + 14 * i + 7;
    Frame(x, y, true);
    Frame(x, y, false);
  }
};

TEST_F(UIMessengerGroupWndTest, TabsTitlesAndRowsFollowTheSessionLists) {
  Friends(3);
  Party(2);
  Group* w = OpenTab(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTab(), Group::kPartyTab);
  EXPECT_EQ(w->GetWidth(), 140);
  EXPECT_EQ(w->GetHeight(), 180);
  EXPECT_EQ(w->GetVisibleRows(), 5);
  EXPECT_EQ(w->GetTitle(), std::string(MsgStr(103)) + "(Wayfarers)");
  g_session.m_partyName.clear();
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(w->GetTitle(), MsgStr(103));
  EXPECT_EQ(w->GetShownList().size(), 2u);

  // The friends radio is the first of the two: a click switches the tab and the list.
  Press(w, Group::kTabRadio);
  EXPECT_EQ(w->GetTab(), Group::kFriendsTab);
  EXPECT_EQ(w->GetTitle(), std::string(MsgStr(102)) + "(3/40)");
  ASSERT_EQ(w->GetShownList().size(), 3u);
  EXPECT_EQ(w->GetShownList()[2].m_characterName, "Friend2");

  // Pixels: online marks beside the online friends only (the third is offline), the party's leader mark
  // only on the party tab.
  Draw(w);
  EXPECT_GT(Count(w, kOnline, 4, 21, 16, 33), 100);
  EXPECT_EQ(Count(w, kOnline, 4, 21 + 46, 16, 33 + 46), 0);
  EXPECT_EQ(Count(w, kLeader, 0, 17, 20, 140), 0);
  EXPECT_GT(Count(w, kMesBtn, 5, 140, 29, 164), 300);
  w->SendMsg(nullptr, UM_COMMAND, Group::kTabRadio, 2, 0, 0);
  Draw(w);
  EXPECT_GT(Count(w, kLeader, 4, 21, 16, 33), 100);
  // The session's list changes reach the open window.
  g_session.UpdatePartyMember(Member(2000150, "Late"));
  g_session.RefreshPartyWindow();
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(w->GetShownList().size(), 3u);
}

TEST_F(UIMessengerGroupWndTest, OnlyTheNameTextPicksARow) {
  Friends(3);
  Group* w = OpenTab(0);
  ASSERT_NE(w, nullptr);
  const int nameWidth = w->GetTextWidth("Friend1", 0, 0, 12, 0);
  LeftAt(w, 25, 1);
  EXPECT_EQ(w->GetCurItem(), 1);
  Draw(w);
  EXPECT_GT(Count(w, dialogart::kChipSelected, 20, 17 + 23 + 3, 20 + nameWidth + 3, 17 + 23 + 19), 40);
  EXPECT_EQ(Count(w, dialogart::kChipSelected, 20, 17 + 3, 20 + nameWidth + 3, 17 + 19), 0);
  // The scroll-bar column changes nothing; x 20 and the name's width + 26 miss and clear; a row past the
  // list clears.
  LeftAt(w, w->GetWidth() - 18, 1);
  EXPECT_EQ(w->GetCurItem(), 1);
  LeftAt(w, 20, 1);
  EXPECT_EQ(w->GetCurItem(), -1);
  LeftAt(w, 25, 0);
  LeftAt(w, nameWidth + 26, 0);
  EXPECT_EQ(w->GetCurItem(), -1);
  LeftAt(w, nameWidth + 25, 0);
  EXPECT_EQ(w->GetCurItem(), 0);
  LeftAt(w, 25, 4);
  EXPECT_EQ(w->GetCurItem(), -1);
}

TEST_F(UIMessengerGroupWndTest, ResizingStepsByRowsWithinTheEntries) {
  struct Case {
    int entries, w, h, wantW, wantH, rows;
  } cases[] = {{3, 1000, 1000, 255, 180, 5},
               {20, 1000, 1000, 255, 525, 20},
               {20, 150, 250, 140, 249, 8},
               {1, 10, 10, 140, 180, 5}};
  // The party tab: a record left off the screen by a tall window is reset, with the party tab.
  for (const Case& c : cases) {
    g_session.ClearPartyList();
    Party(c.entries);
    Group* w = OpenTab(1);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, UM_RESIZE, 7, c.w, c.h, 0);
    EXPECT_EQ(w->GetWidth(), c.wantW) << c.entries << " " << c.w;
    EXPECT_EQ(w->GetHeight(), c.wantH) << c.entries << " " << c.h;
    EXPECT_EQ(w->GetVisibleRows(), c.rows) << c.entries;
    EXPECT_EQ(w->IsScrollable(), c.entries > c.rows);
    g_windowMgr.DeleteWindow(WID_MESSENGER_TABS);
    // The new size is kept in the record and comes back with the window.
    EXPECT_EQ(g_windowMgr.GetWndInfo(WI_MESSENGERGROUP)->h, c.wantH);
  }
  // Scrolling by the wheel and the pages stays within the list.
  g_session.ClearPartyList();
  Party(20);
  Group* w = OpenTab(1);
  EXPECT_EQ(w->GetVisibleRows(), 5);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 4);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 100, 0, 0, 0), 11);
  EXPECT_EQ(w->GetScrollPos(), 15);
  w->OnWheel(120);
  EXPECT_EQ(w->GetScrollPos(), 12);
}

TEST_F(UIMessengerGroupWndTest, TheMenuOffersWhatTheRowAllowsAndSendsTheChoice) {
  Party(3);
  Group* w = OpenTab(1);
  ASSERT_NE(w, nullptr);
  // The player's own row: information and leaving; leaving asks first.
  RightAt(w, 25, 0);
  EXPECT_EQ(MenuTexts(w), (std::vector<std::string>{MsgStr(129), MsgStr(96)}));
  const Sent leave = InMode([&](RecordingMode&) { ChooseMenu(1); });
  EXPECT_EQ(boxes, (std::vector<std::string>{MsgStr(357)}));
  EXPECT_EQ(Of(leave, MM_REQ_LEAVE_PARTY).size(), 1u);
  // Another member's row, as the leader: information, 1:1 and expel; a right click beside the rows keeps
  // the selection and opens the same menu.
  RightAt(w, 25, 1);
  EXPECT_EQ(MenuTexts(w), (std::vector<std::string>{MsgStr(129), MsgStr(360), MsgStr(97)}));
  RightAt(w, w->GetWidth() - 18, 1);
  EXPECT_EQ(w->GetCurItem(), 1);
  EXPECT_EQ(MenuTexts(w).size(), 3u);
  WatchText(MM_REQ_EXPEL_PARTY_MEMBER, 1);
  g_dialogBoxAnswer = ID_NO;
  InMode([&](RecordingMode&) { ChooseMenu(2); });
  EXPECT_TRUE(texts.empty());
  g_dialogBoxAnswer = ID_YES;
  RightAt(w, 25, 1);
  InMode([&](RecordingMode&) { ChooseMenu(2); });
  EXPECT_EQ(texts, (std::vector<std::string>{"Mate1"}));
  // Not the leader: no expel entry; the expel button still asks, the game mode refuses.
  g_session.m_isPartyLeader = 0;
  RightAt(w, 25, 1);
  EXPECT_EQ(MenuTexts(w).size(), 2u);
  // The information entry says it is not supported.
  boxes.clear();
  ChooseMenu(0);
  EXPECT_EQ(boxes, (std::vector<std::string>{MsgStr(191)}));
}

TEST_F(UIMessengerGroupWndTest, FriendButtonsDeleteInviteAndOpenTheOptions) {
  Friends(3);
  Party(1);
  Group* w = OpenTab(0);
  ASSERT_NE(w, nullptr);
  // Nothing selected: the buttons do nothing.
  Sent sent = InMode([&](RecordingMode&) { Press(w, Group::kRemove); });
  EXPECT_TRUE(boxes.empty());
  LeftAt(w, 25, 1);
  sent = InMode([&](RecordingMode&) { Press(w, Group::kRemove); });
  EXPECT_EQ(boxes, (std::vector<std::string>{MsgStr(356)}));
  EXPECT_EQ(Of(sent, MM_REQ_0203), (Sent{{MM_REQ_0203, 3000001, 3500001, 0}}));
  // The invitation is offered to an online friend outside the party while the player leads it.
  RightAt(w, 25, 1);
  ASSERT_EQ(MenuTexts(w),
            (std::vector<std::string>{MsgStr(360), MsgStr(351), plat::Cp949("Friend1 파티 가입요청")}));
  WatchText(MM_REQ_PARTY_INVITE, 1);
  InMode([&](RecordingMode&) { ChooseMenu(2); });
  EXPECT_EQ(texts, (std::vector<std::string>{"Friend1"}));
  RightAt(w, 25, 2);  // offline
  EXPECT_EQ(MenuTexts(w).size(), 2u);
  // The settings button toggles the friend options on this tab.
  Press(w, Group::kSettings);
  EXPECT_NE(g_windowMgr.FindWindow(WID_FRIEND_OPTION), nullptr);
  Press(w, Group::kSettings);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_FRIEND_OPTION), nullptr);
  // The close button closes the window and the manager forgets it was shown.
  Press(w, ID_CLOSE);
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MESSENGER_GROUP), nullptr);
}

TEST_F(UIMessengerGroupWndTest,
       ALetterStartedHereClosesTheMailWindowWhenCancelledAndAMailboxGoesBackToItsList) {
  using Mail = UIMailWriteWnd;
  for (const char* tail : {"", "_a"})
    Picture(std::string("유저인터페이스/basic_interface/cancel2") + tail + ".bmp", 20, 14, 0x407040);
  Friends(3);
  Group* w = OpenTab(0);
  ASSERT_NE(w, nullptr);
  LeftAt(w, 25, 1);
  Press(w, Group::kMail);
  auto* mail = dynamic_cast<Mail*>(g_windowMgr.FindWindow(WID_MAIL_WRITE));
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->GetPage(), Mail::kComposePage);
  EXPECT_STREQ(mail->GetRecipientEdit()->GetText(), "Friend1");
  // No mail list was ever fetched: cancelling the letter closes the window, attachments given back.
  Sent sent = InMode([&](RecordingMode&) { Press(mail, Mail::ID_CANCEL_MAIL); });
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MAIL_WRITE), nullptr);
  EXPECT_EQ(Of(sent, MM_REQ_MAIL_0246), (Sent{{MM_REQ_MAIL_0246, 0, 0, 0}}));

  // The mailbox the server opened stays open: its letter to a friend, cancelled, shows its list again.
  mail = dynamic_cast<Mail*>(g_windowMgr.MakeWindow(WID_MAIL_WRITE));
  ASSERT_NE(mail, nullptr);
  mail->Move(640 - mail->GetWidth(), 0);
  w->Move(0, 0);
  LeftAt(w, 25, 0);
  Press(w, Group::kMail);
  ASSERT_EQ(g_windowMgr.FindWindow(WID_MAIL_WRITE), mail);
  EXPECT_STREQ(mail->GetRecipientEdit()->GetText(), "Friend0");
  Press(mail, Mail::ID_CANCEL_MAIL);
  Frame(0, 0);
  ASSERT_EQ(g_windowMgr.FindWindow(WID_MAIL_WRITE), mail);
  EXPECT_EQ(mail->GetPage(), Mail::kListPage);
}

TEST_F(UIMessengerGroupWndTest, AltZAndAltHSwitchAndClose) {
  Friends(2);
  Party(2);
  // The keys work while the basic information window is open.
  auto* basic = new UIWindow();
  basic->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_BASIC_INFO, basic);
  g_windowMgr.SetModifiers(kModAlt);
  g_windowMgr.OnKeyDown('H', 0, 1);
  auto* w = dynamic_cast<Group*>(g_windowMgr.FindWindow(WID_MESSENGER_GROUP));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTab(), Group::kFriendsTab);
  g_windowMgr.OnKeyDown('Z', 0, 1);
  w = dynamic_cast<Group*>(g_windowMgr.FindWindow(WID_MESSENGER_GROUP));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTab(), Group::kPartyTab);
  g_windowMgr.OnKeyDown('Z', 0, 1);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MESSENGER_GROUP), nullptr);
  g_windowMgr.SetModifiers(0);
}

TEST_F(UIMessengerGroupWndTest, FriendOptionsSwitchTheSessionOptionsAtOnce) {
  g_session.m_isShowWhisperWnd = 1;
  g_session.m_isShowWhisperWnd_Friend = 0;
  g_session.m_isPlayWhisperOpenSound = 1;
  auto* w = Open<UIFriendOptionWnd>(WID_FRIEND_OPTION);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetX(), 200);
  EXPECT_EQ(w->GetY(), 120);
  for (int i = 0; i < UIFriendOptionWnd::kSwitchCount; ++i) EXPECT_LE(w->GetSwitch(i)->GetWidth(), 198);
  Draw(w);
  EXPECT_GT(Count(w, 0x00FF00, 6, 21, 16, 33), 50);
  EXPECT_GT(Count(w, 0x006000, 6, 37, 16, 49), 50);
  ClickAt(w, 8, 40);
  EXPECT_EQ(g_session.m_isShowWhisperWnd_Friend, 1);
  ClickAt(w, 8, 56);
  EXPECT_EQ(g_session.m_isPlayWhisperOpenSound, 0);
  Press(w, ID_CLOSE);
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_FRIEND_OPTION), nullptr);
  w = Open<UIFriendOptionWnd>(WID_FRIEND_OPTION);
  Draw(w);
  EXPECT_GT(Count(w, 0x00FF00, 6, 37, 16, 49), 50);
  EXPECT_GT(Count(w, 0x006000, 6, 53, 16, 65), 50);
}

}  // namespace
