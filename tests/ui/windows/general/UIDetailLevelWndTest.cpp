// The detail-level window through the window manager: the sliders step within their range, Cancel
// discards the pending values, OK applies them, and the applied values are saved and read back.
#include "../../UIRenderFixture.h"
#include "../DialogWndFixture.h"
#include "app/ClientInfo.h"
#include "app/RegistrySettings.h"
#include "gfx/Texture.h"
#include "platform/Settings.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/windows/general/UIDetailLevelWnd.h"

#include <tuple>
#include <utility>

namespace {

using D = UIDetailLevelWnd;

class UIDetailLevelWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    Picture("checkbox_1.bmp", 10, 10, 0x00C0C0);
    Picture("checkbox_0.bmp", 10, 10, 0x006060);
    m_saved = g_registry;
    m_savedDivisor = g_textureDetailDivisor;
    m_savedHalves = {g_spriteHalfWidth, g_spriteHalfHeight};
    // The game started at the full texture resolution.
    g_registry.spriteMode = 2, g_registry.textureMode = 2, g_registry.trilinearFilter = 0;
    g_registry.textureDivisor = 1, g_textureDetailDivisor = 1;
  }
  void TearDown() override {
    g_registry = m_saved;
    g_textureDetailDivisor = m_savedDivisor;
    // OK halves the sprites loaded after it: the tests after these load them whole again.
    std::tie(g_spriteHalfWidth, g_spriteHalfHeight) = m_savedHalves;
    DialogWndTest::TearDown();
  }
  D* Detail() { return Open<D>(WID_DETAIL_LEVEL); }
  // A click on the left arrow of a slider.
  void ClickLeftArrow(UIScrollBar* slider) {
    int x = 2, y = slider->GetHeight() / 2;
    slider->GetAbsPos(x, y);
    Click(x, y);
  }
  // A click on the right arrow of a slider.
  void ClickRightArrow(UIScrollBar* slider) {
    int x = slider->GetWidth() - 3, y = slider->GetHeight() / 2;
    slider->GetAbsPos(x, y);
    Click(x, y);
  }

 private:
  RegistrySettings m_saved;
  int m_savedDivisor = 1;
  std::pair<int, int> m_savedHalves;
};

TEST_F(UIDetailLevelWndTest, TheSlidersStepWithinTheirRangeAndCancelDiscardsThem) {
  D* w = Detail();
  EXPECT_EQ(w->GetSpriteSlider()->GetPos(), 2);
  for (int expected : {1, 0, 0}) {
    ClickLeftArrow(w->GetSpriteSlider());
    EXPECT_EQ(w->GetSpriteMode(), expected);
    EXPECT_EQ(w->GetSpriteSlider()->GetPos(), expected);
  }
  EXPECT_EQ(w->SendMsg(w->GetTextureSlider(), UM_HSCROLL, 5, 0, 0, 0), 0) << "already at the top";
  EXPECT_EQ(w->SendMsg(w->GetTextureSlider(), UM_HSCROLL_PAGELEFT, 0, 0, 0, 0), -1);
  Press(w, ID_CANCEL);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DETAIL_LEVEL), nullptr);
  EXPECT_EQ(g_registry.spriteMode, 2u);
  EXPECT_EQ(g_registry.textureMode, 2u);
  // Values out of range are read clamped.
  g_registry.spriteMode = 9;
  g_windowMgr.ProcessInput();
  EXPECT_EQ(Detail()->GetSpriteMode(), 2);
}

TEST_F(UIDetailLevelWndTest, OkAppliesTheValuesWhichAreSavedAndReadBack) {
  D* w = Detail();
  ClickLeftArrow(w->GetTextureSlider());
  ClickLeftArrow(w->GetSpriteSlider());
  ClickLeftArrow(w->GetSpriteSlider());
  int x = 3, y = 3;
  w->GetTrilinearBox()->GetAbsPos(x, y);
  Click(x, y);
  EXPECT_EQ(w->GetTrilinear(), 1);
  EXPECT_EQ(g_registry.trilinearFilter, 0u) << "pending until OK";
  Key(plat::VK_RETURN);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_DETAIL_LEVEL), nullptr);
  EXPECT_EQ(g_registry.spriteMode, 0u);
  EXPECT_EQ(g_registry.textureMode, 1u);
  EXPECT_EQ(g_registry.trilinearFilter, 1u);
  g_session.SaveOptions();
  uint32_t sprite = 9, texture = 9, trilinear = 9;
  ASSERT_TRUE(plat::Settings().QueryDword(GetProductKey(), "SPRITEMODE", sprite));
  plat::Settings().QueryDword(GetProductKey(), "TEXTUREMODE", texture);
  plat::Settings().QueryDword(GetProductKey(), "TRILINEARFILTER", trilinear);
  EXPECT_EQ(sprite, 0u);
  EXPECT_EQ(texture, 1u);
  EXPECT_EQ(trilinear, 1u);
  g_registry.spriteMode = 2, g_registry.textureMode = 2, g_registry.trilinearFilter = 0;
  LoadRegistrySettings();
  EXPECT_EQ(g_registry.spriteMode, 0u);
  EXPECT_EQ(g_registry.textureMode, 1u);
  EXPECT_EQ(g_registry.trilinearFilter, 1u);
  g_windowMgr.ProcessInput();
  D* again = Detail();
  EXPECT_EQ(again->GetTextureSlider()->GetPos(), 1);
  EXPECT_EQ(again->GetTrilinearBox()->GetState(), 1);
}

TEST_F(UIDetailLevelWndTest, OkRebuildsTheTexturesAtTheChosenResolution) {
  Picture("ground_probe.bmp", 64, 32, 0x607080);
  Picture("ground_fresh.bmp", 64, 32, 0x708090);
  CTexture* texture = g_textureMgr.GetTexture("ground_probe.bmp", false);
  ASSERT_EQ(texture->GetImageWidth(), 64);
  // Each step down halves the textures again; the way back up restores them.
  const struct {
    int steps;  // left arrow clicks (negative: right arrow)
    int width, height;
  } changes[] = {{1, 32, 16}, {1, 16, 8}, {-2, 64, 32}};
  for (const auto& change : changes) {
    D* w = Detail();
    for (int i = 0; i < change.steps; ++i) ClickLeftArrow(w->GetTextureSlider());
    for (int i = 0; i > change.steps; --i) ClickRightArrow(w->GetTextureSlider());
    Press(w, ID_OK);
    EXPECT_EQ(texture->GetImageWidth(), change.width) << "texture mode " << g_registry.textureMode;
    EXPECT_EQ(texture->GetImageHeight(), change.height) << "texture mode " << g_registry.textureMode;
    // A texture made afterwards takes the same size.
    CTexture* fresh = g_textureMgr.GetTexture("ground_fresh.bmp", false);
    EXPECT_EQ(fresh->GetImageWidth(), change.width);
    g_textureMgr.ReleaseTexture(fresh);
    g_windowMgr.ProcessInput();
  }
  g_textureMgr.ReleaseTexture(texture);
}

TEST_F(UIDetailLevelWndTest, ARebuiltTextureKeepsItsColourKey) {
  struct Device {  // textures keep texels only with a device
    Device() { frame.Open(640, 480); }
    ~Device() { frame.Close(); }
    HeadlessFrame frame;
  } device;
  // A glyph on black, which a keyed texture makes clear, as the skill unit pictures are drawn: the left half
  // is the background.
  std::vector<uint32_t> glyph(32 * 16, 0x000000);
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) glyph[size_t(y) * 32 + x] = 0x30A050;
  for (const char* name : {"keyed_glyph.bmp", "keyed_fresh.bmp", "plain_glyph.bmp"})
    m_dir.Write(std::string("data/texture/") + name, imgtest::Bmp24(32, 16, glyph));
  CTexture* keyed = g_textureMgr.GetTexture("keyed_glyph.bmp", true);
  CTexture* plain = g_textureMgr.GetTexture("plain_glyph.bmp", false);
  ASSERT_NE(keyed->GetTexel(0, 0), plain->GetTexel(0, 0)) << "the key makes the left half clear";
  for (int steps : {1, -1}) {
    D* w = Detail();
    if (steps > 0) ClickLeftArrow(w->GetTextureSlider());
    if (steps < 0) ClickRightArrow(w->GetTextureSlider());
    Press(w, ID_OK);
    CTexture* fresh = g_textureMgr.GetTexture("keyed_fresh.bmp", true);
    EXPECT_TRUE(keyed->GetKeyFlag());
    for (int x : {0, keyed->GetImageWidth() - 1})
      EXPECT_EQ(keyed->GetTexel(x, 0), fresh->GetTexel(x, 0))
          << "texture mode " << g_registry.textureMode << ", x " << x;
    g_textureMgr.ReleaseTexture(fresh);
    g_windowMgr.ProcessInput();
  }
  g_textureMgr.ReleaseTexture(keyed);
  g_textureMgr.ReleaseTexture(plain);
}

}  // namespace
