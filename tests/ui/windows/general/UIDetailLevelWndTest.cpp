// The detail-level window through the window manager: the sliders step within their range, Cancel
// discards the pending values, OK applies them, and the applied values are saved and read back.
#include "../DialogWndFixture.h"
#include "app/ClientInfo.h"
#include "app/RegistrySettings.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/windows/general/UIDetailLevelWnd.h"

namespace {

using D = UIDetailLevelWnd;

class UIDetailLevelWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    Picture("checkbox_1.bmp", 10, 10, 0x00C0C0);
    Picture("checkbox_0.bmp", 10, 10, 0x006060);
    m_saved = g_registry;
    g_registry.spriteMode = 2, g_registry.textureMode = 2, g_registry.trilinearFilter = 0;
  }
  void TearDown() override {
    g_registry = m_saved;
    DialogWndTest::TearDown();
  }
  D* Detail() { return Open<D>(WID_DETAIL_LEVEL); }
  // A click on the left arrow of a slider.
  void ClickLeftArrow(UIScrollBar* slider) {
    int x = 2, y = slider->GetHeight() / 2;
    slider->GetAbsPos(x, y);
    Click(x, y);
  }

 private:
  RegistrySettings m_saved;
};

TEST_F(UIDetailLevelWndTest, TheSlidersStepWithinTheirRangeAndCancelDiscardsThem) {
  D* w = Detail();
  EXPECT_EQ(w->GetSpriteSlider()->GetPos(), 2);
  for (int expected : {1, 0, 0}) {
    ClickLeftArrow(w->GetSpriteSlider());
    EXPECT_EQ(w->GetSpriteMode(), expected);
    EXPECT_EQ(w->GetSpriteSlider()->GetPos(), expected);
  }
  EXPECT_EQ(w->SendMsg(w->GetTextureSlider(), UM_HSCROLL, 5, 0, 0, 0), 0) << "already at the top";
  EXPECT_EQ(w->SendMsg(w->GetTextureSlider(), UM_HSCROLL_PAGELEFT, 0, 0, 0, 0), -1);
  Press(w, ID_CANCEL);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DETAIL_LEVEL), nullptr);
  EXPECT_EQ(g_registry.spriteMode, 2u);
  EXPECT_EQ(g_registry.textureMode, 2u);
  // Values out of range are read clamped.
  g_registry.spriteMode = 9;
  g_windowMgr.ProcessInput();
  EXPECT_EQ(Detail()->GetSpriteMode(), 2);
}

TEST_F(UIDetailLevelWndTest, OkAppliesTheValuesWhichAreSavedAndReadBack) {
  D* w = Detail();
  ClickLeftArrow(w->GetTextureSlider());
  ClickLeftArrow(w->GetSpriteSlider());
  ClickLeftArrow(w->GetSpriteSlider());
  int x = 3, y = 3;
  w->GetTrilinearBox()->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(w->GetTrilinear(), 1);
  EXPECT_EQ(g_registry.trilinearFilter, 0u) << "pending until OK";
  Key(plat::VK_RETURN);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DETAIL_LEVEL), nullptr);
  EXPECT_EQ(g_registry.spriteMode, 0u);
  EXPECT_EQ(g_registry.textureMode, 1u);
  EXPECT_EQ(g_registry.trilinearFilter, 1u);
  g_session.SaveOptions();
  uint32_t sprite = 9, texture = 9, trilinear = 9;
  ASSERT_TRUE(plat::Settings().QueryDword(GetProductKey(), "SPRITEMODE", sprite));
  plat::Settings().QueryDword(GetProductKey(), "TEXTUREMODE", texture);
  plat::Settings().QueryDword(GetProductKey(), "TRILINEARFILTER", trilinear);
  EXPECT_EQ(sprite, 0u);
  EXPECT_EQ(texture, 1u);
  EXPECT_EQ(trilinear, 1u);
  g_registry.spriteMode = 2, g_registry.textureMode = 2, g_registry.trilinearFilter = 0;
  LoadRegistrySettings();
  EXPECT_EQ(g_registry.spriteMode, 0u);
  EXPECT_EQ(g_registry.textureMode, 1u);
  EXPECT_EQ(g_registry.trilinearFilter, 1u);
  g_windowMgr.ProcessInput();
  D* again = Detail();
  EXPECT_EQ(again->GetTextureSlider()->GetPos(), 1);
  EXPECT_EQ(again->GetTrilinearBox()->GetState(), 1);
}

}  // namespace
