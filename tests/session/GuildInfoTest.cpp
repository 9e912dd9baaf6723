// Tests of the guild record: shares, titles, refreshes, resets and the information packet.
#include "session/GuildInfo.h"
#include "session/SessionServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Drives a guild record directly and records which windows it asks to refresh. SetUp puts a
// recorder in the global session services; it keeps the window ids of UM_REFRESH messages in
// g_refreshed, and TearDown puts default services back. Tests fill the record with Member, call
// its update methods and compare fields, the refresh list or both. The list is shared by the whole
// file, so it is emptied before each test and before each step that checks it.
std::vector<int> g_refreshed;

class GuildInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_refreshed.clear();
    g_sessionServices.notifyWindow = [](int id, int message) {
      if (message == UM_REFRESH) g_refreshed.push_back(id);
    };
  }
  // The services are global, so a recorder left in place would go on receiving messages from later
  // tests.
  void TearDown() override { g_sessionServices = SessionServices(); }

  static GuildMemberInfo Member(uint32_t aid, uint32_t gid, const char* name, int32_t exp,
                                int32_t position = 0) {
    GuildMemberInfo m;
    m.m_aid = aid;
    m.m_gid = gid;
    m.m_name = name;
    m.m_contributedExp = exp;
    m.m_positionId = position;
    return m;
  }
  CGuildInfo m_guild;
};

TEST_F(GuildInfoTest, SharesAndTitles) {
  m_guild.m_positionTitles[1] = "Captain";
  m_guild.AddMember(Member(1, 11, "Ann", 1, 1));
  m_guild.AddMember(Member(2, 12, "Bob", 3, 7));
  // Shares are percentages of the summed experience: 1 of 4 gives 25 and 3 of 4 gives 75.
  m_guild.RecalcMemberShares();
  EXPECT_FLOAT_EQ(m_guild.m_members.front().m_share, 25.0f);
  EXPECT_FLOAT_EQ(m_guild.m_members.back().m_share, 75.0f);
  EXPECT_EQ(m_guild.m_members.front().m_positionTitle, "Captain");
  EXPECT_EQ(m_guild.m_members.back().m_positionTitle, "");
  EXPECT_EQ(m_guild.m_positionTitles.count(7), 0u) << "a lookup adds no entry";

  m_guild.ClearMembers();
  // With a total of 0 the share must be 0 and not the result of a division by zero.
  m_guild.AddMember(Member(1, 11, "Ann", 0));
  m_guild.RecalcMemberShares();
  EXPECT_EQ(m_guild.m_members.front().m_share, 0.0f);
  // Adding, clearing and recalculating send no refresh by themselves.
  EXPECT_TRUE(g_refreshed.empty());
}

TEST_F(GuildInfoTest, ChangesRefreshTheTabsOnlyWhenSomethingMatched) {
  m_guild.AddMember(Member(1, 11, "Ann", 0));
  m_guild.m_relations.push_back({500, 0, "Allies"});
  m_guild.m_relations.push_back({501, 1, "Foes"});
  m_guild.m_relations.push_back({502, 1, "More foes"});

  const std::vector<int> allTabs = {60, 61, 62, 63, 64, 65, 66};
  struct Step {
    const char* what;
    std::function<void()> run;
    bool refreshes;
  } steps[] = {
      {"online of unknown aid", [&] { m_guild.SetMemberOnline(9, 1); }, false},
      {"online", [&] { m_guild.SetMemberOnline(1, 1); }, true},
      {"look by gid", [&] { m_guild.UpdateMemberLook(0, 1, 11, 1, -2, 3); }, true},
      {"position with wrong gid", [&] { m_guild.SetMemberPosition(1, 99, 4); }, false},
      {"position", [&] { m_guild.SetMemberPosition(1, 11, 4); }, true},
      {"remove by other case", [&] { EXPECT_FALSE(m_guild.RemoveMemberByName("ann")); }, false},
      {"relation of other kind", [&] { m_guild.RemoveRelation(500, 1); }, false},
      {"relation", [&] { m_guild.RemoveRelation(501, 1); }, true},
      {"ban",
       [&] {
         m_guild.AddBan({"Eve", "eve01", "spam"});
       },
       true},
      {"remove", [&] { EXPECT_TRUE(m_guild.RemoveMemberByName("Ann")); }, true},
  };
  for (Step& s : steps) {
    g_refreshed.clear();
    s.run();
    EXPECT_EQ(g_refreshed, s.refreshes ? allTabs : std::vector<int>{}) << s.what;
  }
  // Only 501 was removed: 502 is left of kind 1, and 500 survived because it was asked for with
  // the wrong kind.
  EXPECT_EQ(m_guild.CountRelations(1), 1);
  EXPECT_EQ(m_guild.CountRelations(0), 1);
}

TEST_F(GuildInfoTest, LookAndPositionUpdates) {
  m_guild.m_positionTitles[4] = "Scout";
  m_guild.AddMember(Member(1, 11, "Ann", 0));
  m_guild.UpdateMemberLook(0, 1, 11, 1, -2, 3);
  m_guild.SetMemberPosition(1, 11, 4);
  const GuildMemberInfo& m = m_guild.m_members.front();
  EXPECT_EQ(m.m_hairStyle, -2);
  EXPECT_EQ(m.m_sex, 1);
  EXPECT_EQ(m.m_positionTitle, "Scout");
  m_guild.m_positions.push_back({0, 4, "Old", 0, 0, 5});
  // The rows share the 4 in their second field but differ in index, 0 against 3. The stored row
  // takes over the new index along with the title, so the index cannot be what finds it.
  m_guild.UpdatePositionInfo({3, 4, "New", 1, 1, 10});
  EXPECT_EQ(m_guild.m_positions.front().m_title, "New");
  EXPECT_EQ(m_guild.m_positions.front().m_index, 3);
}

TEST_F(GuildInfoTest, ResetEmptiesAllButTheExtendedMemberCount) {
  m_guild.m_guildId = 7;
  m_guild.m_menuFlags = 3;
  m_guild.m_infoMemberCount = 12;
  m_guild.m_name = "G";
  m_guild.m_requestedPages[2] = 1;
  m_guild.AddMember(Member(1, 11, "Ann", 0));
  m_guild.m_pendingPositions[1] = {};
  m_guild.Reset();
  EXPECT_EQ(m_guild.m_guildId, 0);
  EXPECT_EQ(m_guild.m_menuFlags, -1);
  // The one field set above that keeps its value; m_menuFlags goes to -1, the value of a new
  // record, not to 0.
  EXPECT_EQ(m_guild.m_infoMemberCount, 12);
  EXPECT_TRUE(m_guild.m_name.empty());
  EXPECT_EQ(m_guild.m_requestedPages[2], 0);
  EXPECT_TRUE(m_guild.m_members.empty());
  EXPECT_TRUE(m_guild.m_pendingPositions.empty());
  EXPECT_EQ(CGuildInfo().m_menuFlags, -1);
}

TEST_F(GuildInfoTest, InformationPacketSetsMasterByName) {
  std::vector<uint8_t> packet(114, 0);
  packet[2] = 42;
  packet[10] = 5;
  std::memcpy(&packet[70], "Boss", 4);
  // The name field covers bytes 46 to 69 and the master's name starts at 70. Reading on to a zero
  // byte would give 24 times N followed by "Boss".
  std::memset(&packet[46], 'N', 24);  // a name without terminator stays within its field
  packet[110] = 9;
  // 110 bytes is the short form, accepted without the last four bytes of the buffer.
  EXPECT_TRUE(m_guild.ApplyInfoPacket(packet.data(), 110, "Boss"));
  EXPECT_EQ(m_guild.m_guildId, 42);
  EXPECT_EQ(m_guild.m_isMaster, 1);
  EXPECT_EQ(m_guild.m_name, std::string(24, 'N'));
  EXPECT_EQ(m_guild.m_infoMemberCount, 0) << "only the extended form gives it";
  // The same bytes with another character name must clear the master flag set by the call before.
  // At 114 bytes the 5 stored at offset 10 is taken as the member count.
  EXPECT_TRUE(m_guild.ApplyInfoPacket(packet.data(), 114, "Other"));
  EXPECT_EQ(m_guild.m_isMaster, 0);
  EXPECT_EQ(m_guild.m_infoMemberCount, 5);
  // One byte less than the short form is refused.
  EXPECT_FALSE(m_guild.ApplyInfoPacket(packet.data(), 109, "Boss"));
}

}  // namespace
