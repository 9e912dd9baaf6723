// Actions and damage: the action records of the three layouts, the lines of monsters and the pet on attacks,
// refused attacks, action failures, resurrection, placing on a cell and the pair lock.
#include "SpriteWriter.h"
#include "ZonePacketFixture.h"
#include "platform/CodePage.h"
#include "platform/Rand.h"
#include "res/Res.h"
#include "session/SessionServices.h"
#include "world/ActorMsgIds.h"
#include "world/Npc.h"
#include "world/Projectile.h"

#include <algorithm>
#include <array>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;

constexpr uint32_t kSource = 110001, kTarget = 110002;

// A monster that keeps the action records and lines it is given.
class ActionProbe : public CNpc {
 public:
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override {
    if (msg == AM_ACTION) {
      std::array<int32_t, 10> r;
      std::memcpy(r.data(), reinterpret_cast<const int32_t*>(p1), sizeof r);
      actions.push_back(r);
    }
    if (msg == AM_SAY) lines.emplace_back(reinterpret_cast<const char*>(p1));
    if (msg == AM_HIT) hits.push_back(reinterpret_cast<const HitRecord*>(p1)->damage);
    return CNpc::SendMsg(sender, msg, p1, p2, p3);
  }
  std::vector<std::array<int32_t, 10>> actions;
  std::vector<std::string> lines;
  std::vector<int32_t> hits;  // the damage of each hit shown
};

class ActionDamageTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    probe = new ActionProbe;
    World()->AddActor(probe);
    int32_t record[28] = {static_cast<int32_t>(kSource), 1002, 0, kCellX, kCellY, 0, 150};
    probe->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    EnterMonster(kTarget, 1063, kCellX + 1, kCellY);
  }
  void EnterArcher();
  ActionProbe* probe = nullptr;  // owned by the world
};

TEST_F(ActionDamageTest, EachLayoutBuildsItsActionRecordWithTheMotionsItMeans) {
  struct Case {
    const char* what;
    std::vector<uint8_t> packet;
    std::array<int32_t, 10> record;  // damage, damage 2, type, target, time, hits, A, B, motions
  };
  const Case cases[] = {
      {"motions kept",
       reply::ActorAction(kSource, kTarget, 5000, 400, 300, 25, 1, 0, 3),
       {25, 3, 0, kTarget, 5000, 1, -1, -1, 400, 300}},
      {"no motions, type 0: the attacked stays 0",
       reply::ActorAction(kSource, kTarget, 5000, 0, 0, -7, 2, 0),
       {-7, 0, 0, kTarget, 5000, 2, -1, -1, 1440, 0}},
      {"no motions, type 4",
       reply::ActorAction(kSource, kTarget, 5000, 0, 0, 9, 1, 4),
       {9, 0, 4, kTarget, 5000, 1, -1, -1, 1440, 0}},
      {"no motions, type 8",
       reply::ActorAction(kSource, kTarget, 5000, 0, 0, 90, 3, 8),
       {90, 0, 8, kTarget, 5000, 3, -1, -1, 1440, 1440}},
      {"wide damages",
       reply::ActorActionWide(kSource, kTarget, 6000, 500, 400, 1000000, -1, 10, 70000),
       {1000000, 70000, 10, kTarget, 6000, -1, -1, -1, 500, 400}},
      {"fixed motions",
       reply::ActorActionFixed(kSource, kTarget, 7000, 12, -3, 44, 2, 9),
       {44, 0, 9, kTarget, 7000, 2, 12, -3, 432, 288}},
  };
  for (const Case& c : cases) {
    probe->actions.clear();
    Play(c.packet);
    ASSERT_EQ(probe->actions.size(), 1u) << c.what;
    EXPECT_EQ(probe->actions[0], c.record) << c.what;
    EXPECT_EQ(probe->m_targetAid, kTarget) << c.what;
  }
  // A damage of -30000 carries no action in any layout.
  probe->actions.clear();
  Play({reply::ActorAction(kSource, kTarget, 5000, 0, 0, -30000, 1, 0),
        reply::ActorActionWide(kSource, kTarget, 5000, 0, 0, -30000, 1, 0),
        reply::ActorActionFixed(kSource, kTarget, 5000, 0, 0, -30000, 1, 0)});
  EXPECT_TRUE(probe->actions.empty());
  // The player's own actions reach the local player: sitting and standing.
  Play(reply::ActorAction(kPlayer, 0, 5000, 0, 0, 0, 0, 2));
  EXPECT_EQ(Player()->m_stateId, CGameActor::kSit);
  Play(reply::ActorActionWide(kPlayer, 0, 5000, 0, 0, 0, 0, 3));
  EXPECT_EQ(Player()->m_stateId, CGameActor::kStand);
}

TEST_F(ActionDamageTest, AMonsterSaysItsLineOnAttackingANewTargetButNotOnPoses) {
  m_dir.Write(
      "data/MonsterTalkTable.xml",
      "<enemy_monster_talk_table><bigasa><attack>take that</attack></bigasa></enemy_monster_talk_table>");
  g_serviceType = 1;  // the table is stored plain
  g_session.BuildJobDisplayNames();
  g_session.LoadTalkTables();
  g_sessionServices.lookupName = [](uint32_t) { return std::string("Blob"); };
  Play(reply::ActorAction(kSource, kTarget, 5000, 0, 0, 1, 1, 0));
  EXPECT_EQ(probe->lines, std::vector<std::string>({"Blob : take that"}));
  ASSERT_EQ(chat->lines.size(), 1u);
  EXPECT_EQ(chat->lines[0], (ChatLines::Line{"Blob : take that", 0xfafafa, 0}));
  // The same target again: no line. Poses never have one. The chat-hiding switch keeps it out of the chat.
  Play({reply::ActorAction(kSource, kTarget, 5000, 0, 0, 1, 1, 0),
        reply::ActorAction(kSource, 0, 5000, 0, 0, 0, 0, 2),
        reply::ActorAction(kSource, 5, 5000, 0, 0, 0, 0, 3)});
  EXPECT_EQ(probe->lines.size(), 1u);
  g_session.m_isNoTalkMsg = 1;
  Play(reply::ActorAction(kSource, kPlayer, 5000, 0, 0, 1, 1, 0));
  g_session.m_isNoTalkMsg = 0;
  EXPECT_EQ(probe->lines.size(), 2u);
  EXPECT_EQ(chat->lines.size(), 1u);
  g_sessionServices.lookupName = nullptr;
  m_dir.Write("data/MonsterTalkTable.xml", "");
  g_session.LoadTalkTables();
}

TEST_F(ActionDamageTest, ThePetTalksAtMostOnceWhenItsOwnerAttacksANewTarget) {
  g_session.m_petId = static_cast<int32_t>(kTarget);  // the pet is in the world
  g_session.m_petJob = 1002;
  g_session.m_petIntimacy = 1000;
  g_session.m_petHunger = 50;
  plat::SRand(7);
  auto talks = [&] {
    int n = 0;
    for (const auto& r : requests)
      if ((r[0] | r[1] << 8) == 0x01a9 && (r[2] | r[3] << 8 | r[4] << 16) >= 50000) ++n;
    requests.clear();
    return n;
  };
  // Alternating targets: each attack is at a new one.
  for (int i = 0; i < 200; ++i) Play(reply::ActorAction(kPlayer, i % 2 ? kSource : 7, 5000, 0, 0, 1, 1, 0));
  const int alternating = talks();
  EXPECT_GT(alternating, 20);
  EXPECT_LT(alternating, 90);
  // The same target, and poses, never.
  for (int i = 0; i < 50; ++i) Play(reply::ActorAction(kPlayer, 7, 5000, 0, 0, 1, 1, 0));
  for (int i = 0; i < 50; ++i) Play(reply::ActorAction(kPlayer, i % 2 ? kSource : 7, 5000, 0, 0, 0, 0, 2));
  EXPECT_EQ(talks(), 0);
}

TEST_F(ActionDamageTest, ActionFailuresShowTheirLinesByCode) {
  struct Case {
    uint16_t code;
    int job;
    const char* text;  // nullptr: no line
    uint32_t color;
    bool opensChat;
  };
  for (const Case& c : {Case{0, 0, "m242", 0x0000ff, true}, Case{1, 0, "m243", 0xffff64, true},
                        Case{2, 0, "m244", 0xffff64, true}, Case{3, 0, "m245", 0xffff64, false},
                        Case{3, 12, "m1040", 0xffff64, false}, Case{3, 24, "m1175", 0xffff64, false},
                        Case{3, 25, nullptr, 0, false}, Case{4, 0, nullptr, 0, false}}) {
    chat->lines.clear();
    chat->shown = 0;
    g_session.m_job = c.job;
    Play(reply::ActionFailure(c.code));
    if (!c.text) {
      EXPECT_TRUE(chat->lines.empty()) << c.code << " " << c.job;
      continue;
    }
    ASSERT_EQ(chat->lines.size(), 1u) << c.code << " " << c.job;
    EXPECT_EQ(chat->lines[0].text, c.text);
    EXPECT_EQ(static_cast<uint32_t>(chat->lines[0].color), c.color);
    EXPECT_EQ(chat->shown > 0, c.opensChat) << c.code;
  }
  g_session.m_job = 0;
}

TEST_F(ActionDamageTest, AnAttackOutOfRangePlacesBothAndArmsTheAttackAgain) {
  Play(reply::AttackFailureForDistance(kTarget, kCellX + 5, kCellY + 1, kCellX - 1, kCellY, 3));
  EXPECT_EQ(g_session.m_attackRange, 3);
  EXPECT_EQ(std::make_pair(Actor(kTarget)->m_cellX, Actor(kTarget)->m_cellY),
            std::make_pair(kCellX + 5, kCellY + 1));
  EXPECT_EQ(Player()->m_cellX, kCellX - 1);
  EXPECT_EQ(Player()->m_proceedTarget, kTarget);
  EXPECT_NE(Player()->m_proceedType, kProceedNone);
  Play(reply::AttackRange(9));
  EXPECT_EQ(g_session.m_attackRange, 9);
}

TEST_F(ActionDamageTest, ResurrectionRaisesTheDeadAndFreesThePlayersDialogues) {
  Play({reply::ActorVanish(kPlayer, 1), reply::Resurrection(kPlayer)});
  EXPECT_EQ(Player()->m_stateId, CGameActor::kStand);
  EXPECT_EQ(mode->m_isPlayerDead, 0);
  EXPECT_EQ(mode->m_npcBusy1, 0);
  // A player character of the world, dead, stands again.
  testserver::ZoneActor pc;
  pc.aid = 2000150;
  pc.job = 1;
  pc.x = kCellX, pc.y = kCellY + 1;
  Play({reply::ActorStandEntry(pc), reply::ActorVanish(2000150, 1)});
  EXPECT_EQ(Actor(2000150)->m_stateId, CGameActor::kDead);
  Play(reply::Resurrection(2000150));
  EXPECT_EQ(Actor(2000150)->m_stateId, CGameActor::kStand);
}

TEST_F(ActionDamageTest, SetCellPutsTheActorOnTheCellAtOnce) {
  Play({reply::ActorSetCell(kTarget, 12, 34), reply::ActorSetCell(kPlayer, 20, 21),
        reply::ActorSetCell(999, 1, 1)});
  float x, z;
  mode->CellToWorld(12, 34, &x, &z);
  EXPECT_EQ(std::make_pair(Actor(kTarget)->m_pos.x, Actor(kTarget)->m_pos.z), std::make_pair(x, z));
  EXPECT_EQ(Actor(kTarget)->m_cellX, 12);
  mode->CellToWorld(20, 21, &x, &z);
  EXPECT_EQ(std::make_pair(Player()->m_pos.x, Player()->m_pos.z), std::make_pair(x, z));
}

TEST_F(ActionDamageTest, APairLockFreezesAndGreysBothAndItsReleaseFreesWhoIsThere) {
  auto rgb = [](const CGameActor* a) { return a->m_color & 0x00ffffffu; };
  Play(reply::ActorPairLock(kSource, 999, 1));  // one of the two is absent: nothing happens
  EXPECT_EQ(probe->m_isMotionFrozen, 0);
  Play(reply::ActorPairLock(kSource, kTarget, 1));
  EXPECT_EQ(probe->m_isMotionFrozen, 1);
  EXPECT_EQ(rgb(probe), 0x404040u);
  CGameActor* held = Actor(kTarget);
  EXPECT_EQ(held->m_isMotionFrozen, 1);
  EXPECT_EQ(rgb(held), 0x404040u);
  Play(reply::ActorPairLock(999, kTarget, 0));
  EXPECT_EQ(held->m_isMotionFrozen, 0);
  EXPECT_EQ(rgb(held), 0xffffffu);
  EXPECT_EQ(probe->m_isMotionFrozen, 1);
  Play(reply::ActorPairLock(kSource, kTarget, 0));
  EXPECT_EQ(probe->m_isMotionFrozen, 0);
}

}  // namespace

// An archer with a bow, whose body actions last four steps a frame, entered beside the probe.
constexpr uint32_t kArcher = 110005;
void ActionDamageTest::EnterArcher() {
  constexpr int kArcherJob = 3, kBow = 11;
  char stem[CSession::kLookPathSize];
  g_session.GetBodyPathStem(kArcherJob, 0, stem);
  std::string path = "data/sprite/" + plat::ToUtf8(stem, 949);
  std::replace(path.begin(), path.end(), '\\', '/');
  spritewriter::Act act;
  act.actions.resize(104, {{spritewriter::Motion{}}, 4.0f});
  m_dir.Write(path + ".act", spritewriter::WriteAct(act));
  spritewriter::Sprite spr;
  spr.palImages = {{2, 2, std::vector<uint8_t>(4, 1)}};
  m_dir.Write(path + ".spr", spritewriter::WriteSpr(spr));
  // An earlier test in the process may have asked for these files while they were not there: the disk is
  // searched again a moment later.
  clock.Advance(CResMgr::kMissingRecheckMs);
  testserver::ZoneActor archer;
  archer.aid = kArcher;
  archer.job = kArcherJob;
  archer.weapon = kBow;
  archer.x = kCellX - 2, archer.y = kCellY;
  Play(reply::ActorStandEntry(archer));
  ASSERT_NE(Actor(kArcher), nullptr);
  ASSERT_NE(Actor(kArcher)->GetAct(), nullptr);
}

TEST_F(ActionDamageTest, AnArchersHitShowsEvenWhenTheServersAttackMotionIsAsLongAsCanBe) {
  // Bows keep the whole attack motion the server gives, so frame, motion speed and 24 ms multiply far past
  // an int.
  EnterArcher();
  // The arrow the attack looses is one of the world's objects while it waits and flies.
  CGameMode::InstallActorFactory(true);
  const auto arrows = [&] {
    int n = 0;
    for (const auto& object : World()->GetObjects()) n += dynamic_cast<CProjectile*>(object.get()) != nullptr;
    return n;
  };
  Play(reply::ActorAction(kArcher, kSource, 5000, INT32_MAX, 0, 25, 1, 0));
  probe->ProcessHitQueue();
  EXPECT_TRUE(probe->hits.empty()) << "the hit waits for the long attack";
  EXPECT_EQ(arrows(), 1);
  // No action lasts a minute: by then the hit has shown and the arrow has flown.
  for (int second = 0; second <= 60; ++second) {
    clock.Advance(1000);
    World()->Process();
  }
  EXPECT_EQ(probe->hits, std::vector<int32_t>{25});
  EXPECT_EQ(arrows(), 0);
  CGameMode::InstallActorFactory(false);
}

// An attack on oneself keeps the server's attack motion for the next action: as short as can be, it still
// makes no frame shorter than an action file may, so a standing monster still counts its frames after days.
TEST_F(ActionDamageTest, AnActionsFramesAreNeverShorterThanAnActionFileMakes) {
  constexpr uint32_t kMonster = 110006;
  constexpr int kJob = 1049;  // a monster whose action file nothing has asked for yet
  const std::string stem =
      std::string("data/sprite/몬스터/") + plat::ToUtf8(g_session.GetJobDisplayName(kJob), 949);
  spritewriter::Act act;
  act.actions.resize(48, {{spritewriter::Motion{}, spritewriter::Motion{}}, 4.0f});
  m_dir.Write(stem + ".act", spritewriter::WriteAct(act));
  spritewriter::Sprite spr;
  spr.palImages = {{2, 2, std::vector<uint8_t>(4, 1)}};
  m_dir.Write(stem + ".spr", spritewriter::WriteSpr(spr));
  EnterMonster(kMonster, kJob, kCellX - 2, kCellY);
  CGameActor* monster = Actor(kMonster);
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(monster->GetAct(), nullptr);
  Play(reply::ActorAction(kMonster, kMonster, 5000, 1, 0, 0, 1, 0));
  Play(reply::ActorAction(kMonster, kMonster, 5000, 0, 0, 0, 1, 3));  // stand
  for (int day = 0; day < 10; ++day) {
    clock.Advance(24 * 3600 * 1000);
    monster->ProcessMotion();
    EXPECT_GE(monster->m_curMotion, 0) << "day " << day;
    EXPECT_LT(monster->m_curMotion, 2) << "day " << day;
  }
}
