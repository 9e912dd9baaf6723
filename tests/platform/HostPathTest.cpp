// Program paths to host paths: slashes, letter case and code pages.
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPath, MatchesComponentsWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Data/Sprite/Hero.SPR", "x");
  ScopedChdir cd(dir.Path());
  EXPECT_EQ(plat::HostPath("data\\sprite\\hero.spr"), "Data/Sprite/Hero.SPR");
  EXPECT_TRUE(plat::HostFileExists("DATA\\SPRITE\\HERO.spr"));
  EXPECT_FALSE(plat::HostFileExists("data\\sprite"));  // a folder is not a file
  EXPECT_EQ(plat::HostPath("data\\new\\file.txt"), "Data/new/file.txt");
}

TEST(HostPath, ConvertsCodePageNamesToUtf8) {
  TempDir dir;
  dir.Write("data/\xEC\x9C\xA0\xEC\xA0\x80.txt", "x");  // "유저" in UTF-8
  ScopedChdir cd(dir.Path());
  int old = plat::GetCodePage();
  plat::SetCodePage(949);
  EXPECT_TRUE(plat::HostFileExists("data\\\xC0\xAF\xC0\xFA.txt"));  // the same name in CP949
  plat::SetCodePage(1252);  // data names stay Korean on other services
  EXPECT_TRUE(plat::HostFileExists("data\\\xC0\xAF\xC0\xFA.txt"));
  plat::SetCodePage(old);
}

TEST(HostPath, FindsKoreanNamesLowerCasedByteByByte) {
  // "픙" is C0 56 in CP949: lower-cased as bytes it reads C0 76, another syllable ("픳").
  TempDir dir;
  dir.Write("data/\xED\x94\x99.str", "x");  // "픙" in UTF-8
  ScopedChdir cd(dir.Path());
  int old = plat::GetCodePage();
  plat::SetCodePage(949);
  EXPECT_TRUE(plat::HostFileExists("data\\\xC0\x56.str"));
  EXPECT_TRUE(plat::HostFileExists("data\\\xC0\x76.str"));
  EXPECT_FALSE(plat::HostFileExists("data\\\xC0\x77.str"));
  plat::SetCodePage(old);
}

TEST(CodePage, InvalidBytesAreReplacedPerCharacter) {
  // A byte that starts no character does not drop the rest of the line.
  std::string out = plat::ToUtf8(
      "a\x80"
      "bc\xB0\xA1",
      949);
  EXPECT_EQ(out.substr(0, 1), "a");
  EXPECT_EQ(out,
            "a\xEF\xBF\xBD"
            "bc\xEA\xB0\x80");  // U+FFFD, then "가"
}

}  // namespace
