// The flush batched across textures: order, blend states and texture changes survive one draw call per run.
#include "GfxFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"

#include <memory>
#include <vector>

namespace {

using RendererBatch = GfxTest;

std::unique_ptr<CTexture> Solid(uint32_t argb, int size = 8, int format = plat::kTexel8888) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size, argb);
  return std::unique_ptr<CTexture>(CreateTextureFromPixels(size, size, px.data(), format, false));
}

TEST_F(RendererBatch, SameStatesGoOutInOneCallWhateverTheTextures) {
  std::vector<std::unique_ptr<CTexture>> textures;
  for (uint32_t i = 0; i < 16; ++i) textures.push_back(Solid(0xFF000000u | (i * 16) << 16 | 0x40));
  textures[3]->PrepareForDraw();  // one texture already sent, the others sent as the flush binds them
  g_renderer->ClearEx(true);
  g_3dDevice.Gpu().ResetStats();
  for (int i = 0; i < 16; ++i) {
    RenderQuad* q = Quad(static_cast<float>(i * 4), 0, static_cast<float>(i * 4 + 4), 4, 0xFFFFFFFF);
    q->texture = textures[static_cast<size_t>(i)].get();
    g_renderer->AddPrimitive(q, kPrim2D | kPrimBlended);
  }
  g_renderer->DrawScene();
  EXPECT_EQ(g_3dDevice.Gpu().Stats().drawCalls, 1u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(Pixel(i * 4 + 2, 2), static_cast<uint32_t>(i * 16) << 16 | 0x40) << i;
}

TEST_F(RendererBatch, AlphaOrderHoldsAcrossTwoTexturesOfOneRun) {
  // Back to front in the depth-sorted list: red far, green near, red nearest;
  // each covers the one before at half alpha.
  auto red = Solid(0x80FF0000), green = Solid(0x8000FF00);
  g_renderer->m_clearColor = 0xFF000000;
  g_renderer->Clear();
  g_3dDevice.Gpu().ResetStats();
  const struct {
    CTexture* texture;
    float oow;
  } layers[] = {{green.get(), 0.2f}, {red.get(), 0.1f}, {red.get(), 0.3f}};
  for (const auto& l : layers) {
    RenderQuad* q = Quad(0, 0, 16, 16, 0xFFFFFFFF, 0.5f, l.oow);
    q->texture = l.texture;
    g_renderer->AddPrimitive(q, kPrimBlended);
  }
  g_renderer->DrawScene();
  EXPECT_EQ(g_3dDevice.Gpu().Stats().drawCalls, 1u);
  // red 0.5 over black, green 0.5 over that, red 0.5 over that.
  EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xA04000, 4));
}

TEST_F(RendererBatch, ABlendChangeBetweenQuadsOfOneTextureSplitsTheRun) {
  auto grey = Solid(0xFF808080);
  g_renderer->m_clearColor = 0xFF4080C0;
  g_renderer->Clear();
  g_3dDevice.Gpu().ResetStats();
  const struct {
    uint32_t src, dst;
    float left;
  } quads[] = {{plat::kBlendOne, plat::kBlendOne, 0},         // add
               {plat::kBlendZero, plat::kBlendSrcColor, 16},  // multiply
               {plat::kBlendOne, plat::kBlendOne, 32}};
  for (const auto& c : quads) {
    RenderQuad* q = Quad(c.left, 0, c.left + 16, 16, 0xFFFFFFFF);
    q->texture = grey.get();
    q->srcBlend = c.src;
    q->destBlend = c.dst;
    q->blendKind = 0;
    g_renderer->AddPrimitive(q, kPrimBlended | kPrimCustomBlend);
  }
  g_renderer->DrawScene();
  EXPECT_EQ(g_3dDevice.Gpu().Stats().drawCalls, 3u);
  EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xC0FFFF));
  EXPECT_TRUE(ColorNear(Pixel(24, 8), 0x204060));
  EXPECT_TRUE(ColorNear(Pixel(40, 8), 0xC0FFFF));
}

// Draws a quad of the texture id straight on the device, queued only.
void QueueQuad(unsigned id, float left) {
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  plat::GpuState s;
  s.zEnable = s.zWrite = 0;
  s.stage[1].colorOp = s.stage[1].alphaOp = plat::kTopDisable;
  gpu.SetState(s);
  gpu.SetTexture(0, id);
  gpu.SetTexture(1, 0);
  const float r = left + 16;
  const plat::GpuVertex quad[4] = {{left, 0, 0, 1, ~0u, ~0u, 0, 0, 0, 0},
                                   {r, 0, 0, 1, ~0u, ~0u, 1, 0, 0, 0},
                                   {left, 16, 0, 1, ~0u, ~0u, 0, 1, 0, 0},
                                   {r, 16, 0, 1, ~0u, ~0u, 1, 1, 0, 0}};
  gpu.Draw(plat::kPrimTriangleStrip, quad, 4, sizeof(plat::GpuVertex), nullptr, 0);
}

TEST_F(RendererBatch, ATextureChangedWhileQueuedShowsWhatItWasQueuedWith) {
  g_renderer->ClearEx(true);
  // Released and made again: the new texture takes the freed layer.
  auto first = Solid(0xFFFF0000);
  QueueQuad(first->PrepareForDraw(), 0);
  first.reset();
  auto second = Solid(0xFF00FF00);
  QueueQuad(second->PrepareForDraw(), 16);
  // Written after a queued draw read it.
  auto third = Solid(0xFF0000FF);
  QueueQuad(third->PrepareForDraw(), 32);
  std::vector<uint32_t> white(64, 0xFFFFFFFF);
  third->Update(0, 0, 8, 8, white.data(), false, 0);
  QueueQuad(third->PrepareForDraw(), 48);
  g_3dDevice.Gpu().FlushBatch();
  EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(24, 8), 0x00FF00u);
  EXPECT_EQ(Pixel(40, 8), 0x0000FFu);
  EXPECT_EQ(Pixel(56, 8), 0xFFFFFFu);
}

TEST_F(RendererBatch, TexturesKeepTheirTexelsWhenTheirArrayGrowsAndShrinks) {
  // Every format: the arrays double as textures join, copying the layers.
  for (int format : {plat::kTexel1555, plat::kTexel4444, plat::kTexel565Keyed, plat::kTexel8888}) {
    SCOPED_TRACE(format);
    const int before = plat::GpuTexture::ArrayCount();
    std::vector<std::unique_ptr<CTexture>> textures;
    for (uint32_t i = 0; i < 9; ++i) {
      textures.push_back(Solid(0xFF000000u | (i * 0x1C) << 8, 4, format));
      textures.back()->PrepareForDraw();
    }
    EXPECT_EQ(plat::GpuTexture::ArrayCount(), before + 1);
    for (size_t i = 0; i < textures.size(); ++i) {
      std::vector<uint32_t> texels;
      int w = 0, h = 0;
      ASSERT_TRUE(textures[i]->GetGpuTexture().ReadLevel(0, &texels, &w, &h));
      ASSERT_EQ(texels.size(), 16u);
      EXPECT_EQ(texels[5] >> 24, 0xFFu) << i;
      EXPECT_NEAR(static_cast<int>((texels[5] >> 8) & 255), static_cast<int>(i * 0x1C), 17) << i;
    }
    textures.clear();
    EXPECT_EQ(plat::GpuTexture::ArrayCount(), before);
  }
}

}  // namespace
