// The mouse: position kept on the screen, button states and the double-click rule.
#include "ShellFixture.h"
#include "app/Mouse.h"
#include "platform/MouseDevice.h"

#include <memory>

namespace {

class MouseTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto d = std::make_unique<plat::ScriptedMouse>();
    dev = d.get();
    g_mouse.Init(std::move(d));
  }
  // One frame with the given movement and buttons, after ms milliseconds.
  void Frame(uint32_t ms, int dx, int dy, bool left, bool right = false) {
    clock.Advance(ms);
    dev->Push(dx, dy, left, right);
    g_mouse.Update();
  }
  plat::ScriptedMouse* dev = nullptr;
};

TEST_F(MouseTest, StartsCentredAndStaysOnScreen) {
  EXPECT_EQ(g_mouse.GetX(), 320);
  EXPECT_EQ(g_mouse.GetY(), 240);
  Frame(16, 5000, -5000, false);
  EXPECT_EQ(g_mouse.GetX(), 639);
  EXPECT_EQ(g_mouse.GetY(), 0);
  EXPECT_EQ(g_mouse.GetDX(), 5000);
  Frame(16, -7000, 7000, false);
  EXPECT_EQ(g_mouse.GetX(), 0);
  EXPECT_EQ(g_mouse.GetY(), 479);
  g_mouse.SetScreenSize(100, 50);
  Frame(16, 0, 0, false);
  EXPECT_EQ(g_mouse.GetY(), 49);
}

// A pointer placed by position (a tablet, a remote desktop) puts the drawn pointer where it points, in
// screen pixels whatever the window's size, and the jump is the frame's movement.
TEST_F(MouseTest, APlacedPointerMovesThePositionToItsPlace) {
  struct Case {
    int x, y, width, height, screenW, screenH, wantX, wantY;
  };
  for (const Case& c :
       {Case{100, 50, 640, 480, 640, 480, 100, 50}, Case{640, 480, 1280, 960, 640, 480, 320, 240},
        Case{799, 0, 800, 600, 800, 600, 799, 0}}) {
    g_mouse.SetScreenSize(c.screenW, c.screenH);
    const int beforeX = g_mouse.GetX();
    dev->PushPlaced(c.x, c.y, c.width, c.height);
    g_mouse.Update();
    EXPECT_EQ(g_mouse.GetX(), c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(g_mouse.GetY(), c.wantY) << c.x << "," << c.y;
    EXPECT_EQ(g_mouse.GetDX(), c.wantX - beforeX);
  }
  Frame(16, 5, 6, false);  // relative motion goes on from there
  EXPECT_EQ(g_mouse.GetX(), 799);
  EXPECT_EQ(g_mouse.GetY(), 6);
}

TEST_F(MouseTest, PressHoldReleaseAndDoubleClicks) {
  Frame(1000, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kPressed);
  EXPECT_EQ(g_mouse.GetRBtn(), CMouse::kUp);
  Frame(16, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kHeld);
  Frame(16, 0, 0, false);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kReleased);
  Frame(16, 0, 0, false);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kUp);

  // Presses 400 ms apart: 1 then 4; a third 400 ms later starts a new pair.
  Frame(1000, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kPressed);
  Frame(200, 0, 0, false);
  Frame(200, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kDoubleClick);
  Frame(200, 0, 0, false);
  Frame(200, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kPressed);

  // Two presses too far apart.
  Frame(16, 0, 0, false);
  Frame(600, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kPressed);
}

TEST_F(MouseTest, MovementBetweenPressesCancelsTheDoubleClick) {
  Frame(1000, 0, 0, false, true);
  Frame(100, 3, 0, false, false);
  Frame(100, 0, 0, false, true);
  EXPECT_EQ(g_mouse.GetRBtn(), CMouse::kPressed);
}

TEST_F(MouseTest, FirstPressSoonAfterStartIsNoDoubleClick) {
  clock.Set(100);  // the clock itself below the double-click time
  g_mouse.ResetButtons();
  Frame(10, 0, 0, true);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kPressed);
}

TEST_F(MouseTest, LostDeviceIsAcquiredAgainOnlyWhileActive) {
  dev->acquired = false;
  g_isActive = 0;
  dev->Push(10, 0, true);
  int acquires = dev->acquireCount;
  g_mouse.Update();
  EXPECT_EQ(dev->acquireCount, acquires);
  EXPECT_EQ(g_mouse.GetDX(), 0);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kUp);
  g_isActive = 1;
  g_mouse.Update();
  EXPECT_EQ(dev->acquireCount, acquires + 1);
  EXPECT_EQ(g_mouse.GetDX(), 10);
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kPressed);
}

TEST_F(ShellTest, MouseWithoutDeviceDoesNothing) {
  g_mouse.Unacquire();
  EXPECT_EQ(SetMouseAcquire(1), 1);
  g_mouse.Update();
  EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kUp);
  g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
  EXPECT_FALSE(g_mouse.HasDevice());
  // No window to take the mouse over: reported, and the program goes on.
  g_mouse.Init(static_cast<plat::Window*>(nullptr));
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown.back().text, "ErrorMsg :: SetCooperativeLevel(SysMouse)");
}

}  // namespace
