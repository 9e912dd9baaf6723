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

// The texel one 0xAARRGGBB pixel becomes, pixel by pixel; false where the texel keeps what it held.
bool ReferenceTexel(int format, uint32_t p, bool key, uint32_t* texel) {
  const uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  if (format == plat::kTexel8888) {
    *texel = p;
  } else if (format == plat::kTexel1555) {
    const uint32_t rgb = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    *texel = (a >= 128 ? 0x8000 : 0) | rgb;
    if (*texel == 0xFC1F || (key && rgb == 0)) *texel = 0;
  } else if (format == plat::kTexel4444) {
    const uint32_t rgb = (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
    *texel = (rgb == 0x0F0F || (key && rgb == 0)) ? 0 : (a >> 4) << 12 | rgb;
  } else {
    *texel = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    if (key && *texel == 0xF81F) return false;
  }
  return true;
}

TEST_F(SmallCard, BlockUpdatesMatchPixelByPixelConversion) {
  // Noise laced with the colours each format treats specially: keys, black, translucent magenta and
  // colours that only become a key once their low bits are cut.
  const uint32_t special[] = {0xFFFF00FF, 0x7FFF00FF, 0x00000000, 0xFF000000, 0x80070307,
                              0xFFFC03FC, 0x10F00FF0, 0xFFF80CF8, 0xFFFFFFFF, 0x01FF00FF};
  std::vector<uint32_t> px(300 * 90);
  uint32_t seed = 12345;
  for (size_t i = 0; i < px.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    px[i] = i % 3 == 0 ? special[(seed >> 16) % std::size(special)] : seed ^ (seed << 13);
  }
  struct Block {
    int x, y, width, height, pitch;
  } blocks[] = {
      {5, 3, 17, 9, 300},    // partial rectangle at odd offsets, rows a long pitch apart
      {-3, -5, 21, 13, 23},  // hanging over the top-left corner
      {55, 27, 19, 11, 0},   // hanging over the bottom-right corner (pitch 0 = width)
      {7, 1, 150, 20, 300},  // wider than the texture: every third column
      {0, 0, 40, 90, 41},    // taller than the texture: every third row
  };
  for (int format : {plat::kTexel1555, plat::kTexel4444, plat::kTexel565Keyed, plat::kTexel8888})
    for (bool key : {false, true})
      for (const Block& b : blocks) {
        std::unique_ptr<CTexture> t(CreateTexture(64, 32, format, nullptr));
        ASSERT_TRUE(t->HasSurface());
        const int w = t->GetWidth(), h = t->GetHeight();
        // Texels underneath, so that keyed pixels that keep them show.
        t->Update(0, 0, w, h, px.data() + 7, false, 300);
        std::vector<uint32_t> want(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) want[static_cast<size_t>(y) * w + x] = t->GetTexel(x, y);
        int m = 1, s = 1;
        while (b.width / m > w) ++m;
        while (b.height / s > h) ++s;
        const int pitch = b.pitch ? b.pitch : b.width;
        for (int i = 0; i < b.height / s; ++i)
          for (int j = 0; j < b.width / m; ++j) {
            const int dx = b.x / m + j, dy = b.y / s + i;
            uint32_t texel;
            if (dx >= 0 && dx < w && dy >= 0 && dy < h &&
                ReferenceTexel(format, px[static_cast<size_t>(i) * s * pitch + static_cast<size_t>(j) * m],
                               key, &texel))
              want[static_cast<size_t>(dy) * w + dx] = texel;
          }
        t->Update(b.x, b.y, b.width, b.height, px.data(), key, b.pitch);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (t->GetTexel(x, y) != want[static_cast<size_t>(y) * w + x] && ++wrong <= 3)
              ADD_FAILURE() << "format " << format << " key " << key << " block at " << b.x << "," << b.y
                            << " texel " << x << "," << y << std::hex << ": 0x" << t->GetTexel(x, y)
                            << " instead of 0x" << want[static_cast<size_t>(y) * w + x];
      }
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
