// The layered character picture: the head hangs from the body, and the make window's frame layout moves the
// body and the head by its own offsets.
#include "../UIArtFixture.h"
#include "CharacterArt.h"
#include "net/LoginRecords.h"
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

TEST_F(UICharPreviewTest, HeadgearsWithAPieceDrawItOverTheirOwnLayer) {
  m_dir.Write("data/sprite/t/mid.act", loginart::HeadgearAct(4));
  m_dir.Write("data/sprite/t/mid.spr", loginart::HeadgearSpr(4));
  m_dir.Write("data/sprite/t/piece.act", loginart::HeadgearAct(4));
  m_dir.Write("data/sprite/t/piece.spr", loginart::HeadgearSpr(2));  // another colour at the same place
  view.act[4] = "t\\mid.act", view.spr[4] = "t\\mid.spr";
  auto count = [&](uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += Near(window.GetPixelRef(x, y), rgb);
    return n;
  };
  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0);
  const int middle = count(loginart::kMiddleHeadgearColor);
  EXPECT_GT(middle, 0);
  EXPECT_EQ(count(loginart::kLowerHeadgearColor), 0);
  view.extraAct[4] = "t\\piece.act", view.extraSpr[4] = "t\\piece.spr";
  window.ClearSurface(kUIColorKey);
  DrawCharPreview(window, view, 0, 0);
  EXPECT_GT(count(loginart::kLowerHeadgearColor), 0);
  EXPECT_LT(count(loginart::kMiddleHeadgearColor), middle) << "the piece lies over the headgear";

  // The pieces a record's headgears name, in the sex folder.
  g_session.BuildNameTables();
  CharacterInfo record;
  record.headgear2 = 290;
  record.headgear3 = 288;
  CharSlotView named;
  named.Fill(record, 1, true);
  EXPECT_EQ(named.extraAct[4], plat::Cp949("악세사리\\남\\남_딥규줍귀.act"));
  EXPECT_EQ(named.extraSpr[3], plat::Cp949("악세사리\\남\\남_헬름.spr"));
  EXPECT_TRUE(named.extraAct[2].empty());
  record.headgear2 = 291;
  record.headgear3 = 293;
  named.Fill(record, 0, true);
  EXPECT_EQ(named.extraSpr[4], plat::Cp949("악세사리\\여\\여_눈가리개.spr"));
  EXPECT_EQ(named.extraAct[3], plat::Cp949("악세사리\\여\\여_헬름.act"));
  record.headgear3 = 289;
  record.headgear2 = 288;  // only the third headgear has the first piece
  named.Fill(record, 0, true);
  EXPECT_EQ(named.extraAct[4], plat::Cp949("악세사리\\여\\여_딥규줍귀.act"));
  EXPECT_TRUE(named.extraAct[3].empty());
}

}  // namespace
