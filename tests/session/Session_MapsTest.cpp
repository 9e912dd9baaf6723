// Tests of the map tables and their lookups.
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes small table files into a data folder, loads them through a fresh CSession and compares
// what the lookups return for listed, missing and malformed entries. The service type is 1 unless
// a test lowers it to 0, where a missing map info table is reported in a message box. Those boxes
// go to a scripted backend that records them, so no test waits for a click. A table can be
// rewritten and loaded again within one test, and the later lookups then see the new contents.
class SessionMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_serviceType = 1;
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    m_session = std::make_unique<CSession>();
  }
  // The global backend holds a pointer to m_boxes, so it is taken back here, before the fixture's
  // members are destroyed.
  void TearDown() override {
    plat::SetMessageBoxBackend(nullptr);
    g_serviceType = 0;
  }
  DataFolder m_data;
  plat::ScriptedMessageBoxes m_boxes;
  std::unique_ptr<CSession> m_session;
};

TEST_F(SessionMapsTest, PairTablesWithInstanceRule) {
  m_data.Write("mapNameTable.txt",
               "sample_port.rsw#Capital#\r\nabc@x#Short#\r\nsample_mill.rsw#Mill_Town#\r\n");
  // The last field has no partner. It forms no pair, and looking it up gives the default track.
  m_data.Write("mp3NameTable.txt", "sample_port.rsw#bgm\\08.mp3#\r\nlonely#");
  // Only the lower-case word "off" switches the lights off. "OFF" and a map that is not listed
  // both leave them on.
  m_data.Write("mapObjLightTable.txt", "dark.rsw#off#\r\nloud.rsw#OFF#\r\n");
  m_data.Write("indoorRswTable.txt", "inn.rsw#hall.rsw#\r\n");
  CSession& s = *m_session;
  s.LoadMapNameTable();
  s.LoadMp3NameTable();
  s.LoadMapObjLightTable();
  s.LoadIndoorRswTable();
  const struct {
    const char* asked;
    const char* display;
  } names[] = {{"sample_port.rsw", "Capital"},
               {"1@xsample_port.rsw", plat::Cp949("알 수 없는곳")},  // at sign at 1: unchanged
               {"abc@x", "Short"},                                   // at sign at 3: unchanged
               {"0012@sample_port.rsw", plat::Cp949("알 수 없는곳")},
               {"nowhere", plat::Cp949("알 수 없는곳")},
               {"sample_mill.rsw", "Mill_Town"}};
  for (const auto& c : names) EXPECT_STREQ(s.GetMapDisplayName(c.asked), c.display) << c.asked;
  // At sign at position 4 or later: the three characters before the last
  // one ahead of it go.
  m_data.Write("mapNameTable.txt", "a@map#Inst#\r\n");
  s.LoadMapNameTable();
  // Here "123" goes and "ab@map" is left, which is not the listed key. In the next line the same
  // cut leaves "a@map", which is.
  EXPECT_STREQ(s.GetMapDisplayName("a123b@map"), plat::Cp949("알 수 없는곳"));
  EXPECT_STREQ(s.GetMapDisplayName("123a@map"), "Inst");

  EXPECT_STREQ(s.GetMapBgm("sample_port.rsw"), "bgm\\08.mp3");
  EXPECT_STREQ(s.GetMapBgm("lonely"), "bgm\\01.mp3");  // unpaired last field ignored
  EXPECT_EQ(s.IsMapObjLightOn("dark.rsw"), 0);
  EXPECT_EQ(s.IsMapObjLightOn("loud.rsw"), 1);
  EXPECT_EQ(s.IsMapObjLightOn("missing.rsw"), 1);
  EXPECT_TRUE(s.IsIndoorMap("inn.rsw"));
  EXPECT_FALSE(s.IsIndoorMap("field.rsw"));
  // Only a ".gat" ending is exchanged; a name without it comes back as it was.
  EXPECT_STREQ(s.GetRswName("sample_port.gat"), "sample_port.rsw");
  EXPECT_STREQ(s.GetRswName("a.gt"), "a.gt");
}

TEST_F(SessionMapsTest, RecordTablesContinueAcrossLinesAndHaveNoComments) {
  // A record is a name and nine values, wherever the lines break. The first line is one value
  // short, so "q.rsw" becomes the ninth value of "p.rsw". The next record then starts at "1" and
  // takes "last" as its own ninth value, which leaves a lone "1" that fills no record.
  m_data.Write("ViewPointTable.txt", "p.rsw#1#2#3#4#5#6#7#8#\r\nq.rsw#1#2#3#4#5#6#7#8#9#\r\nlast#1#");
  // The name starts with two slashes to show that this loader reads them as part of the name and
  // does not skip the line.
  m_data.Write("fogParameterTable.txt", "//x#100#200#0xff0000#0.5#\r\n");
  CSession& s = *m_session;
  ASSERT_TRUE(s.LoadViewPointTable());
  ASSERT_TRUE(s.LoadFogParameterTable());
  int found = 0;
  const auto& vp = s.GetViewPoint("p.rsw", found);
  EXPECT_EQ(found, 1);
  ASSERT_EQ(vp.size(), 9u);
  EXPECT_EQ(vp[8], "q.rsw");
  s.GetViewPoint("last", found);
  EXPECT_EQ(found, 0);
  // A miss still returns a list of full length, so callers may index it; found is what tells a hit
  // from a miss.
  EXPECT_EQ(s.GetViewPoint("none", found).size(), 9u);
  const auto& fog = s.GetFogParameter("//x", found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(fog[2], "0xff0000");
  EXPECT_EQ(s.GetFogParameter("none", found).size(), 4u);
  EXPECT_EQ(found, 0);
}

TEST_F(SessionMapsTest, MapInfoTableTokens) {
  m_data.Write("MapInfoTable.scp",
               "// header line\r\n-3 12abc /* skip 99 */ 7\t8\r\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 "
               "18 19 20 21 22 x\r\n");
  CSession& s = *m_session;
  // Numbers fill rows of 20 columns, regardless of line breaks. Row 0 takes -3, 12, 7, 8 and then
  // 1 to 16, so 17 opens row 1 and 22 lands in its column 5. The 99 inside the block comment is
  // skipped, and "12abc" gives 12.
  s.LoadMapInfoTable();
  EXPECT_EQ(s.m_mapInfoTable[0][0], -3);
  EXPECT_EQ(s.m_mapInfoTable[0][1], 12);
  EXPECT_EQ(s.m_mapInfoTable[0][2], 7);
  EXPECT_EQ(s.m_mapInfoTable[0][3], 8);
  EXPECT_EQ(s.m_mapInfoTable[0][4], 1);
  EXPECT_EQ(s.m_mapInfoTable[1][0], 17);
  EXPECT_EQ(s.m_mapInfoTable[1][5], 22);
  EXPECT_EQ(s.m_mapInfoTable[1][6], 0);  // "x" has no digits
  s.SelectMapInfoRow(1);
  EXPECT_EQ(s.GetMapInfoColumn(5), 22);
  // Column 20 is one past the end of a row and reads as 0, not as the first value of the following
  // row.
  EXPECT_EQ(s.GetMapInfoColumn(20), 0);
  const int8_t row[3] = {-1, 2, 3};
  // Writing a row also selects it, so the column read below comes from row 29, the last one.
  s.SetMapInfoRow(29, row, 3);
  EXPECT_EQ(s.m_mapInfoRow, 29);
  EXPECT_EQ(s.GetMapInfoColumn(0), -1);
  s.SetMapInfoRow(30, row, 3);  // out of range: ignored
  EXPECT_EQ(s.m_mapInfoRow, 29);
}

TEST_F(SessionMapsTest, MissingMapInfoTableIsReportedOnlyOnServiceTypeZero) {
  m_session->LoadMapInfoTable();
  EXPECT_TRUE(m_boxes.shown.empty());
  g_serviceType = 0;
  m_session->LoadMapInfoTable();
  ASSERT_EQ(m_boxes.shown.size(), 1u);
  EXPECT_EQ(m_boxes.shown[0].text, "Load MapInfoTable Failed!");
}

TEST_F(SessionMapsTest, WorldMapGroupsAndBounds) {
  // The first field gives the number of groups; each record is a group, a name, then left, top,
  // right and bottom. Group 0 spans its two maps: the smaller left and top of each (5 and 10) and
  // the larger right and bottom (30 and 25).
  m_data.Write("mapPosTable.txt",
               "3@\r\n0#a#10#10#20#20#\r\n0#b#5#15#30#25#\r\n1#c#100#100#110#110#\r\n2#d#0#0#1#1#\r\n7#bad#1#"
               "1#2#2#\r\n");
  CSession& s = *m_session;
  // Set to -1 before each load, so the counts expected afterwards can only come from the file.
  s.m_mapPosGroupCount = -1;
  ASSERT_TRUE(s.LoadMapPosTable());
  EXPECT_EQ(s.m_mapPosGroupCount, 3);
  ASSERT_EQ(s.m_mapPosGroups.size(), 3u);
  EXPECT_EQ(s.m_mapPosGroups[0].size(), 2u);
  ASSERT_EQ(s.m_mapPosGroupRects.size(), 3u);
  const MapPosRect& g0 = s.m_mapPosGroupRects[0];
  EXPECT_EQ(g0.left, 5);
  EXPECT_EQ(g0.top, 10);
  EXPECT_EQ(g0.right, 30);
  EXPECT_EQ(g0.bottom, 25);
  EXPECT_EQ(s.m_mapPosByName["c"].right, 110);
  EXPECT_EQ(s.m_mapPosByName.count("bad"), 0u);  // group beyond the count: skipped

  // A record ahead of the group count has no group to go to and is dropped, and a negative count
  // is taken as 0. The empty map also shows that a new load discards the names of the earlier one.
  m_data.Write("mapPosTable.txt", "0#early#1#1#2#2#\r\n-5@\r\n");
  s.m_mapPosGroupCount = -1;
  ASSERT_TRUE(s.LoadMapPosTable());
  EXPECT_TRUE(s.m_mapPosByName.empty());
  EXPECT_EQ(s.m_mapPosGroupCount, 0);
}

}  // namespace
