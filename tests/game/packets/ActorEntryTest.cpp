// Actor entries in every layout: new and known actors, their kind, cell, level and font, the spawn effect,
// pets, monster guilds, marks and guild balloons, and the effects of the permanent state flags.
#include "ZonePacketFixture.h"
#include "ZoneSocial.h"
#include "app/ErrorMsg.h"
#include "net/PacketLength.h"
#include "platform/HostPath.h"
#include "res/File.h"
#include "res/Res.h"
#include "world/Npc.h"
#include "world/Pc.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;

using ActorEntryTest = ZonePacketTest;

constexpr uint32_t kAid = 2000150;

ZoneActor Dressed(uint32_t aid = kAid, int job = 7) {
  ZoneActor a;
  a.aid = aid;
  a.job = static_cast<uint16_t>(job);
  a.sex = 1;
  a.head = 6;
  a.hairColor = 3;
  a.weapon = 2;
  a.shield = 1;
  a.x = kCellX + 3, a.y = kCellY - 2, a.dir = 4;
  a.level = 55;
  a.font = 3;
  return a;
}

struct LayoutCase {
  uint16_t id;
  bool move, later;  // move entry; a layout of the player characters' later records
  bool level, font;  // the known actor takes the packet's level, font
  bool pc;           // a player character is made for a player job
};

constexpr LayoutCase kLayouts[] = {
    {0x0078, false, false, false, false, true},  {0x0079, false, false, false, false, true},
    {0x007c, false, false, false, false, false}, {0x01d8, false, true, false, false, true},
    {0x01d9, false, true, false, false, true},   {0x022a, false, true, false, false, true},
    {0x022b, false, true, true, false, true},    {0x02ee, false, true, false, true, true},
    {0x02ed, false, true, true, true, true},     {0x007b, true, false, false, false, true},
    {0x01da, true, true, false, false, true},    {0x022c, true, true, true, false, true},
    {0x02ec, true, true, true, true, true},
};

TEST_F(ActorEntryTest, EveryLayoutMakesItsActorOnItsCellAndASecondEntryRefreshesIt) {
  uint32_t aid = kAid;
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(GetPacketName(c.id));
    ZoneActor a = Dressed(++aid);
    Play(reply::ActorEntry(c.id, a, g_session.GetServerTime(), a.x + 4, a.y));
    CGameActor* actor = Actor(aid);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(dynamic_cast<CPc*>(actor) != nullptr, c.pc);
    EXPECT_EQ(actor->m_job, 7);
    EXPECT_EQ(std::make_pair(actor->m_cellX, actor->m_cellY),
              c.move ? std::make_pair(a.x + 4, a.y) : std::make_pair(a.x, a.y));
    if (c.move) {
      EXPECT_EQ(actor->m_stateId, CGameActor::kWalk);
    }
    if (auto* pc = dynamic_cast<CPc*>(actor)) {
      EXPECT_EQ(pc->m_head, 6);
    }
    EXPECT_EQ(actor->m_balloonStyle, c.font ? 3 : 0);
    // Again, elsewhere: the same actor moves; no second one is made.
    const size_t count = World()->GetActors().size();
    a.x -= 2;
    a.level = 60;
    Play(reply::ActorEntry(c.id, a, g_session.GetServerTime(), a.x + 4, a.y));
    EXPECT_EQ(World()->GetActors().size(), count);
    EXPECT_EQ(Actor(aid), actor);
    if (!c.move) {
      EXPECT_EQ(actor->m_cellX, a.x);
    }
  }
}

TEST_F(ActorEntryTest, MonstersNpcsAndCompanionsAreMadeByTheFactoryWithoutASex) {
  struct Case {
    int job;
    uint8_t objectType;
    bool npc;
  };
  uint32_t aid = 110100;
  for (const Case& c : {Case{1002, 5, true}, Case{45, 6, true}, Case{44, 9, true}, Case{6001, 5, true},
                        Case{30, 0, false}, Case{4001, 0, false}}) {
    ZoneActor a = Dressed(++aid, c.job);
    a.objectType = c.objectType;
    Play(reply::ActorStandEntry(a));
    CGameActor* actor = Actor(aid);
    ASSERT_NE(actor, nullptr) << c.job;
    EXPECT_EQ(dynamic_cast<CNpc*>(actor) != nullptr, c.npc) << c.job;
    if (c.npc) {
      EXPECT_EQ(actor->m_sex, 0) << c.job;
    }
    EXPECT_EQ(actor->m_objectType == 9, c.objectType == 9) << c.job;
  }
  // The player's own companions are marked present when they enter.
  g_session.m_homunId = static_cast<int32_t>(aid + 1);
  g_session.m_mercId = static_cast<int32_t>(aid + 2);
  Play({reply::ActorStandEntry(Dressed(aid + 1, 6001)), reply::ActorStandEntry(Dressed(aid + 2, 6020))});
  EXPECT_EQ(g_session.m_homunActive, 1);
  EXPECT_EQ(g_session.m_hasMercenary, 1);
}

TEST_F(ActorEntryTest, ASpawningPlayerShowsTheSpawnEffectTwiceUnlessHidden) {
  struct Case {
    uint32_t aid;
    uint16_t option;
    int effects;
  };
  for (const Case& c : {Case{2000160, 0, 2}, Case{2000161, 0x40, 0}}) {
    ZoneActor a = Dressed(c.aid);
    a.option = static_cast<int16_t>(c.option);
    Play(reply::ActorSpawnEntry(a));
    ASSERT_NE(Actor(c.aid), nullptr);
    EXPECT_EQ(CountEffects(Actor(c.aid), 344), c.effects) << c.aid;
  }
  // A standing entry shows none.
  Play(reply::ActorStandEntry(Dressed(2000162)));
  EXPECT_EQ(CountEffects(Actor(2000162), 344), 0);
}

TEST_F(ActorEntryTest, ThePlayersPetTakesItsAccessoryEvenWhenItIsNone) {
  g_session.m_petId = 110200;
  g_session.m_petAccessory = 10013;
  ZoneActor pet = Dressed(110200, 1002);
  pet.head = 100;
  pet.lowerHeadgear = 0;
  Play(reply::ActorStandEntry(pet));
  EXPECT_EQ(g_session.m_petAccessory, 0);
  pet.lowerHeadgear = 10013;
  Play(reply::ActorStandEntry(pet));
  EXPECT_EQ(g_session.m_petAccessory, 10013);
  // Another's pet leaves the player's record alone.
  pet.aid = 110201;
  pet.lowerHeadgear = 10001;
  Play(reply::ActorStandEntry(pet));
  EXPECT_EQ(g_session.m_petAccessory, 10013);
}

TEST_F(ActorEntryTest, AFirstLayoutMonsterCarriesItsGuildInItsAccessoryFields) {
  ZoneActor m = Dressed(110300, 1002);
  m.upperHeadgear = 0x0001;   // accessory 2: the high half
  m.middleHeadgear = 0x0002;  // accessory 3: the low half
  m.shield = 7;               // the emblem version
  Play(reply::ActorStandEntry(m));
  CGameActor* monster = Actor(110300);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->GetGuildId(), 0x00010002);
  // A stand entry keeps a guild it has; a move entry takes the new one.
  m.middleHeadgear = 0x0003;
  Play(reply::ActorStandEntry(m));
  EXPECT_EQ(monster->GetGuildId(), 0x00010002);
  Play(reply::ActorMoveEntry(m, g_session.GetServerTime(), m.x + 1, m.y));
  EXPECT_EQ(monster->GetGuildId(), 0x00010003);
  // The later layouts carry no guild there.
  ZoneActor later = Dressed(110301, 1002);
  later.upperHeadgear = 1, later.middleHeadgear = 2;
  Play(reply::ActorEntry(0x022a, later));
  EXPECT_EQ(Actor(110301)->GetGuildId(), 0);
}

// A party member's and a guild member's minimap marks, placed by the zone's position packets, follow their
// actors: a later layout's entry marks the actor, and its move entries and walks carry the mark to their
// destinations. An actor without a mark gets none by walking; a mark taken away stays away.
TEST_F(ActorEntryTest, PartyAndGuildMarksFollowTheirMembers) {
  constexpr uint32_t kParty = 2000170, kGuild = 2000171, kStranger = 2000172;
  Play({reply::PartyMemberPos(kParty, 1, 1), reply::GuildMemberPos(kGuild, 1, 1)});
  ASSERT_EQ(mode->m_memberMarks.count(kParty), 1u);
  ASSERT_EQ(mode->m_memberMarks2.count(kGuild), 1u);
  for (uint32_t aid : {kParty, kGuild, kStranger}) {
    ZoneActor a = Dressed(aid);
    Play(reply::ActorEntry(0x01d8, a));
    Play(reply::ActorEntry(0x01da, a, g_session.GetServerTime(), a.x + 5, a.y + 1));
  }
  const auto cell = [](const MinimapMark& m) { return std::make_pair(m.x, m.y); };
  EXPECT_EQ(cell(mode->m_memberMarks[kParty]), std::make_pair(kCellX + 8, kCellY - 1));
  EXPECT_EQ(cell(mode->m_memberMarks2[kGuild]), std::make_pair(kCellX + 8, kCellY - 1));
  for (uint32_t aid : {kParty, kGuild, kStranger})
    Play(reply::ActorMove(aid, g_session.GetServerTime(), kCellX + 8, kCellY - 1, kCellX + 6, kCellY + 2));
  EXPECT_EQ(cell(mode->m_memberMarks[kParty]), std::make_pair(kCellX + 6, kCellY + 2)) << "a walk";
  EXPECT_EQ(cell(mode->m_memberMarks2[kGuild]), std::make_pair(kCellX + 6, kCellY + 2));
  EXPECT_EQ(mode->m_memberMarks.count(kStranger) + mode->m_memberMarks2.count(kStranger), 0u);
  // The guild member goes to another map: his mark goes, and his next walk brings none back.
  Play(reply::GuildMemberMap(kGuild, "elsewhere.gat"));
  ASSERT_EQ(mode->m_memberMarks2.count(kGuild), 0u);
  Play(reply::ActorMove(kGuild, g_session.GetServerTime(), kCellX + 6, kCellY + 2, kCellX + 4, kCellY + 2));
  EXPECT_EQ(mode->m_memberMarks2.count(kGuild), 0u);
  // A mark placed for an actor already in sight follows its walks as well.
  Play(reply::GuildMemberPos(kStranger, 1, 1));
  Play(reply::ActorMove(kStranger, g_session.GetServerTime(), kCellX + 8, kCellY - 1, kCellX + 7, kCellY));
  EXPECT_EQ(cell(mode->m_memberMarks2[kStranger]), std::make_pair(kCellX + 7, kCellY));
}

TEST_F(ActorEntryTest, OnAGuildWarMapPlayersOfAGuildShowItsEmblem) {
  ZoneActor a = Dressed(2000180);
  a.guildId = 77;
  a.emblem = 2;
  Play(reply::ActorEntry(0x022a, a));
  EXPECT_EQ(Actor(2000180)->m_emblemBalloon, nullptr);
  World()->m_mapTypeFlags.flag[1] = 1;
  Play(reply::ActorEntry(0x022a, a));
  EXPECT_NE(Actor(2000180)->m_emblemBalloon, nullptr);
  // Not for a pet, nor in the faded entry, nor without a guild.
  ZoneActor pet = a;
  pet.aid = 2000181;
  pet.head = 100;
  ZoneActor none = a;
  none.aid = 2000182;
  none.guildId = 0;
  Play({reply::ActorEntry(0x022a, pet), reply::ActorEntry(0x022a, none)});
  EXPECT_EQ(Actor(2000181)->m_emblemBalloon, nullptr);
  EXPECT_EQ(Actor(2000182)->m_emblemBalloon, nullptr);
}

TEST_F(ActorEntryTest, StateFlagsLaunchTheEffectsOfPermanentStatesOnce) {
  ZoneActor a = Dressed(2000190);
  a.stateFlags = 0x0003 | 0x0008 | 0x1000;
  Play(reply::ActorEntry(0x022a, a));
  CGameActor* pc = Actor(2000190);
  // The chain's first flag wins: one effect 166; 418 brings 544 along.
  EXPECT_EQ(CountEffects(pc, 166), 1);
  EXPECT_EQ(CountEffects(pc, 203), 1);
  EXPECT_EQ(CountEffects(pc, 418), 1);
  EXPECT_EQ(CountEffects(pc, 544), 1);
  Play(reply::ActorEntry(0x022a, a));
  EXPECT_EQ(CountEffects(pc, 166), 1);
  EXPECT_EQ(CountEffects(pc, 203), 1);
  // Hidden: the state effects go and none come.
  a.optionWide = 0x02;
  Play(reply::ActorEntry(0x022a, a));
  EXPECT_EQ(CountEffects(pc, 203), 0);
  EXPECT_EQ(CountEffects(pc, 418), 0);
  // A monster's flags toggle theirs: set shows, clear ends with a closing effect.
  ZoneActor m = Dressed(110400, 1002);
  m.stateFlags = 0x0002 | 0x0020;
  Play(reply::ActorEntry(0x022a, m));
  CGameActor* monster = Actor(110400);
  EXPECT_EQ(CountEffects(monster, 420), 1);
  m.stateFlags = 0;
  Play(reply::ActorEntry(0x022a, m));
  EXPECT_EQ(CountEffects(monster, 420), 0);
  EXPECT_EQ(CountEffects(monster, 540), 1);
  // Every copy held goes, each with its closing effect.
  for (int i = 0; i < 2; ++i) {
    monster->LaunchEffect(420, 0, 0, 0, 0);
    monster->LaunchEffect(655, 0, 0, 0, 0);
  }
  Play(reply::ActorEntry(0x022a, m));
  EXPECT_EQ(CountEffects(monster, 420), 0);
  EXPECT_EQ(CountEffects(monster, 540), 3);
  EXPECT_EQ(CountEffects(monster, 655), 0);
  EXPECT_EQ(CountEffects(monster, 656), 2);
  // The faded entry applies no flags.
  ZoneActor faded = Dressed(2000191);
  faded.stateFlags = 0x0008;
  Play(reply::ActorEntry(0x007c, faded));
  EXPECT_EQ(CountEffects(Actor(2000191), 203), 0);
}

TEST_F(ActorEntryTest, EntriesNoServerSendsAreDropped) {
  ZoneActor a = Dressed(2000195);
  a.speed = -1;
  Play(reply::ActorStandEntry(a));
  EXPECT_EQ(Actor(2000195), nullptr);
}

}  // namespace

namespace {

TEST_F(ActorEntryTest, AnInvisibleAreaIsTwiceItsEntrysSizeWhateverItDoesAfterwards) {
  constexpr uint32_t kArea = 2000170;
  ZoneActor area;
  area.aid = kArea;
  area.job = CNpc::kAreaJob;
  area.x = kCellX, area.y = kCellY;
  area.xSize = 5, area.ySize = 7;
  const auto enter = [&] {
    Play(reply::ActorEntry(0x0078, area, g_session.GetServerTime(), area.x, area.y));
  };
  enter();
  CGameActor* actor = Actor(kArea);
  ASSERT_NE(actor, nullptr);
  const auto size = [&] { return std::make_pair(actor->m_xSize, actor->m_ySize); };
  EXPECT_EQ(size(), std::make_pair(10, 14));
  // Moves, slides and a repeated entry change its state many times over.
  for (int i = 0; i < 40; ++i) {
    const int x = kCellX + i % 2;
    Play({reply::ActorMove(kArea, g_session.GetServerTime(), x, kCellY, x + 1, kCellY),
          reply::ActorSlide(kArea, x + 1, kCellY)});
  }
  enter();
  ASSERT_EQ(Actor(kArea), actor);
  EXPECT_EQ(size(), std::make_pair(10, 14));
  // A new size arrives with an entry.
  area.xSize = 3;
  enter();
  EXPECT_EQ(size(), std::make_pair(6, 14));
}

// A server whose job ids name sprite and action files that are missing, then broken (no "SP" or "AC"
// magic), under ever new names: each file says why once, and a stay shows only a few of those boxes.
TEST_F(ActorEntryTest, ManyJobsWhoseSpritesAreMissingOrBrokenShowAFewBoxesAStay) {
  auto enterAll = [&](uint32_t firstAid) {
    uint32_t aid = firstAid;
    for (int job = 1002; job < 1032; ++job) EnterMonster(aid++, job);
    for (int job = 7; job < 20; ++job) {
      ZoneActor a = Dressed(aid++, job);
      Play(reply::ActorStandEntry(a));
    }
  };
  auto lookBoxes = [&] {
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown) texts.push_back(box.text);
    boxes.shown.clear();
    return texts;
  };
  // The list of reported names keeps only the first of a run: earlier tests in the process may have filled
  // it.
  CResMgr::GetInstance().ForgetReported();
  const size_t reportedBefore = CResMgr::GetInstance().GetMissingReported().size();
  boxes.shown.clear();
  StartErrorMsgSession();
  enterAll(kAid);
  std::vector<std::string> shown = lookBoxes();
  EXPECT_GE(shown.size(), 1u);
  EXPECT_LE(shown.size(), static_cast<size_t>(kFewBoxesPerSession));
  std::vector<std::string> names;
  const std::vector<std::string>& reported = CResMgr::GetInstance().GetMissingReported();
  for (size_t k = reportedBefore; k < reported.size(); ++k)
    if (reported[k].ends_with(".spr") || reported[k].ends_with(".act")) names.push_back(reported[k]);
  ASSERT_GT(names.size(), static_cast<size_t>(2 * kFewBoxesPerSession)) << "the jobs name many files";

  // The files come, broken; the names missing before are looked for again a second later, in a new stay.
  for (const std::string& name : names) {
    const std::string path = MakeDataPath("sprite\\" + name);
    const size_t slash = path.rfind('\\');
    plat::MakeHostFolders(path.substr(0, slash));
    FILE* f = std::fopen(plat::HostPath(path).c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs("XY broken beyond repair", f);
    std::fclose(f);
  }
  clock.Advance(2000);
  StartErrorMsgSession();
  enterAll(kAid + 100);
  shown = lookBoxes();
  // A format box names its file in a second box.
  int causes = 0;
  for (const std::string& text : shown) causes += text.rfind("sprite\\", 0) != 0;
  EXPECT_GE(causes, 1);
  EXPECT_LE(causes, kFewBoxesPerSession);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0] == "Illegal File Format" || shown[0] == "Illegal file format") << shown[0];
}

}  // namespace
