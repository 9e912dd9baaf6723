// The skill description box: its lines, the learning conditions by job and inheritance, the hover colour,
// the height that follows the lines, a second request for the same skill, and its picture.
#include "../items/SkillWndFixture.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UISkillDescribeWnd.h"

namespace {

// Feeds a small description table and a job tree to the skill box, then checks the rows it builds
// for a UM_SET_SKILLINFO message. SetUp must write the table before LoadSkillTables reads it. The
// job and the tree live in the global session, so TearDown clears them. Each test makes its box
// with Box() and reads copies of the viewer's rows through Lines().
class SkillDescribeWndTest : public SkillWndTest {
 public:
  void SetUp() override {
    SkillWndTest::SetUp();
    const std::string marker = plat::Cp949("^777777습득조건 : ");
    // The digit before the first marker ties that line to job 4. The second condition line has no
    // job in front and is shown to every job tested.
    Table("skilldesctable2.txt", std::string(GetSkillIdName(5)) + "#\r\nHurls a bolt.#\r\n4" + marker +
                                     "Job 4#\r\n" + marker + "Anyone#\r\n");
    LoadSkillTables();
    // Each job maps to the one it grew from, and an empty parent ends the walk. Job 4008 reaches 4
    // through 7 and so sees the line for job 4; job 1 goes straight to 0 and does not.
    g_session.m_jobParents = {{"4008", "7"}, {"7", "4"}, {"4", "0"}, {"1", "0"}, {"0", ""}};
  }
  void TearDown() override {
    g_session.m_jobParents.clear();
    g_session.m_job = 0;
    SkillWndTest::TearDown();
  }
  static UISkillDescribeWnd* Box() {
    return dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.MakeWindow(WID_SKILL_DESCRIBE));
  }
  static std::vector<std::string> Lines(const UISkillDescribeWnd* box) { return box->GetViewer()->m_rows; }
};

TEST_F(SkillDescribeWndTest, ConditionLinesShowOnlyToTheJobTheyNameAndTheJobsAfterIt) {
  const std::string marker = plat::Cp949("^777777습득조건 : ");
  struct Case {
    int job;
    bool conditionShown;
  };
  for (Case c : {Case{4, true}, Case{4008, true}, Case{7, true}, Case{1, false}, Case{0, false}}) {
    // A box that already shows skill 5 ignores a second request for it, so each job needs a new
    // box.
    g_windowMgr.DeleteWindow(WID_SKILL_DESCRIBE);
    g_session.m_job = c.job;
    UISkillDescribeWnd* box = Box();
    box->SendMsg(nullptr, UM_SET_SKILLINFO, 5, 0, 0, 0);
    std::vector<std::string> expected = {"Hurls a bolt."};
    if (c.conditionShown) expected.push_back(marker + "Job 4");
    expected.push_back(marker + "Anyone");
    EXPECT_EQ(Lines(box), expected) << c.job;
    // Each row takes 18 pixels: three rows give a box of 64 and a viewer of 58, two rows give 46
    // and 40.
    EXPECT_EQ(box->GetHeight(), 18 * static_cast<int>(expected.size()) + 10) << c.job;
    EXPECT_EQ(box->GetViewer()->GetHeight(), 18 * static_cast<int>(expected.size()) + 4) << c.job;
  }
}

TEST_F(SkillDescribeWndTest, TheHoverBoxOfASkillNeitherLearnedNorRaisableMarksTheConditionsInPink) {
  g_session.m_job = 4;
  UISkillDescribeWnd* box = Box();
  box->SendMsg(nullptr, UM_SET_SKILLINFO, 5, 0, 0, 1);
  const std::vector<std::string> lines = Lines(box);
  ASSERT_EQ(lines.size(), 3u);
  // A colour code is a caret and six hex digits, hence the first 7 characters.
  EXPECT_EQ(lines[1].substr(0, 7), "^FF1493");
  EXPECT_EQ(lines[2].substr(0, 7), "^FF1493");
  EXPECT_LT(box->GetCloseButton()->GetX(), 0) << "the hover box hides its close button";
  // Raisable: the usual grey.
  g_windowMgr.DeleteWindow(WID_SKILL_DESCRIBE);
  box = Box();
  box->SendMsg(nullptr, UM_SET_SKILLINFO, 5, 1, 0, 1);
  EXPECT_EQ(Lines(box)[1].substr(0, 7), "^777777");
}

TEST_F(SkillDescribeWndTest, TheSameSkillAgainChangesNothingAndASkillWithoutLinesIsUnknown) {
  UISkillDescribeWnd* box = Box();
  EXPECT_EQ(box->SendMsg(nullptr, UM_SET_SKILLINFO, 5, 0, 0, 0), 0);
  const auto before = Lines(box);
  // The reply -1 means the skill is already shown. The rows stay as they were even though the
  // other arguments differ, but the hover flag in the last argument still takes effect.
  EXPECT_EQ(box->SendMsg(nullptr, UM_SET_SKILLINFO, 5, 1, 3, 1), -1);
  EXPECT_EQ(Lines(box), before);
  EXPECT_LT(box->GetCloseButton()->GetX(), 0) << "only the close button follows the hover flag";
  // The table has no entry for skill 28, so a single fallback row is shown and the height is 18 +
  // 10 = 28.
  EXPECT_EQ(box->SendMsg(nullptr, UM_SET_SKILLINFO, 28, 0, 0, 0), 0);
  EXPECT_EQ(Lines(box), (std::vector<std::string>{"Unknown Skill"}));
  EXPECT_EQ(box->GetHeight(), 28);
  EXPECT_EQ(box->GetSkillName(), "Skill 28");
  // Its close button closes it.
  box->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SKILL_DESCRIBE), nullptr);
}

TEST_F(SkillDescribeWndTest, DrawsAGreyEdgeAroundAWhiteBoxWithCutCorners) {
  UISkillDescribeWnd* box = Box();
  box->SendMsg(nullptr, UM_SET_SKILLINFO, 28, 0, 0, 0);
  Draw(box);
  // The mask drops the key's top byte, because the pixel read back holds only the colour.
  EXPECT_EQ(box->GetPixelRef(0, 0), kUIColorKey & 0xFFFFFF) << "cut corner";
  EXPECT_EQ(box->GetPixelRef(5, 0), Ref(0xC3C3C3));
  EXPECT_EQ(box->GetPixelRef(1, 1), Ref(0xC3C3C3));
  EXPECT_EQ(box->GetPixelRef(0, 14), Ref(0xC3C3C3));
  EXPECT_EQ(box->GetPixelRef(2, 14), Ref(0xFFFFFF));
}

}  // namespace
