// Text drawing: charset tags, tagged runs measured and drawn in place, fonts chosen by service, bad input.
#include "TextTestSupport.h"
#include "gfx/FontMgr.h"
#include "gfx/TextDC.h"
#include "platform/CodePage.h"
#include "platform/Font.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBack = 0x00FF00FF;  // the colour key behind text, as Fill leaves it

class TextDCTest : public TextTest {};

TEST_F(TextDCTest, FindCharsetTagCases) {
  struct Case {
    int flag;
    const char* text;
    int n;
    int expected;
  } cases[] = {
      {1, "ab|81cd", 7, 2}, {1, "ab|8Fcd", 100, 2},  // n past the text: searched to the zero only
      {1, "ab|81", 5, 2},                            // a tag ending exactly at the limit
      {1, "ab|81", 4, 4},                            // cut by the limit: none
      {1, "ab|8g1", 6, 6},                           // non-hex digit: plain text
      {1, "|x|1F", 5, 2},   {1, "ab", 100, 100},    {0, "ab|81cd", 7, 7},  // flag off: no tags
      {1, "", 0, 0},
  };
  for (const Case& c : cases) {
    g_languageFlag = static_cast<uint8_t>(c.flag);
    EXPECT_EQ(FindCharsetTag(c.text, c.n), c.expected) << c.text << " n=" << c.n;
  }
}

TEST_F(TextDCTest, SetFontFollowsServiceAndLanguage) {
  struct Case {
    int languageType, serviceType, kind, size;
    int expKind, expSize, expCharset;
  } cases[] = {
      {0, 0, 0, 12, 0, 12, 129},  {1, 1, 0, 12, 1, 15, 0},     {1, 6, 0, 12, 8, 14, 0},
      {1, 14, 0, 12, 9, 15, 204}, {2, 3, 0, 12, 2, 12, 128},   {3, 4, 0, 12, 3, 12, 134},
      {4, 5, 0, 12, 4, 12, 136},  {5, 7, 0, 12, 5, 15, 222},   {6, 12, 0, 12, 7, 13, 0},
      {6, 9, 0, 12, 7, 15, 0},    {7, 15, 0, 12, 10, 15, 163}, {11, 16, 0, 12, 11, 15, 178},
      {9, 0, 0, 12, 0, 12, 129},  {1, 1, 5, 20, 5, 20, 222},   {0, 0, 24, 12, 24, 12, 129},
  };
  CDibSurface s(4, 4);
  for (const Case& c : cases) {
    g_languageType = c.languageType, g_serviceType = c.serviceType;
    CTextDC dc(&s);
    dc.SetFont(c.kind, c.size, false);
    EXPECT_EQ(dc.GetKind(), c.expKind) << c.languageType << "/" << c.serviceType;
    EXPECT_EQ(dc.GetSize(), c.expSize) << c.languageType << "/" << c.serviceType;
    EXPECT_EQ(dc.GetCharset(), c.expCharset) << c.languageType << "/" << c.serviceType;
  }
}

// Draws a text in kind 7 (the pinned DejaVu face) at size 14 onto a keyed surface.
struct Drawn {
  CDibSurface surface{160, 24};
  TextSize size;
};
void DrawText(Drawn* d, const char* text, int x = 2, uint32_t color = 0x00000000) {
  d->surface.Fill(nullptr, 0x00FF00FF);
  CTextDC dc(&d->surface);
  dc.SetFont(7, 14, false);
  dc.SetTextColor(color);
  dc.TextOutTagged(x, 2, text, static_cast<int>(std::strlen(text)));
  dc.GetTextExtent(text, static_cast<int>(std::strlen(text)), &d->size);
}

TEST_F(TextDCTest, FlagOffDrawsTagCharactersAsText) {
  Drawn tagged, bar, rest;
  DrawText(&tagged, "|81abc");
  DrawText(&bar, "|");
  DrawText(&rest, "81abc");
  EXPECT_GT(bar.size.cx, 0);
  EXPECT_EQ(tagged.size.cx, bar.size.cx + rest.size.cx);

  // With the flag on the tag is cut and "abc" is drawn in the charset's face.
  g_languageFlag = 1;
  DrawText(&tagged, "|81abc");
  const char32_t abc[] = U"abc";
  EXPECT_EQ(tagged.size.cx, g_fontMgr.GetFont(7, 14, 129, false)->Measure(abc, 3).width);
}

TEST_F(TextDCTest, TaggedRunsDrawWhereThePreviousEnded) {
  g_languageFlag = 1;
  // Each run measured on its own, in its own charset.
  Drawn ab, cd, ef, all;
  DrawText(&ab, "AB");
  DrawText(&cd, "|81CD");
  DrawText(&ef, "|86EF");
  DrawText(&all, "AB|81CD|86EF");
  EXPECT_EQ(all.size.cx, ab.size.cx + cd.size.cx + ef.size.cx);
  EXPECT_EQ(all.size.cy, std::max({ab.size.cy, cd.size.cy, ef.size.cy}));

  // The same picture as the three runs drawn one after another.
  CDibSurface pieces(160, 24);
  pieces.Fill(nullptr, 0x00FF00FF);
  {
    CTextDC dc(&pieces);
    dc.SetFont(7, 14, false);
    dc.TextOutTagged(2, 2, "AB", 2);
    dc.TextOutTagged(2 + ab.size.cx, 2, "|81CD", 5);
    dc.TextOutTagged(2 + ab.size.cx + cd.size.cx, 2, "|86EF", 5);
  }
  EXPECT_TRUE(SamePixels(all.surface, pieces));

  // Two fonts of the same kind and size, differing only in charset.
  EXPECT_NE(g_fontMgr.GetFont(7, 14, 129, false), g_fontMgr.GetFont(7, 14, 134, false));
}

TEST_F(TextDCTest, TagEdgeCases) {
  g_languageFlag = 1;
  Drawn a, b;
  DrawText(&a, "abc|81");  // a tag with nothing after it ends the text
  DrawText(&b, "abc");
  EXPECT_EQ(a.size.cx, b.size.cx);
  EXPECT_TRUE(SamePixels(a.surface, b.surface));

  DrawText(&a, "|81|86xy");  // two tags: an empty run, then xy
  DrawText(&b, "|86xy");
  EXPECT_EQ(a.size.cx, b.size.cx);
  EXPECT_TRUE(SamePixels(a.surface, b.surface));

  DrawText(&a, "|a1xy");  // hex letters in either case
  DrawText(&b, "|A1xy");
  EXPECT_TRUE(SamePixels(a.surface, b.surface));

  DrawText(&a, "|8zxy");  // a bad digit: the bar and digits are text
  DrawText(&b, "xy");
  EXPECT_GT(a.size.cx, b.size.cx);
}

TEST_F(TextDCTest, LinesOfEachScriptInTheirFaceAndColour) {
  struct Case {
    int charset;
    const char* utf8;
    const char* family;  // the start of the face's family name
  } cases[] = {
      {129, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", "NanumGothic"},       // Korean
      {128, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "Noto Sans CJK JP"},  // Japanese
      {134, "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", "Noto Sans CJK SC"},  // Chinese
      {222, "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9", "Garuda"},            // Thai
      {0, "Latin", "DejaVu Sans"},
  };
  g_languageFlag = 1;
  for (const Case& c : cases) {
    // The line is bytes of its own code page behind its tag.
    const int cp = c.charset == 0     ? 1252
                   : c.charset == 129 ? 949
                   : c.charset == 128 ? 932
                   : c.charset == 134 ? 936
                                      : 874;
    char tag[4];
    std::snprintf(tag, sizeof tag, "|%02X", c.charset);
    const std::string text = tag + plat::FromUtf8(c.utf8, cp);
    Drawn d;
    DrawText(&d, text.c_str(), 2, 0x000080FF);  // COLORREF: orange
    bool onlyInk = false;
    EXPECT_GT(CountInk(d.surface, kBack, 0xFFFF8000, &onlyInk), 20) << c.family;
    EXPECT_TRUE(onlyInk) << c.family << ": monochrome, no fringes";
    plat::Font* f = g_fontMgr.GetFont(7, 14, c.charset, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetFamily().rfind(c.family, 0), 0u) << f->GetFamily();
    // Real glyphs, not the missing-glyph box: the three characters differ.
    std::vector<char32_t> u;
    plat::DecodeToUtf32(text.data() + 3, text.size() - 3, cp, &u);
    ASSERT_GE(u.size(), 3u);
    CDibSurface one(40, 24), two(40, 24);
    one.Fill(nullptr, 0), two.Fill(nullptr, 0);
    SurfacePixels p1, p2;
    one.GetDC(&p1), two.GetDC(&p2);
    f->Draw(p1.bits, p1.width, p1.height, 0, 0, &u[0], 1, 0xFFFFFF);
    f->Draw(p2.bits, p2.width, p2.height, 0, 0, &u[1], 1, 0xFFFFFF);
    EXPECT_FALSE(SamePixels(one, two)) << c.family;
  }
}

TEST_F(TextDCTest, BadTextIsDrawnUpToTheFault) {
  // A Korean line cut inside its last double-byte character, in a buffer
  // with no terminator: drawn and measured without reading past it.
  const std::string korean = plat::FromUtf8("\xED\x95\x9C\xEA\xB5\xAD", 949);
  std::vector<char> cut(korean.begin(), korean.end() - 1);
  CDibSurface s(80, 24);
  CTextDC dc(&s);
  dc.SetFont(0, 12, false);
  TextSize whole, part;
  dc.GetTextExtent(korean.c_str(), static_cast<int>(korean.size()), &whole);
  dc.GetTextExtent(cut.data(), static_cast<int>(cut.size()), &part);
  EXPECT_GT(part.cx, 0);
  dc.TextOutTagged(0, 0, cut.data(), static_cast<int>(cut.size()));
  std::vector<char32_t> u;
  EXPECT_EQ(plat::DecodeToUtf32(cut.data(), cut.size(), 949, &u), 2u);
  EXPECT_EQ(u[1], U'\xFFFD');
  // An invalid pair cut by the end stays inside the text in every code page
  // (an exact-size copy, so a read past it is caught).
  for (int cp : {949, 932, 936, 950, 1252, 874, 1258}) {
    std::unique_ptr<char[]> bad(new char[2]{'\xA2', '\xE8'});
    plat::DecodeToUtf32(bad.get(), 2, cp, &u);
    EXPECT_LE(u.size(), 2u) << cp;
  }

  // A length past the terminator stops at the zero; a negative one draws nothing.
  TextSize a, b;
  dc.GetTextExtent("ab", 50, &a);
  dc.GetTextExtent("ab", 2, &b);
  EXPECT_EQ(a.cx, b.cx);
  dc.GetTextExtent("ab", -1, &a);
  EXPECT_EQ(a.cx, 0);
  // Text far outside the surface is clipped.
  dc.TextOut(-500, -500, "abc", 3);
  dc.TextOut(70, 20, "abcdef", 6);
}

class NoDCSurface : public CDibSurface {
 public:
  NoDCSurface() : CDibSurface(4, 4) {}
  bool GetDC(SurfacePixels*) override { return false; }
  void ReleaseDC(SurfacePixels*) override { ++releases; }
  int releases = 0;
};

TEST_F(TextDCTest, SurfaceWithoutContextDrawsAndMeasuresNothing) {
  NoDCSurface s;
  {
    CTextDC dc(&s);
    dc.SetFont(0, 12, false);
    TextSize size;
    EXPECT_FALSE(dc.GetTextExtent("abc", 3, &size));
    dc.TextOutTagged(0, 0, "abc", 3);
    EXPECT_FALSE(dc.HasDC());
  }
  EXPECT_EQ(s.releases, 0);
  CTextDC none(nullptr);
  none.SetFont(0, 12, false);
  none.TextOut(0, 0, "abc", 3);
}

TEST_F(TextDCTest, AFontThatCannotBeMadeLeavesThePreviousOneDrawing) {
  // No face can be made at this em height.
  const int impossible = -(1 << 28);
  if (g_fontMgr.GetFont(7, impossible, 0, false)) GTEST_SKIP() << "this FreeType makes the font";
  const char32_t abc[] = U"abc";
  CDibSurface s(80, 20);
  {
    CTextDC dc(&s);
    dc.SetFont(7, 14, false);
    TextSize first, second;
    ASSERT_TRUE(dc.GetTextExtent("abc", 3, &first));
    dc.SetFont(7, impossible, false);
    ASSERT_TRUE(dc.GetTextExtent("abc", 3, &second));
    EXPECT_EQ(second.cx, first.cx);  // still the size-14 face
    EXPECT_EQ(second.cx, g_fontMgr.GetFont(7, 14, 0, false)->Measure(abc, 3).width);
  }
  // Before any font was selected, the context's stock font draws.
  s.Fill(nullptr, kBack);
  CTextDC fresh(&s);
  fresh.SetFont(7, impossible, false);
  fresh.TextOut(0, 0, "abc", 3);
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) ink += s.GetPixel(x, y) != kBack;
  EXPECT_GT(ink, 0);
  // Height 0 takes the default size rather than failing.
  TextSize zero;
  fresh.SetFont(7, 0, false);
  ASSERT_TRUE(fresh.GetTextExtent("abc", 3, &zero));
  EXPECT_EQ(zero.cy, kDefaultFontHeight);
}

}  // namespace
