// Texture sizing, texel conversion, the texture manager's cache, purge and memory budget.
#include "GfxFixture.h"
#include "ImageWriters.h"
#include "gfx/Texture.h"
#include "res/Res.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Capabilities of a small card, set in the process's settings store (never saved).
class SmallCard : public GfxTest {
 protected:
  void SetUp() override {
    auto& s = plat::Settings();
    s.SetDword(kDeviceCapsKey, "MaxTextureWidth", 256);
    s.SetDword(kDeviceCapsKey, "MaxTextureHeight", 256);
    s.SetDword(kDeviceCapsKey, "TextureMemoryMB", 1);
    GfxTest::SetUp();
    g_textureDetailDivisor = 1;
  }
  void TearDown() override {
    g_textureMgr.ReleaseAll();
    g_textureDetailDivisor = 1;
    GfxTest::TearDown();
    plat::Settings().DeleteKey(kDeviceCapsKey);
  }
};

TEST(TextureSize, FitsPowersOfTwoLimitsAndAspect) {
  C3dDevice dev;
  dev.m_minTexWidth = dev.m_minTexHeight = 8;
  dev.m_maxTexWidth = dev.m_maxTexHeight = 256;
  dev.m_maxTexAspectRatio = 8;
  struct Case {
    uint32_t w, h, ww, wh;
  } cases[] = {{300, 20, 256, 32}, {3, 3, 8, 8}, {256, 2, 256, 32}, {1, 200, 32, 256}, {0, 0, 8, 8}};
  for (const Case& c : cases) {
    uint32_t w = c.w, h = c.h;
    dev.FitTextureSize(&w, &h);
    EXPECT_EQ(w, c.ww) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.wh) << c.w << "x" << c.h;
  }
}

TEST(ConvertPixels, PacksTo1555WithMagentaKey) {
  const uint8_t src[] = {255, 0, 255, 9, 255, 255, 255, 0, 8, 8, 8, 0};
  uint32_t out[3];
  C3dDevice::ConvertPixels(out, src, 3);
  EXPECT_EQ(out[0], 0x0421u);
  EXPECT_EQ(out[1], 0xFFFFu);
  EXPECT_EQ(out[2], 0x8421u);
}

TEST_F(SmallCard, LargeImageIsScaledByDroppingPixels) {
  std::vector<uint32_t> px(300 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      px[static_cast<size_t>(y) * 300 + x] = 0xFF000000u | (x & 1 ? 0xFF0000 : 0x0000FF);
  std::unique_ptr<CTexture> t(CreateTextureFromPixels(300, 200, px.data(), 0, false));
  EXPECT_EQ(t->GetWidth(), 256);
  EXPECT_EQ(t->GetHeight(), 256);
  EXPECT_EQ(t->GetImageWidth(), 150);
  EXPECT_EQ(t->GetImageHeight(), 200);
  // Step 2 keeps the even (blue) columns only.
  EXPECT_EQ(t->GetTexel(0, 0), 0x801Fu);
  EXPECT_EQ(t->GetTexel(149, 199), 0x801Fu);
  EXPECT_EQ(t->GetTexel(150, 0), 0u);

  g_textureDetailDivisor = 2;
  std::unique_ptr<CTexture> half(CreateTextureFromPixels(300, 200, px.data(), 0, false));
  EXPECT_EQ(half->GetWidth(), 256);
  EXPECT_EQ(half->GetHeight(), 128);
  EXPECT_EQ(half->GetImageWidth(), 150);
  EXPECT_EQ(half->GetImageHeight(), 100);
}

TEST_F(SmallCard, TexelFormatsAndKeys) {
  struct Case {
    int format;
    uint32_t pixel;
    bool key;
    uint32_t texel;
  } cases[] = {
      {0, 0xFFFF00FF, false, 0},      {0, 0x7FFF00FF, false, 0x7C1F}, {0, 0xFF000000, true, 0},
      {0, 0xFF000000, false, 0x8000}, {1, 0x80FF00FF, false, 0},      {1, 0x80000000, true, 0},
      {1, 0x80102030, false, 0x8123}, {2, 0xFF00FF00, false, 0x07E0}, {4, 0x12345678, false, 0x12345678},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CTexture> t(CreateTextureFromPixels(1, 1, &c.pixel, c.format, c.key));
    EXPECT_EQ(t->GetTexel(0, 0), c.texel) << c.format << " " << std::hex << c.pixel;
  }
  // Format 2 with the key leaves what the texel held under magenta.
  std::unique_ptr<CTexture> t(CreateTexture(1, 1, 2, nullptr));
  const uint32_t green = 0xFF00FF00, magenta = 0xFFFF00FF;
  t->Update(0, 0, 1, 1, &green, true, 0);
  t->Update(0, 0, 1, 1, &magenta, true, 0);
  EXPECT_EQ(t->GetTexel(0, 0), 0x07E0u);
  EXPECT_FALSE(std::unique_ptr<CTexture>(CreateTexture(1, 1, 3, nullptr))->HasSurface());
  EXPECT_EQ(boxes.shown.back().text, "Create Texture::Unsupported pixelformat");
}

TEST_F(SmallCard, MemoryBudgetRefusesCleanly) {
  // 1 MB: one 256 x 256 8888 texture is 256 KB; the fifth does not fit.
  std::vector<std::unique_ptr<CTexture>> kept;
  for (int i = 0; i < 4; ++i) {
    kept.emplace_back(CreateTexture(256, 256, 4, nullptr));
    ASSERT_TRUE(kept.back()->HasSurface()) << i;
  }
  std::unique_ptr<CTexture> over(CreateTexture(256, 256, 4, nullptr));
  EXPECT_FALSE(over->HasSurface());
  over->Update(0, 0, 1, 1, nullptr, false, 0);  // harmless without texels
  kept.pop_back();
  std::unique_ptr<CTexture> again(CreateTexture(256, 256, 4, nullptr));
  EXPECT_TRUE(again->HasSurface());
}

TEST_F(SmallCard, ManagerCachesByExactNameAndPurgesIdle) {
  TempDir dir;
  dir.Write("data/texture/a.tga", imgtest::Tga(2, 2, 32, std::vector<uint32_t>(4, 0xFF00FF00)));
  ScopedChdir cd(dir.Path());
  CTexture* a = g_textureMgr.GetTexture("a.tga", false);
  EXPECT_EQ(a->GetFormat(), 1);  // the image has alpha
  EXPECT_EQ(g_textureMgr.GetTexture("a.tga", false), a);
  CTexture* upper = g_textureMgr.GetTexture("A.tga", false);
  EXPECT_NE(upper, a);
  CTexture* missing = g_textureMgr.GetTexture("missing.bmp", false);
  EXPECT_EQ(missing->GetWidth(), 1);
  EXPECT_EQ(missing->GetTexel(0, 0), 0u);
  EXPECT_EQ(g_textureMgr.GetTexture("missing.bmp", false), missing);

  a->Lock();
  clock.Advance(20000);
  g_textureMgr.GetTexture("missing.bmp", false);  // used just now
  g_textureMgr.PurgeUnused();
  EXPECT_EQ(g_textureMgr.GetCount(), 2u);  // a (locked) and missing.bmp
  a->Unlock();
  g_textureMgr.PurgeUnused();
  EXPECT_EQ(g_textureMgr.GetCount(), 1u);  // a's last use is 20 s old once unlocked
  clock.Advance(16000);
  g_textureMgr.PurgeUnused();
  EXPECT_EQ(g_textureMgr.GetCount(), 0u);
  g_textureMgr.ReleaseTexture(&g_defaultTexture);
}

TEST_F(SmallCard, LongNamesAreOneEntry) {
  // Names longer than the 255-byte name field used to miss the cache and
  // make (and lose) a new texture on every request.
  const std::string name = std::string(300, 'n') + ".bmp";
  CTexture* t = g_textureMgr.GetTexture(name.c_str(), false);
  EXPECT_EQ(g_textureMgr.GetTexture(name.c_str(), false), t);
  EXPECT_EQ(g_textureMgr.GetCount(), 1u);
}

TEST_F(SmallCard, PurgeKeepsFreshTexturesNearClockStart) {
  // Right after the millisecond counter starts (or wraps), "now - 15000"
  // wraps too; a texture used a second ago must not count as stale.
  clock.Set(5000);
  CTexture* t = g_textureMgr.GetTexture("fresh.bmp", false);
  clock.Set(6000);
  g_textureMgr.PurgeUnused();
  EXPECT_EQ(g_textureMgr.GetCount(), 1u);
  EXPECT_EQ(g_textureMgr.GetTexture("fresh.bmp", false), t);
}

}  // namespace
