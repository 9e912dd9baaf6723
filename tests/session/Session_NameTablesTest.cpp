// Tests of the job and look name tables, the path builders, class names and the refusal lists.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "platform/CodePage.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The builders return code page 949 bytes while the expected texts are written in UTF-8, so they
// are converted before the two are compared.
std::string K(const char* utf8) { return plat::FromUtf8(utf8, 949); }

// Checks the names and file paths a CSession derives from job, sex, hair style and view ids, along
// with the small lists and level stores it keeps. Each test starts from a session whose tables
// were built for service type 0; a test that needs another type calls Build again, which replaces
// the session and everything stored in it. The path builders write into the shared m_buf, so a
// result is copied or compared before the next builder runs.
class NameTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(0); }
  void TearDown() override { g_serviceType = 0; }
  // The service type has to be set first because the name tables are chosen by it while they are
  // built. Changing g_serviceType alone later would leave the old names in place.
  void Build(int serviceType) {
    g_serviceType = serviceType;
    m_session = std::make_unique<CSession>();
    m_session->BuildNameTables();
    m_session->BuildJobDisplayNames();
    m_session->InitJobSpriteScales();
  }
  std::unique_ptr<CSession> m_session;
  char m_buf[256] = {};
};

TEST_F(NameTablesTest, BodyPathsFollowJobIndexAndSex) {
  struct Case {
    int job, sex;
    const char* expected;
  };
  // Ids above 3950 are reduced by 3950 to a table index: 3951 becomes 1, 4001 becomes 51 and 4008
  // becomes 58. An index without a name, a negative id and an id far too large all give the same
  // body name as job 0, whereas an unknown sex gives an empty path.
  const Case cases[] = {
      {7, 1, "인간족\\몸통\\남\\농토_남.act"},
      {4008, 0, "인간족\\몸통\\여\\펴낭근묭횰_여.act"},
      {0, 0, "인간족\\몸통\\여\\죵톤둔_여.act"},
      {4001, 1, "인간족\\몸통\\남\\죵톤둔_남.act"},  // index 51: no name of its own
      {3951, 1, "인간족\\몸통\\남\\쟈고_남.act"},    // index 1
      {23, 0, "인간족\\몸통\\여\\큠냐춉캬쟈_여.act"},
      {-5, 1, "인간족\\몸통\\남\\죵톤둔_남.act"},  // unknown ids read the default
      {25018, 1, "인간족\\몸통\\남\\죵톤둔_남.act"},
      {7, 2, ""},  // no such sex: no layer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    EXPECT_EQ(std::string(m_session->GetBodyActPath(c.job, c.sex, m_buf)), K(c.expected));
  }
  EXPECT_EQ(std::string(m_session->GetBodySprPath(7, 1, m_buf)), K("인간족\\몸통\\남\\농토_남.spr"));
  EXPECT_EQ(std::string(m_session->GetBodyPathStem(7, 1, m_buf)), K("인간족\\몸통\\남\\농토_남"));
  EXPECT_EQ(std::string(m_session->GetDyeBodySprPath(7, 1, m_buf)), K("인간족\\몸통\\남\\먀렁굽_여_dye.spr"));
  EXPECT_EQ(std::string(m_session->GetImfPath(7, 0, 1, m_buf)), K("농토_남.imf"));
  // Job 23 has a body name of its own in the table above, but its imf name falls back to that of
  // job 0. The two kinds of path do not share their names.
  EXPECT_EQ(std::string(m_session->GetImfPath(23, 0, 1, m_buf)), K("죵톤둔_남.imf"));
}

TEST_F(NameTablesTest, HeadBuildersCorrectHairStyleForLaterLayers) {
  // The hair style is passed by reference and may be corrected by the call. It is also not the
  // number in the file name: style 3 reads file 7.
  int hair = 3;
  EXPECT_EQ(std::string(m_session->GetHeadActPath(0, hair, 1, m_buf)), K("인간족\\머리통\\남\\7_남.act"));
  // Style 40 is out of range and is changed to 13 in the caller's variable, and so is -1 further
  // down.
  hair = 40;
  EXPECT_EQ(std::string(m_session->GetHeadSprPath(0, hair, 0, m_buf)), K("인간족\\머리통\\여\\13_여.spr"));
  EXPECT_EQ(hair, 13);
  hair = -1;
  m_session->GetHeadActPath(0, hair, 5, m_buf);  // any other sex counts as male
  EXPECT_EQ(std::string(m_buf), K("인간족\\머리통\\남\\13_남.act"));
  EXPECT_EQ(hair, 13);
  // Uses the hair variable as the head builder left it. Built before the head, the headgear would
  // still get -1 and not match the head that is drawn.
  EXPECT_EQ(std::string(m_session->GetAccessoryActPath(0, hair, 1, 185, m_buf)),
            K("악세사리\\남\\남_Dravenni13.act"));
}

TEST_F(NameTablesTest, HeadgearAndPalettePaths) {
  struct Case {
    int hair, sex, view;
    const char* act;
  };
  // View 185 has one sprite per hair style, so the style number ends its name. View 559 has an
  // empty name of its own and leaves just the sex, while view 0, a negative view and 561 give no
  // path.
  const Case cases[] = {
      {0, 1, 1, "악세사리\\남\\남_고글.act"},
      {0, 1, 559, "악세사리\\남\\남.act"},
      {5, 0, 185, "악세사리\\여\\여_Dravenni5.act"},
      {30, 0, 185, ""},  // one sprite per hair style only up to 27
      {0, 1, 0, ""},
      {0, 1, 561, ""},
      {0, 1, -3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    int hair = c.hair;
    EXPECT_EQ(std::string(m_session->GetAccessoryActPath(0, hair, c.sex, c.view, m_buf)), K(c.act));
  }
  // The sprite builder treats the same hair style differently from the action builder: 30 gives
  // number 2 here, where the action path was empty. Style 120 is beyond both.
  int hair = 30;
  EXPECT_EQ(std::string(m_session->GetAccessorySprPath(0, hair, 0, 185, m_buf)),
            K("악세사리\\여\\여_Dravenni2.spr"));
  hair = 120;
  EXPECT_EQ(std::string(m_session->GetAccessorySprPath(0, hair, 0, 185, m_buf)), "");

  // The path carries the file number and not the style: style 3 gives 7. With style 0 the second
  // argument picks a default, so 3 leads to style 4 (file 1) and 7 to style 1 (file 2). Style 100
  // gives no path.
  EXPECT_EQ(std::string(m_session->GetHeadPalettePath(3, 0, 1, 2, m_buf)), K("머리\\머리7_남_2.pal"));
  EXPECT_EQ(std::string(m_session->GetHeadPalettePath(0, 3, 0, 1, m_buf)),
            K("머리\\머리1_여_1.pal"));  // style 4
  EXPECT_EQ(std::string(m_session->GetHeadPalettePath(0, 7, 1, 1, m_buf)),
            K("머리\\머리2_남_1.pal"));  // style 1
  EXPECT_EQ(std::string(m_session->GetHeadPalettePath(100, 0, 1, 1, m_buf)), "");
  EXPECT_EQ(std::string(m_session->GetBodyPalettePath(4, 0, 1, m_buf)), K("몸\\먀렁굽_여_1.pal"));
  EXPECT_EQ(std::string(m_session->GetBodyPalettePath(4008, 0, 1, m_buf)), K("몸\\펴낭근묭횰_여_1.pal"));
  // Under service type 1, job 4008 takes the palette name of job 7, and job 24 takes the default
  // one. The session has to be rebuilt to see this.
  Build(1);
  EXPECT_EQ(std::string(m_session->GetBodyPalettePath(4008, 0, 1, m_buf)), K("몸\\농토_여_1.pal"));
  EXPECT_EQ(std::string(m_session->GetBodyPalettePath(24, 0, 1, m_buf)), K("몸\\죵톤둔_여_1.pal"));
}

TEST_F(NameTablesTest, ShieldRuleAndPaths) {
  // The second argument may be an item id or a kind from 1 up. Job 4 may carry kind 2 but not 3,
  // kind 0 is refused, and so is a job id the rule does not know.
  EXPECT_TRUE(CSession::IsShieldAllowed(7, 2105));  // item id to kind 3
  EXPECT_FALSE(CSession::IsShieldAllowed(4, 3));
  EXPECT_TRUE(CSession::IsShieldAllowed(4, 2));
  EXPECT_FALSE(CSession::IsShieldAllowed(13, 1));
  EXPECT_FALSE(CSession::IsShieldAllowed(7, 0));
  EXPECT_FALSE(CSession::IsShieldAllowed(9999, 1));
  EXPECT_EQ(std::string(m_session->GetShieldActPath(1, 1, 1, m_buf)), K("방패\\쟈고\\쟈고_남_가드.act"));
  // The path builder applies the same rule: job 4 with kind 3 is refused, so there is no path to
  // load.
  EXPECT_EQ(std::string(m_session->GetShieldSprPath(4, 0, 3, m_buf)), "");
  EXPECT_EQ(std::string(m_session->GetShieldSprPath(7, 0, 9, m_buf)), "");  // past the table
}

TEST_F(NameTablesTest, BuildersNeverWritePastTheBuffer) {
  char small[12];
  // Filled with a non-zero byte, so a zero at the front can only have been written by the builder.
  // The full path needs far more than 12 bytes, and the result is then empty, not shortened.
  std::memset(small, 'x', sizeof small);
  m_session->GetBodyActPath(4008, 0, small, sizeof small);
  EXPECT_EQ(small[0], 0);  // a cut path would name another file
}

TEST_F(NameTablesTest, SpriteJobAppliesMountAndTransformations) {
  struct Case {
    int job;
    uint32_t option;
    int expected;
  };
  // The option is a set of bits, so several can be raised at once: 0x80020 is 0x80000 together
  // with 0x20. Job 7 becomes 13 with bit 0x20 and stays 7 without it.
  const Case cases[] = {{7, 0x20, 13},          {7, 0, 7},
                        {4054, 0x800000, 4088}, {4060, 0x80000, 4081},
                        {4054, 0x80020, 4080},  {4047, 0x8000, 4048},
                        {4062, 0x200000, 4085}, {4058, 0x400000, 4086}};
  for (const Case& c : cases) {
    m_session->m_job = c.job;
    m_session->m_effectState = c.option;
    EXPECT_EQ(m_session->GetSpriteJob(), c.expected) << c.job;
  }
  // Follows the result one step further: job 7 turns into 13, and the body path then uses the name
  // listed for 13.
  m_session->m_job = 7;
  m_session->m_effectState = 0x20;
  EXPECT_EQ(std::string(m_session->GetBodyActPath(m_session->GetSpriteJob(), 1, m_buf)),
            K("인간족\\몸통\\남\\욱랄욱랄_농토_남.act"));
}

TEST_F(NameTablesTest, JobDisplayNamesByServiceType) {
  // This text is the answer for ids without a name of their own, including negative ones and ones
  // past the table.
  EXPECT_STREQ(m_session->GetJobDisplayName(22), "1_ETC_01");
  EXPECT_STREQ(m_session->GetJobDisplayName(4053), "1_ETC_01");
  EXPECT_STREQ(m_session->GetJobDisplayName(25018), "1_ETC_01");
  EXPECT_STREQ(m_session->GetJobDisplayName(-1), "1_ETC_01");
  EXPECT_STREQ(m_session->GetJobDisplayName(2), "Unupagev");
  EXPECT_STREQ(m_session->GetJobDisplayName(4002), "Annavonn Pimi");
  EXPECT_STREQ(m_session->GetJobDisplayName(13), "Todepa");
  EXPECT_STREQ(m_session->GetJobDisplayName(47), "1_M_01");
  EXPECT_STREQ(m_session->GetJobDisplayName(2060), "DUGOG");
  EXPECT_STREQ(m_session->GetJobDisplayName(722), "Guildflag90_1.gr2");
  EXPECT_EQ(std::string(m_session->GetJobDisplayName(6017)), K("여\\시독서"));
  {
    std::string girl = "UrfUfum Girl";  // the login's rewrite outlives the caller's text
    m_session->SetJobDisplayName(4046, girl.c_str());
  }
  EXPECT_STREQ(m_session->GetJobDisplayName(4046), "UrfUfum Girl");
  // The same ids give other names once the tables are rebuilt for another service type. The
  // rewritten name of 4046 is gone as well, since Build creates a new session.
  Build(1);
  EXPECT_STREQ(m_session->GetJobDisplayName(2), "Zupa");
  EXPECT_STREQ(m_session->GetJobDisplayName(4002), "Pimi Annavonn");
  Build(6);
  EXPECT_STREQ(m_session->GetJobDisplayName(21), "Anerekus");
}

TEST_F(NameTablesTest, SpriteScalesAndJobClasses) {
  // A listed scale is returned as it is, even 0 for id 1025. Ids without an entry give 1, so they
  // are drawn at normal size.
  EXPECT_FLOAT_EQ(m_session->GetJobSpriteScale(1008), 0.3f);
  EXPECT_FLOAT_EQ(m_session->GetJobSpriteScale(1025), 0.0f);
  EXPECT_FLOAT_EQ(m_session->GetJobSpriteScale(4036), 1.0f);
  EXPECT_FLOAT_EQ(m_session->GetJobSpriteScale(4088), 1.0f);
  EXPECT_FLOAT_EQ(m_session->GetJobSpriteScale(99999), 1.0f);
  // Player ids form two ranges: the first ends at 27, and the second starts above 4000 and still
  // includes 5999.
  EXPECT_TRUE(IsPlayerJobId(27));
  EXPECT_FALSE(IsPlayerJobId(28));
  EXPECT_FALSE(IsPlayerJobId(4000));
  EXPECT_TRUE(IsPlayerJobId(5999));
  EXPECT_TRUE(CSession::IsNewJob(4054));
  EXPECT_FALSE(CSession::IsNewJob(4096));
}

TEST_F(NameTablesTest, EmblemNamesAndCache) {
  m_session->m_serverName = "Alpha";
  char name[128];
  // Version 0 stands for an emblem from the game data and gives a texture path. Any other version
  // tried here gives a cache name made of server, guild and version.
  EXPECT_STREQ(m_session->GetEmblemFileName(name, sizeof name, 12, 0),
               "..\\data\\texture\\effect\\flagGraffiti12.ebm");
  EXPECT_STREQ(m_session->GetEmblemFileName(name, sizeof name, 12, 5), "Alpha_12_5.ebm");

  TempDir dir;
  auto exists = [&dir](const std::string& rel) { return std::filesystem::exists(dir.Path() + "/" + rel); };
  // Points the cache at the temporary folder. This must happen before the first save, because the
  // emblem files are written below the program folder.
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", dir.Path().c_str());
  // Three older files, of which only the first has both the server and the guild of the new
  // emblem. Saving version 5 must delete that one and leave the other two.
  dir.Write("_tmpEmblem/Alpha_12_4.ebm", "old");
  dir.Write("_tmpEmblem/Alpha_13_4.ebm", "other guild");
  dir.Write("_tmpEmblem/Beta_12_4.ebm", "other server");
  // The saved emblem belongs to the player's own guild, so saving it also updates the version held
  // in g_guildInfo.
  g_guildInfo.m_guildId = 12;
  m_session->SaveEmblemFile("new", 3, 12, 5);
  EXPECT_FALSE(exists("_tmpEmblem/Alpha_12_4.ebm"));
  EXPECT_EQ(dir.Read("_tmpEmblem/Alpha_12_5.ebm"), "new");
  EXPECT_TRUE(exists("_tmpEmblem/Alpha_13_4.ebm"));
  EXPECT_TRUE(exists("_tmpEmblem/Beta_12_4.ebm"));
  EXPECT_EQ(g_guildInfo.m_emblemVersion, 5);

  // A server name from the network cannot lead the file out of the cache.
  m_session->m_serverName = "..\\..\\evil";
  m_session->SaveEmblemFile("x", 1, 7, 1);
  EXPECT_FALSE(exists("evil_7_1.ebm"));
  m_session->GetEmblemFileName(name, sizeof name, 7, 1);
  EXPECT_TRUE(exists(std::string("_tmpEmblem/") + name));  // saved where the name finds it
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()).parent_path() / "evil_7_1.ebm"));
  // TearDown resets the service type alone, so the guild data and the program folder are put back
  // here.
  g_guildInfo.Reset();
  g_programFolder[0] = 0;
}

TEST_F(NameTablesTest, RefusalListsAndMonsterSnap) {
  // Adding a name twice and removing it once leaves it refused: a removal takes out one entry, not
  // every equal one.
  m_session->AddExName("Kim");
  m_session->AddExName("Kim");
  m_session->RemoveExName("Kim");
  EXPECT_TRUE(m_session->IsExName("Kim"));
  EXPECT_FALSE(m_session->IsExName("kim"));
  m_session->AddExAid(5);
  // Removing an id that is not listed leaves the others alone, so 5 is still refused.
  m_session->RemoveExAid(6);
  EXPECT_TRUE(m_session->IsExAid(5));
  m_session->ClearExNames();
  m_session->ClearExAids();
  EXPECT_FALSE(m_session->IsExName("Kim"));
  EXPECT_FALSE(m_session->IsExAid(5));

  // The argument selects which of the two settings is copied to m_isMonsterSnap: true takes the
  // skill one, false the other.
  m_session->m_monsterSnapOn_Skill = 1;
  m_session->m_monsterSnapOn_NoSkill = 0;
  m_session->UpdateMonsterSnap(true);
  EXPECT_EQ(m_session->m_isMonsterSnap, 1);
  m_session->UpdateMonsterSnap(false);
  EXPECT_EQ(m_session->m_isMonsterSnap, 0);

  // These ids lie outside the level tables. The set calls are dropped without an error, and the
  // matching reads give 0.
  m_session->SetSkillUseLevel(2536, 4);
  m_session->SetSkillUseLevel(0, 4);
  EXPECT_EQ(m_session->GetSkillUseLevel(2536), 0);
  m_session->SetHomunSkillUseLevel(8017, 3);
  m_session->SetMercSkillUseLevel(8241, 3);
  EXPECT_EQ(m_session->GetHomunSkillUseLevel(8017), 0);
  EXPECT_EQ(m_session->GetMercSkillUseLevel(8241), 0);
}

}  // namespace
