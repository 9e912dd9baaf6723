// The loading window: the picture each map load shows and the progress it draws.
#include "../UITestFixture.h"
#include "platform/CodePage.h"
#include "ui/UIGauge.h"
#include "ui/windows/UILoadingWnd.h"

namespace {

// ChooseLoadingPicture keeps its place in the caller's counter, so one counter serves the whole
// sequence. Three pictures and the default make a cycle of four: calls one to four give a, b, c
// and the default, and the fifth is back at a.jpg.
TEST(UILoadingPicture, ConfiguredPicturesTakeTurnsWithTheDefault) {
  const std::string fallback = plat::Cp949("유저인터페이스\\loading00.jpg");
  const std::vector<std::string> pictures = {"a.jpg", "b.jpg", "c.jpg"};
  uint32_t counter = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) shown.push_back(ChooseLoadingPicture(pictures, false, &counter));
  EXPECT_EQ(shown, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", fallback, "a.jpg"}));
  EXPECT_EQ(ChooseLoadingPicture({}, false, &counter), fallback);
  EXPECT_EQ(ChooseLoadingPicture({}, true, &counter), fallback);
  // Random draws have no order to compare, so each is only looked up in the list. The default is
  // not in it, so drawing the default would fail here.
  for (int i = 0; i < 10; ++i) {
    const std::string random = ChooseLoadingPicture(pictures, true, &counter);
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), random), pictures.end());
  }
}

using UILoadingWndTest = UITest;

TEST_F(UILoadingWndTest, IsOneWindowUnderTheCentreWhoseBarFollowsTheProgress) {
  auto* w = static_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(7));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g_windowMgr.MakeWindow(7), w);
  // On the 640 by 480 screen this is x 220, y 400.
  EXPECT_EQ(w->GetX(), 640 / 2 - 100);
  EXPECT_EQ(w->GetY(), 480 / 2 + 160);
  EXPECT_EQ(w->GetBar()->GetWidth(), 240);
  w->SendMsg(nullptr, UM_LOADING_PROGRESS, 50, 0, 0, 0);
  EXPECT_FLOAT_EQ(w->GetBar()->GetValue(), 50.0f);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // everything else is ignored
  EXPECT_TRUE(g_windowMgr.IsInList(w));
}

}  // namespace
