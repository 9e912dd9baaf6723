// The guild window through the window manager: the tab strip and its mask, the shared place, the
// information page's requests, relation rows and menu, the emblem upload's limits, and the reason dialogs.
#include "../DialogWndFixture.h"
#include "game/RequestRecords.h"
#include "platform/Inflate.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/guild/UIGuildInfoWnd.h"
#include "ui/windows/guild/UIGuildListPages.h"
#include "ui/windows/guild/UIGuildNoticeWnd.h"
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

TEST_F(UIGuildWndTest, TheTabStripOpensOnlyWhatTheMaskAllows) {
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  UIWindow* w = g_windowMgr.FindWindow(WID_GUILD_INFO);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetX(), 0);
  EXPECT_EQ(w->GetY(), 34);
  struct Case {
    int32_t mask;
    int x, y, page;  // the page open afterwards
  } cases[] = {
      {0x01, 65, 30, WID_GUILD_INFO},    {0x01, 140, 30, WID_GUILD_INFO},  {0x01, 270, 30, WID_GUILD_INFO},
      {0x01, 330, 30, WID_GUILD_INFO},   {0x01, 396, 30, WID_GUILD_INFO},  {0x01, 66, 42, WID_GUILD_INFO},
      {0x01, 200, 17, WID_GUILD_SKILL},  {0x01, 66, 41, WID_GUILD_MEMBER}, {-1, 390, 30, WID_GUILD_NOTICE},
      {-1, 140, 30, WID_GUILD_POSITION}, {-1, 300, 30, WID_GUILD_BANISH},  {-1, 396, 30, WID_GUILD_INFO}};
  for (const Case& c : cases) {
    if (OpenPage() != WID_GUILD_INFO) {
      g_windowMgr.DeleteWindow(WID_GUILD_TABS);
      g_windowMgr.MakeWindow(WID_GUILD_INFO);
    }
    g_guildInfo.m_menuFlags = c.mask;
    ClickPage(Info(), c.x, c.y);
    EXPECT_EQ(OpenPage(), c.page) << c.mask << ": " << c.x << "," << c.y;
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

}  // namespace
