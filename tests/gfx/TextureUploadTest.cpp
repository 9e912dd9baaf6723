// Texture uploads to the GPU: storage once, changed rectangles, mip levels and their filter.
#include "GfxFixture.h"
#include "app/RegistrySettings.h"
#include "gfx/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class MipTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    SetTrilinear(true);
  }
  void TearDown() override {
    SetTrilinear(false);
    plat::Settings().DeleteKey(kDeviceCapsKey);
    GfxTest::TearDown();
  }
  static void SetTrilinear(bool on) {
    g_registry.trilinearFilter = on ? 1 : 0;
    g_3dDevice.UpdateFilterState();
  }
  // A texture of one colour, uploaded.
  static std::unique_ptr<CTexture> Plain(int side, uint32_t argb) {
    std::vector<uint32_t> px(static_cast<size_t>(side) * side, argb);
    std::unique_ptr<CTexture> t(CreateTextureFromPixels(side, side, px.data(), plat::kTexel8888, false));
    t->PrepareForDraw();
    return t;
  }
  static std::vector<uint32_t> Level(const CTexture& t, int level, int* width) {
    std::vector<uint32_t> texels;
    int h = 0;
    EXPECT_TRUE(t.GetGpuTexture().ReadLevel(level, &texels, width, &h));
    return texels;
  }
};

TEST_F(MipTest, TrilinearSettingAndCapabilityMakeTheChain) {
  struct Case {
    bool trilinear;
    uint32_t cap;
    int levels;
  } cases[] = {{true, 1, 8}, {false, 1, 1}, {true, 0, 1}};
  for (const Case& c : cases) {
    plat::Settings().SetDword(kDeviceCapsKey, "LinearMipLinear", c.cap);
    SetTrilinear(c.trilinear);
    EXPECT_EQ(g_3dDevice.HasMipRequest(), c.levels > 1);
    std::unique_ptr<CTexture> t = Plain(256, 0xFF0000FF);
    EXPECT_EQ(t->GetMipLevels(), c.levels);
    EXPECT_EQ(t->GetGpuTexture().Levels(), c.levels);
  }
  // A texture two texels wide has no levels below its top.
  SetTrilinear(true);
  plat::Settings().SetDword(kDeviceCapsKey, "LinearMipLinear", 1);
  SetTrilinear(true);
  std::unique_ptr<CTexture> narrow(CreateTexture(2, 64, 0, nullptr));
  EXPECT_EQ(narrow->GetMipLevels(), 1);
}

TEST_F(MipTest, LevelsAreStretchedCopiesOfTheTopLevel) {
  // Columns alternate red and green; every level keeps the even (red) ones.
  std::vector<uint32_t> px(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) px[static_cast<size_t>(y) * 64 + x] = x & 1 ? 0xFF00FF00u : 0xFFFF0000u;
  std::unique_ptr<CTexture> t(CreateTextureFromPixels(64, 64, px.data(), plat::kTexel8888, false));
  t->PrepareForDraw();
  int w = 0;
  std::vector<uint32_t> top = Level(*t, 0, &w);
  ASSERT_EQ(w, 64);
  EXPECT_EQ(top[1], 0xFF00FF00u);
  for (int level = 1; level < 6; ++level) {
    std::vector<uint32_t> texels = Level(*t, level, &w);
    ASSERT_EQ(w, 64 >> level);
    for (uint32_t texel : texels) ASSERT_EQ(texel, 0xFFFF0000u) << "level " << level;
  }
}

TEST_F(MipTest, ChangedRectangleSendsOnlyItselfAndItsLevels) {
  std::unique_ptr<CTexture> t = Plain(256, 0xFF0000FF);
  const unsigned id = t->GetGpuTexture().Id();
  const std::vector<uint32_t> red(32 * 32, 0xFFFF0000u);
  t->Update(32, 32, 32, 32, red.data(), false, 0);
  const uint64_t before = plat::GpuTexture::TexelsWritten();
  t->PrepareForDraw();
  // 32 x 32 on the top level, then 16 x 16, 8 x 8 ... down to one texel on
  // each of the last three levels.
  EXPECT_EQ(plat::GpuTexture::TexelsWritten() - before, 1024u + 256 + 64 + 16 + 4 + 1 + 1 + 1);
  EXPECT_EQ(t->GetGpuTexture().Id(), id);  // the storage stays

  int w = 0;
  std::vector<uint32_t> level1 = Level(*t, 1, &w);
  EXPECT_EQ(level1[20 * w + 20], 0xFFFF0000u);
  EXPECT_EQ(level1[40 * w + 40], 0xFF0000FFu);
  EXPECT_EQ(level1[10 * w + 10], 0xFF0000FFu);
  std::vector<uint32_t> level3 = Level(*t, 3, &w);
  EXPECT_EQ(level3[5 * w + 5], 0xFFFF0000u);
  EXPECT_EQ(level3[9 * w + 9], 0xFF0000FFu);

  // A blit and a fill rebuild the levels under their rectangles too.
  std::unique_ptr<CTexture> green = Plain(256, 0xFF00FF00);
  ASSERT_TRUE(t->BltFrom(green.get(), 0, 0, 64, 64, 128, 128, 64, 64));
  const SurfaceRect corner{0, 0, 16, 16};
  t->Fill(&corner, 0x00FFFFFF);
  t->PrepareForDraw();
  level1 = Level(*t, 1, &w);
  EXPECT_EQ(level1[70 * w + 70], 0xFF00FF00u);
  EXPECT_EQ(level1[2 * w + 2] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(level1[20 * w + 20], 0xFFFF0000u);
}

TEST_F(MipTest, RendererFiltersBetweenLevelsOnlyWithTheChain) {
  // Red and green columns drawn at half size: with levels the quad shows the
  // red second level; without, neighbouring texels mix.
  std::vector<uint32_t> px(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) px[static_cast<size_t>(y) * 64 + x] = x & 1 ? 0xFF00FF00u : 0xFFFF0000u;
  for (bool trilinear : {true, false}) {
    SetTrilinear(trilinear);
    std::unique_ptr<CTexture> t(CreateTextureFromPixels(64, 64, px.data(), plat::kTexel8888, false));
    g_renderer->Clear();
    RenderQuad* q = Quad(0, 0, 32, 32, 0xFFFFFFFF, 0.5f, 0.5f);
    q->texture = t.get();
    g_renderer->AddPrimitive(q, 0);
    g_renderer->DrawScene();
    const uint32_t p = Pixel(16, 16);
    if (trilinear) {
      EXPECT_TRUE(ColorNear(p, 0xFF0000, 8));
    } else {
      EXPECT_GT(p >> 8 & 255, 60u) << std::hex << p;
    }
  }
}

TEST_F(GfxTest, Keyed565KeepsSixGreenBitsAndItsKey) {
  // Green 0b000001: the sixth bit alone, 4 in eight bits.
  const uint16_t texels[2] = {0x0020, 0xF81F};
  plat::GpuTexture tex;
  ASSERT_TRUE(tex.Allocate(2, 1, plat::kTexel565Keyed, 1));
  ASSERT_TRUE(tex.Write(0, 0, 0, 2, 1, texels, 2));
  std::vector<uint32_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(tex.ReadLevel(0, &back, &w, &h));
  EXPECT_EQ(back[0], 0xFF000400u);
  EXPECT_EQ(back[1] >> 24, 0u);  // the key is transparent
}

TEST_F(GfxTest, TexturesHaveNoMemoryLimitUnlessATestSetsOne) {
  // Far beyond any invented budget: only the device's own limits refuse.
  EXPECT_TRUE(g_3dDevice.ReserveTextureMemory(size_t{4} << 30));
  g_3dDevice.ReleaseTextureMemory(size_t{4} << 30);
}

}  // namespace
