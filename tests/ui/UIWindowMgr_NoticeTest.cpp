// The login screens' notice picture: which piece a press grabs and how dragging moves it.
#include "UIArtFixture.h"
#include "UIRenderFixture.h"
#include "app/ClientInfo.h"

namespace {

class NoticeLayoutTest : public UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    g_windowMgr.SetScreenSize(800, 600);  // u = 200, v = 200
    g_mouse.SetScreenSize(800, 600);
  }
  // One frame: the mouse moves by (dx, dy) with the button as given, then the notice's mouse step runs.
  void Frame(int dx, int dy, bool down) {
    mouse->Push(dx, dy, down);
    g_mouse.Update();
    g_windowMgr.RenderNotice();
  }
  void PressAt(int x, int y) {
    Frame(x - g_mouse.GetX(), y - g_mouse.GetY(), false);
    Frame(0, 0, true);
  }
  const UIWindowMgr::NoticeLayout& Layout() const { return g_windowMgr.GetNoticeLayout(); }
};

TEST_F(NoticeLayoutTest, PressesGrabTheirPieceAndTheLastZoneThatHoldsWins) {
  struct Case {
    int x, y, piece;
  } cases[] = {
      {700, 70, 3},   // age badge
      {700, 500, 2},  // adult notice
      {100, 100, 1},  // ratings (0, -25 offset)
      {300, 560, 4},  // the tape comes last and wins wherever x is
      {700, 560, 4},  // inside the notice and the tape: the tape
      {400, 300, 0},  // nothing
  };
  for (const Case& c : cases) {
    PressAt(c.x, c.y);
    EXPECT_EQ(Layout().grabbed, c.piece) << c.x << "," << c.y;
    Frame(0, 0, false);
  }
}

TEST_F(NoticeLayoutTest, DraggingMovesTheGrabbedPieceAndTheTapeNeverAboveItsPlace) {
  PressAt(700, 70);
  Frame(-30, 20, true);
  EXPECT_EQ(Layout().badgeX, -30);
  EXPECT_EQ(Layout().badgeY, 20);
  Frame(0, 0, false);
  Frame(0, 0, false);  // released: a later drag without a press moves nothing
  Frame(5, 5, false);
  EXPECT_EQ(Layout().badgeX, -30);

  PressAt(300, 560);
  Frame(0, 15, true);
  EXPECT_EQ(Layout().tapeY, 15);
  Frame(0, -40, true);  // upward past its place: stays
  EXPECT_EQ(Layout().tapeY, 15);
  Frame(0, -15, true);
  EXPECT_EQ(Layout().tapeY, 0);
}

TEST_F(NoticeLayoutTest, ABandPressOnServiceZeroGrabsNothing) {
  const int saved = g_serviceType;
  g_serviceType = 0;
  PressAt(560, 300);  // within the band's zone
  EXPECT_EQ(Layout().grabbed, 0);
  g_serviceType = saved;
}

// The pictures drawn for real on a 640 x 480 frame (u = 160, v = 160).
class NoticePictureTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    CResMgr::GetInstance().RegisterType("tga", "texture\\", new CBitmapRes());
    frame.Open(640, 480);
    g_textureMgr.ReleaseAll();  // pictures of the same names from other tests
  }
  void TearDown() override {
    frame.Close();
    UIArtTest::TearDown();
  }
  uint32_t Pixel(int x, int y) { return frame.Pixel(x, y); }
  HeadlessFrame frame;
};

TEST_F(NoticePictureTest, TilesTapeBadgeAndRatingsLandWhereTheScreenUnitsPutThem) {
  const std::string ui = "유저인터페이스/";
  for (const char* set : {"T_", "T2_"})
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 4; ++column)
        Picture(ui + set + "배경" + std::to_string(row) + "-" + std::to_string(column) + ".bmp", 8, 8,
                row == 2 && column == 3 ? 0x00FF00 : 0x202020);
  auto tga = [&](const std::string& name, uint32_t rgb) {
    m_dir.Write("data/texture/" + ui + name,
                imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFF000000u | rgb)));
  };
  for (int i = 1; i <= 4; ++i) tga("T_테입" + std::to_string(i) + ".tga", 0xFFFF00);
  tga("T_12세.tga", 0xFF0000);
  tga("T_브리성인.tga", 0xFFFFFF);
  const uint32_t ratings[4] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00};
  for (int i = 1; i <= 4; ++i) tga("T_R" + std::to_string(i) + ".tga", ratings[i - 1]);
  const int saved = g_serviceType;
  g_serviceType = 1;
  g_renderer->Clear();
  g_windowMgr.RenderNotice();
  g_renderer->DrawScene();
  g_serviceType = saved;
  EXPECT_EQ(Pixel(400, 240), 0x00FF00u);  // row 2, column 3
  EXPECT_EQ(Pixel(600, 80), 0xFF0000u);   // the badge over the top right tile
  EXPECT_EQ(Pixel(100, 460), 0xFFFF00u);  // the tape across the bottom
  EXPECT_EQ(Pixel(560, 420), 0xFFFFFFu);  // the adult notice over the tape
  EXPECT_EQ(Pixel(100, 100), 0x0000FFu);  // rating 1 on top
  EXPECT_EQ(Pixel(250, 100), 0x00FFFFu);  // rating 2 beside it
  EXPECT_EQ(Pixel(100, 190), 0x00FF00u);  // rating 3 under 1, half height
  EXPECT_NE(Pixel(100, 250), 0x00FF00u);  // under the half-height row: the tiles
}

}  // namespace
