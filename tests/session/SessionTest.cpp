// Tests of the session's lifecycle, server clock, ping, shortcut slots, weapon kinds and user options.
#include "../../tools/sampledata/SessionTables.h"
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

// Runs a whole session object against a scripted clock, recorded message boxes, a settings store
// in a temporary folder and optional sample tables. SetUp installs these globals before it creates
// the session, and TearDown detaches them again. Tests that need loaded tables and options go
// through StartSession; the others call single methods on a session that was only constructed.
// Options pass through two places, fields of the session and values outside it reached by
// g_optionLinks, and both are saved and loaded under kOptionKey.
const std::string kOptionKey = std::string(GetProductKey()) + "\\Option";

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&m_clock);
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    plat::Settings().Clear();
    // The path lies in the test's own folder, so SaveOptions writes there.
    plat::Settings().SetPath(m_data.Path() + "/settings.reg");
    g_serviceType = 1;
    m_session = std::make_unique<CSession>();
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    plat::SetMessageBoxBackend(nullptr);
    plat::Settings().Clear();
    plat::Settings().SetPath("");
    g_serviceType = 0;
  }
  void StartSession() {
    // Init comes before Start, here and for the reloaded session further down.
    m_session->Init();
    m_session->Start();
  }

  // Members are destroyed in reverse order, so the session goes first while boxes, clock and
  // folder still exist.
  DataFolder m_data;
  plat::ScriptedClock m_clock{5000000};
  plat::ScriptedMessageBoxes m_boxes;
  std::unique_ptr<CSession> m_session;
};

TEST_F(SessionTest, StartValuesWithoutStoredOptions) {
  // Neither file nor option key exists, so the session's start values remain. With an empty key
  // the load defaults would replace some of them.
  StartSession();
  CSession& s = *m_session;
  EXPECT_STREQ(s.m_charName, plat::Cp949("잠이들었던거야"));
  EXPECT_EQ(s.m_nextBaseExp, 999999);
  EXPECT_EQ(s.m_attackRange, 20);
  for (int32_t cost : s.m_statCosts) EXPECT_EQ(cost, 2);
  for (uint8_t filter : s.m_chatFilters) EXPECT_EQ(filter, 1);
  EXPECT_EQ(s.m_isMonsterSnap, 1);
  EXPECT_EQ(s.m_bShowSkillDescript, 1);
  EXPECT_EQ(s.m_isShowWhisperWnd, 0);
  EXPECT_EQ(s.m_isFogOn, 1);
  EXPECT_EQ(s.m_streamVolume, 100);
  EXPECT_STREQ(s.m_mercName, plat::Cp949("용병"));
  EXPECT_EQ(s.m_scoreA, -1);
  EXPECT_EQ(s.m_optionStates.size(), 23u);
  EXPECT_STREQ(GetSkillIdName(1), "ZJ_GONOR");  // skill tables were built
}

TEST_F(SessionTest, StartLoadsTheSampleTables) {
  // Written before the session starts, because Start reads the tables from "data" in the working
  // folder.
  ASSERT_TRUE(WriteSessionTables(m_data.Path() + "/data", SessionTableSizes()));
  StartSession();
  CSession& s = *m_session;
  EXPECT_STREQ(s.GetMapDisplayName("sample_1.rsw"), "Sample_Field_1");
  EXPECT_STREQ(s.GetMapBgm("sample_2.rsw"), "bgm\\3.mp3");
  EXPECT_EQ(s.IsMapObjLightOn("sample_1.rsw"), 0);
  EXPECT_TRUE(s.IsIndoorMap("sample_3.rsw"));
  int found = 0;
  EXPECT_EQ(s.GetViewPoint("sample_0.rsw", found)[0], "-45");
  EXPECT_EQ(found, 1);
  s.GetFogParameter("sample_4.rsw", found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(s.m_mapPosGroupCount, 3);
  EXPECT_EQ(s.m_mapPosByName.size(), 5u);
  // The selected row is kept in the session, and GetMapInfoColumn reads from it, so the row must
  // be selected first.
  s.SelectMapInfoRow(1);
  EXPECT_EQ(s.GetMapInfoColumn(9), 1);
  EXPECT_TRUE(m_boxes.shown.empty());

  ItemInfo knife;
  knife.SetItemId(1201);
  knife.m_itemType = 5;
  knife.m_isIdentified = 1;
  EXPECT_EQ(knife.GetDisplayName(), "Sample Item 0");
  // The name is built anew on each call, so the card's prefix appears without reloading anything.
  knife.m_slot[0] = 4001;
  EXPECT_EQ(knife.GetDisplayName(), "Fiery Sample Item 0");
  EXPECT_STREQ(GetSkillDisplayName(1), "Skill Number 0");
  EXPECT_EQ(HasSkillSpAmounts(1), 1);
  EXPECT_EQ(HasSkillSpAmounts(3), 0);
}

TEST_F(SessionTest, EmptyOptionKeyAppliesTheLoadDefaults) {
  // The key exists but holds no values, which is a different case from a missing key. Each missing
  // value now takes its load default, so m_isMonsterSnap turns from its start value 1 to 0 and
  // m_isShowWhisperWnd from 0 to 1.
  plat::Settings().CreateKey(kOptionKey);
  StartSession();
  CSession& s = *m_session;
  EXPECT_EQ(s.m_isMonsterSnap, 0);
  EXPECT_EQ(s.m_bShowSkillDescript, 0);
  EXPECT_EQ(s.m_monsterSnapOn_Skill, 1);
  EXPECT_EQ(s.m_isShowWhisperWnd, 1);
  EXPECT_EQ(s.m_isShowWhisperWnd_Friend, 1);
  EXPECT_EQ(s.m_isPlayWhisperOpenSound, 1);
  EXPECT_EQ(s.m_bMakeMissEffect, 1);
  EXPECT_EQ(*g_optionLinks.outdoorViewLatitude, -45.0f);
  EXPECT_EQ(*g_optionLinks.indoorViewDistance, 300.0f);
  EXPECT_EQ(*g_optionLinks.requestedSkinName, "<Basic Skin>");
}

TEST_F(SessionTest, OptionsSurviveSaveAndReload) {
  StartSession();
  CSession& s = *m_session;
  // Most useful are values that differ from the load default: a whisper switch of 0 after
  // reloading can only come from the store, since a missing value would give 1.
  s.m_isEffectOn = 0;
  s.m_streamVolume = 64;
  s.m_isShowWhisperWnd = 0;
  s.m_isShowWhisperWnd_Friend = 1;
  s.m_onHoUserAI = 1;
  s.m_isSimpleSkillWnd = 1;
  s.m_isFogOn = 0;
  *g_optionLinks.outdoorViewLatitude = -30.0f;
  *g_optionLinks.indoorViewDistance = 250.0f;
  *g_optionLinks.requestedSkinName = "Dark";
  for (int i = 0; i < 25; ++i) s.m_exNameList.push_back("name" + std::to_string(i));
  s.SaveOptions();

  plat::SettingsStore& store = plat::Settings();
  uint32_t count = 0;
  ASSERT_TRUE(store.QueryDword(kOptionKey, "NUMEXNAME", count));
  // The count stops at 20 while 25 names are in the list; the name with index 24 is written
  // nevertheless.
  EXPECT_EQ(count, 20u);
  std::string last;
  EXPECT_TRUE(store.QueryString(kOptionKey, "EXNAME24", last, 64));
  EXPECT_EQ(last, "name24");

  // Emptying the store and loading the file shows that the options reached the disk and not just
  // memory.
  store.Clear();
  ASSERT_TRUE(store.Load(m_data.Path() + "/settings.reg"));
  *g_optionLinks.outdoorViewLatitude = 0.0f;
  // The linked camera values live outside the session and would survive it. The latitude was
  // therefore set to 0 above, so that -30 can only come from loading.
  auto reloaded = std::make_unique<CSession>();
  reloaded->Init();
  reloaded->Start();
  EXPECT_EQ(reloaded->m_isEffectOn, 0);
  EXPECT_EQ(reloaded->m_streamVolume, 64);
  EXPECT_EQ(reloaded->m_isShowWhisperWnd, 0);
  EXPECT_EQ(reloaded->m_isShowWhisperWnd_Friend, 1);
  EXPECT_EQ(reloaded->m_onHoUserAI, 1);
  EXPECT_EQ(reloaded->m_isSimpleSkillWnd, 1);
  EXPECT_EQ(reloaded->m_isFogOn, 0);
  EXPECT_EQ(*g_optionLinks.outdoorViewLatitude, -30.0f);
  EXPECT_EQ(*g_optionLinks.indoorViewDistance, 250.0f);
  EXPECT_EQ(*g_optionLinks.requestedSkinName, "Dark");
}

TEST_F(SessionTest, CameraClampsAndSwitchNormalisation) {
  // Floats are stored as their raw bits in a 32-bit value, not converted to an integer: -45.0f
  // becomes 0xC2340000.
  auto putFloat = [](const char* name, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    plat::Settings().SetDword(kOptionKey, name, bits);
  };
  // Values outside a range move to its nearer end: outdoor latitude -65 to -25, outdoor distance
  // 230 to 400, indoor distance 230 to 300. A stored -80 thus loads as -65, and the border value
  // -25 stays. NaN compares false with both limits, so a plain clamp could let it through; it has
  // to load as 300.
  const struct {
    const char* name;
    float stored, loaded;
    // A pointer to a member of OptionLinks, so that each row names the linked value it checks.
    float* OptionLinks::*link;
  } cases[] = {
      {"g_outdoorViewLatitude", -80.0f, -65.0f, &OptionLinks::outdoorViewLatitude},
      {"g_outdoorViewLatitude", -10.0f, -25.0f, &OptionLinks::outdoorViewLatitude},
      {"g_outdoorViewLatitude", -25.0f, -25.0f, &OptionLinks::outdoorViewLatitude},
      {"g_indoorViewLatitude", -60.0f, -55.0f, &OptionLinks::indoorViewLatitude},
      {"g_indoorViewDistance", 500.0f, 300.0f, &OptionLinks::indoorViewDistance},
      {"g_outdoorViewDistance", 500.0f, 400.0f, &OptionLinks::outdoorViewDistance},
      {"g_outdoorViewDistance", 100.0f, 230.0f, &OptionLinks::outdoorViewDistance},
      {"g_indoorViewDistance", 100.0f, 230.0f, &OptionLinks::indoorViewDistance},
      {"g_indoorViewDistance", std::numeric_limits<float>::quiet_NaN(), 300.0f,
       &OptionLinks::indoorViewDistance},
  };
  for (const auto& c : cases) {
    // Each case starts with an empty store and a new session, so a value of the case before cannot
    // stand in for the result.
    plat::Settings().Clear();
    putFloat(c.name, c.stored);
    CSession s;
    s.LoadOptions();
    EXPECT_EQ(*(g_optionLinks.*c.link), c.loaded) << c.name << " " << c.stored;
  }

  plat::Settings().Clear();
  // Item snap is reduced to 0 or 1, so 5 loads as 1, whereas the low-memory option keeps its 5.
  plat::Settings().SetDword(kOptionKey, "m_isItemSnap", 5);
  plat::Settings().SetDword(kOptionKey, "m_bAutoOpenDetailWindowIfLowMemory", 5);
  // Stored under another name than the field it fills, m_isMonsterSnap, and reduced to 1 as well.
  plat::Settings().SetDword(kOptionKey, "m_monsterSnapOn_NoSkill", 3);
  CSession s;
  s.LoadOptions();
  EXPECT_EQ(s.m_isItemSnap, 1);
  EXPECT_EQ(s.m_bAutoOpenDetailWindowIfLowMemory, 5);
  EXPECT_EQ(s.m_isMonsterSnap, 1);
}

TEST_F(SessionTest, ToggleListOrderAndStates) {
  CSession s;
  s.m_bgmIsPaused = 1;
  s.m_isNoTalkMsg = 0;
  s.m_isShowName = 1;
  // Creates the product key without its "Option" subkey, so LoadOptions finds no stored options.
  plat::Settings().CreateKey(GetProductKey());
  s.LoadOptions();  // no option key: music on, so "/bgm" state 1
  // The order is part of what is checked, since the list is read by position. Positions 0, 9 and
  // 19 below are the ids 7, 113 and 107.
  const int ids[23] = {7,   8,  11,  134, 42,  135, 105, 108, 112, 113, 147, 106,
                       140, 53, 114, 137, 119, 120, 121, 107, 60,  164, 166};
  ASSERT_EQ(s.m_optionStates.size(), 23u);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(s.m_optionStates[i].m_id, ids[i]) << i;
  EXPECT_EQ(s.m_optionStates[0].m_state, 1);
  EXPECT_EQ(s.m_optionStates[9].m_state, 1);
  EXPECT_EQ(s.m_optionStates[19].m_state, 1);
}

TEST_F(SessionTest, ServerClock) {
  CSession& s = *m_session;
  s.SetServerTime(1000000);
  // The reported time is 72 ms behind the time that was set: 1000000 - 72 = 999928. The scripted
  // clock stands still unless moved, so these figures are exact.
  EXPECT_EQ(s.GetServerTime(), 999928u);

  // Local clock 200 ms ahead: three samples change nothing, the fourth moves
  // the clock back by 144 ms.
  const uint32_t before = s.GetServerTime();
  for (int i = 0; i < 3; ++i) {
    // The sample is compared with the time before the 72 ms are taken off: 1000000 - 999800 = 200,
    // which is over the limit of 144. Against the reported 999928 the gap would be only 128.
    s.AdjustServerTime(1000000 - 200);
    EXPECT_EQ(s.GetServerTime(), before) << i;
  }
  s.AdjustServerTime(1000000 - 200);
  EXPECT_EQ(s.GetServerTime(), before - 144);

  // A sample within 144 ms restarts the count.
  s.SetServerTime(1000000);
  // Four samples are 200 ms off, but the third sample, 100 ms off, comes between them. The count
  // starts again there and reaches only two, so the clock does not move.
  s.AdjustServerTime(1000000 - 200);
  s.AdjustServerTime(1000000 - 200);
  s.AdjustServerTime(1000000 - 100);
  s.AdjustServerTime(1000000 - 200);
  s.AdjustServerTime(1000000 - 200);
  EXPECT_EQ(s.GetServerTime(), 999928u);

  // A server ahead of the local clock is taken at once.
  s.AdjustServerTime(2000000);
  EXPECT_EQ(s.GetServerTime(), 2000000u - 72);

  // Wrapping of the millisecond counter.
  m_clock.Set(10);
  s.SetServerTime(0xFFFFFF00u);
  m_clock.Advance(0x200);
  EXPECT_EQ(s.GetServerTime(), 0x100u - 72);
}

TEST_F(SessionTest, PingAverageOfTheLastThree) {
  CSession& s = *m_session;
  // The fourth sample pushes out the 100, leaving (200 + 300 + 400) / 3 = 300; with the 100 still
  // counted it would be 250.
  for (uint32_t ms : {100u, 200u, 300u, 400u}) s.AddPingSample(ms);
  EXPECT_EQ(s.m_pingSamples, (std::list<uint32_t>{200, 300, 400}));
  EXPECT_EQ(s.m_averagePing, 300u);
}

TEST_F(SessionTest, ShortcutSlotsHoldATextOncePerPage) {
  CSession& s = *m_session;
  // "nothing" is the text of an empty slot. It is what a slot gets when its text moves elsewhere
  // or is set to an empty string.
  for (auto& t : s.m_shortcutTexts) t = "nothing";
  s.SetShortcutText("Potion", 1);
  s.SetShortcutText("Potion", 4);
  EXPECT_STREQ(s.GetShortcutText(1), "nothing");
  EXPECT_STREQ(s.GetShortcutText(4), "Potion");
  s.SetShortcutText("Potion", 10);  // another page's slot; page 0 is searched
  EXPECT_STREQ(s.GetShortcutText(4), "nothing");
  s.SetShortcutText("", 10);
  EXPECT_STREQ(s.GetShortcutText(10), "nothing");
  // Indices outside the slots are ignored on writing and read as an empty text, not as "nothing".
  s.SetShortcutText("Bad", 27);
  s.SetShortcutText("Bad", -1);
  EXPECT_STREQ(s.GetShortcutText(27), "");

  s.SetShortcutSkill("Bash", 3, 0);
  s.SetShortcutSkill("Bash", 5, 2);  // another level: both stay
  // Name and level together identify a skill. Level 3 moves from slot 0 to slot 5, while level 5
  // in slot 2 is another entry and stays.
  s.SetShortcutSkill("Bash", 3, 5);
  EXPECT_STREQ(s.GetShortcutName(0), "nothing");
  EXPECT_EQ(s.GetShortcutLevel(2), 5);
  EXPECT_EQ(s.GetShortcutLevel(5), 3);

  s.SetSkillUseLevel(2535, 4);
  // One id past the last accepted one: the write is ignored and the level reads as 0. The same
  // holds for 8241 among the mercenary skills.
  s.SetSkillUseLevel(2536, 4);
  s.SetHomunSkillUseLevel(8016, 2);
  s.SetMercSkillUseLevel(8241, 2);
  EXPECT_EQ(s.GetSkillUseLevel(2535), 4);
  EXPECT_EQ(s.GetSkillUseLevel(2536), 0);
  EXPECT_EQ(s.GetHomunSkillUseLevel(8016), 2);
  EXPECT_EQ(s.GetMercSkillUseLevel(8241), 0);
}

TEST_F(SessionTest, WeaponAndShieldKinds) {
  // Pairs of id and expected kind, chosen close to the borders: 1471 is kind 5 and 1472 kind 10.
  // Id 0 gives 0, while ids such as 1750 and 13200 that belong to no kind give -1.
  const int weapon[][2] = {{0, 0},      {1472, 10},  {1471, 5},   {1750, -1}, {1100, 2},  {13499, 2},
                           {1200, 1},   {1250, 16},  {1549, 8},   {16050, 8}, {2099, 23}, {13120, 17},
                           {13150, 18}, {13350, 22}, {13200, -1}, {1699, 10}};
  for (const auto& c : weapon) EXPECT_EQ(CSession::GetWeaponKind(c[0]), c[1]) << c[0];
  const int shield[][2] = {{2109, 0}, {2110, 4}, {2101, 1}, {2104, 2}, {2106, 3}, {2112, 0}};
  for (const auto& c : shield) EXPECT_EQ(CSession::GetShieldKind(c[0]), c[1]) << c[0];
  // The order of the two weapons counts: 1301 with 1101 gives 6, the reverse gives 30. With one
  // side empty, the kind of the other weapon is returned, so 1201 gives 1 on either side.
  const int pair[][3] = {{0, 1201, 1},     {1201, 0, 1},     {1301, 1101, 6},  {1101, 1301, 30},
                         {5000, 1101, 0},  {0, 0, 0},        {1101, 1102, 26}, {1201, 1202, 25},
                         {1201, 1101, 28}, {1201, 1301, 29}, {1301, 1302, 27}};
  for (const auto& c : pair) EXPECT_EQ(CSession::GetWeaponPairKind(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST_F(SessionTest, ServerMoveAndCharacterListResets) {
  CSession& s = *m_session;
  ItemInfo item;
  item.SetItemId(501);
  s.m_inventoryItems.push_back(item);
  s.m_equipItems[3] = item;
  s.AddPingSample(10);
  s.m_partyMembers.push_back({});
  s.m_isPartyLeader = 1;
  s.m_partyName = "P";
  s.m_tradeItems[0].m_num = 5;
  // The two resets differ in reach. This one is checked for inventory, ping samples and worn
  // items; ClearCharacterLists is checked for party and trade data.
  s.InitWhenServerMove();
  EXPECT_TRUE(s.m_inventoryItems.empty());
  EXPECT_TRUE(s.m_pingSamples.empty());
  // A cleared place holds a default item, compared field by field, rather than being removed from
  // the array.
  EXPECT_EQ(s.m_equipItems[3], ItemInfo());
  s.ClearCharacterLists();
  EXPECT_TRUE(s.m_partyMembers.empty());
  EXPECT_EQ(s.m_isPartyLeader, 0);
  EXPECT_TRUE(s.m_partyName.empty());
  EXPECT_EQ(s.m_tradeItems[0].m_num, 0);
}

}  // namespace
