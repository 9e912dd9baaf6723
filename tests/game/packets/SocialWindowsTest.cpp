// The party, guild and friend request boxes in a running game mode: each opens on its packet, keeps only the
// last requester, and answers with the requester's ids, field by field at the test server.
#include "DealFixture.h"
#include "ZoneSocial.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "platform/Keys.h"
#include "platform/MouseDevice.h"
#include "platform/Window.h"
#include "session/GuildInfo.h"
#include "session/SocialState.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIResizeGrip.h"
#include "ui/UITextList.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "ui/windows/guild/UIGuildInfoWnd.h"
#include "ui/windows/social/UIChatWnd.h"
#include "ui/windows/social/UIGuildReasonWnd.h"
#include "ui/windows/social/UIMessengerGroupWnd.h"
#include "ui/windows/social/UIPartySettingWnd.h"
#include "world/LocalPlayer.h"

namespace {

using namespace dealtest;
namespace reply = testserver::reply;

constexpr uint32_t kMate = 2000101, kMateChar = 150101;

class SocialWindowsTest : public DealTest {
 protected:
  void SetUp() override {
    DealTest::SetUp();
    ResetClientInfo();  // no yellow accounts: requests are asked
    g_session.m_isNoTrade = 0;
    g_session.ClearFriendList();
    g_session.ClearPartyList();
  }
  void TearDown() override {
    g_session.ClearFriendList();
    g_session.ClearPartyList();
    g_guildInfo.Reset();
    g_playerGuildId = g_playerEmblemVersion = 0;
    g_session.m_chatTarget = 0;
    DealTest::TearDown();
  }
  // The open guild page, null for none.
  static UIWindow* GuildPage() {
    for (int id = WID_GUILD_INFO; id <= WID_GUILD_RELATION; ++id)
      if (UIWindow* page = g_windowMgr.FindWindow(id)) return page;
    return nullptr;
  }
  // The guild menu mask requests among the requests sent since the last call.
  int MenuMaskRequests() {
    int n = 0;
    for (const testserver::ClientPacket& p : Drain()) n += p.id == 0x014d ? 1 : 0;
    return n;
  }
};

TEST_F(SocialWindowsTest, TheFriendRequestBoxAnswersOnlyTheLastRequester) {
  Stay([&] {
    Play(reply::FriendRequest({kMate, kMateChar, "Brisa"}));
    Play(reply::FriendRequest({2000102, 150102, "Cato"}));
    auto* box = dynamic_cast<UIFriendAcceptWnd*>(g_windowMgr.FindWindow(WID_FRIEND_ACCEPT));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetAccountId(), 2000102u);
    EXPECT_EQ(box->GetCharId(), 150102u);
    // Yes: the box closes, the friends window opens, and the answer names the later requester.
    Command(WID_FRIEND_ACCEPT, 118);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_FRIEND_ACCEPT), nullptr);
    EXPECT_NE(g_windowMgr.FindWindow(WID_MESSENGER_GROUP), nullptr);
    EXPECT_EQ(Request(),
              (Fields{{"id", "0208"}, {"account", "2000102"}, {"char", "150102"}, {"answer", "1"}}));
    // No: the friends window is not opened for a refusal.
    g_windowMgr.DeleteWindow(WID_MESSENGER_GROUP);
    Play(reply::FriendRequest({kMate, kMateChar, "Brisa"}));
    Command(WID_FRIEND_ACCEPT, 119);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MESSENGER_GROUP), nullptr);
    EXPECT_EQ(Request(),
              (Fields{{"id", "0208"}, {"account", "2000101"}, {"char", "150101"}, {"answer", "0"}}));
    // While refusing, a request is answered at once and no box opens.
    g_session.m_isNoTrade = 1;
    Play(reply::FriendRequest({kMate, kMateChar, "Brisa"}));
    EXPECT_EQ(g_windowMgr.FindWindow(WID_FRIEND_ACCEPT), nullptr);
    EXPECT_EQ(Request(),
              (Fields{{"id", "0208"}, {"account", "2000101"}, {"char", "150101"}, {"answer", "0"}}));
    g_session.m_isNoTrade = 0;
  });
}

TEST_F(SocialWindowsTest, TheAllianceAndInvitationBoxesAnswerWithTheirIds) {
  Stay([&] {
    Play(reply::GuildAllyRequest(7001, "Tidewardens"));
    Play(reply::GuildAllyRequest(7002, std::string(30, 'T')));
    ASSERT_NE(g_windowMgr.FindWindow(WID_GUILD_ALLY_ACCEPT), nullptr);
    Command(WID_GUILD_ALLY_ACCEPT, 119);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_GUILD_ALLY_ACCEPT), nullptr);
    EXPECT_EQ(Request(), (Fields{{"id", "0172"}, {"requester", "7002"}, {"answer", "0"}}));

    Play(reply::PartyInvitation(9, "Wayfarers", true));
    EXPECT_EQ(g_session.m_partyName, "Wayfarers");
    Command(WID_JOIN_PARTY_ACCEPT, 118);
    EXPECT_EQ(Request(), (Fields{{"id", "02c7"}, {"party", "9"}, {"answer", "1"}}));
    EXPECT_NE(g_windowMgr.FindWindow(WID_MESSENGER_GROUP), nullptr);

    Play(reply::GuildInvitation(77, "Lanterns"));
    Command(WID_GUILD_JOIN_ACCEPT, 118);
    EXPECT_EQ(Request(), (Fields{{"id", "016b"}, {"guild", "77"}, {"answer", "1"}}));
  });
}

// A request box that opens while the player types in the chat line takes the keyboard: Return answers it
// yes (its default), the answer goes out, and the chat line has the focus back with its text. Escape leaves
// the box open.
TEST_F(SocialWindowsTest, ReturnAnswersARequestBoxAndTheChatLineHasTheKeyboardBack) {
  CLanguage language;
  plat::ScriptedWindow window;
  g_language = &language;
  const auto key = [&](uint32_t vk) {
    WndProc(&window, plat::WM_KEYDOWN, vk, 0);
    WndProc(&window, plat::WM_KEYUP, vk, 0);
  };
  struct Case {
    std::vector<uint8_t> request;
    int windowId;
    Fields answer;
  };
  const Case cases[] = {
      {reply::PartyInvitation(9, "Wayfarers", true),
       WID_JOIN_PARTY_ACCEPT,
       {{"id", "02c7"}, {"party", "9"}, {"answer", "1"}}},
      {reply::GuildInvitation(77, "Lanterns"),
       WID_GUILD_JOIN_ACCEPT,
       {{"id", "016b"}, {"guild", "77"}, {"answer", "1"}}},
      {reply::GuildAllyRequest(7001, "Tidewardens"),
       WID_GUILD_ALLY_ACCEPT,
       {{"id", "0172"}, {"requester", "7001"}, {"answer", "1"}}},
      {reply::FriendRequest({kMate, kMateChar, "Brisa"}),
       WID_FRIEND_ACCEPT,
       {{"id", "0208"}, {"account", "2000101"}, {"char", "150101"}, {"answer", "1"}}},
  };
  Stay([&] {
    g_windowMgr.DeleteWindow(WID_CHAT);  // the real chat window in place of the recorder
    g_windowMgr.ProcessInput();
    auto* chat = dynamic_cast<UIChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
    ASSERT_NE(chat, nullptr);
    g_windowMgr.SetFocus(chat->GetInput());
    for (char c : std::string("see you")) WndProc(&window, plat::WM_CHAR, static_cast<uint8_t>(c), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.windowId);
      Drain();
      Play(c.request);
      UIWindow* box = g_windowMgr.FindWindow(c.windowId);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(g_windowMgr.GetFocus(), box);
      key(plat::VK_ESCAPE);
      g_windowMgr.DeleteWindow(WID_ESC_MENU);
      ASSERT_EQ(g_windowMgr.FindWindow(c.windowId), box) << "Escape does not answer";
      EXPECT_TRUE(Drain().empty());
      key(plat::VK_RETURN);
      EXPECT_EQ(g_windowMgr.FindWindow(c.windowId), nullptr);
      EXPECT_EQ(Request(), c.answer);
      EXPECT_EQ(g_windowMgr.GetFocus(), chat->GetInput());
      EXPECT_STREQ(chat->GetInput()->GetText(), "see you");
      g_windowMgr.DeleteWindow(WID_MESSENGER_GROUP);  // what a yes to a party or a friend opens
      g_windowMgr.ProcessInput();
    }
  });
  g_language = nullptr;
}

// The window's radios in their order: the experience pair (in a party), the pick-up pair, the distribution
// pair.
std::vector<UIRadioButton*> Radios(UIWindow* w) {
  std::vector<UIRadioButton*> radios;
  for (UIWindow* child : w->GetChildren())
    if (auto* radio = dynamic_cast<UIRadioButton*>(child)) radios.push_back(radio);
  return radios;
}

TEST_F(SocialWindowsTest, ThePartySettingsFoundAPartyWithItsItemRulesAndLetOnlyTheLeaderChangeExperience) {
  Stay([&] {
    // Without a party: the founding form; the item rules chosen go with the founding request.
    g_session.m_newPartyName = "Wayfarers";
    auto* form = dynamic_cast<UIPartySettingWnd*>(g_windowMgr.MakeWindow(WID_PARTY_SETTING));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetHeight(), UIPartySettingWnd::kFoundingHeight);
    // No experience rule before the party exists: the pick-up and distribution pairs only.
    std::vector<UIRadioButton*> radios = Radios(form);
    ASSERT_EQ(radios.size(), 4u);
    radios[1]->OnLBtnDown(2, 2);
    radios[3]->OnLBtnDown(2, 2);
    EXPECT_EQ(form->GetPickupChoice(), 1);
    EXPECT_EQ(form->GetShareChoice(), 1);
    Command(WID_PARTY_SETTING, 118);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_PARTY_SETTING), nullptr);
    EXPECT_EQ(Request(), (Fields{{"id", "01e8"}, {"name", "Wayfarers"}, {"pickup", "1"}, {"share", "1"}}));

    // In a party as its leader: only a changed experience rule is sent; the item rules are grey.
    Play(reply::PartyMemberList("Wayfarers", {{g_session.m_accountId, "Hero", "test.gat", 0, 0}}));
    Play(reply::GroupinfoChange(0));
    auto* rules = dynamic_cast<UIPartySettingWnd*>(g_windowMgr.MakeWindow(WID_PARTY_SETTING));
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->GetHeight(), UIPartySettingWnd::kPartyHeight);
    radios = Radios(rules);
    ASSERT_EQ(radios.size(), 6u);
    EXPECT_EQ(radios[0]->m_enabled, 1);
    EXPECT_EQ(radios[3]->m_enabled, 0);
    EXPECT_EQ(radios[5]->m_enabled, 0);
    Command(WID_PARTY_SETTING, 118);
    EXPECT_EQ(Request(), (Fields{{"count", "0"}}));
    rules = dynamic_cast<UIPartySettingWnd*>(g_windowMgr.MakeWindow(WID_PARTY_SETTING));
    Radios(rules)[1]->OnLBtnDown(2, 2);
    EXPECT_EQ(rules->GetExpChoice(), 1);
    Command(WID_PARTY_SETTING, 118);
    EXPECT_EQ(Request()["id"], "0102");

    // A member who does not lead is told so and nothing changes.
    g_session.m_isPartyLeader = 0;
    rules = dynamic_cast<UIPartySettingWnd*>(g_windowMgr.MakeWindow(WID_PARTY_SETTING));
    rules->SendMsg(Radios(rules)[1], UM_COMMAND, 149, 0, 0, 0);
    EXPECT_EQ(rules->GetExpChoice(), 0);
    // A refused change shows neither experience rule.
    Play(reply::GroupinfoChange(2));
    EXPECT_EQ(rules->GetExpChoice(), -1);
    g_windowMgr.DeleteWindow(WID_PARTY_SETTING);
  });
}

// The party and friends window in the game mode: the HP bars of the members in sight, the requests its
// buttons and menu send, field by field, and a member who leaves while a row of his is chosen.
TEST_F(SocialWindowsTest, ThePartyAndFriendsWindowShowsHpAndAsksTheServer) {
  Stay([&] {
    g_windowMgr.m_modalFrame = [] { g_windowMgr.SetModalResult(ID_YES); };
    g_session.SetCharName("Hero");
    g_session.m_hp = 70, g_session.m_maxHp = 100;
    EnterActor(kMate, 0);
    Play(reply::PartyMemberList("Wayfarers", {{g_session.m_accountId, "Hero", "test.gat", 0, 0},
                                              {kMate, "Brisa", "test.gat", 1, 0},
                                              {2000102, "Cato", "test.gat", 1, 0}}));
    g_session.m_isPartyLeader = 1;
    g_windowMgr.GetWndInfo(WI_MESSENGERGROUP)->radio = 1;
    g_windowMgr.MakeWindow(WID_MESSENGER_TABS);
    auto* w = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.FindWindow(WID_MESSENGER_GROUP));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetShownList().size(), 3u);
    // The player's bar takes the session's HP; a member in sight gets his bar with the packet's HP; one out
    // of sight shows none.
    EXPECT_TRUE(w->IsBarShown(0));
    EXPECT_EQ(w->GetBarValue(0), 70);
    Play(reply::PartyMemberHp(kMate, 90, 120));
    EXPECT_TRUE(w->IsBarShown(1));
    EXPECT_EQ(w->GetBarY(1), 37 + 23);
    EXPECT_EQ(w->GetBarValue(1), 90);
    EXPECT_EQ(w->GetBarMaximum(1), 120);
    EXPECT_FALSE(w->IsBarShown(2));
    Play(reply::PartyMemberHp(2000102, 50, 60));
    EXPECT_FALSE(w->IsBarShown(2));

    // The leader expels another member.
    w->OnLBtnDown(25, 17 + 46 + 8);
    Command(WID_MESSENGER_GROUP, UIMessengerGroupWnd::kRemove);
    EXPECT_EQ(Request(), (Fields{{"id", "0103"}, {"account", "2000102"}, {"name", "Cato"}}));
    // A member leaves while his row is chosen: the list follows and the buttons act on nothing.
    w->OnLBtnDown(25, 17 + 23 + 8);
    EXPECT_EQ(w->GetCurItem(), 1);
    Play(reply::PartyMemberLeft(kMate, "Brisa", 0));
    EXPECT_EQ(w->GetShownList().size(), 2u);
    EXPECT_EQ(w->GetCurItem(), -1);
    Command(WID_MESSENGER_GROUP, UIMessengerGroupWnd::kRemove);
    w->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0);
    EXPECT_EQ(Request(), (Fields{{"count", "0"}}));
    // Leaving from the player's own row.
    w->OnLBtnDown(25, 17 + 8);
    Command(WID_MESSENGER_GROUP, UIMessengerGroupWnd::kLeave);
    EXPECT_EQ(Request(), (Fields{{"id", "0100"}}));

    // The friends tab: a friend is deleted by both ids, and an online friend outside the party is invited.
    Play(reply::FriendList({{kMate, kMateChar, "Brisa"}}));
    Play(reply::FriendState(kMate, kMateChar, 0));
    w->SendMsg(nullptr, UM_COMMAND, 149, 1, 0, 0);
    ASSERT_EQ(w->GetShownList().size(), 1u);
    w->OnLBtnDown(25, 17 + 8);
    w->SendMsg(nullptr, UIMessengerGroupWnd::kOpenMenu, 0, 0, 0, 0);
    ASSERT_EQ(w->GetMenuEntries().size(), 3u);
    w->SendMsg(nullptr, UM_MENU_SELECTED, 2, 0, 0, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "02c4"}, {"name", "Brisa"}}));
    Command(WID_MESSENGER_GROUP, UIMessengerGroupWnd::kRemove);
    EXPECT_EQ(Request(), (Fields{{"id", "0203"}, {"account", "2000101"}, {"char", "150101"}}));
    g_windowMgr.DeleteWindow(WID_MESSENGER_TABS);
    g_windowMgr.m_modalFrame = AnswerBox;
  });
}

// The guild window's requests at the server: the information page asks for its pages, the master removes
// a relation, and the reason dialogs carry the ids and the typed reason.
TEST_F(SocialWindowsTest, TheGuildPagesAndReasonDialogsAskTheServer) {
  Stay([&] {
    g_guildInfo.Reset();
    g_guildInfo.m_guildId = 77;
    g_guildInfo.m_masterName = "Hero";
    g_guildInfo.m_isMaster = 1;
    Play(reply::GuildRightsWord(0xFF));
    g_guildInfo.m_relations.push_back({78, 1, "Ashen Hand"});
    g_windowMgr.MakeWindow(WID_GUILD_TABS);
    auto* info = dynamic_cast<UIGuildInfoWnd*>(g_windowMgr.FindWindow(WID_GUILD_INFO));
    ASSERT_NE(info, nullptr);
    int pageRequests = 0;
    for (const testserver::ClientPacket& p : Drain()) pageRequests += p.id == 0x014f ? 1 : 0;
    EXPECT_EQ(pageRequests, 2);
    info->OnRBtnUp(210, 235);
    info->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0);
    EXPECT_EQ(Request(), (Fields{{"id", "0183"}, {"guild", "78"}, {"kind", "1"}}));
    g_windowMgr.DeleteWindow(WID_GUILD_TABS);

    auto* leave = dynamic_cast<UIGuildLeaveReasonWnd*>(g_windowMgr.MakeWindow(WID_GUILD_LEAVE_REASON));
    ASSERT_NE(leave, nullptr);
    leave->GetEdit()->SetText("moving on");
    Command(WID_GUILD_LEAVE_REASON, ID_OK);
    EXPECT_EQ(Request(), (Fields{{"id", "0159"},
                                 {"guild", "77"},
                                 {"account", std::to_string(g_session.m_accountId)},
                                 {"char", std::to_string(g_session.m_charId)},
                                 {"reason", "moving on"}}));
    auto* expel = dynamic_cast<UIGuildExpelReasonWnd*>(g_windowMgr.MakeWindow(WID_GUILD_EXPEL_REASON));
    ASSERT_NE(expel, nullptr);
    const int32_t ids[3] = {77, static_cast<int32_t>(kMate), static_cast<int32_t>(kMateChar)};
    expel->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(ids), 0, 0, 0);
    Command(WID_GUILD_EXPEL_REASON, ID_OK);
    EXPECT_EQ(
        Request(),
        (Fields{
            {"id", "015b"}, {"guild", "77"}, {"account", "2000101"}, {"char", "150101"}, {"reason", ""}}));
    g_guildInfo.Reset();
  });
}

// The tabs that open are those the server's menu mask allows; once the mask came, switching tabs does not
// ask for it again.
TEST_F(SocialWindowsTest, TheServersGuildMenuMaskPicksTheTabsThatOpen) {
  Stay([&] {
    Play(reply::MyGuildInfo(77, 1, 0, 0));
    g_windowMgr.MakeWindow(WID_GUILD_TABS);
    EXPECT_EQ(MenuMaskRequests(), 1);
    Play(reply::GuildRightsWord(0x01));
    struct Case {
      int mask, x, page;  // a click at x on the tab strip, and the page open afterwards
    } clicks[] = {
        {0x01, 140, WID_GUILD_INFO},   {0x01, 270, WID_GUILD_INFO},     {0x01, 330, WID_GUILD_INFO},
        {0x01, 66, WID_GUILD_MEMBER},  {0x01, 200, WID_GUILD_SKILL},    {0x01, 10, WID_GUILD_INFO},
        {0x92, 66, WID_GUILD_INFO},    {0x92, 140, WID_GUILD_POSITION}, {0x92, 270, WID_GUILD_BANISH},
        {0x92, 330, WID_GUILD_NOTICE},
    };
    for (const Case& c : clicks) {
      if (c.mask != g_guildInfo.m_menuFlags) Play(reply::GuildRightsWord(c.mask));
      ASSERT_NE(GuildPage(), nullptr);
      GuildPage()->OnLBtnDown(c.x, 30);
      ASSERT_NE(GuildPage(), nullptr);
      EXPECT_EQ(GuildPage()->GetId(), c.page) << c.mask << ": " << c.x;
    }
    EXPECT_EQ(MenuMaskRequests(), 0);
    g_windowMgr.DeleteWindow(WID_GUILD_TABS);
  });
}

// Chat meant for the guild or the party: the send target, the mark that turns a member's line public, the
// packet that makes the player a member and the request his lines then go out as.
struct ChatGroup {
  int32_t chatTarget;  // also the group's row in the chat window's send-target drop-down
  const char* mark;
  std::vector<uint8_t> join, leave;
  const char* id;
};

ChatGroup GuildChat() {
  return {2, "$", reply::MyGuildInfo(77, 1, 0, 0), reply::GuildMemberLeft("Hero", ""), "017e"};
}
ChatGroup PartyChat() {
  return {1, "%", reply::PartyMemberList("Wayfarers", {{kPlayer, "Hero", "test.gat", 0, 0}}),
          reply::PartyMemberLeft(kPlayer, "Hero", 0), "0108"};
}

class GroupChatTest : public SocialWindowsTest {
 protected:
  void TearDown() override {
    g_session.m_chatTarget = 0;
    g_session.m_partyMembers.clear();
    g_guildInfo.m_guildId = 0;
    SocialWindowsTest::TearDown();
  }
  // A chat macro said to the group reaches it; with no group known it is not sent at all, never as public
  // chat, and the chat window says why.
  void MacroGoesToTheGroupOnly(const ChatGroup& group) {
    Stay([&] {
      const std::vector<std::string> savedMacros = g_session.m_chatMacros;
      g_session.m_chatMacros.assign(10, "");
      g_session.m_chatMacros[0] = "meet at the gate";
      const auto altOne = [] {
        g_windowMgr.SetModifiers(kModAlt);
        g_windowMgr.OnKeyDown('1', 0, 1);
        g_windowMgr.SetModifiers(0);
      };
      Drain();                                    // what the stay's start asked for
      g_session.m_chatTarget = group.chatTarget;  // the chat window's send target
      altOne();
      EXPECT_TRUE(Drain().empty());
      EXPECT_EQ(chat->lines, (std::vector<RecordedLine>{{MsgStr(191), 0x0000FF}}));
      Play(group.join);
      altOne();
      EXPECT_EQ(Request(), (Fields{{"id", group.id}, {"text", "Hero : meet at the gate"}}));
      Play(group.leave);
      altOne();
      EXPECT_TRUE(Drain().empty());
      // Said to everyone, the same macro is public chat.
      g_session.m_chatTarget = 0;
      altOne();
      EXPECT_EQ(Request(), (Fields{{"id", "00f3"}, {"text", "Hero : meet at the gate"}}));
      g_session.m_chatMacros = savedMacros;
    });
  }
  // A line typed into the chat window with the group chosen in its drop-down reaches the group; with no
  // group it is not sent at all, and the chat window says why.
  void TypedLineStaysWithoutTheGroup(const ChatGroup& group) {
    auto device = std::make_unique<plat::ScriptedMouse>();
    plat::ScriptedMouse* mouse = device.get();
    g_mouse.Init(std::move(device));
    const auto frame = [&](int x, int y, bool left) {
      mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), left, false, 0);
      g_mouse.Update();
      clock.Advance(16);
      g_windowMgr.ProcessInput();
    };
    Stay([&] {
      g_windowMgr.DeleteWindow(WID_CHAT);  // the real chat window in place of the recorder
      g_windowMgr.ProcessInput();
      g_windowMgr.SetScreenSize(640, 480);
      auto* chatWnd = dynamic_cast<UIChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
      ASSERT_NE(chatWnd, nullptr);
      // The send-target button opens the drop-down; a click on the group's row chooses it.
      chatWnd->SendMsg(nullptr, UM_COMMAND, UIChatWnd::kTarget, 0, 0, 0);
      UIWindow* holder = g_windowMgr.FindWindow(WID_DROP_DOWN);
      ASSERT_NE(holder, nullptr);
      int x = 20, y = group.chatTarget * 16 + 5;
      holder->GetAbsPos(x, y);
      frame(x, y, true);
      frame(x, y, false);
      ASSERT_EQ(g_session.m_chatTarget, group.chatTarget);
      const auto type = [&](const std::string& line) {
        chatWnd->GetInput()->SetText(line.c_str());
        g_windowMgr.SetFocus(chatWnd->GetInput());
        g_windowMgr.OnEnterKey();
      };
      const UITextList& shown = *chatWnd->GetList(0);
      Drain();  // what the stay's start asked for
      type("meet at the gate");
      EXPECT_TRUE(Drain().empty());
      ASSERT_FALSE(shown.m_rows.empty());
      EXPECT_EQ(shown.m_rows.back(), MsgStr(191));
      EXPECT_EQ(shown.m_colors.back(), 0x0000FFu);
      // The group's mark, which would turn a member's line public, sends nothing either.
      const size_t rows = shown.m_rows.size();
      type(std::string(group.mark) + "meet at the gate");
      EXPECT_TRUE(Drain().empty());
      EXPECT_EQ(shown.m_rows.size(), rows + 1);
      // Once in the group the same line reaches it.
      Play(group.join);
      type("meet at the gate");
      EXPECT_EQ(Request(), (Fields{{"id", group.id}, {"text", "Hero : meet at the gate"}}));
    });
    g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
  }
};

// Words the player marks for the party (a "%" line, a line sent with Ctrl held) never go out in public,
// whatever the send target: without a party they are kept back and the chat window says why. With the party
// as the target and no party, a guild line goes to the guild.
TEST_F(GroupChatTest, WordsMarkedForThePartyWithoutOneStayInTheChatWindowAndAGuildLineReachesTheGuild) {
  Stay([&] {
    g_windowMgr.DeleteWindow(WID_CHAT);  // the real chat window in place of the recorder
    g_windowMgr.ProcessInput();
    g_windowMgr.SetScreenSize(640, 480);
    auto* chatWnd = dynamic_cast<UIChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
    ASSERT_NE(chatWnd, nullptr);
    const UITextList& shown = *chatWnd->GetList(0);
    const auto type = [&](const std::string& line, int mods) {
      chatWnd->GetInput()->SetText(line.c_str());
      g_windowMgr.SetFocus(chatWnd->GetInput());
      g_windowMgr.SetModifiers(mods);
      g_windowMgr.OnEnterKey();
      g_windowMgr.SetModifiers(0);
    };
    Drain();  // what the stay's start asked for
    struct Case {
      const char* name;
      int32_t target;
      const char* line;
      int mods;
    } kept[] = {
        {"party mark, public target", 0, "%meet at the gate", 0},
        {"ctrl, public target", 0, "meet at the gate", kModCtrl},
        {"party mark, guild target without a guild", 2, "%meet at the gate", 0},
        {"party target", 1, "meet at the gate", 0},
    };
    for (const Case& c : kept) {
      g_session.m_chatTarget = c.target;
      const size_t rows = shown.m_rows.size();
      type(c.line, c.mods);
      EXPECT_TRUE(Drain().empty()) << c.name;
      ASSERT_EQ(shown.m_rows.size(), rows + 1) << c.name;
      EXPECT_EQ(shown.m_rows.back(), MsgStr(191)) << c.name;
      EXPECT_EQ(shown.m_colors.back(), 0x0000FFu) << c.name;
    }
    // In a guild, with the party as the target and no party: the guild line reaches the guild, a party
    // line is still kept back.
    Play(GuildChat().join);
    g_session.m_chatTarget = 1;
    type("$meet at the gate", 0);
    EXPECT_EQ(Request(), (Fields{{"id", "017e"}, {"text", "Hero : meet at the gate"}}));
    type("%meet at the gate", 0);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(shown.m_rows.back(), MsgStr(191));
    // Once in a party, the party line reaches it.
    g_session.m_chatTarget = 0;
    Play(PartyChat().join);
    type("%meet at the gate", 0);
    EXPECT_EQ(Request(), (Fields{{"id", "0108"}, {"text", "Hero : meet at the gate"}}));
  });
}

TEST_F(GroupChatTest, AGuildChatMacroGoesToTheGuildAndNeverOutInPublic) {
  MacroGoesToTheGroupOnly(GuildChat());
}
TEST_F(GroupChatTest, APartyChatMacroGoesToThePartyAndNeverOutInPublic) {
  MacroGoesToTheGroupOnly(PartyChat());
}
TEST_F(GroupChatTest, ALineTypedForTheGuildWithoutAGuildStaysInTheChatWindow) {
  TypedLineStaysWithoutTheGroup(GuildChat());
}
TEST_F(GroupChatTest, ALineTypedForThePartyWithoutAPartyStaysInTheChatWindow) {
  TypedLineStaysWithoutTheGroup(PartyChat());
}

}  // namespace
