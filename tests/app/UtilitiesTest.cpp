// Number formatting and parsing, lower-casing, folder listing and removal, special ids.
#include "app/ClientInfo.h"
#include "app/Utilities.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

// Checks the text and folder helpers against tables of inputs and expected results, with odd input
// among them. The text tests need no set-up. The folder tests build real trees inside a temporary
// working directory, because the helpers are given relative names. The special id test changes the
// global g_serviceType, which other code reads too, and so has to put it back before it ends.
TEST(Utilities, FormatThousands) {
  struct {
    int value;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {-999, "-999"},
               {-1234, "-1,234"},
               {1234567, "1,234,567"},
               {100000, "100,000"},
               {INT_MAX, "2,147,483,647"},
               {INT_MIN, "-2,147,483,648"}};
  for (const auto& c : cases) {
    // Exactly enough for the longest int: "-2,147,483,648" is 14 characters plus the terminator.
    char buffer[15];
    // With no zero byte left in the buffer, a terminator that is not written makes the comparison
    // below fail.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(FormatThousands(c.value, buffer), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value;
  }
  // Totals beyond 32 bits.
  char buffer[27];
  // The cast comes before the multiplication, so the product is formed in 64 bits; as int it would
  // overflow.
  EXPECT_STREQ(FormatThousands(int64_t{30000} * INT_MAX, buffer), "64,424,509,410,000");
  EXPECT_STREQ(FormatThousands(INT64_MIN, buffer), "-9,223,372,036,854,775,808");
}

// At most nine digits count, and commas are not among them: "1234567890123" gives 123456789 and
// "99,999,999,999" gives nine nines, which still fits an int.
TEST(Utilities, ParseNumberText) {
  struct {
    const char* text;
    int value;
  } cases[] = {{"1,234,567", 1234567},       {"-12", -12},     {"12", 12},      {"", 0},
               {"1234567890123", 123456789}, {"-1,000", 1000}, {"12-34", 1234}, {"abc", 0},
               {"99,999,999,999", 999999999}};
  for (const auto& c : cases) EXPECT_EQ(ParseNumberText(c.text), c.value) << c.text;
}

// The first two characters are skipped whatever they are, so "##10" gives 16 and "F" gives 0. A
// character that is no hex digit still takes a place with value zero: "0x1G" is 1 * 16 + 0 = 16.
// With nine digits the first is shifted out of the 32 bits.
TEST(Utilities, ParseHexText) {
  struct {
    const char* text;
    uint32_t value;
  } cases[] = {{"0x1F", 31}, {"0x1f", 31}, {"0x1G", 16}, {"0xG1", 1},  {"0xFFFFFFFF", 0xFFFFFFFFu},
               {"0x", 0},    {"F", 0},     {"", 0},      {"##10", 16}, {"0x123456789", 0x23456789u}};
  for (const auto& c : cases) EXPECT_EQ(ParseHexText(c.text), c.value) << c.text;
}

TEST(Utilities, TextToIntClampsInsteadOfOverflowing) {
  EXPECT_EQ(TextToInt("  42abc"), 42);
  EXPECT_EQ(TextToInt("-7"), -7);
  EXPECT_EQ(TextToInt("99999999999999999999"), INT_MAX);
  EXPECT_EQ(TextToInt("-99999999999999999999"), INT_MIN);
  EXPECT_EQ(TextToInt(nullptr), 0);
}

// The literals are split after \x81 because a hex escape takes in every hex digit that follows,
// and the "A" would become part of it.
TEST(Utilities, LowerCaseTextLeavesTrailBytesAlone) {
  // 0x81 0x41 is one double-byte character whose trail byte looks like "A".
  std::string s =
      "ABC\x81"
      "AZ!";
  LowerCaseText(s);
  EXPECT_EQ(s,
            "abc\x81"
            "Az!");
  char text[] = "MAP\x81";  // a lead byte with nothing after it
  LowerCaseText(text);
  EXPECT_STREQ(text, "map\x81");
  std::string tail = "X\x81";
  LowerCaseText(tail);
  EXPECT_EQ(tail, "x\x81");
}

TEST(Utilities, StrRChr) {
  const char* path = "data\\texture\\a.bmp";
  EXPECT_EQ(StrRChr(path, '\\'), path + 12);
  EXPECT_EQ(StrRChr(path, '/'), nullptr);
  EXPECT_EQ(StrRChr(static_cast<const char*>(nullptr), 'a'), nullptr);
}

// The ids lie on both sides of each edge: 2919549 to 2919552 is a run, 2919553 a gap and 2919554 a
// single id. The checks are EXPECT, not ASSERT, so a failure still reaches the line that restores
// the service.
TEST(Utilities, IsSpecialActorIdOnlyOnServiceZero) {
  const int saved = g_serviceType;
  struct {
    uint32_t id;
    bool special;
  } cases[] = {{2919548, false}, {2919549, true}, {2919552, true},
               {2919553, false}, {2919554, true}, {2919555, false}};
  g_serviceType = 0;
  for (const auto& c : cases) EXPECT_EQ(IsSpecialActorId(c.id), c.special) << c.id;
  g_serviceType = 1;
  for (const auto& c : cases) EXPECT_FALSE(IsSpecialActorId(c.id)) << c.id;
  g_serviceType = saved;
}

// "*.*" also has to match "notes", which has no dot. Names are sorted before comparing so that the
// order the folder is read in does not matter; capitals sort before small letters, hence
// "SRV_1_B.EBM" comes first.
TEST(Utilities, ListFolderFilesMatchesPatternsWithoutCase) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  dir.Write("emblem/srv_1_a.ebm", "1");
  dir.Write("emblem/SRV_1_B.EBM", "1");
  dir.Write("emblem/srv_2_a.ebm", "1");
  dir.Write("emblem/notes", "1");
  struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"srv_1_*.ebm", {"SRV_1_B.EBM", "srv_1_a.ebm"}},
      {"*.*", {"SRV_1_B.EBM", "notes", "srv_1_a.ebm", "srv_2_a.ebm"}},
      {"srv_?_a.ebm", {"srv_1_a.ebm", "srv_2_a.ebm"}},
      {"*.bmp", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names{"kept"};
    ListFolderFiles(names, "emblem\\", c.pattern);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "kept") << "names are appended";
    names.erase(names.begin());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  std::vector<std::string> none;
  ListFolderFiles(none, "missing\\", "*.*");
  EXPECT_TRUE(none.empty());
}

TEST(Utilities, RemoveFolderTreeNeverFollowsLinksOut) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  dir.Write("outside/precious.txt", "keep");
  dir.Write("victim/a.txt", "x");
  dir.Write("victim/sub/deeper/b.txt", "x");
  ASSERT_EQ(symlink((dir.Path() + "/outside").c_str(), (dir.Path() + "/victim/sub/link").c_str()), 0);
  ASSERT_EQ(
      symlink((dir.Path() + "/outside/precious.txt").c_str(), (dir.Path() + "/victim/filelink").c_str()), 0);
  chmod((dir.Path() + "/victim/a.txt").c_str(), 0444);
  // Without write permission on a folder an ordinary user cannot delete its entries, so b.txt can
  // go only if the removal copes with the mode first.
  chmod((dir.Path() + "/victim/sub/deeper").c_str(), 0555);

  EXPECT_TRUE(RemoveFolderTree("victim"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/victim"));
  EXPECT_EQ(dir.Read("outside/precious.txt"), "keep");

  // A link given as the folder itself is refused, its target untouched.
  ASSERT_EQ(symlink((dir.Path() + "/outside").c_str(), (dir.Path() + "/alias").c_str()), 0);
  EXPECT_FALSE(RemoveFolderTree("alias"));
  EXPECT_EQ(dir.Read("outside/precious.txt"), "keep");
  EXPECT_FALSE(RemoveFolderTree("nothing-here"));
}

}  // namespace
