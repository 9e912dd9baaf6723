// Chat commands run from typed lines: chat routing, whisper blocking, emotions, switches, volumes and plain
// requests.
#include "ZoneRequestFixture.h"
#include "app/ClientInfo.h"
#include "app/Sound.h"
#include "game/ChatCommand.h"
#include "platform/CodePage.h"
#include "session/GuildInfo.h"
#include "ui/UINameBalloon.h"
#include "ui/WindowIds.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <memory>
#include <tuple>

namespace {

// Each test types a line through MM_RUN_CHAT_COMMAND into a CGameMode and then checks what came of
// it: the packets waiting in Drain or One, the last lines of the recorded chat, or the settings
// themselves. Those settings live in process-wide objects such as g_session and g_guildInfo, so
// whatever a test changes has to be put back.
class GameModeChatCommandTest : public ZoneRequestTest {
 protected:
  void SetUp() override {
    ZoneRequestTest::SetUp();
    InitChatCommandTable();
  }
  // Party, guild, chat target, battle chat and held modifiers all decide where a typed line goes,
  // so a leftover value would reroute the chat of the next test.
  void TearDown() override {
    g_guildInfo.m_guildId = 0;
    g_session.m_partyMembers.clear();
    g_session.m_chatTarget = 0;
    g_session.m_isBattleChat = 0;
    g_windowMgr.SetModifiers(0);
    ZoneRequestTest::TearDown();
  }
  // Types a whole line into the chat window.
  void Type(const std::string& line) {
    // The text travels as a pointer cast to an integer and points into the caller's string, which
    // for a literal argument lives only until Type returns.
    mode.SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line.c_str()), 0);
  }
  CGameMode mode;
};

TEST_F(GameModeChatCommandTest, TypedChatGoesToItsChannel) {
  // One entry in the party list is enough to count as having a party; a nonzero guild id does the
  // same for the guild.
  PartyMemberInfo member;
  member.m_aid = 5;
  struct Case {
    const char* name;
    const char* line;
    // Target 0 is public chat, 1 the party and 2 the guild.
    int chatTarget, mods;
    bool party, guild, battle;
    const char* id;  // "" = nothing sent
  };
  // A mark that names the default channel turns the line back to public: "$default public" with
  // target 2 goes out as 00f3. A line meant for a channel the player lacks is dropped and does not
  // fall back to public chat. With the party as default, "$" reaches the guild only when there is
  // no party; with both, the line stays with the party.
  const Case cases[] = {
      {"public", "hello all", 0, 0, false, false, false, "00f3"},
      {"party mark", "%to party", 0, 0, true, false, false, "0108"},
      {"party mark alone", "%", 0, 0, true, false, false, ""},
      {"guild mark alone", "$", 0, 0, false, true, false, ""},
      {"party mark without party", "%to nobody", 0, 0, false, false, false, ""},
      {"party mark without party, in a guild", "%to nobody", 0, 0, false, true, false, ""},
      {"ctrl without party", "ctrl line", 0, kModCtrl, false, false, false, ""},
      {"ctrl with party", "ctrl line two", 0, kModCtrl, true, false, false, "0108"},
      {"guild mark", "$to guild", 0, 0, false, true, false, "017e"},
      {"alt", "alt line", 0, kModAlt, false, true, false, "017e"},
      {"guild default", "default guild", 2, 0, false, true, false, "017e"},
      {"guild default, guild mark", "$default public", 2, 0, false, true, false, "00f3"},
      {"guild default without guild", "nobody hears", 2, 0, false, false, false, ""},
      {"guild default without guild, party mark", "%to party", 2, 0, true, false, false, "0108"},
      {"guild default without guild or party, party mark", "%nobody hears", 2, 0, false, false, false, ""},
      {"guild default without guild, guild mark", "$nobody hears", 2, 0, false, false, false, ""},
      {"party default", "default party", 1, 0, true, false, false, "0108"},
      {"party default, party mark", "%default public", 1, 0, true, false, false, "00f3"},
      {"party default without party", "nobody hears", 1, 0, false, false, false, ""},
      {"party default without party, party mark", "%nobody hears", 1, 0, false, false, false, ""},
      {"party default without party, guild mark", "$to guild", 1, 0, false, true, false, "017e"},
      {"party default without party or guild, guild mark", "$nobody hears", 1, 0, false, false, false, ""},
      {"party default, guild mark", "$to party", 1, 0, true, true, false, "0108"},
      {"battle", "to battle", 0, 0, false, false, true, "02db"},
      {"broadcast", "/b news", 0, 0, false, false, false, "0099"},
  };
  for (const Case& c : cases) {
    // Every input is set afresh for each row, so no row depends on the one before it.
    g_session.m_chatTarget = c.chatTarget;
    g_windowMgr.SetModifiers(c.mods);
    g_session.m_partyMembers.clear();
    if (c.party) g_session.m_partyMembers.push_back(member);
    g_guildInfo.m_guildId = c.guild ? 3 : 0;
    g_session.m_isBattleChat = c.battle;
    Type(c.line);
    auto sent = Drain();
    // Rows that expect silence stop here, because sent[0] does not exist for them.
    if (!*c.id) {
      EXPECT_TRUE(sent.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.name;
    char id[8];
    // Four hex digits with leading zeros, so 0xf3 compares as "00f3".
    std::snprintf(id, sizeof id, "%04x", sent[0].id);
    EXPECT_STREQ(id, c.id) << c.name;
  }
}

TEST_F(GameModeChatCommandTest, CommandsSendTheirRequests) {
  // At 25 characters the name is too long to be sent, so its row expects no packet.
  const std::string longName(25, 'n');
  struct Case {
    std::string line;
    Fields expected;  // empty: nothing sent
  };
  // The /effect row reads m_isEffectOn while the table is built, so it expects the value from
  // before any command has run. A name with a space, as in "Some Body", is taken whole.
  const Case cases[] = {
      {"/ex", {{"id", "00d3"}}},
      {"/exall", {{"id", "00d0"}, {"type", "0"}}},
      {"/inall", {{"id", "00d0"}, {"type", "1"}}},
      {"/ex Some Body", {{"id", "00cf"}, {"name", "Some Body"}, {"type", "0"}}},
      {"/in Some Body", {{"id", "00cf"}, {"name", "Some Body"}, {"type", "1"}}},
      {"/ex " + longName, {}},
      {"/accept", {{"id", "02c8"}, {"refuse", "0"}}},
      {"/refuse", {{"id", "02c8"}, {"refuse", "1"}}},
      {"/who", {{"id", "00c1"}}},
      {"/memo", {{"id", "011d"}}},
      {"/effect", {{"id", "021d"}, {"value", g_session.m_isEffectOn ? "1" : "0"}}},
      {"/eqopen", {{"id", "02d8"}, {"zero", "ok"}, {"value", "1"}}},
      {"/pvpinfo", {}},   // not a versus map
      {"/doridori", {}},  // no character on a map to turn
      {"/bingbing", {}},
      {"/!", {{"id", "00bf"}, {"emotion", "0"}}},
      {"/e33", {{"id", "00bf"}, {"emotion", "80"}}},
  };
  for (const Case& c : cases) {
    // Time passes and the emotion lock is lifted before each row, so the two emotion rows at the
    // end do not hold each other back.
    clock.Advance(3000);
    mode.SendMsg(MM_CLEAR_EMOTION_LOCK, 0, 0, 0);
    Type(c.line);
    if (c.expected.empty()) {
      EXPECT_TRUE(Drain().empty()) << c.line;
    } else {
      EXPECT_EQ(One(), c.expected) << c.line;
    }
  }
  // The overlong name is remembered as the last one blocked even though no request went out for
  // it.
  EXPECT_EQ(mode.m_lastBlockName, longName);
}

TEST_F(GameModeChatCommandTest, HeadShakesAndTurnsMoveTheCharacterAndTellTheServerWhereItFaces) {
  auto world = std::make_unique<CWorld>();
  world->CreatePlayer();
  // Taken before the move below, which leaves the local world pointer empty.
  CLocalPlayer* player = world->GetPlayer();
  mode.SetWorld(std::move(world));
  // The body direction is the angle in steps of 45 degrees plus 4, modulo 8: 90 gives 2 + 4 = 6,
  // and 180 gives 4 + 4 = 8, which wraps to 0.
  player->m_roty = 90;  // body direction 6
  // Returns what the server was told beside what the character now holds, so one comparison
  // catches the two drifting apart.
  auto turn = [&](const char* line) {
    Type(line);
    Fields f = One();
    return std::make_tuple(f["body"], f["head"], player->m_roty, player->m_headDir);
  };
  using Turn = std::tuple<std::string, std::string, float, int>;
  EXPECT_EQ(turn("/doridori"), (Turn{"6", "1", 90.0f, 1}));
  EXPECT_EQ(turn("/doridori"), (Turn{"6", "2", 90.0f, 2}));
  // A body turn moves by 45 degrees and sets the head straight again, here from 2 to 0.
  EXPECT_EQ(turn("/bingbing"), (Turn{"7", "0", 135.0f, 0}));
  EXPECT_EQ(turn("/bangbang"), (Turn{"6", "0", 90.0f, 0}));
  EXPECT_EQ(turn("/bangbang"), (Turn{"5", "0", 45.0f, 0}));
  // The character's own turn toward a cell is where the next head shake starts from.
  player->m_roty = 180;
  EXPECT_EQ(turn("/doridori"), (Turn{"0", "1", 180.0f, 1}));
  mode.SetWorld(nullptr);
}

TEST_F(GameModeChatCommandTest, SwitchesFlipAndSetsToggleBack) {
  const int32_t skillFail = g_session.m_isShowSkillFail, noCtrl = g_session.m_isNoCtrl;
  const int32_t window = g_session.m_isWindowMode;
  const uint8_t showName = g_session.m_isShowName;
  Type("/skillfail");
  // One minus the old value is the flipped one, as the flag holds 0 or 1.
  EXPECT_EQ(g_session.m_isShowSkillFail, 1 - skillFail);
  EXPECT_EQ(chat->lines.back().text, MsgStr(g_session.m_isShowSkillFail ? 730 : 731));
  Type("/skillfail");
  Type("/set1");
  EXPECT_EQ(g_session.m_isNoCtrl, 1 - noCtrl);
  EXPECT_NE(g_session.m_isShowName, showName);
  // The second run must undo the first, leaving all four saved settings as they were found.
  Type("/set1");
  EXPECT_EQ(g_session.m_isShowSkillFail, skillFail);
  EXPECT_EQ(g_session.m_isNoCtrl, noCtrl);
  EXPECT_EQ(g_session.m_isWindowMode, window);
  EXPECT_EQ(g_session.m_isShowName, showName);
  // The command-list marks flip with the command.
  g_session.m_optionStates = {{0, 60}};
  Type("/fog");
  EXPECT_EQ(g_session.m_optionStates[0].m_state, 1);
}

TEST_F(GameModeChatCommandTest, AnOpenCommandListRedrawsTheMarkOfATypedSwitch) {
  const int32_t aura = g_session.m_isAuraOn;
  g_session.m_optionStates = {{aura, 106}};
  UIWindow* list = g_windowMgr.MakeWindow(WID_COMMAND_LIST);
  ASSERT_NE(list, nullptr);
  // Drawing first clears the dirty flag, so a nonzero flag later can only come from the typed
  // command.
  list->DoDraw(0);
  ASSERT_EQ(list->IsDirty(), 0);
  Type("/aura");
  EXPECT_EQ(g_session.m_isAuraOn, 1 - aura);
  EXPECT_EQ(chat->lines.back().text, MsgStr(g_session.m_isAuraOn ? 711 : 712));
  EXPECT_EQ(g_session.m_optionStates[0].m_state, g_session.m_isAuraOn) << "the mark says what the line says";
  EXPECT_NE(list->IsDirty(), 0) << "the open list draws the new mark";
  Type("/aura");
  g_windowMgr.DeleteWindow(WID_COMMAND_LIST);
}

TEST_F(GameModeChatCommandTest, ShowNameSwitchesTheNameBalloonLayout) {
  const uint8_t switch1 = GetBalloonSwitch1(), switch2 = GetBalloonSwitch2();
  UINameBalloon balloon;
  balloon.Create(8, 8);
  // The brackets are converted to code page 949 to match the bytes of the balloon's lines.
  const std::string partyForm = "Ann" + std::string(plat::Cp949("『")) + "Party" + plat::Cp949("』");
  // Two passes cover both layouts whichever one is set at the start, and leave m_isShowName as it
  // was.
  for (int i = 0; i < 2; ++i) {
    Type("/showname");
    const bool on = g_session.m_isShowName != 0;
    SCOPED_TRACE(on ? "on" : "off");
    EXPECT_EQ(chat->lines.back().text, MsgStr(on ? 722 : 723));
    // On: the name first, in bold; off: the name with the party in thin text.
    EXPECT_EQ(GetBalloonSwitch2(), on ? 1 : 0);
    balloon.SetNameInfo({"Ann", "Party", "", ""}, 0);
    EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{on ? std::string("Ann") : partyForm}));
  }
  SetBalloonSwitches(switch1, switch2);
}

TEST_F(GameModeChatCommandTest, SoundSwitchesReachTheSoundSystem) {
  // The steps below count their toggles from sound being on.
  ASSERT_EQ(*g_optionLinks.isSoundOn, 1);
  Type("/tingonly");
  EXPECT_EQ(g_soundOptions.chatRoomEntryOnly.load(), 1);
  EXPECT_EQ(chat->lines.back().text, MsgStr(1498));
  Type("/tingonly");
  EXPECT_EQ(g_soundOptions.chatRoomEntryOnly.load(), 0);
  // Set once more, so that switching the sound off can be seen to leave it alone and switching it
  // on to clear it.
  Type("/tingonly");
  Type("/sound");  // off: effects fall silent, the chat-room switch stays
  EXPECT_EQ(g_soundOptions.soundOn.load(), 0);
  EXPECT_EQ(g_soundOptions.chatRoomEntryOnly.load(), 1);
  Type("/sound");  // on again: every effect sound plays
  EXPECT_EQ(g_soundOptions.soundOn.load(), 1);
  EXPECT_EQ(g_soundOptions.chatRoomEntryOnly.load(), 0);
  EXPECT_EQ(g_session.m_isTingOnly, 0);
}

TEST_F(GameModeChatCommandTest, VolumesAreClampedAndUnknownWordsRefused) {
  Type("/v 200");
  EXPECT_EQ(GetSoundVolume(), 127);
  Type("/v -5");
  EXPECT_EQ(GetSoundVolume(), 0);
  chat->lines.clear();
  Type("/nonsense");
  Type("/autosavechat");  // only for administrators
  // An administrator's command typed by an ordinary player gets the same answer as a word that
  // does not exist.
  EXPECT_EQ(chat->lines, (std::vector<RecordedLine>{{MsgStr(95), 0xffff}, {MsgStr(95), 0xffff}}));
  // Refused words must not slip out to the server as public chat either.
  EXPECT_TRUE(Drain().empty());
}

}  // namespace
