// The guild window through the window manager: the tab strip and its mask, the shared place, the
// information page's requests, relation rows and menu, the emblem upload's limits, and the reason dialogs.
#include "../DialogWndFixture.h"
#include "app/ClientInfo.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "platform/Inflate.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/guild/UIGuildInfoWnd.h"
#include "ui/windows/guild/UIGuildListPages.h"
#include "ui/windows/guild/UIGuildMemberWnd.h"
#include "ui/windows/guild/UIGuildNoticeWnd.h"
#include "ui/windows/guild/UIGuildPositionWnd.h"
#include "ui/windows/guild/UIGuildSkillWnd.h"
#include "ui/windows/social/UIGuildReasonWnd.h"

#include <algorithm>

namespace {

constexpr uint32_t kEdit = 0x20A0E0;

class UIGuildWndTest : public DialogWndTest {
 protected:
  void SetUp() override {
    DialogWndTest::SetUp();
    for (const char* tail : {"", "_a", "_b"})
      for (const char* stem : {"btn_edit", "btn_send"})
        Picture(std::string("유저인터페이스/") + stem + tail + ".bmp", 30, 16, kEdit);
    Picture("유저인터페이스/basic_interface/grp_online.bmp", 12, 12, 0x20C020);
    for (const char* tail : {"a", "b", "c"})
      Picture(std::string("유저인터페이스/basic_interface/skill_up_") + tail + ".bmp", 26, 13, 0x40C0C0);
    for (const char* tail : {"", "_a", "_b"})
      for (const char* stem : {"btn_use", "btn_close"})
        Picture(std::string("유저인터페이스/") + stem + tail + ".bmp", 42, 20, 0xC0C040);
    // The list pages' scroll bars.
    for (const char* part : {"up", "mid", "down", "bar_up", "bar_mid", "bar_down"})
      Picture(std::string("유저인터페이스/scroll0") + part + ".bmp", 13, 13, 0x707070);
    Picture("유저인터페이스/checkbox_1.bmp", 12, 12, 0x20E020);
    Picture("유저인터페이스/checkbox_0.bmp", 12, 12, 0xE02020);
    g_guildInfo.Reset();
    g_guildInfo.m_guildId = 77;
    g_guildInfo.m_name = "Lanterns";
    g_guildInfo.m_masterName = "Hero";
    g_guildInfo.m_isMaster = 1;
    g_session.SetCharName("Hero");
  }
  void TearDown() override {
    g_guildInfo.Reset();
    DialogWndTest::TearDown();
  }
  static void Relations(int allies, int hostiles) {
    g_guildInfo.m_relations.clear();
    for (int i = 0; i < allies; ++i)
      g_guildInfo.m_relations.push_back({7100 + i, 0, "Ally" + std::to_string(i)});
    for (int i = 0; i < hostiles; ++i)
      g_guildInfo.m_relations.push_back({7200 + i, 1, "Foe" + std::to_string(i)});
  }
  UIGuildInfoWnd* Info() { return dynamic_cast<UIGuildInfoWnd*>(g_windowMgr.FindWindow(WID_GUILD_INFO)); }
  // The open guild page's id, 0 for none.
  static int OpenPage() {
    for (int id = WID_GUILD_INFO; id <= WID_GUILD_RELATION; ++id)
      if (g_windowMgr.FindWindow(id)) return id;
    return 0;
  }
  void RightAt(UIWindow* w, int x, int y) {
    Frame(w->GetX() + x, w->GetY() + y, false, true);
    Frame(w->GetX() + x, w->GetY() + y, false, false);
  }
  // A click on a page that may replace it: the point is taken before the page can go.
  void ClickPage(UIWindow* w, int x, int y) {
    const int sx = w->GetX() + x, sy = w->GetY() + y;
    Click(sx, sy);
    Frame(sx, sy);
  }
  void EmblemFile(const std::string& name, const std::string& bytes) { m_dir.Write("emblem/" + name, bytes); }
};

// Before the server's menu mask came every tab on the strip opens (the mask itself: the zone packet tests).
TEST_F(UIGuildWndTest, TheTabStripOpensTheTabUnderAPress) {
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  UIWindow* w = g_windowMgr.FindWindow(WID_GUILD_INFO);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetX(), 0);
  EXPECT_EQ(w->GetY(), 34);
  struct Case {
    int x, y, page;  // the page open afterwards
  } cases[] = {{65, 30, WID_GUILD_INFO},      {396, 30, WID_GUILD_INFO},  {66, 42, WID_GUILD_INFO},
               {200, 17, WID_GUILD_SKILL},    {66, 41, WID_GUILD_MEMBER}, {390, 30, WID_GUILD_NOTICE},
               {140, 30, WID_GUILD_POSITION}, {300, 30, WID_GUILD_BANISH}};
  for (const Case& c : cases) {
    if (OpenPage() != WID_GUILD_INFO) {
      g_windowMgr.DeleteWindow(WID_GUILD_TABS);
      g_windowMgr.MakeWindow(WID_GUILD_INFO);
    }
    ClickPage(Info(), c.x, c.y);
    EXPECT_EQ(OpenPage(), c.page) << c.x << "," << c.y;
  }
  // Closing remembers the page and the place; the window reopens there.
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);
  g_windowMgr.MakeWindow(WID_GUILD_INFO);
  Info()->Move(120, 40);
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);
  EXPECT_EQ(OpenPage(), 0);
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_GUILD)->curTab, 0);
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  ASSERT_NE(Info(), nullptr);
  EXPECT_EQ(Info()->GetX(), 120);
  // A record that no longer fits is reset to the information page at (0, 34).
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);
  g_windowMgr.GetWndInfo(WI_GUILD)->w = 401;
  g_windowMgr.GetWndInfo(WI_GUILD)->curTab = 3;
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  ASSERT_NE(Info(), nullptr);
  EXPECT_EQ(Info()->GetX(), 0);
}

TEST_F(UIGuildWndTest, TheInformationPageAsksForItsDataAndShowsTheMasterTheEditButton) {
  const Sent sent = InMode([&](RecordingMode&) { g_windowMgr.MakeWindow(WID_GUILD_TABS); });
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_014D).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_INFO), (Sent{{MM_REQ_GUILD_INFO, 0, 0, 0}, {MM_REQ_GUILD_INFO, 1, 0, 0}}));
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_0151), (Sent{{MM_REQ_GUILD_0151, 77, 0, 0}}));
  UIGuildInfoWnd* w = Info();
  ASSERT_NE(w, nullptr);
  Draw(w);
  EXPECT_GT(Count(w, kEdit, 300, 60, 400, 90), 400);
  // A member who is not the master sees no edit button.
  g_guildInfo.m_isMaster = 0;
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  Draw(w);
  EXPECT_EQ(Count(w, kEdit, 0, 0, 400, 317), 0);
}

TEST_F(UIGuildWndTest, RelationRowsTakeRightClicksAndTheMasterRemovesOne) {
  Relations(4, 1);
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  UIGuildInfoWnd* w = Info();
  ASSERT_NE(w, nullptr);
  struct Case {
    int y, ally;
  } cases[] = {{157, -1}, {158, 0}, {180, 1}, {204, 2}};
  for (const Case& c : cases) {
    RightAt(w, 210, c.y);
    EXPECT_EQ(w->GetSelectedAlly(), c.ally) << c.y;
  }
  // The third row's menu removes the third allied guild (only three rows are shown of four).
  ASSERT_EQ(w->GetMenuEntries().size(), 1u);
  Sent sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0); });
  EXPECT_EQ(Of(sent, MM_REQ_0183), (Sent{{MM_REQ_0183, 7102, 0, 0}}));
  RightAt(w, 210, 233);
  EXPECT_EQ(w->GetSelectedHostile(), 0);
  EXPECT_EQ(w->GetSelectedAlly(), -1);
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0); });
  EXPECT_EQ(Of(sent, MM_REQ_0183), (Sent{{MM_REQ_0183, 7200, 1, 0}}));
  // Below the only hostile row: the selection clears and no menu opens; a member gets no menu at all.
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  RightAt(w, 210, 250);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  g_guildInfo.m_isMaster = 0;
  RightAt(w, 210, 160);
  EXPECT_TRUE(w->GetMenuEntries().empty());
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
}

TEST_F(UIGuildWndTest, OnlyASmall24By24PictureIsUploaded) {
  const std::string good = imgtest::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3070B0));
  EmblemFile("good.bmp", good);
  EmblemFile("wide.bmp", imgtest::Bmp24(32, 32, std::vector<uint32_t>(32 * 32, 0x3070B0)));
  EmblemFile("tall.bmp", imgtest::Bmp24(24, 25, std::vector<uint32_t>(24 * 25, 0x3070B0)));
  EmblemFile("text.bmp", "not a picture at all");
  // Far past the limit: refused before it is read or decoded.
  EmblemFile("huge.bmp", good + std::string(UIGuildInfoWnd::kMaxEmblemFile, '\0'));
  EmblemFile("notes.txt", "skipped by the pattern");
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  UIGuildInfoWnd* w = Info();
  ASSERT_NE(w, nullptr);
  Press(w, UIGuildInfoWnd::kEditButton);
  ASSERT_EQ(w->GetEmblemFiles().size(), 5u);
  UIWindow* list = g_windowMgr.FindWindow(WID_DROP_DOWN);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetHeight(), 80);
  auto row = [&](const char* name) {
    const auto& files = w->GetEmblemFiles();
    return static_cast<int>(std::find(files.begin(), files.end(), name) - files.begin());
  };
  for (const char* refused : {"wide.bmp", "tall.bmp", "text.bmp", "huge.bmp"}) {
    const Sent sent =
        InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, row(refused), 0, 0, 0); });
    EXPECT_TRUE(Of(sent, MM_REQ_GUILD_0153).empty()) << refused;
    EXPECT_TRUE(Of(sent, MM_REQ_GUILD_0151).empty()) << refused;
  }
  std::vector<uint8_t> upload;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] == MM_REQ_GUILD_0153)
      upload.assign(reinterpret_cast<const uint8_t*>(m[1]), reinterpret_cast<const uint8_t*>(m[1]) + m[2]);
  };
  const Sent sent =
      InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, row("good.bmp"), 0, 0, 0); });
  ASSERT_EQ(Of(sent, MM_REQ_GUILD_0153).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_0153)[0][3], 77);
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_0151), (Sent{{MM_REQ_GUILD_0151, 77, 0, 0}}));
  // The upload is the whole file, compressed.
  std::vector<uint8_t> back(good.size());
  ASSERT_TRUE(plat::InflateExact(upload.data(), upload.size(), back.data(), back.size()));
  EXPECT_EQ(std::string(back.begin(), back.end()), good);
  // Twelve files and more: the list stops growing at 160 pixels.
  for (int i = 0; i < 8; ++i) EmblemFile("more" + std::to_string(i) + ".bmp", good);
  Press(w, UIGuildInfoWnd::kEditButton);
  ASSERT_NE(g_windowMgr.FindWindow(WID_DROP_DOWN), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DROP_DOWN)->GetHeight(), 160);
}

TEST_F(UIGuildWndTest, TheReasonDialogsSendTheTypedReason) {
  WatchText(MM_REQ_GUILD_0159, 1);
  auto* leave = Open<UIGuildLeaveReasonWnd>(WID_GUILD_LEAVE_REASON);
  ASSERT_NE(leave, nullptr);
  InMode([&](RecordingMode&) {
    Type("moving on");
    Key(plat::VK_RETURN);
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"moving on"}));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_GUILD_LEAVE_REASON), nullptr);
  // A reason is at most 39 bytes.
  leave = Open<UIGuildLeaveReasonWnd>(WID_GUILD_LEAVE_REASON);
  Type(std::string(50, 'r'));
  EXPECT_EQ(leave->GetEdit()->GetText(), std::string(39, 'r'));
  g_windowMgr.DeleteWindow(WID_GUILD_LEAVE_REASON);

  GuildMemberRef member;
  std::string reason;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] != MM_REQ_GUILD_015B) return;
    member = *reinterpret_cast<const GuildMemberRef*>(m[1]);
    reason = Text(m[2]);
  };
  auto* expel = Open<UIGuildExpelReasonWnd>(WID_GUILD_EXPEL_REASON);
  ASSERT_NE(expel, nullptr);
  const int32_t ids[3] = {77, 2000101, 150101};
  expel->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(ids), 0, 0, 0);
  InMode([&](RecordingMode&) { Press(expel, ID_OK); });
  EXPECT_EQ(member.guildId, 77);
  EXPECT_EQ(member.aid, 2000101u);
  EXPECT_EQ(member.gid, 150101u);
  EXPECT_EQ(reason, "");
  EXPECT_EQ(g_windowMgr.FindWindow(WID_GUILD_EXPEL_REASON), nullptr);
}

TEST_F(UIGuildWndTest, TheExpulsionListScrollsAndPicksRows) {
  for (int i = 0; i < 14; ++i) g_guildInfo.m_bans.push_back({"Exile" + std::to_string(i), "acct", "reason"});
  const Sent sent = InMode([&](RecordingMode&) { g_windowMgr.MakeWindow(WID_GUILD_BANISH); });
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_INFO), (Sent{{MM_REQ_GUILD_INFO, 4, 0, 0}}));
  auto* w = dynamic_cast<UIGuildBanishWnd*>(g_windowMgr.FindWindow(WID_GUILD_BANISH));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetSelected(), 0);
  EXPECT_TRUE(w->CanScroll());
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 3);
  w->OnWheel(120);
  EXPECT_EQ(w->GetScrollPos(), 0);
  w->OnWheel(-120);
  EXPECT_EQ(w->GetScrollPos(), 3);
  struct Case {
    int x, y, selected;
  } cases[] = {{4, 70, 3}, {3, 70, -1}, {50, 90, 4}, {50, 64, -1}};
  for (const Case& c : cases) {
    ClickPage(w, c.x, c.y);
    EXPECT_EQ(w->GetSelected(), c.selected) << c.x << "," << c.y;
  }
  // The rows' names show through their labels.
  Draw(w);
  int shown = 0;
  for (UIWindow* child : w->GetChildren())
    if (auto* label = dynamic_cast<UIStaticText*>(child); label && label->GetX() == 8)
      shown += label->GetFullText().rfind("Exile", 0) == 0 ? 1 : 0;
  EXPECT_EQ(shown, 11);
}

TEST_F(UIGuildWndTest, TheMasterSendsTheNoticeAfterTouchingTitleAndText) {
  g_guildInfo.m_noticeSubject = "Old";
  g_guildInfo.m_notice = "Old text";
  g_windowMgr.MakeWindow(WID_GUILD_NOTICE);
  auto* w = dynamic_cast<UIGuildNoticeWnd*>(g_windowMgr.FindWindow(WID_GUILD_NOTICE));
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->GetTitleEdit()->GetText(), "Old");
  EXPECT_FALSE(w->IsSendShown());
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kTitleEdit, 0, 0, 0);
  EXPECT_FALSE(w->IsSendShown());
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kTextEdit, 0, 0, 0);
  EXPECT_TRUE(w->IsSendShown());
  w->GetTitleEdit()->SetText("Meeting");
  w->GetTextEdit(1)->SetText("at dusk");
  std::vector<std::string> sentTexts;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] == MM_REQ_016E) sentTexts = {std::to_string(m[1]), Text(m[2]), Text(m[3])};
  };
  InMode([&](RecordingMode&) { Press(w, UIGuildNoticeWnd::kSend); });
  EXPECT_EQ(sentTexts, (std::vector<std::string>{"77", "Meeting", "Old text at dusk "}));
  EXPECT_FALSE(w->IsSendShown());
  // A member never sees the button.
  g_guildInfo.m_isMaster = 0;
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kTitleEdit, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kTextEdit, 0, 0, 0);
  EXPECT_FALSE(w->IsSendShown());
}

// The master's page opens typing into the title; a member only reads the notice: no box takes the keyboard,
// not even when clicked, and typing changes nothing shown.
TEST_F(UIGuildWndTest, OnlyTheMasterTypesIntoTheNotice) {
  g_guildInfo.m_noticeSubject = "Old";
  g_guildInfo.m_notice = "Old text";
  for (int master : {1, 0}) {
    g_guildInfo.m_isMaster = master;
    g_windowMgr.MakeWindow(WID_GUILD_NOTICE);
    auto* w = dynamic_cast<UIGuildNoticeWnd*>(g_windowMgr.FindWindow(WID_GUILD_NOTICE));
    ASSERT_NE(w, nullptr);
    Type("New");
    clock.Advance(1000);  // no double click with the last round's
    ClickAt(w, 60, 110);  // the first text line
    Type("!");
    if (master) {
      EXPECT_STREQ(w->GetTitleEdit()->GetText(), "New");
      EXPECT_EQ(g_windowMgr.GetFocus(), w->GetTextEdit(0));
    } else {
      EXPECT_STREQ(w->GetTitleEdit()->GetText(), "Old");
      EXPECT_STREQ(w->GetTextEdit(0)->GetText(), "Old text");
      EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    }
    g_windowMgr.DeleteWindow(WID_GUILD_NOTICE);
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIGuildWndTest, AltGTogglesTheGuildWindowOnlyInAGuild) {
  auto* basic = new UIWindow();
  basic->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_BASIC_INFO, basic);
  g_windowMgr.SetModifiers(kModAlt);
  g_windowMgr.OnKeyDown('G', 0, 1);
  EXPECT_EQ(OpenPage(), WID_GUILD_INFO);
  g_windowMgr.OnKeyDown('G', 0, 1);
  EXPECT_EQ(OpenPage(), 0);
  g_guildInfo.m_guildId = 0;
  g_windowMgr.OnKeyDown('G', 0, 1);
  EXPECT_EQ(OpenPage(), 0);
  g_windowMgr.SetModifiers(0);
}

TEST_F(UIGuildWndTest, TheSkillPageListsLearnedOrRaisableSkillsAndRaisesThemForTheMaster) {
  g_session.m_guildSkills.clear();
  for (int i = 0; i < 10; ++i) {
    SkillInfo s;
    s.m_isValid = 1;
    s.m_skillId = 10000 + i;
    s.m_level = i == 9 ? 0 : 1;
    s.m_upgradable = i == 9 ? 0 : 1;  // the last is neither learned nor raisable
    s.m_targetKind = i == 0 ? 0 : 4;
    s.m_spCost = 10;
    g_session.m_guildSkills.push_back(s);
  }
  g_session.m_guildSkillPoints = 2;
  const Sent asked = InMode([&](RecordingMode&) { g_windowMgr.MakeWindow(WID_GUILD_SKILL); });
  EXPECT_EQ(Of(asked, MM_REQ_GUILD_INFO), (Sent{{MM_REQ_GUILD_INFO, 3, 0, 0}}));
  auto* w = dynamic_cast<UIGuildSkillWnd*>(g_windowMgr.FindWindow(WID_GUILD_SKILL));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetSkills().size(), 9u);
  EXPECT_TRUE(w->IsSkillUpShown(0));
  // Nine skills in seven rows: the wheel stops at 2.
  w->OnWheel(-120);
  EXPECT_EQ(w->GetScrollPos(), 2);
  w->SendMsg(nullptr, UM_SCROLL, -2, 0, 0, 0);
  // The row edges (a press on the strip above would also change the page).
  struct Case {
    int x, y, row;
  } cases[] = {{50, 40, -1}, {50, 41, 0}, {39, 80, -1}, {50, 80, 1}, {50, 265, -1}};
  for (const Case& c : cases) EXPECT_EQ(w->HitTestRow(c.x, c.y), c.row) << c.x << "," << c.y;
  ClickPage(w, 50, 80);
  EXPECT_EQ(w->GetSelected(), 1);
  Sent sent = InMode([&](RecordingMode&) { Press(w, UIGuildSkillWnd::kFirstSkillUp + 1); });
  EXPECT_EQ(Of(sent, MM_REQ_SKILL_UP), (Sent{{MM_REQ_SKILL_UP, 10001, 0, 0}}));
  sent = InMode([&](RecordingMode&) { Press(w, UIGuildSkillWnd::kUse); });
  ASSERT_EQ(Of(sent, MM_SKILL_FROM_SLOT).size(), 1u);
  // Without points, or for a member, no raise button shows.
  g_session.m_guildSkillPoints = 0;
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_FALSE(w->IsSkillUpShown(0));
  g_session.m_guildSkillPoints = 2;
  g_guildInfo.m_isMaster = 0;
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_FALSE(w->IsSkillUpShown(0));
  g_session.m_guildSkills.clear();
  g_session.m_guildSkillPoints = 0;
}

// Members of the guild "Lanterns": the player "Hero" (the master) first, then n - 1 others.
void Members(int n, int online = 0) {
  g_guildInfo.m_members.clear();
  for (int i = 0; i < n; ++i) {
    GuildMemberInfo m;
    m.m_aid = 2000100 + i;
    m.m_gid = 150100 + i;
    m.m_name = i == 0 ? "Hero" : "Member" + std::to_string(i);
    m.m_positionId = i == 0 ? 0 : 5;
    m.m_positionTitle = i == 0 ? "Master" : "Recruit";
    m.m_level = 10 + i;
    m.m_online = i < online ? 1 : 0;
    g_guildInfo.m_members.push_back(m);
  }
  g_guildInfo.m_positionTitles = {{0, "Master"}, {1, "Officer"}, {2, "Scout"},
                                  {3, "Guard"},  {4, "Cook"},    {5, "Recruit"}};
}

UIGuildMemberWnd* MemberPage() {
  return dynamic_cast<UIGuildMemberWnd*>(g_windowMgr.FindWindow(WID_GUILD_MEMBER));
}

TEST_F(UIGuildWndTest, TheMemberPageScrollsTwelveMembersAndPicksRowsByTheirBands) {
  Members(12);
  const Sent sent = InMode([&](RecordingMode&) { g_windowMgr.MakeWindow(WID_GUILD_MEMBER); });
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_INFO), (Sent{{MM_REQ_GUILD_INFO, 1, 0, 0}}));
  UIGuildMemberWnd* w = MemberPage();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetSelected(), 10);
  EXPECT_TRUE(w->CanScroll());
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 4);
  w->OnWheel(-120);
  EXPECT_EQ(w->GetScrollPos(), 7);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 0);
  w->OnWheel(120);
  EXPECT_EQ(w->GetScrollPos(), 4);
  w->SendMsg(nullptr, UM_SCROLL, -4, 0, 0, 0);
  struct Case {
    int x, y, index;
  } cases[] = {{50, 80, -1}, {50, 81, 0}, {50, 255, 4},  {50, 256, -1},
               {3, 100, -1}, {4, 100, 0}, {386, 100, 0}, {387, 100, -1}};
  for (const Case& c : cases) EXPECT_EQ(w->HitTestRow(c.x, c.y), c.index) << c.x << "," << c.y;
  // Five members or fewer never scroll.
  Members(5);
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_FALSE(w->CanScroll());
  w->OnWheel(-120);
  EXPECT_EQ(w->GetScrollPos(), 0);
  EXPECT_EQ(w->HitTestRow(50, 255), 4);
}

TEST_F(UIGuildWndTest, TheMemberPageShowsOnlineRowsAndTheSelectionInTheirColours) {
  Members(4, 2);
  g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
  UIGuildMemberWnd* w = MemberPage();
  ASSERT_NE(w, nullptr);
  ClickPage(w, 200, 120);  // the second row
  EXPECT_EQ(w->GetSelected(), 1);
  Draw(w);
  const uint32_t online = 0xE2FFE4;
  // Row 0 (online) in the light green, row 1 (online, selected) in the selection's chip, rows 2 and 3 not.
  EXPECT_GT(Count(w, online, 200, 81, 380, 115), 1000);
  EXPECT_EQ(Count(w, online, 200, 116, 380, 150), 0);
  EXPECT_GT(Count(w, dialogart::kChipSelected, 200, 116, 380, 150), 1000);
  EXPECT_EQ(Count(w, online, 5, 151, 380, 220), 0);
  EXPECT_EQ(Count(w, dialogart::kChipSelected, 5, 151, 380, 220), 0);
  // The master's five position buttons sit at the shown rows only.
  EXPECT_GT(Count(w, dialogart::kTxtBox, 142, 81, 155, 94), 100);
  EXPECT_GT(Count(w, dialogart::kTxtBox, 142, 186, 155, 199), 100);
  EXPECT_EQ(Count(w, dialogart::kTxtBox, 142, 221, 155, 234), 0);
  // The labels carry the rows' names and titles.
  std::vector<std::string> names;
  for (UIWindow* child : w->GetChildren())
    if (auto* label = dynamic_cast<UIStaticText*>(child); label && label->GetX() == 44)
      names.push_back(label->GetFullText());
  EXPECT_EQ(names, (std::vector<std::string>{"Hero", "Member1", "Member2", "Member3"}));
}

TEST_F(UIGuildWndTest, TheMasterChangesPositionsAndOkSendsOneChangePerMember) {
  Members(8);
  g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
  UIGuildMemberWnd* w = MemberPage();
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_SCROLL, 2, 0, 0, 0);
  Draw(w);
  // The third shown row's button opens the list of the six titles at that row.
  w->SendMsg(w->GetPositionButton(2), UM_COMMAND, UIGuildMemberWnd::kPositionButton, 0, 0, 0);
  EXPECT_EQ(w->GetSelected(), 4);
  UIWindow* list = g_windowMgr.FindWindow(WID_DROP_DOWN);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetWidth(), 150);
  EXPECT_EQ(list->GetHeight(), 80);
  EXPECT_EQ(list->GetY(), w->GetY() + 100 + 70 + 1);
  EXPECT_LT(w->GetOkButton()->GetX(), 0);
  for (int p : {3, 3, 4}) w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, p, 0, 0, 0);
  // The master's position is never given here, nor is the master's own taken.
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_SCROLL, -2, 0, 0, 0);
  w->SendMsg(w->GetPositionButton(0), UM_COMMAND, UIGuildMemberWnd::kPositionButton, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 2, 0, 0, 0);
  ASSERT_EQ(w->GetPendingPositions().size(), 1u);
  EXPECT_EQ(w->GetOkButton()->GetX(), 400 - 61);
  EXPECT_EQ(w->GetOkButton()->GetY(), 317 - 23);
  GuildMemberInfo m;
  ASSERT_TRUE(w->GetMemberAt(4, m));
  EXPECT_EQ(m.m_positionTitle, "Cook");
  std::vector<GuildMemberPositionEdit> edits;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& msg) {
    if (msg[0] == MM_REQ_GUILD_POSITIONS)
      for (const auto& [gid, edit] : g_guildInfo.m_pendingMemberPositions) edits.push_back(edit);
  };
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_POSITIONS).size(), 1u);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].m_aid, 2000104u);
  EXPECT_EQ(edits[0].m_gid, 150104u);
  EXPECT_EQ(edits[0].m_positionId, 4);
  EXPECT_TRUE(w->GetPendingPositions().empty());
  // A refresh drops unsent changes and shows the guild record's positions again.
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 1, 0, 0, 0);
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_TRUE(w->GetPendingPositions().empty());
  EXPECT_LT(w->GetOkButton()->GetX(), 0);
  ASSERT_TRUE(w->GetMemberAt(4, m));
  EXPECT_EQ(m.m_positionTitle, "Recruit");
}

TEST_F(UIGuildWndTest, TheMemberMenuOffersWhatThePlayerMayDoToTheMember) {
  Members(4, 3);
  g_session.m_charId = 150100;
  g_session.m_accountId = 2000100;
  g_session.m_isPartyLeader = 1;
  g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
  UIGuildMemberWnd* w = MemberPage();
  ASSERT_NE(w, nullptr);
  auto kinds = [&](int y) {
    RightAt(w, 60, y);
    std::vector<int> out;
    for (const GuildMenuEntry& e : w->GetMenuEntries()) out.push_back(e.kind);
    return out;
  };
  using V = std::vector<int>;
  // The master himself: information only; an online member: information, expel and the party invitation;
  // an offline one no invitation; outside the rows nothing at all.
  EXPECT_EQ(kinds(90), (V{UIGuildMemberWnd::kMenuInfo}));
  EXPECT_EQ(kinds(125),
            (V{UIGuildMemberWnd::kMenuInfo, UIGuildMemberWnd::kMenuExpel, UIGuildMemberWnd::kMenuInvite}));
  EXPECT_EQ(kinds(195), (V{UIGuildMemberWnd::kMenuInfo, UIGuildMemberWnd::kMenuExpel}));
  EXPECT_EQ(kinds(60), V{});
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  // The second member's entries send their requests.
  RightAt(w, 60, 125);
  ASSERT_EQ(w->GetMenuEntries().size(), 3u);
  EXPECT_EQ(w->GetMenuEntries()[2].text, plat::Cp949("Member1 파티 가입요청"))
      << "the invitation names the member";
  WatchText(MM_REQ_PARTY_INVITE, 1);
  Sent sent = InMode([&](RecordingMode&) {
    w->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_MENU_SELECTED, 2, 0, 0, 0);
  });
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_0157), (Sent{{MM_REQ_GUILD_0157, 2000101, 0, 0}}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Member1"}));
  w->SendMsg(nullptr, UM_MENU_SELECTED, 1, 0, 0, 0);
  ASSERT_NE(g_windowMgr.FindWindow(WID_GUILD_EXPEL_REASON), nullptr);
  g_windowMgr.DeleteWindow(WID_GUILD_EXPEL_REASON);
  // A member who is not the master may leave, and sees no expel entry without the right.
  g_guildInfo.m_isMaster = 0;
  g_guildInfo.m_masterName = "Member3";
  EXPECT_EQ(kinds(90), (V{UIGuildMemberWnd::kMenuInfo, UIGuildMemberWnd::kMenuLeave}));
  w->SendMsg(nullptr, UM_MENU_SELECTED, 1, 0, 0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_GUILD_LEAVE_REASON), nullptr);
  g_session.m_isPartyLeader = 0;
  EXPECT_EQ(kinds(125), (V{UIGuildMemberWnd::kMenuInfo}));
  g_guildInfo.m_canExpel = 1;
  EXPECT_EQ(kinds(125), (V{UIGuildMemberWnd::kMenuInfo, UIGuildMemberWnd::kMenuExpel}));
  EXPECT_EQ(kinds(200), (V{UIGuildMemberWnd::kMenuInfo}));  // the master cannot be expelled
  g_session.m_charId = 0;
  g_session.m_accountId = 0;
}

// A name too long for its column shows whole in a tip while the pointer rests on it; the member's menu opens
// beside the pointer, over the name, and the tip stays off it while it is open.
TEST_F(UIGuildWndTest, AMembersNameTipStaysOffHisMenu) {
  Members(2);
  std::next(g_guildInfo.m_members.begin())->m_name = "Member1 of the Lanterns";
  InMode([&](RecordingMode& mode) {
    g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
    UIGuildMemberWnd* w = MemberPage();
    ASSERT_NE(w, nullptr);
    Draw(w);  // the rows' labels take their places
    const int x = w->GetX() + 60, y = w->GetY() + 125;
    Frame(x, y);
    Frame(x, y);
    ASSERT_NE(mode.GetHelpBalloon(), nullptr) << "the tip of the cut name";
    RightAt(w, 60, 125);
    ASSERT_NE(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
    Frame(x, y);
    Frame(x, y);
    EXPECT_EQ(mode.GetHelpBalloon(), nullptr);
    g_windowMgr.DeleteWindow(WID_POPUP_MENU);
    Frame(x, y);
    Frame(x, y);
    EXPECT_NE(mode.GetHelpBalloon(), nullptr) << "back once the menu is gone";
  });
}

TEST_F(UIGuildWndTest, SomeServicesNameTheJobsByTheMembersSex) {
  const std::vector<const char*> saved = g_session.m_jobDisplayNames;
  std::vector<std::string> names;
  for (int job = 0; job <= 23; ++job) names.push_back("Job" + std::to_string(job));
  g_session.m_jobDisplayNames.clear();
  for (const std::string& name : names) g_session.m_jobDisplayNames.push_back(name.c_str());
  const int service = g_serviceType;
  struct Case {
    int service, job, sex;
    std::string text;
  } cases[] = {{12, 7, 0, "Todepa"}, {12, 14, 0, "Kirisono_W"}, {12, 14, 1, "Kirisono"}, {5, 19, 0, "Job19"},
               {6, 20, 0, "Enserb"}, {0, 7, 0, "Job7"},         {12, 22, 1, "Job22"}};
  for (const Case& c : cases) {
    g_serviceType = c.service;
    EXPECT_EQ(UIGuildMemberWnd::JobText(c.job, c.sex), c.text) << c.service << " " << c.job;
  }
  g_serviceType = service;
  g_session.m_jobDisplayNames = saved;
}

UIGuildPositionWnd* PositionPage() {
  return dynamic_cast<UIGuildPositionWnd*>(g_windowMgr.FindWindow(WID_GUILD_POSITION));
}

void Positions(int n) {
  g_guildInfo.m_positions.clear();
  for (int i = 0; i < n; ++i)
    g_guildInfo.m_positions.push_back({i + 1, i, "Rank" + std::to_string(i), i == 0 ? 1 : 0, 0, 2 * i});
}

TEST_F(UIGuildWndTest, ThePositionPageScrollsAndCollectsTheMastersChanges) {
  Positions(13);
  const Sent asked = InMode([&](RecordingMode&) { g_windowMgr.MakeWindow(WID_GUILD_POSITION); });
  EXPECT_EQ(Of(asked, MM_REQ_GUILD_INFO), (Sent{{MM_REQ_GUILD_INFO, 2, 0, 0}}));
  UIGuildPositionWnd* w = PositionPage();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 2);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEUP, 0, 0, 0, 0), -2);
  struct Case {
    int x, y, index;
  } cases[] = {{50, 64, -1}, {50, 65, 0}, {50, 273, 10}, {50, 274, -1}, {3, 70, -1}, {386, 70, 0}};
  for (const Case& c : cases) EXPECT_EQ(w->HitTestRow(c.x, c.y), c.index) << c.x << "," << c.y;
  Draw(w);
  EXPECT_STREQ(w->GetTitleEdit(1)->GetText(), "Rank1");
  EXPECT_EQ(w->GetInviteBox(0)->GetState(), 1);
  EXPECT_EQ(w->GetInviteBox(0)->GetY(), 65 + 3);
  // Ticking and unticking the same box leaves one record with the right back at 0.
  ClickAt(w, w->GetPunishBox(1)->GetX() + 5, w->GetPunishBox(1)->GetY() + 5);
  ASSERT_EQ(w->GetPendingInfos().size(), 1u);
  EXPECT_EQ(w->GetPendingInfos().at(1).m_canExpel, 1);
  w->GetPunishBox(1)->OnLBtnDown(5, 5);  // a second press at once would be a double click
  ASSERT_EQ(w->GetPendingInfos().size(), 1u);
  EXPECT_EQ(w->GetPendingInfos().at(1).m_canExpel, 0);
  EXPECT_EQ(w->GetOkButton()->GetX(), 400 - 61);
  // A title typed and then a click on another row: the title goes to its own row's position.
  ClickAt(w, w->GetTitleEdit(2)->GetX() + 5, w->GetTitleEdit(2)->GetY() + 5);
  Type("Herald");
  ClickPage(w, 30, 65 + 19 * 5 + 5);
  EXPECT_EQ(w->GetSelected(), 5);
  ASSERT_EQ(w->GetPendingInfos().count(2), 1u);
  EXPECT_EQ(w->GetPendingInfos().at(2).m_title, "Herald");
  // The percentage keeps its leading digits.
  w->GetTaxEdit(3)->SetText("7x");
  w->SendMsg(w->GetTaxEdit(3), UM_COMMAND, UIGuildPositionWnd::kTaxEdit, 0, 0, 0);
  EXPECT_EQ(w->GetPendingInfos().at(3).m_tax, 7);
  std::map<int32_t, GuildPositionInfo> sentInfos;
  RecordingMode::s_watch = [&](const std::array<intptr_t, 4>& m) {
    if (m[0] == MM_REQ_GUILD_POSITION_INFO) sentInfos = g_guildInfo.m_pendingPositions;
  };
  // A title still being typed when OK is pressed goes out with the rest.
  ClickAt(w, w->GetTitleEdit(4)->GetX() + 5, w->GetTitleEdit(4)->GetY() + 5);
  Type("Bard");
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_EQ(Of(sent, MM_REQ_GUILD_POSITION_INFO).size(), 1u);
  ASSERT_EQ(sentInfos.size(), 4u);
  EXPECT_EQ(sentInfos.at(4).m_title, "Bard");
  EXPECT_EQ(sentInfos.at(1).m_index, 2);
  EXPECT_EQ(sentInfos.at(1).m_canExpel, 0);
  EXPECT_EQ(sentInfos.at(3).m_tax, 7);
  EXPECT_EQ(sentInfos.at(3).m_title, "Rank3");
  EXPECT_TRUE(w->GetPendingInfos().empty());
  EXPECT_LT(w->GetOkButton()->GetX(), 0);
}

TEST_F(UIGuildWndTest, AMemberSeesThePositionsReadOnly) {
  g_guildInfo.m_isMaster = 0;
  Positions(3);
  g_windowMgr.MakeWindow(WID_GUILD_POSITION);
  UIGuildPositionWnd* w = PositionPage();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetInviteBox(0), nullptr);
  EXPECT_EQ(w->GetTitleEdit(0), nullptr);
  Draw(w);
  // The first position's invite right is ticked, the others' are not; the punish rights are clear.
  EXPECT_EQ(Count(w, 0x20E020, 202, 68, 214, 80), 144);
  EXPECT_EQ(Count(w, 0xE02020, 202, 87, 214, 99), 144);
  EXPECT_EQ(Count(w, 0xE02020, 263, 68, 275, 80), 144);
  EXPECT_EQ(Count(w, 0xE02020, 202, 125, 214, 137), 0);  // no fourth position
  EXPECT_EQ(w->GetTaxLabel(2)->GetFullText(), "4 %");
  w->SendMsg(nullptr, UM_COMMAND, UIGuildPositionWnd::kCheckBox, 1, 0, 0);
  EXPECT_TRUE(w->GetPendingInfos().empty());
  EXPECT_LT(w->GetOkButton()->GetX(), 0);
}

}  // namespace
