// The illustration window through the window manager: the picture from the portraits or the card pictures,
// the window fitted to it with and without the title bar, clicks through a bare picture, and the close
// button that asks the game mode to end the picture.
#include "../DialogWndFixture.h"
#include "ui/windows/general/UIIllustWnd.h"

#include <string>
#include <vector>

namespace {

using I = UIIllustWnd;

class UIIllustWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    Picture("유저인터페이스/illust/innkeeper.bmp", 120, 160, 0xC08040);
    Picture("유저인터페이스/cardbmp/card_art.bmp", 100, 140, 0x40C080);
  }
  I* Illust(const char* name) {
    I* w = Open<I>(WID_ILLUST);
    w->SendMsg(nullptr, UM_SETWNDINFO, -1, 0, 0, 0);
    w->SendMsg(nullptr, I::UM_ILLUST_SHOW, reinterpret_cast<intptr_t>(name), 0, 0, 0);
    w->Move(100, 50);
    return w;
  }
};

TEST_F(UIIllustWndTest, APortraitOrACardPictureFitsTheWindowAndABarePictureLetsClicksThrough) {
  // The manager's list of missing names lasts for the process: only what this test adds counts.
  const size_t missingBefore = CResMgr::GetInstance().GetMissingReported().size();
  I* w = Illust("innkeeper.bmp");
  EXPECT_EQ(w->GetWidth(), 120);
  EXPECT_EQ(w->GetHeight(), 160);
  EXPECT_FALSE(w->IsHitTestable());
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(60, 80), Ref(0xC08040));
  w->SendMsg(nullptr, I::UM_ILLUST_SHOW, reinterpret_cast<intptr_t>("card_art.bmp"), 0, 0, 0);
  EXPECT_EQ(w->GetWidth(), 100);
  EXPECT_EQ(w->GetHeight(), 140);
  EXPECT_EQ(CResMgr::GetInstance().GetMissingReported().size(), missingBefore)
      << "a card picture is not missing among the portraits";
  // A name under neither folder keeps the last size and is reported missing once, as a card picture.
  w->SendMsg(nullptr, I::UM_ILLUST_SHOW, reinterpret_cast<intptr_t>("nobody.bmp"), 0, 0, 0);
  w->SendMsg(nullptr, I::UM_ILLUST_SHOW, reinterpret_cast<intptr_t>("nobody.bmp"), 0, 0, 0);
  EXPECT_EQ(w->GetWidth(), 100);
  const std::vector<std::string> missing = CResMgr::GetInstance().GetMissingReported();
  ASSERT_EQ(missing.size(), missingBefore + 1);
  EXPECT_NE(missing.back().find("nobody.bmp"), std::string::npos);
  EXPECT_NE(missing.back().find("cardbmp"), std::string::npos);
}

TEST_F(UIIllustWndTest, TheTitledPictureHasTheBarAndACloseButtonThatAsksTheGameMode) {
  I* w = Open<I>(WID_ILLUST);
  w->SendMsg(nullptr, UM_SETWNDINFO, -1, 0, 0, 0);
  w->SendMsg(nullptr, UM_SETWNDINFO, -2, 0, 0, 0);
  w->SendMsg(nullptr, I::UM_ILLUST_SHOW, reinterpret_cast<intptr_t>("innkeeper.bmp"), 0, 0, 0);
  w->SendMsg(nullptr, UM_SETWNDINFO, 3, 0, 0, 0);
  w->Move(100, 50);
  EXPECT_EQ(w->GetHeight(), 160 + 17) << "the title bar above the picture";
  EXPECT_TRUE(w->IsHitTestable());
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(20, 8), Ref(dialogart::kTitle));
  EXPECT_EQ(w->GetPixelRef(60, 17 + 80), Ref(0xC08040));
  ASSERT_EQ(w->GetChildren().size(), 1u);
  EXPECT_EQ(w->GetChildren()[0]->GetX(), 120 - 16);
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CLOSE); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_SET_ILLUSTRATION);
  EXPECT_EQ(sent[0][2], -1);
  EXPECT_NE(g_windowMgr.FindWindow(WID_ILLUST), nullptr) << "the game mode removes it";
  // Reset: no decorations, no button.
  w->SendMsg(nullptr, UM_SETWNDINFO, -1, 0, 0, 0);
  EXPECT_TRUE(w->GetChildren().empty());
  EXPECT_FALSE(w->IsHitTestable());
}

}  // namespace
