// Tokenizer: words, quotes, comments, white space rules, double-byte characters and the line reader.
#include "app/ErrorMsg.h"
#include "platform/MessageBox.h"
#include "res/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text) {
  CTokenizer t;
  SplitTokens(t, text);
  std::vector<std::string> out;
  for (int i = 0; i < t.GetCount(); ++i) out.push_back(t[i]);
  return out;
}

using Tokens = std::vector<std::string>;

TEST(Tokenizer, SplitsAsTheChatAndDescriptionReadersExpect) {
  const struct {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"a b  z", {"a", "b", "z"}},
      {"  a", {"a"}},
      {"", {}},
      {"say \"hello world\" x", {"say", "hello world", "x"}},
      {"a//b", {}},
      {"a //b", {"a"}},
      {"ab\"cd\"", {"cd"}},
      {"\"abc", {"abc"}},
      {"\"\"", {""}},
      {"a \"x//y\"", {"a", "x//y"}},
      {"a\t\r\n", {"a"}},
      // The second byte 0x20 of a double-byte character is no space; bytes
      // from 0x80 on never are.
      {"\xB0\x20z \xA0", {"\xB0", "z", "\xA0"}},
      {"\xB0\xA0 \x85x", {"\xB0\xA0", "\x85x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.tokens) << c.text;
}

TEST(Tokenizer, IndexOutOfRangeShowsTheLineOnceAndYieldsEmpty) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  plat::SetMessageBoxBackend(&boxes);
  CTokenizer t;
  SplitTokens(t, "#action 3");
  EXPECT_EQ(t[2], "");
  EXPECT_EQ(t[-1], "");
  // The same short line again (a file read again, a command typed again) shows nothing more; another line
  // shows its own boxes.
  SplitTokens(t, "#action 3");
  EXPECT_EQ(t[4], "");
  SplitTokens(t, "#rsxname");
  EXPECT_EQ(t[1], "");
  std::vector<std::string> shown;
  for (const auto& box : boxes.shown) shown.push_back(box.text);
  // The stay's few boxes are spent: the second line's token goes to the trace.
  EXPECT_EQ(shown, (std::vector<std::string>{"Error in CTokenizer :: operator []", "#action", "3",
                                             "Error in CTokenizer :: operator []"}));

  // A long faulty line, and many of them, stop the game a few times per stay, not once per token or line.
  StartErrorMsgSession();
  boxes.shown.clear();
  for (int line = 0; line < 20; ++line) {
    SplitTokens(t, "#interiorframes " + std::to_string(line) + " a b c d e f g h i j k l m n o p");
    EXPECT_EQ(t[40], "");
  }
  plat::SetMessageBoxBackend(nullptr);
  shown.clear();
  for (const auto& box : boxes.shown) shown.push_back(box.text);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Error in CTokenizer :: operator []", "#interiorframes", "0", "a"}));
}

TEST(LineStream, LinesUpTo1023BytesAreWholeLongerOnesEndTheText) {
  const std::string exact(1023, 'x'), longer(1030, 'y');
  const std::string text = exact + "\nnext\n" + longer + "\nlost";
  LineStream s(text);
  std::string_view line;
  ASSERT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line.size(), 1023u);
  ASSERT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line, "next");
  ASSERT_TRUE(s.ReadLine(line));
  EXPECT_EQ(line.size(), 1023u);
  EXPECT_FALSE(s.Ok());
  EXPECT_FALSE(s.ReadLine(line));

  LineStream last("a\nb");
  ASSERT_TRUE(last.ReadLine(line));
  ASSERT_TRUE(last.ReadLine(line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(last.ReadLine(line));
}

}  // namespace
