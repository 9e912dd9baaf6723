// Skill lists, updates, the item skill, failures, casting and the small skill dialogs through the real loop:
// the session's lists by owner with bad entries dropped, the call-partner flag, every failure cause's line,
// the cast's pose, circles, bar and marks, and the targeting modes.
#include "SpriteWriter.h"
#include "ZonePacketFixture.h"
#include "ZoneSkills.h"
#include "net/PacketLength.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIListSelectWnd.h"
#include "world/MagicTarget.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;
using testserver::ZoneSkill;

constexpr uint32_t kMonster = 110001;

class SkillListPacketsTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    g_session.m_skills.clear();
    g_session.m_homunSkills.clear();
    g_session.m_mercSkills.clear();
    g_session.m_itemSkills.clear();
  }
  void TearDown() override {
    g_session.m_skills.clear();
    g_session.m_homunSkills.clear();
    g_session.m_mercSkills.clear();
    g_session.m_itemSkills.clear();
    g_session.m_isShowSkillFail = 0;
    ZonePacketTest::TearDown();
  }
  static ZoneSkill S(uint16_t id, uint16_t level = 1) { return ZoneSkill{id, 1, level, 10, 5, 1, "name"}; }
  static std::vector<int32_t> Ids(const std::list<SkillInfo>& list) {
    std::vector<int32_t> ids;
    for (const SkillInfo& s : list) ids.push_back(s.m_skillId);
    return ids;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& line : chat->lines) texts.push_back(line.text);
    chat->lines.clear();
    return texts;
  }
};

TEST_F(SkillListPacketsTest, ListsFillTheirOwnersListAndDropForeignIdsAndTrailingBytes) {
  Play(reply::SkillList(0x010f, {S(5, 3), S(0), S(8001), S(2535), S(2536)}, 20));
  EXPECT_EQ(Ids(g_session.m_skills), (std::vector<int32_t>{5, 2535}));
  const SkillInfo five = g_session.GetSkill(5);
  EXPECT_EQ(five.m_level, 3);
  EXPECT_EQ(five.m_spCost, 10);
  EXPECT_EQ(five.m_range, 5);
  EXPECT_EQ(five.m_targetKind, 1u);
  EXPECT_STREQ(five.m_idName, GetSkillIdName(5)) << "named by its id, not by the packet";
  Play({reply::SkillList(0x0235, {S(8001), S(5)}), reply::SkillList(0x029d, {S(8200), S(8241)})});
  EXPECT_EQ(Ids(g_session.m_homunSkills), (std::vector<int32_t>{8001}));
  EXPECT_EQ(Ids(g_session.m_mercSkills), (std::vector<int32_t>{8200}));
  // A new list replaces the old one whole.
  Play(reply::SkillList(0x010f, {S(6)}));
  EXPECT_EQ(Ids(g_session.m_skills), (std::vector<int32_t>{6}));
}

TEST_F(SkillListPacketsTest, UpdatesChangeHeldSkillsAddsAppendAndTheItemSkillIsAimedAtOnce) {
  Play({reply::SkillList(0x010f, {S(5, 1)}), reply::SkillList(0x0235, {S(8001, 1)})});
  Play({reply::SkillUpdate(0x010e, ZoneSkill{5, 0, 4, 22, 9, 0, ""}),
        reply::SkillUpdate(0x0239, ZoneSkill{8001, 0, 2, 5, 1, 1, ""}),
        reply::SkillUpdate(0x010e, ZoneSkill{7, 0, 4, 22, 9, 0, ""})});
  EXPECT_EQ(g_session.GetSkill(5).m_level, 4);
  EXPECT_EQ(g_session.GetSkill(5).m_upgradable, 0);
  EXPECT_EQ(g_session.GetHomunSkill(8001).m_level, 2);
  EXPECT_FALSE(g_session.GetSkill(7).m_isValid) << "an update of a skill not held adds nothing";
  Play(reply::SkillAdd(0x0111, ZoneSkill{28, 16, 1, 10, 9, 1, ""}));
  EXPECT_EQ(g_session.GetSkill(28).m_level, 1);
  Play(reply::SkillAdd(0x0147, ZoneSkill{26, 2, 1, 10, 9, 0, ""}));
  EXPECT_EQ(g_session.GetItemSkill(26).m_level, 1);
  EXPECT_EQ(mode->m_skillSelectMode, 1) << "a skill aimed at a cell waits for its cell";
  EXPECT_EQ(mode->m_skillSelectId, 26);
}

TEST_F(SkillListPacketsTest, EveryFailureCauseSaysItsMessage) {
  struct Case {
    uint16_t skill;
    int32_t detail;
    uint8_t cause;
    int notify;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {1, 2, 0, 0, {"m161"}},   {1, 7, 0, 0, {"m383", "m1304"}}, {1, 9, 0, 0, {}},
      {27, 0, 0, 0, {"m214"}},  {50, 0, 0, 0, {"m205"}},         {52, 0, 0, 0, {"m207"}},
      {5, 0, 0, 0, {}},         {5, 0, 0, 1, {"m204"}},          {5, 0, 1, 0, {"m202"}},
      {5, 0, 4, 0, {}},         {5, 0, 4, 1, {"m219"}},          {5, 0, 10, 1, {"m285"}},
      {5, 0, 13, 0, {"m1398"}}, {5, 0, 23, 0, {"m1417"}},        {5, 0, 27, 0, {"m1428"}},
      {5, 0, 54, 0, {"m1477"}}, {5, 0, 60, 0, {"m1522"}},        {5, 0, 25, 0, {}},
      {5, 0, 200, 0, {}},
  };
  for (const Case& c : cases) {
    g_session.m_isShowSkillFail = c.notify;
    chat->lines.clear();
    Play(reply::SkillFailure(c.skill, c.detail, 0, c.cause));
    const auto lines = chat->lines;
    EXPECT_EQ(Texts(), c.texts) << c.skill << " cause " << static_cast<int>(c.cause);
    for (const auto& line : lines) {
      EXPECT_EQ(line.color, 255);
      EXPECT_EQ(line.kind, 10);
    }
  }
  // The emotion failure frees the emotion lock; a success only ends the cast.
  mode->m_emotionLock = 1;
  Play(reply::SkillFailure(1, 1, 0, 0));
  EXPECT_EQ(mode->m_emotionLock, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"m160"});
  Play(reply::SkillFailure(5, 0, 1, 1));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(SkillListPacketsTest, ItemCausesNameTheItemAndTheCount) {
  Play({reply::SkillFailure(5, (600 << 16) | 3, 0, 71), reply::SkillFailure(5, 601 << 16, 0, 72)});
  ASSERT_EQ(chat->lines.size(), 2u);
  EXPECT_EQ(chat->lines[0].text.rfind("m1536", 0), 0u);
  EXPECT_EQ(chat->lines[1].text.rfind("m1538", 0), 0u);
}

TEST_F(SkillListPacketsTest, CastingPosesTheCasterMarksItsTargetOrCellAndTheCancelTakesItBack) {
  EnterMonster(kMonster, 1002);
  Play(reply::SkillCasting(kPlayer, kMonster, 0, 0, 19, 0, 1600));
  EXPECT_NE(Player()->m_loopEffectA, nullptr) << "the cast circle";
  EXPECT_NE(Actor(kMonster)->m_loopEffectB, nullptr) << "the target mark";
  EXPECT_EQ(Actor(kMonster)->m_loopEffectB->GetEffectId(), 60);
  EXPECT_EQ(Actor(kMonster)->m_loopEffectB->m_duration, 100u) << "the cast time in frames";
  EXPECT_NE(Player()->m_castBar, nullptr);
  EXPECT_EQ(Player()->m_targetAid, kMonster);
  Play(reply::CastingCancel(kPlayer));
  EXPECT_EQ(Player()->m_loopEffectA, nullptr);
  // On the ground: a circle on the cell.
  size_t circles = 0;
  Play(reply::SkillCasting(kPlayer, 0, kCellX + 2, kCellY, 21, 0, 1000));
  for (const auto& object : World()->GetObjects())
    circles += dynamic_cast<CMagicTarget*>(object.get()) != nullptr;
  EXPECT_EQ(circles, 1u);
  // The silent casts show neither bar nor circle.
  Play(reply::CastingCancel(kPlayer));
  Play(reply::SkillCasting(kPlayer, kMonster, 0, 0, 57, 0, 2000));
  EXPECT_EQ(Player()->m_loopEffectA, nullptr);
  EXPECT_EQ(Player()->m_castEndTime, plat::TimeMs() + 2000);
  // An unknown caster changes nothing.
  Play(reply::SkillCasting(999, kMonster, 0, 0, 19, 0, 1600));
}

TEST_F(SkillListPacketsTest, AMonsterCastsWithItsTableActionWhateverTheTableAndTheCastTimeSay) {
  // The monster's action file: ten actions of eight directions, four frames each.
  g_session.BuildJobDisplayNames();
  g_session.SetJobDisplayName(1002, "castmob");
  spritewriter::Act act;
  act.actions.assign(80, spritewriter::Action{std::vector<spritewriter::Motion>(4), 4.0f});
  m_dir.Write("data/sprite/몬스터/castmob.act", spritewriter::WriteAct(act));
  // Skill 193 plays action 7 looping; 194 an action past what an int counts in sprite actions.
  std::string name = g_session.GetJobSpriteName(1002);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  m_dir.Write("data/MonsterSkillInfo.xml",
              "<Monster_Action_Table><" + name +
                  "><_193><action>7</action><loopType>1</loopType></_193>"
                  "<_194><action>99999999999</action><loopType>0</loopType></_194></" +
                  name + "></Monster_Action_Table>");
  g_serviceType = 1;  // the table is stored plain
  g_session.LoadTalkTables();
  g_serviceType = 0;
  EnterMonster(kMonster, 1002);
  CGameActor* monster = Actor(kMonster);
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(monster->GetAct(), nullptr);

  // The action no file has plays nothing of the table: the monster keeps its pose.
  const int standing = monster->m_baseAction;
  Play(reply::SkillCasting(kMonster, kPlayer, 0, 0, 194, 0, 1000));
  EXPECT_EQ(monster->m_baseAction, standing);
  // A cast of no time: the table's action loops at the quickest speed an action file may give.
  Play(reply::SkillCasting(kMonster, kPlayer, 0, 0, 193, 0, 0));
  EXPECT_EQ(monster->m_baseAction, 48);
  for (uint32_t step : {0u, 1u, 24u, 1000u, 100000u}) {
    clock.Advance(step);
    monster->ProcessMotion();
    EXPECT_GE(monster->m_curMotion, 0) << step;
    EXPECT_LT(monster->m_curMotion, 4) << step;
  }
  m_dir.Write("data/MonsterSkillInfo.xml", "");
  g_session.LoadTalkTables();
  g_session.BuildJobDisplayNames();
}

TEST_F(SkillListPacketsTest, TargetingModesWaitForTheNextActorClicked) {
  struct Case {
    uint16_t id;
    int skill;
  };
  for (Case c : {Case{0x019e, 10000}, Case{0x01e4, 20000}, Case{0x01f8, 20001}}) {
    mode->SendMsg(MM_CLEAR_SKILL_SELECT, 0, 0, 0);
    Play(testserver::reply::IdOnly(c.id, 2));
    EXPECT_EQ(mode->m_skillSelectMode, 2);
    EXPECT_EQ(mode->m_skillSelectId, c.skill);
    EXPECT_EQ(mode->m_skillSelectLevel, 5);
  }
}

TEST_F(SkillListPacketsTest, TheDialogPacketsOpenTheirWindows) {
  Play(reply::WarpList(27, {"sample_port.gat", "", "sample_mill.gat"}));
  EXPECT_NE(g_windowMgr.FindWindow(WID_WARP_SELECT), nullptr);
  Play(reply::SpellList({0, 0, 0}));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SPELL_LIST), nullptr) << "no spell: no window";
  Play(reply::SpellList({0, 19}));
  EXPECT_NE(g_windowMgr.FindWindow(WID_SPELL_LIST), nullptr);
  // A second list adds to the open one.
  Play(reply::SpellList({20}));
  auto* spells = dynamic_cast<UISpellListWnd*>(g_windowMgr.FindWindow(WID_SPELL_LIST));
  ASSERT_NE(spells, nullptr);
  EXPECT_EQ(spells->GetSkills(), (std::vector<int32_t>{19, 20}));
  // A server repeating its lists adds none of their skills twice.
  for (int n = 0; n < 3; ++n) Play({reply::SpellList({19, 20}), reply::SpellList({20})});
  EXPECT_EQ(spells->GetSkills(), (std::vector<int32_t>{19, 20}));
  Play(reply::ItemListChoice({501, 502}));
  EXPECT_NE(g_windowMgr.FindWindow(WID_LIST_SELECT), nullptr);
  chat->lines.clear();
  Play({reply::MemoResult(0), reply::MemoResult(2), reply::MemoResult(9)});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"m217", "m216"}));
}

}  // namespace

namespace {

// The test server's skill packets must be cut by the client's length table as they were written, or every
// packet after a wrong one would be read from the middle of another.
TEST(SkillPacketWritersTest, EveryPacketOfTheRoundHasTheLengthTheTableGivesIt) {
  InitPacketLengthTable();
  auto packets = testserver::ZoneSkillBook::AllPackets(2000001, 110001, 40, 40, 1000);
  for (const auto& p : testserver::ZoneSkillBook().EntryPackets()) packets.push_back(p);
  for (const auto& p : packets) {
    ASSERT_GE(p.size(), 2u);
    const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
    const int table = g_packetLengths.Get(id);
    ASSERT_TRUE(table != PacketLengthTable::kVariableLength || p.size() >= 4) << std::hex << "0x" << id;
    const size_t expected = table == PacketLengthTable::kVariableLength
                                ? static_cast<size_t>(p[2] | (p[3] << 8))
                                : static_cast<size_t>(table);
    EXPECT_EQ(p.size(), expected) << std::hex << "0x" << id;
  }
}

}  // namespace
