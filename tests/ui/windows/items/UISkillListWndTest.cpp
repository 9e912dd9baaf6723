// The skill tree window through the window manager: raising on the grid and in the list, Reset and Apply
// with their requests, tabs, use levels, drags and uses, the list view's sizes and scrolling, the hover box,
// and the grid's marks drawn.
#include "CharacterArt.h"
#include "SkillWndFixture.h"
#include "app/MsgIds.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UITextTabCtrl.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/SkillWindows.h"
#include "ui/windows/items/UISkillListWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

int g_answer = ID_YES;
int g_questions = 0;

class SkillListWndTest : public SkillWndTest {
 public:
  void SetUp() override {
    SkillWndTest::SetUp();
    LearnSkills();
    g_session.m_skillPoints = 3;
    g_session.m_isSimpleSkillWnd = 0;
    g_session.m_bShowSkillDescript = 1;
    g_answer = ID_YES;
    g_questions = 0;
    g_windowMgr.m_modalFrame = [] {
      ++g_questions;
      g_windowMgr.SetModalResult(g_answer);
    };
  }
  void TearDown() override {
    g_windowMgr.m_modalFrame = nullptr;
    g_session.m_isSimpleSkillWnd = 0;
    SkillWndTest::TearDown();
  }
  static UISkillListWnd* Tree() {
    return dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(WID_SKILL_LIST));
  }
  // The local centre of a grid cell's icon in the tree view.
  static void CellPoint(int cell, int& x, int& y) {
    x = 72 + 68 * (cell % 7) + 16;
    y = 40 + 56 * (cell / 7) + 16;
  }
  // A press and release on a cell through the window manager, long after the last (no double click).
  void ClickCell(UISkillListWnd* w, int cell) {
    clock.Advance(1000);
    int x, y;
    CellPoint(cell, x, y);
    Click(w->GetX() + x, w->GetY() + y);
  }
  static std::vector<intptr_t> Raised(const std::vector<std::array<intptr_t, 4>>& sent) {
    std::vector<intptr_t> ids;
    for (const auto& m : Of(sent, MM_REQ_SKILL_UP)) ids.push_back(m[1]);
    return ids;
  }
  static int LevelOf(const UISkillListWnd* w, int tab, int id) {
    for (const SkillInfo& s : w->GetPendingList(tab))
      if (s.m_skillId == id) return s.m_level;
    return -1;
  }
};

TEST_F(SkillListWndTest, TwoRaisesAreResetOrAppliedAsTwoRequests) {
  const auto sent = InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetX(), 50);
    EXPECT_EQ(w->GetY(), 80);
    ClickCell(w, 0);
    ClickCell(w, 0);
    EXPECT_EQ(LevelOf(w, 0, 5), 5);
    EXPECT_EQ(w->GetPoints(), 1);
    EXPECT_TRUE(w->IsPending());
    w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_RESET, 0, 0, 0);
    EXPECT_EQ(LevelOf(w, 0, 5), 3);
    EXPECT_EQ(w->GetPoints(), 3);
    EXPECT_FALSE(w->IsPending());
    ClickCell(w, 0);
    ClickCell(w, 0);
    ClickCell(w, 9);  // not raisable
    ClickCell(w, 2);  // passive but raisable
    g_answer = ID_NO;
    w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_APPLY, 0, 0, 0);
    EXPECT_TRUE(w->IsPending()) << "no: nothing applied";
    g_answer = ID_YES;
    w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_APPLY, 0, 0, 0);
    EXPECT_FALSE(w->IsPending());
    EXPECT_EQ(w->GetPoints(), 3) << "the refresh shows the session's points until the server answers";
    EXPECT_EQ(LevelOf(w, 0, 5), 3);
  });
  EXPECT_EQ(Raised(sent), (std::vector<intptr_t>{5, 5, 2}));
  EXPECT_EQ(g_questions, 2);
}

TEST_F(SkillListWndTest, RaisesStopAtTheMaximumAndWithoutPoints) {
  InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    for (int i = 0; i < 5; ++i) ClickCell(w, 1);  // skill 28 at level 2, three points
    EXPECT_EQ(LevelOf(w, 0, 28), 5);
    EXPECT_EQ(w->GetPoints(), 0);
    g_windowMgr.DeleteWindow(WID_SKILL_LIST);
  });
  g_session.m_skillPoints = 30;
  InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    for (int i = 0; i < 12; ++i) ClickCell(w, 1);
    EXPECT_EQ(LevelOf(w, 0, 28), 10) << "the maximum";
  });
}

TEST_F(SkillListWndTest, ApplyingOnTheSecondTabSendsOnlyItsRaises) {
  // Skill 28 on the second tab.
  g_session.m_skillTreeSkills[0].remove_if([](const SkillInfo& s) { return s.m_skillId == 28; });
  SkillInfo heal = Skill(TableSkills()[1]);
  heal.m_treePosition = 3;
  g_session.m_skillTreeSkills[1].push_back(heal);
  g_session.m_skillTreePositions[1].push_back(3);
  const auto sent = InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    EXPECT_EQ(w->GetTabStrip()->GetCount(), 2);
    ClickCell(w, 0);
    w->SendMsg(w, UM_TAB_SELECTED, 1, 0, 0, 0);
    EXPECT_EQ(w->GetTab(), 1);
    ClickCell(w, 3);  // the hover box beside the mouse lets the click through
    EXPECT_EQ(LevelOf(w, 1, 28), 3);
    w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_APPLY, 0, 0, 0);
    EXPECT_EQ(LevelOf(w, 0, 5), 3) << "the first tab's raise was thrown away";
  });
  EXPECT_EQ(Raised(sent), (std::vector<intptr_t>{28}));
}

TEST_F(SkillListWndTest, ATabWithoutSkillsCannotBeChosen) {
  UISkillListWnd* w = Tree();
  EXPECT_EQ(w->GetTabStrip()->GetCount(), 1);
  w->SendMsg(w, UM_TAB_SELECTED, 1, 0, 0, 0);
  EXPECT_EQ(w->GetTab(), 0);
  EXPECT_EQ(w->GetTabStrip()->GetSelected(), 0);
}

TEST_F(SkillListWndTest, PendingRaisesRefuseDragsAndHideTheUseLevelArrows) {
  const auto sent = InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    EXPECT_GE(w->GetControl(UISkillListWnd::ID_LEVEL_DOWN + 0)->GetX(), 0) << "skill 5 has SP by level";
    EXPECT_LT(w->GetControl(UISkillListWnd::ID_LEVEL_DOWN + 1)->GetX(), 0) << "skill 28 has not";
    int x, y;
    CellPoint(1, x, y);
    w->OnLBtnDown(x, y);  // a drag of skill 28
    CellPoint(2, x, y);
    w->OnLBtnDown(x, y);  // passive: no drag
    ClickCell(w, 1);      // raised: pending
    EXPECT_LT(w->GetControl(UISkillListWnd::ID_LEVEL_DOWN + 0)->GetX(), 0);
    CellPoint(0, x, y);
    w->OnLBtnDown(x, y);  // refused while pending
  });
  ASSERT_EQ(Of(sent, MM_DRAG_SKILL).size(), 2u) << "the press of the click that raised drags too";
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL)[0][1], 28);
  EXPECT_EQ(Of(sent, MM_DRAG_SKILL)[0][3], 0) << "never given a use level: dragged with 0";
}

// Pressed low in its title and dragged to just below the screen's top, the window snaps up onto the edge:
// the release lands below the title, and still ends the drag.
TEST_F(SkillListWndTest, ADragByTheTitleEndsWhereTheSnappedWindowIsLetGo) {
  const auto sent = InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    const int x = w->GetX() + 100, y = w->GetY() + 17;
    // Where the pointer leaves the window's top 5 pixels below the screen's.
    const int high = 17 + 5;
    clock.Advance(1000);
    Frame(x, y);
    Frame(x, y, true);
    Frame(x, y - 40, true);
    Frame(x, high, true);
    ASSERT_EQ(w->GetY(), 0) << "snapped onto the screen's top";
    Frame(x, high, false);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_EQ(w->GetTargetAlpha(), 255u) << "opaque again";
    Frame(x + 60, 200);
    EXPECT_EQ(w->GetX(), x - 100) << "no longer follows the pointer";
    EXPECT_EQ(w->GetY(), 0);
  });
  EXPECT_TRUE(Raised(sent).empty());
}

TEST_F(SkillListWndTest, UseLevelsStayBetweenOneAndTheLevelAndReachTheUse) {
  const auto sent = InGame([&](RecordingMode&) {
    UISkillListWnd* w = Tree();
    for (int i = 0; i < 4; ++i) w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_LEVEL_DOWN + 0, 0, 0, 0);
    EXPECT_EQ(g_session.GetSkillUseLevel(5), 1);
    for (int i = 0; i < 5; ++i) w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_LEVEL_UP + 0, 0, 0, 0);
    EXPECT_EQ(g_session.GetSkillUseLevel(5), 3);
    w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_LEVEL_DOWN + 0, 0, 0, 0);
    int x, y;
    CellPoint(0, x, y);
    w->OnLBtnDown(x, y);
    w->OnLBtnDblClk(x, y);
    CellPoint(2, x, y);  // passive: no SP, not used
    w->OnLBtnDown(x, y);
    w->OnLBtnDblClk(x, y);
  });
  ASSERT_EQ(Of(sent, MM_SKILL_FROM_SLOT).size(), 1u);
  EXPECT_EQ(Of(sent, MM_SKILL_FROM_SLOT)[0][2], 2);
  ASSERT_EQ(skills.size(), 1u);
  EXPECT_EQ(skills[0].m_skillId, 5);
  EXPECT_EQ(skills[0].m_targetKind, 1u);
}

TEST_F(SkillListWndTest, TheListViewStepsItsHeightByRowsAndScrolls) {
  UISkillListWnd* w = Tree();
  w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_MINI, 0, 0, 0);
  ASSERT_TRUE(w->IsListView());
  EXPECT_EQ(w->GetWidth(), 280);
  EXPECT_EQ(w->GetHeight(), 240);
  EXPECT_EQ(w->GetX(), 360);
  struct Case {
    int asked, got;
  };
  for (Case c : {Case{250, 272}, Case{500, 400}, Case{400, 400}, Case{144, 144}, Case{143, 144}}) {
    w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, 280, c.asked, 0);
    EXPECT_EQ(w->GetHeight(), c.got) << c.asked;
  }
  // Never shorter than the tab strip.
  const int least = w->GetTabStrip()->GetHeight() + 12;
  w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, 280, -9, 0);
  EXPECT_EQ(w->GetHeight(), (least - 400) / 32 * 32 + 400);
  EXPECT_GE(w->GetHeight(), least - 31);
  w->SendMsg(nullptr, UM_RESIZE, UIResizeGrip::kBottomRight, 280, 144, 0);
  EXPECT_EQ(w->GetVisibleRows(), 2);
  EXPECT_TRUE(w->IsScrollable()) << "four skills in two rows";
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 5, 0, 0, 0), 2);
  EXPECT_EQ(w->GetFirstRow(), 2);
  w->OnWheel(120);
  EXPECT_EQ(w->GetFirstRow(), 1);
  // Back to the tree: the list's rectangle is kept for next time.
  w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_MINI, 0, 0, 0);
  EXPECT_EQ(w->GetWidth(), 560);
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_SKILLLIST)->h, 144);
}

TEST_F(SkillListWndTest, ASkillOnTheSeventhRowMakesTheTreeScrollByOneRow) {
  g_session.m_skillTreeSkills[0].front().m_treePosition = 42;
  UISkillListWnd* w = Tree();
  EXPECT_TRUE(w->IsScrollable());
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 3, 0, 0, 0), 1);
  int x, y;
  CellPoint(35, x, y);
  EXPECT_EQ(w->CellAt(x, y), 42);
  EXPECT_EQ(w->EntryAt(42)->m_skillId, 5);
}

// Cells of the tree file that the grid cannot reach (numbers at the reader's limits, below 0, past the last
// row the grid counts) stand on no cell: the tree scrolls by the rows of its real cells, and a hovered skill
// lights only its real links.
TEST_F(SkillListWndTest, CellsOfTheTreeFileOffTheGridStandOnNoCell) {
  ClearSession();
  const std::string bolt = GetSkillIdName(5), heal = GetSkillIdName(28), buff = GetSkillIdName(29);
  Table("skilltreeview.txt", "0\r\n{\r\n" + bolt + "#0#-99999999999#99999999999#-3#65536#9#10@\r\n" + heal +
                                 "#-99999999999#10@\r\n" + buff + "#99999999999#10@\r\n" + GetSkillIdName(2) +
                                 "#70#10@\r\n}\r\n");
  ASSERT_TRUE(g_session.LoadSkillTreeView());
  g_session.m_job = 0;
  g_session.BuildSkillTree();
  UISkillListWnd* w = Tree();
  ASSERT_TRUE(w->IsScrollable());
  auto cellBox = [&](int cell, uint32_t rgb) {
    int x, y;
    CellPoint(cell, x, y);
    return Count(w, rgb, x - 16, y - 16, x + 16, y + 16);
  };
  w->SendMsg(nullptr, UM_SCROLL, 1000, 0, 0, 0);
  EXPECT_EQ(w->GetFirstRow(), 5) << "eleven rows, six shown";
  Draw(w);
  EXPECT_EQ(cellBox(35, skillart::kNoSkill), 0) << "cell 70, shown on the last row";
  w->SendMsg(nullptr, UM_SCROLL, -1000, 0, 0, 0);
  EXPECT_EQ(w->GetFirstRow(), 0);
  int x, y;
  CellPoint(0, x, y);
  w->OnMouseHover(x, y);
  Draw(w);
  const int linked = Count(w, 0xFF1493, 0, 0, w->GetWidth(), w->GetHeight());
  EXPECT_GT(cellBox(9, 0xFF1493), 0);
  EXPECT_EQ(linked, cellBox(9, 0xFF1493)) << "the links off the grid light nothing";
}

TEST_F(SkillListWndTest, TheHoverBoxFollowsTheMouseOverSkillsWhileItsSwitchIsOn) {
  UISkillListWnd* w = Tree();
  auto* describe = dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.FindWindow(WID_SKILL_DESCRIBE));
  ASSERT_NE(describe, nullptr);
  EXPECT_EQ(describe->GetShow(), 0);
  int x, y;
  CellPoint(1, x, y);
  Frame(w->GetX() + x, w->GetY() + y);
  Frame(w->GetX() + x, w->GetY() + y);  // resting
  EXPECT_EQ(describe->GetShow(), 1);
  EXPECT_EQ(describe->GetSkillName(), "Skill 28");
  EXPECT_EQ(describe->GetX(), w->GetX() + x + 24);
  EXPECT_LT(describe->GetCloseButton()->GetX(), 0);
  w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_DESCRIBE, 0, 0, 0);
  EXPECT_EQ(g_session.m_bShowSkillDescript, 0);
  Frame(w->GetX() + x + 1, w->GetY() + y);
  Frame(w->GetX() + x + 1, w->GetY() + y);
  EXPECT_EQ(describe->GetShow(), 0);
  // Closing the tree takes the box with it.
  w->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SKILL_DESCRIBE), nullptr);
}

// The grid cuts a long name to 48 pixels: the pointer resting on the name line (on the first row and
// between rows alike) shows it whole in a tip, and the description follows there as over the icon; a name
// that fits brings no tip, and a press on a name line between rows drags nothing.
TEST_F(SkillListWndTest, ANameTheGridCutsShowsWholeWhereThePointerRestsOnIt) {
  std::string names;
  for (const TableSkill& t : TableSkills())
    names += std::string(GetSkillIdName(t.id)) + "#" +
             (t.id == 28   ? "Thunder_Field_of_the_Storm"
              : t.id == 29 ? "Mending_Light_Long"
                           : "Bolt") +
             "#\r\n";
  Table("skillnametable.txt", names);
  LoadSkillTables();
  std::vector<std::string> tips;
  std::string described;
  const auto sent = InGame([&](RecordingMode& mode) {
    UISkillListWnd* w = Tree();
    auto* describe = dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.FindWindow(WID_SKILL_DESCRIBE));
    ASSERT_NE(describe, nullptr);
    // The middle of a cell's name line, on the screen.
    auto rest = [&](int cell) {
      const int x = 72 + 68 * (cell % 7) - 8 + 24, y = 40 + 56 * (cell / 7) - 10 + 7;
      mode.CloseHelpBalloon();
      Frame(w->GetX() + x, w->GetY() + y);
      Frame(w->GetX() + x, w->GetY() + y);
      std::string tip;
      if (UIBalloonText* balloon = mode.GetHelpBalloon())
        for (const std::string& line : balloon->GetLines()) tip += line;
      tips.push_back(tip);
    };
    rest(0);  // "Bolt" fits
    rest(1);  // the first row's name line lies in the cell's own hit area
    rest(9);  // the second row's lies above it
    if (describe->GetShow()) described = describe->GetSkillName();
    g_session.m_bShowSkillDescript = 0;
    rest(9);
    EXPECT_EQ(describe->GetShow(), 0) << "the switch off keeps the description away";
    clock.Advance(1000);
    Click(w->GetX() + 72 + 68 * 2 + 16, w->GetY() + 40 + 56 - 10 + 7);  // on skill 29's name
  });
  EXPECT_EQ(tips, (std::vector<std::string>{"", "Thunder Field of the Storm", "Mending Light Long",
                                            "Mending Light Long"}));
  EXPECT_EQ(described, "Mending Light Long");
  EXPECT_TRUE(Of(sent, MM_DRAG_SKILL).empty());
}

TEST_F(SkillListWndTest, TheGridDrawsEmptyCellsRaiseMarksIconsAndTheLinksOfTheHoveredSkill) {
  g_session.m_skillTreeSkills[0].front().m_markedPositions = {1, 9};
  UISkillListWnd* w = Tree();
  Draw(w);
  auto cellBox = [&](int cell, uint32_t rgb) {
    int x, y;
    CellPoint(cell, x, y);
    return Count(w, rgb, x - 16, y - 16, x + 16, y + 16);
  };
  EXPECT_GT(cellBox(3, skillart::kNoSkill), 400) << "an unused cell";
  EXPECT_EQ(cellBox(0, skillart::kNoSkill), 0);
  EXPECT_GT(cellBox(0, skillart::kBolt), 300);
  EXPECT_GT(cellBox(0, 0xFFC0CC), 0) << "raisable with points left";
  EXPECT_EQ(cellBox(9, 0xFFC0CC), 0) << "not raisable";
  // The hovered skill's required cells light up, and the raise marks go.
  int x, y;
  CellPoint(0, x, y);
  w->OnMouseHover(x, y);
  Draw(w);
  EXPECT_GT(cellBox(1, 0xFF1493), 0);
  EXPECT_GT(cellBox(9, 0xFF1493), 0);
  EXPECT_EQ(cellBox(0, 0xFFC0CC), 0);
  // The points line and the title.
  EXPECT_GT(Count(w, 0, 80, 400 - 23, 200, 400 - 10), 0);
}

TEST_F(SkillListWndTest, TheCharacterStandsWholeInItsBoxAndLeavesNothingOfItElsewhere) {
  for (const loginart::ArtFile& f : loginart::CharacterFiles({0})) {
    std::string path = f.path;
    std::replace(path.begin(), path.end(), '\\', '/');
    m_dir.Write("data/" + path, f.bytes);
  }
  CResMgr& mgr = CResMgr::GetInstance();
  mgr.RegisterType("act", "sprite\\", new CActRes());
  mgr.RegisterType("spr", "sprite\\", new CSprRes());
  g_session.m_job = 0;
  g_session.SetSex(1);
  UISkillListWnd* w = Tree();
  ASSERT_NE(w, nullptr);
  const int W = w->GetWidth(), H = w->GetHeight();
  // Pixels near a colour of the character in a rectangle of the window.
  const auto count = [&](uint32_t rgb, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = w->GetPixelRef(x, y), want = Ref(rgb);
        bool near = true;
        for (int s = 0; s < 24; s += 8)
          near = near && std::abs(static_cast<int>(p >> s & 255) - static_cast<int>(want >> s & 255)) <= 8;
        n += near;
      }
    return n;
  };
  // The tree view is drawn again every frame, the character's pose stepping every 300 ms: over two rounds,
  // every frame shows the whole figure in the white box at the lower left, and no piece of it on the footer
  // or the grid.
  for (int frame = 0; frame < 12; ++frame) {
    Frame(5, 5);
    w->DoDraw(0);
    SCOPED_TRACE(frame);
    EXPECT_GT(count(loginart::kTunicColor, 22, 200, 64, H - 32), 400) << "the body";
    EXPECT_GT(count(loginart::kHairColor, 22, 200, 64, H - 32), 40) << "the head";
    for (uint32_t rgb : {loginart::kTunicColor, loginart::kHairColor, loginart::kSkinColor}) {
      EXPECT_EQ(count(rgb, 17, H - 32, W, H), 0) << "on the footer";
      EXPECT_EQ(count(rgb, 64, 20, W, H - 32), 0) << "beside the box";
    }
    clock.Advance(150);
  }
}

TEST_F(SkillListWndTest, ListRowsShowLevelsSpAndGreyUnlearnedSkills) {
  g_session.m_skillTreeSkills[0].back().m_level = 0;  // skill 2, passive, now unlearned
  g_session.m_isSimpleSkillWnd = 1;
  UISkillListWnd* w = Tree();
  ASSERT_TRUE(w->IsListView());
  EXPECT_EQ(w->GetHeight(), 240);
  Draw(w);
  // Rows from y 30, icons at x 44.
  EXPECT_GT(Count(w, skillart::kBolt, 44, 34, 68, 58), 300);
  EXPECT_GT(Count(w, skillart::kHeal, 44, 66, 68, 90), 300);
  EXPECT_EQ(Count(w, skillart::kPassive, 44, 130, 68, 154), 0) << "unlearned: grey";
  EXPECT_GE(w->GetControl(UISkillListWnd::ID_RAISE + 0)->GetX(), 0);
  EXPECT_LT(w->GetControl(UISkillListWnd::ID_RAISE + 2)->GetX(), 0) << "skill 29 cannot be raised";
  w->SendMsg(nullptr, UM_COMMAND, UISkillListWnd::ID_RAISE + 1, 0, 0, 0);
  EXPECT_EQ(LevelOf(w, 0, 28), 3);
  Draw(w);
  EXPECT_GT(Count(w, 0x0000FF, 137, 62 + 17, 160, 62 + 32), 0) << "a raised level in blue";
}

}  // namespace
