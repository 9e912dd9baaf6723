// Tests of the '#'-separated text table reader.
#include "DataFolder.h"
#include "session/TextTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Rows as texts; a null row becomes "<null>".
std::vector<std::string> Cut(const std::string& text, int mode) {
  // The cutter ends fields inside the text it is given, so it needs a writable copy. The extra
  // null is not counted in the length passed on.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  TextTableRows rows;
  CutTextTable(buffer.data(), text.size(), rows, mode);
  std::vector<std::string> out;
  // Rows point into the local buffer, so they are copied to strings before it goes. Null rows
  // occur in mode 2 and cannot be turned into a string directly.
  for (const char* r : rows) out.push_back(r ? r : "<null>");
  return out;
}

using Rows = std::vector<std::string>;

// One text with the rows expected in each mode. Mode 0 keeps only fields closed by '#'. Mode 1
// also keeps text left before a CRLF, so "1#tail" gives "1" and "tail". Mode 2 does the same and
// adds a null row after each field closed by '#'. A bare LF ends a line too, but the text left
// before it is dropped.
struct CutCase {
  const char* name;
  std::string text;
  Rows mode0, mode1, mode2;
};

TEST(TextTableTest, FieldAndCommentRulesPerMode) {
  const CutCase cases[] = {
      {"crlf pair",
       "501#Sunberry#\r\n",
       {"501", "Sunberry"},
       {"501", "Sunberry"},
       {"501", "<null>", "Sunberry", "<null>"}},
      {"line end text", "1#tail\r\n", {"1"}, {"1", "tail"}, {"1", "<null>", "tail"}},
      {"line without #", "whole line\r\n", {}, {"whole line"}, {"whole line"}},
      {"lf only drops tails", "1#a\n2#b\n", {"1", "2"}, {"1", "2"}, {"1", "<null>", "2", "<null>"}},
      {"last line without end", "1#2#tail", {"1", "2"}, {"1", "2"}, {"1", "<null>", "2", "<null>"}},
      {"comment field hides rest", "a#//b#c#\r\n", {"a"}, {"a"}, {"a", "<null>"}},
      {"comment line", "//x#y#z\r\n", {}, {}, {}},
      {"lone #", "#\r\n", {""}, {""}, {"", "<null>"}},
      {"empty fields are rows", "##\r\n", {"", ""}, {"", ""}, {"", "<null>", "", "<null>"}},
      {"comment tail not a row", "1#//note\r\n", {"1"}, {"1"}, {"1", "<null>"}},
      {"empty input", "", {}, {}, {}},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(Cut(c.text, 0), c.mode0) << c.name;
    EXPECT_EQ(Cut(c.text, 1), c.mode1) << c.name;
    EXPECT_EQ(Cut(c.text, 2), c.mode2) << c.name;
  }
}

TEST(TextTableTest, LoadKeepsRowsInOwnedBuffers) {
  DataFolder data;
  data.Write("t.txt", "a#b#\r\nc#\r\n");
  TextTableBuffers buffers;
  TextTableRows rows;
  ASSERT_TRUE(buffers.LoadTextTable(rows, "t.txt", 0));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[2], "c");
  // Room is reserved up front, far beyond the three rows here.
  EXPECT_GE(rows.capacity(), 4096u);
  EXPECT_EQ(buffers.Count(), 1u);
  // The second load goes to a buffer of its own, so the pointers from the first are not
  // overwritten.
  TextTableRows more;
  ASSERT_TRUE(buffers.LoadTextTable(more, "t.txt", 1));
  EXPECT_EQ(buffers.Count(), 2u);
  EXPECT_STREQ(rows[0], "a");  // earlier rows stay valid
}

TEST(TextTableTest, MissingFileEmptiesRowsAndAddsNoBuffer) {
  DataFolder data;
  TextTableBuffers buffers;
  // Starts with a row so that the check can tell a cleared list from one that was never touched.
  TextTableRows rows = {"stale"};
  EXPECT_FALSE(buffers.LoadTextTable(rows, "absent.txt", 0));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(buffers.Count(), 0u);
}

TEST(TextTableTest, LocalisedCopyIsPreferredWhenTheHookGivesOne) {
  DataFolder data;
  data.Write("t.txt", "plain#");
  data.Write("lang/t.txt", "local#");
  // Only t.txt is redirected; other names come back as they are. The path uses a backslash
  // although the file was written with a slash, and both must lead to the same file.
  g_textTableLocalizedPath = [](const char* name) {
    return std::strcmp(name, "t.txt") == 0 ? "lang\\t.txt" : name;
  };
  TextTableBuffers buffers;
  TextTableRows rows;
  ASSERT_TRUE(buffers.LoadTextTable(rows, "t.txt", 0));
  g_textTableLocalizedPath = nullptr;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_STREQ(rows[0], "local");
}

TEST(TextTableTest, MissingLocalisedCopyFallsBackToThePlainTable) {
  DataFolder data;
  data.Write("t.txt", "plain#");
  // Names a copy that was never written, so the load has to report it and use the plain table.
  g_textTableLocalizedPath = [](const char*) { return "lang\\t.txt"; };
  TextTableBuffers buffers;
  TextTableRows rows;
  ::testing::internal::CaptureStderr();
  // The result is kept and checked only after stderr and the global hook are restored, because a
  // failing ASSERT leaves the test at once.
  bool ok = buffers.LoadTextTable(rows, "t.txt", 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  g_textTableLocalizedPath = nullptr;
  ASSERT_TRUE(ok);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_STREQ(rows[0], "plain");
  EXPECT_NE(err.find("t.txt: localised copy"), std::string::npos);
}

TEST(TextTableTest, BinaryAndOverlongInputStaysInsideTheBuffer) {
  std::string junk;
  // 131 is odd, so each run of 256 steps produces every byte value once, including null, '#', CR
  // and LF.
  for (int i = 0; i < 70000; ++i) junk.push_back(static_cast<char>((i * 131) & 0xFF));
  junk += std::string(100000, 'x');  // one overlong line without an end
  for (int mode = 0; mode < 3; ++mode) {
    // Cutting changes the text, so each mode gets a fresh copy.
    std::vector<char> buffer(junk.begin(), junk.end());
    buffer.push_back(0);
    TextTableRows rows;
    CutTextTable(buffer.data(), junk.size(), rows, mode);
    for (const char* r : rows) {
      if (r) {
        EXPECT_GE(r, buffer.data());
        // Equality is allowed: an empty row may point at the terminating null just past the text.
        EXPECT_LE(r, buffer.data() + junk.size());
      }
    }
  }
}

}  // namespace
