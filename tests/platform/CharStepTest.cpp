// Character stepping: lead bytes per code page and steps that never leave the text.
#include "platform/CharStep.h"

#include <gtest/gtest.h>

namespace {

TEST(CharStep, LeadBytesFollowEachCodePage) {
  struct Case {
    int codePage;
    uint8_t byte;
    bool lead;
  } cases[] = {
      {932, 0x81, true},  {932, 0x9F, true},   {932, 0xA0, false}, {932, 0xE0, true},   {932, 0xFD, false},
      {949, 0x80, false}, {949, 0x81, true},   {949, 0xFE, true},  {949, 0xFF, false},  {936, 0x81, true},
      {950, 0xA4, true},  {1252, 0xC7, false}, {874, 0xA1, false}, {1361, 0xD4, false}, {1361, 0xD8, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::IsLeadByte(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);
}

TEST(CharStep, StepsStopAtTheTextsEnd) {
  // "a", "한" and a lone lead byte at the very end.
  const char text[] = "a\xC7\xD1\xB1";
  const char* end = text + 4;
  EXPECT_EQ(plat::CharNext(949, text, end), text + 1);
  EXPECT_EQ(plat::CharNext(949, text + 1, end), text + 3);
  EXPECT_EQ(plat::CharNext(949, text + 3, end), end);  // no trail byte: one byte
  EXPECT_EQ(plat::CharNext(949, end, end), end);
  EXPECT_EQ(plat::CharNext(949, text + 3), text + 4);  // zero-terminated form
  EXPECT_EQ(plat::CharNext(949, text + 4), text + 4);
  EXPECT_EQ(plat::CharPrev(949, text, end), text + 3);
  EXPECT_EQ(plat::CharPrev(949, text, text + 3), text + 1);
  EXPECT_EQ(plat::CharPrev(949, text, text), text);
  EXPECT_EQ(plat::CharPrev(1252, text, text + 3), text + 2);
  EXPECT_EQ(plat::CutAtCharBoundary(949, text, 4, 2), 1u);
  EXPECT_EQ(plat::CutAtCharBoundary(949, text, 4, 3), 3u);
}

}  // namespace
