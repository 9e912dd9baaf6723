// The tips of the day: the service's tip file and how it is cut into tips.
#include "app/ClientInfo.h"
#include "app/TipOfDay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes tip files into a temporary folder that is also the working directory, then checks how
// text is cut into tips and which file a service reads. Loaded tips and g_serviceType outlive a
// test, so the fixture drops the tips before and after every test and puts the service back to 0.
// A test that adds a file after a load must call ResetTipOfDay before the new file can show.
class TipOfDayTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTipOfDay(); }
  void TearDown() override {
    ResetTipOfDay();
    g_serviceType = 0;
  }
  std::vector<std::string> Lines(int index) {
    const Tip* tip = GetTip(index);
    return tip ? *tip : std::vector<std::string>{"(none)"};
  }
  TempDir m_dir;
  // Must stay below m_dir: members are built in declaration order, so the path exists before it is
  // used here.
  ScopedChdir m_chdir{m_dir.Path()};
};

TEST_F(TipOfDayTest, LinesEndAtLineFeedsAndTipsAtHashes) {
  const std::string text = "first\nsecond#third#unfinished";
  const std::vector<Tip> tips = ParseTips(text.data(), text.size());
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0], (Tip{"first", "second"}));
  EXPECT_EQ(tips[1], (Tip{"third"}));
  EXPECT_TRUE(ParseTips("no hash\nat all", 14).empty());
}

TEST_F(TipOfDayTest, KoreanServiceReadsItsDiskFileInTextMode) {
  m_dir.Write("tipOfTheday.txt", "a\r\nb#c#");
  EXPECT_EQ(GetTipCount(), 2);
  EXPECT_EQ(Lines(0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines(-1), Lines(0)) << "outside the list: the first tip";
  EXPECT_EQ(Lines(2), Lines(0));
  EXPECT_EQ(Lines(1), (std::vector<std::string>{"c"}));
}

TEST_F(TipOfDayTest, OtherServicesPreferTheFileManagersFile) {
  g_serviceType = 1;
  m_dir.Write("tipOfTheday_e.txt", "disk#");
  EXPECT_EQ(LoadTipOfDay(), 1);
  EXPECT_EQ(Lines(0), (std::vector<std::string>{"disk"}));
  m_dir.Write("data/tipofday.txt", "managed\r\nline#");
  ResetTipOfDay();
  EXPECT_EQ(Lines(0), (std::vector<std::string>{"managed\r", "line"})) << "carriage returns stay";
}

TEST_F(TipOfDayTest, NoFileGivesNoTips) {
  g_serviceType = 2;
  m_dir.Write("tipOfTheday.txt", "not this service's#");
  EXPECT_EQ(LoadTipOfDay(), 0);
  EXPECT_EQ(GetTip(0), nullptr);
  EXPECT_EQ(GetTipCount(), 0);
}

}  // namespace
