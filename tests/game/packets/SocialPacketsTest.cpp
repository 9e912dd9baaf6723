// The party, guild, friend, PvP and ranking packets through the real packet loop: the session's party,
// guild and friend lists after each packet, the notices each result prints, the request and refusal flags
// that gate changes, and short or oversized packets.
#include "ZoneMail.h"
#include "ZonePacketFixture.h"
#include "ZoneSocial.h"
#include "app/ClientInfo.h"
#include "effect/primitives/EffectPrimitive.h"
#include "game/ChatCommand.h"
#include "game/packets/ZonePacketTable.h"
#include "net/PacketLength.h"
#include "platform/CodePage.h"
#include "session/GuildInfo.h"
#include "session/MailAuction.h"
#include "session/SocialState.h"
#include "support/ObjectWatch.h"
#include "ui/WindowIds.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"

#include <cstring>
#include <set>

// Feeds built server packets into a running game mode and checks what they leave behind: the
// session's party and friend lists, the guild record, the map marks, the chat lines and the
// replies sent. Most expectations read global objects, so the fixture clears these before and
// after a test. Inside a test the packets build on one another, and a step table is a history
// whose rows depend on those above. Tests of printed text go through a helper that empties the
// recorded chat first, so only the lines of the packet just played are compared.
extern int g_frameTicks;

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::GuildMember;
using testserver::PartyMember;
using Lines = std::vector<ChatLines::Line>;

// An account id, a character id and a guild id. Party packets name a member by account alone,
// while friend and guild member packets carry account and character, so the two ids must stay a
// matching pair.
constexpr uint32_t kMate = 2000101, kMateChar = 150101, kGuild = 77;
constexpr char kOwnName[] = "Ilse";

class SocialPacketsTest : public ZonePacketTest {
 protected:
  // The base fixture is set up first and the social state is put in a known condition on top of
  // it. The log-in-out switch is on because the guild notice prints only with it, and the no-trade
  // switch is off because friend requests are otherwise refused without asking.
  void SetUp() override {
    ZonePacketTest::SetUp();
    ResetClientInfo();
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", kOwnName);
    g_session.ClearPartyList();
    g_session.ClearFriendList();
    g_guildInfo.Reset();
    g_session.m_isShowLogInOut = 1;
    g_session.m_isNoTrade = 0;
    // Type needs this table: the slash commands typed in the guild chat test are looked up as chat
    // commands.
    InitChatCommandTable();
  }
  // The session and guild record are globals that outlive the test. The player's guild id and
  // emblem version are separate globals beside the guild record, so they are zeroed here as well;
  // a later test's player would otherwise be placed wearing them.
  void TearDown() override {
    g_session.ClearPartyList();
    g_session.ClearFriendList();
    g_guildInfo.Reset();
    g_playerGuildId = g_playerEmblemVersion = 0;
    g_session.m_isNoTalkMsg = g_session.m_isNoTalkMsg2 = 0;
    g_session.m_charName[0] = 0;
    ZonePacketTest::TearDown();
  }
  // A line typed into the chat window.
  void Type(const std::string& line) {
    // The text travels as a pointer inside an integer argument. It points into the caller's
    // string, which may be a temporary that ends with the call, so the mode must be finished with
    // it when SendMsg returns.
    mode->SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line.c_str()), 0);
  }
  // The lines the packet printed.
  Lines LinesOf(const std::vector<uint8_t>& packet) {
    // Clearing before playing keeps the lines of earlier packets out of the result. The state
    // those packets changed is not undone.
    chat->lines.clear();
    Play(packet);
    return chat->lines;
  }
  // Names come back in list order, so comparing them checks the order of the members as well as
  // who is in the party.
  std::vector<std::string> PartyNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < g_session.GetPartyMemberCount(); ++i)
      names.push_back(g_session.GetPartyMemberAt(i).m_characterName);
    return names;
  }
  std::vector<std::string> FriendNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < g_session.GetFriendCount(); ++i)
      names.push_back(g_session.GetFriendAt(i).m_characterName);
    return names;
  }
  std::vector<std::string> GuildMemberNames() const {
    std::vector<std::string> names;
    for (const auto& m : g_guildInfo.m_members) names.push_back(m.m_name);
    return names;
  }
};

TEST_F(SocialPacketsTest, EveryPacketOfTheFamiliesHasAHandlerAndEverySamplePlaysCleanly) {
  const auto samples = testserver::SampleSocialPackets(kPlayer, kOwnName);
  // The count works together with the duplicate check below: 81 samples with no repeated id means
  // 81 different packets. A sample added to the list needs this number raised.
  EXPECT_EQ(samples.size(), 81u);
  std::set<uint16_t> ids;
  for (const auto& p : samples) {
    // The id is the first two bytes, low byte first: the bytes 82 02 give 0x0282.
    const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
    SCOPED_TRACE(GetZonePacketName(id) ? GetZonePacketName(id) : "unknown");
    EXPECT_TRUE(HasZoneHandler(id));
    EXPECT_TRUE(ids.insert(id).second);
    // Every sample has the length the packet table gives its id.
    const int table = g_packetLengths.Get(id);
    // Variable-length packets have no table size to compare with. For the others the sample must
    // match exactly, because packets follow each other without separators and a wrong length would
    // shift the start of the next one.
    if (table != PacketLengthTable::kVariableLength) {
      EXPECT_EQ(static_cast<int>(p.size()), table);
    }
  }
  // Played together through the loop, none breaks the stream: the last one still arrives.
  Play(samples);
  EXPECT_EQ(mode->m_partnerName, "Brisa");
}

TEST_F(SocialPacketsTest, ThePartyListFollowsEveryPacketThatChangesIt) {
  // The last two numbers are the role and the connection state. Role 0 is the leader, which is why
  // a list with this entry sets the leader flag to 1, and state 1 means not connected.
  const PartyMember self{kPlayer, kOwnName, "sample_port.gat", 0, 0};
  const PartyMember mate{kMate, "Brisa", "sample_port.gat", 1, 0};
  const PartyMember third{2000102, "Cato", "sample_cave.gat", 1, 1};
  struct Step {
    std::vector<uint8_t> packet;
    std::vector<std::string> names;
    std::string party;
    int leader;
  };
  // The rows run in order on one session. The third packet removes the Cato added by the second,
  // and the list that gives the player role 1 takes the leader flag away. When the player himself
  // leaves, names, party name and leader flag all go, though Brisa was still a member.
  const Step steps[] = {
      {reply::PartyMemberList("Wayfarers", {self, mate}), {kOwnName, "Brisa"}, "Wayfarers", 1},
      {reply::PartyMemberInfo("Wayfarers", third), {kOwnName, "Brisa", "Cato"}, "Wayfarers", 1},
      {reply::PartyMemberLeft(2000102, "Cato", 0), {kOwnName, "Brisa"}, "Wayfarers", 1},
      // A reason other than 0 and 1 keeps the member in the list.
      {reply::PartyMemberLeft(kMate, "Brisa", 2), {kOwnName, "Brisa"}, "Wayfarers", 1},
      {reply::PartyMemberList("Wayfarers", {PartyMember{kPlayer, kOwnName, "sample_port.gat", 1, 0}, mate}),
       {kOwnName, "Brisa"},
       "Wayfarers",
       0},
      // Only the header: empty, named, no refresh.
      {reply::PartyMemberList("Solo", {}), {}, "Solo", 0},
      {reply::PartyMemberList("Wayfarers", {self, mate}), {kOwnName, "Brisa"}, "Wayfarers", 1},
      {reply::PartyMemberLeft(kPlayer, kOwnName, 0), {}, "", 0},
  };
  for (const Step& s : steps) {
    Play(s.packet);
    EXPECT_EQ(PartyNames(), s.names);
    EXPECT_EQ(g_session.m_partyName, s.party);
    EXPECT_EQ(g_session.m_isPartyLeader, s.leader);
  }
  // Map names keep their extension changed to the game's.
  Play(reply::PartyMemberList("Wayfarers", {mate}));
  // The server sends "sample_port.gat" and the session holds "sample_port.rsw", so code comparing
  // a member's map with another name must not rely on the extension.
  EXPECT_EQ(g_session.GetPartyMemberAt(0).m_mapName, "sample_port.rsw");
}

TEST_F(SocialPacketsTest, MemberMarksFollowPositionsMapsStatesAndLeaving) {
  // The current map is set without an extension, so the packets' "sample_port.gat" matches it only
  // if extensions are left out of the comparison.
  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "sample_port");
  Play(reply::PartyMemberList("Wayfarers",
                              {{kMate, "Brisa", "sample_port.gat", 1, 0}, {2000102, "Cato", "x.gat", 1, 0}}));
  Play({reply::PartyMemberPos(kMate, 41, 42), reply::PartyMemberPos(2000102, 5, 6)});
  // Both members get a mark, even Cato, whose listed map is not the current one: a position packet
  // does not check the map. The assertion also has to come before the lookups below, because
  // indexing the map would insert a missing entry.
  ASSERT_EQ(mode->m_memberMarks.size(), 2u);
  EXPECT_EQ(mode->m_memberMarks[kMate].x, 41);
  EXPECT_EQ(mode->m_memberMarks[kMate].y, 42);
  // Same map but for the extension keeps the mark; another map or not connected loses it.
  Play(reply::PartyMemberInfo("Wayfarers", {kMate, "Brisa", "sample_port.gat", 1, 0}));
  EXPECT_EQ(mode->m_memberMarks.count(kMate), 1u);
  Play(reply::PartyMemberInfo("Wayfarers", {kMate, "Brisa", "sample_cave.gat", 1, 0}));
  EXPECT_EQ(mode->m_memberMarks.count(kMate), 0u);
  // The map change has just removed the mark, so it is put back; otherwise the check for the
  // disconnected member would pass without testing anything.
  Play(reply::PartyMemberPos(kMate, 41, 42));
  Play(reply::PartyMemberInfo("Wayfarers", {kMate, "Brisa", "sample_port.gat", 1, 1}));
  EXPECT_EQ(mode->m_memberMarks.count(kMate), 0u);
  // The player leaving clears every mark.
  Play(reply::PartyMemberLeft(kPlayer, kOwnName, 0));
  // Brisa's mark was already gone, so it is Cato's that shows the clearing reaches the marks of
  // other members.
  EXPECT_TRUE(mode->m_memberMarks.empty());
}

TEST_F(SocialPacketsTest, EachResultPrintsItsMessageInItsColourAndKind) {
  struct Case {
    std::vector<uint8_t> packet;
    Lines lines;
  };
  // A line is text, colour and kind. Message texts appear here as "m" and their number, so
  // "m1451000m146" is message 145, the amount 1000 and message 146 joined together. An empty list
  // means that the result code must print nothing.
  const Case cases[] = {
      {reply::PartyCreateResult(0), {{"m77", 0xFFFF00, 0}}},
      {reply::PartyCreateResult(3), {{"m1387", 0x0000FF, 0}}},
      {reply::PartyCreateResult(9), {}},
      {reply::PartyInviteResult("Brisa", 2), {{"m82", 0xFFFF00, 0}}},
      {reply::PartyInviteResult("Brisa", 6), {}},
      {reply::PartyInviteResult2("Brisa", 7), {{"m71", 0x0000FF, 0}}},
      {reply::PartyInviteResult2("Brisa", 5), {{"m1324", 0x0000FF, 0}}},
      {reply::GroupinfoChange(0), {{"m291 - m292 : m287", 0x00FFFF, 11}}},
      {reply::GroupinfoChange(1), {{"m291 - m292 : m288", 0x00FFFF, 11}}},
      {reply::GroupinfoChange(2), {{"m373", 0x00FFFF, 11}}},
      {reply::GroupinfoChange(3), {}},
      {reply::PartyInviteRefusal(1), {{"m1325", 0x64FFFF, 0}}},
      {reply::PartyInviteRefusal(0), {{"m1326", 0x64FFFF, 0}}},
      {reply::MessageById(1221), {{"m1221", 0x0000FF, 0}}},
      {reply::MessageById(500), {{"m500", 0xFFFFFF, 0}}},
      {reply::BossInfo(0, 0, 0, 0, 0, "Gloomfang"), {{"m1223", 0xFFFFFF, 0}}},
      {reply::BossInfo(1, 3, 4, 0, 0, "Gloomfang"), {}},
      {reply::BossInfo(3, 0, 0, 0, 1, "Gloomfang"), {{"m1261", 0xFFFFFF, 0}}},
      {reply::BossInfo(3, 0, 0, 0, 5, "Gloomfang"), {{"m1224", 0xFFFFFF, 0}}},
      {reply::BossInfo(4, 0, 0, 0, 5, "Gloomfang"), {}},
      {reply::MvpExp(1000), {{"m1451000m146", 0xFFFF00, 0}}},
      {reply::MvpItemOverweight(), {{"m147", 0x0000FF, 0}}},
      {reply::GuildMoneyResult(2), {{"m685", 0x2323fa, 0}}},
      {reply::GuildMoneyResult(4), {{"m694", 0x2323fa, 0}}},
      {reply::GuildMoneyResult(5), {}},
      {reply::GuildCreateResult(0), {{"m374", 0xFFFF00, 4}}},
      {reply::GuildCreateResult(3), {{"m405", 0x00FFFF, 4}}},
      {reply::GuildInviteResult(3), {{"m381", 0x0000FF, 4}}},
      {reply::GuildAllyResult(4), {{"m398", 0x00FFFF, 4}}},
      {reply::GuildAllyResult(5), {}},
      {reply::GuildHostilityResult(2), {{"m497", 0x0000FF, 4}}},
      {reply::GuildDisbandResult(1), {{"m401", 0x00FFFF, 0}}},
      {reply::GuildDisbandResult(2), {{"m402", 0x00FFFF, 4}}},
      {reply::GuildDisbandReason("tired"), {{"m367", 0x00FFFF, 4}}},
      {reply::FriendAddResult(1, {kMate, kMateChar, "Brisa"}), {{"m822", 0x0000FF, 0}}},
      {reply::FriendAddResult(2, {kMate, kMateChar, "Brisa"}), {{"m819", 0x0000FF, 0}}},
      {reply::PvpRecord(3, 1, 20), {{"m853", 0xFFFF00, 0}}},
      {reply::MannerPointResult(0), {{"m854", 0xFFFF00, 0}}},
      {reply::MannerPointResult(4), {{"m833", 0x00FFFF, 0}}},
      {reply::MannerPointResult(1), {}},
      {reply::MannerPointGiven(0, "Brisa"), {{"m387", 0xFFFF00, 0}}},
      {reply::MannerPointGiven(1, "Brisa"), {}},
      {reply::RankPoint(0x021c, 2, 40), {{"m902", 0xCDFFCD, 0}}},
      {reply::RankPoint(0x0280, 2, 40, 4051), {{"m1209", 0xFFCDCD, 0}}},
      {reply::RankPoint(0x0280, 2, 40, 4000), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GetZonePacketName(static_cast<uint16_t>(c.packet[0] | (c.packet[1] << 8))));
    // Whole lists are compared, so an extra line fails just as a missing or differently coloured
    // one does.
    EXPECT_EQ(LinesOf(c.packet), c.lines);
  }
}

TEST_F(SocialPacketsTest, TheBossMarkNamesTheBossAndAnInvitationRefusedForAnotherPartySaysSo) {
  // The short numbered texts have no place for a name, so the boss's name can be checked only with
  // the real ones. Those are in code page 949, and the expected literals are converted to it
  // before comparing.
  InitMsgStringTable();  // the built-in texts
  EXPECT_EQ(LinesOf(reply::BossInfo(2, 3, 4, 0, 0, "Gloomfang")),
            (Lines{{plat::Cp949("Gloomfang의 위치가 미니맵에 표시됩니다."), 0xFFFFFF, 0}}));
  EXPECT_EQ(LinesOf(reply::PartyInviteResult("Brisa", 0)),
            (Lines{{plat::Cp949("이미 다른 파티에 가입되어 있는 캐릭터입니다."), 0x0000FF, 0}}));
}

TEST_F(SocialPacketsTest, RankingTablesPrintHeaderTenLinesAndFooterInTheirColours) {
  // Only two entries are sent, yet ten rows are printed between header and footer, which makes
  // twelve lines. Rows 3 to 10 are filled with an empty name and 0 points. Rank, name and points
  // are right-aligned, so " [ 1 ]" and "[ 10 ]" take the same width.
  const Lines lines = LinesOf(reply::RankTable(0x0282, {{"Brisa", 90}, {"Cato", 7}}, 4051));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], (ChatLines::Line{"========== OSEMOPIRITO RANK ===========", 0x050505, 0}));
  EXPECT_EQ(lines[1].text, " [ 1 ]            Brisa  :    90 POINT");
  EXPECT_EQ(lines[1].color, 0x9B9B9B);
  EXPECT_EQ(lines[10].text, "[ 10 ]                   :     0 POINT");
  EXPECT_EQ(lines[11].color, 0x050505);
  // With this job number the table is not printed at all, whereas the 0x0238 table below prints
  // its frame even with no entries.
  EXPECT_TRUE(LinesOf(reply::RankTable(0x0282, {}, 4000)).empty());
  EXPECT_EQ(LinesOf(reply::RankTable(0x0238, {})).back().text, "======================================");
}

TEST_F(SocialPacketsTest, TheHuntingListKeepsAtMostFiveThousandBytes) {
  const Lines lines = LinesOf(reply::HuntingList(std::string(5995, 'h')));
  // The list is printed between two other lines, so its text is the middle one. Of the 5995
  // characters sent, 5000 remain.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text.size(), 5000u);
}

TEST_F(SocialPacketsTest, PartyChatIsCutToItsBufferAndLoggedAsItsSender) {
  // Of 300 characters 259 are printed, which makes 260 bytes with the terminating zero. The
  // sender's account picks the colour: one for the player's own lines and another for those of
  // others, even though no party list was received here.
  Lines lines = LinesOf(reply::PartyChat(kPlayer, std::string(300, 'a')));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text.size(), 259u);
  EXPECT_EQ(lines[0].color, 0x00C8FF);
  EXPECT_EQ(lines[0].kind, 3);
  lines = LinesOf(reply::PartyChat(kMate, "Brisa : hi"));
  EXPECT_EQ(lines, (Lines{{"Brisa : hi", 0xC8C8FF, 3}}));
}

TEST_F(SocialPacketsTest, TheGuildRecordFollowsItsPackets) {
  reply::GuildSummary g;
  g.guildId = kGuild;
  g.members = 3;
  g.name = "Lanterns";
  // "Ilsea" begins with "Ilse", so a comparison by prefix would wrongly make the player master.
  // The whole name has to match, as the second packet shows.
  g.master = std::string(kOwnName) + "a";  // only starts with the player's name
  g.territory = std::string(16, 't');
  Play(reply::GuildInfo(g));
  EXPECT_EQ(g_guildInfo.m_name, "Lanterns");
  EXPECT_EQ(g_guildInfo.m_isMaster, 0);
  EXPECT_EQ(g_guildInfo.m_manageLand, std::string(16, 't'));
  g.master = kOwnName;
  Play(reply::GuildInfo(g, true));
  EXPECT_EQ(g_guildInfo.m_isMaster, 1);
  EXPECT_EQ(g_guildInfo.m_infoMemberCount, 3);

  // The third argument is a set of rights: 0x01 allows inviting and 0x10 expelling, so 0x10 alone
  // gives expel without invite. The last argument is the master flag, and its 0 overrides the
  // mastership the guild summary has just set.
  Play(reply::MyGuildInfo(kGuild, 2, 0x10, 0));
  EXPECT_EQ(g_guildInfo.m_canInvite, 0);
  EXPECT_EQ(g_guildInfo.m_canExpel, 1);
  EXPECT_EQ(g_guildInfo.m_isMaster, 0);

  GuildMember a{kMate, kMateChar, 1, 1, 0, 4, 30, 100, 1, 1, "", "Brisa"};
  GuildMember b{2000102, 150102, 1, 1, 0, 4, 30, 300, 0, 2, "", "Cato"};
  GuildMember c{2000103, 150103, 1, 1, 0, 4, 30, 0, 1, 2, "", "Dara"};
  // The titles are sent before the members, so that a member's position number can be turned into
  // a title: Brisa's position 1 becomes "Keeper".
  Play(reply::GuildPositionTitles({{1, 0, 0, 0, "Keeper"}, {2, 0, 1, 0, "Scout"}}));
  Play(reply::GuildMemberList({a, b, c}));
  EXPECT_EQ(GuildMemberNames(), (std::vector<std::string>{"Brisa", "Cato", "Dara"}));
  EXPECT_EQ(g_guildInfo.m_memberCount, 3);
  std::vector<float> shares;
  for (const auto& m : g_guildInfo.m_members) shares.push_back(m.m_share);
  // A share is the member's part of the guild's summed contribution in percent. The contributions
  // are 100, 300 and 0, together 400, which gives 25, 75 and 0. These values are exact as floats,
  // so comparing them directly works.
  EXPECT_EQ(shares, (std::vector<float>{25, 75, 0}));
  EXPECT_EQ(g_guildInfo.m_members.front().m_positionTitle, "Keeper");

  // Additions, position changes and relation changes wait until a guild page asked for their list.
  GuildMember d{2000104, 150104, 1, 1, 0, 4, 30, 0, 1, 2, "", "Edda"};
  Play(reply::GuildRelationList({{0, 78, "Tidewardens"}, {1, 79, "Ashen"}}));
  EXPECT_EQ(g_guildInfo.CountRelations(0), 1);
  // Nothing may change yet: there are still three members and one relation of either kind. The
  // same three packets are played again once the page is open, so the open page is the only
  // difference.
  Play({reply::GuildMemberAdded(d), reply::GuildRelationAdded({1, 80, "Grey"}),
        reply::GuildRelationRemoved(78, 0)});
  EXPECT_EQ(g_guildInfo.m_members.size(), 3u);
  EXPECT_EQ(g_guildInfo.CountRelations(1), 1);
  EXPECT_EQ(g_guildInfo.CountRelations(0), 1);
  // The information page asks for the guild with its relations and for the members.
  g_windowMgr.MakeWindow(WID_GUILD_INFO);
  Play({reply::GuildMemberAdded(d), reply::GuildRelationAdded({1, 80, "Grey"}),
        reply::GuildRelationRemoved(78, 0)});
  EXPECT_EQ(g_guildInfo.m_members.size(), 4u);
  EXPECT_EQ(g_guildInfo.CountRelations(1), 2);
  EXPECT_EQ(g_guildInfo.CountRelations(0), 0);
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);

  Play(reply::GuildPositionList({{1, 0x11, 0, 5, ""}, {2, 0x01, 1, 0, ""}}));
  ASSERT_EQ(g_guildInfo.m_positions.size(), 2u);
  EXPECT_EQ(g_guildInfo.m_positions.front().m_canInvite, 1);
  EXPECT_EQ(g_guildInfo.m_positions.front().m_canExpel, 1);
  EXPECT_EQ(g_guildInfo.m_positions.back().m_canExpel, 0);
  // Having opened the information page is not enough for this packet: the tax stays 0 until the
  // position page itself is open, and then becomes 9.
  Play(reply::GuildPositionsChanged({{2, 0x10, 1, 9, "Ranger"}}));
  EXPECT_EQ(g_guildInfo.m_positions.back().m_tax, 0);
  g_windowMgr.MakeWindow(WID_GUILD_POSITION);
  Play(reply::GuildPositionsChanged({{2, 0x10, 1, 9, "Ranger"}}));
  EXPECT_EQ(g_guildInfo.m_positions.back().m_tax, 9);
  EXPECT_EQ(g_guildInfo.m_positions.back().m_title, "Ranger");
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);

  // Brisa moves from position 1 to 2 and gets "Ranger", the changed title, not the "Scout" that
  // was first sent for position 2.
  Play(reply::GuildMemberPositions({{kMate, kMateChar, 2}}));
  EXPECT_EQ(g_guildInfo.m_members.front().m_positionTitle, "Ranger");

  // Another member leaving prints two lines, and leaves the list that the information page asked for even
  // though the member page never opened; an expelled one joins the expelled list.
  EXPECT_EQ(LinesOf(reply::GuildMemberLeft("Cato", "travels")),
            (Lines{{"m364", 0x00FFFF, 4}, {"m365", 0x00FFFF, 4}}));
  EXPECT_EQ(GuildMemberNames(), (std::vector<std::string>{"Brisa", "Dara", "Edda"}));
  Play(reply::GuildMemberExpelled("Dara", "pranks", "dara01"));
  ASSERT_EQ(g_guildInfo.m_bans.size(), 1u);
  EXPECT_EQ(g_guildInfo.m_bans.front().m_accountName, "dara01");
  Play(reply::GuildBanList({{"Rook", "rook01", "late"}, {"Vell", "vell", "loud"}}));
  // The ban list replaces what was there. Dara's entry from the expulsion is gone, so the size is
  // 2 and not 3.
  EXPECT_EQ(g_guildInfo.m_bans.size(), 2u);

  // The notice is kept, and printed only with the login-notice switch; an empty subject prints no line.
  g_session.m_isShowLogInOut = 0;
  EXPECT_TRUE(LinesOf(reply::GuildNotice("Hi", "Meet")).empty());
  EXPECT_EQ(g_guildInfo.m_noticeSubject, "Hi");
  g_session.m_isShowLogInOut = 1;
  // The 150 characters of the notice are cut to 119 before the brackets are put around them. The
  // empty subject adds no line of its own.
  EXPECT_EQ(LinesOf(reply::GuildNotice("", std::string(150, 'n'))),
            (Lines{{"[ " + std::string(119, 'n') + " ]", 0x80FFFF, 0}}));

  // Guild skills outside the guild range are dropped; the points are kept.
  Play(reply::GuildSkillList(3, {{10000, 1, 1}, {5, 1, 0}, {10015, 2, 0}}));
  EXPECT_EQ(g_session.m_guildSkills.size(), 2u);
  EXPECT_EQ(g_session.m_guildSkillPoints, 3);

  // Leaving resets the record.
  EXPECT_EQ(LinesOf(reply::GuildMemberLeft(kOwnName, "")), (Lines{{"m489", 0x0000FF, 4}}));
  EXPECT_EQ(g_guildInfo.m_guildId, 0);
  EXPECT_TRUE(g_guildInfo.m_members.empty());
}

// The player placed after a map change wears the guild and emblem the server last named for him, until
// his guild ends: its emblem shows and its members count as his own without the server repeating them.
TEST_F(SocialPacketsTest, TheOwnGuildAndEmblemOutlastAMapChangeUntilTheGuildEnds) {
  const std::vector<uint8_t> emblem{'B', 'M', 0, 1};
  // The rows share one history. A guild number of 0 stands for no guild, and the emblem of guild
  // 78 must leave version 2 in place although it carries version 9. After an ending, a new joining
  // packet has to set both values again.
  struct Step {
    const char* what;
    std::vector<uint8_t> packet;
    int guild, version;
  } steps[] = {
      {"own guild", reply::MyGuildInfo(kGuild, 2, 0x11, 1), kGuild, 2},
      {"another guild's emblem", reply::GuildEmblem(kGuild + 1, 9, emblem), kGuild, 2},
      {"a new own emblem", reply::GuildEmblem(kGuild, 3, emblem), kGuild, 3},
      {"left", reply::GuildMemberLeft(kOwnName, ""), 0, 0},
      {"joined again", reply::MyGuildInfo(kGuild, 4, 0, 0), kGuild, 4},
      {"expelled", reply::GuildMemberExpelled(kOwnName, "", "ilse01"), 0, 0},
      {"joined once more", reply::MyGuildInfo(kGuild, 5, 0, 1), kGuild, 5},
      {"disbanded", reply::GuildDisbandResult(0), 0, 0},
  };
  qeltest::ObjectWatcher watcher;
  for (const Step& s : steps) {
    Play(s.packet);
    // The current player object is noted before the map change and must be gone after it. If the
    // old object were kept, it would still hold the right guild and version, and the checks below
    // would prove nothing about placing a new one.
    const auto before = watcher.Watch(Player());
    Play(reply::MapMove("sample_port.gat", kCellX, kCellY));
    ASSERT_TRUE(watcher.Gone(before)) << s.what << ": the player is placed anew";
    EXPECT_EQ(Player()->GetGuildId(), s.guild) << s.what;
    EXPECT_EQ(Player()->GetEmblemVersion(), s.version) << s.what;
    EXPECT_EQ(CSession::IsOwnGuildId(kGuild), s.guild != 0) << s.what;
  }
}

TEST_F(SocialPacketsTest, GuildMarksAndChat) {
  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "sample_port");
  // The second position is the player's own and must not produce a mark, so the count is 1.
  Play({reply::GuildMemberPos(kMate, 10, 11), reply::GuildMemberPos(kPlayer, 1, 1)});
  EXPECT_EQ(mode->m_memberMarks2.size(), 1u);
  Play(reply::GuildMemberMap(kMate, "sample_port.gat"));
  EXPECT_EQ(mode->m_memberMarks2.size(), 1u);
  Play(reply::GuildMemberMap(kMate, "sample_cave.gat"));
  EXPECT_TRUE(mode->m_memberMarks2.empty());
  // The mark is set again because the change of map removed it; going offline must be able to
  // remove it by itself.
  Play(reply::GuildMemberPos(kMate, 10, 11));
  Play(reply::GuildMemberOnline(kMate, kMateChar, 0));
  EXPECT_TRUE(mode->m_memberMarks2.empty());

  // Guild chat is hidden by "/notalkmsg2" until it is typed again, not by "/notalkmsg".
  const Lines shown{{"Brisa : hi", 0xB4FFB4, 4}};
  EXPECT_EQ(LinesOf(reply::GuildChat("Brisa : hi")), shown);
  const struct {
    const char* typed;
    bool hides;
  } switches[] = {{"/notalkmsg2", true}, {"/notalkmsg", false}};
  for (const auto& c : switches) {
    // The commands are toggles. Typing each one a second time switches it back, so the next case
    // starts with guild chat shown.
    Type(c.typed);
    EXPECT_EQ(LinesOf(reply::GuildChat("Brisa : hi")), c.hides ? Lines{} : shown) << c.typed;
    Type(c.typed);
    EXPECT_EQ(LinesOf(reply::GuildChat("Brisa : hi")), shown) << c.typed;
  }
}

TEST_F(SocialPacketsTest, TheFriendListFollowsEveryPacketThatChangesIt) {
  struct Step {
    std::vector<uint8_t> packet;
    std::vector<std::string> names;
  };
  // Result 1 is a refusal and adds nobody. The second removal of Cato finds no such friend and
  // must leave the list alone, and an empty list from the server clears the old one.
  const Step steps[] = {
      {reply::FriendList({{kMate, kMateChar, "Brisa"}, {2000102, 150102, "Cato"}}), {"Brisa", "Cato"}},
      {reply::FriendAddResult(0, {2000103, 150103, "Dara"}), {"Brisa", "Cato", "Dara"}},
      {reply::FriendAddResult(1, {2000104, 150104, "Edda"}), {"Brisa", "Cato", "Dara"}},
      {reply::FriendRemoved(2000102, 150102), {"Brisa", "Dara"}},
      {reply::FriendRemoved(2000102, 150102), {"Brisa", "Dara"}},
      {reply::FriendList({}), {}},
  };
  for (const Step& s : steps) {
    Play(s.packet);
    EXPECT_EQ(FriendNames(), s.names);
  }
  Play(reply::FriendList({{kMate, kMateChar, "Brisa"}}));
  // Friends from the list start with state 1, not online, until a state packet with 0 reports them
  // online.
  EXPECT_EQ(g_session.GetFriendAt(0).m_state, 1);
  Play(reply::FriendState(kMate, kMateChar, 0));
  EXPECT_EQ(g_session.GetFriendAt(0).m_state, 0);
}

TEST_F(SocialPacketsTest, AFriendRequestWhileRefusingIsAnsweredAtOnce) {
  g_session.m_isNoTrade = 1;
  requests.clear();
  Play(reply::FriendRequest({kMate, kMateChar, "Brisa"}));
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r[0] | (r[1] << 8), PACKET_CZ_ACK_REQ_ADD_FRIENDS);
  // Two bytes of id and three 32-bit fields make 14: account, character and answer. The ids are
  // those of the requester, and answer 0 refuses.
  EXPECT_EQ(r.size(), 14u);
  auto u32 = [&](size_t o) {
    return static_cast<uint32_t>(r[o] | (r[o + 1] << 8) | (r[o + 2] << 16) | (r[o + 3] << 24));
  };
  EXPECT_EQ(u32(2), kMate);
  EXPECT_EQ(u32(6), kMateChar);
  EXPECT_EQ(u32(10), 0u);
  g_session.m_isNoTrade = 0;
}

TEST_F(SocialPacketsTest, OwnPvpRankPrintsOnlyWhenEnteringOrLeavingTheTopTen) {
  // The map type's property 17, sent with the map, shows the rank off a PvP map.
  std::vector<uint8_t> entries(20, 0);
  entries[17] = 1;
  Play(reply::MapProperties(3, entries));
  // This places the player outside the top ten first. Then 12 to 7 crosses the border and prints,
  // 7 to 6 stays inside and prints nothing, and 6 to 11 crosses back with the other message.
  Play(reply::PvpRank(kPlayer, 12, 20));
  EXPECT_EQ(LinesOf(reply::PvpRank(kPlayer, 7, 20)), (Lines{{"m582", 0x00FFFF, 0}}));
  EXPECT_TRUE(LinesOf(reply::PvpRank(kPlayer, 6, 20)).empty());
  EXPECT_EQ(Player()->m_pvpRank, 6);
  EXPECT_EQ(Player()->m_pvpPlayers, 20);
  EXPECT_EQ(LinesOf(reply::PvpRank(kPlayer, 11, 20)), (Lines{{"m583", 0x00FFFF, 0}}));
  Play(reply::PvpRank(kPlayer, 1, 20));
  // The time is set on reaching rank 1 and returns to 0 as soon as the rank is lost, so a nonzero
  // value means the player is first now.
  EXPECT_NE(g_socialState.m_rank1Time, 0u);
  Play(reply::PvpRank(kPlayer, 2, 20));
  EXPECT_EQ(g_socialState.m_rank1Time, 0u);
  // A map type without the rank, off a PvP map: nothing changes.
  Play(reply::MapProperties(3, std::vector<uint8_t>(20, 0)));
  Play(reply::PvpRank(kPlayer, 9, 20));
  EXPECT_EQ(Player()->m_pvpRank, 2);
  // Map rules and the map info table are global and were changed by the properties packets. They
  // are put back so that a following test does not start on a map that shows ranks.
  g_mapRules = MapRules{};
  g_session.ClearMapInfoTable();
  g_session.SelectMapInfoRow(0);
}

TEST_F(SocialPacketsTest, AnotherPlayersTopRankShowsASightInTheRanksColour) {
  // The map type's property 17 shows the ranks off a PvP map.
  std::vector<uint8_t> entries(20, 0);
  entries[17] = 1;
  Play(reply::MapProperties(3, entries));
  testserver::ZoneActor mate;
  mate.aid = kMate;
  mate.job = 1;
  mate.x = kCellX + 2, mate.y = kCellY;
  // The other player has to be in the world before his rank arrives, since the sight is attached
  // to his actor.
  Play(reply::ActorStandEntry(mate));
  ASSERT_NE(Actor(kMate), nullptr);
  const struct {
    uint32_t rank;
    int red, green, blue;
  } cases[] = {{1, 250, 225, 225}, {5, 250, 125, 125}, {10, 250, 0, 0}};
  // Red stays at 250, while green and blue are 250 less 25 for each rank: rank 1 gives 225, rank 5
  // gives 125 and rank 10 gives 0.
  for (const auto& c : cases) {
    Play(reply::PvpRank(kMate, c.rank, 20));
    // The count stays 1 from case to case, so a new rank replaces the old sight and does not add a
    // second one. The effect is therefore looked up again on each pass.
    ASSERT_EQ(CountEffects(Actor(kMate), 159), 1) << c.rank;
    const CEffect* sight = nullptr;
    for (const CEffect* e : Actor(kMate)->m_effectList)
      if (e && e->GetEffectId() == 159) sight = e;
    // The sight's primitive, which holds the colour, is read only after the world has processed
    // one tick. The tick count then goes back to 0 so that nothing advances between the cases.
    g_frameTicks = 1;  // one logic tick of the world
    World()->Process();
    g_frameTicks = 0;
    ASSERT_EQ(sight->m_primList.size(), 1u) << c.rank;
    const CEffectPrimitive* p = sight->m_primList.front();
    EXPECT_EQ(std::vector<int>({p->m_red, p->m_green, p->m_blue}), std::vector<int>({c.red, c.green, c.blue}))
        << "rank " << c.rank;
  }
  // Out of the top ten: no sight.
  Play(reply::PvpRank(kMate, 11, 20));
  EXPECT_EQ(CountEffects(Actor(kMate), 159), 0);
  g_mapRules = MapRules{};
  g_session.ClearMapInfoTable();
  g_session.SelectMapInfoRow(0);
}

TEST_F(SocialPacketsTest, FamilyInfoStoresNamesAndTheDate) {
  // 2020-02-29 12:34:56.789 UTC as a Windows file time.
  const uint64_t unixMs = 1582979696789ull;
  // File times count units of 100 nanoseconds from 1601. Adding 11644473600000 milliseconds moves
  // the start from 1970 to 1601, and multiplying by 10000 changes milliseconds into those units.
  const uint64_t fileTime = (unixMs + 11644473600000ull) * 10000ull;
  Play(reply::FamilyInfo(kMate, kPlayer, "Brisa", kOwnName, fileTime));
  EXPECT_EQ(g_session.m_packet021fTexts[0], "Brisa");
  const int16_t* d = g_socialState.m_familyDate;
  // The order is year, month, day of the week, day, hour, minute, second and millisecond. The
  // third value is 6 because that day was a Saturday and Sunday counts as 0.
  EXPECT_EQ((std::vector<int>{d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]}),
            (std::vector<int>{2020, 2, 6, 29, 12, 34, 56, 789}));
  Play(reply::FamilyInfo(kMate, kPlayer, "Brisa", kOwnName, 0x100000000ull));
  // Taken as a file time, this value lies about seven minutes into 1601 and would give month 1.
  // Month 0 shows that it is not converted and that the earlier date does not remain.
  EXPECT_EQ(g_socialState.m_familyDate[1], 0);
}

TEST_F(SocialPacketsTest, ShortAndOversizedPacketsAreDroppedOrBounded) {
  // A member list whose last entry is cut keeps only the whole entries.
  std::vector<uint8_t> list =
      reply::PartyMemberList("W", {{kMate, "Brisa", "a.gat", 1, 0}, {2000102, "Cato", "a.gat", 1, 0}});
  list.resize(list.size() - 10);
  // The length in bytes 2 and 3, low byte first, is made to match the shortened packet. With the
  // old length the loop would count ten bytes that are not there as part of the packet, and the
  // cut entry would not be what is tested.
  list[2] = static_cast<uint8_t>(list.size());
  list[3] = static_cast<uint8_t>(list.size() >> 8);
  Play(list);
  EXPECT_EQ(PartyNames(), (std::vector<std::string>{"Brisa"}));
  // A guild member list of 150 entries (more than any guild holds) is read to its end without overflow.
  std::vector<GuildMember> many(150);
  for (size_t i = 0; i < many.size(); ++i)
    many[i].name = "m" + std::to_string(i), many[i].aid = 100 + static_cast<uint32_t>(i);
  const auto big = reply::GuildMemberList(many);
  // The packet's length field has 16 bits, so a larger list could not state its own size and the
  // test would be playing a different packet.
  ASSERT_LT(big.size(), 65536u);
  Play(big);
  EXPECT_EQ(g_guildInfo.m_members.size(), 150u);
  // An oversized guild chat is cut to its buffer.
  const Lines lines = LinesOf(reply::GuildChat(std::string(3000, 'g')));
  ASSERT_EQ(lines.size(), 1u);
  // The limit is far above that of party chat: 2051 of the 3000 characters remain, still in a
  // single line.
  EXPECT_EQ(lines[0].text.size(), 2051u);
}

}  // namespace
