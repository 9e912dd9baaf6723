// Ground: both light-map forms, surfaces and cells, versions and damaged files.
#include "MapFixture.h"
#include "MapWriter.h"
#include "res/GndRes.h"

#include <cstring>
#include <limits>

namespace {

namespace mw = mapwriter;

// Two light maps whose bytes all have their low three bits clear, so the
// packed form keeps them exactly.
mw::Gnd SmallGround(uint8_t minor) {
  mw::Gnd g;
  g.minor = minor;
  g.width = 2;
  g.height = 1;
  g.textures = {"grass.bmp", "stone"};
  g.nameLength = 16;
  for (int m = 0; m < 2; ++m) {
    mw::Lightmap map{};
    for (size_t b = 0; b < map.size(); ++b)
      map[b] = static_cast<uint8_t>(((b * 7 + static_cast<size_t>(m) * 3) % 32) << 3);
    g.lightmaps.push_back(map);
  }
  mw::GndSurface top;
  top.texture = 1;
  top.lightmap = 1;
  top.color = 0xFF112233;
  g.surfaces = {top, top};
  g.surfaces[1].color = 0xFF445566;
  g.cells.resize(2);
  g.cells[0].top = 0;
  g.cells[0].right = 1;
  g.cells[1].top = 2;  // equal to the surface count: none
  g.cells[1].h[3] = -7.5f;
  return g;
}

class GndTest : public BoxesFixture {
 protected:
  bool Parse(const std::string& bytes) {
    m_bytes = bytes;  // the resource points into the image
    return m_gnd.Parse("t.gnd", Bytes(m_bytes), m_bytes.size());
  }
  std::string m_bytes;
  CGndRes m_gnd;
};

TEST_F(GndTest, BothLightmapFormsGiveTheSameBlocks) {
  const mw::Gnd g = SmallGround(7);
  ASSERT_TRUE(Parse(mw::WriteGnd(g)));
  EXPECT_EQ(m_gnd.m_lightmapCount, 2);
  uint8_t plain[2][256];
  for (int m = 0; m < 2; ++m) {
    ASSERT_TRUE(m_gnd.GetLightmapBlock(m, plain[m]));
    EXPECT_EQ(std::memcmp(plain[m], g.lightmaps[static_cast<size_t>(m)].data(), 256), 0);
  }
  for (uint8_t minor : {8, 9}) {
    ASSERT_TRUE(Parse(mw::WriteGnd(SmallGround(minor))));
    for (int m = 0; m < 2; ++m) {
      uint8_t packed[256];
      ASSERT_TRUE(m_gnd.GetLightmapBlock(m, packed));
      EXPECT_EQ(std::memcmp(packed, plain[m], 256), 0) << int(minor) << " map " << m;
    }
  }
  uint8_t out[256];
  EXPECT_FALSE(m_gnd.GetLightmapBlock(2, out));
  EXPECT_FALSE(m_gnd.GetLightmapBlock(-1, out));
}

// A hand-made 1.8 channel block: values run down the columns, 5 bits each.
TEST_F(GndTest, PackedChannelsDecodeByColumn) {
  mw::Gnd g;
  g.minor = 8;
  std::string bytes = mw::WriteGnd(g);  // no light maps, no blocks, no surfaces
  ASSERT_TRUE(Parse(bytes));
  EXPECT_EQ(m_gnd.m_lightmapCount, 0);
  EXPECT_EQ(m_gnd.m_surfaceCount, 0);
  // Splice in one light map naming block 0 for every channel, and block 0:
  // value 0 = 31, value 1 = 1, the rest 0.
  const size_t countAt = 6 + 4 + 4 + 4 + 4 + 4;  // light-map count after the (empty) names
  std::string edited = bytes.substr(0, countAt);
  const int32_t one = 1, zero = 0;
  edited.append(reinterpret_cast<const char*>(&one), 4);
  edited.append(12, '\0');
  for (int c = 0; c < 4; ++c) edited.append(reinterpret_cast<const char*>(&zero), 4);
  edited.append(reinterpret_cast<const char*>(&one), 4);
  std::string block(40, '\0');
  block[0] = static_cast<char>(0xF8);  // 11111 000
  block[1] = static_cast<char>(0x40);  // 01 000000: the second value is 00001
  edited += block;
  edited.append(reinterpret_cast<const char*>(&zero), 4);  // surfaces
  ASSERT_TRUE(Parse(edited));
  uint8_t out[256];
  ASSERT_TRUE(m_gnd.GetLightmapBlock(0, out));
  EXPECT_EQ(out[0], 248);
  EXPECT_EQ(out[8], 8);  // texel row 1, column 0
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[64], 248);
  EXPECT_EQ(out[65], 248);
  EXPECT_EQ(out[66], 248);
  EXPECT_EQ(out[64 + 3 * 8], 8);
}

TEST_F(GndTest, CellsSurfacesAndTextures) {
  ASSERT_TRUE(Parse(mw::WriteGnd(SmallGround(8))));
  EXPECT_EQ(m_gnd.m_valid, 1);
  EXPECT_EQ(m_gnd.m_width, 2);
  EXPECT_EQ(m_gnd.m_height, 1);
  EXPECT_FLOAT_EQ(m_gnd.m_cellSize, 10.0f);
  EXPECT_EQ(m_gnd.GetTextureName(0), "grass.bmp");
  EXPECT_EQ(m_gnd.GetTextureName(1), "stone");
  EXPECT_EQ(m_gnd.GetTextureName(2), "");
  GndCell cell;
  ASSERT_TRUE(m_gnd.GetCell(1, 0, &cell));
  EXPECT_FLOAT_EQ(cell.h[3], -7.5f);
  EXPECT_FALSE(m_gnd.GetCell(2, 0, &cell));
  EXPECT_FALSE(m_gnd.GetCell(0, 1, &cell));
  GndSurface s;
  ASSERT_TRUE(m_gnd.GetSurface(1, &s));
  EXPECT_EQ(s.textureIndex, 1);
  EXPECT_EQ(s.lightmapIndex, 1);
  EXPECT_FLOAT_EQ(s.u[1], 1.0f);
  EXPECT_FLOAT_EQ(s.v[2], 1.0f);
  EXPECT_FALSE(m_gnd.GetSurface(2, &s));
  EXPECT_FALSE(m_gnd.GetSurface(-1, &s));
  uint32_t color = 0;
  EXPECT_TRUE(m_gnd.GetCellColor(0, 0, &color));
  EXPECT_EQ(color, 0xFF112233u);
  EXPECT_FALSE(m_gnd.GetCellColor(1, 0, &color));  // its top index equals the count: no surface
}

TEST_F(GndTest, VersionsAndMagic) {
  mw::Gnd g = SmallGround(8);
  g.minor = 6;
  EXPECT_FALSE(Parse(mw::WriteGnd(g)));
  EXPECT_EQ(m_gnd.m_valid, 1);  // the magic matched
  std::string bad = mw::WriteGnd(SmallGround(8));
  bad[0] = 'W';
  EXPECT_FALSE(Parse(bad));
  EXPECT_EQ(m_gnd.m_valid, 0);
  g.minor = 8;
  g.major = 2;
  EXPECT_FALSE(Parse(mw::WriteGnd(g)));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GndTest, DamagedFilesFailAndPointNowhere) {
  const std::string good = mw::WriteGnd(SmallGround(8));
  ASSERT_TRUE(Parse(good));
  auto patched = [&](size_t at, int32_t v) {
    std::string s = good;
    std::memcpy(&s[at], &v, 4);
    return s;
  };
  auto patchedFloat = [&](size_t at, float v) {
    std::string s = good;
    std::memcpy(&s[at], &v, 4);
    return s;
  };
  // Offsets: width 6, height 10, cell size 14, texture count 18, name length 22, names
  // 26..58, light-map count 58, channel indices 74..106, block count 106.
  const std::string cases[] = {
      good.substr(0, good.size() - 1),
      good.substr(0, 20),
      patched(6, -1),
      patched(6, 0x7FFFFFFF),
      patched(18, 0x7FFFFFFF),
      patched(22, -5),
      patched(18, 3) /* names shift */,
      patched(22, 0),
      patched(58, 1 << 30),
      patched(74, 9) /* a block that is not there */,
      patched(106, 0x7FFFFFFF),
      patched(106, -1),
      // A cell size the world could not divide by.
      patchedFloat(14, 0.0f),
      patchedFloat(14, -10.0f),
      patchedFloat(14, std::numeric_limits<float>::quiet_NaN()),
      patchedFloat(14, std::numeric_limits<float>::infinity()),
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(Parse(bytes)) << &bytes - cases;
    uint8_t out[256];
    GndCell cell;
    GndSurface s;
    EXPECT_FALSE(m_gnd.GetLightmapBlock(0, out));
    EXPECT_FALSE(m_gnd.GetCell(0, 0, &cell));
    EXPECT_FALSE(m_gnd.GetSurface(0, &s));
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
