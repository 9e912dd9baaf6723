// Extraction paths of the archive command: entries never leave the target folder.
#include "KbfPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(KbfPaths, NamesStayBelowTheFolder) {
  struct Case {
    const char* name;
    const char* out;  // empty: refused
  } cases[] = {
      {"data\\sprite\\a.spr", "out/data/sprite/a.spr"},
      {"data/./b.txt", "out/data/b.txt"},
      {"data\\\\c.txt", "out/data/c.txt"},
      {"..\\evil.txt", ""},
      {"data\\..\\..\\evil.txt", ""},
      {"\\etc\\passwd", ""},
      {"/etc/passwd", ""},
      {"C:\\x.txt", ""},
      {"", ""},
      {"\\", ""},
      {".\\", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kbf::EntryOutputPath("out", c.name).generic_string(), c.out) << c.name;
}

}  // namespace
