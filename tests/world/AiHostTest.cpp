// Tests of the companion AI host with small scripts of our own against a scripted world.
#include "SampleAi.h"
#include "net/PacketLength.h"
#include "session/Session.h"
#include "support/FakeAiWorld.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "world/AiHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The scripts and expected packets below spell these ids out as literals. 3000001 is 0x2DC6C1, so
// it travels as c1 c6 2d 00, and 4000001 is 0x3D0901, sent as 01 09 3d 00. Changing a constant
// here means changing those literals too.
constexpr uint32_t kPlayer = 2000001;
constexpr uint32_t kHomun = 3000001;
constexpr uint32_t kMerc = 3000002;
constexpr uint32_t kMonster = 4000001;

// Runs a real CAiHost on scripts written to a temporary folder, while the clock, message boxes,
// log and actors are scripted. A test loads a script, advances the clock, runs the host and then
// checks what the fake world, the log or the boxes recorded.
class AiHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPacketLengthTable();
    g_session.m_accountId = kPlayer;
    g_session.m_homunId = static_cast<int32_t>(kHomun);
    g_session.m_mercId = static_cast<int32_t>(kMerc);
    g_session.m_isTraceAI = 0;
    g_session.m_homunMotionRequest = 0;
    boxes.quiet = true;
    AiActorInfo homun;
    homun.cellX = 50;
    homun.cellY = 60;
    homun.job = 6001;
    world.Add(kHomun, homun);
    AiActorInfo merc;
    merc.cellX = 52;
    merc.cellY = 61;
    merc.job = 6020;
    world.Add(kMerc, merc);
    AiActorInfo monster;
    monster.cellX = 55;
    monster.cellY = 62;
    monster.job = 1002;
    // The monster starts out targeting the homunculus, so GetV(5, 4000001) has an id to answer
    // with. Tests that need a peaceful or dead monster change this record before the run.
    monster.targetAid = kHomun;
    world.Add(kMonster, monster);
    world.player.cellX = 49;
    world.player.cellY = 58;
  }
  // The session is a global that outlives the test. googletest calls TearDown even after a failed
  // ASSERT has left the test body early, so these fields do not leak into the next test.
  void TearDown() override {
    g_session.m_accountId = 0;
    g_session.m_homunId = g_session.m_mercId = 0;
    g_session.m_isTraceAI = 0;
    g_session.m_homunMotionRequest = 0;
  }

  // Writes AI/AI.lua (or another name) and loads it into a host of the kind.
  int LoadScript(CAiHost& host, const std::string& body, const std::string& name = "AI/AI.lua") {
    dir.Write(name, body);
    // The path is relative and resolves inside the temporary folder, because the fixture has made
    // that the working directory.
    return host.Load(("./" + name).c_str());
  }
  // Runs AI once more: the throttle needs 140 ms between runs.
  int Step(CAiHost& host, uint32_t aid = kHomun) {
    // Advancing first means the throttle cannot swallow this run. Tests about the timing itself
    // advance the clock by hand and call Run directly.
    clock.Advance(CAiHost::kRunPeriodMs);
    return host.Run(aid);
  }
  // The trace lines the scripts wrote with Trace.
  std::vector<std::string> Traces() const {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
      // The prefix is 14 characters long, hence both 14s: the text starts there and its length is
      // the newline's position less the prefix. For a line without a newline, npos - 14 is still
      // larger than the line, so substr takes the rest.
      if (line.rfind("AI.lua trace: ", 0) == 0) out.push_back(line.substr(14, line.find('\n') - 14));
    }
    return out;
  }

  // The declaration order matters: each guard is built from the member declared before it, and
  // members are destroyed in reverse, so a guard ends while the object it refers to still exists.
  TempDir dir;
  ScopedChdir cwd{dir.Path()};
  plat::ScriptedClock clock{10000};
  qeltest::ScopedClock clockGuard{clock};
  plat::ScriptedMessageBoxes boxes;
  qeltest::ScopedMessageBoxes boxGuard{boxes};
  qeltest::LogCapture log;
  qeltest::FakeAiWorld world;
};

TEST_F(AiHostTest, ReadsActorsValuesAndTicks) {
  CAiHost host(0, &world);
  world.actors[kMonster].option = 0;
  // The doubled parentheses in tostring((GetV(12, id))) cut the call down to exactly one value.
  // Without them, a function returning nothing would hand tostring no argument, which is a Lua
  // error instead of "nil".
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  local a = GetActors()
  Trace(#a .. " " .. a[1] .. " " .. a[3] .. " " .. a[4])
  local x, y = GetV(1, id)
  Trace(GetV(0, id) .. " " .. x .. "," .. y .. " " .. GetV(2, 12345) .. " " .. GetV(3, 999) ..
        " " .. GetV(4, id) .. " " .. GetV(5, 4000001) .. " " .. GetV(6, id, 8001) .. " " .. GetV(7, id))
  Trace(GetV(8, 2000001) .. " " .. GetV(9, id) .. " " .. GetV(10, 4000001) .. " " .. tostring((GetV(12, id))))
  Trace(IsMonster(4000001) .. " " .. IsMonster(2000001) .. " " .. IsMonster(77) .. " " .. GetTick())
end)"));
  // Set after the load but before the run, so the expected 321 and 45 also show that the values
  // are read when the script asks for them.
  g_session.m_hp = 321;
  g_session.m_homunSp = 45;
  EXPECT_EQ(0, Step(host));
  const std::vector<std::string> t = Traces();
  ASSERT_EQ(4u, t.size());
  // Four actors in all: the homunculus first, the monster third and the player last.
  EXPECT_EQ("4 3000001 4000001 2000001", t[0]);
  // Range of a skill the homunculus lacks is 1; job 6001 modulo 6000 is 1.
  EXPECT_EQ("2000001 50,60 12345 -1 1 3000001 1 1", t[1]);
  EXPECT_EQ("321 45 -1 nil", t[2]);
  EXPECT_EQ("1 0 0 " + std::to_string(clock.NowMs()), t[3]);
}

// An id keeps the low 32 bits of the script's number; a number no 64-bit integer holds is no id.
TEST_F(AiHostTest, ANumberNoIntegerHoldsNamesNoActor) {
  CAiHost host(0, &world);
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  Trace(IsMonster(4000001 + 4294967296) .. " " .. IsMonster(1e300) .. " " .. IsMonster(-1e300) .. " " ..
        IsMonster(math.huge) .. " " .. IsMonster(0 / 0) .. " " .. IsMonster(2 ^ 63) .. " " ..
        IsMonster(-(2 ^ 63)))
  Move(1e300, 50, 60)
  Attack(id, 1e300)
end)"));
  EXPECT_EQ(0, Step(host));
  // Adding 2^32 leaves the low 32 bits at 4000001, so the first call still finds the monster.
  // -(2^63) does fit a signed 64-bit integer, but its low 32 bits are zero and name no actor. The
  // oversized ids given to Move and Attack send nothing.
  EXPECT_EQ(Traces(), std::vector<std::string>{"1 0 0 0 0 0 0"});
  EXPECT_TRUE(world.requests.empty());
}

TEST_F(AiHostTest, MercenaryFormAnswersItsOwnValues) {
  CAiHost host(1, &world);
  // State 3 is the dead state. The record still holds the homunculus as target, so the -1 for
  // GetV(5, 4000001) comes from the state and not from an empty field.
  world.actors[kMonster].state = 3;
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  Trace(tostring((GetV(7, id))) .. " " .. GetV(12, id) .. " " .. GetV(12, 4000001) .. " " .. GetV(5, 4000001) ..
        " " .. GetV(4, id) .. " " .. GetV(12, 1))
end)",
                          "AI/AI_M.lua"));
  EXPECT_EQ(0, Step(host, kMerc));
  // Job 6020 is mercenary 4; the dead monster has no target for this form.
  ASSERT_EQ(1u, Traces().size());
  EXPECT_EQ("nil 4 1 -1 2 -1", Traces()[0]);
}

TEST_F(AiHostTest, MoveSendsOnlyWithinTwentyFourSteps) {
  CAiHost host(0, &world);
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  Move(id, 50 + 25, 60)
  Move(id, 50 + 12, 60 - 12)
  Move(4000001, 50, 60)
  MoveToOwner(id)
  MoveToOwner(4000001)
end)"));
  EXPECT_EQ(0, Step(host));
  // Two of the five calls get through. The first Move asks for 25 cells along x and is refused,
  // the second for 12 and 12, which add up to 24. The calls that name the monster as the mover are
  // dropped, since it is not this host's companion.
  ASSERT_EQ(2u, world.requests.size());
  // 0x0232: id, companion id, cell (62, 48) packed into 3 bytes.
  const std::vector<uint8_t> move = {
      0x32, 0x02, 0xc1, 0xc6, 0x2d, 0x00, 62 >> 2, (62 << 6 | 48 >> 4) & 0xff, (48 << 4) & 0xff};
  // The cell is two 10-bit numbers followed by four zero bits: 62 and 48 become 0f 83 00. The 0xff
  // masks are needed because a braced uint8_t list rejects constants that do not fit a byte.
  EXPECT_EQ(move, world.requests[0]);
  const std::vector<uint8_t> toOwner = {0x34, 0x02, 0xc1, 0xc6, 0x2d, 0x00};
  EXPECT_EQ(toOwner, world.requests[1]);
}

TEST_F(AiHostTest, AttackWaitsOutTheAttackDelay) {
  CAiHost host(0, &world);
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  Attack(id, 4000001)
  Attack(id, 4000001)
  Attack(id, 3000002)
  Attack(3000002, 4000001)
end)"));
  EXPECT_EQ(0, Step(host));
  // The second Attack falls in the same run, so the delay started by the first one holds it back.
  // The other two calls name the mercenary, once as target and once as attacker.
  ASSERT_EQ(1u, world.requests.size());
  const std::vector<uint8_t> attack = {0x33, 0x02, 0xc1, 0xc6, 0x2d, 0x00, 0x01, 0x09, 0x3d, 0x00, 0x00};
  EXPECT_EQ(attack, world.requests[0]);
  // 499 ms is well past the 140 ms throttle, so the script does run again and it is the attack
  // delay alone that stops the first call. The next advance brings the total to 639 ms.
  clock.Advance(499);
  EXPECT_EQ(0, host.Run(kHomun));
  EXPECT_EQ(1u, world.requests.size());
  clock.Advance(CAiHost::kRunPeriodMs);  // the 500 ms delay is over
  EXPECT_EQ(0, host.Run(kHomun));
  EXPECT_EQ(2u, world.requests.size());
}

TEST_F(AiHostTest, SkillsGoToTheModeOnlyForCompanionSkills) {
  CAiHost host(0, &world);
  world.actors[kMonster].option = 0x40;  // hidden
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  SkillGround(id, 3, 8017, 70, 71)
  SkillGround(id, 3, 8200, 70, 71)
  SkillGround(id, 3, 8001, 70, 71)
  SkillObject(id, 2, 8002, 4000001)
  Trace(tostring((SkillObject(id, 5, 8226, 2000001))) .. " " .. tostring((SkillObject(id, 5, 8002, 2000001))))
end)"));
  EXPECT_EQ(0, Step(host));
  // Skills 8017 and 8200 send nothing, and neither does the call on the hidden monster. The three
  // calls left send a skill message, 77 for ground or 76 for a target, and message 28 comes after
  // it.
  ASSERT_EQ(6u, world.modeMsgs.size());
  EXPECT_EQ(77, world.modeMsgs[0].message);
  EXPECT_EQ(8001, world.modeMsgs[0].record.skillId);
  EXPECT_EQ(70, world.modeMsgs[0].record.x);
  EXPECT_EQ(71, world.modeMsgs[0].record.y);
  EXPECT_EQ(3, world.modeMsgs[0].record.level);
  EXPECT_EQ(28, world.modeMsgs[1].message);
  // The hidden monster ends the call; the player is a target.
  EXPECT_EQ(76, world.modeMsgs[2].message);
  EXPECT_EQ(8226, world.modeMsgs[2].val1);
  EXPECT_EQ(static_cast<intptr_t>(kPlayer), world.modeMsgs[2].val2);
  EXPECT_EQ(5, world.modeMsgs[2].val3);
  EXPECT_EQ(28, world.modeMsgs[3].message);
  EXPECT_EQ(76, world.modeMsgs[4].message);
  ASSERT_EQ(1u, Traces().size());
  // Both calls reach the mode, yet 8226 returns 1 to the script and 8002 returns nothing, so the
  // return value does not tell whether a skill was sent.
  EXPECT_EQ("1 nil", Traces()[0]);

  // A companion busy attacking only drops its target.
  world.modeMsgs.clear();
  world.actors[kHomun].state = 9;
  EXPECT_EQ(0, Step(host));
  for (const auto& m : world.modeMsgs) EXPECT_EQ(28, m.message);
}

TEST_F(AiHostTest, CommandsAreReadOnce) {
  CAiHost host(0, &world);
  world.commands[kHomun].word[0] = 8;
  world.commands[kHomun].word[1] = 11;
  world.commands[kHomun].word[2] = 12;
  world.commands[kHomun].word[3] = 4;
  world.commands[kHomun].word[4] = 8003;
  world.reservedCommands[kHomun] = {{3, 0, 0, 0, 0, static_cast<int32_t>(kMonster)}};
  ASSERT_EQ(0, LoadScript(host, R"(
local function join(t) local s = "" for i = 1, #t do s = s .. t[i] .. " " end return s end
function AI(id)
  Trace(join(GetMsg(id)))
  Trace(join(GetMsg(id)))
  Trace(join(GetResMsg(id)))
  Trace(tostring((GetMsg(3000002))))
end)"));
  EXPECT_EQ(0, Step(host));
  const std::vector<std::string> t = Traces();
  ASSERT_EQ(4u, t.size());
  // The script sees the words in another order than the record stores them: word 0, then 3 and 4,
  // then 1 and 2. The trailing blank comes from join, which adds one after each item.
  EXPECT_EQ("8 4 8003 11 12 ", t[0]);
  // The first GetMsg consumed the command, so the second answers a table holding just 0. The
  // reserved command is kept apart and is still there for GetResMsg.
  EXPECT_EQ("0 ", t[1]);
  EXPECT_EQ("3 4000001 ", t[2]);
  EXPECT_EQ("nil", t[3]);  // the mercenary's record is not the homunculus host's
}

TEST_F(AiHostTest, TraceAiWritesEachNewTextOnce) {
  CAiHost host(0, &world);
  g_session.m_isTraceAI = 1;
  ASSERT_EQ(0, LoadScript(host, R"(
function AI(id)
  TraceAI("state idle")
  TraceAI("state idle")
  TraceAI("state chase")
end)"));
  EXPECT_EQ(0, Step(host));
  const std::string text = dir.Read("TraceAI.txt");
  EXPECT_NE(std::string::npos, text.find("state idle\r\n"));
  // The first and last occurrence coincide when the text is there once. They would also match if
  // it were missing altogether, which the check above rules out.
  EXPECT_EQ(text.find("state idle"), text.rfind("state idle"));
  EXPECT_NE(std::string::npos, text.find("state chase\r\n"));
  g_session.m_isTraceAI = 0;
}

TEST_F(AiHostTest, RunsAtMostOncePer140Ms) {
  CAiHost host(0, &world);
  ASSERT_EQ(0, LoadScript(host, "function AI(id) MoveToOwner(id) end"));
  EXPECT_EQ(0, Step(host));
  clock.Advance(139);
  // Run returns 0 here although the script did not run, so 0 means no error and is no proof of a
  // run. The request count tells the two apart, and exactly 140 ms is enough.
  EXPECT_EQ(0, host.Run(kHomun));
  EXPECT_EQ(1u, world.requests.size());
  clock.Advance(1);
  EXPECT_EQ(0, host.Run(kHomun));
  EXPECT_EQ(2u, world.requests.size());
}

TEST_F(AiHostTest, PendingRestOrderPausesTheScript) {
  CAiHost host(0, &world);
  ASSERT_EQ(0, LoadScript(host, "function AI(id) MoveToOwner(id) end"));
  g_session.m_homunMotionRequest = 29;
  // The run that first sees the order starts the looping rest motion and leaves the script out, so
  // no request is sent yet.
  EXPECT_EQ(0, Step(host));
  ASSERT_EQ(1u, world.actions.size());
  EXPECT_EQ(56, world.actions[0].action);
  EXPECT_TRUE(world.actions[0].loop);
  EXPECT_TRUE(world.requests.empty());
  // The script goes on during the pause; the order ends after 3000 ms.
  clock.Advance(3000);
  EXPECT_EQ(0, host.Run(kHomun));
  EXPECT_EQ(29, g_session.m_homunMotionRequest);
  EXPECT_EQ(1u, world.requests.size());
  EXPECT_TRUE(world.states.empty());
  // At exactly 3000 ms the order was still standing; this step makes it 3140 ms. The host then
  // clears the order, puts the companion back to state 0 and runs the script, all in one run.
  EXPECT_EQ(0, Step(host));
  EXPECT_EQ(0, g_session.m_homunMotionRequest);
  ASSERT_EQ(1u, world.states.size());
  EXPECT_EQ(0, world.states[0].second);
  EXPECT_EQ(2u, world.requests.size());
  // The homunculus's order does not pause the mercenary.
  CAiHost merc(1, &world);
  ASSERT_EQ(0, LoadScript(merc, "function AI(id) MoveToOwner(id) end", "AI/AI_M.lua"));
  g_session.m_homunMotionRequest = 29;
  // The clock has not moved since the other host's run, and this one still runs: the throttle is
  // kept per host.
  EXPECT_EQ(0, merc.Run(kMerc));
  EXPECT_EQ(3u, world.requests.size());
  EXPECT_EQ(1u, world.actions.size()) << "no rest motion for the mercenary";
  g_session.m_homunMotionRequest = 0;
  // An attack motion runs out before the script decides again.
  world.actors[kHomun].state = 2;
  world.actors[kHomun].isMotionFinished = false;
  EXPECT_EQ(0, Step(host));
  EXPECT_EQ(3u, world.requests.size());
  world.actors[kHomun].isMotionFinished = true;
  // Once the motion is finished, the same run resets the state to 0 and lets the script decide, so
  // no extra run is lost in between.
  EXPECT_EQ(0, Step(host));
  EXPECT_EQ(0, world.actors[kHomun].state);
  EXPECT_EQ(4u, world.requests.size());
}

TEST_F(AiHostTest, ScriptErrorsAreReportedAndStopTheCompanion) {
  CAiHost host(0, &world);
  EXPECT_EQ(1, host.Load(nullptr));
  EXPECT_EQ(3, LoadScript(host, "function AI(id) MoveToOwner(id) end end"));
  ASSERT_EQ(1u, boxes.shown.size());
  EXPECT_EQ("AI.lua error", boxes.shown[0].caption);
  // A failed load does not ask for another one. A caller that loads whenever NeedsLoad is true
  // would otherwise show the same error box over and over.
  EXPECT_FALSE(host.NeedsLoad());

  // Loading succeeds because it merely defines AI; the nil index is reached when the body runs, so
  // the error turns up in Step with result 1.
  EXPECT_EQ(0, LoadScript(host, "function AI(id) local t = nil; t.x = 1 end"));
  EXPECT_EQ(1, Step(host));
  EXPECT_EQ(2u, boxes.shown.size());
  EXPECT_NE(std::string::npos, boxes.shown[1].text.find("attempt to index"));
  EXPECT_FALSE(host.IsLoaded());
  // The companion stays still until it is closed; nothing more is shown.
  EXPECT_FALSE(host.NeedsLoad());
  EXPECT_EQ(0, Step(host));
  EXPECT_EQ(2u, boxes.shown.size());
  host.Close();
  EXPECT_TRUE(host.NeedsLoad());
  // A host function called with the wrong arguments is a script error too.
  EXPECT_EQ(0, LoadScript(host, "function AI(id) Move(id, 'east') end"));
  EXPECT_EQ(1, Step(host));
  EXPECT_TRUE(world.requests.empty());
}

TEST_F(AiHostTest, EndlessLoopsAreEnded) {
  CAiHost host(0, &world);
  // The second body catches the error with pcall and loops on, so ending the inner loop once is
  // not enough. The third spins inside a coroutine, which is a Lua thread of its own, and the
  // limit must hold there too.
  for (const char* body :
       {"function AI(id) while true do end end",
        "function AI(id) while true do pcall(function() while true do end end) end end",
        "function AI(id) local co = coroutine.wrap(function() while true do end end) co() end"}) {
    host.Close();
    ASSERT_EQ(0, LoadScript(host, body)) << body;
    EXPECT_EQ(1, Step(host)) << body;
    EXPECT_NE(std::string::npos, boxes.shown.back().text.find("too long")) << body;
  }
  host.Close();
  // Here the loop is in the main chunk, which runs during the load. The limit covers that as well,
  // and the result is the load error 3.
  EXPECT_EQ(3, LoadScript(host, "while true do end"));
}

TEST_F(AiHostTest, LoadsOnlyFromTheScriptFolder) {
  CAiHost host(0, &world);
  dir.Write("outside.lua", "function AI(id) MoveToOwner(id) end");
  dir.Write("AI/USER_AI/Const.lua", "CONST_VALUE = 7");
  // By its name the link lies inside AI, but it leads to a file outside, so comparing path text
  // would not be enough to refuse it.
  ASSERT_EQ(0, symlink((dir.Path() + "/outside.lua").c_str(), (dir.Path() + "/AI/link.lua").c_str()));
  for (const char* path : {"./outside.lua", "./AI/../outside.lua", "AI\\..\\outside.lua", "./AI/link.lua",
                           "/etc/hostname", "C:\\AI\\AI.lua"}) {
    EXPECT_EQ(3, host.Load(path)) << path;
  }
  // A script reaches other files of the folder, in the old require style too.
  EXPECT_EQ(0, LoadScript(host, R"(
require "./AI/USER_AI/Const"
require "AI\\USER_AI\\Const.lua"
function AI(id)
  Trace(CONST_VALUE .. " " .. tostring(io.popen) .. " " .. tostring(pcall(dofile, "./outside.lua")) ..
        " " .. tostring(loadfile("./AI/link.lua")) .. " " .. tostring(pcall(io.open, "../x.txt", "w")))
  local f = io.open("./AI/USER_AI/log.txt", "w") f:write("ok") f:close()
end)"));
  EXPECT_EQ(0, Step(host));
  ASSERT_EQ(1u, Traces().size());
  // dofile and io.open raise an error for a path outside the folder, hence the pcall around them,
  // while loadfile returns nil. io.popen does not exist for scripts at all.
  EXPECT_EQ("7 nil false nil false", Traces()[0]);
  EXPECT_EQ("ok", dir.Read("AI/USER_AI/log.txt"));
  EXPECT_TRUE(world.requests.empty());
}

TEST_F(AiHostTest, SampleScriptFollowsAndFights) {
  CAiHost host(0, &world);
  ASSERT_EQ(0, LoadScript(host, SampleCompanionScript()));
  world.actors[kMonster].targetAid = 0;
  world.actors[kHomun].cellX = 40;  // far from the owner at (49, 58)
  EXPECT_EQ(0, Step(host));
  ASSERT_EQ(1u, world.requests.size());
  // 0x34 is the low byte of 0x0234, the move to the owner, and 0x33 further down that of 0x0233,
  // the attack.
  EXPECT_EQ(0x34, world.requests[0][0]);
  world.actors[kMonster].targetAid = kPlayer;  // the monster turns on the owner
  EXPECT_EQ(0, Step(host));
  ASSERT_EQ(2u, world.requests.size());
  EXPECT_EQ(0x33, world.requests[1][0]);
  world.actors.erase(kHomun);  // the companion is away: the script waits quietly
  EXPECT_EQ(0, Step(host));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AiHostTest, CompiledChunksAreRefused) {
  CAiHost host(0, &world);
  // A compiled chunk cannot be checked by the interpreter: neither a file
  // nor a string of one is loaded.
  EXPECT_EQ(3, LoadScript(host, std::string("\x1bLua\x51\x00\x01\x04", 8)));
  EXPECT_NE(std::string::npos, boxes.shown.back().text.find("compiled chunks"));
  host.Close();
  // The script starts right behind the parenthesis so that # is its very first character, which
  // makes Lua skip the line. In the trace, the dumped function is refused as nil, while load with
  // a reader that ends at once gives a valid empty chunk and source text still compiles.
  ASSERT_EQ(0, LoadScript(host, R"(#!/usr/bin/lua
function AI(id)
  local f = loadstring(string.dump(function() return 1 end))
  local g = load(function() return nil end)
  local h = loadstring("return 5")
  Trace(tostring(f) .. " " .. tostring(g ~= nil) .. " " .. h())
end)"));
  EXPECT_EQ(0, Step(host));
  ASSERT_EQ(1u, Traces().size());
  EXPECT_EQ("nil true 5", Traces()[0]);
}

TEST_F(AiHostTest, PicksTheScriptByTheUserAiSwitch) {
  EXPECT_STREQ("./AI/AI.lua", CAiHost::ScriptFileFor(0, false));
  EXPECT_STREQ("./AI/USER_AI/AI.lua", CAiHost::ScriptFileFor(0, true));
  EXPECT_STREQ("./AI/AI_M.lua", CAiHost::ScriptFileFor(1, false));
  EXPECT_STREQ("./AI/USER_AI/AI_M.lua", CAiHost::ScriptFileFor(1, true));
  CAiHost host(0, &world);
  dir.Write("AI/USER_AI/AI.lua", "function AI(id) MoveToOwner(id) end");
  g_session.m_onHoUserAI = 1;
  EXPECT_EQ(0, host.LoadDefault());
  // Besides choosing the other path, this restores the global switch, which TearDown does not
  // reset. AI/AI.lua was never written in this test, so the load fails with 3 and shows that the
  // user script is not used as a substitute.
  g_session.m_onHoUserAI = 0;
  EXPECT_EQ(3, host.LoadDefault());
}

}  // namespace
