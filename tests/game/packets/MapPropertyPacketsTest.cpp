// The map's kind, type and properties through the real packet loop: the rows of "MapInfoTable.scp" that the
// map types choose, the server's patches of a row, the player's reduced-effect choice across maps, and the
// guild emblems a guild war shows over characters.
#include "MapWriter.h"
#include "ZoneMail.h"
#include "ZonePacketFixture.h"
#include "ZoneSkills.h"
#include "gfx/ImageWriters.h"
#include "res/Res.h"
#include "session/MailAuction.h"
#include "session/SessionServices.h"
#include "ui/UIEmblemBalloon.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;
using testserver::ZoneActor;

// The map property table's marks of a test: each (map type, column) set to 1.
using Marks = std::vector<std::pair<int, int>>;

CWorld* g_flagWorld = nullptr;

class MapPropertyPacketsTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    // The session reads the world's flags from the running game mode; here that is the fixture's.
    m_savedMapFlags = g_sessionServices.getWorldMapFlags;
    g_flagWorld = World();
    g_sessionServices.getWorldMapFlags = [](uint32_t(&flags)[4]) {
      if (!g_flagWorld) return false;
      for (int i = 0; i < 4; ++i) flags[i] = g_flagWorld->m_mapTypeFlags.flag[i];
      return true;
    };
  }
  void TearDown() override {
    g_sessionServices.getWorldMapFlags = m_savedMapFlags;
    g_flagWorld = nullptr;
    g_session.ClearMapInfoTable();
    g_session.SelectMapInfoRow(0);
    g_mapRules = MapRules{};
    g_session.m_isReducedEffect = g_session.m_isNoPartyMap = 0;
    g_session.m_serverName.clear();
    ZonePacketTest::TearDown();
    // After the world: its effects hold the animations.
    CResMgr::GetInstance().UnloadAll();
  }
  // Writes "MapInfoTable.scp" (30 rows of 20 values, 0 but the marks) and reads it as the client does at
  // start-up.
  void LoadMapInfo(const Marks& marks) {
    int table[kMapInfoRows][kMapInfoColumns] = {};
    for (const auto& [row, column] : marks) table[row][column] = 1;
    std::string text = "// map types\r\n";
    for (const auto& row : table) {
      for (int c = 0; c < kMapInfoColumns; ++c)
        text += std::to_string(row[c]) + (c + 1 < kMapInfoColumns ? " " : "\r\n");
    }
    m_dir.Write("data/MapInfoTable.scp", text);
    g_session.LoadMapInfoTable();
  }
  // The player moves on to a new map (a new world) of the map type.
  void EnterMapType(uint16_t type) {
    World()->m_mapTypeFlags = MapTypeFlags{};
    Play(reply::MapKind(0x01d6, type));
  }
  void Type(const std::string& line) {
    mode->SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line.c_str()), 0);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& l : chat->lines) out.push_back(l.text);
    chat->lines.clear();
    return out;
  }
  // The animation a heal-light effect on the player loads: its reduced or its full form.
  std::string CureAnimation() {
    Play(reply::ActorEffect(kPlayer, 66));
    const CEffect* found = nullptr;
    for (const CEffect* e : Player()->m_effectList)
      if (e && e->GetEffectId() == 66) found = e;
    return found && found->m_aniRes ? found->m_aniRes->GetName() : "";
  }

  bool (*m_savedMapFlags)(uint32_t (&flags)[4]) = nullptr;
};

TEST_F(MapPropertyPacketsTest, MapTypesTakeTheRulesOfTheirRowInTheFile) {
  // Type 1 a guild war, type 2 with reduced effects, type 5 marked a guild war but a PvP map.
  LoadMapInfo({{1, kMapGuildWar}, {2, kMapReducedEffect}, {5, kMapGuildWar}});
  struct Case {
    uint16_t type;
    bool pvp, guildWar, team;
    int reduced;
  };
  const Case cases[] = {
      {0, false, false, false, 0},  {1, false, true, false, 1},    {2, false, false, false, 1},
      {5, true, false, false, 0},   {8, false, true, false, 1},    {19, true, false, true, 0},
      {11, false, false, false, 0}, {400, false, false, false, 0},  // outside the table: no properties
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EnterMapType(c.type);
    const MapTypeFlags& flags = World()->m_mapTypeFlags;
    EXPECT_EQ(flags.IsFirstPvp(), c.pvp);
    EXPECT_EQ(flags.IsGuildWar(), c.guildWar);
    EXPECT_EQ(flags.flag[2] != 0, c.team);
    EXPECT_EQ(g_session.m_isReducedEffect, c.reduced);
  }
  // The map kind reads the reduced effects of the current type's row.
  EnterMapType(2);
  Play(reply::MapKind(0x0199, 0));
  EXPECT_EQ(g_session.m_isReducedEffect, 1);
  EnterMapType(0);
  Play(reply::MapKind(0x0199, 3));
  EXPECT_TRUE(World()->m_mapTypeFlags.IsGuildWar());
  EXPECT_EQ(g_session.m_isReducedEffect, 1);
  // Kind 4 warns of a PK area; on service type 0 the table is kept, on any other it is emptied.
  Play(reply::MapKind(0x0199, 4));
  EXPECT_EQ(Lines(), std::vector<std::string>{"m855"});
  EnterMapType(1);
  EXPECT_TRUE(World()->m_mapTypeFlags.IsGuildWar());
  g_serviceType = 1;
  Play(reply::MapKind(0x0199, 0));
  g_serviceType = 0;
  EnterMapType(1);
  EXPECT_FALSE(World()->m_mapTypeFlags.IsGuildWar());
  EXPECT_EQ(g_session.m_isReducedEffect, 0);
}

TEST_F(MapPropertyPacketsTest, ServerPropertiesPatchTheRowMakeItCurrentAndAreAnswered) {
  // The file makes type 4 a guild war with reduced effects, type 6 one with reduced effects.
  LoadMapInfo({{4, kMapGuildWar}, {4, kMapReducedEffect}, {6, kMapReducedEffect}});
  SentIds();
  std::vector<uint8_t> entries(20, 0);
  entries[kMapAttackPlayers] = entries[kMapNoParty] = entries[kMapTeam] = 1;
  Play(reply::MapProperties(4, entries));
  EXPECT_EQ(g_mapRules.attackAllPlayers, 1);
  EXPECT_EQ(g_mapRules.showPvpRank, 0);
  EXPECT_EQ(g_session.m_isNoPartyMap, 1);
  EXPECT_EQ(g_session.m_isReducedEffect, 0);
  EXPECT_EQ(World()->m_mapTypeFlags.flag[2], 1u);
  EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x0447});
  // The patched row stays: type 4 is no longer a guild war.
  EnterMapType(4);
  EXPECT_FALSE(World()->m_mapTypeFlags.IsGuildWar());
  EXPECT_EQ(g_session.m_isReducedEffect, 0);
  // A short patch replaces only its first columns; the rest keep the file's values.
  Play(reply::MapProperties(6, std::vector<uint8_t>(10, 0)));
  EXPECT_EQ(g_session.m_isReducedEffect, 1);
  EXPECT_EQ(g_session.m_isNoPartyMap, 0);
  EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x0447});
  // A type outside the table is refused unanswered; entries beyond twenty are cut.
  Play(reply::MapProperties(30, entries));
  Play(reply::MapProperties(0xFFFF, entries));
  EXPECT_TRUE(SentIds().empty());
  EXPECT_EQ(g_session.m_isNoPartyMap, 0);
  Play(reply::MapProperties(29, std::vector<uint8_t>(200, 1)));
  EXPECT_EQ(g_session.m_isNoPartyMap, 1);
  EXPECT_TRUE(World()->m_mapTypeFlags.IsGuildWar());
  EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x0447});
}

TEST_F(MapPropertyPacketsTest, TheReducedEffectChoiceHoldsOnEveryMapItDoesNotOverrule) {
  mapwriter::Str clip;
  clip.layers.resize(1);
  m_dir.Write("data/texture/effect/cure_min.str", mapwriter::WriteStr(clip));
  m_dir.Write("data/texture/effect/cure.str", mapwriter::WriteStr(clip));
  LoadMapInfo({{2, kMapReducedEffect}});
  EXPECT_EQ(CureAnimation(), "texture\\effect\\cure.str");
  Type("/mineffect");
  EXPECT_EQ(Lines(), std::vector<std::string>{"m687"});
  EXPECT_EQ(CureAnimation(), "texture\\effect\\cure_min.str");
  // The next maps start from the choice.
  EnterMapType(0);
  Play(reply::MapKind(0x0199, 0));
  EXPECT_EQ(CureAnimation(), "texture\\effect\\cure_min.str");
  Type("/mineffect");
  EXPECT_EQ(Lines(), std::vector<std::string>{"m688"});
  EXPECT_EQ(CureAnimation(), "texture\\effect\\cure.str");
  // A map that asks for reduced effects has them; the next one goes back to the choice.
  EnterMapType(2);
  EXPECT_EQ(CureAnimation(), "texture\\effect\\cure_min.str");
  EnterMapType(0);
  EXPECT_EQ(CureAnimation(), "texture\\effect\\cure.str");
}

TEST_F(MapPropertyPacketsTest, AGuildWarFromTheMapsRowShowsGuildEmblemsOverCharacters) {
  g_session.m_serverName = "Fjord";
  m_dir.Write("_tmpEmblem/Fjord_77_2.ebm",
              imgtest::Zlib(imgtest::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3060C0))));
  LoadMapInfo({{1, kMapGuildWar}});
  ZoneActor a;
  a.aid = 2000180;
  a.job = 7;
  a.x = kCellX + 3, a.y = kCellY;
  a.guildId = 77;
  a.emblem = 2;
  auto emblemShown = [&] {
    Play(reply::ActorEntry(0x022a, a));
    auto* balloon = dynamic_cast<UIEmblemBalloon*>(Actor(a.aid)->m_emblemBalloon);
    if (!balloon) return false;
    balloon->ClearSurface(0x123456);
    balloon->OnDraw();
    // The emblem's colour as the surface holds it (0xBBGGRR).
    return balloon->GetPixelRef(5, 5) == 0xC06030u;
  };
  EnterMapType(0);
  EXPECT_FALSE(emblemShown());
  EnterMapType(1);
  EXPECT_TRUE(emblemShown());
}

}  // namespace
