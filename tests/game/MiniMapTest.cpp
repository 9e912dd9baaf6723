// The minimap: its geometry, and its picture, arrow, member marks, blinking marks and boss read back as
// pixels.
#include "GameDrawFixture.h"
#include "game/MiniMap.h"
#include "gfx/ImageWriters.h"

#include <string>
#include <vector>

namespace {

constexpr int kW = GameDrawTest::kW;

TEST(MiniMapGeometryTest, PlacesCellsByZoomAndAspect) {
  MinimapInput in;
  in.screenWidth = kW;
  in.gridWidth = in.gridHeight = 100;
  in.playerCellX = in.playerCellY = 50;
  float x = 0, y = 0;
  {
    const CMinimapGeometry g(in);
    g.CellToPixel(50, 50, g.sx, g.sy, &x, &y);
    EXPECT_FLOAT_EQ(kW - 80, x);
    EXPECT_FLOAT_EQ(80, y);
  }
  // A 400 x 200 map keeps a band 64 pixels high around y = 80.
  in.gridWidth = 400, in.gridHeight = 200;
  in.playerCellX = 200, in.playerCellY = 100;
  {
    const CMinimapGeometry g(in);
    EXPECT_FLOAT_EQ(64, g.sy);
    g.CellToPixel(0, 0, g.sx, g.sy, &x, &y);
    EXPECT_FLOAT_EQ(kW - 144, x);
    EXPECT_FLOAT_EQ(112, y);
    g.CellToPixel(400, 200, g.sx, g.sy, &x, &y);
    EXPECT_FLOAT_EQ(48, y);
  }
  // Zoom 2 at the left edge: the view is clamped to the picture's left half.
  in.gridWidth = in.gridHeight = 100;
  in.playerCellX = 0, in.playerCellY = 50;
  in.zoom = 2.0f;
  {
    const CMinimapGeometry g(in);
    EXPECT_FLOAT_EQ(0, g.tu0);
    EXPECT_FLOAT_EQ(0.5f, g.tu1);
    EXPECT_FLOAT_EQ(0.25f, g.tv0);
    g.CellToPixel(0, 50, g.sx, g.sy, &x, &y);
    EXPECT_FLOAT_EQ(kW - 144, x);
    EXPECT_FLOAT_EQ(80, y);
  }
  EXPECT_EQ(50, WorldToMinimapCell(0.0f, 5.0f, 100));
  EXPECT_EQ(49, WorldToMinimapCell(-0.5f, 5.0f, 100));
}

class MiniMapTest : public GameDrawTest {
 protected:
  void SetUp() override {
    GameDrawTest::SetUp();
    const std::vector<uint32_t> blue(16 * 16, 0x0000FF), red(8 * 8, 0xFF0000), cyan(8 * 8, 0x00FFFF);
    dir.Write("data/texture/유저인터페이스/map/test.bmp", imgtest::Bmp24(16, 16, blue));
    dir.Write("data/texture/유저인터페이스/map/map_arrow.bmp", imgtest::Bmp24(8, 8, red));
    dir.Write("data/texture/유저인터페이스/map/bossmonster.bmp", imgtest::Bmp24(8, 8, cyan));
    in.screenWidth = kW;
    in.gridWidth = in.gridHeight = 100;
    in.playerCellX = in.playerCellY = 50;
    in.imageName = plat::Cp949("유저인터페이스\\map\\test.bmp");
  }
  void Draw() {
    GameDrawTest::Draw([&] { mode.DrawMinimapAt(in); });
  }

  MinimapInput in;
};

TEST_F(MiniMapTest, MapArrowAndBoss) {
  mode.m_isBossShown = true;
  mode.m_bossX = mode.m_bossY = 0;  // bottom left, clamped 6 pixels inside
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(kW - 140, 20), 0x0000FF)) << "the map picture fills the square";
  EXPECT_TRUE(ColorNear(Pixel(kW - 20, 140), 0x0000FF));
  EXPECT_EQ(0u, Pixel(kW - 150, 20)) << "nothing left of the square";
  EXPECT_TRUE(ColorNear(Pixel(kW - 80, 80), 0xFF0000)) << "the arrow at the centre";
  EXPECT_TRUE(ColorNear(Pixel(kW - 138, 138), 0x00FFFF)) << "the boss at the corner";
}

TEST_F(MiniMapTest, PartyGuildAndBlinkingMarks) {
  mode.m_memberMarks[7] = {25, 75, 0xFF00FF00};                         // (W - 112, 48)
  mode.m_memberMarks2[7] = {25, 75, 0xFFFF0000};                        // also in the party: a square only
  mode.m_memberMarks2[8] = {75, 25, 0xFFFF0000};                        // (W - 48, 112): a triangle
  mode.m_compassMarks[1] = {50, 25, 0xFFFFFF00, false, clock.NowMs()};  // (W - 80, 112)
  mode.m_compassMarks[2] = {60, 25, 0xFFFF00FF, true, clock.NowMs()};   // (W - 67, 112)
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(kW - 112, 48), 0x00FF00));
  EXPECT_TRUE(ColorNear(Pixel(kW - 112, 43), 0x0000FF)) << "no triangle over the party member";
  EXPECT_TRUE(ColorNear(Pixel(kW - 48, 111), 0xFF0000));
  EXPECT_TRUE(ColorNear(Pixel(kW - 83, 112), 0xFFFF00)) << "the cross's bar";
  EXPECT_TRUE(ColorNear(Pixel(kW - 80, 109), 0xFFFF00)) << "the cross's post";
  // Blinking: hidden in the second half of each second.
  clock.Advance(600);
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(kW - 83, 112), 0x0000FF));
  // After 15 s only the permanent mark is left.
  clock.Advance(14401);
  Draw();
  EXPECT_EQ(1u, mode.m_compassMarks.size());
  EXPECT_EQ(1u, mode.m_compassMarks.count(2));
}

}  // namespace
