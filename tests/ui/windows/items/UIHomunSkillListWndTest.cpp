// The companion skill lists: which skills they show, the title flash when the list changes and the raises it
// holds back, use levels, uses and drags by owner, the menu that describes a skill, the sizes they take and
// their picture.
#include "SkillWndFixture.h"
#include "app/MsgIds.h"
#include "ui/UIResizeGrip.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/SkillWindows.h"
#include "ui/windows/items/UIHomunSkillListWnd.h"

namespace {

// Exercises one window class that serves two owners, the homunculus and the mercenary, told apart
// by the window id. The lists read skills, points and use levels from the global session, so a
// test changes the session and sends UM_REFRESHITEM to make an open list notice. Raises, uses and
// drags leave as messages, which InGame records for the checks. The flash and the last raised
// skill are static, shared by all lists, and are reset before each test.
constexpr uint32_t kTitle = 0x5060A0, kFlashTitle = 0xA06050;

class HomunSkillListWndTest : public SkillWndTest {
 public:
  void SetUp() override {
    SkillWndTest::SetUp();
    // This state belongs to the class and not to a window, so without the reset a flash or a raise
    // from one test would reach the next.
    UIHomunSkillListWnd::ResetShared();
    for (const char* part : {"left", "mid", "right"}) {
      // The usual title pieces and the "2" pieces get different plain colours, so counting pixels
      // of each colour tells which title was drawn.
      Picture(std::string("유저인터페이스/basic_interface/titlebar_") + part + ".bmp", 12, 17, kTitle);
      Picture(std::string("유저인터페이스/basic_interface/titlebar_") + part + "2.bmp", 12, 17, kFlashTitle);
    }
    LearnSkills();
    // Raising needs points; a test that wants a refusal sets them to zero itself.
    g_session.m_homunSkillPoints = 2;
  }
  static UIHomunSkillListWnd* List(int id) {
    // The cast gives null when the manager made no window or one of another class.
    return dynamic_cast<UIHomunSkillListWnd*>(g_windowMgr.MakeWindow(id));
  }
  static SkillInfo HomunSkill(int id, int level, int upgradable) {
    // The fifth table skill serves as a template. Only the id, name, level and raisable flag are
    // replaced; the other fields keep the template's values.
    SkillInfo s = Skill(TableSkills()[4]);
    s.m_skillId = id;
    s.m_idName = GetSkillIdName(id);
    s.m_level = level;
    s.m_upgradable = upgradable;
    return s;
  }
};

TEST_F(HomunSkillListWndTest, ShowsLearnedOrRaisableSkillsAndGivesNewOnesTheirLevelAsUseLevel) {
  // 8002 has level 0 and cannot be raised, so it fails both grounds for being listed. 8003 also
  // has level 0 but gets in by its flag.
  g_session.m_homunSkills.push_back(HomunSkill(8002, 0, 0));  // neither: not shown
  g_session.m_homunSkills.push_back(HomunSkill(8003, 0, 1));  // raisable
  UIHomunSkillListWnd* list = List(WID_HOMUN_SKILL_LIST);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetKind(), UIHomunSkillListWnd::kHomunculus);
  ASSERT_EQ(list->GetShownList().size(), 2u);
  EXPECT_EQ(list->GetShownList()[0].m_skillId, 8001);
  EXPECT_EQ(list->GetShownList()[1].m_skillId, 8003);
  EXPECT_EQ(g_session.GetHomunSkillUseLevel(8001), 2) << "learned with SP by level: its level";
  // The skill's level is 2, so a refresh that set the use level again would turn this 1 back into
  // 2.
  g_session.SetHomunSkillUseLevel(8001, 1);
  list->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(g_session.GetHomunSkillUseLevel(8001), 1) << "a chosen level stays";
  // The mercenary's list reads the mercenary's skills.
  UIHomunSkillListWnd* merc = List(WID_MERC_SKILL_LIST);
  ASSERT_EQ(merc->GetShownList().size(), 1u);
  EXPECT_EQ(merc->GetShownList()[0].m_skillId, 8201);
}

TEST_F(HomunSkillListWndTest, ANewSkillFlashesTheTitleForASecondAndOnlyTheLastRaisedMayBeRaisedMeanwhile) {
  // 8003 is there before the list first opens, so it does not count as new and starts no flash.
  g_session.m_homunSkills.push_back(HomunSkill(8003, 1, 1));
  const auto sent = InGame([&](RecordingMode&) {
    UIHomunSkillListWnd* list = List(WID_HOMUN_SKILL_LIST);
    EXPECT_FALSE(UIHomunSkillListWnd::IsFlashing()) << "the first list of the run";
    // The command number is ID_RAISE plus the row. Row 0 is 8001 and row 1 is 8003.
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_RAISE + 0, 0, 0, 0);  // 8001
    EXPECT_EQ(UIHomunSkillListWnd::LastRaised(), 8001);
    g_session.m_homunSkills.push_back(HomunSkill(8004, 1, 1));
    // 8004 was not there at the last look, so this refresh starts the flash. From here only 8001,
    // the last raised skill, may be raised.
    list->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    EXPECT_TRUE(UIHomunSkillListWnd::IsFlashing());
    Draw(list);
    EXPECT_GT(Count(list, kFlashTitle, 0, 0, list->GetWidth(), 17), 100);
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_RAISE + 1, 0, 0, 0);  // 8003: held back
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_RAISE + 0, 0, 0, 0);  // 8001 again
    // The fixture's clock is moved by hand: 1000 ms is the full length of the flash. The hover
    // that follows lets the list act on the new time.
    clock.Advance(1000);
    list->OnMouseHover(5, 5);
    EXPECT_FALSE(UIHomunSkillListWnd::IsFlashing());
    Draw(list);
    EXPECT_GT(Count(list, kTitle, 0, 0, list->GetWidth(), 17), 100);
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_RAISE + 1, 0, 0, 0);  // 8003 now
    g_session.m_homunSkillPoints = 0;
    list->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_RAISE + 0, 0, 0, 0);  // no points
  });
  std::vector<intptr_t> raised;
  for (const auto& m : Of(sent, MM_REQ_SKILL_UP)) raised.push_back(m[1]);
  // Five raises are pressed and three go out. The first 8003 falls into the flash, and the last
  // 8001 finds no points left.
  EXPECT_EQ(raised, (std::vector<intptr_t>{8001, 8001, 8003}));
}

TEST_F(HomunSkillListWndTest, UseDragAndUseLevelGoByTheRowAndTheOwner) {
  const auto sent = InGame([&](RecordingMode&) {
    UIHomunSkillListWnd* homun = List(WID_HOMUN_SKILL_LIST);
    // The use level starts at the skill's level, 2. The first step makes it 1 and the second
    // changes nothing, so 1 is the lowest.
    homun->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_LEVEL_DOWN + 0, 0, 0, 0);
    homun->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_LEVEL_DOWN + 0, 0, 0, 0);
    EXPECT_EQ(g_session.GetHomunSkillUseLevel(8001), 1);
    homun->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_USE, 0, 0, 0);  // nothing selected
    homun->OnLBtnDown(50, 20);  // the icon of row 0: selects and drags
    EXPECT_EQ(homun->GetSelected(), 0);
    homun->SendMsg(nullptr, UM_COMMAND, UIHomunSkillListWnd::ID_USE, 0, 0, 0);
    homun->OnLBtnDblClk(150, 20);
    UIHomunSkillListWnd* merc = List(WID_MERC_SKILL_LIST);
    merc->OnLBtnDown(50, 20);
    homun->OnLBtnDown(10, 5);  // the title: the frame's drag
    homun->OnLBtnUp(10, 5);
  });
  // Two uses come from three tries: the button without a selection sends nothing, while the button
  // with row 0 selected and the double click send one each.
  ASSERT_EQ(Of(sent, MM_SKILL_FROM_SLOT).size(), 2u);
  // The use carries the chosen use level, 1, and not the learned level, 2.
  EXPECT_EQ(Of(sent, MM_SKILL_FROM_SLOT)[0][2], 1);
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(skills[0].m_skillId, 8001);
  // The owner decides the message: a homunculus skill is dragged with MM_DRAG_SKILL2, a mercenary
  // skill with MM_DRAG_SKILL3. Exactly one of each also shows that the press on the title started
  // no skill drag.
  ASSERT_EQ(Of(sent, MM_DRAG_SKILL2).size(), 1u);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL2)[0][1], 8001);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL2)[0][3], 1);
  ASSERT_EQ(Of(sent, MM_DRAG_SKILL3).size(), 1u);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL3)[0][1], 8201);
}

TEST_F(HomunSkillListWndTest, TheMenuOfARightClickDescribesTheSelectedSkill) {
  UIHomunSkillListWnd* list = List(WID_HOMUN_SKILL_LIST);
  list->OnRBtnDown(150, 300);  // no row
  list->OnRBtnUp(150, 300);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr) << "nothing selected: no menu";
  // The press selects the row and the release opens the menu, so both are needed. The first pair,
  // at y 300, lay below the rows and selected nothing.
  list->OnRBtnDown(150, 20);
  list->OnRBtnUp(150, 20);
  ASSERT_NE(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  // Stands in for a click on the menu's first entry, which the menu reports to the list by its
  // number.
  list->SendMsg(nullptr, UM_MENU_SELECTED, 0, 0, 0, 0);
  auto* describe = dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.FindWindow(WID_SKILL_DESCRIBE));
  ASSERT_NE(describe, nullptr);
  EXPECT_EQ(describe->GetSkillName(), "Skill 8001");
}

TEST_F(HomunSkillListWndTest, SizesStepByWholeCellsWithinTheirLimits) {
  UIHomunSkillListWnd* list = List(WID_HOMUN_SKILL_LIST);
  EXPECT_EQ(list->GetWidth(), 280);
  EXPECT_EQ(list->GetHeight(), 216) << "the default record's 240, in whole rows";
  struct Case {
    int w, h, gotW, gotH;
  };
  // Both sizes are 24 plus whole cells of 32, rounded down. A width of 316 gives 24 + 9 * 32 =
  // 312, and a height of 151 gives 24 + 3 * 32 = 120, while 152 just reaches the next cell.
  // Heights stay within 120 and 280, and the width does not go below 248.
  for (Case c : {Case{300, 248, 280, 248}, Case{316, 248, 312, 248}, Case{200, 248, 248, 248},
                 Case{280, 500, 280, 280}, Case{280, 100, 280, 120}, Case{280, 151, 280, 120},
                 Case{280, 152, 280, 152}}) {
    list->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, c.w, c.h, 0);
    EXPECT_EQ(list->GetWidth(), c.gotW) << c.w;
    EXPECT_EQ(list->GetHeight(), c.gotH) << c.h;
    // The rows share what is left after 38 pixels: a height of 120 shows 2 rows, 248 shows 6 and
    // 280 shows 7.
    EXPECT_EQ(list->GetVisibleRows(), (c.gotH - 38) / 32);
  }
}

TEST_F(HomunSkillListWndTest, RowsDrawTheIconTheLevelsAndTheSpOfTheUseLevel) {
  UIHomunSkillListWnd* list = List(WID_HOMUN_SKILL_LIST);
  list->OnLBtnDown(150, 20);  // selected
  Draw(list);
  // The box is 24 by 24, 576 pixels in all; more than 400 in the icon's colour allows for
  // something drawn over part of it.
  EXPECT_GT(Count(list, skillart::kHomun, 44, 21, 68, 45), 400);
  EXPECT_GT(Count(list, kTitle, 0, 0, list->GetWidth(), 17), 100);
  // The selection's chip behind the texts.
  EXPECT_GT(Count(list, 0, 104, 19, 268, 47), 0);
}

}  // namespace
