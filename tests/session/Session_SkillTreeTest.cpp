// Tests of the skill tree files and build, the skill lists and the stored shortcut slots and use levels.
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/SkillIdNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Window notifications as pairs of window id and message, recorded by the callback that SetUp
// installs. The skill tests write a tree file and a job parent file, load both, set the job and
// then build the tree, in that order, since the build combines what was loaded with the current
// job. The shortcut tests at the end use the settings store instead and need no service callbacks.
std::vector<std::pair<int, int>> g_notes;

// The general skill id names 1 to 5, as the tree file spells them.
std::string Name(int id) { return GetSkillIdName(id); }

class SkillTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_notes.clear();
    g_sessionServices.notifyWindow = [](int id, int msg) { g_notes.emplace_back(id, msg); };
    m_session = std::make_unique<CSession>();
  }
  void TearDown() override { g_sessionServices = SessionServices(); }
  // The skill ids of one group in list order, which is the order of the file and not that of the
  // positions. A skill name that is not known shows up as -1.
  std::vector<int32_t> Ids(int group) const {
    std::vector<int32_t> ids;
    for (const SkillInfo& s : m_session->m_skillTreeSkills[group]) ids.push_back(s.m_skillId);
    return ids;
  }
  DataFolder m_data;
  std::unique_ptr<CSession> m_session;
};

// Job 0 -> job 1 -> job 7; job 4055 has its own block that 4061 borrows.
std::string TreeFile() {
  // Each entry is a skill name, its position, optional marked positions and the maximum level,
  // closed by an at sign. In "#1#2#5#10@" the position is 1, the marked positions are 2 and 5, and
  // the maximum level is 10. With a single number, as in "#0@", there is only a position.
  return "0\r\n{\r\n" + Name(1) + "#3#9@\r\n" + Name(2) + "#1#2#5#10@\r\n}\r\n" +  //
         "1\r\n{\r\n" + Name(3) + "#4#12@" + Name(4) + "#0@\r\n}\r\n" +            //
         "7\r\n{\r\n" + Name(5) + "#8#5@NO_SUCH_SKILL#2#1@\r\n}\r\n" +             //
         "4055\r\n{\r\n" + Name(5) + "#6#3@\r\n}\r\n";
}

TEST_F(SkillTreeTest, ChainSplitsIntoGroupsAndPositionsAreSorted) {
  m_data.Write("skilltreeview.txt", TreeFile());
  m_data.Write("JobInheritList.txt", "7#1#\r\n1#0#\r\n7#4#\r\n4061#1#\r\n4055#1#\r\n");
  ASSERT_TRUE(m_session->LoadSkillTreeView());
  ASSERT_TRUE(m_session->LoadJobInheritList());
  EXPECT_EQ(m_session->m_jobParents["7"], "1");  // the first line of a job wins

  const SkillTreeViewInfo* first = m_session->FindSkillTreeViewEntry("0", 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_position, 1);
  EXPECT_EQ(first->m_maxLevel, 10);
  EXPECT_EQ(first->m_markedPositions, (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(m_session->FindSkillTreeViewEntry("0", 1)->m_maxLevel, 9);
  // An entry without a maximum level takes the one before it.
  EXPECT_EQ(m_session->FindSkillTreeViewEntry("1", 4)->m_maxLevel, 12);

  // The chain runs 7, 1, 0. The skills of the two ancestors form group 0 and those of job 7 itself
  // group 1. Positions are sorted apart from the skills: skills 1 to 4 sit at 3, 1, 4 and 0, which
  // gives 0, 1, 3, 4.
  m_session->m_job = 7;
  m_session->BuildSkillTree();
  EXPECT_EQ(Ids(0), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{5, -1}));
  EXPECT_EQ(m_session->m_skillTreePositions[0], (std::vector<int32_t>{0, 1, 3, 4}));
  EXPECT_EQ(m_session->m_skillTreePositions[1], (std::vector<int32_t>{2, 8}));
  EXPECT_TRUE(m_session->IsSkillTreePositionUsed(1, 8));
  EXPECT_FALSE(m_session->IsSkillTreePositionUsed(2, 8));
  // A name without an id is kept as an entry, so the tree still shows its position and the text
  // from the file.
  EXPECT_STREQ(m_session->m_skillTreeSkills[1].back().m_idName, "NO_SUCH_SKILL");

  // Job 4061 has no block in the file and borrows skill 5 at position 6 from 4055. The group sizes
  // also show that a second build replaces the first and does not add to it.
  m_session->m_job = 4061;  // its own chain, the skills of 4055's block
  m_session->BuildSkillTree();
  EXPECT_EQ(Ids(0), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{5}));
  EXPECT_EQ(m_session->m_skillTreeSkills[1].front().m_treePosition, 6);

  m_session->m_job = 99;  // not listed: itself alone, group 0
  m_session->BuildSkillTree();
  EXPECT_TRUE(Ids(1).empty());
}

TEST_F(SkillTreeTest, NumbersMayStartWithBlanksAndASign) {
  // The fields read as 3, 4, -1 and 7: leading blanks are skipped and a plus or minus sign is
  // accepted. The -1 is kept as a marked position and not taken as an end mark.
  m_data.Write("skilltreeview.txt", "0\r\n{\r\n" + Name(1) + "# 3# +4# -1#  7@\r\n}\r\n");
  ASSERT_TRUE(m_session->LoadSkillTreeView());
  const SkillTreeViewInfo* entry = m_session->FindSkillTreeViewEntry("0", 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_position, 3);
  EXPECT_EQ(entry->m_maxLevel, 7);
  EXPECT_EQ(entry->m_markedPositions, (std::vector<int32_t>{4, -1}));
}

TEST_F(SkillTreeTest, MalformedFilesAndCyclesStayBounded) {
  // No file has been written yet, so the load reports failure. The two loads further down are not
  // checked for their result; what matters is that they return on broken input.
  EXPECT_FALSE(m_session->LoadSkillTreeView());
  m_data.Write("skilltreeview.txt", "{#@}}{\n\r@@##" + Name(1) + "#");
  m_data.Write("JobInheritList.txt", "5#6#\n6#5#\n#");
  m_session->LoadSkillTreeView();
  m_session->LoadJobInheritList();
  m_session->m_job = 5;
  m_session->BuildSkillTree();  // the cycle 5 -> 6 -> 5 must end
  EXPECT_TRUE(m_session->m_skillTreeSkills[0].empty());
}

TEST_F(SkillTreeTest, ReportedSkillsUpdateTheTree) {
  m_data.Write("skilltreeview.txt", TreeFile());
  m_data.Write("JobInheritList.txt", "7#1#\r\n1#0#\r\n");
  m_session->LoadSkillTreeView();
  m_session->LoadJobInheritList();
  m_session->m_job = 7;
  m_session->BuildSkillTree();

  // A skill as the server reports it, with no tree position or maximum level of its own for the
  // check below.
  SkillInfo known;
  known.m_isValid = 1;
  known.m_skillId = 5;
  known.m_level = 4;
  known.m_targetKind = 2;
  // The first report adds the skill and returns true. The tree entry takes the level 4 but keeps
  // position 8 and maximum level 5, which come from the file.
  EXPECT_TRUE(m_session->UpdateSkill(known, true));
  const SkillInfo& tree = m_session->m_skillTreeSkills[1].front();
  EXPECT_EQ(tree.m_level, 4);
  EXPECT_EQ(tree.m_treePosition, 8);
  EXPECT_EQ(tree.m_maxLevel, 5);
  bool told = false;
  // Searches the whole record, so the test does not depend on how many other notifications are
  // sent or in which order.
  for (const auto& n : g_notes) told |= n.first == 37 && n.second == UM_REFRESHITEM;
  EXPECT_TRUE(told);

  g_notes.clear();
  SkillInfo unknown = known;
  // Skill 40 is not in the tree file. It is appended to group 1 with position -1, so it is listed
  // without taking a place in the tree, and with false as second argument no window is told.
  unknown.m_skillId = 40;
  m_session->UpdateSkill(unknown, false);
  EXPECT_EQ(m_session->m_skillTreeSkills[1].back().m_skillId, 40);
  EXPECT_EQ(m_session->m_skillTreeSkills[1].back().m_treePosition, -1);
  EXPECT_TRUE(g_notes.empty());

  // A known player skill keeps its target kind and takes the rest.
  known.m_targetKind = 16;
  known.m_level = 5;
  known.m_range = 9;
  EXPECT_FALSE(m_session->UpdateSkill(known, false));
  EXPECT_EQ(m_session->GetSkill(5).m_targetKind, 2u);
  EXPECT_EQ(m_session->GetSkill(5).m_range, 9);
  // A skill that was never reported gives a placeholder with m_isValid 0, so callers can read its
  // fields without a null check.
  EXPECT_STREQ(m_session->GetSkill(77).m_idName, "Unknown-Skill");
  EXPECT_EQ(m_session->GetSkill(77).m_isValid, 0);
}

// The settings store is shared by the whole process. Each test gets an empty one that saves into
// its own folder, and the path is cleared again before that folder goes away.
class ShortcutStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Settings().Clear();
    plat::Settings().SetPath(m_data.Path() + "/settings.reg");
  }
  void TearDown() override {
    plat::Settings().Clear();
    plat::Settings().SetPath("");
  }
  DataFolder m_data;
};

TEST_F(ShortcutStoreTest, UseLevelsSurviveASaveAndLoadAndServersShareTistalsKey) {
  CSession saved;
  saved.m_serverNameForKeys = "Tistal 2";
  saved.SetSkillUseLevel(5, 7);
  // Saved while the server name is still "Tistal 2", because the key is worked out from the
  // current name. The number is dropped, so "Tistal 9" reads the same key later.
  saved.SaveSkillUseLevels();
  EXPECT_EQ(saved.GetShortcutKey(), std::string(GetProductKey()) + "\\ShortcutItem\\Tistal");
  saved.m_serverNameForKeys = "a\\b";  // a separator from the network stays inside the key
  EXPECT_EQ(saved.GetShortcutKey(), std::string(GetProductKey()) + "\\ShortcutItem\\a_b");

  plat::SettingsStore& store = plat::Settings();
  std::string path = store.Path();
  // Empties the store and reads it back from disk. Otherwise the second session could find the
  // levels in memory, and the test would pass without a working file. The path is copied
  // beforehand because it is needed after the clearing.
  store.Clear();
  ASSERT_TRUE(store.Load(path));
  CSession loaded;
  loaded.m_serverNameForKeys = "Tistal 9";
  loaded.LoadSkillUseLevels();
  // Only skills with per-level SP amounts keep a stored use level.
  EXPECT_EQ(loaded.GetSkillUseLevel(5), HasSkillSpAmounts(5) ? 7 : 0);
}

TEST_F(ShortcutStoreTest, OnePageHoldsATextAndLevelOnce) {
  CSession s;
  s.ResetShortcutTexts();
  s.m_shortcutPage = 0;
  // The same text and level is set at slot 0 and then at slot 4, so slot 0 is emptied and reads
  // "nothing". At level 2 the text counts as a different entry, which is why slots 4 and 5 both
  // keep it.
  s.SetShortcutSlot("#a", 1, 0);
  s.SetShortcutSlot("#a", 1, 4);
  EXPECT_STREQ(s.GetShortcutText(0), "nothing");
  s.SetShortcutSlot("#a", 2, 5);
  EXPECT_STREQ(s.GetShortcutText(4), "#a");
  EXPECT_STREQ(s.GetShortcutText(5), "#a");
  // Setting an empty text is how a slot is cleared; it then reads "nothing", not an empty string.
  s.SetShortcutSlot("", 0, 5);
  EXPECT_STREQ(s.GetShortcutText(5), "nothing");
}

}  // namespace
