// Colour tags and item links, fitting to a width, cutting to bytes, wrapping by pixels and splitting by
// bytes.
#include "UITestFixture.h"
#include "ui/UIWindow.h"

#include <cstring>

namespace {

using UITextTagsTest = UITest;

TEST_F(UITextTagsTest, TagsAndLinks) {
  struct Case {
    const char* text;
    int isTag;
  };
  for (Case c : {Case{"^FF0000x", 1}, Case{"^ff00aa", 1}, Case{"^FF00", 0}, Case{"^GG0000", 0},
                 Case{"FF0000", 0}, Case{"^\xC0\xC0\xC0\xC0\xC0\xC0", 0}}) {
    const char* end = c.text + std::strlen(c.text);
    EXPECT_EQ(IsColorTag(c.text, end), c.isTag) << c.text;
  }
  uint32_t color = 7;
  const char* text = "^FF0000red";
  EXPECT_EQ(UIWindow::ParseColorTag(text, &color), text + 7);
  EXPECT_EQ(color, 0x000000FFu);  // COLORREF red
  EXPECT_EQ(UIWindow::ParseColorTag("plain", &color), std::string("plain"));
  const char* t2 = "ab^00FF00cd";
  EXPECT_EQ(UIWindow::FindColorTag(t2, t2 + std::strlen(t2)), t2 + 2);
  EXPECT_EQ(UIWindow::FindColorTag(nullptr, nullptr), nullptr);

  int length = 0, id = 0;
  const char* link = "^nItemID^501x";
  EXPECT_EQ(ParseItemLink(link, link + std::strlen(link), &length, &id), 1);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(id, 501);
  EXPECT_EQ(ParseItemLink(link, link + 9, &length, &id), 0);  // cut before the digits
}

TEST_F(UITextTagsTest, TaggedDrawingEndsWithTheLastColour) {
  UIWindow w;
  w.Create(100, 20);
  w.ClearSurface(kUIColorKey);
  uint32_t color = 0x00FFFFFF;
  w.DrawTextTagged(0, 0, "a^FF0000b^000000c", 0, &color, 0, 12);
  EXPECT_EQ(color, 0u);
  bool red = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) red = red || w.GetPixelRef(x, y) == 0x000000FFu;
  EXPECT_TRUE(red);
}

TEST_F(UITextTagsTest, FitCutWrapAndSplit) {
  UIWindow w;
  w.Create(10, 10);
  EXPECT_EQ(w.FitText("ab", 1000, 0, 12, 0), "ab");
  const std::string fitted = w.FitText("abcdefghijklmnopqrstuvwxyz", 40, 0, 12, 0);
  EXPECT_LT(fitted.size(), 26u);
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  EXPECT_LE(w.GetTextWidth(fitted.c_str(), 0, 0, 12, 0), 40);
  EXPECT_EQ(UIWindow::CutText("abcdef", 4), "abcd");
  EXPECT_EQ(UIWindow::CutText("abc", 4), "abc");

  std::vector<std::string> lines;
  std::vector<uint8_t> flags;
  w.WrapTextLines("ab\r\ncd", &lines, &flags, 1000);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab\r\n", "cd"}));
  EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0}));
  lines.clear();
  w.WrapTextLines("wwwwwwwwww", &lines, &flags, 1);  // narrower than a letter: one per line
  EXPECT_EQ(lines.size(), 10u);
  lines.clear();
  w.WrapText("ab\r\n\r\ncd", &lines, 1000);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", " ", "cd"}));

  lines.clear();
  SplitTextLines("abc def ghi", &lines, 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"abc ", "def ", "ghi"}));
  lines.clear();
  SplitTextLinesTagged("ab^nItemID^0 xy\r\nef", &lines, 50, 1);  // a link to no item is dropped
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", " xy", "ef"}));
  lines.clear();
  SplitTextLinesTagged("^FF0000abc def", &lines, 4, 0);  // the tag counts no bytes
  EXPECT_EQ(lines, (std::vector<std::string>{"^FF0000abc ", "def"}));
  lines.clear();
  SplitTextLinesTagged("ab ^FF0000cdefg", &lines, 5, 0);  // nor on the text carried past a break
  EXPECT_EQ(lines, (std::vector<std::string>{"ab ", "^FF0000cdefg"}));
  lines.clear();
  SplitTextLinesTagged("ab\r\n^nItemID^0 xy", &lines, 50, 1);  // a link at a line's start ends an empty line
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "", " xy"}));
  lines.clear();
  SplitTextLines("", &lines, 5);
  SplitTextLines(nullptr, &lines, 5);
  EXPECT_TRUE(lines.empty());
}

// The pixel wraps end a line after the last blanks that fit, which stay at its end: no word is cut while
// the line holds a blank. A word wider than the width alone is still cut, and the lines keep every byte.
TEST_F(UITextTagsTest, PixelWrapsBreakAfterTheLastBlankThatFits) {
  UIWindow w;
  w.Create(10, 10);
  auto width = [&](const char* text) { return w.GetTextWidth(text, 0, 0, 12, 0); };
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"money for the road.", width("money for the r"), {"money for the ", "road."}},
                        Case{"for  the road", width("for  th"), {"for  ", "the ", "road"}}}) {
    std::vector<std::string> lines;
    w.WrapText(c.text, &lines, c.width);
    EXPECT_EQ(lines, c.lines) << c.text;
    std::vector<std::string> flagged;
    std::vector<uint8_t> flags;
    w.WrapTextLines(c.text, &flagged, &flags, c.width);
    EXPECT_EQ(flagged, c.lines) << c.text;
  }
  std::vector<std::string> lines;
  w.WrapText("unbreakable", &lines, width("unbre"));
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& line : lines) joined += line;
  EXPECT_EQ(joined, "unbreakable");
}

}  // namespace
