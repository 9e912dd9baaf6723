// Attribute grid: versions, heights, types, height ranges, ray tests and damaged files.
#include "MapFixture.h"
#include "MapWriter.h"
#include "gfx/3dMatrix.h"
#include "res/3dAttr.h"

#include <string>

namespace {

namespace mw = mapwriter;

// A 2 x 2 grid (cell size 5, so x and z run from -5 to 5); cell (1, 0) is
// sloped, the others flat at their column + 10 * row, cell (1, 1) blocks.
mw::Gat TwoByTwo() {
  mw::Gat g;
  g.width = g.height = 2;
  g.cells.resize(4);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      mw::GatCell& c = g.cells[static_cast<size_t>(i + 2 * j)];
      for (float& h : c.h) h = static_cast<float>(i + 10 * j);
    }
  g.cells[1].h[0] = 0.0f, g.cells[1].h[1] = 10.0f, g.cells[1].h[2] = 20.0f, g.cells[1].h[3] = 30.0f;
  g.cells[3].type = 5;
  return g;
}

class AttrTest : public BoxesFixture {
 protected:
  bool Parse(const std::string& bytes, const std::string& name = "t.gat") {
    return m_attr.Parse(name.c_str(), Bytes(bytes), bytes.size());
  }
  C3dAttr m_attr;
};

TEST_F(AttrTest, VersionsAndMagic) {
  mw::Gat g = TwoByTwo();
  for (uint8_t minor : {0, 1, 2}) {
    g.minor = minor;
    EXPECT_TRUE(Parse(mw::WriteGat(g))) << int(minor);
  }
  EXPECT_TRUE(Boxes().empty());
  for (auto [major, minor] : {std::pair{1, 3}, {2, 0}, {0, 0}}) {
    g.major = static_cast<uint8_t>(major);
    g.minor = static_cast<uint8_t>(minor);
    // Each file's box once in the run: each version in a file of its own.
    const std::string name = "v" + std::to_string(major) + std::to_string(minor) + ".gat";
    EXPECT_FALSE(Parse(mw::WriteGat(g), name));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"C3dAttr::Unsupported Version"});
    EXPECT_FALSE(Parse(mw::WriteGat(g), name));
    EXPECT_TRUE(Boxes().empty()) << "the same file again";
  }
  std::string old = mw::WriteGat(TwoByTwo());
  old[3] = 'X';
  EXPECT_FALSE(Parse(old));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Block Attr ", 0), 0u);
}

TEST_F(AttrTest, HeightsInterpolateInsideAndAreZeroOutside) {
  ASSERT_TRUE(Parse(mw::WriteGat(TwoByTwo())));
  EXPECT_EQ(m_attr.GetCellSize(), 5);
  EXPECT_FLOAT_EQ(m_attr.GetHeight(-2.5f, -2.5f), 0.0f);  // flat cell (0, 0)
  EXPECT_FLOAT_EQ(m_attr.GetHeight(-2.5f, 2.5f), 10.0f);  // flat cell (0, 1)
  EXPECT_FLOAT_EQ(m_attr.GetHeight(0.0f, -5.0f), 0.0f);   // sloped cell's (x0, z0)
  EXPECT_FLOAT_EQ(m_attr.GetHeight(2.5f, -2.5f), 15.0f);  // its middle
  EXPECT_NEAR(m_attr.GetHeight(4.99f, -0.01f), 29.94f, 1e-3f);
  EXPECT_FLOAT_EQ(m_attr.GetHeight(5.0f, -2.5f), 0.0f);  // far edge is outside
  EXPECT_FLOAT_EQ(m_attr.GetHeight(-2.5f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(m_attr.GetHeight(-1e30f, 0.0f), 0.0f);
  // One cell before the first column still reads column 0 and extrapolates.
  EXPECT_FLOAT_EQ(m_attr.GetHeight(-7.5f, -2.5f), 0.0f);
  EXPECT_FLOAT_EQ(m_attr.GetHeight(2.5f, -7.5f), 5.0f - 10.0f);  // sloped cell, fz = -2.5
  EXPECT_FLOAT_EQ(m_attr.GetHeight(-10.0f, 0.0f), 0.0f);         // a whole cell before: outside
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(AttrTest, TypesAndTheOutsideBoxes) {
  ASSERT_TRUE(Parse(mw::WriteGat(TwoByTwo())));
  EXPECT_EQ(m_attr.GetAttr(2.5f, 2.5f), 5);
  EXPECT_EQ(m_attr.GetAttr(-2.5f, 2.5f), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(m_attr.GetAttr(12.7f, -30.2f), 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"12\n", "-30\n"}));
}

TEST_F(AttrTest, HeightRangeWalksOnlyCellsInside) {
  ASSERT_TRUE(Parse(mw::WriteGat(TwoByTwo())));
  float lo, hi;
  m_attr.GetHeightRange({-3, -3, 0, 5}, &lo, &hi);  // column 0 only
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 10.0f);
  m_attr.GetHeightRange({0, 0, 1, 1}, &lo, &hi);
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 30.0f);
  m_attr.GetHeightRange({2, 0, 9, 9}, &lo, &hi);
  EXPECT_FLOAT_EQ(lo, 999999.0f);
  EXPECT_FLOAT_EQ(hi, -999999.0f);
}

TEST_F(AttrTest, EmptyGridAnswersEveryQuery) {
  mw::Gat g;
  ASSERT_TRUE(Parse(mw::WriteGat(g)));
  EXPECT_FLOAT_EQ(m_attr.GetHeight(0.0f, 0.0f), 0.0f);
  float lo, hi;
  m_attr.GetHeightRange({0, 0, 0, 0}, &lo, &hi);
  EXPECT_FLOAT_EQ(lo, 999999.0f);
  EXPECT_FLOAT_EQ(hi, -999999.0f);
}

TEST_F(AttrTest, RayMeetsOneCellsSurface) {
  ASSERT_TRUE(Parse(mw::WriteGat(TwoByTwo())));
  // Straight down (y grows downward) from y = -100 over the flat cell (0, 1).
  ray3d down{{-2.5f, -100.0f, 2.5f}, {0.0f, 1.0f, 0.0f}, 1000.0f};
  EXPECT_FLOAT_EQ(m_attr.RayTestCell(down, 0, 1), 110.0f);
  EXPECT_FLOAT_EQ(m_attr.RayTestCell(down, 1, 1), 999999.0f);  // another cell: missed
  EXPECT_FLOAT_EQ(m_attr.RayTestCell(down, 2, 0), 999999.0f);  // outside
  EXPECT_FLOAT_EQ(m_attr.RayTestCell(down, -1, 0), 999999.0f);
  // Over the sloped cell's second triangle (x1 side).
  ray3d slope{{4.0f, -100.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, 1000.0f};
  EXPECT_NEAR(m_attr.RayTestCell(slope, 1, 0), 100.0f + m_attr.GetHeight(4.0f, -1.0f), 1e-3f);
}

TEST_F(AttrTest, DamagedFilesFailWithoutReadingPastTheEnd) {
  const std::string good = mw::WriteGat(TwoByTwo());
  auto patched = [&](size_t at, int32_t v) {
    std::string s = good;
    std::memcpy(&s[at], &v, 4);
    return s;
  };
  const std::string cases[] = {good.substr(0, 8),     good.substr(0, 13), good.substr(0, good.size() - 1),
                               patched(6, -2),        patched(10, -1),    patched(6, 0x7FFFFFFF),
                               patched(6, 0x40000000)};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(Parse(bytes)) << bytes.size();
    EXPECT_EQ(m_attr.m_width * m_attr.m_height, 0);
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});  // only the resource manager reports these
}

}  // namespace
