// The tip of the day through the window manager: back and next wrap around the tips, an empty tip list
// leaves them without effect, and the show-at-start box is written to the settings and read back.
#include "../DialogWndFixture.h"
#include "app/ClientInfo.h"
#include "app/RegistrySettings.h"
#include "app/TipOfDay.h"
#include "platform/Settings.h"
#include "ui/UIListBox.h"
#include "ui/UIStaticText.h"
#include "ui/windows/general/UITipOfTheDayWnd.h"

namespace {

using T = UITipOfTheDayWnd;

class UITipOfTheDayWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    g_serviceType = 0;
    ResetTipOfDay();
    Picture("checkbox_1.bmp", 10, 10, 0x00C0C0);
    Picture("checkbox_0.bmp", 10, 10, 0x006060);
    for (const char* name : {"btn_back", "btn_close"})
      for (const char* tail : {"", "_a", "_b"})
        Picture(std::string("유저인터페이스/") + name + tail + ".bmp", 42, 20, 0x2040A0);
    g_registry.showTipsAtStartup = 1;
  }
  void TearDown() override {
    ResetTipOfDay();
    g_registry.showTipsAtStartup = 1;
    DialogWndTest::TearDown();
  }
  T* Tips() {
    T* w = Open<T>(WID_TIP_OF_THE_DAY);
    w->Move(100, 100);
    return w;
  }
  // The viewer's rows after the heading's.
  static std::vector<std::string> Shown(T* w) {
    const std::vector<std::string>& rows = w->GetViewer()->m_rows;
    return rows.size() > 1 ? std::vector<std::string>(rows.begin() + 1, rows.end())
                           : std::vector<std::string>{};
  }
};

TEST_F(UITipOfTheDayWndTest, BackAndNextWrapAroundTheTips) {
  m_dir.Write("tipOfTheday.txt", "First tip.#Second tip,\r\ntwo lines.#Third tip.#");
  T* w = Tips();
  ASSERT_EQ(GetTipCount(), 3);
  const int start = w->GetTipIndex();
  const int steps[] = {1, 1, 1, -1, -1, -1, -1};
  int expected = start;
  for (int step : steps) {
    Press(w, step > 0 ? T::ID_NEXT : T::ID_BACK);
    expected = (expected + step + 3) % 3;
    EXPECT_EQ(w->GetTipIndex(), expected);
  }
  // Enter shows the previous tip.
  while (w->GetTipIndex() != 0) Press(w, T::ID_NEXT);
  Key(plat::VK_RETURN);
  EXPECT_EQ(w->GetTipIndex(), 2);
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Third tip."}));
  Press(w, T::ID_BACK);
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Second tip,", "two lines."}));
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(144 + 5, w->GetHeight() - 24 + 5), Ref(0x2040A0)) << "the back button";
  Press(w, ID_CLOSE);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_TIP_OF_THE_DAY), nullptr);
}

TEST_F(UITipOfTheDayWndTest, WithoutTipsBackAndNextDoNothing) {
  T* w = Tips();
  EXPECT_EQ(GetTipCount(), 0);
  Press(w, T::ID_NEXT);
  Press(w, T::ID_BACK);
  EXPECT_EQ(w->GetTipIndex(), 0);
  EXPECT_TRUE(w->GetViewer()->m_rows.empty());
}

TEST_F(UITipOfTheDayWndTest, TheShowAtStartBoxIsSavedAndReadBack) {
  T* w = Tips();
  EXPECT_EQ(w->GetCheckBox()->GetState(), 1);
  int x = 3, y = 3;
  w->GetCheckBox()->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(w->GetShowAtStart(), 0);
  uint32_t stored = 7;
  ASSERT_TRUE(plat::Settings().QueryDword(GetProductKey(), "SHOWTIPSATSTARTUP", stored));
  EXPECT_EQ(stored, 0u);
  // Read back at the next start, the window opens with the box clear.
  g_registry.showTipsAtStartup = 1;
  LoadRegistrySettings();
  EXPECT_EQ(g_registry.showTipsAtStartup, 0u);
  g_windowMgr.DeleteWindow(WID_TIP_OF_THE_DAY);
  g_windowMgr.ProcessInput();
  EXPECT_EQ(Tips()->GetCheckBox()->GetState(), 0);
}

}  // namespace
