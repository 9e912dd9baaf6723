// Font manager: fonts made once per kind, size, charset and weight; faces by name and charset.
#include "TextTestSupport.h"
#include "gfx/FontMgr.h"
#include "platform/Font.h"

namespace {

class FontMgrTest : public TextTest {};

TEST_F(FontMgrTest, FontsAreMadeOncePerFourValues) {
  plat::Font* a = g_fontMgr.GetFont(7, 12, 0, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(g_fontMgr.GetFont(7, 12, 0, false), a);
  EXPECT_EQ(g_fontMgr.GetCount(), 1u);
  plat::Font* bold = g_fontMgr.GetFont(7, 12, 0, true);
  EXPECT_NE(bold, a);
  EXPECT_TRUE(bold->IsBold());
  EXPECT_NE(g_fontMgr.GetFont(7, 13, 0, false), a);
  EXPECT_NE(g_fontMgr.GetFont(8, 12, 0, false), a);
  EXPECT_EQ(g_fontMgr.GetCount(), 4u);
  EXPECT_EQ(a->GetCellHeight(), 12);
  // Bold is wider.
  const char32_t text[] = U"Mmmm";
  EXPECT_GT(bold->Measure(text, 4).width, a->Measure(text, 4).width);
}

TEST_F(FontMgrTest, FacesStandInForTheOriginalNames) {
  struct Case {
    int kind, charset;
    const char* family;
  } cases[] = {
      {0, 129, "NanumGothic"},      {1, 0, "Liberation Sans"},
      {2, 128, "Noto Sans CJK JP"}, {3, 134, "Noto Sans CJK SC"},
      {4, 136, "Noto Sans CJK TC"}, {5, 222, "Garuda"},
      {7, 0, "DejaVu Sans"},        {9, 204, "Liberation Sans"},
      {1, 129, "NanumGothic"},  // Arial has no Hangul
      {15, 0, "DejaVu Sans"},   // an undefined kind: the charset's face
  };
  for (const Case& c : cases) {
    plat::Font* f = g_fontMgr.GetFont(c.kind, 12, c.charset, false);
    ASSERT_NE(f, nullptr) << c.kind;
    EXPECT_EQ(f->GetFamily().rfind(c.family, 0), 0u) << c.kind << ": " << f->GetFamily();
  }
}

TEST_F(FontMgrTest, HeightZeroTakesTheDefaultSize) {
  plat::Font* f = g_fontMgr.GetFont(7, 0, 0, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetCellHeight(), kDefaultFontHeight);
  EXPECT_EQ(g_fontMgr.GetFont(7, 0, 0, false), f);
}

TEST_F(FontMgrTest, EmbeddedKindsWithoutTheirFileStillDraw) {
  plat::Font* f = g_fontMgr.GetFont(20, 12, 129, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetFamily(), "NanumGothic");
  // The size of the request does not change an embedded face.
  EXPECT_EQ(g_fontMgr.GetFont(20, 30, 129, false)->GetCellHeight(), f->GetCellHeight());
}

}  // namespace
