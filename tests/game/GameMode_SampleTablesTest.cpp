// The sample data's quest and world-map tables against what the test server sends: every quest of its quest
// log has a title, an icon and its texts, and the town and the field are marked and named on the world map.
// The lines the character's saying effects pick are there too.
#include "GameFixture.h"
#include "TestServer.h"
#include "ZoneCompanions.h"
#include "ZoneRequests.h"
#include "ZoneSocial.h"
#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIWorldMapWnd.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

namespace ts = testserver;

class SampleTablesTest : public GameStayTest {
 protected:
  SampleTablesTest() { m_windowWidth = 640, m_windowHeight = 480; }
  void SetUp() override {
    GameStayTest::SetUp();
    const std::string folder = m_dir.Path() + "/sample";
    const std::string command = std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    m_inSample = std::make_unique<ScopedChdir>(folder);
    ASSERT_TRUE(g_fileMgr.AddArchive("sdata.kbf"));
  }
  void TearDown() override {
    g_windowMgr.DeleteWindow(WID_WORLD_MAP);
    g_session.ClearPartyList();
    g_serviceType = 0;
    g_fileMgr.RemoveAllArchives();
    m_inSample.reset();
    GameStayTest::TearDown();
  }
  static void Play(CGameMode& mode, const std::vector<uint8_t>& packet) {
    mode.DispatchPacket(packet.data(), packet.size());
  }
  std::unique_ptr<ScopedChdir> m_inSample;
};

TEST_F(SampleTablesTest, EveryQuestTheServerSendsHasItsTitleIconAndTexts) {
  g_serviceType = 0;  // the service that reads the quest table
  g_session.InitTables();
  CGameMode mode;
  // The quest log the server sends, and the quest it adds to it later.
  for (const std::vector<uint8_t>& packet : ts::SampleQuestLog()) Play(mode, packet);
  for (const std::vector<uint8_t>& packet : ts::CompanionSamples())
    if (packet.size() >= 2 && (packet[0] | packet[1] << 8) == 0x02b3) Play(mode, packet);
  ASSERT_EQ(g_session.m_quests.size(), 3u);
  for (const QuestInfo& quest : g_session.m_quests) {
    SCOPED_TRACE(quest.m_questId);
    const QuestDisplayInfo info = GetQuestDisplayInfo(quest.m_questId);
    EXPECT_STRNE(info.m_title, "");
    EXPECT_STRNE(info.m_text1, "");
    EXPECT_STRNE(info.m_text2, "");
    char icon[256];
    CSession::GetItemBmpPath(info.m_picture1, icon, sizeof icon);
    EXPECT_TRUE(CResMgr::GetInstance().Exists(icon)) << icon;
  }
}

// The two effects that make the character say a line find their lines in the sample: a frost joke and a war
// cry, every line the effect may pick (the first to the last) holding one.
TEST_F(SampleTablesTest, TheSayingEffectsFindALineInEachOfTheSamplesFiles) {
  g_serviceType = 1;  // the sample's service: the files at the data folder's top
  Connect();
  CGameMode mode;
  const auto said = [&]() -> std::string {
    CConnection::GetInstance()->Flush();
    ts::ClientPacket p;
    if (!server.ReadPacket(p, 10000) || p.id != 0x00f3) return "";
    return ts::DecodeZoneRequest(p)["text"];
  };
  const std::string name = std::string(g_session.GetCharName()) + " : ";
  struct Case {
    intptr_t kind;
    const char* file;
    int last;
    const char* start;
  } cases[] = {{1, "XM_numarafef.txt", 117, "Brr, "}, {0, "BV_afagiv.txt", 114, "Hyaa! "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    mode.SendMsg(MM_SAY_SKILL_JOKE, c.kind, 0, 0);
    EXPECT_EQ(said().rfind(name + c.start, 0), 0u);
    for (int line : {1, c.last}) {
      mode.SendMsg(MM_SAY_SKILL_JOKE, reinterpret_cast<intptr_t>(c.file), line, 0);
      const std::string text = said();
      EXPECT_EQ(text.rfind(name + c.start, 0), 0u) << line << ": " << text;
      EXPECT_GT(text.size(), name.size() + std::strlen(c.start)) << line;
    }
  }
  mode.OnExit();
}

TEST_F(SampleTablesTest, TheWorldMapMarksAndNamesTheSampleMaps) {
  g_session.InitTables();
  EXPECT_STREQ(g_session.GetMapDisplayName("sample_town.rsw"), "Sample Town");
  EXPECT_STREQ(g_session.GetMapDisplayName("sample_field.rsw"), "Sample Field");
  // The party as the server sends it: the character in the town, its mate in the field.
  CGameMode mode;
  Play(mode, ts::reply::PartyMemberList("Wayfarers", {{2000001, "Hero", "sample_town.gat", 0, 0},
                                                      {2000101, "Brisa", "sample_field.gat", 1, 0}}));
  auto* map = dynamic_cast<UIWorldMapWnd*>(g_windowMgr.MakeWindow(WID_WORLD_MAP));
  ASSERT_NE(map, nullptr);
  const auto& marks = map->GetPartyMarks();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].mapName, "sample_town.rsw");
  EXPECT_EQ(marks[1].mapName, "sample_field.rsw");
  for (const UIWorldMapWnd::PartyMark& mark : marks) {
    EXPECT_GT(mark.rect.right, mark.rect.left) << mark.mapName;
    EXPECT_GT(mark.rect.bottom, mark.rect.top) << mark.mapName;
  }
}

}  // namespace
