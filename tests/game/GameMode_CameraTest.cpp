// Mouse camera control: turning, tilting and zooming with the secondary button and the wheel, within the
// limits of indoor, outdoor and view-point maps.
#include "GameFixture.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "platform/MouseDevice.h"
#include "ui/WindowIds.h"
#include "world/LocalPlayer.h"
#include "world/View.h"
#include "world/World.h"

#include <array>
#include <cmath>

namespace {

class CameraTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    for (const char* name : {"inn", "field", "far"}) WriteMap(name);
    m_dir.Write("data/indoorRswTable.txt", "inn.rsw#\r\n");
    // Distance 250 + 100, angles 30 to 60, latitudes -60 to -30.
    m_dir.Write("data/ViewPointTable.txt", "far.rsw#250#100#300#30#60#45#-30#-60#-45#\r\n");
    ASSERT_TRUE(g_session.LoadIndoorRswTable());
    ASSERT_TRUE(g_session.LoadViewPointTable());
    m_saved = {g_indoorViewLatitude, g_indoorViewDistance, g_outdoorViewLatitude, g_outdoorViewDistance};
    auto device = std::make_unique<plat::ScriptedMouse>();
    mouse = device.get();
    g_mouse.Init(std::move(device));
  }
  void TearDown() override {
    m_mode.OnExit();
    g_windowMgr.SetModifiers(0);
    g_session.m_isQuickSpell = g_session.m_isQuickSpell2 = g_session.m_isWheelUsed = 0;
    g_indoorViewLatitude = m_saved[0];
    g_indoorViewDistance = m_saved[1];
    g_outdoorViewLatitude = m_saved[2];
    g_outdoorViewDistance = m_saved[3];
    GameStayTest::TearDown();
  }
  void Enter(const char* map) {
    m_mode.OnExit();
    m_mode.OnInit(map);
    ASSERT_NE(m_mode.GetView(), nullptr);
  }
  // One frame of the camera step with the mouse moved and the buttons as given.
  void Frame(int dx, int dy, bool right, int wheel = 0, int mods = 0, int ui = 0) {
    g_windowMgr.SetModifiers(mods);
    mouse->Push(dx, dy, false, right, wheel);
    g_mouse.Update();
    clock.Advance(16);
    m_mode.ProcessCameraInput(ui);
  }
  void Wheel(int steps, int mods = 0) {
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) Frame(0, 0, false, steps < 0 ? -120 : 120, mods);
  }
  CView& View() { return *m_mode.GetView(); }

  CGameMode m_mode;
  plat::ScriptedMouse* mouse = nullptr;
  std::array<float, 4> m_saved{};
};

TEST_F(CameraTest, WheelTiltAndZoomStayWithinTheMapKindsLimits) {
  struct Case {
    const char* map;
    int steps, mods;
    float latitude;  // NAN: not checked
    float distance;
  } cases[] = {
      // Shift tilts by 5 degrees a step; without Ctrl indoors always ends at -60.
      {"inn.rsw", 10, kModShift, -60, NAN},
      {"inn.rsw", -10, kModShift, -60, NAN},
      {"field.rsw", 10, kModShift, -50, NAN},
      {"field.rsw", -10, kModShift, -65, NAN},
      {"field.rsw", 10, kModShift | kModCtrl, -25, NAN},
      {"inn.rsw", 10, kModShift | kModCtrl, -35, NAN},
      // Forward zooms out, back in, by 24.3 a step.
      {"field.rsw", 20, 0, NAN, 400},
      {"field.rsw", -20, 0, NAN, 230},
      {"inn.rsw", 20, 0, NAN, 300},
      {"far.rsw", 20, 0, NAN, 350},
      {"far.rsw", -20, 0, NAN, 250},
      {"far.rsw", -20, kModShift, -60, NAN},
  };
  for (const Case& c : cases) {
    Enter(c.map);
    Wheel(c.steps, c.mods);
    if (!std::isnan(c.latitude)) {
      EXPECT_FLOAT_EQ(g_viewLatitude, c.latitude) << c.map << " " << c.steps;
      EXPECT_FLOAT_EQ(View().m_targetLatitude, c.latitude) << c.map;
    }
    if (!std::isnan(c.distance)) {
      EXPECT_FLOAT_EQ(g_viewDistance, c.distance) << c.map << " " << c.steps;
      EXPECT_FLOAT_EQ(View().m_targetDistance, c.distance) << c.map;
    }
  }
  // One step from the middle moves by exactly 24.3.
  Enter("field.rsw");
  g_viewDistance = 300;
  Wheel(1);
  EXPECT_FLOAT_EQ(g_viewDistance, 324.3f);
}

TEST_F(CameraTest, TheWheelBelongsToWindowsPendingSkillsAndTheShortcutOption) {
  Enter("field.rsw");
  const float start = g_viewDistance;
  // A window under the pointer keeps it unless Ctrl is held.
  Frame(0, 0, false, 120, 0, 1);
  EXPECT_FLOAT_EQ(g_viewDistance, start);
  Frame(0, 0, false, -120, kModCtrl, 1);
  EXPECT_FLOAT_EQ(g_viewDistance, std::max(230.0f, start - 24.3f));
  // A pending skill takes the wheel for its level.
  const float before = g_viewDistance;
  m_mode.m_skillSelectMode = 1;
  Frame(0, 0, false, 120);
  EXPECT_FLOAT_EQ(g_viewDistance, before);
  m_mode.m_skillSelectMode = 0;
  // With /q2 the wheel uses the shortcut slots and says so.
  g_session.m_isQuickSpell2 = 1;
  Frame(0, 0, false, 120);
  EXPECT_FLOAT_EQ(g_viewDistance, before);
  EXPECT_EQ(g_session.m_isWheelUsed, 1);
}

TEST_F(CameraTest, TheSecondaryButtonTurnsTiltsAndZoomsWithinLimits) {
  struct Case {
    const char* map;
    int dx;
    float angle;
  } turns[] = {{"field.rsw", 30, 30}, {"field.rsw", -100, 260}, {"inn.rsw", 30, 65},
               {"inn.rsw", -50, 25},  {"far.rsw", 30, 60},      {"far.rsw", -30, 30}};
  for (const Case& c : turns) {
    Enter(c.map);
    const float start = View().m_targetAngle;
    Frame(0, 0, true);  // press
    Frame(c.dx, 0, true);
    const float turned = std::fmod(View().m_targetAngle + 360.0f, 360.0f);
    EXPECT_FLOAT_EQ(turned, c.angle) << c.map << " from " << start << " by " << c.dx;
    Frame(0, 0, false);
  }

  // Shift drags the latitude by half the vertical movement; Ctrl the distance.
  Enter("field.rsw");
  g_viewLatitude = -60;
  Frame(0, 0, true);
  Frame(0, -9, true, 0, kModShift);  // -9 / 2 is -4 in whole numbers
  EXPECT_FLOAT_EQ(g_viewLatitude, -56);
  Frame(0, -100, true, 0, kModShift);
  EXPECT_FLOAT_EQ(g_viewLatitude, -50);
  g_viewDistance = 300;
  Frame(0, 40, true, 0, kModCtrl);
  EXPECT_FLOAT_EQ(g_viewDistance, 280);
  Frame(0, 400, true, 0, kModCtrl);
  EXPECT_FLOAT_EQ(g_viewDistance, 230);
  EXPECT_FLOAT_EQ(View().m_targetDistance, 230);
  Frame(0, 0, false);
}

TEST_F(CameraTest, DoubleClicksResetTheCameraExceptOnViewPointMaps) {
  Enter("field.rsw");
  g_viewDistance = 250;
  Frame(0, 0, true, 0, kModCtrl);
  Frame(0, 0, false, 0, kModCtrl);
  Frame(0, 0, true, 0, kModCtrl);
  EXPECT_FLOAT_EQ(g_viewDistance, 300);
  Frame(0, 0, false);

  View().m_targetAngle = 90;
  clock.Advance(1000);
  Frame(0, 0, true);
  Frame(0, 0, false);
  Frame(0, 0, true);
  EXPECT_FLOAT_EQ(View().m_targetAngle, 0);
  Frame(0, 0, false);

  Enter("far.rsw");
  g_viewDistance = 260;
  clock.Advance(1000);
  Frame(0, 0, true, 0, kModCtrl);
  Frame(0, 0, false, 0, kModCtrl);
  Frame(0, 0, true, 0, kModCtrl);
  EXPECT_FLOAT_EQ(g_viewDistance, 260);
}

TEST_F(CameraTest, ASecondaryPressClearsTheSkillDragAndMenuAndRemembersWhere) {
  Enter("field.rsw");
  g_mouse.SetPos(200, 150);
  g_windowMgr.MakeWindow(WID_POPUP_MENU);
  m_mode.m_skillSelectMode = 1;
  m_mode.m_skillSelectId = 28;
  m_mode.m_drag.m_dragSource = DRAG_INVENTORY;
  Frame(0, 0, true);
  EXPECT_EQ(m_mode.m_rightPressX, 200);
  EXPECT_EQ(m_mode.m_rightPressY, 150);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_POPUP_MENU), nullptr);
  EXPECT_EQ(m_mode.m_skillSelectMode, 0);
  EXPECT_EQ(m_mode.m_drag.m_dragSource, 0);
}

TEST_F(CameraTest, TheCameraAimsAtThePlayerAndFollowsItOrJumpsWithTheFixedCamera) {
  // A map raised above the zero height: the camera aims at the player standing on it.
  WriteMap("hill", -20.0f);
  Enter("hill.rsw");
  CLocalPlayer* player = m_mode.GetWorld()->GetPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->m_pos.y, -20.0f);
  const vector3d start = player->m_pos;
  EXPECT_FLOAT_EQ(View().m_at.x, start.x);
  EXPECT_FLOAT_EQ(View().m_at.y, start.y);
  EXPECT_FLOAT_EQ(View().m_at.z, start.z);

  // The player walks off: each tick the camera comes a tenth of the way.
  player->m_pos.x += 50;
  View().UpdateView();
  EXPECT_FLOAT_EQ(View().m_at.x, start.x + 5);
  for (int i = 0; i < 200; ++i) View().UpdateView();
  EXPECT_NEAR(View().m_at.x, player->m_pos.x, 0.01f);

  // The fixed camera sits on the player at once.
  int32_t& fixed = *g_optionLinks.isFixedCamera;
  const int32_t saved = fixed;
  fixed = 1;
  player->m_pos.z -= 30;
  View().UpdateView();
  fixed = saved;
  EXPECT_FLOAT_EQ(View().m_at.x, player->m_pos.x);
  EXPECT_FLOAT_EQ(View().m_at.z, player->m_pos.z);
}

}  // namespace
