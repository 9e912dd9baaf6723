// Image layer layouts: layer order by priority, offsets, versions and damaged files.
#include "MapFixture.h"
#include "MapWriter.h"
#include "res/ImfRes.h"

namespace {

namespace mw = mapwriter;

class ImfTest : public BoxesFixture {
 protected:
  bool Parse(const std::string& bytes) { return m_imf.Parse("t.imf", Bytes(bytes), bytes.size()); }
  CImfRes m_imf;
};

// Two layers; at action 0 frame 0 the head (layer 1) is drawn first.
mw::Imf BodyAndHead() {
  mw::Imf imf;
  imf.layers = {{{{1, 3, 4}, {0, 0, 0}}, {{0, 1, 1}}},  // body: action 0 two frames, action 1 one frame
                {{{0, -2, -30}, {1, 0, 0}}}};           // head: action 0 two frames
  return imf;
}

TEST_F(ImfTest, LayerOrderFollowsThePriorities) {
  ASSERT_TRUE(Parse(mw::WriteImf(BodyAndHead())));
  EXPECT_EQ(m_imf.GetLayerCount(), 2);
  EXPECT_EQ(m_imf.GetLayerOrder(0, 0, 0), 1);
  EXPECT_EQ(m_imf.GetLayerOrder(1, 0, 0), 0);
  EXPECT_EQ(m_imf.GetLayerOrder(0, 0, 1), 0);
  EXPECT_EQ(m_imf.GetLayerOrder(1, 0, 1), 1);
  // Position 1's own layer (the head) has no action 1: nothing, although
  // the body has a frame there.
  EXPECT_EQ(m_imf.GetLayerOrder(1, 1, 0), -1);
  EXPECT_EQ(m_imf.GetLayerOrder(0, 1, 0), 0);
  for (auto [p, a, f] :
       {std::tuple{15, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 2}, {0, 200, 0}, {2, 0, 0}})
    EXPECT_EQ(m_imf.GetLayerOrder(p, a, f), -1) << p << " " << a << " " << f;
}

TEST_F(ImfTest, OffsetsAndTheirOutsideValue) {
  ASSERT_TRUE(Parse(mw::WriteImf(BodyAndHead())));
  EXPECT_EQ(m_imf.GetLayerOffset(0, 0, 0).x, 3);
  EXPECT_EQ(m_imf.GetLayerOffset(0, 0, 0).y, 4);
  EXPECT_EQ(m_imf.GetLayerOffset(1, 0, 0).y, -30);
  for (auto [l, a, f] : {std::tuple{1, 1, 0}, {2, 0, 0}, {0, 0, 2}, {-1, 0, 0}, {0, -1, 0}}) {
    EXPECT_EQ(m_imf.GetLayerOffset(l, a, f).x, 0);
    EXPECT_EQ(m_imf.GetLayerOffset(l, a, f).y, 0);
  }
}

TEST_F(ImfTest, VersionsAndEmptyLayouts) {
  mw::Imf imf = BodyAndHead();
  imf.version = 1.01f;
  EXPECT_TRUE(Parse(mw::WriteImf(imf)));
  imf.version = 1.0f;
  EXPECT_FALSE(Parse(mw::WriteImf(imf)));
  mw::Imf none;  // last layer index -1
  ASSERT_TRUE(Parse(mw::WriteImf(none)));
  EXPECT_EQ(m_imf.GetLayerCount(), 0);
  EXPECT_EQ(m_imf.GetLayerOrder(0, 0, 0), -1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImfTest, DamagedFilesAreRefused) {
  mw::Imf many;
  many.layers.resize(16);
  mw::Imf wide;
  wide.layers.resize(1);
  wide.layers[0].resize(105);
  const std::string good = mw::WriteImf(BodyAndHead());
  std::string hugeFrames = good;
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&hugeFrames[16], &huge, 4);  // the first action's frame count
  for (const std::string& bytes : {mw::WriteImf(many), mw::WriteImf(wide), good.substr(0, good.size() - 4),
                                   good.substr(0, 10), hugeFrames}) {
    EXPECT_FALSE(Parse(bytes));
    EXPECT_EQ(m_imf.GetLayerCount(), 0);
    EXPECT_EQ(m_imf.GetLayerOrder(0, 0, 0), -1);
  }
  mw::Imf fifteen;
  fifteen.layers.resize(15);
  fifteen.layers[14].resize(104);
  EXPECT_TRUE(Parse(mw::WriteImf(fifteen)));
}

}  // namespace
