// Sprite drawing read back by pixels: clip order, mirroring, shadows, tint, flash and the screen box.
#include "../gfx/GfxFixture.h"
#include "SpriteWriter.h"
#include "res/Res.h"
#include "support/TempDir.h"
#include "world/Npc.h"
#include "world/RenderObject.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"

#include <gtest/gtest.h>

namespace sw = spritewriter;

namespace {

constexpr uint8_t kRed = 1, kGreen = 2, kBlue = 3, kGrey = 4;

sw::PalImage Solid(int16_t w, int16_t h, uint8_t index) {
  return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, index)};
}

sw::Clip ClipOf(int index, int w, int h, int mirror = 0) {
  sw::Clip c;
  c.index = index;
  c.width = w;
  c.height = h;
  c.mirror = mirror;
  return c;
}

// A render object that records the screen box drawing hands over.
class BoxedObject : public CRenderObject {
 public:
  void UpdatePickBox(const ScreenBox& box, float x, float y) override {
    m_box = box;
    ++m_boxes;
    SetScreenPos(x, y);
  }
  ScreenBox m_box;
  int m_boxes = 0;
};

class SpriteDrawTest : public GfxTest {
 protected:
  static constexpr float kDepth = 300.0f;

  void SetUp() override {
    GfxTest::SetUp();
    g_renderer->SetSize(kWidth, kHeight);
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_sprite.palette[0] = 0xFF00FF;
    m_sprite.palette[kRed] = 0xFF0000;
    m_sprite.palette[kGreen] = 0x00FF00;
    m_sprite.palette[kBlue] = 0x0000FF;
    m_sprite.palette[kGrey] = 0x202020;
    // 0: big red, 1: small green, 2: left half red / right half blue.
    m_sprite.palImages = {Solid(12, 12, kRed), Solid(4, 4, kGreen), Solid(8, 4, kRed)};
    for (int row = 0; row < 4; ++row)
      for (int col = 4; col < 8; ++col)
        m_sprite.palImages[2].pixels[static_cast<size_t>(row * 8 + col)] = kBlue;
    sw::Sprite shadow = m_sprite;
    shadow.palImages = {Solid(16, 8, kGrey)};
    m_dir.Write("data/sprite/shadow.spr", sw::WriteSpr(shadow));
    m_dir.Write("data/sprite/shadow.act", ActOf({ClipOf(0, 16, 8)}));
    // The anchor at a usual camera distance.
    m_view.MakeIdentity();
    m_view.m43 = kDepth;
  }
  void TearDown() override {
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    GfxTest::TearDown();
  }
  static std::string ActOf(const std::vector<sw::Clip>& clips) {
    sw::Act act;
    sw::Motion motion;
    motion.clips = clips;
    act.actions.push_back({{motion}, 4.0f});
    return sw::WriteAct(act);
  }
  // Writes "test/<name>" with these clips and points the object at it.
  void Use(CRenderObject& object, const std::string& name, const std::vector<sw::Clip>& clips) {
    object.m_zoom = OnePixelZoom();
    m_dir.Write("data/sprite/test/" + name + ".spr", sw::WriteSpr(m_sprite));
    m_dir.Write("data/sprite/test/" + name + ".act", ActOf(clips));
    object.SetSpr(("test\\" + name + ".spr").c_str());
    object.SetAct(("test\\" + name + ".act").c_str());
    ASSERT_NE(object.GetSpr(), nullptr);
    ASSERT_NE(object.GetAct(), nullptr);
  }
  void Draw(CRenderObject& object) {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    object.Render(m_view);
    ASSERT_TRUE(g_renderer->DrawScene());
  }
  // The zoom that draws one screen pixel per sprite pixel at kDepth.
  static float OnePixelZoom() { return 7.0f * kDepth / g_renderer->m_focalX; }
  uint32_t At(int dx, int dy) { return Pixel(g_renderer->m_centerX + dx, g_renderer->m_centerY + dy); }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  sw::Sprite m_sprite;
  C3dMatrix m_view{};
};

TEST_F(SpriteDrawTest, LaterClipsDrawOverEarlierOnes) {
  CRenderObject object;
  Use(object, "order", {ClipOf(0, 12, 12), ClipOf(1, 4, 4)});
  Draw(object);
  EXPECT_TRUE(ColorNear(At(0, 0), 0x00FF00, 8));
  EXPECT_TRUE(ColorNear(At(-4, -4), 0xFF0000, 8));
  EXPECT_TRUE(ColorNear(At(-9, 0), 0x000000, 8));  // outside the big clip

  CRenderObject reversed;
  Use(reversed, "reversed", {ClipOf(1, 4, 4), ClipOf(0, 12, 12)});
  Draw(reversed);
  EXPECT_TRUE(ColorNear(At(0, 0), 0xFF0000, 8));
}

TEST_F(SpriteDrawTest, MirroredClipsSwapTheirHalves) {
  CRenderObject plain, mirrored;
  Use(plain, "plain", {ClipOf(2, 8, 4)});
  Use(mirrored, "mirrored", {ClipOf(2, 8, 4, 1)});
  // Filtered texels near the seam: a loose tolerance.
  Draw(plain);
  EXPECT_TRUE(ColorNear(At(-3, 0), 0xFF0000, 0x30));
  EXPECT_TRUE(ColorNear(At(2, 0), 0x0000FF, 0x30));
  Draw(mirrored);
  EXPECT_TRUE(ColorNear(At(-3, 0), 0x0000FF, 0x30));
  EXPECT_TRUE(ColorNear(At(2, 0), 0xFF0000, 0x30));
}

TEST_F(SpriteDrawTest, ShadowLiesUnderTheBodyAndHidesAtZeroScale) {
  BoxedObject object;
  Use(object, "shadowed", {ClipOf(1, 4, 4)});
  object.m_isShadowOn = 1;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(0, 0), 0x00FF00, 8));   // the body over the shadow
  EXPECT_TRUE(ColorNear(At(-6, 0), 0x202020, 8));  // the shadow around it
  object.m_shadowZoom = 0;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(-6, 0), 0x000000, 8));
  object.m_shadowZoom = 1;
  object.m_isShadowOn = 0;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(-6, 0), 0x000000, 8));
}

TEST_F(SpriteDrawTest, AShadowTheResourceManagerFreedIsReadAgainWithinTheSameFrame) {
  BoxedObject object;
  Use(object, "shadowed", {ClipOf(1, 4, 4)});
  object.m_isShadowOn = 1;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(-6, 0), 0x202020, 8));
  EXPECT_TRUE(ColorNear(At(-12, 0), 0x000000, 8));  // 16 pixels wide about the feet
  // Freed (the object's own pictures are held) and written wider before a draw of the same frame number.
  sw::Sprite wide = m_sprite;
  wide.palImages = {Solid(32, 8, kGrey)};
  m_dir.Write("data/sprite/shadow.spr", sw::WriteSpr(wide));
  m_dir.Write("data/sprite/shadow.act", ActOf({ClipOf(0, 32, 8)}));
  CResMgr::GetInstance().UnloadUnlocked();
  --g_renderer->m_frameCounter;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(-12, 0), 0x202020, 8));
  EXPECT_TRUE(ColorNear(At(0, 0), 0x00FF00, 8));
}

TEST_F(SpriteDrawTest, TintFlashAndInvisibility) {
  CRenderObject object;
  Use(object, "tint", {ClipOf(0, 12, 12)});
  object.SetArgb(255, 0, 255, 0);  // keeps only green
  Draw(object);
  EXPECT_TRUE(ColorNear(At(0, 0), 0x000000, 8));  // a red clip times a green tint
  object.SetArgb(255, 255, 255, 255);
  object.m_isFlashing = 1;
  object.m_flashColor = 0xff00ff00u;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(0, 0), 0xFF0000, 8));  // any flash shows opaque red
  object.m_isVisible = 0;
  Draw(object);
  EXPECT_TRUE(ColorNear(At(0, 0), 0x000000, 8));
}

TEST_F(SpriteDrawTest, AStarvedPetIsDrawnPalerAndKeepsItsOwnTint) {
  CNpc pet;
  pet.m_job = 1011;
  pet.m_kindValue = 100;
  Use(pet, "pet", {ClipOf(0, 12, 12)});
  Draw(pet);
  EXPECT_TRUE(ColorNear(At(0, 0), 0xFF0000, 8));
  pet.m_hungerLook = 100;  // what the starving notice gives
  Draw(pet);
  EXPECT_TRUE(ColorNear(At(0, 0), 0x9B0000, 8));
  EXPECT_EQ(pet.m_color, 0xffffffffu);  // the look is drawn, not stored in the tint
  pet.m_hungerLook = 1000;              // beyond full: black, never wrapped
  Draw(pet);
  EXPECT_TRUE(ColorNear(At(0, 0), 0x000000, 8));
}

TEST_F(SpriteDrawTest, ScreenBoxCoversDrawnClipsAndEmptyFramesOnlySetThePosition) {
  BoxedObject object;
  object.m_trackScreenBox = 1;
  Use(object, "boxed", {ClipOf(0, 12, 12)});
  Draw(object);
  ASSERT_EQ(object.m_boxes, 1);
  const float cx = static_cast<float>(g_renderer->m_centerX), cy = static_cast<float>(g_renderer->m_centerY);
  EXPECT_NEAR(object.m_box.minX, cx - 6, 1.0f);
  EXPECT_NEAR(object.m_box.maxX, cx + 7, 1.0f);
  EXPECT_NEAR(object.m_box.minY, cy - 6, 1.0f);

  BoxedObject empty;
  Use(empty, "empty", {ClipOf(-1, 0, 0)});
  Draw(empty);
  EXPECT_EQ(empty.m_boxes, 0);
  EXPECT_EQ(empty.m_screenX, g_renderer->m_centerX);
  EXPECT_EQ(empty.m_screenY, g_renderer->m_centerY);
  EXPECT_TRUE(empty.m_isDrawn);
}

TEST(SpriteQuadTest, ScreenBoxExtendsOverMirroredQuads) {
  ScreenBox box;
  box.Reset(640, 480, 0.1f);
  SpriteQuad q;
  q.top = 10, q.bottom = 20, q.left = 50, q.right = 30;  // mirrored
  box.Extend(q);
  EXPECT_FLOAT_EQ(box.minX, 30);
  EXPECT_FLOAT_EQ(box.maxX, 50);
  EXPECT_FLOAT_EQ(box.minY, 10);
  EXPECT_FLOAT_EQ(box.maxY, 20);
}

}  // namespace
