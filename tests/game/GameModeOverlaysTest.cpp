// The game mode's screen overlays read back as pixels: timers, ranking, time-attack banner, skill level,
// dragged item and the placement of the NPC illustration.
#include "GameDrawFixture.h"
#include "SpriteWriter.h"
#include "TestServer.h"
#include "ZoneMail.h"
#include "ZoneNpc.h"
#include "ZonePackets.h"
#include "ZoneSocial.h"
#include "app/Mouse.h"
#include "gfx/ImageWriters.h"
#include "net/Connection.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SocialState.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace sw = spritewriter;

// Glyph k (digits 0 to 9, 10 the separator) is an 8 x 8 square of colour k.
constexpr uint32_t kGlyph[11] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x804080, 0x00FFFF,
                                 0x800000, 0x008000, 0x000080, 0x808000, 0xFFFFFF};

sw::Sprite GlyphSprite() {
  sw::Sprite s;
  for (int k = 0; k < 11; ++k) {
    s.palImages.push_back({8, 8, std::vector<uint8_t>(64, static_cast<uint8_t>(k + 1))});
    s.palette[k + 1] = kGlyph[k];
  }
  return s;
}

sw::Motion Showing(int image) {
  sw::Motion m;
  m.clips.resize(1);
  m.clips[0].index = image;
  return m;
}

class GameModeOverlaysTest : public GameDrawTest {
 protected:
  void SetUp() override {
    GameDrawTest::SetUp();
    // Fonts with one action per glyph; the digits of the skill level as
    // frames of action 0; a banner of two frames.
    sw::Act perAction, perFrame, banner;
    perAction.version = perFrame.version = banner.version = 0x100;
    for (int k = 0; k < 11; ++k) perAction.actions.push_back({{Showing(k)}});
    perFrame.actions.resize(1);
    for (int k = 0; k < 10; ++k) perFrame.actions[0].motions.push_back(Showing(k));
    banner.actions.push_back({{Showing(3), Showing(4)}});
    const std::string spr = sw::WriteSpr(GlyphSprite());
    for (const char* name : {"RankFont", "TimeFont", "숫자", "TimeAttack"}) {
      const std::string base = std::string("data/sprite/이팩트/") + name;
      dir.Write(base + ".spr", spr);
      const sw::Act& act = std::string(name) == "숫자"         ? perFrame
                           : std::string(name) == "TimeAttack" ? banner
                                                               : perAction;
      dir.Write(base + ".act", sw::WriteAct(act));
    }
    dir.Write("data/sprite/item/sunberry.spr", spr);
    dir.Write("data/sprite/item/sunberry.act", sw::WriteAct(perAction));
    g_session.m_isCountdownShown = 1;
  }
  void TearDown() override {
    g_session.m_isCountdownShown = 0;
    GameDrawTest::TearDown();
  }
  // The glyph drawn at (x, y), or -1.
  int GlyphAt(int x, int y) {
    const uint32_t p = Pixel(x + 2, y + 2);
    for (int k = 0; k < 11; ++k) {
      if (ColorNear(p, kGlyph[k], 8)) return k;
    }
    return -1;
  }
  std::vector<int> Glyphs(int left, int y, int count, int step) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(GlyphAt(left + step * i, y));
    return out;
  }
};

TEST_F(GameModeOverlaysTest, TimerShowsUnitsAndHidesAtItsEnd) {
  Draw([&] { mode.DrawTimer(65000, 0); });  // 1 min 5 s: "01:05" from x = 160 - 100
  EXPECT_EQ((std::vector<int>{0, 1, 10, 0, 5}), Glyphs(60, 40, 5, 40));
  EXPECT_EQ(1, g_session.m_isCountdownShown);
  clock.Advance(5001);
  Draw([&] { mode.DrawTimer(65000, 0); });
  EXPECT_EQ(0, g_session.m_isCountdownShown) << "kind 0 shows for 5 s";
  EXPECT_EQ(0, GlyphAt(60, 40)) << "the last frame still draws";

  Draw([&] { mode.DrawTimer(3605000, 0); });  // "01:00:05" from x = 0
  EXPECT_EQ((std::vector<int>{0, 1, 10, 0, 0, 10, 0, 5}), Glyphs(0, 40, 8, 40));
  Draw([&] { mode.DrawTimer(59000, 0); });  // two digits only
  EXPECT_EQ((std::vector<int>{5, 9, -1}), Glyphs(120, 40, 3, 40));

  g_session.m_isCountdownShown = 1;
  Draw([&] { mode.DrawTimer(clock.NowMs(), 2); });
  EXPECT_EQ(0, g_session.m_isCountdownShown) << "kind 2 ends at its end time";
  g_session.m_countdownMs = 300;  // kind 3 counts frames: 300 / 30 = 10 s
  Draw([&] { mode.DrawTimer(static_cast<uint32_t>(g_session.m_countdownMs), 3); });
  EXPECT_EQ((std::vector<int>{1, 0}), Glyphs(120, 40, 2, 40));
  EXPECT_EQ(299, g_session.m_countdownMs);
}

TEST_F(GameModeOverlaysTest, ACountDownFromTheClockPacketHidesInTheFrameThatPassesItsEnd) {
  // Two seconds, drawn by whole frames of 17 ms: no frame lands on the end's very millisecond.
  g_session.m_isCountdownShown = 0;
  const std::vector<uint8_t> clockPacket = testserver::reply::Clock(1, 2);
  mode.DispatchPacket(clockPacket.data(), clockPacket.size());
  std::vector<int> firstGlyph;
  for (int frame = 0; frame <= 120; ++frame) {  // two seconds and then as long again
    mode.OnUpdate();
    firstGlyph.push_back(GlyphAt(120, 40));
    if (frame == 0) EXPECT_EQ((std::vector<int>{0, 2, -1}), Glyphs(120, 40, 3, 40)) << "two seconds left";
    clock.Advance(17);
  }
  // Frame 117 is at 1989 ms (0 s left), frame 118 at 2006 ms: past the end, zero once more, then nothing.
  EXPECT_EQ(0, firstGlyph[118]);
  EXPECT_EQ(0, g_session.m_isCountdownShown);
  EXPECT_EQ(-1, firstGlyph[119]);
  EXPECT_EQ(-1, firstGlyph[120]);
}

TEST_F(GameModeOverlaysTest, TheRankPacketDrawsThePlayersRankWhileTheMapShowsItAndTheBannerOnFirstPlace) {
  namespace reply = testserver::reply;
  // The map's switches and the rank's time are the run's: they go back whatever the test ends with.
  struct Restore {
    decltype(g_session.m_accountId) account = g_session.m_accountId;
    ~Restore() {
      g_mapRules = MapRules{};
      g_session.ClearMapInfoTable();
      g_session.SelectMapInfoRow(0);
      g_socialState.Reset();
      g_session.m_accountId = account;
      CConnection::GetInstance()->ClearQueues();  // the answers to the map's properties
    }
  } restore;
  auto world = std::make_unique<CWorld>();
  world->CreatePlayer();
  world->GetPlayer()->m_aid = g_session.m_accountId = 2000001;
  mode.SetWorld(std::move(world));
  auto play = [&](const std::vector<uint8_t>& packet) { mode.DispatchPacket(packet.data(), packet.size()); };
  auto frame = [&] {
    Draw([&] {
      mode.DrawRanking();
      mode.DrawTimeAttack();
    });
  };
  // The map type's property 17 shows the rank off a PvP map.
  std::vector<uint8_t> entries(20, 0);
  entries[17] = 1;
  play(reply::MapProperties(3, entries));
  play(reply::PvpRank(2000001, 12, 7));  // rank 12 of 7 players
  frame();
  EXPECT_EQ(7, GlyphAt(kW - 55, kH - 30));
  EXPECT_EQ(10, GlyphAt(kW - 80, kH - 40));
  EXPECT_EQ(2, GlyphAt(kW - 105, kH - 50));
  EXPECT_EQ(1, GlyphAt(kW - 130, kH - 50));
  play(reply::MapProperties(3, std::vector<uint8_t>(20, 0)));
  frame();
  EXPECT_EQ(-1, GlyphAt(kW - 55, kH - 30)) << "off without the switch or a ranking map";

  // On a ranking PvP map, first place: the banner's two frames for three draws each, then nothing, and the
  // time since becoming first as a kind 1 timer.
  play(reply::MapKind(0x0199, 1));
  play(reply::PvpRank(2000001, 1, 7));
  clock.Advance(10);
  std::vector<int> banner;
  for (int i = 0; i < 7; ++i) {
    frame();
    banner.push_back(GlyphAt(kW / 2 - 4, 120));
  }
  EXPECT_EQ((std::vector<int>{3, 3, 3, 4, 4, 4, -1}), banner);
  EXPECT_EQ(0, GlyphAt(kW / 2 - 20 * 2, 40));
  EXPECT_EQ(1, GlyphAt(kW - 105, kH - 50));
}

TEST_F(GameModeOverlaysTest, SkillLevelAndDraggedItemFollowTheMouse) {
  g_mouse.SetPos(50, 60);
  Draw([&] { mode.DrawSkillLevelOverlay(); });
  EXPECT_EQ(-1, GlyphAt(74, 60)) << "no skill waits for a target";
  mode.m_skillSelectMode = 1;  // as the pending skill's messages leave it
  mode.m_skillSelectLevel = 7;
  Draw([&] { mode.DrawSkillLevelOverlay(); });
  EXPECT_EQ(7, GlyphAt(74, 60));
  mode.m_skillSelectLevel = 12345;
  Draw([&] { mode.DrawSkillLevelOverlay(); });
  EXPECT_EQ((std::vector<int>{9, 9, 9, 9}), Glyphs(74, 60, 4, 16));

  mode.m_drag.m_dragSource = DRAG_INVENTORY;
  mode.m_drag.m_dragSpritePath = "item\\sunberry";
  Draw([&] { mode.DrawDragIcon(); });
  EXPECT_EQ(0, GlyphAt(50, 60));
  g_windowMgr.MakeWindow(WID_ITEM_DROP_CNT);
  Draw([&] { mode.DrawDragIcon(); });
  EXPECT_EQ(-1, GlyphAt(50, 60)) << "hidden while the count window asks";
  g_windowMgr.DeleteWindow(WID_ITEM_DROP_CNT);
  mode.m_drag.m_dragSpritePath.clear();
  mode.m_drag.m_dragPrice2 = 70;
  mode.m_drag.m_dragCount = 3;
  Draw([&] { mode.DrawDragIcon(); });
  EXPECT_EQ(DRAG_NONE, mode.m_drag.m_dragSource) << "a drag without a picture is dropped";
  EXPECT_EQ(0, mode.m_drag.m_dragCount);
  EXPECT_EQ(-1, mode.m_drag.m_dragSlot);
  EXPECT_EQ(70, mode.m_drag.m_dragPrice2) << "the second price is kept";
}

TEST_F(GameModeOverlaysTest, ADraggedSkillShowsItsInterfaceIconAtTheMouse) {
  dir.Write("data/texture/유저인터페이스/item/skill_icon.bmp",
            imgtest::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x20C040)));
  g_mouse.SetPos(100, 80);
  mode.SendMsg(MM_DRAG_SKILL, 5, reinterpret_cast<intptr_t>("skill_icon"), 1);
  ASSERT_EQ(mode.m_drag.m_dragSource, DRAG_SKILL);
  Draw([&] { mode.DrawDragIcon(); });
  EXPECT_TRUE(ColorNear(Pixel(100, 80), 0x20C040, 8));
  EXPECT_TRUE(ColorNear(Pixel(89, 69), 0x20C040, 8)) << "centred on the mouse";
  EXPECT_FALSE(ColorNear(Pixel(89 + 24, 69), 0x20C040, 8));
  EXPECT_EQ(mode.m_drag.m_dragSource, DRAG_SKILL) << "the drag goes on";
  // A companion's skill the same way; a skill without a picture draws nothing and keeps the drag.
  mode.SendMsg(MM_DRAG_SKILL2, 8001, reinterpret_cast<intptr_t>("no_such_icon"), 1);
  Draw([&] { mode.DrawDragIcon(); });
  EXPECT_FALSE(ColorNear(Pixel(100, 80), 0x20C040, 8));
  EXPECT_EQ(mode.m_drag.m_dragSource, DRAG_HOMUN_SKILL);
}

TEST_F(GameModeOverlaysTest, AnIllustrationPacketShowsThePictureAndAnEmptyNameOr255TakesItAway) {
  dir.Write("data/texture/유저인터페이스/illust/orvenna.bmp",
            imgtest::Bmp24(40, 60, std::vector<uint32_t>(40 * 60, 0x30A050)));
  auto play = [&](const std::vector<uint8_t>& packet) { mode.DispatchPacket(packet.data(), packet.size()); };
  auto frame = [&] {
    Draw([&] {
      mode.UpdateIllustration();
      g_windowMgr.Render();
    });
  };
  play(testserver::reply::Illustration("orvenna", 1));
  frame();
  UIWindow* w = g_windowMgr.FindWindow(WID_ILLUST);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(std::make_pair(40, 60), std::make_pair(w->GetWidth(), w->GetHeight())) << "fitted to the picture";
  EXPECT_EQ(std::make_pair(kW / 2 - 20, kH - 60), std::make_pair(w->GetX(), w->GetY()));
  EXPECT_TRUE(ColorNear(Pixel(kW / 2, kH - 30), 0x30A050, 8));
  play(testserver::reply::Illustration("", 1));
  frame();
  EXPECT_EQ(nullptr, g_windowMgr.FindWindow(WID_ILLUST)) << "an empty name";

  // The long form, centred with its title: the frame that makes the window and the one after place it,
  // then the same picture is left where the player dragged it.
  play(testserver::reply::IllustrationLong("orvenna", 3));
  frame();
  w = g_windowMgr.FindWindow(WID_ILLUST);
  ASSERT_NE(nullptr, w);
  const int x = kW / 2 - w->GetWidth() / 2, y = kH / 2 - w->GetHeight() / 2;
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(w->GetX(), w->GetY()));
  w->Move(1, 1);
  frame();
  EXPECT_EQ(x, w->GetX()) << "the frame after the one that made it places it again";
  w->Move(1, 1);
  const int moved = w->GetX();
  frame();
  EXPECT_EQ(moved, w->GetX()) << "same kind and name: left alone";
  play(testserver::reply::IllustrationLong("orvenna", 255));
  frame();
  EXPECT_EQ(nullptr, g_windowMgr.FindWindow(WID_ILLUST)) << "position 255";
}

}  // namespace

namespace {

TEST_F(GameModeOverlaysTest, FrameDrawsOverlaysInTheirPlace) {
  std::vector<GameFrameStep> trace;
  mode.SetFrameTrace(&trace);
  mode.OnUpdate();
  mode.SetFrameTrace(nullptr);
  using S = GameFrameStep;
  std::vector<S> draw;
  for (S s : trace) {
    if (s >= S::Clear && s != S::ScreenShot && s != S::StatusRequests) draw.push_back(s);
  }
  const std::vector<S> want = {S::Clear,      S::PickClear, S::ViewRender, S::Minimap,  S::Illustration,
                               S::Windows,    S::Ranking,   S::Timer,      S::DragIcon, S::Cursor,
                               S::SkillLevel, S::Fade,      S::DrawScene,  S::Flip};
  EXPECT_EQ(want, draw);
}

}  // namespace
