// The forbidden-word list: loading "manner.txt", case-blind search at character starts.
#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/Services.h"
#include "session/SessionServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks the word list against real files: each test writes data/manner.txt into a temporary
// directory that is the working directory, loads it and searches sample texts. Most tests use the
// fixture's own list, while the last goes through the session services and so fills the global
// one.
class BadWordListTest : public ::testing::Test {
 protected:
  // These globals outlive the fixture, so a code page or word left set would change the results of
  // later tests.
  void TearDown() override {
    g_codePage = 0;
    g_badWordList.Clear();
    g_sessionServices = SessionServices();
  }
  bool Load(const std::string& text) {
    m_dir.Write("data/manner.txt", text);
    return m_list.LoadFile("manner.txt");
  }
  TempDir m_dir;
  // Must stay declared after m_dir, whose path its initialiser reads: members are built in
  // declaration order.
  ScopedChdir m_chdir{m_dir.Path()};
  CBadWordList m_list;
};

TEST_F(BadWordListTest, WordsMatchAnywhereIgnoringAsciiCase) {
  ASSERT_TRUE(Load("Foo#\r\n  \t #\r\n \tbar  #\r\n// a comment line#\r\nbaz\r\n"));
  EXPECT_EQ(m_list.Count(), 3u) << "blank fields add nothing; a line without its # counts";
  struct Case {
    const char* text;
    bool found;
  } cases[] = {
      {"xxFOOyy", true}, {"a BaR b", true}, {"ba r", false},    {"", false},
      {"fo o", false},   {"BAZ", true},     {"comment", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_list.HasWord(c.text), c.found) << c.text;
    EXPECT_EQ(m_list.IsClean(c.text), !c.found) << c.text;
  }
  // Only the first 263 bytes are tested.
  EXPECT_TRUE(m_list.HasWord((std::string(260, 'x') + "foo").c_str()));
  // With 260 bytes in front, foo ends exactly at byte 263; with 261 only "fo" lies inside the
  // limit.
  EXPECT_FALSE(m_list.HasWord((std::string(261, 'x') + "foo").c_str()));
  // Loading again appends the words again.
  ASSERT_TRUE(Load("one#"));
  // Load overwrote the file, so the three earlier words can only come from the list: 3 + 1 = 4.
  EXPECT_EQ(m_list.Count(), 4u);
  EXPECT_FALSE(m_list.LoadFile("missing.txt"));
}

TEST_F(BadWordListTest, AnEmptyListFindsNothing) { EXPECT_TRUE(m_list.IsClean("anything")); }

TEST_F(BadWordListTest, WordsNeverMatchTheTrailByteOfADoubleByteCharacter) {
  g_codePage = 949;
  ASSERT_TRUE(Load("A#"));  // 0x41, which is also a trail byte in code page 949
  EXPECT_FALSE(m_list.HasWord("\xB0\x41"));
  // The final a is a character of its own and matches. The literal is split because \x41a would be
  // read as one hex escape.
  EXPECT_TRUE(
      m_list.HasWord("\xB0\x41"
                     "a"));
  EXPECT_TRUE(m_list.HasWord("a\xB0\x41"));
  // A capital that is a trail byte is not lowered either.
  ASSERT_TRUE(
      Load("\xB0"
           "A#"));
  // The word A, still loaded, cannot give this hit, since its byte is a trail byte here.
  EXPECT_TRUE(
      m_list.HasWord("x\xB0"
                     "A"));
}

TEST_F(BadWordListTest, TheSessionsLocalisedTextsStepLoadsTheList) {
  m_dir.Write("data/manner.txt", "spam#");
  ConnectSessionServices();
  // Stops the test before a null pointer is called.
  ASSERT_NE(g_sessionServices.initLocalizedTexts, nullptr);
  g_sessionServices.initLocalizedTexts();
  EXPECT_TRUE(g_badWordList.HasWord("no SPAM here"));
}

}  // namespace
