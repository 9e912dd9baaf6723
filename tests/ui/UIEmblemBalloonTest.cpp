// Emblem and battlefield-marker balloons: following their character on screen, staying put when it leaves,
// and drawing the emblem only on maps that show emblems.
#include "UIArtFixture.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/UIEmblemBalloon.h"

namespace {

// The tests drive a pretend world through these file-level variables: a test edits them, and the
// balloon reads them through the hooked service functions at its next OnProcess or OnDraw. They
// outlive a test, so SetUp rebuilds the actor and TearDown clears the guild war flag.
WorldActorInfo g_actor;
bool g_actorPresent = false;
WorldActorInfo g_player;

// Fails for an absent character and for a foreign id alike, leaving out untouched.
bool FindActor(uint32_t aid, WorldActorInfo& out) {
  if (!g_actorPresent || aid != g_actor.aid) return false;
  out = g_actor;
  return true;
}
bool FindPlayer(WorldActorInfo& out) {
  out = g_player;
  return true;
}
// The world's map flags: the second marks a guild war.
uint32_t g_mapFlags[4] = {};
bool WorldMapFlags(uint32_t (&flags)[4]) {
  for (int i = 0; i < 4; ++i) flags[i] = g_mapFlags[i];
  return true;
}

class UIEmblemBalloonTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    g_sessionServices.findActor = FindActor;
    g_sessionServices.findLocalPlayer = FindPlayer;
    // Taken after the base SetUp, so TearDown puts back whatever hook was in place then; the two
    // finders go back to null instead.
    m_savedMapFlags = g_sessionServices.getWorldMapFlags;
    g_sessionServices.getWorldMapFlags = WorldMapFlags;
    g_actor = WorldActorInfo();
    g_actor.aid = 2000500;
    g_actorPresent = true;
  }
  void TearDown() override {
    g_sessionServices.findActor = nullptr;
    g_sessionServices.findLocalPlayer = nullptr;
    g_sessionServices.getWorldMapFlags = m_savedMapFlags;
    g_mapFlags[1] = 0;
    g_session.m_serverName.clear();
    g_session.m_accountId = 0;
    UIArtTest::TearDown();
  }
  bool (*m_savedMapFlags)(uint32_t (&flags)[4]) = nullptr;
};

TEST_F(UIEmblemBalloonTest, FollowsItsCharacterAndStaysWhenItLeaves) {
  auto* balloon = new UIEmblemBalloon;
  EXPECT_EQ(balloon->GetWidth(), 24);
  g_windowMgr.AddWindow(balloon);
  balloon->SendMsg(nullptr, UM_SETWNDINFO, 2000500, 7, 0, 0);
  // Gives x = 300 - 5 x 1.5 = 292.5, kept as 292, and y = 200 - 1.5 x 100 = 50.
  g_actor.screenX = 300, g_actor.screenY = 200, g_actor.sizeFactor = 1.5f;
  balloon->OnProcess();
  // 640 x 480: x - (640 x 5 / 640) x 1.5, y - 1.5 x (480 x 100 / 480).
  EXPECT_EQ(balloon->GetX(), 292);
  EXPECT_EQ(balloon->GetY(), 50);
  balloon->Move(100, 100);  // unchanged on screen: no move
  balloon->OnProcess();
  EXPECT_EQ(balloon->GetX(), 100);
  g_actor.screenX = 400;
  balloon->OnProcess();
  EXPECT_EQ(balloon->GetX(), 392);
  // The position still changes to 500, so a balloon that kept following would land on 492 instead
  // of staying at 392.
  g_actorPresent = false;
  g_actor.screenX = 500;
  balloon->OnProcess();
  EXPECT_EQ(balloon->GetX(), 392);
  EXPECT_EQ(balloon->SendMsg(nullptr, UM_COMMAND, 1, 0, 0, 0), 0);
}

TEST_F(UIEmblemBalloonTest, MarkerOfThePlayerFollowsTheLocalPlayer) {
  // Matches the id sent to the marker but not g_actor's, so the expected 95 (100 - 5) and 200 (300
  // - 100) can only come from g_player.
  g_session.m_accountId = 2000001;
  g_player.screenX = 100, g_player.screenY = 300, g_player.sizeFactor = 1.0f;
  UIBattlefieldMarkBalloon marker;
  marker.SendMsg(nullptr, UM_SETWNDINFO, 2000001, 0, 0, 0);
  marker.OnProcess();
  EXPECT_EQ(marker.GetX(), 95);
  EXPECT_EQ(marker.GetY(), 200);
  Picture("유저인터페이스/전장적표시.bmp", 24, 24, 0x00C000);
  marker.OnDraw();
  EXPECT_EQ(marker.GetPixelRef(3, 3), Ref(0x00C000));
}

TEST_F(UIEmblemBalloonTest, EmblemIsDrawnOnlyInAGuildWar) {
  g_session.m_serverName = "Fjord";
  // The name joins the server name with the message's second and third values, 7 and 2.
  EmblemFile("Fjord_7_2.ebm", 0x3060C0);
  UIEmblemBalloon balloon;
  balloon.SendMsg(nullptr, UM_SETWNDINFO, 2000500, 7, 2, 0);
  EXPECT_EQ(balloon.GetEmblemName(), "Fjord_7_2.ebm");
  // A fill unlike the emblem's colour tells an untouched surface from a drawn one.
  balloon.ClearSurface(0x123456);
  balloon.OnDraw();
  EXPECT_EQ(balloon.GetPixelRef(5, 5), 0x123456u);  // no guild war: the surface keeps its picture
  g_mapFlags[1] = 1;
  balloon.OnDraw();
  EXPECT_EQ(balloon.GetPixelRef(5, 5), Ref(0x3060C0));
}

}  // namespace
