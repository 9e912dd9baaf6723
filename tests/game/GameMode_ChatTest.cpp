// Chat sending: every chat message's request as the zone server reads it, the refusals and the flood rules on
// a scripted clock.
#include "ZoneRequestFixture.h"
#include "app/BadWordList.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/GuildInfo.h"
#include "session/SessionServices.h"
#include "support/TempDir.h"

namespace {

class GameModeChatTest : public ZoneRequestTest {
 protected:
  void TearDown() override {
    g_guildInfo.m_guildId = 0;
    g_badWordList.Clear();
    g_session.m_activeStates.clear();
    g_session.m_prohibitionRecords.clear();
    g_session.m_partyMembers.clear();
    ZoneRequestTest::TearDown();
  }
  CGameMode mode;
};

TEST_F(GameModeChatTest, EachChatMessageSendsItsRequest) {
  g_guildInfo.m_guildId = 7;
  // Group lines go out only with a group to hear them.
  PartyMemberInfo member;
  member.m_aid = 5;
  g_session.m_partyMembers.push_back(member);
  struct Case {
    const char* name;
    int message;
    intptr_t v1;
    const char* typed;
    Fields expected;
  };
  const Case cases[] = {
      {"public", MM_SEND_CHAT, 0, "hello", {{"id", "00f3"}, {"text", "Hero : hello"}}},
      {"broadcast 0", MM_SEND_BROADCAST, 0, "b0", {{"id", "0099"}, {"text", "Hero: b0"}}},
      {"broadcast 1", MM_SEND_BROADCAST, 1, "b1", {{"id", "019c"}, {"text", "Hero: b1"}}},
      {"broadcast 2", MM_SEND_BROADCAST, 2, "b2", {{"id", "0099"}, {"text", "b2"}}},
      {"broadcast 3", MM_SEND_BROADCAST, 3, "b3", {{"id", "019c"}, {"text", "b3"}}},
      {"broadcast 4", MM_SEND_BROADCAST, 4, "x", {{"id", "0099"}, {"text", "bluex"}}},
      {"broadcast 5", MM_SEND_BROADCAST, 5, "y", {{"id", "019c"}, {"text", "bluey"}}},
      {"whisper",
       MM_SEND_WHISPER,
       reinterpret_cast<intptr_t>("Friend"),
       "psst",
       {{"id", "0096"}, {"name", "Friend"}, {"text", "psst"}}},
      {"party", MM_SEND_PARTY_CHAT, 0, "to party", {{"id", "0108"}, {"text", "Hero : to party"}}},
      {"guild", MM_SEND_GUILD_CHAT, 0, "to guild", {{"id", "017e"}, {"text", "Hero : to guild"}}},
      {"battle", MM_SEND_BATTLE_CHAT, 0, "to battle", {{"id", "02db"}, {"text", "Hero : to battle"}}},
  };
  for (const Case& c : cases) {
    Say(mode, c.typed, c.message, c.v1);
    EXPECT_EQ(One(), c.expected) << c.name;
    EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "") << c.name;
  }
  mode.SendMsg(MM_REQ_00F3_SHORT, 0, 0, 0);
  auto bare = Drain();
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].bytes, (std::vector<uint8_t>{0xf3, 0x00, 0x02, 0x00}));
}

TEST_F(GameModeChatTest, RefusedLinesSendNothing) {
  g_badWordList.Clear();
  TempDir dir;
  dir.Write("data/manner.txt", "darn\r\n");
  {
    ScopedChdir cd(dir.Path());
    g_badWordList.LoadFile("manner.txt");
  }
  ASSERT_GT(g_badWordList.Count(), 0u);
  Say(mode, "");
  Say(mode, "oh darn it");
  Say(mode, "oh darn", MM_SEND_BROADCAST, 0);
  Say(mode, "no guild", MM_SEND_GUILD_CHAT);
  Say(mode, "myself", MM_SEND_WHISPER, reinterpret_cast<intptr_t>("Hero"));
  EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "");  // the whisper to oneself empties the input
  g_session.m_activeStates = {107};
  Say(mode, "muted");
  EXPECT_TRUE(Drain().empty());
  const std::string refused = MsgStr(50);
  EXPECT_EQ(chat->lines,
            (std::vector<RecordedLine>{{refused, 0x0000FF}, {refused, 0x0000FF}, {MsgStr(191), 0x0000FF}}));
}

TEST_F(GameModeChatTest, TheThirdSameLineInARowIsRefusedUnlessTheServerAllowsIt) {
  // A, A, B, A, A all go out; the third A in a row does not.
  for (const char* line : {"AAAAAAAA", "AAAAAAAA", "BBBBBBBB", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA"}) {
    clock.Advance(40000);
    Say(mode, line);
  }
  EXPECT_EQ(Drain().size(), 5u);
  EXPECT_EQ(chat->lines, (std::vector<RecordedLine>{{MsgStr(49), 0x0000FF}}));
  // A short line is refused on its third repeat too, but never counts as flooding.
  CGameMode other;
  for (int i = 0; i < 3; ++i) Say(other, "hi");
  EXPECT_EQ(Drain().size(), 2u);
  // The local rule is off on server type 3 and service type 10.
  for (int server : {3, 1}) {
    g_serverType = server;
    g_serviceType = server == 3 ? 0 : 10;
    CGameMode free;
    for (int i = 0; i < 4; ++i) Say(free, "again");
    EXPECT_EQ(Drain().size(), 4u) << server;
  }
}

// The requests of a run of lines, by id.
std::map<uint16_t, int> CountIds(const std::vector<testserver::ClientPacket>& sent) {
  std::map<uint16_t, int> n;
  for (const auto& p : sent) ++n[p.id];
  return n;
}

TEST_F(GameModeChatTest, TenQuickLinesMakeTheSelfProhibitionAndAreStillSent) {
  for (int i = 0; i < 11; ++i) {
    clock.Advance(500);
    Say(mode, "line " + std::to_string(i));
  }
  auto sent = Drain();
  EXPECT_EQ(CountIds(sent)[0x00f3], 11);
  ASSERT_GE(CountIds(sent)[0x0149], 1);
  for (const auto& p : sent) {
    if (p.id != 0x0149) continue;
    EXPECT_EQ(testserver::DecodeZoneRequest(p),
              (Fields{{"aid", "2000001"}, {"kind", "2"}, {"minutes", "10"}}));
  }
}

TEST_F(GameModeChatTest, LongLinesWithinThirtySecondsAreTooFastUnlessOneIsShort) {
  auto run = [&](bool oneShort) {
    CGameMode m;
    chat->lines.clear();
    for (int i = 0; i < 11; ++i) {
      clock.Advance(2500);
      std::string line = "a long line of chat number " + std::to_string(i);
      if (oneShort && i == 5) line = "short " + std::to_string(i);
      Say(m, line);
    }
    return CountIds(Drain())[0x0149];
  };
  EXPECT_GE(run(false), 1);
  EXPECT_EQ(chat->lines.back(), (RecordedLine{"TOO FAST CHATTING!", 0x6E96FF}));
  EXPECT_EQ(run(true), 0);
  EXPECT_TRUE(chat->lines.empty());
}

TEST_F(GameModeChatTest, ThreeRepeatEventsWithinNinetySecondsMakeTheSelfProhibition) {
  // "hello there", then with "!" and "!!" added: the variants count as the
  // same line, so the third makes one repeat event.
  int requests = 0;
  for (int event = 0; event < 3; ++event) {
    for (const char* line : {"hello there", "hello there!", "hello there!!"}) {
      clock.Advance(1000);
      Say(mode, line);
    }
    requests += CountIds(Drain())[0x0149];
    EXPECT_EQ(requests, event == 2 ? 1 : 0) << event;
    clock.Advance(31000);  // the next lines no longer match these
  }
}

TEST_F(GameModeChatTest, ProhibitionClampsItsMinutesAndTheMenuRowsKeepTheLog) {
  const std::pair<int, const char*> clamps[] = {{-5, "0"}, {45000, "30000"}, {77, "77"}};
  for (const auto& [minutes, sent] : clamps) {
    mode.SendMsg(MM_REQ_CHAT_PROHIBIT, 42, 1, minutes);
    EXPECT_EQ(One(), (Fields{{"id", "0149"}, {"aid", "42"}, {"kind", "1"}, {"minutes", sent}})) << minutes;
  }
  TempDir dir;
  ScopedChdir cd(dir.Path());
  g_sessionServices.findActor = [](uint32_t aid, WorldActorInfo& out) {
    out.aid = aid;
    return aid == 77;
  };
  mode.m_menuTargetAid = 77;
  mode.SendMsg(MM_REQ_CHAT_PROHIBIT_1, 15, 0, 0);
  EXPECT_EQ(One(), (Fields{{"id", "0149"}, {"aid", "77"}, {"kind", "1"}, {"minutes", "15"}}));
  EXPECT_EQ(g_session.m_prohibitionRecords.size(), 1u);
  mode.SendMsg(MM_REQ_CHAT_PROHIBIT_0, 15, 0, 0);
  EXPECT_EQ(One(), (Fields{{"id", "0149"}, {"aid", "77"}, {"kind", "0"}, {"minutes", "15"}}));
  EXPECT_TRUE(g_session.m_prohibitionRecords.empty());
  g_sessionServices.findActor = nullptr;
  g_serverType = 3;
  mode.SendMsg(MM_REQ_CHAT_PROHIBIT, 42, 1, 5);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(GameModeChatTest, SkillJokeSendsTheChosenLineOfItsFile) {
  TempDir dir;
  // The files are stored scrambled on the Korean service.
  std::string file = "first\r\n\tsecond line\r\nthird\r\n";
  ScrambleText(file.data());
  dir.Write("data/jokes.txt", file);
  ScopedChdir cd(dir.Path());
  mode.SendMsg(MM_SAY_SKILL_JOKE, reinterpret_cast<intptr_t>("jokes.txt"), 1, 0);
  EXPECT_EQ(One(), (Fields{{"id", "00f3"}, {"text", "Hero : second line"}}));
  for (const char* bad : {"missing.txt", "../outside.txt", "/etc/passwd", "C:\\x.txt"})
    mode.SendMsg(MM_SAY_SKILL_JOKE, reinterpret_cast<intptr_t>(bad), 1, 0);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(GameModeChatTest, TypedTextIsCutAtACharacterBoundary) {
  // A two-byte character across the chat line's 246-byte cut is left out whole.
  plat::SetCodePage(949);
  std::string text(238, 'a');
  text += "\xb0\xa1";  // a character of code page 949 at bytes 246 and 247 of "Hero : " + text
  Say(mode, text);
  EXPECT_EQ(One()["text"], "Hero : " + text.substr(0, 238));
  // A name longer than its field is cut before a character it would split.
  std::string name(23, 'n');
  name += "\xb0\xa1";
  Say(mode, "hi there", MM_SEND_WHISPER, reinterpret_cast<intptr_t>(name.c_str()));
  EXPECT_EQ(One()["name"], name.substr(0, 23));
  plat::SetCodePage(0);
}

}  // namespace
