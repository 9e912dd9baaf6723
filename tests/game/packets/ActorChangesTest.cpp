// Actors already in the world: vanish with each reason, the player's own death, slides, turns, look changes
// of both layouts and the name replies.
#include "ZonePacketFixture.h"
#include "ui/WindowIds.h"
#include "world/GroundObj.h"
#include "world/Pc.h"
#include "world/SkillUnit.h"

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;

using ActorChangesTest = ZonePacketTest;

constexpr uint32_t kMonster = 110001;
constexpr uint32_t kOther = 2000150;

// Records the messages a window gets.
class MessageLog : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    log.push_back({message, v1, v2});
    return 0;
  }
  std::vector<std::vector<intptr_t>> log;
};

// The ground objects in the world that show the effect.
int GroundMarks(const CWorld* world, int effect) {
  int n = 0;
  for (const auto& object : world->GetObjects())
    if (auto* mark = dynamic_cast<const CGroundObj*>(object.get())) n += mark->HasEffect(effect);
  return n;
}

TEST_F(ActorChangesTest, EachVanishReasonRemovesOrKillsTheActorAsItSays) {
  auto* party = new MessageLog;
  party->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_MESSENGER_GROUP, party);
  struct Case {
    uint8_t reason;
    bool stays;      // the actor stays in the world (as a corpse or fading)
    int mark;        // the effect left on the ground, 0 for none
    bool partyNote;  // the party window hears of it
  };
  uint32_t aid = kMonster;
  for (const Case& c : {Case{0, true, 0, true}, Case{1, true, 0, false}, Case{2, false, 314, false},
                        Case{3, false, 304, true}, Case{7, false, 0, false}}) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    EnterMonster(++aid, 1002);
    mode->SetActorCell(aid, 1, 1);
    mode->m_actorNames[aid].name = "Blob";
    party->log.clear();
    const size_t before = World()->GetActors().size();
    Play(reply::ActorVanish(aid, c.reason));
    EXPECT_EQ(Actor(aid), nullptr);  // gone, dead under another id, or fading under none
    EXPECT_EQ(World()->GetActors().size(), c.stays ? before : before - 1);
    EXPECT_EQ(mode->m_actorCells.count(aid), 0u);
    EXPECT_EQ(mode->m_actorNames.count(aid), 0u);
    if (c.mark) {
      EXPECT_EQ(GroundMarks(World(), c.mark), 1);
    }
    EXPECT_EQ(!party->log.empty(), c.partyNote);
    if (c.partyNote) {
      EXPECT_EQ(party->log[0], (std::vector<intptr_t>{UM_COMMAND, WID_MESSENGER_GROUP, aid}));
    }
  }
  // A hidden actor that teleports leaves no mark.
  ZoneActor hidden;
  hidden.aid = kOther;
  hidden.job = 1002;
  hidden.option = 0x40;
  hidden.x = kCellX, hidden.y = kCellY;
  Play({reply::ActorStandEntry(hidden), reply::ActorVanish(kOther, 3)});
  EXPECT_EQ(GroundMarks(World(), 304), 1);
}

TEST_F(ActorChangesTest, ADyingTargetOfThePlayerIsForgotten) {
  EnterMonster(kMonster, 1002);
  Player()->m_proceedTarget = kMonster;
  Player()->m_proceedType = kProceedAttack;
  Play(reply::ActorVanish(kMonster, 1));
  EXPECT_EQ(Player()->m_proceedType, kProceedNone);
}

TEST_F(ActorChangesTest, ThePlayersOwnDeathClosesTheShopAndDialogueAndOpensTheDeathMenu) {
  for (int id : {WID_SAY_DIALOG, WID_ITEM_SHOP}) g_windowMgr.MakeWindow(id);
  Play(reply::ActorVanish(kPlayer, 1));
  EXPECT_EQ(Player()->m_stateId, CGameActor::kDead);
  EXPECT_EQ(mode->m_isPlayerDead, 1);
  EXPECT_EQ(mode->m_npcBusy1, 1);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SAY_DIALOG), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_SHOP), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(WID_RESTART), nullptr);
  EXPECT_TRUE(boxTexts.empty());
  // The operator service of code 4 tells it in a box instead.
  g_serviceType = 4;
  Play({reply::Resurrection(kPlayer), reply::ActorVanish(kPlayer, 1)});
  EXPECT_EQ(boxTexts, std::vector<std::string>({"m695"}));
  // A server that names the player as dead again and again brings one box a death; after a resurrection
  // the next death has its own.
  for (int i = 0; i < 9; ++i) Play(reply::ActorVanish(kPlayer, 1));
  EXPECT_EQ(boxTexts, std::vector<std::string>({"m695"}));
  EXPECT_EQ(mode->m_isPlayerDead, 1);
  Play({reply::Resurrection(kPlayer), reply::ActorVanish(kPlayer, 1), reply::ActorVanish(kPlayer, 1)});
  EXPECT_EQ(boxTexts, std::vector<std::string>({"m695", "m695"}));
}

TEST_F(ActorChangesTest, SlidesAndTurnsMoveAndFaceTheActorOrThePlayer) {
  EnterMonster(kMonster, 1002, kCellX, kCellY);
  Play(reply::ActorSlide(kMonster, kCellX + 3, kCellY));
  EXPECT_EQ(Actor(kMonster)->m_stateId, CGameActor::kWalk);
  EXPECT_EQ(Actor(kMonster)->m_cellX, kCellX + 3);
  ZoneActor pc;
  pc.aid = kOther;
  pc.job = 1;
  pc.x = kCellX, pc.y = kCellY + 2;
  Play({reply::ActorStandEntry(pc), reply::ActorDirection(kOther, 2, 6)});
  auto* other = dynamic_cast<CPc*>(Actor(kOther));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->m_roty, 90.0f);   // (6 + 4) x 45 degrees
  EXPECT_EQ(other->m_curMotion, 2);  // the head turn of a standing character
  Play(reply::ActorDirection(kPlayer, 1, 0));
  EXPECT_EQ(Player()->m_roty, 180.0f);
}

TEST_F(ActorChangesTest, LookChangesDressTheActorByTypeAndLayout) {
  ZoneActor pc;
  pc.aid = kOther;
  pc.job = 0;
  pc.x = kCellX, pc.y = kCellY;
  pc.shield = 4;
  Play(reply::ActorStandEntry(pc));
  auto* other = dynamic_cast<CPc*>(Actor(kOther));
  ASSERT_NE(other, nullptr);
  // A job change keeps a dye of 2 or more and resets a lower one by the job.
  Play(reply::ActorLookChange2(kOther, 0, 4005));
  EXPECT_EQ(other->m_job, 4005);
  EXPECT_EQ(other->m_usePalName, 1);
  Play(reply::ActorLookChange2(kOther, 0, 4010));
  EXPECT_EQ(other->m_usePalName, 0);
  Play({reply::ActorLookChange(kOther, 7, 3), reply::ActorLookChange2(kOther, 0, 4005)});
  EXPECT_EQ(other->m_usePalName, 3);
  // The first layout's weapon is a view id alone and leaves the shield.
  Play(reply::ActorLookChange(kOther, 2, 5));
  EXPECT_EQ(other->m_weapon, 5);
  EXPECT_EQ(other->m_shield, 4);
  // The second layout's high half is the shield when it is no weapon.
  Play(reply::ActorLookChange2(kOther, 2, 0x00010000));
  EXPECT_EQ(other->m_weapon, 0);
  EXPECT_EQ(other->m_shield, 1);
  // The shield type belongs to the first layout, the aux state (type 9) to the second.
  Play({reply::ActorLookChange2(kOther, 8, 9), reply::ActorLookChange(kOther, 9, 9)});
  EXPECT_EQ(other->m_shield, 1);
  Play({reply::ActorLookChange(kOther, 8, 6), reply::ActorLookChange2(kOther, 9, 12)});
  EXPECT_EQ(other->m_shield, 6);
  for (auto [type, value] :
       {std::pair{1, 7}, std::pair{3, 11}, std::pair{4, 12}, std::pair{5, 13}, std::pair{6, 2}})
    Play(reply::ActorLookChange(kOther, static_cast<uint8_t>(type), static_cast<uint8_t>(value)));
  EXPECT_EQ(std::vector<int>({other->m_head, other->m_headgearLow, other->m_headgearTop, other->m_headgearMid,
                              other->m_headPalette}),
            std::vector<int>({7, 11, 12, 13, 2}));
}

TEST_F(ActorChangesTest, ThePlayersOwnLookChangesReachTheSession) {
  g_session.m_job = 0;
  g_session.m_bodyPalette = 0;
  g_session.m_shield = 3;
  Play(reply::ActorLookChange2(kPlayer, 0, 4002));
  EXPECT_EQ(g_session.m_job, 4002);
  EXPECT_EQ(g_session.m_bodyPalette, 1);
  EXPECT_EQ(Player()->m_job, 4002);
  // A weapon word without a right-hand weapon leaves the session's shield.
  Play(reply::ActorLookChange2(kPlayer, 2, 0x00010000));
  EXPECT_EQ(g_session.m_weapon, 0x00010000);
  EXPECT_EQ(g_session.m_shield, 3);
  Play(reply::ActorLookChange2(kPlayer, 2, 0x00010002));
  EXPECT_EQ(g_session.m_shield, 1);
  for (auto [type, value] : {std::pair{1, 7}, std::pair{3, 11}, std::pair{4, 12}, std::pair{5, 13},
                             std::pair{6, 2}, std::pair{7, 4}, std::pair{8, 9}})
    Play(reply::ActorLookChange(kPlayer, static_cast<uint8_t>(type), static_cast<uint8_t>(value)));
  EXPECT_EQ(std::vector<int>({g_session.m_hairStyle, g_session.m_headBottom, g_session.m_headTop,
                              g_session.m_headMid, g_session.m_hairPalette, g_session.m_bodyPalette,
                              g_session.m_shield}),
            std::vector<int>({7, 11, 12, 13, 2, 4, 9}));
}

TEST_F(ActorChangesTest, AJobChangeOfNoActorGivesASkillUnitOfThatIdItsNewKind) {
  Play(reply::SkillUnitEntry(130001, kPlayer, kCellX, kCellY, 127));
  CSkillUnit* unit = World()->GetSkillUnitById(130001);
  ASSERT_NE(unit, nullptr);
  Play(reply::ActorLookChange(130001, 0, 128));
  EXPECT_EQ(unit->m_job, 128);
  Play(reply::ActorLookChange(130001, 1, 129));  // other types leave it
  EXPECT_EQ(unit->m_job, 128);
}

TEST_F(ActorChangesTest, NameRepliesFillTheCachesAndThePetsWindow) {
  g_session.m_petId = 110500;
  Play({reply::ActorName(110500, "Mossling"),
        reply::ActorNameFull(kOther, {"Alice", "Crew", "Guild", "Chief"}), reply::CharName(150001, "Bob"),
        reply::ResolvedName(2000190, "carol")});
  EXPECT_EQ(mode->m_actorNames[110500].name, "Mossling");
  EXPECT_STREQ(g_session.m_petName, "Mossling");
  const ActorNameRecord& full = mode->m_actorNames[kOther];
  EXPECT_EQ(std::vector<std::string>({full.name, full.second, full.third, full.fourth}),
            std::vector<std::string>({"Alice", "Crew", "Guild", "Chief"}));
  EXPECT_EQ(mode->m_charNames[150001].name, "Bob");
  ASSERT_TRUE(g_session.m_accountNames.contains(2000190u));
  EXPECT_EQ(g_session.m_accountNames[2000190u], "carol");
  // A name of all 24 bytes ends there.
  Play(reply::ActorName(110501, std::string(30, 'x')));
  EXPECT_EQ(mode->m_actorNames[110501].name, std::string(24, 'x'));
}

}  // namespace
