// Program paths to host paths: slashes, letter case and code pages.
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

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

TEST(HostPath, MatchesAbsolutePathsFromTheRoot) {
  TempDir dir;
  dir.Write("Data/Hero.SPR", "x");
  EXPECT_EQ(plat::HostPath(dir.Path() + "/DATA/hero.spr"), dir.Path() + "/Data/Hero.SPR");
}

// Folders whose listings are kept once read: files made, removed or renamed afterwards are still seen as
// they are, from any thread.
TEST(HostPath, KeptFolderListingsFollowFilesMadeAndRemoved) {
  TempDir dir;
  dir.Write("Data/Hero.SPR", "x");
  ScopedChdir cd(dir.Path());
  // Listings are kept only of folders that have not changed for a while.
  struct stat st {};
  ASSERT_EQ(stat("Data", &st), 0);
  while (time(nullptr) < st.st_ctim.tv_sec + 3) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(plat::HostPath("data\\hero.spr"), "Data/Hero.SPR");
  EXPECT_FALSE(plat::HostFileExists("data\\Villain.spr"));
  EXPECT_EQ(plat::HostPath("data\\hero.spr"), "Data/Hero.SPR");

  dir.Write("Data/villain.SPR", "y");
  EXPECT_EQ(plat::HostPath("DATA\\VILLAIN.SPR"), "Data/villain.SPR");
  ASSERT_EQ(std::remove("Data/Hero.SPR"), 0);
  EXPECT_FALSE(plat::HostFileExists("data\\hero.spr"));
  ASSERT_EQ(std::rename("Data/villain.SPR", "Data/Rogue.spr"), 0);
  EXPECT_EQ(plat::HostPath("data\\rogue.SPR"), "Data/Rogue.spr");
  EXPECT_FALSE(plat::HostFileExists("data\\villain.spr"));

  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (size_t t = 0; t < wrong.size(); ++t)
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < 200; ++i) {
        if (plat::HostPath("DATA\\ROGUE.SPR") != "Data/Rogue.spr") ++wrong[t];
        if (plat::HostFileExists("data\\hero.spr")) ++wrong[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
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

TEST(CodePage, KoreanFileNamesComeBackTheSameForDisplay) {
  // Under the Western code page a Korean name is recognised as such, with the syllables of code page 949's
  // common set and those it adds alike ("쳥" and "쵼" are added ones).
  const int old = plat::GetCodePage();
  plat::SetCodePage(1252);
  for (const char* name : {"effect\\쳥툐마쵼.wav", "effect\\T_에너지방출.wav", "유저인터페이스\\item\\돌.bmp",
                           "effect\\똠똡.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::ToUtf8(plat::Cp949(name), 949), name);
    EXPECT_EQ(plat::DisplayTextToUtf8(plat::Cp949(name)), name);
  }
  // Western words whose accented letters are followed by letters stay Western: no two pairs side by side.
  EXPECT_EQ(plat::DisplayTextToUtf8("\xC4rger \xD6l"), "\xC3\x84rger \xC3\x96l");
  plat::SetCodePage(old);
}

}  // namespace
