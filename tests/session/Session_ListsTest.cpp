// Tests of the party, friend and quest lists, the name checks and the small session queries.
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Chat lines, mode messages and whisper names recorded by the service callbacks, so a test can
// check what a session call sends out as well as what the session stores. SetUp empties them,
// installs the callbacks in g_sessionServices and then builds the CSession. The callbacks are
// lambdas that capture nothing, which is why the records sit at file level and not in the fixture.
std::vector<std::string> g_lines;
std::vector<std::pair<int, intptr_t>> g_modeMsgs;
std::vector<std::string> g_whisperNames;

class SessionListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    g_modeMsgs.clear();
    g_whisperNames.clear();
    g_sessionServices.addChatLine = [](const char* text, uint32_t, int) { g_lines.emplace_back(text); };
    // The first argument is a plain number for some messages and a text pointer for
    // MM_SEND_WHISPER. The pointer is read only for that message, and the text is copied at once,
    // so the record does not depend on how long the sender keeps its buffer.
    g_sessionServices.sendModeMsg = [](int32_t msg, intptr_t a, intptr_t, intptr_t) -> int32_t {
      g_modeMsgs.emplace_back(msg, a);
      if (msg == MM_SEND_WHISPER) g_whisperNames.emplace_back(reinterpret_cast<const char*>(a));
      return 0;
    };
    m_session = std::make_unique<CSession>();
  }
  // The services, the guild data and the service type are globals that outlive the fixture.
  // Without this reset, a callback or guild member set by one test would still be there in the
  // next.
  void TearDown() override {
    g_sessionServices = SessionServices();
    g_guildInfo.Reset();
    g_serviceType = 0;
  }
  // Note the order of the two ids: aid comes before gid. What a caller leaves out stays 0 or
  // empty.
  static PartyMemberInfo Member(const char* name, uint32_t aid = 0, uint32_t gid = 0, const char* map = "") {
    PartyMemberInfo m;
    m.m_isValid = 1;
    m.m_characterName = name;
    m.m_aid = aid;
    m.m_gid = gid;
    m.m_mapName = map;
    return m;
  }
  std::unique_ptr<CSession> m_session;
};

TEST_F(SessionListsTest, PartyColoursFollowPositionAndMapsBecomeRsw) {
  CSession& s = *m_session;
  // Seventeen members get aids 100 to 116, so the last one sits at index 16 and index 17 is the
  // first unused position.
  for (int i = 0; i < 17; ++i)
    s.UpdatePartyMember(Member(("m" + std::to_string(i)).c_str(), 100 + i, 0, "field.gat"));
  EXPECT_EQ(s.GetPartyMemberAt(8).m_color, 0xff787878u);
  EXPECT_EQ(s.GetPartyMemberAt(16).m_color, 0xff323232u);
  EXPECT_EQ(s.GetPartyMemberAt(3).m_mapName, "field.rsw");
  // An update under a listed name replaces the record in place: m2 goes from aid 102 to 999, the
  // count stays 17 and the colour is still the one of index 2. The map "ab.g" does not end in
  // ".gat", so it is stored unchanged.
  s.UpdatePartyMember(Member("m2", 999, 0, "ab.g"));
  EXPECT_EQ(s.GetPartyMemberCount(), 17);
  EXPECT_EQ(s.GetPartyMemberAt(2).m_aid, 999u);
  EXPECT_EQ(s.GetPartyMemberAt(2).m_color, 0xff000000u);
  EXPECT_EQ(s.GetPartyMemberAt(2).m_mapName, "ab.g");
  EXPECT_EQ(s.GetPartyMemberAidByName("m5"), 105u);
  EXPECT_EQ(s.GetPartyMemberByAid(104).m_characterName, "m4");
  // Positions just past either end give a record with m_isValid 0, so callers test that flag
  // instead of checking the index first.
  EXPECT_EQ(s.GetPartyMemberAt(17).m_isValid, 0);
  EXPECT_EQ(s.GetPartyMemberAt(-1).m_isValid, 0);
  // With m0 gone, m1 moves up to index 0 and still carries the colour it was given at index 1.
  s.RemovePartyMemberByName("m0");
  EXPECT_EQ(s.GetPartyMemberAt(0).m_color, 0xff007878u);  // no recolouring
  s.ClearPartyList();
  EXPECT_EQ(s.GetPartyMemberCount(), 0);
}

TEST_F(SessionListsTest, FriendStatesAndLoginNotices) {
  CSession& s = *m_session;
  // The percent signs show that a name goes into the notice as plain text. If it were used as a
  // format string, the exact comparison below would fail.
  s.UpdateFriend(Member("Ann%n%s", 1, 11));
  s.UpdateFriend(Member("Bob", 2, 12));
  s.m_isShowLogInOut = 1;
  // Aid 1 belongs to Ann and gid 12 to Bob. Both ids must match the same friend, so this changes
  // nothing and prints no line.
  EXPECT_FALSE(s.SetFriendState(1, 12, 0));
  EXPECT_TRUE(g_lines.empty());
  EXPECT_TRUE(s.SetFriendState(1, 11, 0x100));  // low byte 0: logged in
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0], std::string(plat::Cp949("Ann%n%s 님이 로그인했습니다.")));
  EXPECT_TRUE(s.SetFriendState(2, 12, 1));
  EXPECT_EQ(g_lines.back(), std::string(plat::Cp949("Bob 님이 로그아웃했습니다.")));
  // The switch silences the notice only: the state still changes and the call still returns true,
  // while the line count stays at 2.
  s.m_isShowLogInOut = 0;
  EXPECT_TRUE(s.SetFriendState(2, 12, 0));
  EXPECT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(s.GetFriendAt(1).m_state, 0);
  EXPECT_TRUE(s.IsFriendName("Bob"));
  EXPECT_FALSE(s.IsFriendName("bob"));
  // Friends are removed by gid, here Bob's 12. The second call finds nobody left with it and
  // returns false.
  EXPECT_TRUE(s.RemoveFriend(12));
  EXPECT_FALSE(s.RemoveFriend(12));
}

TEST_F(SessionListsTest, GreetingsGoToEveryFriendAndTheCountHoldsAt40) {
  CSession& s = *m_session;
  // These friends share aid 0 and gid 0 and differ by name alone. The 45 whispers expected below
  // show that equal ids do not merge entries.
  for (int i = 0; i < 45; ++i) s.UpdateFriend(Member(("f" + std::to_string(i)).c_str()));
  std::string lastText;
  // The whisper text lands in g_lines as well, so the front line after a greeting is the text set
  // for the whisper.
  g_sessionServices.setWhisperText = [](const char* text) { g_lines.emplace_back(text); };
  // A null text selects the built-in greeting, which gets the same "(Hi) " prefix as a text from
  // the caller.
  s.GreetFriends(nullptr);
  EXPECT_EQ(g_whisperNames.size(), 45u);
  EXPECT_EQ(g_whisperNames[44], "f44");
  EXPECT_EQ(g_lines.front(), "(Hi) *^_^*");
  // The counter stops at 40, but the sending does not: friends 41 to 45 were whispered to as well.
  EXPECT_EQ(s.m_greetingCount, 40);
  g_lines.clear();
  s.GreetFriends("hello");
  EXPECT_EQ(g_lines.front(), "(Hi) hello");
}

TEST_F(SessionListsTest, QuestsUpdateOnlyTheActiveFlagOfAListedQuest) {
  CSession& s = *m_session;
  QuestInfo q;
  q.m_questId = 7;
  q.m_isActive = 1;
  q.m_huntCount = 2;
  EXPECT_TRUE(s.UpdateQuest(q));
  // This record leaves m_huntCount at its default. The 2 that is still listed afterwards shows
  // that a repeated quest id copies the active flag and not the whole record.
  QuestInfo again;
  again.m_questId = 7;
  again.m_isActive = 0;
  EXPECT_FALSE(s.UpdateQuest(again));
  ASSERT_EQ(s.m_quests.size(), 1u);
  EXPECT_EQ(s.m_quests.front().m_isActive, 0);
  EXPECT_EQ(s.m_quests.front().m_huntCount, 2);
}

// The pairs mark the limits of the check. One or two extra characters in front still count as
// alike, four do not; two replaced letters pass ("Gxndolf" against "Gandolf" and "Gandalf" alike
// in shape), four in a row fail; two extra characters at both ends pass, three at the end fail.
TEST_F(SessionListsTest, NamesLookAlike) {
  const struct {
    const char* a;
    const char* b;
    bool alike;
  } cases[] = {
      {"Gandalf", "Gandalf", true},     {"xGandalf", "Gandalf", true},     {"xyGandalf", "Gandalf", true},
      {"Gandolf", "Gandalf", true},     {"Gxndolf", "Gandalf", true},      {"Bilbo", "BiIbo", true},
      {"Gandxalf", "Gandalf", true},    {"Frodo", "Gandalf", false},       {"abcdefghij", "Gandalf", false},
      {"xyGandalfzz", "Gandalf", true}, {"xyzwGandalf", "Gandalf", false}, {"xyzwvGandalf", "Gandalf", false},
      {"Gxxxxlf", "Gandalf", false},    {"Gandalfxyz", "Gandalf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesLookAlike(c.a, c.b), c.alike) << c.a << " / " << c.b;
  // The lengths 40 and 30 differ by ten, which would matter if the whole names were compared. Cut
  // to 23 characters, both are the same run of letters.
  const std::string longA(40, 'a'), longB(30, 'a');
  EXPECT_TRUE(NamesLookAlike(longA.c_str(), longB.c_str()));  // compared on 23 characters
}

TEST_F(SessionListsTest, FriendAndGuildNameChecks) {
  CSession& s = *m_session;
  s.UpdateFriend(Member("Gandalf"));
  GuildMemberInfo member;
  member.m_name = "Aragorn";
  g_guildInfo.AddMember(member);
  // The master's name is a separate field and is not added as a member, so the exact check has to
  // look at both places.
  g_guildInfo.m_masterName = "Elrond";
  EXPECT_TRUE(s.IsFriendLikeName("xGandalf"));
  EXPECT_TRUE(s.IsGuildMemberName("Aragorn"));
  EXPECT_TRUE(s.IsGuildMemberName("Elrond"));
  EXPECT_FALSE(s.IsGuildLikeName("Elrondx"));  // the master is not in the look-alike check
  // The letters "rn" read as "m" at a glance, so this name passes for "Aragorn" although it is one
  // character shorter.
  EXPECT_TRUE(s.IsGuildLikeName("Aragom"));
}

TEST_F(SessionListsTest, TextChecks) {
  EXPECT_TRUE(CSession::IsAsciiText("Plain"));
  EXPECT_FALSE(CSession::IsAsciiText("가"));
  EXPECT_TRUE(CSession::IsAsciiText(""));
  // An empty text counts as having an edge space, so a caller that refuses edge spaces refuses
  // empty input too. A space between two letters does not count.
  const struct {
    const char* text;
    bool edge;
  } edges[] = {{"", true}, {" a", true}, {"a ", true}, {"a b", false}, {"ab", false}};
  for (const auto& c : edges) EXPECT_EQ(CSession::HasEdgeSpace(c.text), c.edge) << c.text;
}

TEST_F(SessionListsTest, PartyMemberAidNeedsAFlaggedMap) {
  CSession& s = *m_session;
  s.UpdatePartyMember(Member("A", 55));
  EXPECT_FALSE(s.IsPartyMemberAid(55));  // no world
  // Static, so that the lambda can read it without a capture and the test can change the flag
  // after the callback is installed.
  static int flagA = 0;
  g_sessionServices.getWorldPartyFlags = [](int& a, int& b) {
    a = flagA;
    b = 0;
    return true;
  };
  // The callback now reports a world, but both flags are 0, so even a listed member is refused.
  // One raised flag is enough to accept aid 55, while 56 stays refused because it is not in the
  // party.
  EXPECT_FALSE(s.IsPartyMemberAid(55));
  flagA = 1;
  EXPECT_TRUE(s.IsPartyMemberAid(55));
  EXPECT_FALSE(s.IsPartyMemberAid(56));
}

TEST_F(SessionListsTest, QueriesAndShortcutRecords) {
  CSession& s = *m_session;
  s.g_chatCommandTable = {{"/bgm", 7}, {"/effect", 8}, {"/sound", 11}};
  EXPECT_EQ(s.GetChatCommandId("/effect"), 8);
  // The lookup is case-sensitive, and a command that is not in the table gives 3, not 0 or -1.
  EXPECT_EQ(s.GetChatCommandId("/EFFECT"), 3);
  EXPECT_EQ(s.GetChatCommandId("/zzz"), 3);

  // An actor without a stored value reads as -1. Setting the same actor twice overwrites the
  // entry, so the map still holds one.
  EXPECT_EQ(s.GetActorValue(5), -1);
  s.SetActorValue(5, 1);
  s.SetActorValue(5, 2);
  EXPECT_EQ(s.GetActorValue(5), 2);
  EXPECT_EQ(s.m_actorValues.size(), 1u);

  // The callback accepts id 9 alone, and the session's account is 9. The argument still decides: 7
  // passes under both service types, while 1 fails under type 0 and 5 fails under type 1.
  g_sessionServices.isAdminId = [](uint32_t aid) { return aid == 9; };
  s.m_accountId = 9;
  g_serviceType = 0;
  EXPECT_TRUE(s.IsSpecialAccount(7));
  EXPECT_FALSE(s.IsSpecialAccount(1));
  g_serviceType = 1;
  EXPECT_TRUE(s.IsSpecialAccount(7));
  EXPECT_FALSE(s.IsSpecialAccount(5));

  s.m_activeStates = {29};
  EXPECT_TRUE(s.HasState29());
  EXPECT_FALSE(s.HasState107());

  // The page is switched before each group of calls because the search for an older copy is
  // limited to the current page. Record 11 is set while page 1 is current, records 2 and 5 while
  // page 0 is.
  s.m_shortcutPage = 1;
  s.SetShortcutRecord(0, 501, 1, 11);
  s.m_shortcutPage = 0;
  s.SetShortcutRecord(0, 501, 1, 2);
  // Drops the messages of the two earlier calls, so the two counted below come from the move
  // alone: first record 2, which is emptied, then record 5, which is filled.
  g_modeMsgs.clear();
  s.SetShortcutRecord(0, 501, 1, 5);
  EXPECT_EQ(s.m_shortcutRecords[2].m_id, 0);
  EXPECT_EQ(s.m_shortcutRecords[5].m_id, 501);
  EXPECT_EQ(s.m_shortcutRecords[11].m_id, 501);  // another page's copy stays
  ASSERT_EQ(g_modeMsgs.size(), 2u);
  EXPECT_EQ(g_modeMsgs[0], (std::pair<int, intptr_t>{269, 2}));
  EXPECT_EQ(g_modeMsgs[1], (std::pair<int, intptr_t>{269, 5}));
  s.ClearShortcutRecords();
  EXPECT_EQ(s.m_shortcutRecords[11].m_id, 0);
}

}  // namespace
