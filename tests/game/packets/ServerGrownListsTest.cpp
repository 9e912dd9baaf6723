// The lists a server grows with its packets: however many ever new ids it names, each list keeps within its
// bound; an id named again replaces its entry; entries go with what they belong to (a room, a cast, an
// actor, a map), and the emblem files on disk stay within theirs.
#include "ZoneCompanions.h"
#include "ZoneMail.h"
#include "ZonePacketFixture.h"
#include "ZonePackets.h"
#include "ZoneResidents.h"
#include "ZoneSkills.h"
#include "ZoneSocial.h"
#include "app/Globals.h"
#include "session/GuildInfo.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/WindowIds.h"
#include "ui/windows/guild/UIGuildMemberWnd.h"
#include "ui/windows/social/UIDropDownWnd.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/MagicTarget.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;

constexpr uint32_t kMonster = 3000100, kOtherMonster = 3000101;

class ServerGrownListsTest : public ZonePacketTest {
 protected:
  void TearDown() override {
    g_session.m_actorValues.clear();
    g_session.m_accountNames.clear();
    g_session.m_skillDelays.clear();
    g_session.m_quests.clear();
    g_session.ClearPartyList();
    g_session.ClearFriendList();
    g_guildInfo.Reset();
    g_windowMgr.m_statusIcons.clear();
    g_statusChanges.clear();
    g_session.m_activeStates.clear();
    g_session.m_homunActive = g_session.m_hasMercenary = 0;  // the companions the full world kept
    ZonePacketTest::TearDown();
  }
  // The packets in batches of a few hundred, as a busy stream brings them.
  void PlayEach(uint32_t count, const std::function<std::vector<uint8_t>(uint32_t)>& packet) {
    std::vector<std::vector<uint8_t>> batch;
    for (uint32_t i = 0; i < count; ++i) {
      batch.push_back(packet(i));
      if (batch.size() == 256 || i + 1 == count) {
        Play(batch);
        batch.clear();
      }
    }
  }
  size_t CountCircles() const {
    size_t n = 0;
    for (const auto& object : World()->GetObjects())
      n += dynamic_cast<CMagicTarget*>(object.get()) != nullptr;
    return n;
  }
  template <class T>
  size_t CountObjects() const {
    size_t n = 0;
    for (const auto& object : World()->GetObjects()) n += dynamic_cast<const T*>(object.get()) != nullptr;
    return n;
  }
  size_t CountIcons(int32_t statusId) const {
    return static_cast<size_t>(
        std::count_if(g_windowMgr.m_statusIcons.begin(), g_windowMgr.m_statusIcons.end(),
                      [statusId](const StatusIconInfo& i) { return i.statusId == statusId; }));
  }
};

// One packet for each new id, far past each list's cap: the list fills up to its cap and no further.
TEST_F(ServerGrownListsTest, EverNewIdsFillEachListUpToItsCapAndNoFurther) {
  // The guild pages the player opened: their lists take the server's additions.
  g_guildInfo.m_guildId = 77;
  g_windowMgr.MakeWindow(WID_GUILD_INFO);
  g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
  ASSERT_TRUE(g_guildInfo.m_requestedPages[kGuildPageInfo] &&
              g_guildInfo.m_requestedPages[kGuildPageMembers]);
  auto name = [](const char* stem, uint32_t i) { return stem + std::to_string(i); };
  const struct {
    const char* list;
    std::function<std::vector<uint8_t>(uint32_t)> packet;
    std::function<size_t()> size;
    size_t cap;
  } cases[] = {
      {"actor values (0x01d2)", [](uint32_t i) { return reply::ActorDelay(7000000 + i, 300); },
       [] { return g_session.GetActorValueCount(); }, CSession::kMaxActorValues},
      {"seen skill units (0x011f)",
       [](uint32_t i) { return reply::SkillUnitEntry(8000000 + i, 3000, 40, 40, 1); },
       [&] { return mode->m_seenUnits.size(); }, CGameMode::kMaxSeenUnits},
      {"chat-room owners (0x00d7)",
       [](uint32_t i) { return reply::ChatroomEntry(9000000 + i, i + 1, 20, 1, 1, "room"); },
       [&] { return mode->m_chatRoomOwners.size(); }, CGameMode::kMaxChatRooms},
      {"account names (0x01e0)", [&](uint32_t i) { return reply::ResolvedName(6000000 + i, name("acc", i)); },
       [] { return g_session.m_accountNames.size(); }, CSession::kMaxAccountNames},
      {"skill delays (0x043d)", [](uint32_t i) { return reply::SkillDelay(static_cast<uint16_t>(i), 60000); },
       [] { return g_session.GetSkillDelayCount(); }, CSession::kMaxSkillDelays},
      {"character-name requests (0x016d)",
       [](uint32_t i) { return reply::GuildMemberOnline(5000000 + i, 150000 + i, 1); },
       [&] { return mode->m_charNameRequests.size(); }, CGameMode::kMaxNameRequests},
      {"guild log-in notices (0x01f2)",
       [](uint32_t i) { return reply::GuildMemberOnline2(5000000 + i, 160000 + i, 1, 0, 1, 1); },
       [&] { return mode->m_guildNotices.size(); }, CGameMode::kMaxGuildNotices},
      {"quests (0x02b3)",
       [](uint32_t i) {
         testserver::QuestEntry q;
         q.id = static_cast<int32_t>(1000 + i);
         return reply::QuestAdd(q);
       },
       [] { return g_session.m_quests.size(); }, CSession::kMaxQuests},
      {"party members (0x0104)",
       [&](uint32_t i) {
         return reply::PartyMemberInfo("crew", {5000000 + i, name("mate", i), "sample_port.gat", 1, 0});
       },
       [] { return static_cast<size_t>(g_session.GetPartyMemberCount()); }, CSession::kMaxListMembers},
      {"friends (0x0209)",
       [&](uint32_t i) {
         return reply::FriendAddResult(0, {5000000 + i, 150000 + i, name("pal", i)});
       },
       [] { return static_cast<size_t>(g_session.GetFriendCount()); }, CSession::kMaxListMembers},
      {"guild bans (0x015c)",
       [&](uint32_t i) { return reply::GuildMemberExpelled(name("gone", i), "spam", name("acc", i)); },
       [] { return g_guildInfo.m_bans.size(); }, CGuildInfo::kMaxBans},
      {"guild relations (0x0185)",
       [&](uint32_t i) {
         return reply::GuildRelationAdded({0, 500 + i, name("g", i)});
       },
       [] { return g_guildInfo.m_relations.size(); }, CGuildInfo::kMaxRelations},
      {"guild members (0x0182)",
       [&](uint32_t i) {
         testserver::GuildMember m;
         m.aid = 5000000 + i, m.gid = 150000 + i, m.name = name("member", i);
         return reply::GuildMemberAdded(m);
       },
       [] { return g_guildInfo.m_members.size(); }, CGuildInfo::kMaxMembers},
      {"marked ids (0x0220)", [](uint32_t i) { return reply::MarkedId(5000000 + i, 1); },
       [&] { return mode->m_markedIds.size(); }, CGameMode::kMaxMarkedIds},
      {"party marks (0x0107)", [](uint32_t i) { return reply::PartyMemberPos(5000000 + i, 10, 10); },
       [&] { return mode->m_memberMarks.size(); }, CGameMode::kMaxMemberMarks},
      {"guild marks (0x01eb), as many as the guild's members",
       [](uint32_t i) { return reply::GuildMemberPos(5000000 + i, 10, 10); },
       [&] { return mode->m_memberMarks2.size(); }, CGuildInfo::kMaxMembers},
      {"a stacking status's icons (0x0196)", [](uint32_t) { return reply::StatusChange(40, kPlayer, 1); },
       [&] { return CountIcons(40); }, 16},
      {"status icons (0x0196)",
       [](uint32_t i) { return reply::StatusChange(static_cast<int16_t>(1000 + i), kPlayer, 1); },
       [] { return g_windowMgr.m_statusIcons.size(); }, UIWindowMgr::kMaxStatusIcons},
      {"the world's actors (0x0078)",
       [](uint32_t i) {
         testserver::ZoneActor a;
         a.aid = 4000000 + i, a.x = 40, a.y = 40;
         return reply::ActorStandEntry(a);
       },
       [&] { return World()->GetActors().size(); }, CWorld::kMaxActors},
      {"the world's ground items (0x009d)",
       [](uint32_t i) { return reply::GroundItemEntry(4000000 + i, 501, true, 40, 40, 1, 8, 8, false); },
       [&] { return CountObjects<CGroundItem>(); }, CWorld::kMaxGroundItems},
      {"the world's skill units (0x011f)",
       [](uint32_t i) { return reply::SkillUnitEntry(4000000 + i, kPlayer, 40, 40, 127); },
       [&] { return CountObjects<CSkillUnit>(); }, CWorld::kMaxSkillUnits},
  };
  for (const auto& c : cases) {
    PlayEach(static_cast<uint32_t>(c.cap + c.cap / 2 + 10), c.packet);
    EXPECT_EQ(c.size(), c.cap) << c.list;
  }
  // A full world takes a newcomer once one of its kind has left.
  Play({reply::ActorVanish(4000000, 7), reply::GroundItemVanish(4000000), reply::SkillUnitVanish(4000000)});
  testserver::ZoneActor late;
  late.aid = 4900000, late.x = 40, late.y = 40;
  Play({reply::ActorStandEntry(late), reply::GroundItemEntry(4900000, 501, true, 40, 40, 1, 8, 8, false),
        reply::SkillUnitEntry(4900000, kPlayer, 40, 40, 127)});
  EXPECT_NE(World()->GetActorByAid(4900000), nullptr);
  EXPECT_NE(World()->GetGroundItemById(4900000), nullptr);
  EXPECT_NE(World()->GetSkillUnitById(4900000), nullptr);
  // The lists the world reads the player's statuses from follow the icons.
  EXPECT_EQ(g_statusChanges.size(), UIWindowMgr::kMaxStatusIcons);
  EXPECT_EQ(g_session.m_activeStates.size(), UIWindowMgr::kMaxStatusIcons);
  // A status the full list holds still takes its new values.
  Play(reply::StatusChangeTimed(1000, kPlayer, 1, 5000, 0));
  EXPECT_EQ(CountIcons(1000), 1u);
  EXPECT_EQ(g_windowMgr.m_statusIcons.back().endTime, plat::TimeMs() + 5000);
}

// Past the world's cap the stranger farthest from the player gives way: the player's homunculus, pet and
// mercenary, the party and the guild (its member list, or the guild an entry names) stay however far they
// stand and however many strangers come nearer, come in when they are named last, and a stranger farther
// than every listed one is the one left out.
TEST_F(ServerGrownListsTest, AFullWorldKeepsThePlayersOwnPartyAndGuildAndDropsTheFarthestStranger) {
  constexpr uint32_t kHomun = 4100001, kPet = 4100002, kMerc = 4100003, kMate = 4100004, kMember = 4100005,
                     kGuildPc = 4100006, kFar = 4100007, kLateMate = 4100008, kNextFar = 4100009,
                     kStranger = 4200000;
  constexpr uint32_t kGuild = 77;
  Play(reply::MyGuildInfo(kGuild, 0, 0x11, 1));
  g_windowMgr.MakeWindow(WID_GUILD_MEMBER);  // the member page the player opened takes the additions
  testserver::GuildMember member;
  member.aid = kMember, member.gid = 150005, member.name = "Warden";
  testserver::MercRecord merc;
  merc.aid = kMerc, merc.name = "Blade", merc.hp = merc.maxHp = 10;
  Play({reply::PartyMemberInfo("crew", {kMate, "Mate", "sample_port.gat", 1, 0}),
        reply::PartyMemberInfo("crew", {kLateMate, "Late", "sample_port.gat", 1, 0}),
        reply::GuildMemberAdded(member), reply::HomunChange(0, kHomun, 0), reply::PetChange(0, kPet, 0),
        reply::MercInfo(merc)});
  auto at = [](uint32_t aid, int x, int y, uint16_t job = 1002) {
    testserver::ZoneActor a;
    a.aid = aid, a.job = job, a.x = x, a.y = y;
    return a;
  };
  // The kept stand far off, farther than any stranger; two strangers stand a little nearer than they.
  testserver::ZoneActor guildPc = at(kGuildPc, 300, 300, 1);
  guildPc.guildId = kGuild;
  Play({reply::ActorStandEntry(at(kHomun, 300, 300, 6001)), reply::ActorStandEntry(at(kPet, 300, 300)),
        reply::ActorStandEntry(at(kMerc, 300, 300, 6017)), reply::ActorStandEntry(at(kMate, 300, 300, 1)),
        reply::ActorStandEntry(at(kMember, 300, 300, 1)), reply::ActorEntry(0x022a, guildPc),
        reply::ActorStandEntry(at(kFar, 250, 250)), reply::ActorStandEntry(at(kNextFar, 200, 200))});
  const uint32_t kKept[] = {kHomun, kPet, kMerc, kMate, kMember, kGuildPc};
  for (uint32_t aid : kKept) ASSERT_NE(Actor(aid), nullptr) << aid;
  ASSERT_EQ(g_guildInfo.m_members.size(), 1u);
  const auto strangers = static_cast<uint32_t>(CWorld::kMaxActors - World()->GetActors().size());
  PlayEach(strangers, [&](uint32_t i) {
    return reply::ActorStandEntry(
        at(kStranger + i, 10 + static_cast<int>(i % 64), 10 + static_cast<int>(i / 64)));
  });
  ASSERT_EQ(World()->GetActors().size(), CWorld::kMaxActors);

  // A stranger farther than every listed stranger is left out.
  Play(reply::ActorStandEntry(at(kStranger + 90000, 280, 280)));
  EXPECT_EQ(Actor(kStranger + 90000), nullptr);
  EXPECT_NE(Actor(kFar), nullptr);
  // A nearer one takes the farthest stranger's place, and the next the next farthest's.
  Play(reply::ActorStandEntry(at(kStranger + 90001, 12, 12)));
  EXPECT_NE(Actor(kStranger + 90001), nullptr);
  EXPECT_EQ(Actor(kFar), nullptr) << "the farthest stranger went";
  ASSERT_NE(Actor(kNextFar), nullptr);
  Play(reply::ActorStandEntry(at(kStranger + 90002, 12, 13)));
  EXPECT_EQ(Actor(kNextFar), nullptr);
  // Many more nearer strangers: the kept stay, far as they are.
  PlayEach(300, [&](uint32_t i) { return reply::ActorStandEntry(at(kStranger + 100000 + i, 11, 11)); });
  EXPECT_EQ(World()->GetActors().size(), CWorld::kMaxActors);
  for (uint32_t aid : kKept) EXPECT_NE(Actor(aid), nullptr) << aid;
  // A party member named in a full world comes in, however far.
  Play(reply::ActorStandEntry(at(kLateMate, 400, 400, 1)));
  EXPECT_NE(Actor(kLateMate), nullptr);
  EXPECT_EQ(World()->GetActors().size(), CWorld::kMaxActors);
}

// Ground items and skill units past the world's cap: the farthest from the player gives way to a nearer
// one, and one farther than every listed one is left out; the units the player and the party cast stay
// however far, and come in when they are named last.
TEST_F(ServerGrownListsTest, AFullWorldsGroundItemsAndSkillUnitsMakeRoomForTheNearerAndKeepTheOwnUnits) {
  constexpr uint32_t kFar = 4300000, kNear = 4300001, kFarther = 4300002, kOwnFar = 4300003,
                     kMateFar = 4300004, kLateOwn = 4300005, kFill = 4400000, kMate = 4100004;
  constexpr int kFirewall = 127;
  Play(reply::PartyMemberInfo("crew", {kMate, "Mate", "sample_port.gat", 1, 0}));
  auto grid = [](uint32_t i, int* x, int* y) {
    *x = 10 + static_cast<int>(i % 64), *y = 10 + static_cast<int>(i / 64);
  };
  const struct {
    const char* kind;
    std::function<std::vector<uint8_t>(uint32_t id, uint32_t creator, int x, int y)> entry;
    std::function<bool(uint32_t)> listed;
    std::function<size_t()> count;
    size_t cap;
    bool hasCasters;
  } cases[] = {
      {"ground items",
       [](uint32_t id, uint32_t, int x, int y) {
         return reply::GroundItemEntry(id, 501, true, x, y, 1, 8, 8, false);
       },
       [&](uint32_t id) { return World()->GetGroundItemById(id) != nullptr; },
       [&] { return World()->GetGroundItems().size(); }, CWorld::kMaxGroundItems, false},
      {"skill units",
       [](uint32_t id, uint32_t creator, int x, int y) {
         return reply::SkillUnitEntry(id, creator, x, y, kFirewall);
       },
       [&](uint32_t id) { return World()->GetSkillUnitById(id) != nullptr; },
       [&] { return World()->GetSkillUnits().size(); }, CWorld::kMaxSkillUnits, true},
  };
  for (const auto& c : cases) {
    constexpr uint32_t kStranger = 3999999;
    Play(c.entry(kFar, kStranger, 250, 250));
    if (c.hasCasters) Play({c.entry(kOwnFar, kPlayer, 300, 300), c.entry(kMateFar, kMate, 300, 300)});
    const auto fill = static_cast<uint32_t>(c.cap - c.count());
    PlayEach(fill, [&](uint32_t i) {
      int x = 0, y = 0;
      grid(i, &x, &y);
      return c.entry(kFill + i, kStranger, x, y);
    });
    ASSERT_EQ(c.count(), c.cap) << c.kind;
    Play(c.entry(kFarther, kStranger, 280, 280));
    EXPECT_FALSE(c.listed(kFarther)) << c.kind << ": farther than every listed one";
    Play(c.entry(kNear, kStranger, 11, 11));
    EXPECT_TRUE(c.listed(kNear)) << c.kind;
    EXPECT_FALSE(c.listed(kFar)) << c.kind << ": the farthest gave way";
    EXPECT_EQ(c.count(), c.cap) << c.kind;
    if (!c.hasCasters) continue;
    EXPECT_TRUE(c.listed(kOwnFar) && c.listed(kMateFar)) << c.kind << ": the player's and the party's stay";
    Play(c.entry(kLateOwn, kPlayer, 400, 400));
    EXPECT_TRUE(c.listed(kLateOwn)) << c.kind << ": the player's own comes in";
    EXPECT_EQ(c.count(), c.cap) << c.kind;
  }
}

// A whole list in one packet keeps the cap its single-entry packets keep; the position titles, named by three
// packets, keep theirs, and the places that read a title (the member list, the position list, a member's new
// position, the master's drop-down of positions) add none.
TEST_F(ServerGrownListsTest, ListPacketsKeepTheCapsAndReadingATitleAddsNone) {
  g_guildInfo.m_guildId = 77;
  std::vector<reply::GuildRelation> relations;
  for (uint32_t i = 0; i < 600; ++i) relations.push_back({i % 2, 500 + i, "g" + std::to_string(i)});
  Play(reply::GuildRelationList(relations));
  EXPECT_EQ(g_guildInfo.m_relations.size(), CGuildInfo::kMaxRelations);

  std::vector<testserver::GuildPosition> titles;
  for (uint32_t i = 0; i < 700; ++i) titles.push_back({1000 + i, 0, 0, 0, "t" + std::to_string(i)});
  Play(reply::GuildPositionTitles(titles));
  ASSERT_EQ(g_guildInfo.m_positionTitles.size(), CGuildInfo::kMaxPositionTitles);
  g_windowMgr.MakeWindow(WID_GUILD_POSITION);
  Play({reply::GuildPositionTitles({{1000, 0, 0, 0, "Warden"}}),
        reply::GuildPositionsChanged({{1001, 0, 1, 0, "Scout"}, {5, 0, 2, 0, "Stray"}})});
  EXPECT_EQ(g_guildInfo.m_positionTitles.size(), CGuildInfo::kMaxPositionTitles);
  EXPECT_EQ(g_guildInfo.PositionTitle(1000), "Warden") << "a title named again is replaced";
  EXPECT_EQ(g_guildInfo.PositionTitle(1001), "Scout");
  EXPECT_EQ(g_guildInfo.PositionTitle(5), "") << "no room for a new id";

  Play(reply::MyGuildInfo(77, 0, 0x11, 1));  // the player is the master: the member page has its buttons
  testserver::GuildMember a, b;
  a.aid = 5000001, a.gid = 150001, a.name = "Ash", a.positionId = 3;
  b.aid = 5000002, b.gid = 150002, b.name = "Birch", b.positionId = 1000;
  g_windowMgr.MakeWindow(WID_GUILD_MEMBER);
  Play({reply::GuildMemberList({a, b}), reply::GuildPositionList({{7, 0, 0, 0, ""}, {1000, 0, 1, 0, ""}}),
        reply::GuildMemberPositions({{a.aid, a.gid, 9}})});
  EXPECT_EQ(g_guildInfo.m_members.back().m_positionTitle, "Warden");
  EXPECT_EQ(g_guildInfo.m_positions.back().m_title, "Warden");
  auto* members = dynamic_cast<UIGuildMemberWnd*>(g_windowMgr.FindWindow(WID_GUILD_MEMBER));
  ASSERT_NE(members, nullptr);
  members->SendMsg(members->GetPositionButton(0), UM_COMMAND, UIGuildMemberWnd::kPositionButton, 0, 0, 0);
  auto* list = dynamic_cast<UIDropDownWnd*>(g_windowMgr.FindWindow(WID_DROP_DOWN));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetList()->m_rows.size(), CGuildInfo::kMaxPositionTitles) << "a row a title, ids 0 on";
  EXPECT_EQ(g_guildInfo.m_positionTitles.size(), CGuildInfo::kMaxPositionTitles);
}

// The same id named again and again keeps one entry, which holds what was named last.
TEST_F(ServerGrownListsTest, AnIdNamedAgainReplacesItsEntry) {
  for (int32_t i = 0; i < 100; ++i) {
    Play({reply::ActorDelay(7000001, 100 + i), reply::ResolvedName(6000001, "acc" + std::to_string(i)),
          reply::SkillDelay(28, 1000 + static_cast<uint32_t>(i)),
          reply::ChatroomEntry(9000001, 5, 20, 1, 1, "room")});
  }
  EXPECT_EQ(g_session.GetActorValueCount(), 1u);
  EXPECT_EQ(g_session.GetActorValue(7000001), 199);
  ASSERT_EQ(g_session.m_accountNames.size(), 1u);
  EXPECT_EQ(g_session.m_accountNames.begin()->second, "acc99");
  ASSERT_EQ(g_session.GetSkillDelayCount(), 1u);
  EXPECT_EQ(g_session.m_skillDelays.begin()->second, plat::TimeMs() + 1099);
  EXPECT_EQ(mode->m_chatRoomOwners.size(), 1u);
  // A member expelled again, a relation added again: one row each, the last one.
  g_guildInfo.m_guildId = 77;
  g_windowMgr.MakeWindow(WID_GUILD_INFO);
  for (int i = 0; i < 100; ++i)
    Play({reply::GuildMemberExpelled("Eve", "spam " + std::to_string(i), "eve01"),
          reply::GuildRelationAdded({1, 500, "Rivals " + std::to_string(i)})});
  ASSERT_EQ(g_guildInfo.m_bans.size(), 1u);
  EXPECT_EQ(g_guildInfo.m_bans.front().m_reason, "spam 99");
  ASSERT_EQ(g_guildInfo.m_relations.size(), 1u);
  EXPECT_EQ(g_guildInfo.m_relations.front().m_guildName, "Rivals 99");
  // One long skill-delay list naming 700 skills again and again: one entry a skill up to the cap, and the
  // skill named last still held back.
  g_session.m_skillDelays.clear();
  std::vector<std::pair<uint16_t, uint32_t>> delays;
  for (uint16_t i = 0; i < 3000; ++i) delays.emplace_back(static_cast<uint16_t>(i % 700), 60000);
  Play(reply::SkillDelayList(delays));
  EXPECT_EQ(g_session.GetSkillDelayCount(), CSession::kMaxSkillDelays);
  EXPECT_TRUE(g_session.IsSkillDelayed(delays.back().first, plat::TimeMs()));
  // Delays passed make room before any running one goes.
  g_session.m_skillDelays.clear();
  PlayEach(CSession::kMaxSkillDelays - 1,
           [](uint32_t i) { return reply::SkillDelay(static_cast<uint16_t>(i), 10); });
  Play(reply::SkillDelay(900, 60000));
  clock.Advance(11);
  Play({reply::SkillDelay(901, 60000), reply::SkillDelay(902, 60000)});
  EXPECT_EQ(g_session.GetSkillDelayCount(), 3u);
  EXPECT_TRUE(g_session.IsSkillDelayed(900, plat::TimeMs()));
}

// Entries that belong to something go with it: a destroyed room's owner, a vanished actor's combo delay, the
// actors' delays at a move within the map.
TEST_F(ServerGrownListsTest, EntriesGoWithTheRoomOrTheActorTheyBelongTo) {
  Play(reply::ChatroomEntry(9000001, 5, 20, 1, 1, "room"));
  ASSERT_TRUE(mode->m_chatRoomOwners.contains(5));
  Play(reply::ChatroomDestroy(5));
  EXPECT_FALSE(mode->m_chatRoomOwners.contains(5));
  EnterMonster(kMonster, 1002);
  Play({reply::ActorDelay(kMonster, 700), reply::ActorDelay(kOtherMonster, 800)});
  Play(reply::ActorVanish(kMonster, 0));
  EXPECT_EQ(g_session.GetActorValue(kMonster), -1);
  EXPECT_EQ(g_session.GetActorValue(kOtherMonster), 800);
  Play(reply::MapMove("sample_port.gat", kCellX, kCellY));
  EXPECT_EQ(g_session.GetActorValueCount(), 0u);
}

// A caster's cast has one circle on the ground: a new cast replaces it, a cancelled cast or a caster that
// leaves ends it; another caster's circle stays.
TEST_F(ServerGrownListsTest, EachCasterHasOneCircleUntilItsCastIsCancelledOrItLeaves) {
  EnterMonster(kMonster, 1002);
  EnterMonster(kOtherMonster, 1002, kCellX + 4, kCellY);
  for (int i = 0; i < 50; ++i) {
    Play(reply::SkillCasting(kMonster, 0, kCellX + i % 5, kCellY, 21, 0, 0x7FFFFFFF));
    World()->Process();
  }
  Play(reply::SkillCasting(kOtherMonster, 0, kCellX, kCellY + 3, 21, 0, 0x7FFFFFFF));
  World()->Process();
  EXPECT_EQ(CountCircles(), 2u);
  EXPECT_EQ(CMagicTarget::GetCastCount(), 2u);
  Play(reply::CastingCancel(kMonster));
  World()->Process();
  EXPECT_EQ(CountCircles(), 1u);
  Play(reply::ActorVanish(kOtherMonster, 0));
  World()->Process();
  EXPECT_EQ(CountCircles(), 0u);
  EXPECT_EQ(CMagicTarget::GetCastCount(), 0u);
}

// A flood of multi-hit attacks fills a target's hit queue up to its cap; the hits queued still show when due
// and the queue empties.
TEST_F(ServerGrownListsTest, AFloodOfHitsFillsTheQueueUpToItsCapAndItEmpties) {
  EnterMonster(kMonster, 1002);
  EnterMonster(kOtherMonster, 1002, kCellX + 3, kCellY);
  const uint32_t now = g_session.GetServerTime();
  PlayEach(
      40, [now](uint32_t) { return reply::ActorAction(kMonster, kOtherMonster, now, 500, 300, 360, 36, 8); });
  CGameActor* target = Actor(kOtherMonster);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetHitQueueCount(), CGameActor::kMaxQueuedHits);
  for (int frame = 0; frame < 200 && target->GetHitQueueCount() > 0; ++frame) {
    clock.Advance(100);
    World()->Process();
  }
  EXPECT_EQ(target->GetHitQueueCount(), 0u);
}

// The emblem cache keeps one file a guild and at most its cap of files: the files written longest ago go
// first, the one just written always stays.
TEST_F(ServerGrownListsTest, EmblemFilesStayWithinTheirCapOldestFirst) {
  const std::string programFolder = g_programFolder;
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", m_dir.Path().c_str());
  g_session.m_serverName = "Fjord";
  m_dir.Write("_tmpEmblem/Fjord_1_1.ebm", "from an earlier run");
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(m_dir.Path()) / "_tmpEmblem";
  fs::last_write_time(folder / "Fjord_1_1.ebm", fs::file_time_type::clock::now() - std::chrono::hours(24));
  const std::vector<uint8_t> emblem{'B', 'M', 0, 1};
  const uint32_t guilds = CSession::kMaxEmblemFiles + 20;
  PlayEach(guilds, [&](uint32_t i) { return reply::GuildEmblem(1000 + i, 1, emblem); });
  // A guild's new emblem replaces its old file.
  Play(reply::GuildEmblem(1000 + guilds - 1, 2, emblem));
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.path().extension() == ".ebm";
  EXPECT_EQ(files, CSession::kMaxEmblemFiles);
  EXPECT_FALSE(fs::exists(folder / "Fjord_1_1.ebm")) << "the oldest went first";
  EXPECT_TRUE(fs::exists(folder / ("Fjord_" + std::to_string(1000 + guilds - 1) + "_2.ebm")));
  EXPECT_FALSE(fs::exists(folder / ("Fjord_" + std::to_string(1000 + guilds - 1) + "_1.ebm")));
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", programFolder.c_str());
  g_session.m_serverName.clear();
}

}  // namespace
