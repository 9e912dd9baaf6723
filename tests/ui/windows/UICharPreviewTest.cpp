// The layered character picture: the head hangs from the body, and the make window's frame layout moves the
// body and the head by its own offsets.
#include "../UIArtFixture.h"
#include "CharacterArt.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/SprRes.h"
#include "ui/windows/UICharPreview.h"

namespace {

class UICharPreviewTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    CResMgr& mgr = CResMgr::GetInstance();
    mgr.RegisterType("act", "sprite\\", new CActRes());
    mgr.RegisterType("spr", "sprite\\", new CSprRes());
    mgr.RegisterType("imf", "imf\\", new CImfRes());
    m_dir.Write("data/sprite/t/body.act", loginart::BodyAct());
    m_dir.Write("data/sprite/t/body.spr", loginart::BodySpr());
    m_dir.Write("data/sprite/t/head.act", loginart::HeadAct());
    m_dir.Write("data/sprite/t/head.spr", loginart::HeadSpr(1));
    m_dir.Write("data/imf/t.imf", loginart::FrameLayout(6, 0, 0, -3));
    view.x = 100, view.y = 150;
    view.act[0] = "t\\body.act", view.spr[0] = "t\\body.spr";
    view.act[1] = "t\\head.act", view.spr[1] = "t\\head.spr";
    view.imf = "t.imf";
    window.Create(200, 200);
  }
  bool Tunic(int x, int y) { return Near(window.GetPixelRef(x, y), loginart::kTunicColor); }
  bool Hair(int x, int y) { return Near(window.GetPixelRef(x, y), loginart::kHairColor); }
  static bool Near(uint32_t ref, uint32_t rgb) {
    const uint32_t want = Ref(rgb);
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>(ref >> s & 255) - static_cast<int>(want >> s & 255)) > 8) return false;
    return true;
  }
  CharSlotView view;
  UIWindow window;
};

TEST_F(UICharPreviewTest, FrameLayoutOffsetsMoveBodyAndHeadOnlyWhenAsked) {
  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0);
  EXPECT_TRUE(Tunic(100, 128));   // body centre 22 above the anchor
  EXPECT_FALSE(Tunic(113, 128));  // past its right edge
  EXPECT_TRUE(Hair(100, 150 - 60));
  EXPECT_FALSE(Hair(100, 150 - 63));  // above the head

  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0, true);
  EXPECT_TRUE(Tunic(113, 128));      // the body moved 6 to the right
  EXPECT_TRUE(Hair(100, 150 - 63));  // the head 3 up, by its own offset only
}

}  // namespace
