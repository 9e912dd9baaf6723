// Tests of the monster and pet talk tables, the monster skill animation table and the pet data.
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "platform/Rand.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// Checks the session's monster talk, pet talk and skill animation lookups, together with the fixed
// pet data. Tests that need tables write them to a scratch folder and then call LoadTalkTables, so
// the order of those two steps matters. The fixture supplies a session, one output buffer and a
// name hook, and the lookups put their text into that buffer. Service type and hooks are
// process-wide globals, so the fixture sets them for each test and puts default values back
// afterwards.
std::string K(const char* utf8) { return plat::FromUtf8(utf8, 949); }

class TalkTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_serviceType = 1;  // tables stored plain
    // Only 77 has a name. The empty string for other ids plays a speaker whose name has not
    // arrived, which the talk lookup answers with an empty line.
    g_sessionServices.lookupName = [](uint32_t aid) {
      return aid == 77 ? std::string("Mossling") : std::string();
    };
    m_session = std::make_unique<CSession>();
    m_session->BuildJobDisplayNames();
  }
  // Runs before the fixture's members are destroyed. Replacing the whole hook object also drops
  // hooks that a test added itself, one of which reaches a local variable of its test.
  void TearDown() override {
    g_sessionServices = SessionServices();
    g_serviceType = 0;
  }
  // Declared before the session, so the folder is there before SetUp runs and is destroyed after
  // the session.
  DataFolder m_data;
  std::unique_ptr<CSession> m_session;
  char m_out[256] = {};
};

// The three attack siblings are alternatives for one action. The skill line sits under an element
// named by the bare number 12, which standard XML does not allow as a name, so the table reader
// has to accept it.
const char kMonsterTalk[] =
    "<enemy_monster_talk_table><scorpion>"
    "<attack>\tone</attack><attack>two</attack><attack>three</attack>"
    "<castskill><12>cast twelve</12></castskill>"
    "</scorpion></enemy_monster_talk_table>";

TEST_F(TalkTablesTest, MonsterLinesPickAmongAlternatives) {
  m_data.Write("MonsterTalkTable.xml", kMonsterTalk);
  m_session->LoadTalkTables();
  std::map<std::string, int> seen;
  plat::SRand(1);
  // With a fixed seed the 300 draws are repeatable. Three equal alternatives average 100 draws
  // each, so the floor of 50 leaves room for chance. An empty result would show up as a fourth
  // key.
  for (int i = 0; i < 300; ++i) {
    m_session->GetMonsterTalk(1001, 0, 0, m_out, sizeof m_out, 77);
    ++seen[m_out];
  }
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& s : seen) EXPECT_GT(s.second, 50) << s.first;
  EXPECT_EQ(seen.count("Mossling : one"), 1u);  // the leading tab is dropped

  m_session->GetMonsterTalk(1001, 1, 12, m_out, sizeof m_out, 77);
  EXPECT_STREQ(m_out, "Mossling : cast twelve");
  // The buffer still holds the line for skill 12, so the empty result shows that a failed lookup
  // clears the output.
  m_session->GetMonsterTalk(1001, 1, 13, m_out, sizeof m_out, 77);
  EXPECT_STREQ(m_out, "");
  m_session->GetMonsterTalk(1001, 0, 0, m_out, sizeof m_out, 5);  // speaker not known yet
  EXPECT_STREQ(m_out, "");
  m_session->GetMonsterTalk(1001, 9, 0, m_out, sizeof m_out, 77);
  EXPECT_STREQ(m_out, "");
}

TEST_F(TalkTablesTest, ScrambledTablesAreReadOnlyOnTheKoreanService) {
  std::string stored = kMonsterTalk;
  g_serviceType = 0;
  // Works in place on the string's own storage. The same function later serves as the reading
  // hook, so applying it twice has to give the text back.
  ScrambleText(stored.data());
  m_data.Write("MonsterTalkTable.xml", stored);
  g_sessionServices.scrambleText = ScrambleText;
  m_session->LoadTalkTables();
  m_session->GetMonsterTalk(1001, 1, 12, m_out, sizeof m_out, 77);
  EXPECT_STREQ(m_out, "Mossling : cast twelve");
  m_session->GetMonsterTalk(1001, 1, 12, m_out, sizeof m_out, 77);  // the document is not changed by a read
  EXPECT_STREQ(m_out, "Mossling : cast twelve");
  // No reload happens here: the service type also counts at lookup time, so the table already
  // loaded gives an empty line once the type is 1.
  g_serviceType = 1;
  m_session->GetMonsterTalk(1001, 1, 12, m_out, sizeof m_out, 77);
  EXPECT_STREQ(m_out, "");
}

TEST_F(TalkTablesTest, MalformedOrMissingTablesGiveNothing) {
  // Runs from an empty file through unclosed and stray tags to a <12> element that is opened and
  // never closed. The talk lookups only have to return; the skill lookup must also report -1.
  const char* bad[] = {"", "<", "<enemy_monster_talk_table><scorpion><attack>", "</a></b><<<>>>",
                       "<enemy_monster_talk_table><scorpion><castskill><12></castskill>"};
  for (const char* text : bad) {
    m_data.Write("MonsterTalkTable.xml", text);
    m_data.Write("MonsterSkillInfo.xml", text);
    m_data.Write("PetTalkTable.xml", text);
    m_session->LoadTalkTables();
    m_session->GetMonsterTalk(1001, 1, 12, m_out, sizeof m_out, 77);
    m_session->GetPetTalk(1011, 2, 0, m_out, sizeof m_out);
    // Starting from 5 shows that the -1 was written by the lookup and was not left over.
    int32_t action = 5, loop = 5;
    m_session->GetMonsterSkillInfo("Scorpion", 12, action, loop);
    EXPECT_EQ(action, -1) << text;
  }
}

TEST_F(TalkTablesTest, MonsterSkillInfoAndPetLines) {
  // Skill elements carry an underscore before the number here, unlike the talk table. Entry 13
  // leaves out loopType on purpose.
  m_data.Write("MonsterSkillInfo.xml",
               "<Monster_Action_Table><scorpion><_12><action>3</action><loopType>1</loopType></_12>"
               "<_13><action>2</action></_13></scorpion></Monster_Action_Table>");
  m_data.Write("PetTalkTable.xml",
               "<monster_talk_table><pitogoma><noting><feeding>yum</feeding></noting></pitogoma></"
               "monster_talk_table>");
  m_session->LoadTalkTables();
  int32_t action = 0, loop = 9;
  EXPECT_TRUE(m_session->GetMonsterSkillInfo("Scorpion", 12, action, loop));
  EXPECT_EQ(action, 3);
  EXPECT_EQ(loop, 1);
  // An entry without loopType gives 0 for both values, so the action 2 written in the table is not
  // returned.
  m_session->GetMonsterSkillInfo("Scorpion", 13, action, loop);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(loop, 0);
  // Set again so the next call can show that a skill without an entry changes action to -1 but
  // leaves loop alone.
  loop = 9;
  EXPECT_FALSE(m_session->GetMonsterSkillInfo("Scorpion", 14, action, loop));
  EXPECT_EQ(action, -1);
  EXPECT_EQ(loop, 9);

  // Pet 1011 is looked up under pitogoma, the name GetPetName gives for it. The arguments 2 and 0
  // lead to the noting/feeding line, while 3 in place of 2 finds nothing.
  m_session->GetPetTalk(1011, 2, 0, m_out, sizeof m_out);
  EXPECT_STREQ(m_out, "yum");
  m_session->GetPetTalk(1011, 3, 0, m_out, sizeof m_out);
  EXPECT_STREQ(m_out, "");
}

TEST_F(TalkTablesTest, ALanguageSwitchReadsThePetLinesAgain) {
  m_data.Write("PetTalkTable.xml",
               "<monster_talk_table><pitogoma><noting><feeding>yum</feeding></noting></pitogoma></"
               "monster_talk_table>");
  m_session->LoadTalkTables();
  // Overwrites the file after it was loaded, so "miam" can only come from reading it again.
  m_data.Write("PetTalkTable.xml",
               "<monster_talk_table><pitogoma><noting><feeding>miam</feeding></noting></pitogoma></"
               "monster_talk_table>");
  int localizedLoads = 0;
  // The hook's lambda captures nothing and reaches the local count through this static pointer.
  static int* counter = nullptr;
  counter = &localizedLoads;
  g_sessionServices.initLocalizedTexts = [] { ++*counter; };
  m_session->ReloadLocalizedTables();
  EXPECT_EQ(localizedLoads, 1);
  m_session->GetPetTalk(1011, 2, 0, m_out, sizeof m_out);
  EXPECT_STREQ(m_out, "miam");
}

TEST_F(TalkTablesTest, TalkLineFormattingAndPetData) {
  m_session->FormatTalkLine(K("형씨 안녕\t").c_str(), m_out, sizeof m_out, 77, true);
  EXPECT_EQ(std::string(m_out), "Mossling : " + K("아가씨 안녕"));
  // A longer word that begins with a listed one has only that part replaced.
  m_session->FormatTalkLine(K("도련님은 가").c_str(), m_out, sizeof m_out, 77, true);
  EXPECT_EQ(std::string(m_out), "Mossling : " + K("아가씨은 가"));
  // The name hook does not know 900, so the speaker name has to come from the session's own pet.
  m_session->m_petId = 900;
  CSession::SetText(m_session->m_petName, "Pet");
  m_session->FormatTalkLine("hi", m_out, sizeof m_out, 900, false);
  EXPECT_STREQ(m_out, "Pet : hi");
  // The prefix "Mossling : " alone is longer than this buffer. The text must be cut to seven
  // characters plus the terminator.
  char small[8];
  m_session->FormatTalkLine("a long line of text", small, sizeof small, 77, false);
  EXPECT_EQ(std::strlen(small), 7u);

  m_session->m_sex = 0;
  // The id is built from digits: 1011 - 1000 = 11, then 11 * 100 + 2 * 10 + 3 = 1123. The offset
  // added is 90000 for sex 0 and 50000 for sex 1.
  EXPECT_EQ(m_session->GetPetTalkId(1011, 2, 3), 1123 + 90000);
  m_session->m_sex = 1;
  EXPECT_EQ(m_session->GetPetTalkId(1011, 2, 3), 1123 + 50000);
  // The sex is still 1, yet pet 1519 gets the 90000 offset: 519 * 100 + 90000.
  EXPECT_EQ(m_session->GetPetTalkId(1519, 0, 0), 51900 + 90000);
  EXPECT_STREQ(CSession::GetPetName(1011), "pitogoma");
  EXPECT_STREQ(CSession::GetPetName(5), "bigasa");
  EXPECT_EQ(std::string(CSession::GetPetIllustPath(1011, m_out, sizeof m_out)),
            K("유저인터페이스\\illust\\펫_던스.bmp"));
  EXPECT_EQ(std::string(CSession::GetPetAccessoryActName(10002)), K("몬스터\\evulan_방독면.act"));
  EXPECT_EQ(std::string(CSession::GetPetAccessoryActName(10038)), K("몬스터\\IMP_굡쿠싱큑.act"));
  // 10 and 11 lie on either side of a band edge, and 101 is past the top of the scale and gets a
  // fallback text.
  EXPECT_EQ(std::string(CSession::GetHungerText(10)), K("배고픔"));
  EXPECT_EQ(std::string(CSession::GetHungerText(11)), K("출출함"));
  EXPECT_EQ(std::string(CSession::GetHungerText(101)), K("몰라요."));
  EXPECT_EQ(CSession::GetPetGrade(10), 0);
  EXPECT_EQ(CSession::GetPetGrade(11), 1);
  // A value above the scale falls back to grade 0, the same as the lowest band.
  EXPECT_EQ(CSession::GetPetGrade(101), 0);
  EXPECT_EQ(CSession::GetPetGradeDiv10(910), 4);
}

}  // namespace
