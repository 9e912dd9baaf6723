// The mouse: position kept on the screen, button states and the double-click rule.
#include "ShellFixture.h"
#include "app/ErrorMsg.h"
#include "app/Mouse.h"
#include "platform/InputInject.h"
#include "platform/MouseDevice.h"

#include <memory>
#include <string_view>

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

// The system mouse on a real window: the player's pointer is the system's, and the events come from the
// display.
class SystemMouseTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    plat::SetEventSource(nullptr);
    real = plat::CreateSystemWindow({});
    ASSERT_NE(real, nullptr);
    Pump();
  }
  void TearDown() override {
    g_mouse.Unacquire();
    plat::ShowSystemCursor(true);
    real.reset();
    ShellTest::TearDown();
  }
  // The window messages waiting; how many of them were mouse moves.
  int Pump() {
    int moves = 0;
    plat::Message m;
    while (plat::Events().Poll(m))
      if (m.message == plat::WM_MOUSEMOVE) ++moves;
    return moves;
  }
  std::unique_ptr<plat::Window> real;
};

TEST_F(SystemMouseTest, TheDrawnPointerStartsWhereTheSystemPointerIs) {
  struct Case {
    int x, y, screenW, screenH, wantX, wantY;
  };
  for (const Case& c : {Case{123, 321, 640, 480, 123, 321}, Case{600, 40, 320, 240, 300, 20}}) {
    ASSERT_TRUE(plat::PlaceSystemPointer(c.x, c.y, real->NativeHandle()));
    g_mouse.Init(real.get());
    g_mouse.SetScreenSize(c.screenW, c.screenH);
    if (!g_mouse.HasDevice() || !plat::WindowHoldsPointer())
      GTEST_SKIP() << "the display gives no relative mouse";
    g_mouse.Update();
    EXPECT_EQ(g_mouse.GetX(), c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(g_mouse.GetY(), c.wantY) << c.x << "," << c.y;
    g_mouse.Update();
    EXPECT_EQ(g_mouse.GetX(), c.wantX) << "a pointer at rest";
    g_mouse.Unacquire();
  }
}

// A player in the box's place: what the pointer shows while the box waits, and what the hand does meanwhile
// (moves to the box and beside it, a click beside it, a wheel turn).
class HandOnBox final : public plat::MessageBoxBackend {
 public:
  explicit HandOnBox(plat::NativeWindow* window) : m_window(window) {}
  plat::BoxAnswer Show(std::string_view, std::string_view, plat::BoxButtons) override {
    pointerKnown = plat::SystemPointerOver(m_window, pointerX, pointerY);
    cursorShown = plat::SystemCursorShown();
    held = plat::WindowHoldsPointer();
    plat::PlaceSystemPointer(500, 400, m_window);
    plat::InjectMouseMove(520, 410, 20, 10);
    plat::InjectMouseButton(0, true, 520, 410);
    plat::InjectMouseButton(0, false, 520, 410);
    plat::InjectMouseButton(1, true, 520, 410);
    plat::InjectMouseButton(1, false, 520, 410);
    plat::InjectWheelEvent(2);
    plat::PlaceSystemPointer(300, 200, m_window);
    return plat::BoxAnswer::Ok;
  }
  bool pointerKnown = false, cursorShown = false, held = true;
  int pointerX = -1, pointerY = -1;

 private:
  plat::NativeWindow* m_window;
};

TEST_F(SystemMouseTest, ABoxShowsTheSystemPointerWhereTheGameDrewItsAndDropsWhatHappenedMeanwhile) {
  // The game's own pointer on a 320 x 240 picture that fills the 640 x 480 window; the system cursor hidden.
  ASSERT_TRUE(plat::PlaceSystemPointer(50, 60, real->NativeHandle()));
  g_mouse.Init(real.get());
  g_mouse.SetScreenSize(320, 240);
  if (!g_mouse.HasDevice() || !plat::WindowHoldsPointer())
    GTEST_SKIP() << "the display gives no relative mouse";
  plat::ShowSystemCursor(false);
  g_mouse.Update();
  ASSERT_TRUE(plat::InjectMouseMove(0, 0, 75, 45));
  Pump();
  g_mouse.Update();
  ASSERT_EQ(g_mouse.GetX(), 100);
  ASSERT_EQ(g_mouse.GetY(), 75);

  HandOnBox hand(real->NativeHandle());
  plat::SetMessageBoxBackend(&hand);
  ErrorMsg("A box in play");
  EXPECT_FALSE(hand.held) << "the game let go of the pointer";
  EXPECT_TRUE(hand.cursorShown);
  ASSERT_TRUE(hand.pointerKnown);
  EXPECT_EQ(hand.pointerX, 200);
  EXPECT_EQ(hand.pointerY, 150);

  EXPECT_TRUE(plat::WindowHoldsPointer()) << "the game has its pointer back";
  EXPECT_FALSE(plat::SystemCursorShown());
  EXPECT_EQ(Pump(), 0) << "motion made while the box waited";
  for (int frame = 0; frame < 3; ++frame) {
    g_mouse.Update();
    EXPECT_EQ(g_mouse.GetX(), 100);
    EXPECT_EQ(g_mouse.GetY(), 75);
    EXPECT_EQ(g_mouse.GetDX(), 0);
    EXPECT_EQ(g_mouse.GetDZ(), 0);
    EXPECT_EQ(g_mouse.GetLBtn(), CMouse::kUp) << "a click beside the box";
    EXPECT_EQ(g_mouse.GetRBtn(), CMouse::kUp);
  }
  // The hand goes on from there.
  ASSERT_TRUE(plat::InjectMouseMove(0, 0, 5, -5));
  Pump();
  g_mouse.Update();
  EXPECT_EQ(g_mouse.GetX(), 105);
  EXPECT_EQ(g_mouse.GetY(), 70);
}

}  // namespace
