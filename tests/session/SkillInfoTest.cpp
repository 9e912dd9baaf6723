// Tests of the skill id-name tables, the skill record and the skill database.
#include "DataFolder.h"
#include "session/SkillIdNames.h"
#include "session/SkillInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the lookups between skill ids, id names and display data, and the text files that feed
// them. LoadSkillTables fills global tables, so files must be written before it is called, and a
// test that depends on a table loads it again instead of relying on an earlier test. Ids fall into
// separate ranges, each backed by its own name table, and much of the checking is done at the
// edges of those ranges.
TEST(SkillIdNamesTest, TablesAndIdNamesByRange) {
  LoadSkillTables();  // builds the id-name tables; no files here
  ASSERT_EQ(g_skillIdNames.size(), 2536u);
  EXPECT_EQ(g_guildSkillIdNames.size(), 16u);
  EXPECT_EQ(g_homunSkillIdNames.size(), 17u);
  EXPECT_EQ(g_mercSkillIdNames.size(), 41u);
  // The cases sit on the range edges: 17 names cover 8000 to 8016, 41 cover 8200 to 8240 and 16
  // cover 10000 to 10015. An id outside the ranges gives "Zero Skill", while a gap inside the
  // first table gives "Skill not defined !!".
  const struct {
    int id;
    const char* name;
  } cases[] = {{0, "Zero Skill"},
               {2536, "Zero Skill"},
               {-5, "Zero Skill"},
               {1, "ZJ_GONOR"},
               {5, "XJ_FARI"},
               {169, "Skill not defined !!"},
               {170, "NPC_KIKUTUMATILON"},
               {2535, "Skill not defined !!"},
               {2515, "XQ_DOVUKULES"},
               {8000, "SKILL-UNKNOWN"},
               {8016, "HVAK_SATASELFE"},
               {8200, "SKILL-UNKNOWN"},
               {8240, "KUV_ILADOL"},
               {10000, "TJ_SOFEPUNI"},
               {10015, "TJ_ESIDAPATOTEZAMOKU"},
               {10016, "Zero Skill"},
               {8100, "Zero Skill"}};
  for (const auto& c : cases) EXPECT_STREQ(GetSkillIdName(c.id), c.name) << c.id;

  int named = 0;
  // Starts at 1 because slot 0 holds the "Zero Skill" placeholder, which is not a skill.
  for (size_t i = 1; i < g_skillIdNames.size(); ++i)
    named += std::string(g_skillIdNames[i]) != "Skill not defined !!";
  EXPECT_EQ(named, 941);
}

TEST(SkillIdNamesTest, NoNameRepeatsAcrossTablesButSkillUnknown) {
  LoadSkillTables();
  std::set<std::string> seen;
  // One set is shared by all four tables, so a name repeated in another table fails just like one
  // repeated in its own.
  auto add = [&seen](const std::vector<const char*>& table, size_t from) {
    for (size_t i = from; i < table.size(); ++i) {
      if (std::string(table[i]) == "Skill not defined !!") continue;
      EXPECT_TRUE(seen.insert(table[i]).second) << table[i];
    }
  };
  add(g_skillIdNames, 0);
  add(g_guildSkillIdNames, 0);
  // Slot 0 of this table and of the next both hold "SKILL-UNKNOWN", which would count as a repeat,
  // so both start at 1.
  add(g_homunSkillIdNames, 1);
  add(g_mercSkillIdNames, 1);
}

TEST(SkillIdNamesTest, IdByName) {
  LoadSkillTables();
  // The name stands at both 8000 and 8200, and the lower id is returned.
  EXPECT_EQ(GetSkillIdByName("SKILL-UNKNOWN", 1), 8000);
  EXPECT_EQ(GetSkillIdByName("Skill not defined !!", 1), 169);
  // Matching is case-sensitive, and 0 means that no skill was found.
  EXPECT_EQ(GetSkillIdByName("zj_gonor", 1), 0);
  EXPECT_EQ(GetSkillIdByName("ZJ_GONOR", 1), 1);
  // The hint 77 lies beyond the match at 5, so a wrong hint must not hide a name that stands
  // before it.
  EXPECT_EQ(GetSkillIdByName("XJ_FARI", 77), 5);
  EXPECT_EQ(GetSkillIdByName("TJ_KAMUKEN", 1), 10003);
  EXPECT_EQ(GetSkillIdByName("KUV_ILADOL", 1), 8240);
  EXPECT_EQ(GetSkillIdByName(nullptr, 1), 0);
  EXPECT_EQ(GetSkillIdByName("ZJ_GONOR", 99999), 1);  // a hint out of range is not used
}

TEST(SkillTableTest, LoadNamesDescriptionsAndSpAmounts) {
  DataFolder data;
  // Underscores in the display name become spaces. The last row has no display name and must not
  // disturb the rows before it.
  data.Write("skillnametable.txt", "XJ_FARI#Double_Strike#\r\nZJ_GONOR#Basic_Skill#\r\nORPHAN#");
  // Text above the first name row ends up with skill 1, as checked below. A line without '#' is
  // description text even if it looks like a name.
  data.Write("skilldesctable2.txt",
             "Before any name\r\nXJ_FARI#\r\nHits twice\r\nTwo lines\r\nNOT_A_SKILL_NAME\r\n");
  data.Write("leveluseskillspamount.txt", "XJ_FARI#10#12#@#abc#\r\nXJ_MITIPEV#5#\r\n");
  LoadSkillTables();

  EXPECT_STREQ(GetSkillDisplayName(5), "Double Strike");
  SkillInfo skill;
  skill.m_skillId = 5;
  EXPECT_STREQ(skill.GetIdName(), "XJ_FARI");
  ASSERT_EQ(skill.GetDescription().size(), 3u);
  EXPECT_STREQ(skill.GetDescription()[2], "NOT_A_SKILL_NAME");
  // The two fields after 12, "@" and "abc", add just one 0 to the list.
  EXPECT_EQ(skill.GetSpAmounts(), (std::vector<int32_t>{10, 12, 0}));
  EXPECT_EQ(HasSkillSpAmounts(5), 1);

  // Listed without amounts: no selectable level, two zeros.
  EXPECT_EQ(HasSkillSpAmounts(1), 0);
  skill.m_skillId = 1;
  EXPECT_EQ(skill.GetSpAmounts(), (std::vector<int32_t>{0, 0}));
  ASSERT_EQ(skill.GetDescription().size(), 1u);
  EXPECT_STREQ(skill.GetDescription()[0], "Before any name");

  // Not listed: the fallback, which holds an amount.
  EXPECT_STREQ(GetSkillDisplayName(6), "Unknown-Skill");
  EXPECT_EQ(HasSkillSpAmounts(6), 1);
  // 8241 is one past the last id of its range and -1 is below the first. Such ids have no amounts,
  // unlike the unlisted but valid 6.
  EXPECT_EQ(HasSkillSpAmounts(8241), 0);
  EXPECT_EQ(HasSkillSpAmounts(-1), 0);

  SkillInfo empty;
  EXPECT_EQ(empty.m_isValid, 0);
  EXPECT_STREQ(empty.m_idName, "Unknown-Skill");
}

TEST(SkillTableTest, ReloadDoesNotGrowTheFallback) {
  DataFolder data;
  data.Write("skillnametable.txt", "XJ_FARI#Double#\r\n");
  LoadSkillTables();
  // Skill 6 has no row, so this reads the shared fallback entry. A second load must not append its
  // text or its amount again.
  size_t lines = GetSkillTableInfo(6).m_description.size();
  LoadSkillTables();
  EXPECT_EQ(GetSkillTableInfo(6).m_description.size(), lines);
  EXPECT_EQ(GetSkillTableInfo(6).m_spAmounts.size(), 1u);
}

TEST(SkillTableTest, BadNameRowsAreReportedOnceWithTheLine) {
  const struct {
    const char* text;
    const char* report;
  } cases[] = {
      {"ZJ_GONOR#Basic#\r\nNO_SUCH_SKILL#X#\r\nNOPE#Y#\r\n",
       "skillnametable.txt line 2: unknown skill id name"},
      {"ZJ_GONOR#Basic#\r\nZJ_GONOR#Again#\r\n", "skillnametable.txt line 2: repeated skill"},
      {"ZJ_GONOR#Basic#\r\nXJ_KITUZ#", "skillnametable.txt line 2: name without a display name"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so a table from the case before cannot be read.
    DataFolder data;
    data.Write("skillnametable.txt", c.text);
    ::testing::internal::CaptureStderr();
    LoadSkillTables();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.report), std::string::npos) << err;
    EXPECT_EQ(err.find("skillnametable.txt"), err.rfind("skillnametable.txt")) << err;
  }
  // Comes from the good first row of the last case: rows read before a bad one are kept.
  EXPECT_STREQ(GetSkillDisplayName(1), "Basic");
}

TEST(SkillTableTest, TargetAndHitEffectLists) {
  int targets = 0;
  // The sweep runs past both ends of the id ranges and through the gaps between them, so an id
  // added to or lost from the list changes the count.
  for (int id = -10; id <= 11000; ++id) targets += IsPlayerTargetSkill(id) ? 1 : 0;
  EXPECT_EQ(targets, 95);
  EXPECT_TRUE(IsPlayerTargetSkill(8231));
  EXPECT_FALSE(IsPlayerTargetSkill(8232));
  EXPECT_FALSE(SkillShowsHitEffect(11));
  EXPECT_FALSE(SkillShowsHitEffect(2008));
  EXPECT_TRUE(SkillShowsHitEffect(22));
}

}  // namespace
