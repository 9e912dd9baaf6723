// The chat line parser: plain chat, broadcast words, commands with arguments, the word table and its two
// doubled words.
#include "ShellFixture.h"
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "session/Session.h"

namespace {

// Feeds chat lines to ParseChatLine and compares the kind it writes, the offset it returns and the
// arguments it splits off with fixed expectations. The word table is built anew before each test
// and then also checked directly, for size, order and ids. The last test passes a game mode, so
// that words with an immediate effect can change its stat points, the session or the pending chat
// text.
class ChatCommandTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Message strings are loaded before the command table, whose words the tests also look up by
    // message text, such as MsgStr(951).
    InitMsgStringTable();
    InitChatCommandTable();
  }
  void TearDown() override {
    // The greeting test leaves text in the global window manager; clearing it keeps it out of the
    // next test.
    g_windowMgr.SetOutgoingChat("");
    ShellTest::TearDown();
  }
};

struct ParseCase {
  std::string line;
  int kind;
  // Where the message starts in the line: 3 for "/b hello", 6 for "/b    spaced" as the blanks are
  // skipped, -1 for a line with no text to pass on.
  int offset;
  std::vector<std::string> args;
};

TEST_F(ChatCommandTest, LinesGiveTheirKindOffsetAndArguments) {
  const std::string ex = plat::Cp949("/차단");
  const ParseCase cases[] = {
      {"hello there", 0, 0, {}},
      {"/b hello", 1, 3, {}},
      {"/b", 1, 2, {}},
      {"/b    spaced", 1, 6, {}},
      {"/lb local", 87, 4, {}},
      {"/mb x", 103, 4, {}},
      {"/kill who", 4, 6, {}},
      {"/ex", 15, -1, {}},
      {"/ex Some Name", 18, -1, {"Some Name"}},
      {ex + " Bad", 18, -1, {"Bad"}},
      {"/in Some", 19, -1, {"Some"}},
      {"/gc guild words", 57, -1, {"guild words"}},
      {"/red a b c", 20, -1, {"a b c "}},
      {"/deal Bob", 25, -1, {"Bob"}},
      {"/deal Bob Too", 3, -1, {}},
      {"/mapmove sample_port", 49, -1, {"sample_port", "0", "0"}},
      {"/mapmove sample_port 150 180", 49, -1, {"sample_port", "150", "180"}},
      {"/mm sample_port 150", 49, -1, {"sample_port", "0", "0"}},
      {"/cmt 1 2 3", 63, -1, {"1", "2", "3"}},
      {"/cmt 1 2", 3, -1, {}},
      {"/shift a b c d", 96, -1, {"a", "b", "c"}},
      {"/shift a", 96, -1, {"a"}},
      {"/v 90", 12, -1, {"90"}},
      {"/hide", 88, -1, {}},
      {"/showname", 107, 0, {}},
      {"/help", 14, -1, {}},
      {plat::Cp949("/ㅈ"), 6, -1, {}},
      {"/sit", 22, -1, {}},
      {MsgStr(544), 29, -1, {}},
      {"/nonsense", 3, -1, {}},
      {"/HELP", 3, -1, {}},
      {"", 3, -1, {}},
      {"   ", 3, -1, {}},
      {"// a comment", 3, -1, {}},
  };
  for (const ParseCase& c : cases) {
    // No case expects -7, so a parse that leaves the kind unset fails.
    int kind = -7;
    ChatArgs args;
    const int offset = ParseChatLine(c.line.c_str(), kind, args);
    EXPECT_EQ(kind, c.kind) << c.line;
    EXPECT_EQ(offset, c.offset) << c.line;
    // Slots past the listed arguments must be empty.
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(args.arg[i], i < c.args.size() ? c.args[i] : "") << c.line << " arg " << i;
  }
  int kind = 0;
  ChatArgs args;
  EXPECT_EQ(ParseChatLine(nullptr, kind, args), -1);
  EXPECT_EQ(kind, 3);
}

TEST_F(ChatCommandTest, TheTableHoldsEveryWordSortedWithTheFirstOfTwinsFirst) {
  const auto& table = g_session.g_chatCommandTable;
  EXPECT_EQ(table.size(), 292u);
  // The strict comparison lets equal neighbours pass, which doubled words need.
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return std::strcmp(a.first.c_str(), b.first.c_str()) < 0;
  }));
  EXPECT_EQ(g_session.GetChatCommandId("/help"), 14);
  EXPECT_EQ(g_session.GetChatCommandId(plat::Cp949("/ㅈ")), 6);
  EXPECT_EQ(g_session.GetChatCommandId(MsgStr(951)), 159);
  size_t n = 0;
  GetOptionCommandList(n);
  EXPECT_EQ(n, 23u);
  GetCommonCommandList(n);
  EXPECT_EQ(n, 21u);
  const ChatListEntry* names = GetWindowNameList(n);
  EXPECT_EQ(n, 17u);
  EXPECT_STREQ(names[0].text, "Chat");
  GetShortcutNameList(n);
  EXPECT_EQ(n, 17u);
}

TEST_F(ChatCommandTest, WordsThatActAtOnce) {
  CGameMode mode;
  int kind = 0;
  ChatArgs args;
  // The stat words set (not add) a stat's queued points, cut to 8 bits.
  EXPECT_EQ(ParseChatLine("/luk+ 3", kind, args, &mode), 0);
  EXPECT_EQ(kind, 136);
  EXPECT_EQ(mode.GetStatusPoints(2), 3);
  // 258 is 256 + 2, so 2 remains; adding to the earlier 3 would give 5.
  ParseChatLine("/luk+ 258", kind, args, &mode);
  EXPECT_EQ(mode.GetStatusPoints(2), 2);
  EXPECT_EQ(ParseChatLine("/str+", kind, args, &mode), -1);
  EXPECT_EQ(kind, 3);
  // The simple-effect word flips the reduced effects in the parser, and back.
  const int before = g_session.m_isReducedEffect;
  // Two flips end on the starting value, leaving the shared session as it was.
  for (int expected : {1 - before, before}) {
    EXPECT_EQ(ParseChatLine("/mineffect", kind, args, &mode), 0);
    EXPECT_EQ(kind, 20);
    EXPECT_EQ(g_session.m_isReducedEffect, expected);
  }
  // The greeting keeps its words as the pending chat text.
  EXPECT_EQ(ParseChatLine("/hi all my friends", kind, args, &mode), -1);
  EXPECT_EQ(kind, 150);
  // The argument takes the first word only, while the pending text takes them all, each followed
  // by a space.
  EXPECT_EQ(args.arg[0], "all");
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "all my friends ");
}

}  // namespace
