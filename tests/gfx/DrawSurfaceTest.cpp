// Window surfaces: fills, keyed copies, texture blits, tiles, and 2D drawing over the 3D frame.
#include "GfxFixture.h"
#include "app/ModeDraw.h"
#include "gfx/DrawSurface.h"

#include <algorithm>
#include <memory>

namespace {

using Surfaces = GfxTest;

TEST_F(Surfaces, FillPutPixelsAndBltFromClip) {
  CDibSurface s(8, 8);
  s.Fill(nullptr, 0x00FF0000);  // COLORREF blue
  EXPECT_EQ(s.GetPixel(0, 0), 0x000000FFu);
  const uint32_t src[4] = {0xFFFF00FF, 0xFF112233, 0xFFFF00FF, 0xFF445566};
  s.PutPixels(6, 6, 2, 2, src, true);
  EXPECT_EQ(s.GetPixel(6, 6), 0x000000FFu);
  EXPECT_EQ(s.GetPixel(7, 6), 0xFF112233u);
  s.PutPixels(-1, -1, 2, 2, src, false);  // clipped, key copied
  EXPECT_EQ(s.GetPixel(0, 0), 0xFF445566u);
  CDibSurface child(4, 4);
  child.Fill(nullptr, 0x0000FF00);
  CDibSurface before(1, 1);
  s.BltFrom(-1, 0, 4, 4, &child);
  EXPECT_EQ(s.GetPixel(1, 1), 0x000000FFu);
  s.BltFrom(6, 0, 4, 4, &child);  // cut at the right edge
  EXPECT_EQ(s.GetPixel(7, 3), 0x0000FF00u);
  EXPECT_EQ(s.GetPixel(7, 4), 0x000000FFu);
}

TEST_F(Surfaces, FillsWriteOnlyInsideTheSurface) {
  // Rectangles partly or wholly outside, or inverted, write nothing past
  // the surface; whatever lies inside is filled.
  const struct {
    SurfaceRect rect;
    int inside;  // pixels of the 8 x 8 surface filled
  } cases[] = {
      {{6, 6, 20, 20}, 4},    {{-5, -5, 2, 1}, 2}, {{10, 0, 12, 8}, 0}, {{0, 10, 8, 12}, 0},
      {{-9, 0, -2, 8}, 0},    {{7, 0, 3, 8}, 0},   {{0, 7, 8, 3}, 0},   {{12, 12, -4, -4}, 0},
      {{-4, -4, 12, 12}, 64}, {{3, 3, 3, 9}, 0},
  };
  for (const auto& c : cases) {
    CDibSurface s(8, 8);
    s.Fill(nullptr, 0);
    s.Fill(&c.rect, 0x00FFFFFF);
    int filled = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) filled += s.GetPixel(x, y) == 0x00FFFFFFu;
    EXPECT_EQ(filled, c.inside) << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                << c.rect.bottom;
  }
}

TEST_F(Surfaces, LongFillsSetExactlyTheirPixels) {
  // Runs longer than a row and rows of odd widths: every pixel of the rectangle, none beside it.
  const SurfaceRect cases[] = {{0, 0, 301, 7}, {0, 2, 301, 5}, {1, 1, 300, 6},
                               {0, 3, 300, 4}, {17, 0, 18, 7}, {100, 6, 301, 7}};
  for (const SurfaceRect& r : cases) {
    CDibSurface s(301, 7);
    s.Fill(nullptr, 0x00102030);
    s.Fill(&r, 0x00FFFFFF);
    int wrong = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 301; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        wrong += s.GetPixel(x, y) != (inside ? 0x00FFFFFFu : 0x00302010u);
      }
    EXPECT_EQ(wrong, 0) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(Surfaces, BltTextureRepeatsAndMirrors) {
  const uint32_t px[2] = {0xFFFF0000, 0x00000000};  // opaque red, clear
  std::unique_ptr<CTexture> t(CreateTextureFromPixels(2, 1, px, 0, false));
  CDibSurface s(8, 8);
  s.Fill(nullptr, 0);
  s.BltTexture(0, 0, t.get(), 0, 0, 2, 1, false, 2, 2);
  EXPECT_EQ(s.GetPixel(1, 1), 0xFFF80000u);
  EXPECT_EQ(s.GetPixel(2, 0), 0u);
  s.BltTexture(4, 4, t.get(), 0, 0, 2, 1, true, 1, 1);
  EXPECT_EQ(s.GetPixel(5, 4), 0xFFF80000u);
  EXPECT_EQ(s.GetPixel(4, 4), 0u);
  s.BltTexture(6, 6, t.get(), -5, 40, 4, 4, false, 1, 1);  // outside the texture: nothing
}

TEST_F(Surfaces, TilesAndDrawOverThe3dFrame) {
  CDibSurface big(300, 200);
  big.Fill(nullptr, 0x000000FF);
  big.Draw(0, 0, 300, 200, 0xFFFFFFFF);
  ASSERT_EQ(big.GetTileCount(), 2u);
  EXPECT_EQ(big.GetTile(0)->GetImageWidth(), 256);
  EXPECT_EQ(big.GetTile(1)->GetImageWidth(), 44);
  EXPECT_EQ(big.GetPixel(0, 0) >> 24, 0xFFu);  // alpha set by the upload
  g_renderer->ClearRenderLists();

  std::unique_ptr<CDrawSurface> win(CreateDibSurface(32, 16));
  SurfaceRect r{0, 0, 16, 16};
  win->Fill(&r, 0x000000FF);  // left half red, right half stays the key
  g_renderer->m_clearColor = 0xFF0000FF;
  g_renderer->Clear();
  g_renderer->AddPrimitive(Quad(0, 0, 64, 48, 0xFF00FF00, 0.5f), 0);  // the 3D frame
  win->Draw(8, 8, 32, 16, 0xFFFFFFFF);
  DrawColorBox(40, 30, 10, 10, 0x80000000);
  DrawColorBox(0, 40, 10, 8, 0x00FFFFFF);  // alpha 0: nothing queued
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(12, 12), 0xFF0000u);
  EXPECT_EQ(Pixel(30, 12), 0x00FF00u);  // key shows the 3D frame
  EXPECT_TRUE(ColorNear(Pixel(45, 35), 0x007F00));
  EXPECT_EQ(Pixel(5, 44), 0x00FF00u);
}

// A resized surface draws its new pixels at its new size, whether its tiles are kept (same grid) or
// re-made (a grid of another size), and a tile kept at its texture size keeps its texture.
TEST_F(Surfaces, ResizedSurfacesDrawTheirNewPixels) {
  CDibSurface s(20, 10);
  s.Fill(nullptr, 0x000000FF);
  s.Draw(0, 0, 20, 10, 0xFFFFFFFF);
  const CTexture* tile = s.GetTile(0);
  g_renderer->ClearRenderLists();
  const struct {
    int w, h;
    uint32_t colorRef, rgb;
  } sizes[] = {
      {24, 12, 0x0000FF00, 0x00FF00}, {300, 20, 0x00FF0000, 0x0000FF}, {12, 6, 0x000000FF, 0xFF0000}};
  for (const auto& c : sizes) {
    s.Resize(c.w, c.h);
    ASSERT_EQ(s.GetWidth(), c.w);
    EXPECT_EQ(s.GetPixel(c.w - 1, c.h - 1), 0u);
    s.Fill(nullptr, c.colorRef);
    g_renderer->m_clearColor = 0xFF000000;
    g_renderer->Clear();
    s.Draw(0, 0, c.w, c.h, 0xFFFFFFFF);
    g_renderer->DrawScene();
    const int right = std::min(c.w, kWidth - 2);
    EXPECT_EQ(Pixel(right - 1, c.h - 1), c.rgb) << c.w;
    if (c.w + 1 < kWidth) {
      EXPECT_EQ(Pixel(c.w + 1, 1), 0u) << c.w;  // nothing beyond the new width
    }
    EXPECT_EQ(Pixel(1, c.h + 1), 0u) << c.w;
    EXPECT_EQ(s.GetTile(0)->GetImageWidth(), std::min(c.w, 256)) << c.w;
    if (c.w == 24) {
      EXPECT_EQ(s.GetTile(0), tile);  // the same texture, cleared and refilled
    }
  }
  s.Resize(0, 5);  // refused sizes leave an empty surface that draws nothing
  EXPECT_EQ(s.GetPixels(), nullptr);
  s.Draw(0, 0, 10, 10, 0xFFFFFFFF);
}

// A surface drawn again sends its tiles only the pixels that changed since the last draw: every change
// reaches the screen and the tiles' texels, whichever tile it falls in, and a tile keeps its image size.
TEST_F(Surfaces, RedrawnSurfacesShowEveryChangedPixel) {
  CDibSurface big(300, 40);
  big.Fill(nullptr, 0x000000FF);
  big.Draw(0, 0, 300, 40, 0xFFFFFFFF);
  g_renderer->ClearRenderLists();
  const uint32_t red = 0x7C00, blue = 0x001F, white = 0x7FFF;  // 1555 texels, the alpha bit apart
  const struct {
    SurfaceRect rect;
    uint32_t colorRef;
  } steps[] = {
      {{3, 5, 4, 6}, 0x0000FF00},        // one pixel of the first tile
      {{250, 0, 262, 40}, 0x00FF0000},   // across the two tiles
      {{299, 39, 300, 40}, 0x00FFFFFF},  // the last pixel
      {{3, 5, 4, 6}, 0x000000FF},        // back to what it was before
  };
  for (const auto& step : steps) {
    big.Fill(&step.rect, step.colorRef);
    big.Draw(0, 0, 300, 40, 0xFFFFFFFF);
    g_renderer->ClearRenderLists();
  }
  const struct {
    int x, y;
    uint32_t texel;
  } expected[] = {{3, 5, red},     {2, 5, red},     {249, 0, red}, {250, 0, blue}, {255, 39, blue},
                  {256, 20, blue}, {261, 39, blue}, {262, 0, red}, {298, 39, red}, {299, 39, white}};
  for (const auto& e : expected) {
    const CTexture* tile = big.GetTile(e.x < 256 ? 0 : 1);
    EXPECT_EQ(tile->GetTexel(e.x % 256, e.y) & 0x7FFF, e.texel) << e.x << "," << e.y;
  }
  EXPECT_EQ(big.GetTile(0)->GetImageWidth(), 256);
  EXPECT_EQ(big.GetTile(1)->GetImageWidth(), 44);
  EXPECT_EQ(big.GetTile(1)->GetImageHeight(), 40);

  // And on the screen: a small change on a drawn window shows, the rest stays.
  CDibSurface win(32, 16);
  win.Fill(nullptr, 0x000000FF);
  win.Draw(0, 0, 32, 16, 0xFFFFFFFF);
  g_renderer->ClearRenderLists();
  SurfaceRect r{20, 10, 22, 12};
  win.Fill(&r, 0x0000FF00);
  g_renderer->m_clearColor = 0xFF000000;
  g_renderer->Clear();
  win.Draw(0, 0, 32, 16, 0xFFFFFFFF);
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(21, 11), 0x00FF00u);
  EXPECT_EQ(Pixel(19, 11), 0xFF0000u);
  EXPECT_EQ(Pixel(31, 15), 0xFF0000u);
}

TEST_F(Surfaces, DrawImageRotatesAboutItsCentre) {
  g_renderer->ClearEx(true);
  DrawImage({10, 20, 30, 24}, 90, 0.999999f, 0xFFFFFFFF, nullptr, 0, 0, 1, 1);
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(20, 14), 0xFFFFFFu);  // turned upright
  EXPECT_EQ(Pixel(12, 22), 0u);
}

TEST_F(Surfaces, FadeInDarkensForAQuarterSecond) {
  CModeFade fade;
  fade.RequestFadeIn();
  g_renderer->m_clearColor = 0xFFFFFFFF;
  g_renderer->Clear();
  EXPECT_TRUE(fade.DrawFade());
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(5, 5), 0u);  // alpha 255 at the start
  clock.Advance(200);
  g_renderer->Clear();
  EXPECT_FALSE(fade.DrawFade());
  g_renderer->DrawScene();
  EXPECT_TRUE(ColorNear(Pixel(5, 5), 0xC8C8C8, 3));  // alpha 55
  clock.Advance(60);
  g_renderer->Clear();
  fade.DrawFade();
  g_renderer->DrawScene();
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu);
}

TEST_F(Surfaces, FadeOutEndsWithTheSavedFrame) {
  CModeFade fade;
  g_renderer->m_clearColor = 0xFF00FF00;
  g_renderer->Clear();
  const uint32_t start = clock.NowMs();
  fade.FadeOut();
  EXPECT_GE(clock.NowMs() - start, 255u);
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
}

}  // namespace
