// Connection, action, skill and view messages: each request as the zone server reads it, the throttles and
// one-shot flags on a scripted clock.
#include "ZoneRequestFixture.h"
#include "app/Globals.h"
#include "session/SkillInfo.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UISlotMachineWnd.h"
#include "world/GameActor.h"
#include "world/SkillPosRecord.h"
#include "world/World.h"

#include <memory>
#include <string>

namespace {

// Sends messages to a CGameMode through SendMsg and compares the resulting packets, read back as
// named fields, with the expected ones. One() reads the packet a message caused, and an empty
// Drain() shows that a message was held back. Learn puts a skill into the global session, where
// the mode looks up learned levels; TearDown empties the skills, the SP and the effect state
// because the session outlives the test. Locks that wait for a server answer are released by hand,
// and waiting times pass by advancing the clock.
class GameModeActionTest : public ZoneRequestTest {
 protected:
  void TearDown() override {
    g_session.m_skills.clear();
    g_session.m_sp = 0;
    g_session.m_effectState = 0;
    ZoneRequestTest::TearDown();
  }
  void Learn(int id, int level) {
    SkillInfo s;
    s.m_isValid = 1;
    s.m_skillId = id;
    s.m_level = level;
    g_session.UpdateSkill(s, false);
  }
  CGameMode mode;
};

TEST_F(GameModeActionTest, EachRequestMessageSendsItsLayout) {
  // The message carries this record's address, so the record must live until SendMsg returns. It
  // holds the skill, x, y and the level, in that order.
  SkillPosRecord pos{26, 150, 180, 3};
  struct Case {
    int message;
    intptr_t v1, v2, v3;
    Fields expected;
  };
  // The order of the arguments differs between messages: 0437 takes the action first and the
  // target second, 0085 the body direction before the head. Skills 20000 and 20001 do not go out
  // as 0438 but as packets of their own, with just the target.
  const Case cases[] = {
      {MM_REQ_RESTART, 1, 0, 0, {{"id", "00b2"}, {"kind", "1"}}},
      {MM_ESC_MENU_101, 0, 0, 0, {{"id", "018a"}, {"zero", "ok"}}},
      {MM_REQ_018A, 0, 0, 0, {{"id", "018a"}, {"zero", "ok"}}},
      {MM_REQ_0292, 0, 0, 0, {{"id", "0292"}}},
      {MM_REQ_USER_COUNT, 0, 0, 0, {{"id", "00c1"}}},
      {MM_REQ_00CC, 123456, 0, 0, {{"id", "00cc"}, {"aid", "123456"}}},
      {MM_REQ_00CE, 0, 0, 0, {{"id", "00ce"}}},
      {MM_REQ_MEMO, 0, 0, 0, {{"id", "011d"}}},
      {MM_REQ_0118, 0, 0, 0, {{"id", "0118"}}},
      {MM_REQ_00F5, 777, 0, 0, {{"id", "00f5"}, {"filler", "ok"}, {"item", "777"}}},
      {MM_REQ_0437, 7, 110000, 0, {{"id", "0437"}, {"target", "110000"}, {"action", "7"}}},
      {MM_REQ_00A7, 150, 180, 0, {{"id", "00a7"}, {"filler", "ok"}, {"cell", "150,180,0"}}},
      {MM_REQ_00A7, 1023, 1023, 0, {{"id", "00a7"}, {"filler", "ok"}, {"cell", "1023,1023,0"}}},
      {MM_REQ_0085, 5, 2, 0, {{"id", "0085"}, {"filler", "ok"}, {"head", "2"}, {"body", "5"}}},
      {MM_REQ_01C0, 0, 0, 0, {{"id", "01c0"}}},
      {MM_REQ_0212, reinterpret_cast<intptr_t>("Someone"), 0, 0, {{"id", "0212"}, {"name", "Someone"}}},
      {MM_REQ_0279, 0, 0, 0, {{"id", "0279"}}},
      {MM_REQ_0281_FD2, 0, 0, 0, {{"id", "0281"}, {"sub", "4050"}}},
      {MM_REQ_0281_FD3, 0, 0, 0, {{"id", "0281"}, {"sub", "4051"}}},
      {MM_REQ_0281_FD4, 0, 0, 0, {{"id", "0281"}, {"sub", "4052"}}},
      {MM_REQ_02D8, 1, 0, 0, {{"id", "02d8"}, {"zero", "ok"}, {"value", "1"}}},
      {MM_REQ_SKILL_UP, 28, 0, 0, {{"id", "0112"}, {"skill", "28"}}},
      {MM_REQ_USE_SKILL,
       28,
       110000,
       5,
       {{"id", "0438"}, {"level", "5"}, {"skill", "28"}, {"target", "110000"}}},
      {MM_REQ_USE_SKILL, 20000, 110001, 0, {{"id", "01e5"}, {"target", "110001"}}},
      {MM_REQ_USE_SKILL, 20001, 110002, 0, {{"id", "01f9"}, {"target", "110002"}}},
      {MM_REQ_USE_SKILL_POS,
       reinterpret_cast<intptr_t>(&pos),
       0,
       0,
       {{"id", "0113"},
        {"filler", "ok"},
        {"level", "3"},
        {"skill", "26"},
        {"x", "150"},
        {"zero", "ok"},
        {"y", "180"}}},
  };
  // The comma expression sends first and reads second, so each packet is taken before the next
  // case sends its own.
  for (const Case& c : cases)
    EXPECT_EQ((mode.SendMsg(c.message, c.v1, c.v2, c.v3), One()), c.expected) << c.message;
  // The bracketed name goes out and is shown.
  mode.SendMsg(MM_PRINT_BRACKETED, reinterpret_cast<intptr_t>("Ann"), 0, 0);
  EXPECT_EQ(One(), (Fields{{"id", "0213"}, {"name", "Ann"}}));
  EXPECT_EQ(chat->lines.back(), (RecordedLine{"[ Ann ]", 0x6EFA9B}));
  // No user count on service types 3, 8 and 9.
  g_serviceType = 8;
  mode.SendMsg(MM_REQ_USER_COUNT, 0, 0, 0);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(GameModeActionTest, EmotionsWaitOutTheirTimeAndTheLock) {
  clock.Advance(5000);
  mode.SendMsg(MM_SEND_EMOTION, 3, 0, 0);
  EXPECT_EQ(One(), (Fields{{"id", "00bf"}, {"emotion", "3"}}));
  // 3000 ms is longer than the wait between emotions, so the lock alone holds this one back.
  clock.Advance(3000);
  mode.SendMsg(MM_SEND_EMOTION, 4, 0, 0);  // locked until the server's answer clears it
  EXPECT_TRUE(Drain().empty());
  mode.SendMsg(MM_CLEAR_EMOTION_LOCK, 0, 0, 0);
  CGameMode other;
  other.SendMsg(MM_SEND_EMOTION, 5, 0, 0);
  EXPECT_EQ(One()["emotion"], "5");
  clock.Advance(2500);
  other.SendMsg(MM_CLEAR_EMOTION_LOCK, 0, 0, 0);
  other.SendMsg(MM_SEND_EMOTION, 6, 0, 0);  // not more than 2500 ms since the last one
  EXPECT_TRUE(Drain().empty());
  // Now 2501 ms have passed since emotion 5, and the wait is over. Of the two sends that follow,
  // the second meets both the lock and the wait, so one packet goes out.
  clock.Advance(1);
  mode.SendMsg(MM_SEND_EMOTION, 5, 0, 0);
  mode.SendMsg(MM_SEND_EMOTION, 5, 0, 0);
  EXPECT_EQ(One(), (Fields{{"id", "00bf"}, {"emotion", "5"}}));
}

TEST_F(GameModeActionTest, StatRaisesWaitForTheAnswerAndTheDeadSendNothing) {
  mode.SendMsg(MM_REQ_STATUS_UP, 13, 1, 0);
  EXPECT_EQ(One(), (Fields{{"id", "00bb"}, {"stat", "13"}, {"amount", "1"}}));
  // The raise of stat 13 left the pending flag set. Both kinds of request look at the same flag,
  // so neither goes out until it is cleared.
  mode.SendMsg(MM_REQ_STATUS_UP, 14, 1, 0);
  mode.SendMsg(MM_REQ_00BA, 0, 0, 0);
  EXPECT_TRUE(Drain().empty());
  mode.m_statRaisePending = 0;  // the stat answer
  mode.SendMsg(MM_REQ_00BA, 0, 0, 0);
  EXPECT_EQ(One(), (Fields{{"id", "00ba"}}));
  mode.m_statRaisePending = 0;
  mode.m_isPlayerDead = 1;
  mode.SendMsg(MM_REQ_STATUS_UP, 14, 1, 0);
  EXPECT_TRUE(Drain().empty());
  // The flag was 0 before the dead player's request: the request sets it even though no packet is
  // sent.
  EXPECT_EQ(mode.m_statRaisePending, 1);
}

TEST_F(GameModeActionTest, PendingSkillLevelsStayWithinTheLearnedLevel) {
  Learn(28, 10);
  // This record carries no level of its own; the upper limit of 10 comes from the skill learned in
  // the session.
  SkillInfo heal;
  heal.m_skillId = 28;
  heal.m_range = 9;
  mode.SendMsg(MM_SELECT_SKILL, 2, reinterpret_cast<intptr_t>(&heal), 9);
  EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_SELECT_MODE, 0, 0, 0), 2);
  // The requested level 9 is kept only for a skill with SP amounts per level; any other skill
  // takes the full learned level.
  EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0), HasSkillSpAmounts(28) ? 9 : 10);
  if (HasSkillSpAmounts(28)) {
    // 9 + 3 would be 12 and stops at the learned 10; the step down by 20 then stops at 1, never at
    // 0 or below.
    mode.SendMsg(MM_SKILL_LEVEL_UP, 3, 0, 0);
    EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0), 10);
    mode.SendMsg(MM_SKILL_LEVEL_DOWN, 20, 0, 0);
    EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0), 1);
  }
  mode.SendMsg(MM_CLEAR_SKILL_SELECT, 0, 0, 0);
  EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_SELECT_MODE, 0, 0, 0), 0);
  EXPECT_EQ(g_skillTargetsPlayer, 0);
  // A self-target slot uses the skill on the player at once.
  SkillInfo self;
  self.m_skillId = 28;
  self.m_targetKind = 4;
  // The level sent is the slot's 4, not the learned 10, and the target is the player's own account
  // id.
  mode.SendMsg(MM_SKILL_FROM_SLOT, reinterpret_cast<intptr_t>(&self), 4, 0);
  EXPECT_EQ(One(), (Fields{{"id", "0438"}, {"level", "4"}, {"skill", "28"}, {"target", "2000001"}}));
}

// The lovers' skills 334 and 335 shout the partner's name from the name cache; a name not yet known is asked
// for at once, so the shout names the partner once it has come.
TEST_F(GameModeActionTest, TheLoversShoutNamesThePartnerAndAsksForAnUnknownName) {
  class Caster : public CGameActor {
   public:
    int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override {
      // Message 7 brings the spoken text as a pointer; it is copied at once so that the test can
      // read it after the call.
      if (msg == 7) said = reinterpret_cast<const char*>(p1);
      return 1;
    }
    std::string said;
  };
  mode.SetWorld(std::make_unique<CWorld>());
  auto* shouter = new Caster;  // the world owns it
  shouter->m_aid = 150002;
  mode.GetWorld()->AddActor(shouter);
  Caster& caster = *shouter;
  const intptr_t actor = 150002;
  const std::string love = std::string(" !!  ") + MsgStr(759);
  // The arguments are the skill, the shouting actor and the partner. With no name cached the shout
  // goes out without one, and 008c asks for the partner's name.
  mode.SendMsg(MM_SHOW_SKILL_SHOUT, 334, actor, 150001);
  EXPECT_EQ(caster.said, love);
  EXPECT_EQ(One(), (Fields{{"id", "008c"}, {"filler", "ok"}, {"aid", "150001"}}));
  // Stands for the server's answer. The second shout finds the name in the cache, so no further
  // request is sent, which One() reports as a count of 0.
  mode.m_actorNames[150001].name = "Juliet";
  mode.SendMsg(MM_SHOW_SKILL_SHOUT, 335, actor, 150001);
  EXPECT_EQ(caster.said, "Juliet" + love);
  EXPECT_EQ(One(), (Fields{{"count", "0"}}));
}

TEST_F(GameModeActionTest, CartRevolutionNeedsSpAndACart) {
  Learn(154, 1);
  // SP is checked before the cart: with 0 SP the first try shows text 202, and with 40 SP but no
  // cart the second shows text 660.
  mode.SendMsg(MM_REQ_USE_SKILL, 154, 5, 0);
  g_session.m_sp = 40;
  mode.SendMsg(MM_REQ_USE_SKILL, 154, 5, 0);
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(chat->lines, (std::vector<RecordedLine>{{MsgStr(202), 0x0000FF}, {MsgStr(660), 0x0000FF}}));
  g_session.m_effectState = 1u << 3;  // a cart
  mode.SendMsg(MM_REQ_USE_SKILL, 154, 5, 0);
  // The request gave level 0, so the learned level 1 is sent.
  EXPECT_EQ(One(), (Fields{{"id", "0438"}, {"level", "1"}, {"skill", "154"}, {"target", "5"}}));
}

TEST_F(GameModeActionTest, TheCaptureSkillOpensTheSlotMachineOnItsTargetButNotOnThePet) {
  g_session.m_petId = 7;
  mode.SendMsg(MM_REQ_USE_SKILL, 10000, 7, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SLOT_MACHINE), nullptr);
  mode.SendMsg(MM_REQ_USE_SKILL, 10000, 110003, 0);
  auto* slots = dynamic_cast<UISlotMachineWnd*>(g_windowMgr.FindWindow(WID_SLOT_MACHINE));
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(slots->GetTarget(), 110003u);
  EXPECT_EQ(slots->GetResultFrame(), -1) << "the target is not an answer";
  EXPECT_TRUE(Drain().empty()) << "the machine's click sends the request";
  g_windowMgr.DeleteWindow(WID_SLOT_MACHINE);
  // TearDown does not reset the pet id, so the test does it.
  g_session.m_petId = 0;
}

TEST_F(GameModeActionTest, StateMessagesKeepTheirMapsAndAnswers) {
  mode.SendMsg(MM_ACTOR_CELL_SET, 5, 10, 20);
  mode.SendMsg(MM_ACTOR_CELL_SET2, 6, 11, 21);
  EXPECT_EQ(mode.m_actorCells.at(5).x, 10);
  EXPECT_EQ(mode.m_memberMarks2.at(6).color, 0xFFFFA6D2u);
  mode.SendMsg(MM_ACTOR_CELL_REMOVE, 5, 0, 0);
  // Removing actor 5 has already emptied m_actorCells; m_memberMarks2 still holds 6, and it takes
  // the clear message to empty it.
  mode.SendMsg(MM_ACTOR_CELL_CLEAR, 0, 0, 0);
  EXPECT_TRUE(mode.m_actorCells.empty());
  EXPECT_TRUE(mode.m_memberMarks2.empty());
  mode.SendMsg(MM_REMEMBER_ACTOR, 9, 0, 0);
  EXPECT_EQ(mode.m_emblemQueue, std::vector<uint32_t>{9});
  // A name without an extension gets ".bmp". The later "x.BMP" stays as it is, so the check for
  // the ending ignores case.
  mode.SendMsg(MM_SET_ILLUSTRATION, reinterpret_cast<intptr_t>("dorvessa"), 2, 0);
  EXPECT_EQ(mode.m_overlay.illustName, "dorvessa.bmp");
  EXPECT_EQ(mode.m_overlay.illustKind, 2) << "what the illustration overlay draws";
  mode.SendMsg(MM_SET_ILLUSTRATION, reinterpret_cast<intptr_t>("x.BMP"), -1, 0);
  EXPECT_EQ(mode.m_overlay.illustName, "x.BMP");
  EXPECT_EQ(mode.m_overlay.illustKind, -1);
  mode.m_lockedMonsterAid = 3;
  mode.SendMsg(MM_SET_TARGET, 0, 0, 0);
  EXPECT_EQ(mode.m_lockedMonsterAid, 0u);
  // The name comes back as a pointer inside the return value. With no map loaded it points to an
  // empty string and is not null.
  EXPECT_STREQ(reinterpret_cast<const char*>(mode.SendMsg(MM_GET_MAP_NAME, 0, 0, 0)), "");
  EXPECT_TRUE(Drain().empty());
}

TEST_F(GameModeActionTest, ALostConnectionReturnsToTheLoginScreen) {
  // The mode is not left inside this call: the message closes the connection, blocks walking and
  // names the login as the next mode, for the mode manager to switch to.
  mode.SendMsg(MM_DISCONNECTED, 0, 0, 0);
  EXPECT_EQ(mode.m_walkBlocked, 1);
  EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
  EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
  EXPECT_EQ(g_loginStartState, 3);
}

}  // namespace
