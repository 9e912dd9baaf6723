// Name keys: case folding, the hash and the order.
#include "res/NameKey.h"

#include <gtest/gtest.h>

namespace {

TEST(NameKey, FoldsAsciiCapitalsOnly) {
  NameKey a("Data\\Sprite\\A.SPR"), b("data\\sprite\\a.spr");
  EXPECT_EQ(a, b);
  NameKey k("\xC0\xAF\xC0\xFA");  // double-byte text is not changed
  EXPECT_EQ(k.View(), "\xC0\xAF\xC0\xFA");
}

TEST(NameKey, HashTakesBytesAsSigned) {
  EXPECT_EQ(NameKey("").hash, 5381u);
  EXPECT_EQ(NameKey("a").hash, 5381u * 33u + 'a');
  EXPECT_EQ(NameKey("\xFF").hash, 5381u * 33u - 1u);
  EXPECT_EQ(NameKey(std::string_view("ab\0cd", 5)), NameKey("ab"));  // a zero byte ends the name
}

TEST(NameKey, OrdersByHashThenBytes) {
  NameKey a, b;
  a.hash = b.hash = 7;
  std::strcpy(a.name, "ab");
  std::strcpy(b.name, "abc");
  EXPECT_TRUE(a < b);  // a prefix comes first
  EXPECT_FALSE(b < a);
  std::strcpy(b.name, "\x80");
  EXPECT_TRUE(a < b);  // unsigned byte comparison
}

}  // namespace
