// The sample run's skills: the test server's entry packets give the sample character its skills and its
// shortcut bar from the sample data's tables, and the skill windows, every skill packet of the zone and
// the skill uses the zone answers show them without a missing file.
#include "GameFixture.h"
#include "ZoneResidents.h"
#include "ZoneSkills.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "session/SkillInfo.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace {

namespace ts = testserver;

// One packet through the mode's dispatch table.
void Play(CGameMode& mode, const std::vector<uint8_t>& p) { mode.DispatchPacket(p.data(), p.size()); }

// A skill use as the client sends it: on an actor (0x0438) or, for target 0, on a cell (0x0113).
ts::ClientPacket Use(uint16_t skill, uint16_t level, uint32_t target, int x = 0, int y = 0) {
  ts::ClientPacket p;
  auto put = [&p](size_t at, uint32_t v, int bytes) {
    if (p.bytes.size() < at + bytes) p.bytes.resize(at + bytes);
    for (int i = 0; i < bytes; ++i) p.bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  p.id = target ? 0x0438 : 0x0113;
  put(0, p.id, 2);
  if (target) {
    put(2, level, 2), put(4, skill, 2), put(6, target, 4);
  } else {
    put(5, level, 2), put(9, skill, 2), put(12, static_cast<uint32_t>(x), 2),
        put(20, static_cast<uint32_t>(y), 2);
  }
  return p;
}

class SampleSkillsTest : public SampleStayTest {
 protected:
  SampleSkillsTest() { m_windowWidth = 640, m_windowHeight = 480; }
  void SetUp() override {
    SampleStayTest::SetUp();
    if (HasFatalFailure()) return;
    g_session.InitTables();  // every table, as the client loads them at start
    InitMsgStringTable();
    g_session.m_accountId = ts::kSampleAccountId;
    g_session.m_job = 0;
    g_session.SetStartPos(ts::kSampleStartX, ts::kSampleStartY, 0);
    g_session.ClearShortcutRecords();
    g_session.m_shortcutPage = 0;
  }
  void TearDown() override {
    g_windowMgr.RemoveAllWindows();
    g_session.m_skills.clear();
    g_session.m_homunSkills.clear();
    g_session.m_mercSkills.clear();
    g_session.ClearShortcutRecords();
    g_session.m_skillDelays.clear();
    SampleStayTest::TearDown();
  }
  // Frames with the clock moving; each draws the scene and the windows.
  void Frames(CGameMode& mode, int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(50);
      mode.OnUpdate();
    }
  }
};

TEST_F(SampleSkillsTest, TheSampleSkillsShowInEverySkillWindowAndEverySkillPacketWithoutAMissingFile) {
  CGameMode mode;
  Connect();
  server.EnableResidents(true);
  server.StartSample();
  mode.OnInit((std::string(ts::kSampleMap) + ".rsw").c_str());
  CWorld* world = mode.GetWorld();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(PumpUntil(mode, [&] { return world->GetActorByAid(ts::kResidentMonster) != nullptr; }));

  // What the zone sends at entry: the skills and the bar holding three of them.
  ts::ZoneSkillBook book;
  for (const auto& p : book.EntryPackets()) Play(mode, p);
  for (const ts::ZoneSkill& s : ts::SampleSkills()) {
    EXPECT_EQ(g_session.GetSkill(s.id).m_level, s.level) << s.id;
    EXPECT_STRNE(GetSkillDisplayName(s.id), "Unknown-Skill") << s.id;
    EXPECT_EQ(GetSkillDisplayName(s.id), std::string(GetSkillTableInfo(s.id).m_displayName)) << s.id;
  }
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(g_session.m_shortcutRecords[slot].m_kind, 1) << slot;

  // Every skill window: the bar with its three rows, the tree in both views and the hover box, the
  // companions' lists.
  g_windowMgr.SetDefaultWndInfo();
  g_windowMgr.ToggleWindow(WID_SHORT_CUT, 1);
  UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT);
  ASSERT_NE(bar, nullptr);
  UIWindow* tree = g_windowMgr.MakeWindow(WID_SKILL_LIST);
  ASSERT_NE(tree, nullptr);
  Frames(mode, 2);
  tree->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);  // the list view
  Frames(mode, 2);
  auto* describe = dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.MakeWindow(WID_SKILL_DESCRIBE));
  ASSERT_NE(describe, nullptr);
  for (const ts::ZoneSkill& s : ts::SampleSkills()) {
    describe->SendMsg(nullptr, UM_SET_SKILLINFO, s.id, s.upgradable, s.level, 1);
    Frames(mode, 1);
    // The box shows the description's lines alone: the sample's first one names the skill whole.
    ASSERT_FALSE(describe->GetViewer()->m_rows.empty()) << s.id;
    EXPECT_EQ(describe->GetViewer()->m_rows.front(), GetSkillDisplayName(s.id)) << s.id;
  }

  // Every skill packet once around the player with the town's monster as the other actor, then the answers
  // to a use of each sample skill.
  for (const auto& p : ts::ZoneSkillBook::AllPackets(ts::kSampleAccountId, ts::kResidentMonster,
                                                     ts::kSampleStartX, ts::kSampleStartY, clock.NowMs())) {
    Play(mode, p);
    Frames(mode, 1);
  }
  // The answers to a use of each sample skill: the attack on the monster, the ground skill beside the
  // player with its unit, the buff with its status icon.
  const uint32_t now = clock.NowMs();
  for (const auto& p : book.Answer(Use(19, 3, ts::kResidentMonster), ts::kSampleAccountId, now))
    Play(mode, p);
  for (const auto& p :
       book.Answer(Use(21, 2, 0, ts::kSampleStartX + 2, ts::kSampleStartY), ts::kSampleAccountId, now))
    Play(mode, p);
  for (const auto& p : book.Answer(Use(29, 2, ts::kSampleAccountId), ts::kSampleAccountId, now))
    Play(mode, p);
  ASSERT_EQ(book.Uses().size(), 3u);
  EXPECT_EQ(book.Uses()[1].Line(), "skill 21 at 42,45");
  Frames(mode, 20);
  bool buffShown = false;
  for (const auto& icon : g_windowMgr.m_statusIcons)
    buffShown |= icon.statusId == ts::ZoneSkillBook::kBuffStatus;
  EXPECT_TRUE(buffShown);
  g_session.m_homunId = ts::kResidentHomun;
  EXPECT_NE(g_windowMgr.MakeWindow(WID_HOMUN_SKILL_LIST), nullptr);
  EXPECT_NE(g_windowMgr.MakeWindow(WID_MERC_SKILL_LIST), nullptr);
  Frames(mode, 20);
  g_session.m_homunId = 0;

  std::string texts;
  for (const auto& box : boxes.shown) texts += plat::ToUtf8(box.text, 949) + "\n";
  EXPECT_TRUE(boxes.shown.empty()) << texts;
  mode.OnExit();
}

}  // namespace
