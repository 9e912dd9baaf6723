// Sprite-texture cache: size classes, cell contents, reuse after idle time, purge and clear.
#include "GfxFixture.h"
#include "app/ClientInfo.h"
#include "gfx/SpriteCache.h"
#include "gfx/Texture.h"
#include "res/PaletteRes.h"
#include "res/SprRes.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

class SpriteCacheTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    for (int i = 0; i < 256; ++i)
      palette[i] = 0x8000u | static_cast<uint32_t>(i);  // texel = index, alpha bit
  }
  void TearDown() override {
    g_serviceType = 0;
    GfxTest::TearDown();
  }

  static SprImage Image(int w, int h, std::vector<uint8_t> code) {
    SprImage img;
    img.width = static_cast<int16_t>(w);
    img.height = static_cast<int16_t>(h);
    img.data = std::move(code);
    return img;
  }
  static SprImage Solid(int w, int h, uint8_t index) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h, index), code;
    EncodeZeroRun(pixels.data(), pixels.size(), code);
    return Image(w, h, code);
  }
  CSpriteCache& Cache() { return g_renderer->GetSpriteCache(); }
  // Draws the way the game does (the cached cell, else a new one): the texel at the image's top left.
  static uint32_t Draw(const SprImage& img, const uint32_t* pal) {
    SpriteUV uv;
    CTexture* page = g_renderer->FindSpriteTexture(&img, pal, &uv);
    if (!page) page = g_renderer->AddSpriteTexture(&img, pal, &uv);
    return page ? page->GetTexel(static_cast<int>(uv.left * 256), static_cast<int>(uv.top * 256)) : 0u;
  }

  uint32_t palette[256];
};

TEST_F(SpriteCacheTest, SizeClassesAndCellLayout) {
  struct Case {
    int w, h, cls, columns, rows;
  } cases[] = {
      {32, 32, 0, 8, 8},  {33, 32, 4, 4, 8},    {40, 20, 4, 4, 8},
      {20, 100, 2, 8, 2}, {129, 129, 15, 1, 1}, {1, 300, 3, 8, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSpriteCache::SizeClass(c.w, c.h), c.cls) << c.w << "x" << c.h;
    SprImage img = Solid(c.w, c.h, 1);
    SpriteUV uv;
    ASSERT_NE(g_renderer->AddSpriteTexture(&img, palette, &uv), nullptr);
    const auto& pages = Cache().GetPages(c.cls);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back()->columns, c.columns);
    EXPECT_EQ(pages.back()->rows, c.rows);
  }
}

TEST_F(SpriteCacheTest, FindAfterAddGivesTheCellAndItsTexels) {
  // 3 x 2: row 0 = 5 and a run of two zeros, row 1 = a run of one zero, 7, 9.
  SprImage img = Image(3, 2, {5, 0, 2, 0, 1, 7, 9});
  SpriteUV uv, found;
  EXPECT_EQ(g_renderer->FindSpriteTexture(&img, palette, &uv), nullptr);
  CTexture* page = g_renderer->AddSpriteTexture(&img, palette, &uv);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(g_renderer->FindSpriteTexture(&img, palette, &found), page);
  EXPECT_FLOAT_EQ(found.right, 3.0f / 256);
  EXPECT_FLOAT_EQ(found.bottom, 2.0f / 256);
  EXPECT_EQ(page->GetTexel(0, 0), 0x8005u);
  EXPECT_EQ(page->GetTexel(1, 0), 0u);
  EXPECT_EQ(page->GetTexel(2, 0), 0u);
  EXPECT_EQ(page->GetTexel(0, 1), 0u);
  EXPECT_EQ(page->GetTexel(1, 1), 0x8007u);
  EXPECT_EQ(page->GetTexel(2, 1), 0x8009u);
  // Another palette is another cell; the same pair added twice is two cells.
  uint32_t other[256] = {};
  EXPECT_EQ(g_renderer->FindSpriteTexture(&img, other, &uv), nullptr);
  SpriteUV second;
  g_renderer->AddSpriteTexture(&img, palette, &second);
  EXPECT_NE(second.left, found.left);
}

TEST_F(SpriteCacheTest, RunsCarryOverRowsAndCountZeroClearsTheRest) {
  // A run of 3 zeros starting at the last pixel of row 0 continues on row 1.
  SprImage carry = Image(4, 2, {1, 2, 3, 0, 3, 4, 5});
  SpriteUV uv;
  CTexture* page = g_renderer->AddSpriteTexture(&carry, palette, &uv);
  const int x = static_cast<int>(uv.left * 256), y = static_cast<int>(uv.top * 256);
  EXPECT_EQ(page->GetTexel(x + 3, y), 0u);
  EXPECT_EQ(page->GetTexel(x + 0, y + 1), 0u);
  EXPECT_EQ(page->GetTexel(x + 1, y + 1), 0u);
  EXPECT_EQ(page->GetTexel(x + 2, y + 1), 0x8004u);
  EXPECT_EQ(page->GetTexel(x + 3, y + 1), 0x8005u);

  // A count of 0 after a 0 clears every remaining pixel; the code after it is ignored.
  SprImage zero = Image(4, 2, {6, 0, 0, 7, 7, 7, 7, 7});
  page = g_renderer->AddSpriteTexture(&zero, palette, &uv);
  const int zx = static_cast<int>(uv.left * 256), zy = static_cast<int>(uv.top * 256);
  EXPECT_EQ(page->GetTexel(zx, zy), 0x8006u);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(page->GetTexel(zx + i % 4, zy + i / 4), 0u) << i;

  // A code that ends early (or ends in a 0 with no count) leaves zeros, never reads past.
  SprImage shortCode = Image(8, 8, {9, 0});
  page = g_renderer->AddSpriteTexture(&shortCode, palette, &uv);
  EXPECT_EQ(page->GetTexel(static_cast<int>(uv.left * 256), static_cast<int>(uv.top * 256)), 0x8009u);
  // An image taller than 256 is cut at its cell.
  SprImage tall = Solid(10, 300, 3);
  page = g_renderer->AddSpriteTexture(&tall, palette, &uv);
  EXPECT_EQ(page->GetTexel(static_cast<int>(uv.left * 256), 255), 0x8003u);
}

TEST_F(SpriteCacheTest, CellsAreReusedOnlyAfterTheirIdleTime) {
  // The clock starts low, as it does right after the program starts.
  clock.Set(1000);
  SprImage a = Solid(8, 8, 1), b = Solid(8, 8, 2), c = Solid(8, 8, 3);
  SpriteUV ua, ub, uc;
  g_renderer->AddSpriteTexture(&a, palette, &ua);
  clock.Advance(3000);
  g_renderer->AddSpriteTexture(&b, palette, &ub);
  EXPECT_NE(ub.left + ub.top * 1000, ua.left + ua.top * 1000) << "a cell used 3 s ago is kept";
  clock.Advance(1000);  // a idle for 4 s, b for 1 s
  g_renderer->AddSpriteTexture(&c, palette, &uc);
  EXPECT_FLOAT_EQ(uc.left, ua.left);
  EXPECT_FLOAT_EQ(uc.top, ua.top);
  EXPECT_EQ(g_renderer->FindSpriteTexture(&a, palette, &ua), nullptr);
  EXPECT_NE(g_renderer->FindSpriteTexture(&b, palette, &ub), nullptr);
}

TEST_F(SpriteCacheTest, PurgeAndClearGiveBackPages) {
  EXPECT_EQ(Cache().GetFreePageCount(), 0u);  // base pages are made on first need
  // 52 pages of class 15 (one cell each): 50 base pages and 2 unlocked ones.
  std::vector<SprImage> images;
  for (int i = 0; i < 52; ++i) images.push_back(Solid(200, 200, 1));
  for (auto& img : images) g_renderer->AddSpriteTexture(&img, palette, nullptr);
  EXPECT_EQ(Cache().GetFreePageCount(), 0u);
  EXPECT_EQ(Cache().GetBasePageCount(), 50);
  EXPECT_EQ(Cache().GetPages(15).size(), 52u);

  // Page 0 used 16 s before the purge, page 1 14 s before.
  clock.Advance(2000);
  g_renderer->FindSpriteTexture(&images[1], palette, nullptr);
  clock.Advance(14000);
  const uint32_t limit = g_renderer->PurgeSpriteCache();
  EXPECT_EQ(limit, clock.NowMs() - 15000);
  ASSERT_EQ(Cache().GetPages(15).size(), 1u);
  EXPECT_EQ(Cache().GetPages(15)[0]->cells[0].image, &images[1]);
  EXPECT_EQ(Cache().GetFreePageCount(), 49u);  // the base pages came back, the others were deleted

  g_renderer->ClearSpriteCache();
  EXPECT_EQ(Cache().GetFreePageCount(), 50u);
  EXPECT_TRUE(Cache().GetPages(15).empty());
}

TEST_F(SpriteCacheTest, ServiceTenShrinksLargeCells) {
  g_serviceType = 10;
  SprImage img = Solid(100, 40, 1);
  SpriteUV uv;
  g_renderer->AddSpriteTexture(&img, palette, &uv);
  EXPECT_FLOAT_EQ(uv.right, 100.0f / 256 - 0.005f);
  EXPECT_FLOAT_EQ(uv.bottom, 40.0f / 256);
}

// Resources are freed while the game runs (idle unload, release) and new ones are often made at the
// same addresses: the cache must show the new picture, never the cell of the dead one.
TEST_F(SpriteCacheTest, APaletteFreedOrReloadedIsForgotten) {
  SprImage img = Solid(8, 8, 5);
  alignas(CPaletteRes) unsigned char storage[sizeof(CPaletteRes)];
  auto* pal = new (storage) CPaletteRes;
  pal->m_pal[5] = 0x8111;
  EXPECT_EQ(Draw(img, pal->m_pal), 0x8111u);
  pal->~CPaletteRes();
  pal = new (storage) CPaletteRes;  // a new palette at the same address
  pal->m_pal[5] = 0x8222;
  EXPECT_EQ(Draw(img, pal->m_pal), 0x8222u);
  // The same palette read again from a file with other colours.
  std::vector<uint8_t> file(1024, 0);
  file[5 * 4] = 255;  // colour 5 pure red
  ASSERT_TRUE(pal->Parse(file.data(), file.size()));
  EXPECT_EQ(Draw(img, pal->m_pal), 0xFC00u);
  pal->~CPaletteRes();
}

TEST_F(SpriteCacheTest, AFreedSpriteLeavesNoCellOrTextureBehind) {
  alignas(CSprRes) unsigned char storage[sizeof(CSprRes)];
  auto* spr = new (storage) CSprRes;
  spr->m_pal[5] = 0x8111;
  spr->m_sprites[CSprRes::kPalette].push_back(Solid(8, 8, 5));
  SprImage rgba;
  rgba.width = rgba.height = 4;
  rgba.rgba.assign(16, 0xFFFF0000u);
  spr->m_sprites[CSprRes::kRgba].push_back(rgba);
  const SprImage* old = spr->GetImage(CSprRes::kPalette, 0);
  EXPECT_EQ(Draw(*old, spr->m_pal), 0x8111u);
  SpriteUV uv;
  const size_t rgbaBefore = GetRgbaSpriteTextureCount();
  ASSERT_NE(GetRgbaSpriteTexture(spr->GetImage(CSprRes::kRgba, 0), &uv), nullptr);
  EXPECT_EQ(GetRgbaSpriteTextureCount(), rgbaBefore + 1);

  const uintptr_t oldImage = reinterpret_cast<uintptr_t>(old);
  const uint32_t* oldPalette = spr->m_pal;
  spr->~CSprRes();
  for (const auto& page : Cache().GetPages(0))
    for (const SpriteCacheCell& cell : page->cells) {
      EXPECT_NE(reinterpret_cast<uintptr_t>(cell.image), oldImage);
      EXPECT_NE(cell.palette, oldPalette);
    }
  EXPECT_EQ(GetRgbaSpriteTextureCount(), rgbaBefore);

  // A new sprite in the same place, with another picture and palette.
  spr = new (storage) CSprRes;
  spr->m_pal[7] = 0x8333;
  spr->m_sprites[CSprRes::kPalette].push_back(Solid(8, 8, 7));
  EXPECT_EQ(Draw(*spr->GetImage(CSprRes::kPalette, 0), spr->m_pal), 0x8333u);
  spr->~CSprRes();
}

}  // namespace

TEST_F(SpriteCacheTest, RgbaTexturesShowTheImagesPictureNotAnotherAtItsAddress) {
  auto rgba = [](SprImage& img, uint32_t colour) {
    img.width = img.height = 4;
    img.rgba.assign(16, colour);
  };
  auto texel = [](SprImage& img) {
    SpriteUV uv;
    CTexture* t = GetRgbaSpriteTexture(&img, &uv);
    return t ? t->GetTexel(1, 1) : 0u;
  };
  SprImage img;
  rgba(img, 0xFFFF0000u);
  const uint32_t red = texel(img);
  // The same image with other pixels in the same buffer: an unloaded image's place taken by a new one.
  rgba(img, 0xFF0000FFu);
  const uint32_t blue = texel(img);
  EXPECT_NE(blue, red);
  std::unique_ptr<CTexture> fresh(CreateTextureFromPixels(4, 4, img.rgba.data(), plat::kTexel8888, false));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(blue, fresh->GetTexel(1, 1));
  // A new image object at the very same address.
  img.~SprImage();
  new (&img) SprImage;
  rgba(img, 0xFFFF0000u);
  EXPECT_EQ(texel(img), red);

  // Entries idle for the page idle time go.
  const size_t before = GetRgbaSpriteTextureCount();
  EXPECT_GE(before, 1u);
  clock.Advance(CSpriteCache::kPageIdleMs + 1);
  g_renderer->PurgeSpriteCache();
  EXPECT_EQ(GetRgbaSpriteTextureCount(), 0u);
}
